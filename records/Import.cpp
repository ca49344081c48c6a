#include "records/Import.h"

#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

using core::Failure;
namespace err = core::err;

namespace records {

namespace {

[[noreturn]] void failed(const Engine& engine, const QSqlQuery& query, const QString& what) {
    throw engine.failure(query.lastError(), what);
}

void run(const Engine& engine, QSqlQuery& query, const QString& what) {
    if (!query.exec()) {
        failed(engine, query, what);
    }
}

} // namespace

RegisterDogs ReadRegisterDogs(const QString& programFolder) {
    RegisterDogs read;
    DogTable table;
    OpenDogTable(table, programFolder);
    while (!table.Eof()) {
        RecordBuffer row;
        for (int c = 0; c < ColumnCount; ++c) {
            row[std::size_t(c)] = table.Field(c).toString();
        }
        read.dogs.emplace(table.Field(FileNumberColumn).toLongLong(), row);
        table.MoveNext();
    }
    for (const DeletedDog& dog : table.DeletedDogs()) {
        read.deleted.insert(dog.fileNumber);
    }
    CloseDogTable(table);
    return read;
}

bool InsertDogs(const QString& programFolder, const std::vector<NewDog>& dogs,
                const std::function<bool(qint64)>& progress, const QDateTime& moment) {
    DogTable table;
    OpenDogTable(table, programFolder, 1);
    const QString what = QStringLiteral("Importing the dogs");
    const Engine& engine = table.engine();
    const QStringList& names = table.ColumnNames();
    QStringList columns;
    QStringList marks;
    for (int c = 1; c < ColumnCount; ++c) {
        columns << QuotedName(names[c]);
        marks << QStringLiteral("?");
    }
    const QString list = columns.join(QLatin1Char(','));
    const QString values = marks.join(QLatin1Char(','));
    const QString stamp = StoredMoment(moment);
    bool done = false;
    table.Write(what, [&] {
        const QSqlDatabase db = table.database();
        QSqlQuery fresh(db);
        fresh.prepare(QStringLiteral("INSERT INTO dogdata (%1) VALUES (%2)").arg(list, values) +
                      engine.insertTail());
        QSqlQuery kept(db);
        kept.prepare(QStringLiteral("INSERT INTO dogdata (%1,%2)%3 VALUES (?,%4)")
                         .arg(QuotedName(names[FileNumberColumn]), list,
                              engine.keepFileNumberClause(), values));
        QSqlQuery happened(db);
        happened.prepare(QStringLiteral("INSERT INTO %1 (file_num, happened_at, kind, detail) "
                                        "VALUES (?, ?, ?, '')")
                             .arg(QString::fromLatin1(EventsTable)));
        const bool raiseCounter = !engine.keepFileNumberClause().isEmpty();
        QSqlQuery counter(db);
        if (raiseCounter) {
            counter.prepare(
                QStringLiteral("SELECT setval(s::regclass, GREATEST(?, "
                               "COALESCE(pg_sequence_last_value(s::regclass), 0))) "
                               "FROM pg_get_serial_sequence('dogdata', 'file_num') AS s"));
        }
        qint64 highestKept = 0;
        qint64 written = 0;
        for (const NewDog& dog : dogs) {
            QSqlQuery& insert = dog.fileNumber > 0 ? kept : fresh;
            if (dog.fileNumber > 0) {
                insert.addBindValue(dog.fileNumber);
            }
            for (int c = 1; c < ColumnCount; ++c) {
                // A column the file leaves out holds the empty text, as a new dog's do.
                const QString& value = dog.columns[std::size_t(c)];
                insert.addBindValue(value.isNull() ? QStringLiteral("") : value);
            }
            run(engine, insert, what);
            // A server's counter does not follow the numbers given with the rows (SQLite's
            // does): it is raised at once, so the dogs after this one are numbered past it.
            if (raiseCounter && dog.fileNumber > highestKept) {
                counter.addBindValue(dog.fileNumber);
                run(engine, counter, what);
                counter.finish();
            }
            highestKept = std::max(highestKept, dog.fileNumber);
            const qint64 number =
                dog.fileNumber > 0 ? dog.fileNumber : engine.insertedFileNumber(insert);
            insert.finish();
            if (number <= 0) {
                throw Failure(err::NoCurrentRow,
                              QStringLiteral("%1: the register %2 gave the dog no file number")
                                  .arg(what, table.path()));
            }
            happened.addBindValue(number);
            happened.addBindValue(stamp);
            happened.addBindValue(QString::fromLatin1(event::Saved));
            run(engine, happened, what);
            ++written;
            if (progress && !progress(written)) {
                return false;
            }
        }
        done = true;
        return true;
    });
    CloseDogTable(table);
    return done;
}

} // namespace records
