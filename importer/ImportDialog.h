#pragma once

#include "toolkit/Services.h"
#include "vault/Import.h"

#include <QDialog>
#include <map>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace importer {

// "Import Dogs": the file's columns each matched to a field of the register ("Column in file",
// "Field"), for each field the entry panel asks for that the file lacks or leaves empty a value
// to fill in ("Fill empty Kind with:", the panel's own choices for a pick list), the first rows
// as they will be stored (what was filled in named in "Filled in"), what is ready and the errors
// by line.
// "Import" writes the ready rows in one transaction; "Cancel" writes nothing.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the file's bytes once and checks them against the register of dataFolder, again
    // at each change of a column's field or a fill value. Long work shows a progress dialog with
    // "Cancel"; planned() is false when the assistant cancelled the reading.
    ImportDialog(toolkit::Services& services, QString dataFolder, QByteArray bytes,
                 QWidget* parent);
    bool planned() const { return m_planned; }
    const vault::ImportPlan& plan() const { return m_plan; }

    QTableWidget* columnsTable() const { return m_columns; }
    QTableWidget* previewTable() const { return m_preview; }
    QLabel* summaryLabel() const { return m_summary; }
    QListWidget* errorList() const { return m_errors; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }
    QGroupBox* fillBox() const { return m_fillBox; }
    // The control that fills a field (a QComboBox for a pick list, else a QLineEdit), or null
    // when the field needs no filling.
    QWidget* fillControl(int field) const;
    // The fill values chosen so far.
    const vault::FillValues& fills() const { return m_fills; }

    // Chooses the field of a column of the file (-1: "(not imported)") and checks the file again.
    void chooseField(int column, int field);
    // Fills the field where the file leaves it empty (an empty value: fills nothing) and checks
    // the file again.
    void fillWith(int field, const QString& value);
    // "Import": writes the ready rows; says "Imported <n> dogs", or that nothing was imported.
    void importReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* makeFillBox();
    void showFills(const vault::ImportPlan& plan);
    std::unique_ptr<toolkit::Progress> startProgress(QWidget* owner, const QString& label,
                                                     qint64 total);
    bool replan(const std::vector<int>& fields);
    void show(const vault::ImportPlan& plan);

    toolkit::Services& m_services;
    QString m_programFolder;
    std::vector<csv::Record> m_file; // the file as read, its heading row first
    vault::ImportPlan m_plan;
    bool m_planned = false;
    QTableWidget* m_columns = nullptr;
    QTableWidget* m_preview = nullptr;
    QLabel* m_summary = nullptr;
    QListWidget* m_errors = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancel = nullptr;
    vault::FillValues m_fills;
    QGroupBox* m_fillBox = nullptr;
    QWidget* m_fillRows = nullptr;
    std::vector<int> m_fillFields; // the fields m_fillRows offers
    std::map<int, QWidget*> m_fillControls;
};

} // namespace importer
