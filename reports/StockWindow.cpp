#include "reports/StockWindow.h"

#include "app/Form1.h"
#include "core/Amount.h"
#include "records/Details.h"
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

// The columns of both tables, in the language shown.
QStringList Headings() {
    return {QCoreApplication::translate("reports", "Bought"),
            QCoreApplication::translate("reports", "Cost"),
            QCoreApplication::translate("reports", "Sold"),
            QCoreApplication::translate("reports", "Revenue"),
            QCoreApplication::translate("reports", "Cost of dogs sold"),
            QCoreApplication::translate("reports", "Profit")};
}

template <typename Figures> QStringList cells(const Figures& f, const QString& currency) {
    const auto money = [&](double amount) { return core::MoneyText(amount, currency); };
    return {QString::number(f.bought), money(f.cost),       QString::number(f.sold),
            money(f.revenue),          money(f.costOfSold), money(f.profit())};
}

void fill(QTableWidget* table, int row, const QString& heading, const QStringList& values) {
    table->setVerticalHeaderItem(row, new QTableWidgetItem(heading));
    for (int c = 0; c < values.size(); ++c) {
        auto* item = new QTableWidgetItem(values[c]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

QTableWidget* table(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(0, int(Headings().size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(Headings());
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns share the window's width.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

} // namespace

StockWindow::StockWindow(Form1& owner, QWidget* parent)
    : QDialog(parent), m_form(owner), m_chart(this) {
    const QDate today = owner.services().clock->Date();
    setObjectName(QStringLiteral("StockAndProfitDialog"));
    setWindowTitle(QCoreApplication::translate("reports", "Stock and Profit"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_asOf = new QDateEdit(today, this);
    m_asOf->setObjectName(QStringLiteral("AsOf"));
    m_asOf->setCalendarPopup(true);
    m_asOf->setDisplayFormat(records::ShortDateFormat());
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
    refresh();
    resize(toolkit::SizeShowing(this, toolkit::SizeShowing(this, QSize(820, 760), m_months),
                                m_breeds));
    toolkit::KeepSize(this, owner.services().windowPlaces, QStringLiteral("stock"));
}

void StockWindow::refresh() {
    m_figures = records::ReadStockAndProfit(m_form.App.Path, m_asOf->date());
    const QString& currency = m_figures.currency;
    m_inStock->setText(
        QCoreApplication::translate("reports", "Dogs in stock: %1").arg(m_figures.inStock));
    m_value->setText(QCoreApplication::translate("reports", "Stock value: %1")
                         .arg(core::MoneyText(m_figures.stockValue, currency)));
    m_margin->setText(QCoreApplication::translate("reports", "Margin still to make: %1 (asking "
                                                             "prices %2 less costs %3 of %4 dogs)")
                          .arg(core::MoneyText(m_figures.margin(), currency),
                               core::MoneyText(m_figures.askingValue, currency),
                               core::MoneyText(m_figures.askingCost, currency))
                          .arg(m_figures.priced));
    m_withoutAsking->setText(
        QCoreApplication::translate("reports", "Dogs in stock without an asking price: %1")
            .arg(m_figures.withoutAskingPrice));
    m_withoutAsking->setVisible(m_figures.withoutAskingPrice > 0);
    m_unreadCount->setText(
        m_figures.unread.isEmpty()
            ? QString()
            : QCoreApplication::translate("reports", "Amounts and dates that could not be read: %1")
                  .arg(m_figures.unread.size()));
    m_unread->clear();
    m_unread->addItems(m_figures.unread);
    m_unread->setVisible(!m_figures.unread.isEmpty());

    m_months->setRowCount(int(m_figures.months.size()));
    for (size_t i = 0; i < m_figures.months.size(); ++i) {
        const records::MonthFigures& m = m_figures.months[i];
        fill(m_months, int(i), QLocale().toString(m.month, QStringLiteral("MMM yyyy")),
             cells(m, currency));
    }
    m_breeds->setRowCount(int(m_figures.breeds.size()));
    for (size_t i = 0; i < m_figures.breeds.size(); ++i) {
        fill(m_breeds, int(i), m_figures.breeds[i].breed, cells(m_figures.breeds[i], currency));
    }

    m_chart.Show(MonthBars(m_figures));
}

charts::Bars StockWindow::MonthBars(const records::StockAndProfit& figures) {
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
        bars.low = std::min({bars.low, m.profit()});
        bars.high = std::max({bars.high, m.revenue, m.costOfSold, m.profit()});
    }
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

QList<QStringList> StockWindow::csvRows() const {
    const auto number = [](double amount) { return QString::number(amount, 'f', 2); };
    const auto tally = [&](const records::Tally& t) {
        return QStringList{QString::number(t.bought), number(t.cost),       QString::number(t.sold),
                           number(t.revenue),         number(t.costOfSold), number(t.profit())};
    };
    QList<QStringList> rows{
        {QCoreApplication::translate("reports", "As of"), records::StoredDate(m_figures.asOf)},
        {QCoreApplication::translate("reports", "Dogs in stock"),
         QString::number(m_figures.inStock)},
        {QCoreApplication::translate("reports", "Stock value"), number(m_figures.stockValue)},
        {QCoreApplication::translate("reports", "Dogs in stock with an asking price"),
         QString::number(m_figures.priced)},
        {QCoreApplication::translate("reports", "Their asking prices"),
         number(m_figures.askingValue)},
        {QCoreApplication::translate("reports", "Their costs"), number(m_figures.askingCost)},
        {QCoreApplication::translate("reports", "Margin still to make"),
         number(m_figures.margin())},
        {QCoreApplication::translate("reports", "Dogs in stock without an asking price"),
         QString::number(m_figures.withoutAskingPrice)},
        {QCoreApplication::translate("reports", "Amounts and dates that could not be read"),
         QString::number(m_figures.unread.size())}};
    for (const QString& unread : m_figures.unread) {
        rows << QStringList{QString(), unread};
    }
    rows << QStringList{}
         << QStringList{QCoreApplication::translate("reports", "Month")} + Headings();
    for (const records::MonthFigures& m : m_figures.months) {
        rows << QStringList{m.month.toString(QStringLiteral("yyyy-MM"))} + tally(m);
    }
    rows << QStringList{}
         << QStringList{QCoreApplication::translate("reports", "Breed")} + Headings();
    for (const records::BreedFigures& b : m_figures.breeds) {
        rows << QStringList{b.breed} + tally(b);
    }
    return rows;
}

void StockWindow::print() {
    QStringList lines{QCoreApplication::translate("reports", "As of: ") +
                          records::ShortDateText(m_figures.asOf),
                      m_inStock->text(), m_value->text(), m_margin->text()};
    if (m_figures.withoutAskingPrice > 0) {
        lines << m_withoutAsking->text();
    }
    if (!m_figures.unread.isEmpty()) {
        lines << m_unreadCount->text() << m_figures.unread;
    }
    PrintChosen(m_form, this, windowTitle(), lines,
                {TableOf(*m_months, QCoreApplication::translate("reports", "The twelve months"),
                         QCoreApplication::translate("reports", "Month")),
                 TableOf(*m_breeds, QCoreApplication::translate("reports", "By breed"),
                         QCoreApplication::translate("reports", "Breed"))},
                false);
}

void StockWindow::exportCsv() {
    ExportChosen(m_form, this, QCoreApplication::translate("reports", "Export CSV"),
                 QStringLiteral("stock-and-profit-%1").arg(m_figures.asOf.toString(Qt::ISODate)),
                 csvRows());
}

void onStockChosen(Form1& form) {
    StockWindow window(form, &form);
    window.exec();
}

} // namespace reports
