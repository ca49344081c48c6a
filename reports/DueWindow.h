#pragma once

#include "reporting/DueReport.h"

#include <QDialog>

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
    const std::vector<records::DueEntry>& entries() const { return m_report.entries; }
    // What the window shows, prints and exports.
    const reporting::DueReport& report() const { return m_report; }

private:
    void print();
    void exportCsv();
    // Opens the details of the dog of row on their Health tab, then reads the list again.
    void showDog(int row);

    Form1& m_form;
    QSpinBox* m_within;
    QLabel* m_heading;
    QTableWidget* m_table;
    reporting::DueReport m_report;
};

void onVaccinationsDueChosen(Form1& form);

} // namespace reports
