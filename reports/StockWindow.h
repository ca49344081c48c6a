#pragma once

#include "charts/BarChart.h"
#include "reporting/StockReport.h"

#include <QDialog>

class Form1;
class QDateEdit;
class QLabel;
class QListWidget;
class QTableWidget;

namespace reports {

// "Stock and Profit...": the dogs in stock and their value as of a date, the margin still to make
// on them (their asking prices less their costs, the dogs without an asking price counted), then
// for the twelve months up to it a table of the dogs bought, their cost, the dogs sold, the
// revenue, the cost of the dogs sold and the profit, a bar chart of the last three, and the same
// table by breed. The amounts and dates that could not be read are listed. "Print..." prints it all
// but the chart; "Export CSV..." writes it to a CSV file.
class StockWindow : public QDialog {
public:
    StockWindow(Form1& form, QWidget* parent);

    // Reads the figures as of the date shown and shows them.
    void refresh();
    const records::StockAndProfit& figures() const { return m_report.figures; }
    // What the window shows, prints and exports.
    const reporting::StockReport& report() const { return m_report; }

    // What the chart shows of figures: a month's revenue, the cost of the dogs sold in it and
    // its profit side by side, over each of the twelve months.
    static charts::Bars MonthBars(const records::StockAndProfit& figures);

private:
    void print();
    void exportCsv();

    Form1& m_form;
    QDateEdit* m_asOf;
    QLabel* m_inStock;
    QLabel* m_value;
    QLabel* m_margin;
    QLabel* m_withoutAsking;
    QLabel* m_unreadCount;
    QListWidget* m_unread;
    QTableWidget* m_months;
    QTableWidget* m_breeds;
    charts::BarChart m_chart;
    reporting::StockReport m_report;
};

void onStockChosen(Form1& form);

} // namespace reports
