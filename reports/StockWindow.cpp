/*
 * Builds the stock-and-profit dialog around an "As of" date. The constructor runs refresh once,
 * and so does every change of the date. refresh reads the figures for that date from the data
 * folder, turns them into the reporting::StockReport kept in m_report, and pushes its texts into
 * the labels, both tables and the bar chart. Print and CSV export both work from that stored
 * m_report, so they give what was last shown. MonthBars is static and uses only the figures,
 * turning the monthly rows into three bar sets.
 */
#include "reports/StockWindow.h"

#include "app/Form1.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/Figures.h"
#include "reports/ReportOutput.h"
#include "toolkit/WindowSize.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// Shows the rows of a table of the report: the first cell of each as its row's header, the
// figures in the columns.
void showRows(QTableWidget* table, const reporting::Table& shown) {
    // setRowCount sizes the widget to the new table, so rows left over from an earlier refresh are
    // dropped.
    table->setRowCount(int(shown.rows.size()));
    for (int r = 0; r < int(shown.rows.size()); ++r) {
        const QStringList& row = shown.rows[r];
        table->setVerticalHeaderItem(r, new QTableWidgetItem(row.value(0)));
        // Cell 0 became the row header, so source cell c goes to column c-1: a row {"Jan", "3",
        // "1200"} shows 3 in column 0 and 1200 in column 1.
        for (int c = 1; c < row.size(); ++c) {
            auto* item = new QTableWidgetItem(row[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c - 1, item);
        }
    }
}

QTableWidget* table(QWidget* parent, const char* name) {
    const QStringList headings = reporting::StockReport::Headings();
    // The table starts with no rows; showRows sets the count. Both tables take their column
    // headings from StockReport::Headings.
    auto* t = new QTableWidget(0, int(headings.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns share the window's width.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

} // namespace

StockWindow::StockWindow(Form1& owner, QWidget* parent)
    : QDialog(parent), m_form(owner), m_chart(this) {
    // The starting date comes from the services clock rather than the system date.
    const QDate today = owner.services().clock->Date();
    setObjectName(QStringLiteral("StockAndProfitDialog"));
    setWindowTitle(QCoreApplication::translate("reports", reporting::StockReport::Title));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_asOf = new QDateEdit(today, this);
    m_asOf->setObjectName(QStringLiteral("AsOf"));
    m_asOf->setCalendarPopup(true);
    m_asOf->setDisplayFormat(core::ShortDateFormat());
    auto* asOfLabel = new QLabel(QCoreApplication::translate("reports", "As of:"), this);
    asOfLabel->setBuddy(m_asOf);
    form->addRow(asOfLabel, m_asOf);
    layout->addLayout(form);
    m_inStock = new QLabel(this);
    m_inStock->setObjectName(QStringLiteral("InStock"));
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("StockValue"));
    m_margin = new QLabel(this);
    m_margin->setObjectName(QStringLiteral("Margin"));
    m_withoutAsking = new QLabel(this);
    m_withoutAsking->setObjectName(QStringLiteral("WithoutAskingPrice"));
    m_unreadCount = new QLabel(this);
    m_unreadCount->setObjectName(QStringLiteral("UnreadCount"));
    m_unread = new QListWidget(this);
    m_unread->setObjectName(QStringLiteral("Unread"));
    m_unread->setMaximumHeight(80);
    layout->addWidget(m_inStock);
    layout->addWidget(m_value);
    layout->addWidget(m_margin);
    layout->addWidget(m_withoutAsking);
    layout->addWidget(m_unreadCount);
    layout->addWidget(m_unread);
    m_months = table(this, "Months");
    layout->addWidget(m_months);
    QWidget* view = m_chart.view();
    view->setObjectName(QStringLiteral("MonthsChart"));
    view->setMinimumHeight(220);
    layout->addWidget(view);
    m_breeds = table(this, "Breeds");
    layout->addWidget(m_breeds);
    layout->addWidget(OutputButtons(
        m_form, this, [this] { print(); }, [this] { exportCsv(); }));
    connect(m_asOf, &QDateEdit::dateChanged, this, [this] { m_form.Run([this] { refresh(); }); });
    // The tables are filled before SizeShowing is given them. Sizing starts from 820×760 and
    // passes through m_months, then m_breeds.
    refresh();
    resize(toolkit::SizeShowing(this, toolkit::SizeShowing(this, QSize(820, 760), m_months),
                                m_breeds));
    toolkit::KeepSize(this, owner.services().windowPlaces, QStringLiteral("stock"));
}

void StockWindow::refresh() {
    // The shop's currency comes with the figures, from the same state of the register.
    records::StockAndProfit read =
        records::ReadStockAndProfit(m_form.App.DataFolder, m_asOf->date());
    // currency is copied out before read is moved into MakeStockReport, because read must not be
    // used after the move.
    const QString currency = read.currency;
    m_report = reporting::MakeStockReport(std::move(read), currency);
    const records::StockAndProfit& figures = m_report.figures;
    m_inStock->setText(m_report.inStock);
    m_value->setText(m_report.stockValue);
    m_margin->setText(m_report.margin);
    m_withoutAsking->setText(m_report.withoutAskingPrice);
    // The line for dogs without an asking price shows only when there are some. The unread list
    // below likewise hides when it is empty.
    m_withoutAsking->setVisible(figures.withoutAskingPrice > 0);
    m_unreadCount->setText(m_report.unreadCount);
    m_unread->clear();
    m_unread->addItems(figures.unread);
    m_unread->setVisible(!figures.unread.isEmpty());
    showRows(m_months, m_report.months);
    showRows(m_breeds, m_report.breeds);
    m_chart.Show(MonthBars(figures));
}

charts::Bars StockWindow::MonthBars(const records::StockAndProfit& figures) {
    // Three sets, in the order revenue, cost of dogs sold, profit. low and high start at 0, so the
    // range always covers zero whatever the signs of the values.
    charts::Bars bars{{},
                      {{QCoreApplication::translate("reports", "Revenue"), {}},
                       {QCoreApplication::translate("reports", "Cost of dogs sold"), {}},
                       {QCoreApplication::translate("reports", "Profit"), {}}},
                      0,
                      0,
                      {}};
    for (const records::MonthFigures& m : figures.months) {
        // The twelve months have twelve different names; the years are in the axis's title.
        bars.categories << QLocale().standaloneMonthName(m.month.month(), QLocale::ShortFormat);
        bars.sets[0].values << m.revenue;
        bars.sets[1].values << m.costOfSold;
        bars.sets[2].values << m.profit();
        // Only profit lowers the bottom: a month with a profit of -150 makes low -150, while high
        // takes the largest of all three values.
        bars.low = std::min({bars.low, m.profit()});
        bars.high = std::max({bars.high, m.revenue, m.costOfSold, m.profit()});
    }
    // With no months the axis title stays empty. Otherwise it names the first and last months,
    // each with its year, because the categories show month names only.
    if (!figures.months.empty()) {
        const auto monthAndYear = [](const QDate& month) {
            return QLocale().toString(month, QStringLiteral("MMMM yyyy"));
        };
        bars.categoriesTitle = QCoreApplication::translate("reports", "%1 to %2")
                                   .arg(monthAndYear(figures.months.front().month),
                                        monthAndYear(figures.months.back().month));
    }
    return bars;
}

void StockWindow::print() {
    // Prints the report kept by the last refresh, so the printout matches the window.
    PrintChosen(m_form, this, m_report.printout());
}

void StockWindow::exportCsv() {
    ExportChosen(m_form, this, QCoreApplication::translate("reports", "Export CSV"),
                 m_report.csvName(), m_report.csvRows());
}

void onStockChosen(Form1& form) {
    // The window lives only for its modal exec.
    StockWindow window(form, &form);
    window.exec();
}

} // namespace reports
