#include "records/Import.h"

#include "core/Dates.h"
#include "core/Failure.h"
#include "records/DogList.h"
#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Schema.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <vector>

using core::Failure;
namespace err = core::err;

namespace records {

using namespace store;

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

// The rows of one table as a few array values, one a column, inserted by one part of a
// statement that unnests them: on a server a thousand rows of several tables go in one round
// trip with a few dozen values bound, however many rows they are. Each array is written as the
// server reads an array's text, every element quoted, so that a value is only ever an element.
class ArrayRows {
public:
    enum class Type { Number, Text, Real };
    struct Column {
        QString name;
        Type type;
    };
    ArrayRows(const char* table, std::vector<Column> columns, QString tail = QString())
        : m_table(QString::fromLatin1(table)), m_columns(std::move(columns)),
          m_tail(std::move(tail)), m_arrays(m_columns.size()) {}

    bool empty() const { return m_rows == 0; }
    // Starts a row; its values follow, one for each column in order.
    ArrayRows& row() {
        ++m_rows;
        m_at = 0;
        return *this;
    }
    ArrayRows& number(qint64 value) {
        QString& array = next();
        array += QString::number(value);
        return *this;
    }
    // A null text goes in as the empty one, as everything written to the register does.
    ArrayRows& text(const QString& value) {
        QString& array = next();
        array += QLatin1Char('"');
        if (!value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\\'))) {
            array += value;
        } else {
            for (const QChar c : value) {
                if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                    array += QLatin1Char('\\');
                }
                array += c;
            }
        }
        array += QLatin1Char('"');
        return *this;
    }
    // A null value is NULL; any other is its shortest text that reads back as the same number.
    ArrayRows& real(const QVariant& value) {
        QString& array = next();
        if (value.isNull()) {
            array += QStringLiteral("NULL");
        } else {
            array += QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        }
        return *this;
    }

    // The part of the statement named name that inserts the rows in the order they came, its
    // arrays added to values.
    QString insert(const QString& name, QVariantList& values) const {
        QStringList names, arrays, aliases;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            names << m_columns[c].name;
            arrays << QStringLiteral("?::%1[]").arg(typeName(m_columns[c].type));
            aliases << QStringLiteral("v%1").arg(c);
            values << m_arrays[c] + QLatin1Char('}');
        }
        return QStringLiteral("%1 AS (INSERT INTO %2 (%3)%4 SELECT %5 FROM unnest(%6) WITH "
                              "ORDINALITY AS u(%5,n) ORDER BY n)")
            .arg(name, m_table, names.join(QLatin1Char(',')), m_tail,
                 aliases.join(QLatin1Char(',')), arrays.join(QLatin1Char(',')));
    }

private:
    QString& next() {
        QString& array = m_arrays[m_at++];
        array += array.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        return array;
    }
    static QString typeName(Type type) {
        switch (type) {
        case Type::Number:
            return QStringLiteral("bigint");
        case Type::Real:
            return QStringLiteral("double precision");
        case Type::Text:
            break;
        }
        return QStringLiteral("text");
    }

    QString m_table;
    std::vector<Column> m_columns;
    QString m_tail;
    std::vector<QString> m_arrays;
    qsizetype m_rows = 0;
    std::size_t m_at = 0;
};

// How many dogs go in one statement on a server, with their full records, sales, events and
// search rows: one round trip for them all.
constexpr std::size_t DogsPerStatement = 1000;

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

namespace {

// One statement of the import on a server: its text and the array values it binds.
struct ArrayStatement {
    QString sql;
    QVariantList values;
};

// The statements that write the dogs with the numbers chosen for them on a server register, a
// thousand dogs each: their rows of dogdata, full records, sales and search rows, made by the
// program as it makes them for every write (SearchRowMaker); the last statement adds every dog's
// "saved" event, after all the sales, in file-number order.
class ServerStatements {
public:
    ServerStatements(const DogTable& table, const std::vector<NewDog>& dogs,
                     const std::vector<qint64>& numbers, const QString& stamp)
        : m_keepNumber(table.engine().keepFileNumberClause()), m_dogs(dogs), m_numbers(numbers),
          m_stamp(stamp) {
        const QStringList& names = table.ColumnNames();
        m_dogColumns.push_back({QuotedName(names[FileNumberColumn]), Type::Number});
        for (int c = 1; c < ColumnCount; ++c) {
            m_dogColumns.push_back({QuotedName(names[c]), Type::Text});
        }
    }

