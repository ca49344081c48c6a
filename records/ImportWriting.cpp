#include "records/ImportWriting.h"

#include "core/Dates.h"
#include "core/Failure.h"
#include "records/DogListQuery.h"
#include "records/DogTable.h"
#include "store/BatchInsert.h"
#include "store/Engine.h"
#include "store/Schema.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <future>
#include <map>
#include <memory>
#include <vector>

using core::Failure;
namespace err = core::err;

namespace records {

using namespace store;

namespace {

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
    // The columns an insert gives of one of the register's own tables.
    ArrayRows(const char* table, Columns columns) : ArrayRows(table, insertedOf(columns)) {}

    // A row of values in the columns' order, each written as its column's type.
    void add(const QVariantList& values) {
        row();
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const QVariant& value = values[qsizetype(c)];
            switch (m_columns[c].type) {
            case Type::Number:
                number(value.toLongLong());
                break;
            case Type::Real:
                real(value);
                break;
            case Type::Text:
                text(value.toString());
                break;
            }
        }
    }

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
    static std::vector<Column> insertedOf(Columns columns) {
        std::vector<Column> inserted;
        for (const TableColumn& column : columns) {
            switch (column.type) {
            case ColumnType::Counter:
                continue;
            case ColumnType::FileNumberKey:
            case ColumnType::FileNumber:
            case ColumnType::OptionalFileNumber:
            case ColumnType::Integer:
            case ColumnType::OnlyRow:
                inserted.push_back({QString::fromLatin1(column.name), Type::Number});
                continue;
            case ColumnType::OptionalReal:
                inserted.push_back({QString::fromLatin1(column.name), Type::Real});
                continue;
            case ColumnType::Text:
            case ColumnType::TextOrEmpty:
            case ColumnType::OptionalText:
            case ColumnType::TextKey:
            case ColumnType::Bytes:
                break;
            }
            inserted.push_back({QString::fromLatin1(column.name), Type::Text});
        }
        return inserted;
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

} // namespace

RegisterDogs ReadRegisterDogs(const QString& dataFolder) {
    RegisterDogs read;
    DogTable table;
    OpenDogTable(table, dataFolder);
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
    AllDetails all = ReadAllDetails(dataFolder);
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

// The "sold" and "saved" events of the dogs written, as the rows of dog_events hold them.
QVariantList soldEvent(qint64 fileNumber, const QDateTime& soldAt) {
    return {fileNumber, StoredMoment(soldAt), QString::fromLatin1(event::Sold), QStringLiteral("")};
}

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
        for (int c = FileNumberColumn + 1; c < ColumnCount; ++c) {
            m_dogColumns.push_back({QuotedName(names[c]), Type::Text});
        }
    }

    // The statement of the dogs from first to end (not included).
    ArrayStatement make(std::size_t first, std::size_t end) {
        ArrayRows dogRows(DogdataTable, m_dogColumns, m_keepNumber);
        // By the table's name: the same name may stand at another address in another unit.
        std::map<QString, ArrayRows> details;
        for (const auto& [table, columns] : FullRecordTables) {
            details.try_emplace(TableName(table), table, columns);
        }
        ArrayRows happened(EventsTable, EventColumns);
        ArrayRows search(SearchTable, SearchColumns);
        for (std::size_t i = first; i < end; ++i) {
            const NewDog& dog = m_dogs[i];
            const qint64 number = m_numbers[i];
            dogRows.row().number(number);
            for (int c = FileNumberColumn + 1; c < ColumnCount; ++c) {
                // A column the file leaves out holds the empty text, as a new dog's do.
                dogRows.text(dog.columns[std::size_t(c)]);
            }
            if (dog.details) {
                for (const StoredRow& row : DetailsRows(number, *dog.details)) {
                    details.at(TableName(row.table)).add(row.values);
                }
            }
            if (dog.soldAt.isValid()) {
                happened.add(soldEvent(number, dog.soldAt));
            }
            search.add(searchRow(dog, number));
        }
        if (end == m_dogs.size()) {
            std::vector<qint64> sorted = m_numbers;
            std::sort(sorted.begin(), sorted.end());
            for (const qint64 number : sorted) {
                happened.add({number, m_stamp, QString::fromLatin1(event::Saved), QString()});
            }
        }
        ArrayStatement statement;
        QStringList parts;
        std::vector<const ArrayRows*> tables{&dogRows};
        for (const auto& [table, columns] : FullRecordTables) {
            tables.push_back(&details.at(TableName(table)));
        }
        tables.push_back(&happened);
        tables.push_back(&search);
        for (const ArrayRows* rows : tables) {
            if (!rows->empty()) {
                parts << rows->insert(QStringLiteral("t%1").arg(parts.size()), statement.values);
            }
        }
        statement.sql = QStringLiteral("WITH %1 SELECT 1").arg(parts.join(QStringLiteral(", ")));
        return statement;
    }

private:
    using Type = ArrayRows::Type;

