#pragma once

#include "records/SalesRegister.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class Form1;
class QDateEdit;
class QLabel;
class QTableView;
class QAbstractTableModel;

namespace reports {

// "Purchases and Sales Register...": the dogs acquired or sold between "From:" and "To:" (this
// month at first), deleted dogs included and marked, with "Print..." and "Export CSV...". A dog
// whose day of acquisition cannot be read is listed in every period, its entry date shown as
// stored and named under the count.
class SalesRegisterWindow : public QDialog {
public:
    SalesRegisterWindow(Form1& form, QWidget* parent);

    // Reads the rows of the period shown and shows them.
    void refresh();
    // Shows the period from..to, read once.
    void setPeriod(const QDate& from, const QDate& to);
    const std::vector<records::SalesRegisterRow>& rows() const { return m_rows; }

    // The column headings; the rows as the window shows them, and as the CSV file holds them
    // (dates as 2026-03-14, amounts that can be read as plain numbers, without the currency; the
    // return from the sale listed, its day and refund, in two columns after the window's).
    static const QStringList& Headings();
    // One cell as the window shows it, amounts in the currency of the shop's symbol.
    static QString ShownCell(const records::SalesRegisterRow& row, int column,
                             const QString& currency);
    QList<QStringList> shownRows() const;
    QList<QStringList> csvRows() const;

private:
    void print();
    void exportCsv();

    Form1& m_form;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLabel* m_count;
    QLabel* m_unread; // the dogs whose day of acquisition cannot be read
    QTableView* m_table;
    QAbstractTableModel* m_model;
    std::vector<records::SalesRegisterRow> m_rows;
    QString m_currency; // the shop's symbol, read with the rows
};

void onSalesRegisterChosen(Form1& form);

} // namespace reports
