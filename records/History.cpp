/*
 * Reads a dog's event rows from the register and turns each one into text to show. readHistory
 * runs one query on a table that is already open, and ReadDogHistory and ReadDogPapers each open
 * the table, read from it and close it again. HistoryKindText, HistoryMomentText and detailText
 * each format one part of a row. HistoryDetailText keeps amounts as stored, while HistoryLine
 * writes them through core::MoneyText in the shop's currency.
 */
#include "records/History.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace records {

using namespace store;

namespace {

std::vector<HistoryRow> readHistory(DogTable& t, qint64 fileNumber) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog's history"));
    std::vector<HistoryRow> rows;
    // event_id is the second sort key, so rows with the same moment come back in the order they
    // were written.
    QSqlQuery events = t.Run(QStringLiteral("SELECT happened_at, kind, detail FROM %1 WHERE "
                                            "file_num = ? ORDER BY happened_at, event_id")
                                 .arg(QString::fromLatin1(EventsTable)),
                             {fileNumber}, what);
    while (events.next()) {
        // A stored moment that does not parse gives an invalid QDateTime, which HistoryMomentText
        // turns into the empty text.
        rows.push_back(
            {QDateTime::fromString(events.value(0).toString(), Qt::ISODateWithMs).toLocalTime(),
             events.value(1).toString(), events.value(2).toString()});
    }
    // Ends the statement's result set before the caller goes on to close the table.
    events.finish();
    return rows;
}

} // namespace

std::vector<HistoryRow> ReadDogHistory(const QString& dataFolder, qint64 fileNumber) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    std::vector<HistoryRow> rows = readHistory(t, fileNumber);
    CloseDogTable(t);
    return rows;
}

DogPapers ReadDogPapers(const QString& dataFolder, qint64 fileNumber) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    DogPapers papers;
    papers.record = ReadDogRecord(t, fileNumber);
    // When no dog has that number, history and currency stay empty, so callers must check record
    // before using the rest.
    if (papers.record) {
        papers.history = readHistory(t, fileNumber);
        papers.currency = ReadShopDetails(t).currency;
    }
    CloseDogTable(t);
    return papers;
}

QString HistoryKindText(const QString& kind) {
    static const struct {
        const char* kind;
        const char* text;
    } known[] = {
        {event::Saved, QT_TRANSLATE_NOOP("records", "Saved")},
        {event::Resaved, QT_TRANSLATE_NOOP("records", "Re-saved")},
        {event::Details, QT_TRANSLATE_NOOP("records", "Details changed")},
        {event::Sold, QT_TRANSLATE_NOOP("records", "Sold")},
        {event::Deleted, QT_TRANSLATE_NOOP("records", "Deleted")},
        {event::Recovered, QT_TRANSLATE_NOOP("records", "Recovered")},
        {event::Corrected, QT_TRANSLATE_NOOP("records", "Sale corrected")},
        {event::Returned, QT_TRANSLATE_NOOP("records", "Returned")},
        {event::Photos, QT_TRANSLATE_NOOP("records", "Photos changed")},
    };
    for (const auto& k : known) {
        if (kind == QLatin1String(k.kind)) {
            // The text is translated at lookup, so it follows the language shown at the time of
            // the call; QT_TRANSLATE_NOOP only marks it for translation.
            return QCoreApplication::translate("records", k.text);
        }
    }
    return kind;
}

QString HistoryMomentText(const QDateTime& moment) {
    return moment.isValid() ? core::ShortDateText(moment.date()) + QLatin1Char(' ') +
                                  QLocale::system().toString(moment.time(), QStringLiteral("HH:mm"))
                            : QString();
}

namespace {

// The detail of a row, its amounts written by amount (a text as stored, or in the shop's
// currency).
QString detailText(const HistoryRow& row, const std::function<QString(const QString&)>& amount) {
    if (row.kind == QLatin1String(event::Details)) {
        if (const auto change = AskingPriceChange(row.detail)) {
            const auto price = [&amount](const QString& stored) {
                // An empty side of a price change means no price was set, so it reads "none"
                // instead of an amount.
                return stored.isEmpty() ? QCoreApplication::translate("records", "none")
                                        : amount(stored);
            };
            return QCoreApplication::translate("records", "Asking price: %1 \u2192 %2")
                .arg(price(change->first), price(change->second));
        }
    } else if (row.kind == QLatin1String(event::Sold) ||
               row.kind == QLatin1String(event::Returned)) {
        // An empty sale or return detail stays empty, so HistoryLine then prints no colon after
        // the kind.
        return row.detail.isEmpty() ? row.detail : amount(row.detail);
    } else if (row.kind == QLatin1String(event::Corrected)) {
        // "<old> → <new>", as CorrectionDetail writes it.
        const QString newPrice = CorrectedPrice(row.detail);
        // tail is what CorrectionDetail writes after an empty old price. If the detail is "900 →
        // 1200" and the new price is "1200", chopping tail off leaves "900" as the old price.
        const QString tail = CorrectionDetail(QString(), newPrice);
        // If the new price is the whole detail, there is no old part to split off, so the detail
        // is shown as stored.
        if (newPrice != row.detail && row.detail.endsWith(tail)) {
            return CorrectionDetail(amount(row.detail.chopped(tail.size())), amount(newPrice));
        }
    }
    return row.detail;
}

} // namespace

QString HistoryDetailText(const HistoryRow& row) {
    // Passing amounts through unchanged keeps each stored text exactly as it was written.
    return detailText(row, [](const QString& stored) { return stored; });
}

QString HistoryLine(const HistoryRow& row, const QString& currency) {
    const QString line =
        HistoryMomentText(row.moment) + QLatin1Char(' ') + HistoryKindText(row.kind);
    const QString detail = detailText(
        row, [&currency](const QString& stored) { return core::MoneyText(stored, currency); });
    // The ": " separator is added only when there is a detail, so a row with no detail ends with
    // its kind.
    return detail.isEmpty() ? line : line + QStringLiteral(": ") + detail;
}

} // namespace records
