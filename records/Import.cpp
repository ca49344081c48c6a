#include "records/Import.h"

#include "core/Failure.h"
#include "records/DogList.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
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
    const QString what = QStringLiteral("Reading the register");
    for (const DeletedDog& dog : table.DeletedDogs()) {
        read.deleted.insert(dog.fileNumber);
        read.deletedNames[dog.fileNumber] = dog.name;
    }
    if (!read.deleted.empty()) {
        QStringList columns;
        for (const QString& name : table.ColumnNames()) {
            columns << QuotedName(name);
        }
        QSqlQuery kept = table.Run(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns.join(QLatin1Char(',')), QString::fromLatin1(DeletedDogsTable)),
            {}, what);
        while (kept.next()) {
            RecordBuffer row;
            for (int c = 0; c < ColumnCount; ++c) {
                row[std::size_t(c)] = kept.value(c).toString();
            }
            read.deletedDogs.emplace(kept.value(FileNumberColumn).toLongLong(), row);
        }
    }
    QSqlQuery given = table.Run(table.engine().highestFileNumberGivenStatement(), {}, what);
    read.highestGiven = given.next() ? given.value(0).toLongLong() : 0;
    given.finish();
    CloseDogTable(table);
    AllDetails all = ReadAllDetails(programFolder);
    read.details = std::move(all.details);
    read.soldAt = std::move(all.soldAt);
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
        const auto runText = [&](const QString& sql) {
            if (sql.isEmpty()) {
                return;
            }
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                failed(engine, query, what);
            }
        };

        // Every number is chosen here, before the first row is written: the numbers kept, and
        // for the other dogs the numbers after the highest one kept and the highest one the
        // register gave. No other writer takes a number meanwhile, and the counter is moved
        // past them inside this transaction.
        runText(engine.holdFileNumbersStatement());
        qint64 given = 0;
        {
            QSqlQuery counter(db);
            if (!counter.exec(engine.highestFileNumberGivenStatement())) {
                failed(engine, counter, what);
            }
            given = counter.next() ? counter.value(0).toLongLong() : 0;
        }
        qint64 highest = given;
        for (const NewDog& dog : dogs) {
            highest = std::max(highest, dog.fileNumber);
        }
        std::vector<qint64> numbers;
        numbers.reserve(dogs.size());
        for (const NewDog& dog : dogs) {
            numbers.push_back(dog.fileNumber > 0 ? dog.fileNumber : ++highest);
        }
        if (highest > given) {
            runText(engine.raiseFileNumbersStatement(highest));
        }

        QSqlQuery happened(db);
        happened.prepare(QStringLiteral("INSERT INTO %1 (file_num, happened_at, kind, detail) "
                                        "VALUES (?, ?, ?, '')")
                             .arg(QString::fromLatin1(EventsTable)));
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
            ++written;
            return !progress || progress(written);
        };
        // On a server every statement is a round trip: the rows go many to a statement there,
        // in the file's order. SQLite takes them one by one, as its driver binds many values
        // slowly.
        const qsizetype perStatement = std::max(1, engine.rowsPerStatement());
        const auto rowsStatement = [&](qsizetype rows) {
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
        std::unique_ptr<QSqlQuery> full;
        for (std::size_t first = 0; first < dogs.size(); first += std::size_t(perStatement)) {
            const std::size_t end = std::min(dogs.size(), first + std::size_t(perStatement));
            std::unique_ptr<QSqlQuery> rest;
            if (end - first == std::size_t(perStatement)) {
                if (!full) {
                    full = rowsStatement(perStatement);
                }
            } else {
                rest = rowsStatement(qsizetype(end - first));
            }
            QSqlQuery& insert = rest ? *rest : *full;
            for (std::size_t i = first; i < end; ++i) {
                insert.addBindValue(numbers[i]);
                for (int c = 1; c < ColumnCount; ++c) {
                    // A column the file leaves out holds the empty text, as a new dog's do.
                    const QString& value = dogs[i].columns[std::size_t(c)];
                    insert.addBindValue(value.isNull() ? QStringLiteral("") : value);
                }
            }
            run(engine, insert, what);
            insert.finish();
            for (std::size_t i = first; i < end; ++i) {
                if (!writeRest(dogs[i], numbers[i])) {
                    return false;
                }
            }
        }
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
