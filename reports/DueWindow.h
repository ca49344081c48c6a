#pragma once

#include "records/SalesRegister.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

class Form1;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace reports {

// "Vaccinations Due...": the dogs in stock with a health entry due within the days chosen (two
// weeks at first) or past, soonest first, with the entry's kind and product. An entry past due
// is in bold red with the days it is overdue. A double click on an entry opens the dog's details
// on their Health tab; "Print..." prints the list, "Export CSV..." writes it to a CSV file.
class DueWindow : public QDialog {
public:
    DueWindow(Form1& form, QWidget* parent);

    // Reads the entries due within the days chosen and shows them.
    void refresh();
    const std::vector<records::DueEntry>& entries() const { return m_entries; }

    // The days entry is past its due date as of today; 0 when it is not past.
    static qint64 DaysOverdue(const records::DueEntry& entry, const QDate& today);
    // The column headings, and what "Export CSV..." writes: the headings, then a row per entry
    // (dates as 2026-03-14, the days overdue as a plain number).
    static const QStringList& Headings();
    QList<QStringList> csvRows() const;

private:
    void print();
    void exportCsv();
    // Opens the details of the dog of row on their Health tab, then reads the list again.
    void showDog(int row);

    Form1& m_form;
    QSpinBox* m_within;
    QLabel* m_heading;
    QTableWidget* m_table;
    QDate m_today;
    std::vector<records::DueEntry> m_entries;
};

void onVaccinationsDueChosen(Form1& form);

} // namespace reports