    // The dog's search row, from its columns and its full record.
    QVariantList searchRow(const NewDog& dog, qint64 number) {
        std::array<QString, 9> searched{dog.columns[NameColumn], dog.columns[BreedColumn],
                                        dog.columns[KindColumn], dog.columns[CountryColumn]};
        if (dog.details) {
            const DogDetails& d = *dog.details;
            searched[4] = d.colour;
            searched[5] = d.microchip;
            searched[6] = d.registration;
            searched[7] = d.supplier;
            searched[8] = d.buyer;
        }
        const SearchRow row =
            m_searchRows.make(searched, dog.columns[BuyingCostColumn], dog.columns[SaleColumn],
                              dog.columns[EntryDateColumn]);
        return {number, row.body, row.name, row.cost, row.price, row.entered, row.sold};
    }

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
    const std::size_t perStatement = ImportedDogsPerServerStatement;
    const auto next = [&](std::size_t first) {
        return std::async(std::launch::async, [&statements, &dogs, first, perStatement] {
            return statements.make(first, std::min(dogs.size(), first + perStatement));
        });
    };
    std::future<ArrayStatement> coming;
    if (!dogs.empty()) {
        coming = next(0);
    }
    qint64 written = 0;
    for (std::size_t first = 0; first < dogs.size(); first += perStatement) {
        const std::size_t end = std::min(dogs.size(), first + perStatement);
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

// The file numbers the dogs are written with, chosen before the first row is written: the
// numbers kept, and for the other dogs the numbers after the highest one kept and the highest
// one the register gave. No other writer takes a number meanwhile, and the counter is moved
// past them inside the write's transaction.
std::vector<qint64> chooseFileNumbers(const DogTable& table, const std::vector<NewDog>& dogs,
                                      const QString& what) {
    const Engine& engine = table.engine();
    const auto runText = [&](const QString& sql) {
        if (!sql.isEmpty()) {
            table.Run(sql, {}, what).finish();
        }
    };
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
    return numbers;
}

// Every dog's "saved" event, many dogs to a statement, in file-number order.
void addSavedEvents(const DogTable& table, const std::vector<qint64>& numbers, const QString& stamp,
                    const QString& what) {
    const Engine& engine = table.engine();
    for (std::size_t first = 0; first < numbers.size(); first += FileNumbersPerStatement) {
        QStringList list;
        for (std::size_t i = first; i < std::min(numbers.size(), first + FileNumbersPerStatement);
             ++i) {
            list << QString::number(numbers[i]);
        }
        const QStringList columns = InsertedColumns(EventColumns);
        table
            .Run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3, ?, ?, '' FROM %4 WHERE %3 IN (%5) "
                                "ORDER BY %3")
                     .arg(TableName(EventsTable), columns.join(QLatin1Char(',')),
                          engine.keyColumn(), TableName(DogdataTable), list.join(QLatin1Char(','))),
                 {stamp, QString::fromLatin1(event::Saved)}, what)
            .finish();
    }
}

