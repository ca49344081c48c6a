#include "records/History.h"

#include "records/Details.h"
#include "records/DogTable.h"
#include "records/Schema.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

namespace records {

std::vector<HistoryRow> ReadDogHistory(const QString& programFolder, qint64 fileNumber) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog's history"));
    DogTable t;
    t.OpenForStatements(programFolder);
    std::vector<HistoryRow> rows;
    QSqlQuery events = t.Run(QStringLiteral("SELECT happened_at, kind, detail FROM %1 WHERE "
                                            "file_num = ? ORDER BY happened_at, event_id")
                                 .arg(QString::fromLatin1(EventsTable)),
                             {fileNumber}, what);
    while (events.next()) {
        rows.push_back(
            {QDateTime::fromString(events.value(0).toString(), Qt::ISODateWithMs).toLocalTime(),
             events.value(1).toString(), events.value(2).toString()});
    }
    events.finish();
    CloseDogTable(t);
    return rows;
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
    };
    for (const auto& k : known) {
        if (kind == QLatin1String(k.kind)) {
            return QCoreApplication::translate("records", k.text);
        }
    }
    return kind;
}

QString HistoryMomentText(const QDateTime& moment) {
    return moment.isValid() ? ShortDateText(moment.date()) + QLatin1Char(' ') +
                                  QLocale::system().toString(moment.time(), QStringLiteral("HH:mm"))
                            : QString();
}

QString HistoryLine(const HistoryRow& row) {
    QString line = HistoryMomentText(row.moment) + QLatin1Char(' ') + HistoryKindText(row.kind);
    if (!row.detail.isEmpty()) {
        line += QStringLiteral(": ") + row.detail;
    }
    return line;
}

} // namespace records
