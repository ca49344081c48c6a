#include "records/Import.h"

#include "core/Failure.h"
#include "records/DogList.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <vector>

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
        read.deletedNames[dog.fileNumber] = dog.name;
    }
    CloseDogTable(table);
    read.details = ReadAllDetails(programFolder).details;
    for (const auto& [fileNumber, details] : read.details) {
        if (!details.microchip.isEmpty()) {
            read.microchips.emplace(details.microchip, fileNumber);
        }
    }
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
        // The full record, as the details dialog stores it.
        const auto prepared = [&](const char* name, const QString& columns, int count) {
            QStringList marks;
            for (int i = 0; i <= count; ++i) {
                marks << QStringLiteral("?");
            }
            QSqlQuery query(db);
            query.prepare(
                QStringLiteral("INSERT INTO %1 (file_num,%2) VALUES (%3)")
                    .arg(QString::fromLatin1(name), columns, marks.join(QLatin1Char(','))));
            return query;
        };
        QSqlQuery identity =
            prepared(IdentityTable, QStringLiteral("sex,born,colour,microchip,registration"), 5);
        QSqlQuery origin = prepared(
            OriginTable,
            QStringLiteral("supplier,supplier_address,supplier_phone,supplier_licence,acquired"),
            5);
        QSqlQuery health = prepared(
            HealthTable, QStringLiteral("given_on,kind,product,given_by,next_due,note"), 6);
        QSqlQuery buyer = prepared(BuyerTable, QStringLiteral("name,address,phone,email"), 4);
        const auto bind = [&](QSqlQuery& query, qint64 number, const QVariantList& values) {
            query.addBindValue(number);
            for (const QVariant& value : values) {
                query.addBindValue(value);
            }
            run(engine, query, what);
        };
        std::vector<qint64> numbers;
        numbers.reserve(dogs.size());
        qint64 highestKept = 0;
        qint64 raisedTo = 0;
        // A server's counter does not follow the numbers given with the rows (SQLite's does):
        // it is raised past them before the register gives a number, and at the end.
        const auto raise = [&] {
            if (raiseCounter && highestKept > raisedTo) {
                counter.addBindValue(highestKept);
                run(engine, counter, what);
                counter.finish();
                raisedTo = highestKept;
            }
        };
        qint64 written = 0;
        // What follows a dog's row: its full record, its sale, and the progress.
        const auto writeRest = [&](const NewDog& dog, qint64 number) {
            if (dog.details) {
                const DogDetails& d = *dog.details;
                bind(identity, number,
                     {BoundText(d.sex), StoredDate(d.born), BoundText(d.colour),
                      BoundText(d.microchip), BoundText(d.registration)});
                bind(origin, number,
                     {BoundText(d.supplier), BoundText(d.supplierAddress),
                      BoundText(d.supplierPhone), BoundText(d.supplierLicence),
                      StoredDate(d.acquired)});
                for (const HealthEntry& e : d.health) {
                    bind(health, number,
                         {StoredDate(e.date), BoundText(e.kind), BoundText(e.product),
                          BoundText(e.givenBy), StoredDate(e.nextDue), BoundText(e.note)});
                }
                bind(buyer, number,
                     {BoundText(d.buyer), BoundText(d.buyerAddress), BoundText(d.buyerPhone),
                      BoundText(d.buyerEmail)});
            }
            if (dog.soldAt.isValid()) {
                happened.addBindValue(number);
                happened.addBindValue(StoredMoment(dog.soldAt));
                happened.addBindValue(QString::fromLatin1(event::Sold));
                run(engine, happened, what);
            }
            numbers.push_back(number);
            ++written;
            return !progress || progress(written);
        };
        const auto bindColumns = [](QSqlQuery& insert, const NewDog& dog) {
            for (int c = 1; c < ColumnCount; ++c) {
                // A column the file leaves out holds the empty text, as a new dog's do.
                const QString& value = dog.columns[std::size_t(c)];
                insert.addBindValue(value.isNull() ? QStringLiteral("") : value);
            }
        };
        // On a server every statement is a round trip: dogs that keep their numbers (the
        // shop's own export) go many to a statement there, in the file's order. SQLite takes
        // them one by one, as its driver binds many values slowly.
        const qsizetype perStatement = engine.rowsPerStatement();
        const auto keptRows = [&](qsizetype rows) {
            QStringList tuples;
            for (qsizetype r = 0; r < rows; ++r) {
                tuples << QStringLiteral("(?,%1)").arg(values);
            }
            auto query = std::make_unique<QSqlQuery>(db);
            query->prepare(QStringLiteral("INSERT INTO dogdata (%1,%2)%3 VALUES %4")
                               .arg(QuotedName(names[FileNumberColumn]), list,
                                    engine.keepFileNumberClause(), tuples.join(QLatin1Char(','))));
            return query;
        };
        std::unique_ptr<QSqlQuery> fullKept;
        std::vector<const NewDog*> pending;
        const auto writePending = [&] {
            if (pending.empty()) {
                return true;
            }
            std::unique_ptr<QSqlQuery> rest;
            if (qsizetype(pending.size()) == perStatement && !fullKept) {
                fullKept = keptRows(perStatement);
            } else if (qsizetype(pending.size()) < perStatement) {
                rest = keptRows(qsizetype(pending.size()));
            }
            QSqlQuery& insert = rest ? *rest : *fullKept;
            for (const NewDog* dog : pending) {
                insert.addBindValue(dog->fileNumber);
                bindColumns(insert, *dog);
            }
            run(engine, insert, what);
            insert.finish();
            const std::vector<const NewDog*> batch = std::move(pending);
            pending.clear();
            for (const NewDog* dog : batch) {
                highestKept = std::max(highestKept, dog->fileNumber);
                if (!writeRest(*dog, dog->fileNumber)) {
                    return false;
                }
            }
            return true;
        };
        for (const NewDog& dog : dogs) {
            if (dog.fileNumber > 0 && perStatement > 1) {
                pending.push_back(&dog);
                if (qsizetype(pending.size()) == perStatement && !writePending()) {
                    return false;
                }
                continue;
            }
            if (!writePending()) {
                return false;
            }
            if (dog.fileNumber <= 0) {
                raise();
            }
            QSqlQuery& insert = dog.fileNumber > 0 ? kept : fresh;
            if (dog.fileNumber > 0) {
                insert.addBindValue(dog.fileNumber);
            }
            bindColumns(insert, dog);
            run(engine, insert, what);
            highestKept = std::max(highestKept, dog.fileNumber);
            const qint64 number =
                dog.fileNumber > 0 ? dog.fileNumber : engine.insertedFileNumber(insert);
            insert.finish();
            if (number <= 0) {
                throw Failure(err::NoCurrentRow,
                              QStringLiteral("%1: the register %2 gave the dog no file number")
                                  .arg(what, table.path()));
            }
            if (!writeRest(dog, number)) {
                return false;
            }
        }
        if (!writePending()) {
            return false;
        }
        raise();
        // Every dog's "saved" event, many dogs to a statement.
        constexpr std::size_t Batch = 500;
        for (std::size_t first = 0; first < numbers.size(); first += Batch) {
            QStringList list;
            for (std::size_t i = first; i < std::min(numbers.size(), first + Batch); ++i) {
                list << QString::number(numbers[i]);
            }
            QSqlQuery batch(db);
            batch.prepare(QStringLiteral("INSERT INTO %1 (file_num, happened_at, kind, detail) "
                                         "SELECT %2, ?, ?, '' FROM dogdata WHERE %2 IN (%3) "
                                         "ORDER BY %2")
                              .arg(QString::fromLatin1(EventsTable), engine.keyColumn(),
                                   list.join(QLatin1Char(','))));
            batch.addBindValue(stamp);
            batch.addBindValue(QString::fromLatin1(event::Saved));
            run(engine, batch, what);
        }
        AddSearchRows(engine, db.connectionName(), numbers, what);
        done = true;
        return true;
    });
    CloseDogTable(table);
    return done;
}

} // namespace records