// Writes the dogs into a register where a statement is a call (SQLite), the rows as the engine
// takes them best: dogdata's rows in the file's order, many to a statement, each dog's full
// record as the details dialog stores it and its sale, then every dog's "saved" event and its
// search row. False when progress, told after each dog, answers false.
bool writeInFile(const DogTable& table, const std::vector<NewDog>& dogs,
                 const std::vector<qint64>& numbers, const QString& stamp,
                 const std::function<bool(qint64)>& progress, const QString& what) {
    const Engine& engine = table.engine();
    const QSqlDatabase db = table.database();
    const qsizetype perStatement = std::max(1, engine.rowsPerStatement());
    const auto failure = [&](const QSqlError& error) { return engine.failure(error, what); };
    QStringList dogColumns;
    for (const QString& name : table.ColumnNames()) {
        dogColumns << QuotedName(name);
    }
    // SQLite takes dogdata's rows one by one, as its driver binds many values slowly.
    BatchInsert dogRows(db, TableName(DogdataTable), dogColumns, perStatement, failure,
                        engine.keepFileNumberClause());
    // By the table's name: the same name may stand at another address in another unit.
    std::map<QString, std::unique_ptr<BatchInsert>> details;
    for (const auto& [table, columns] : FullRecordTables) {
        details[TableName(table)] = std::make_unique<BatchInsert>(
            db, TableName(table), InsertedColumns(columns), perStatement, failure);
    }
    BatchInsert happened(db, TableName(EventsTable), InsertedColumns(EventColumns), perStatement,
                         failure);
    qint64 written = 0;
    for (std::size_t first = 0; first < dogs.size(); first += std::size_t(perStatement)) {
        const std::size_t end = std::min(dogs.size(), first + std::size_t(perStatement));
        for (std::size_t i = first; i < end; ++i) {
            QVariantList row{numbers[i]};
            for (int c = FileNumberColumn + 1; c < ColumnCount; ++c) {
                // A column the file leaves out holds the empty text, as a new dog's do.
                row << BoundText(dogs[i].columns[std::size_t(c)]);
            }
            dogRows.add(row);
        }
        dogRows.flush();
        // What follows each dog's row: its full record, its sale, and the progress.
        for (std::size_t i = first; i < end; ++i) {
            if (dogs[i].details) {
                for (const StoredRow& row : DetailsRows(numbers[i], *dogs[i].details)) {
                    details.at(TableName(row.table))->add(row.values);
                }
            }
            if (dogs[i].soldAt.isValid()) {
                happened.add(soldEvent(numbers[i], dogs[i].soldAt));
            }
            ++written;
            if (progress && !progress(written)) {
                return false;
            }
        }
    }
    for (const auto& [name, columns] : FullRecordTables) {
        details.at(TableName(name))->flush();
    }
    happened.flush();
    addSavedEvents(table, numbers, stamp, what);
    AddSearchRows(engine, db.connectionName(), numbers, what);
    return true;
}

} // namespace

bool InsertDogs(const QString& dataFolder, const std::vector<NewDog>& dogs,
                const std::function<bool(qint64)>& progress, const QDateTime& moment) {
    DogTable table;
    OpenDogTable(table, dataFolder, 1);
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Importing the dogs"));
    const QString stamp = StoredMoment(moment);
    bool done = false;
    table.Write(what, [&] {
        const std::vector<qint64> numbers = chooseFileNumbers(table, dogs, what);
        // On a server every statement is a round trip: everything goes a thousand dogs a
        // statement there.
        done = table.engine().statementsCostRoundTrips()
                   ? writeOnServer(table, dogs, numbers, stamp, progress, what)
                   : writeInFile(table, dogs, numbers, stamp, progress, what);
        return done;
    });
    CloseDogTable(table);
    return done;
}

} // namespace records
