#pragma once

// The stock and profit as of a date as one value: what the window shows, prints and writes to a
// CSV file all come from it.

#include "records/Figures.h"
#include "reporting/Printout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reporting {

struct StockReport {
    static const char* const Title; // translated in the context "reports"

    records::StockAndProfit figures; // as read
    QString currency;                // the shop's symbol, read with them
    // The lines over the tables, amounts in the currency of the shop's symbol.
    QString asOf;               // "As of: 31 Mar 2026"
    QString inStock;            // "Dogs in stock: 4"
    QString stockValue;         // "Stock value: ..."
    QString margin;             // "Margin still to make: ..."
    QString withoutAskingPrice; // "Dogs in stock without an asking price: 2"
    QString unreadCount;        // "Amounts and dates that could not be read: 1"; empty when none
    // The twelve months and the breeds: the month or the breed first, then the figures as shown.
    Table months;
    Table breeds;

    // The columns of both tables after the first.
    static QStringList Headings();

    // The printed figures: the lines (the dogs without an asking price and the texts not read
    // only when there are some) and the two tables.
    Printout printout() const;
    // What "Export CSV..." writes: the figures, the amounts that could not be read, the month
    // table and the breed table, each under a heading row, amounts as plain numbers.
    QList<QStringList> csvRows() const;
    // The name the CSV file is offered under, without ".csv".
    QString csvName() const;
};

StockReport MakeStockReport(records::StockAndProfit figures, const QString& currency);

} // namespace reporting
