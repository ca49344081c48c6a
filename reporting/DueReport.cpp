/*
 * Builds the vaccinations-due report from entries already read and renders it for the window, the
 * printer and a CSV file. MakeDueReport writes the "As of" line, a heading with the last day
 * counted and the number of entries, and the table rows with dates in the short locale form.
 * printout() reuses those texts as they are. csvRows() rebuilds the rows from the entries with
 * stored dates. DaysOverdue is shared by the cells and by the window that marks overdue rows.
 */
#include "reporting/DueReport.h"

#include "core/Dates.h"
#include "records/DogRecord.h"

#include <QCoreApplication>

namespace reporting {

namespace {

// An entry's cells in the order of the headings, its dates written by dateText: the window
// shows them in the locale's form, the CSV file as 2026-03-14.
QStringList cellsOf(const records::DueEntry& e, const QDate& today,
                    QString (*dateText)(const QDate&)) {
    // The overdue cell is left empty unless the entry is past due. For example, due 10 Mar with
    // today 15 Mar gives "5"; due 15 Mar gives 0 and an empty cell.
    const qint64 overdue = DueReport::DaysOverdue(e, today);
    return {dateText(e.nextDue),
            overdue > 0 ? QString::number(overdue) : QString(),
            QString::number(e.fileNumber),
            e.name,
            e.breed,
            e.kind,
            e.product,
            dateText(e.given)};
}

} // namespace

const char* const DueReport::Title = QT_TRANSLATE_NOOP("reports", "Vaccinations Due");

const QStringList& DueReport::Headings() {
    // A static local is built once, on the first call, so the headings keep the translation in
    // force at that moment.
    static const QStringList headings{QCoreApplication::translate("reports", "Next due"),
                                      QCoreApplication::translate("reports", "Days overdue"),
                                      QCoreApplication::translate("reports", "File No."),
                                      QCoreApplication::translate("reports", "Name"),
                                      QCoreApplication::translate("reports", "Breed"),
                                      QCoreApplication::translate("reports", "Kind"),
                                      QCoreApplication::translate("reports", "Product"),
                                      QCoreApplication::translate("reports", "Given on")};
    return headings;
}

qint64 DueReport::DaysOverdue(const records::DueEntry& entry, const QDate& today) {
    // An invalid (unset) next due date never counts as overdue. Because nextDue < today, daysTo is
    // always positive here.
    return entry.nextDue.isValid() && entry.nextDue < today ? entry.nextDue.daysTo(today) : 0;
}

DueReport MakeDueReport(const QDate& today, int withinDays,
                        std::vector<records::DueEntry> entries) {
    // The texts and the table are left empty and filled in below from the moved entries.
    DueReport report{today, std::move(entries), QString(), QString(), {QString(), {}, {}}};
    report.asOf = QCoreApplication::translate("reports", "As of: ") + core::ShortDateText(today);
    // The last day counted is today plus withinDays: 15 Mar with 14 gives 29 Mar, and 0 gives
    // today itself.
    const QString last = core::ShortDateText(today.addDays(withinDays));
    report.heading =
        report.entries.empty()
            ? QCoreApplication::translate("reports", "No dog in stock has a treatment due by %1.")
                  .arg(last)
            : QCoreApplication::translate("reports", "Due by %1 or past: %2")
                  .arg(last)
                  .arg(report.entries.size());
    report.table.columns = DueReport::Headings();
    for (const records::DueEntry& e : report.entries) {
        report.table.rows << cellsOf(e, today, core::ShortDateText);
    }
    return report;
}

Printout DueReport::printout() const {
    // Title is translated when printed. The false keeps the eight columns in portrait.
    return {QCoreApplication::translate("reports", Title), {asOf, heading}, {table}, false};
}

QList<QStringList> DueReport::csvRows() const {
    // The CSV header row uses the same translated headings as the window.
    QList<QStringList> rows{Headings()};
    for (const records::DueEntry& e : entries) {
        rows << cellsOf(e, today, core::StoredDate);
    }
    return rows;
}

QString DueReport::csvName() const {
    // For example, today 15 Mar 2026 gives "vaccinations-due-2026-03-15".
    return QStringLiteral("vaccinations-due-%1").arg(today.toString(Qt::ISODate));
}

} // namespace reporting
