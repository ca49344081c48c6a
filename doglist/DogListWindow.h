#pragma once

#include "records/DogListQuery.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace doglist {

// The dogs of a query, fetched a page at a time as the view scrolls to them.
class DogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Failures are thrown from the calls that read the register: setQuery, refresh and
    // fetchMore (which the view calls; failures there go to onFailure instead).
    DogListModel(const QString& dataFolder, std::function<void(const std::exception&)> onFailure,
                 QObject* parent = nullptr);
    ~DogListModel() override;

    static constexpr int PageSize = 200;

    void setQuery(const records::ListQuery& query);
    const records::ListQuery& query() const { return m_query; }
    void refresh();
    const records::ListSummary& summary() const { return m_summary; }
    const records::ListRow* rowAt(int row) const;
    // The shop's currency symbol amounts are shown with, read with the summary.
    QString currency() const { return m_summary.currency; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;
    // Whether the list can be sorted by a column: by every one but the asking price.
    static bool Sortable(int column);

private:
    std::unique_ptr<records::DogList> m_list;
    std::function<void(const std::exception&)> m_onFailure;
    records::ListQuery m_query;
    records::ListSummary m_summary;
    std::vector<records::ListRow> m_rows;
};

// The "Dog List" window: "Search:", "Show:", "Refresh", the table, and under it the count, the
// stock value at cost and beside it at asking price. Down from the search box moves into the table,
// its first row current. Enter or a double click on a row asks for the dog to be shown (showDog); a
// row's context menu asks for its details (showDetails, "Dog Details..."), its dog sheet
// (printSheet, "Print Dog Sheet..."), its cage card (printCageCard, "Print Cage Card...") and, for
// a sold dog, its sale document (saleDocument, "Sale Document...").
class DogListWindow : public QWidget {
    Q_OBJECT
public:
    DogListWindow(const QString& dataFolder, std::function<void(const std::exception&)> onFailure,
                  QWidget* parent);
    ~DogListWindow() override;

    QLineEdit* searchBox() const { return m_search; }
    QComboBox* showBox() const { return m_show; }
    QPushButton* refreshButton() const { return m_refresh; }
    QTableView* table() const { return m_table; }
    QLabel* countLabel() const { return m_count; }
    QLabel* valueLabel() const { return m_value; }
    QLabel* askingValueLabel() const { return m_askingValue; }
    DogListModel* model() const { return m_model; }
    QAction* detailsAction() const { return m_detailsAction; }
    QAction* printSheetAction() const { return m_printSheetAction; }
    QAction* printCageCardAction() const { return m_printCageCardAction; }
    QAction* saleDocumentAction() const { return m_saleDocumentAction; }

    // Reads the list again as the boxes say.
    void reread();

signals:
    void showDog(qint64 fileNumber, const QString& name);
    void showDetails(qint64 fileNumber, const QString& name);
    void printSheet(qint64 fileNumber, const QString& name);
    void printCageCard(qint64 fileNumber, const QString& name);
    void saleDocument(qint64 fileNumber, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFooter();
    void rowChosen(const QModelIndex& index);
    const records::ListRow* currentRow() const;
    void offerRowActions();

    QLineEdit* m_search = nullptr;
    QComboBox* m_show = nullptr;
    QPushButton* m_refresh = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_askingValue = nullptr;
    DogListModel* m_model = nullptr;
    QAction* m_detailsAction = nullptr;
    QAction* m_printSheetAction = nullptr;
    QAction* m_printCageCardAction = nullptr;
    QAction* m_saleDocumentAction = nullptr;
};

} // namespace doglist
