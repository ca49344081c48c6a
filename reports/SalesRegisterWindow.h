#pragma once

#include "reporting/SalesRegisterReport.h"

#include <QDialog>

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
    const std::vector<records::SalesRegisterRow>& rows() const { return m_report.rows; }
    // What the window shows, prints and exports.
    const reporting::SalesRegisterReport& report() const { return m_report; }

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
    reporting::SalesRegisterReport m_report;
};

void onSalesRegisterChosen(Form1& form);

} // namespace reports