    // The statement of the dogs from first to end (not included).
    ArrayStatement make(std::size_t first, std::size_t end) {
        const auto texts = [](std::initializer_list<const char*> columns) {
            std::vector<ArrayRows::Column> all{{QStringLiteral("file_num"), Type::Number}};
            for (const char* column : columns) {
                all.push_back({QString::fromLatin1(column), Type::Text});
            }
            return all;
        };
        ArrayRows dogRows(DogdataTable, m_dogColumns, m_keepNumber);
        ArrayRows identity(IdentityTable,
                           texts({"sex", "born", "colour", "microchip", "registration"}));
        ArrayRows origin(OriginTable, texts({"supplier", "supplier_address", "supplier_phone",
                                             "supplier_licence", "acquired", "asking_price"}));
        ArrayRows health(HealthTable,
                         texts({"given_on", "kind", "product", "given_by", "next_due", "note"}));
        ArrayRows buyer(BuyerTable, texts({"name", "address", "phone", "email"}));
        ArrayRows happened(EventsTable, texts({"happened_at", "kind", "detail"}));
        ArrayRows search(SearchTable, {{QStringLiteral("file_num"), Type::Number},
                                       {QStringLiteral("body"), Type::Text},
                                       {QStringLiteral("name"), Type::Text},
                                       {QStringLiteral("cost"), Type::Real},
                                       {QStringLiteral("price"), Type::Real},
                                       {QStringLiteral("entered"), Type::Text},
                                       {QStringLiteral("sold"), Type::Number}});
        for (std::size_t i = first; i < end; ++i) {
            const NewDog& dog = m_dogs[i];
            const qint64 number = m_numbers[i];
            dogRows.row().number(number);
            for (int c = 1; c < ColumnCount; ++c) {
                // A column the file leaves out holds the empty text, as a new dog's do.
                dogRows.text(dog.columns[std::size_t(c)]);
            }
            std::array<QString, 9> searched{dog.columns[NameColumn], dog.columns[BreedColumn],
                                            dog.columns[KindColumn], dog.columns[CountryColumn]};
            if (dog.details) {
                const DogDetails& d = *dog.details;
                identity.row()
                    .number(number)
                    .text(d.sex)
                    .text(core::StoredDate(d.born))
                    .text(d.colour)
                    .text(d.microchip)
                    .text(d.registration);
                origin.row()
                    .number(number)
                    .text(d.supplier)
                    .text(d.supplierAddress)
                    .text(d.supplierPhone)
                    .text(d.supplierLicence)
                    .text(core::StoredDate(d.acquired))
                    .text(d.askingPrice);
                for (const HealthEntry& e : d.health) {
                    health.row()
                        .number(number)
                        .text(core::StoredDate(e.date))
                        .text(e.kind)
                        .text(e.product)
                        .text(e.givenBy)
                        .text(core::StoredDate(e.nextDue))
                        .text(e.note);
                }
                buyer.row()
                    .number(number)
                    .text(d.buyer)
                    .text(d.buyerAddress)
                    .text(d.buyerPhone)
                    .text(d.buyerEmail);
                searched[4] = d.colour;
                searched[5] = d.microchip;
                searched[6] = d.registration;
                searched[7] = d.supplier;
                searched[8] = d.buyer;
            }
            if (dog.soldAt.isValid()) {
                happened.row()
                    .number(number)
                    .text(StoredMoment(dog.soldAt))
                    .text(QString::fromLatin1(event::Sold))
                    .text(QString());
            }
            const SearchRow row =
                m_searchRows.make(searched, dog.columns[BuyingCostColumn], dog.columns[SaleColumn],
                                  dog.columns[EntryDateColumn]);
            search.row()
                .number(number)
                .text(row.body)
                .text(row.name)
                .real(row.cost)
                .real(row.price)
                .text(row.entered)
                .number(row.sold);
        }
        if (end == m_dogs.size()) {
            std::vector<qint64> sorted = m_numbers;
            std::sort(sorted.begin(), sorted.end());
            for (const qint64 number : sorted) {
                happened.row()
                    .number(number)
                    .text(m_stamp)
                    .text(QString::fromLatin1(event::Saved))
                    .text(QString());
            }
        }
        ArrayStatement statement;
        QStringList parts;
        const std::pair<const char*, const ArrayRows*> tables[] = {
            {"d", &dogRows}, {"i", &identity}, {"o", &origin}, {"h", &health},
            {"b", &buyer},   {"e", &happened}, {"s", &search}};
        for (const auto& [name, rows] : tables) {
            if (!rows->empty()) {
                parts << rows->insert(QString::fromLatin1(name), statement.values);
            }
        }
        statement.sql = QStringLiteral("WITH %1 SELECT 1").arg(parts.join(QStringLiteral(", ")));
        return statement;
    }

private:
    using Type = ArrayRows::Type;
    QString m_keepNumber;
    const std::vector<NewDog>& m_dogs;
    const std::vector<qint64>& m_numbers;
    QString m_stamp;
    std::vector<ArrayRows::Column> m_dogColumns;
    SearchRowMaker m_searchRows;
};

// Writes the dogs on a server register (ServerStatements). Each statement is made while the one
// before it runs on the server, so that the program's work waits for no answer. progress is
// told after each statement of each dog written there; false when it answers false.
bool writeOnServer(const DogTable& table, const std::vector<NewDog>& dogs,
                   const std::vector<qint64>& numbers, const QString& stamp,
                   const std::function<bool(qint64)>& progress, const QString& what) {
    ServerStatements statements(table, dogs, numbers, stamp);
    const auto next = [&](std::size_t first) {
        return std::async(std::launch::async, [&statements, &dogs, first] {
            return statements.make(first, std::min(dogs.size(), first + DogsPerStatement));
        });
    };
    std::future<ArrayStatement> coming;
    if (!dogs.empty()) {
        coming = next(0);
    }
    qint64 written = 0;
    for (std::size_t first = 0; first < dogs.size(); first += DogsPerStatement) {
        const std::size_t end = std::min(dogs.size(), first + DogsPerStatement);
        const ArrayStatement statement = coming.get();
        if (end < dogs.size()) {
            coming = next(end);
        }
        QSqlQuery insert = table.Run(statement.sql, statement.values, what);
        insert.finish();
        for (std::size_t i = first; i < end; ++i) {
            ++written;
            if (progress && !progress(written)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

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
            if (!sql.isEmpty()) {
                table.Run(sql, {}, what).finish();
            }
        };

        // Every number is chosen here, before the first row is written: the numbers kept, and
        // for the other dogs the numbers after the highest one kept and the highest one the
        // register gave. No other writer takes a number meanwhile, and the counter is moved
        // past them inside this transaction.
        runText(engine.holdFileNumbersStatement());
        qint64 given = 0;
        {
            QSqlQuery counter = table.Run(engine.highestFileNumberGivenStatement(), {}, what);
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
        // On a server every statement is a round trip: everything goes a thousand dogs a
        // statement there.
        if (engine.statementsCostRoundTrips()) {
            done = writeOnServer(table, dogs, numbers, stamp, progress, what);
            return done;
        }

        // Where a statement is a call (SQLite), the rows go as the engine takes them best: the
        // full record, as the details dialog stores it, and the moments of sale.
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
                identity.add({number, BoundText(d.sex), core::StoredDate(d.born),
                              BoundText(d.colour), BoundText(d.microchip),
                              BoundText(d.registration)});
                origin.add({number, BoundText(d.supplier), BoundText(d.supplierAddress),
                            BoundText(d.supplierPhone), BoundText(d.supplierLicence),
                            core::StoredDate(d.acquired), BoundText(d.askingPrice)});
                for (const HealthEntry& e : d.health) {
                    health.add({number, core::StoredDate(e.date), BoundText(e.kind),
                                BoundText(e.product), BoundText(e.givenBy),
                                core::StoredDate(e.nextDue), BoundText(e.note)});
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
        // In the file's order, as many to a statement as the engine takes best: SQLite takes
        // them one by one, as its driver binds many values slowly.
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
