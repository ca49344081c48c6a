/*
 * Turns the stock and profit figures into texts and tables for the window, print and CSV.
 * MakeStockReport writes the summary lines once, with amounts in the shop's currency. It builds
 * the month and breed tables through shownRow. printout() adds the lines that are optional only
 * when they apply. csvRows() works again from the figures with plain two-decimal numbers and
 * reuses only the tables' column headings.
 */
#include "reporting/StockReport.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"

#include <QCoreApplication>
#include <QLocale>

namespace reporting {

namespace {

// A row of a table as shown: its first cell, then the figures, amounts in the shop's currency.
QStringList shownRow(const QString& first, const records::Tally& f, const QString& currency) {
    // After the month or breed, the cells follow Headings: bought, cost, sold, revenue, cost of
    // dogs sold, profit.
    const auto money = [&](double amount) { return core::MoneyText(amount, currency); };
    return {first,
            QString::number(f.bought),
            money(f.cost),
            QString::number(f.sold),
            money(f.revenue),
            money(f.costOfSold),
            money(f.profit())};
}

} // namespace

const char* const StockReport::Title = QT_TRANSLATE_NOOP("reports", "Stock and Profit");

// Unlike the other reports' headings, this list is built and translated anew on each call.
QStringList StockReport::Headings() {
    return {QCoreApplication::translate("reports", "Bought"),
            QCoreApplication::translate("reports", "Cost"),
            QCoreApplication::translate("reports", "Sold"),
            QCoreApplication::translate("reports", "Revenue"),
            QCoreApplication::translate("reports", "Cost of dogs sold"),
            QCoreApplication::translate("reports", "Profit")};
}

// The figures are taken by value and moved into the report, so the texts below read the report's
// own copy.
StockReport MakeStockReport(records::StockAndProfit figures, const QString& currency) {
    const auto money = [&](double amount) { return core::MoneyText(amount, currency); };
    StockReport report;
    report.figures = std::move(figures);
    report.currency = currency;
    const records::StockAndProfit& f = report.figures;
    report.asOf = QCoreApplication::translate("reports", "As of: ") + core::ShortDateText(f.asOf);
    report.inStock = QCoreApplication::translate("reports", "Dogs in stock: %1").arg(f.inStock);
    report.stockValue =
        QCoreApplication::translate("reports", "Stock value: %1").arg(money(f.stockValue));
    // The first arg fills %1 to %3 with the three amounts in one call, and the second fills %4
    // with the number of priced dogs.
    report.margin = QCoreApplication::translate("reports", "Margin still to make: %1 (asking "
                                                           "prices %2 less costs %3 of %4 dogs)")
                        .arg(money(f.margin()), money(f.askingValue), money(f.askingCost))
                        .arg(f.priced);
    report.withoutAskingPrice =
        QCoreApplication::translate("reports", "Dogs in stock without an asking price: %1")
            .arg(f.withoutAskingPrice);
    // unreadCount stays empty when nothing failed to read. printout() tests figures.unread rather
    // than this text.
    if (!f.unread.isEmpty()) {
        report.unreadCount =
            QCoreApplication::translate("reports", "Amounts and dates that could not be read: %1")
                .arg(f.unread.size());
    }
    report.months = {QCoreApplication::translate("reports", "The twelve months"),
                     QStringList{QCoreApplication::translate("reports", "Month")} +
                         StockReport::Headings(),
                     {}};
    for (const records::MonthFigures& m : f.months) {
        // Months show in the locale's short form, e.g. "Mar 2026"; the CSV writes them as
        // "2026-03".
        report.months.rows << shownRow(QLocale().toString(m.month, QStringLiteral("MMM yyyy")), m,
                                       currency);
    }
    report.breeds = {QCoreApplication::translate("reports", "By breed"),
                     QStringList{QCoreApplication::translate("reports", "Breed")} +
                         StockReport::Headings(),
                     {}};
    for (const records::BreedFigures& b : f.breeds) {
        report.breeds.rows << shownRow(b.breed, b, currency);
    }
    return report;
}

Printout StockReport::printout() const {
    QStringList lines{asOf, inStock, stockValue, margin};
    // The text is always built, but it is printed only when at least one dog lacks an asking
    // price.
    if (figures.withoutAskingPrice > 0) {
        lines << withoutAskingPrice;
    }
    if (!figures.unread.isEmpty()) {
        // The count comes first, then each text that could not be read on its own line.
        lines << unreadCount << figures.unread;
    }
    return {QCoreApplication::translate("reports", Title), lines, {months, breeds}, false};
}

QList<QStringList> StockReport::csvRows() const {
    // Plain numbers have two decimals and no currency symbol.
    const auto number = [](double amount) { return QString::number(amount, 'f', 2); };
    const auto tally = [&](const records::Tally& t) {
        return QStringList{QString::number(t.bought), number(t.cost),       QString::number(t.sold),
                           number(t.revenue),         number(t.costOfSold), number(t.profit())};
    };
    const records::StockAndProfit& f = figures;
    // Label and value rows. Unlike the printout, the count of unread texts is written even when it
    // is 0.
    QList<QStringList> rows{
        {QCoreApplication::translate("reports", "As of"), core::StoredDate(f.asOf)},
        {QCoreApplication::translate("reports", "Dogs in stock"), QString::number(f.inStock)},
        {QCoreApplication::translate("reports", "Stock value"), number(f.stockValue)},
        {QCoreApplication::translate("reports", "Dogs in stock with an asking price"),
         QString::number(f.priced)},
        {QCoreApplication::translate("reports", "Their asking prices"), number(f.askingValue)},
        {QCoreApplication::translate("reports", "Their costs"), number(f.askingCost)},
        {QCoreApplication::translate("reports", "Margin still to make"), number(f.margin())},
        {QCoreApplication::translate("reports", "Dogs in stock without an asking price"),
         QString::number(f.withoutAskingPrice)},
        {QCoreApplication::translate("reports", "Amounts and dates that could not be read"),
         QString::number(f.unread.size())}};
    for (const QString& unread : f.unread) {
        // Each unread text goes in the second column, under its count.
        rows << QStringList{QString(), unread};
    }
    // An empty row separates the sections, then the month table's own headings follow, "Month"
    // first.
    rows << QStringList{} << months.columns;
    for (const records::MonthFigures& m : f.months) {
        rows << QStringList{m.month.toString(QStringLiteral("yyyy-MM"))} + tally(m);
    }
    rows << QStringList{} << breeds.columns;
    for (const records::BreedFigures& b : f.breeds) {
        rows << QStringList{b.breed} + tally(b);
    }
    return rows;
}

QString StockReport::csvName() const {
    // For example, figures as of 31 Mar 2026 give "stock-and-profit-2026-03-31".
    return QStringLiteral("stock-and-profit-%1").arg(figures.asOf.toString(Qt::ISODate));
}

} // namespace reporting
