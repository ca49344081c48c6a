#pragma once

// The purchases and sales register of a period as one value: what the window shows, prints and
// writes to a CSV file all come from it.

#include "records/SalesRegister.h"
#include "reporting/Printout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace reporting {

struct SalesRegisterReport {
    static const char* const Title; // translated in the context "reports"

    QDate from;
    QDate to;
    std::vector<records::SalesRegisterRow> rows;
    QString currency; // the shop's symbol, read with the rows
    QString count;    // "Dogs acquired or sold: 5"
    // The dogs whose day of acquisition cannot be read, named; empty when there are none.
    QString unread;

    // The column headings.
    static const QStringList& Headings();
    // One cell as the window shows it, amounts in the currency of the shop's symbol. A year of a
    // large shop is tens of thousands of rows: the window makes a row's texts as it comes into
    // view.
    static QString ShownCell(const records::SalesRegisterRow& row, int column,
                             const QString& currency);
    QString cell(size_t row, int column) const { return ShownCell(rows[row], column, currency); }
    // Every row as the window shows it.
    QList<QStringList> shownRows() const;

    // The printed register: the period, the count and the dates not read, then the rows as shown.
    Printout printout() const;
    // What "Export CSV..." writes: the headings, then the rows (dates as 2026-03-14, amounts that
    // can be read as plain numbers, without the currency; the return from the sale listed, its
    // day and refund, in two columns after the window's).
    QList<QStringList> csvRows() const;
    // The name the CSV file is offered under, without ".csv".
    QString csvName() const;
};

// The register of the period from..to as read (rows), with the shop's symbol.
SalesRegisterReport MakeSalesRegisterReport(const QDate& from, const QDate& to,
                                            std::vector<records::SalesRegisterRow> rows,
                                            const QString& currency);

} // namespace reporting
