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

// Rows of one table inserted up to `perStatement` to a statement, in the order they are added:
// a statement is run when it is full, and by flush for the rows left.
class BatchedInsert {
public:
    BatchedInsert(const Engine& engine, QSqlDatabase db, const char* table, QString columns,
                  qsizetype perStatement, QString what)
        : m_engine(engine), m_db(std::move(db)), m_table(QString::fromLatin1(table)),
          m_columns(std::move(columns)), m_perStatement(perStatement), m_what(std::move(what)) {}

    void add(QVariantList row) {
        m_rows.push_back(std::move(row));
        if (qsizetype(m_rows.size()) == m_perStatement) {
            flush();
        }
    }

    void flush() {
        if (m_rows.empty()) {
            return;
        }
        const qsizetype count = qsizetype(m_rows.size());
        std::unique_ptr<QSqlQuery> rest;
        if (count == m_perStatement && !m_full) {
            m_full = prepared(count);
        } else if (count != m_perStatement) {
            rest = prepared(count);
        }
        QSqlQuery& insert = rest ? *rest : *m_full;
        for (const QVariantList& row : m_rows) {
            for (const QVariant& value : row) {
                insert.addBindValue(value);
            }
        }
        m_rows.clear();
        run(m_engine, insert, m_what);
        insert.finish();
    }

private:
    std::unique_ptr<QSqlQuery> prepared(qsizetype rows) const {
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.count(QLatin1Char(',')) + 1; ++i) {
            marks << QStringLiteral("?");
        }
        const QString tuple = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList tuples;
        for (qsizetype r = 0; r < rows; ++r) {
            tuples << tuple;
        }
        auto query = std::make_unique<QSqlQuery>(m_db);
        query->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                           .arg(m_table, m_columns, tuples.join(QLatin1Char(','))));
        return query;
    }

    const Engine& m_engine;
    QSqlDatabase m_db;
    QString m_table;
    QString m_columns;
    qsizetype m_perStatement;
    QString m_what;
    std::vector<QVariantList> m_rows;
    std::unique_ptr<QSqlQuery> m_full;
};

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
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the register"));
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
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Importing the dogs"));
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

        // The full record, as the details dialog stores it, and the moments of sale: rows of
        // several dogs to a statement on a server.
        const qsizetype perStatement = std::max(1, engine.rowsPerStatement());
        BatchedInsert identity(engine, db, IdentityTable,
                               QStringLiteral("file_num,sex,born,colour,microchip,registration"),
                               perStatement, what);
        BatchedInsert origin(engine, db, OriginTable,
                             QStringLiteral("file_num,supplier,supplier_address,supplier_phone,"
                                            "supplier_licence,acquired,asking_price"),
                             perStatement, what);
        BatchedInsert health(
            engine, db, HealthTable,
            QStringLiteral("file_num,given_on,kind,product,given_by,next_due,note"), perStatement,
            what);
        BatchedInsert buyer(engine, db, BuyerTable,
                            QStringLiteral("file_num,name,address,phone,email"), perStatement,
                            what);
        BatchedInsert happened(engine, db, EventsTable,
                               QStringLiteral("file_num,happened_at,kind,detail"), perStatement,
                               what);
        qint64 written = 0;
        // What follows a dog's row: its full record, its sale, and the progress.
        const auto writeRest = [&](const NewDog& dog, qint64 number) {
            if (dog.details) {
                const DogDetails& d = *dog.details;
                identity.add({number, BoundText(d.sex), StoredDate(d.born), BoundText(d.colour),
                              BoundText(d.microchip), BoundText(d.registration)});
                origin.add({number, BoundText(d.supplier), BoundText(d.supplierAddress),
                            BoundText(d.supplierPhone), BoundText(d.supplierLicence),
                            StoredDate(d.acquired), BoundText(d.askingPrice)});
                for (const HealthEntry& e : d.health) {
                    health.add({number, StoredDate(e.date), BoundText(e.kind), BoundText(e.product),
                                BoundText(e.givenBy), StoredDate(e.nextDue), BoundText(e.note)});
                }
                buyer.add({number, BoundText(d.buyer), BoundText(d.buyerAddress),
                           BoundText(d.buyerPhone), BoundText(d.buyerEmail)});
            }
            if (dog.soldAt.isValid()) {
                happened.add({number, StoredMoment(dog.soldAt), QString::fromLatin1(event::Sold),
                              QStringLiteral("")});
            }
            ++written;
            return !progress || progress(written);
        };
        // On a server every statement is a round trip: the rows go many to a statement there,
        // in the file's order. SQLite takes them one by one, as its driver binds many values
        // slowly.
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
        for (BatchedInsert* rows : {&identity, &origin, &health, &buyer, &happened}) {
            rows->flush();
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
