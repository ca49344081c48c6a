#pragma once

// The vaccinations due as of a day as one value: what the window shows, prints and writes to a
// CSV file all come from it.

#include "records/SalesRegister.h"
#include "reporting/Printout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace reporting {

struct DueReport {
    static const char* const Title; // translated in the context "reports"

    QDate today;
    std::vector<records::DueEntry> entries; // as read, soonest first
    QString asOf;                           // "As of: 15 Mar 2026"
    QString heading;                        // "Due by 29 Mar 2026 or past: 2", or that none is
    Table table;                            // the entries as shown, a row each

    // The column headings.
    static const QStringList& Headings();
    // The days entry is past its due date as of today; 0 when it is not past.
    static qint64 DaysOverdue(const records::DueEntry& entry, const QDate& today);

    // The printed list: the day, the heading, then the entries as shown.
    Printout printout() const;
    // What "Export CSV..." writes: the headings, then a row per entry (dates as 2026-03-14, the
    // days overdue as a plain number).
    QList<QStringList> csvRows() const;
    // The name the CSV file is offered under, without ".csv".
    QString csvName() const;
};

// The entries due within withinDays of today, as read.
DueReport MakeDueReport(const QDate& today, int withinDays, std::vector<records::DueEntry> entries);

} // namespace reporting
