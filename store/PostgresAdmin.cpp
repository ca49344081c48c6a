#include "store/PostgresAdmin.h"

#include "core/Failure.h"
#include "store/BatchInsert.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/PictureStore.h"
#include "store/Record.h"
#include "store/RegisterConf.h"
#include "store/Schema.h"
#include "store/Search.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

using core::Failure;
namespace err = core::err;

namespace store {

namespace {

// The tables a new register has; none may be there before --init-postgresql.
const char* const Tables[] = {DogdataTable,  PicturesTable,   DeletedDogsTable, EventsTable,
                              IdentityTable, OriginTable,     HealthTable,      BuyerTable,
                              SchemaTable,   WriteMarksTable, SearchTable};

// One transaction on a connection of its own to the server register.conf names.
class ServerWork {
public:
    explicit ServerWork(const QString& dataFolder) {
        const auto settings = store::ReadRegisterConf(dataFolder);
        if (!settings) {
            throw Failure(err::FileNotFound,
                          QStringLiteral("%1 has no %2: write it first ([postgresql] host, port, "
                                         "dbname, user)")
                              .arg(QDir::toNativeSeparators(dataFolder),
                                   QString::fromLatin1(store::RegisterConfName)));
        }
        m_engine = PostgresEngineFor(*settings);
        m_connection = m_engine->acquire();
        try {
            m_transaction.emplace(*m_engine, m_connection,
                                  QStringLiteral(QT_TRANSLATE_NOOP("records", "Setting up")));
        } catch (...) {
            m_engine->release(m_connection);
            throw;
        }
    }
    ~ServerWork() {
        m_transaction.reset(); // undone unless committed
        m_engine->release(m_connection);
    }
    ServerWork(const ServerWork&) = delete;
    ServerWork& operator=(const ServerWork&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    QString where() const { return m_engine->where(); }
    const Engine& engine() const { return *m_engine; }

    QSqlQuery exec(const QString& sql, const QString& what, const QVariantList& values = {}) {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (values.isEmpty()) {
            if (!query.exec(sql)) {
                throw m_engine->failure(query.lastError(), what);
            }
            return query;
        }
        if (!query.prepare(sql)) {
            throw m_engine->failure(query.lastError(), what);
        }
        for (const QVariant& v : values) {
            query.addBindValue(v);
        }
        if (!query.exec()) {
            throw m_engine->failure(query.lastError(), what);
        }
        return query;
    }

    bool hasTable(const QString& name) {
        QSqlQuery query =
            exec(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"),
                 QStringLiteral(QT_TRANSLATE_NOOP("records", "Looking at the tables")), {name});
        return query.next() && query.value(0).toBool();
    }

    // Lays out a new register at the newest schema version.
    void makeSchema() {
        for (const QString& statement : NewRegisterStatements(*m_engine)) {
            try {
                exec(statement, QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the tables")));
            } catch (const Failure& failure) {
                if (!MakesAnExtension(statement)) {
                    throw;
                }
                throw ExtensionRefused(*m_engine, failure);
            }
        }
    }

    // Brings a register laid out by an older Ziduvo up to date, in this transaction.
    void migrate() { ApplyMigrations(*m_engine, m_connection); }

    // The dog list's search rows of the dogs copied.
    void rebuildSearch() { RebuildSearchIndex(*m_engine, m_connection); }

    void commit() { m_transaction->commit(); }

private:
    std::unique_ptr<Engine> m_engine;
    QString m_connection;
    std::optional<Transaction> m_transaction;
};

} // namespace

QString InitPostgresRegister(const QString& dataFolder) {
    ServerWork work(dataFolder);
    for (const char* table : Tables) {
        if (work.hasTable(QString::fromLatin1(table))) {
            throw Failure(err::DatabaseBase + 1,
                          QStringLiteral("The register %1 already has a table %2: nothing was "
                                         "changed")
                              .arg(work.where(), QString::fromLatin1(table)));
        }
    }
    work.makeSchema();
    work.commit();
    return QStringLiteral("Made the tables dogdata, dogpictures, deleted_dogs, dog_events, "
                          "dog_identity, dog_origin, dog_health, dog_buyer and dog_search (schema "
                          "version %2) "
                          "in the register %1")
        .arg(work.where())
        .arg(SchemaVersion);
}

namespace {

// Inserts the rows a query on the file gives into a table of the server, CopiedRowsPerInsert at
// a time; names are the columns, quoted, the rows give in that order. Returns the rows written.
qint64 insertInBatches(ServerWork& work, QSqlQuery& rows, const QString& table,
                       const QStringList& names, const QString& clause, const QString& what,
                       const std::function<void(qint64 written)>& sent = {}) {
    BatchInsert insert(
        work.db(), table, names, CopiedRowsPerInsert,
        [&](const QSqlError& error) {
            return Failure(err::DatabaseBase + 1,
                           FailedOnRegister(what, work.where(), error.text()));
        },
        clause);
    insert.prepare();
    insert.onSent(sent);
    const int columns = int(names.size());
    QVariantList row;
    while (rows.next()) {
        row.clear();
        for (int i = 0; i < columns; ++i) {
            row << rows.value(i);
        }
        insert.add(row);
    }
    if (rows.lastError().isValid()) {
        throw Failure(
            err::DatabaseBase + 1,
            QStringLiteral("%1 failed reading the file: %2").arg(what, rows.lastError().text()));
    }
    insert.flush();
    return insert.written();
}

// True when two queries give the same rows, value for value (a column without a value differs
// from the empty text).
bool sameRows(QSqlQuery& a, QSqlQuery& b) {
    for (;;) {
        const bool more = a.next();
        if (more != b.next()) {
            return false;
        }
        if (!more) {
            return !a.lastError().isValid() && !b.lastError().isValid();
        }
        const int columns = a.record().count();
        if (columns != b.record().count()) {
            return false;
        }
        for (int i = 0; i < columns; ++i) {
            const QVariant x = a.value(i);
            const QVariant y = b.value(i);
            if (x.isNull() != y.isNull() || x.toString() != y.toString()) {
                return false;
            }
        }
    }
}

// The pictures of the data folder's dogpic, by name: regular files under a picture name only.
// A symbolic link (whose bytes lie outside the data folder) or a name no till could use as a
// file is left out, and counted in skipped when given.
QFileInfoList picturesOf(const QString& dataFolder, int* skipped = nullptr) {
    QFileInfoList pictures;
    for (const QFileInfo& entry :
         QDir(store::PictureFolder(dataFolder))
             .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name)) {
        if (entry.isSymLink() || !entry.isFile() || !store::IsPictureName(entry.fileName())) {
            if (skipped) {
                ++*skipped;
            }
            continue;
        }
        pictures << entry;
    }
    return pictures;
}

QByteArray pictureBytes(const QFileInfo& picture) {
    QFile in(picture.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) {
        throw Failure(
            err::PathFileAccess,
            QStringLiteral("Cannot read the picture %1: %2")
                .arg(QDir::toNativeSeparators(picture.absoluteFilePath()), in.errorString()));
    }
    return in.readAll();
}

// The server's counter of file numbers, as a statement names it.
QString fileNumberCounter() {
    const GivenNumber& fileNumbers = GivenNumbers().front();
    return QStringLiteral("pg_get_serial_sequence('%1', '%2')")
        .arg(fileNumbers.table, fileNumbers.column);
}

// The register file being copied, read with a connection of its own that never makes or changes
// it, and what the copy needs to know of it first.
class FileRegister {
public:
    explicit FileRegister(const QString& registerPath)
        : m_engine(SqliteEngineFor(registerPath)), m_connection(m_engine->acquire()) {
        try {
            // A file of any version up to the program's own is copied (the server register is
            // of the program's version); one made by a newer Ziduvo may hold what this one would
            // leave out.
            m_version = ReadSchemaVersion(*m_engine, m_connection);
            if (m_version > SchemaVersion) {
                throw Failure(err::SchemaVersion, NewerRegisterText(where(), m_version));
            }
        } catch (...) {
            m_engine->release(m_connection);
            throw;
        }
    }
    ~FileRegister() { m_engine->release(m_connection); }
    FileRegister(const FileRegister&) = delete;
    FileRegister& operator=(const FileRegister&) = delete;

    QString where() const { return m_engine->where(); }
    int version() const { return m_version; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    QSqlQuery read(const QString& sql, const QString& what) const {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            throw m_engine->failure(query.lastError(), what);
        }
        return query;
    }
    qint64 number(const QString& sql, const QString& what) const {
        QSqlQuery query = read(sql, what);
        return query.next() ? query.value(0).toLongLong() : 0;
    }
    bool has(const QString& table, const QString& what) const {
        return number(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                     "name='%1'")
                          .arg(table),
                      what) > 0;
    }
    // The highest number the file's counter of the table gave; 0 when it has none.
    qint64 counted(const QString& table) const {
        QSqlQuery counted(db());
        counted.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        counted.addBindValue(table);
        return counted.exec() && counted.next() ? counted.value(0).toLongLong() : 0;
    }

private:
    std::unique_ptr<Engine> m_engine;
    QString m_connection;
    int m_version = 0;
};

const QString ReadingDogs = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata"));
const QString ReadingDeleted = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading deleted_dogs"));
const QString ReadingDetails =
    QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dogs' details"));

// The dogs of the file, its deleted dogs and every file number it gave.
struct FileDogs {
    qint64 highest = 0; // every number the file ever gave, also to dogs deleted since
    bool keepsDeleted = false;
    QStringList keptNames; // the deleted dogs' columns as the file names them, quoted
    QString keptSelect;    // them all, in the order the argument names
};

FileDogs fileDogs(const FileRegister& file) {
    FileDogs dogs;
    {
        QSqlQuery rows = file.read(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(TableName(DogdataTable)),
            ReadingDogs);
        if (rows.record().count() != ColumnCount) {
            throw Failure(err::BadColumn, QStringLiteral("The register %1 has %2 columns, not %3")
                                              .arg(file.where())
                                              .arg(rows.record().count())
                                              .arg(ColumnCount));
        }
    }
    dogs.highest = std::max(
        file.number(QStringLiteral("SELECT max(rowid) FROM %1").arg(TableName(DogdataTable)),
                    ReadingDogs),
        file.counted(TableName(DogdataTable)));
    dogs.keepsDeleted = file.has(TableName(DeletedDogsTable), ReadingDeleted);
    if (dogs.keepsDeleted) {
        const QSqlRecord kept = file.db().record(TableName(DeletedDogsTable));
        for (int i = 0; i < kept.count(); ++i) {
            dogs.keptNames << QuotedName(kept.fieldName(i));
        }
    }
    dogs.keptSelect = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                          .arg(dogs.keptNames.join(QLatin1Char(',')), TableName(DeletedDogsTable));
    return dogs;
}

// When the server register holds dogs already, whether it holds exactly what the copy would
// write (the copy was made before): the dogs, the deleted dogs, a counter at the file's highest
// number or above, and the pictures.
bool serverHoldsTheFile(ServerWork& work, const FileRegister& file, const FileDogs& dogs,
                        const QString& dataFolder, qint64 deletedThere) {
    {
        QSqlQuery here = file.read(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(TableName(DogdataTable)),
            ReadingDogs);
        QSqlQuery there = work.exec(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                .arg(TableName(DogdataTable), QuotedName(DogColumnNames()[FileNumberColumn])),
            QStringLiteral(QT_TRANSLATE_NOOP("records", "Comparing dogs")));
        if (!sameRows(here, there)) {
            return false;
        }
    }
    if (dogs.keepsDeleted) {
        QSqlQuery here = file.read(dogs.keptSelect.arg(QStringLiteral("rowid")), ReadingDeleted);
        QSqlQuery there =
            work.exec(dogs.keptSelect.arg(QStringLiteral("archive_id")),
                      QStringLiteral(QT_TRANSLATE_NOOP("records", "Comparing deleted dogs")));
        if (!sameRows(here, there)) {
            return false;
        }
    } else if (deletedThere != 0) {
        return false;
    }
    QSqlQuery counter =
        work.exec(QStringLiteral("SELECT COALESCE(pg_sequence_last_value(%1::regclass), 0)")
                      .arg(fileNumberCounter()),
                  QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the next file number")));
    if (!counter.next() || counter.value(0).toLongLong() < dogs.highest) {
        return false;
    }
    for (const QFileInfo& picture : picturesOf(dataFolder)) {
        QSqlQuery hash = work.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QualifiedColumn(QString(), StoredPictureColumns, StoredPictureColumn::Hash),
                     TableName(PicturesTable),
                     QualifiedColumn(QString(), StoredPictureColumns, StoredPictureColumn::Name)),
            QStringLiteral(QT_TRANSLATE_NOOP("records", "Comparing pictures")),
            {picture.fileName()});
        if (!hash.next() || hash.value(0).toString() != PictureHash(pictureBytes(picture))) {
            return false;
        }
    }
    return true;
}

// The dogs of the file with their numbers, and the server's counter raised to the highest the
// file gave: numbers it gave already are not given again either (the counter only goes up).
qint64 copyDogs(ServerWork& work, const FileRegister& file, const FileDogs& dogs,
                const CopyProgress& progress) {
    const qint64 total =
        progress
            ? file.number(QStringLiteral("SELECT count(*) FROM %1").arg(TableName(DogdataTable)),
                          ReadingDogs)
            : 0;
    QSqlQuery rows =
        file.read(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(TableName(DogdataTable)),
                  ReadingDogs);
    QStringList names;
    for (int i = 0; i < ColumnCount; ++i) {
        names << QuotedName(rows.record().fieldName(i));
    }
    const qint64 copied = insertInBatches(
        work, rows, TableName(DogdataTable), names, work.engine().keepFileNumberClause(),
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying dogs")), [&](qint64 written) {
            if (progress) {
                progress(written, total);
            }
        });
    if (dogs.highest > 0) {
        work.exec(QStringLiteral("SELECT setval(%1, GREATEST(?, "
                                 "COALESCE(pg_sequence_last_value(%1::regclass), 0)))")
                      .arg(fileNumberCounter()),
                  QStringLiteral(QT_TRANSLATE_NOOP("records", "Setting the next file number")),
                  {dogs.highest});
    }
    return copied;
}

// The rows of one of the register's own tables the file keeps, in the file's order, each
// column as the list names it that a register of the file's version has. A table numbered by a
// counter of its own gets the server's numbers, in the file's order.
qint64 copyListed(ServerWork& work, const FileRegister& file, const char* table, Columns columns,
                  const QString& order) {
    const QStringList names = InsertedColumns(columns, file.version());
    QSqlQuery kept =
        file.read(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                      .arg(names.join(QLatin1Char(',')), TableName(table), order),
                  QCoreApplication::translate("records", "Reading %1").arg(TableName(table)));
    return insertInBatches(
        work, kept, TableName(table), names, QString(),
        QCoreApplication::translate("records", "Copying %1").arg(TableName(table)));
}

// The column a table's rows are kept in order by: its counter, or else its first column.
QString orderOf(Columns columns) {
    for (const TableColumn& column : columns) {
        if (column.type == ColumnType::Counter) {
            return QString::fromLatin1(column.name);
        }
    }
    return QString::fromLatin1(columns.front().name);
}

// The dogs' full records, deleted dogs' included, when the file keeps them.
qint64 copyDetails(ServerWork& work, const FileRegister& file) {
    qint64 rows = 0;
    for (const auto& [table, columns] : FullRecordTables) {
        if (file.has(TableName(table), ReadingDetails)) {
            rows += copyListed(work, file, table, columns, orderOf(columns));
        }
    }
    return rows;
}

// What the copy says of the tables added after the full record.
struct LaterRows {
    qint64 shop = 0;
    qint64 documents = 0;
    qint64 marks = 0;
    qint64 photos = 0;
};

// The shop's details, the numbers given to sale documents with their sales, what became of the
// sales since, and the dogs' further photographs, when the file keeps them: each table's columns
// as the file has them (a file of an older version lacks the columns added since, which keep
// their defaults), in the file's order. The server's own shop row, if any, gives way to the
// file's. Every document keeps its number.
LaterRows copyLaterTables(ServerWork& work, const FileRegister& file) {
    const auto key = [](Columns columns, std::initializer_list<int> keyColumns) {
        QStringList names;
        for (const int column : keyColumns) {
            names << QualifiedColumn(QString(), columns, column);
        }
        return names.join(QStringLiteral(", "));
    };
    LaterRows later;
    const struct {
        const char* table;
        QString order;
        QString clause;
        qint64* copied;
    } tables[] = {
        {ShopTable, key(ShopColumns, {ShopColumn::Id}), QString(), &later.shop},
        {SaleDocumentsTable, key(SaleDocumentColumns, {SaleDocumentColumn::Number}),
         work.engine().keepFileNumberClause(), &later.documents},
        {SaleMarksTable, key(SaleMarkColumns, {SaleMarkColumn::FileNumber, SaleMarkColumn::SoldAt}),
         QString(), &later.marks},
        {PhotosTable, key(PhotoColumns, {PhotoColumn::FileNumber, PhotoColumn::Position}),
         QString(), &later.photos},
    };
    for (const auto& kept : tables) {
        const QString table = TableName(kept.table);
        if (!file.has(table, ReadingDetails)) {
            continue;
        }
        const QSqlRecord shape = file.db().record(table);
        QStringList columns;
        for (int c = 0; c < shape.count(); ++c) {
            columns << QuotedName(shape.fieldName(c));
        }
        if (table == TableName(ShopTable)) {
            work.exec(QStringLiteral("DELETE FROM %1").arg(table),
                      QCoreApplication::translate("records", "Copying %1").arg(table));
        }
        QSqlQuery rows = file.read(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                       .arg(columns.join(QLatin1Char(',')), table, kept.order),
                                   QCoreApplication::translate("records", "Reading %1").arg(table));
        *kept.copied =
            insertInBatches(work, rows, table, columns, kept.clause,
                            QCoreApplication::translate("records", "Copying %1").arg(table));
    }
    return later;
}

// Every number the file gave besides the file numbers (the sale documents'), also one whose row
// has left its table since, is never given again by the server: its counter goes up to the
// highest, and never down.
void raiseOtherCounters(ServerWork& work, const FileRegister& file) {
    for (const GivenNumber& given : GivenNumbers()) {
        if (given.table == TableName(DogdataTable) || !file.has(given.table, ReadingDetails)) {
            continue;
        }
        QStringList highestOf{QStringLiteral("SELECT max(%1) FROM %2")
                                  .arg(QuotedName(given.column), QuotedName(given.table))};
        for (const QString& keptIn : given.keptIn) {
            if (file.has(keptIn, ReadingDetails)) {
                highestOf << QStringLiteral("SELECT max(%1) FROM %2")
                                 .arg(QuotedName(given.column), QuotedName(keptIn));
            }
        }
        const QString readingNumbers =
            QCoreApplication::translate("records", "Reading %1").arg(given.table);
        qint64 highestGiven = file.counted(given.table);
        for (const QString& sql : highestOf) {
            highestGiven = std::max(highestGiven, file.number(sql, readingNumbers));
        }
        if (highestGiven > 0) {
            work.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(?, "
                                     "COALESCE(pg_sequence_last_value(pg_get_serial_sequence(?, "
                                     "?)::regclass), 0)))"),
                      QCoreApplication::translate("records", "Copying %1").arg(given.table),
                      {given.table, given.column, highestGiven, given.table, given.column});
        }
    }
}

// The pictures of the picture folder, each kept or replaced by name. Only regular files under a
// picture name go to the server: a symbolic link (whose bytes lie outside the data folder) or a
// name no till could use as a file is left out and counted in skipped.
int copyPictures(ServerWork& work, const QString& dataFolder, int& skipped) {
    const QString name =
        QualifiedColumn(QString(), StoredPictureColumns, StoredPictureColumn::Name);
    QStringList replaced;
    for (const int column : {StoredPictureColumn::Bytes, StoredPictureColumn::Hash}) {
        const QString columnName = QualifiedColumn(QString(), StoredPictureColumns, column);
        replaced << QStringLiteral("%1 = EXCLUDED.%1").arg(columnName);
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?) ON CONFLICT (%3) DO UPDATE SET %4")
            .arg(TableName(PicturesTable),
                 ColumnNames(StoredPictureColumns).join(QStringLiteral(", ")), name,
                 replaced.join(QStringLiteral(", ")));
    int pictures = 0;
    for (const QFileInfo& picture : picturesOf(dataFolder, &skipped)) {
        const QByteArray bytes = pictureBytes(picture);
        work.exec(insert, QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying pictures")),
                  {picture.fileName(), bytes, PictureHash(bytes)});
        ++pictures;
    }
    return pictures;
}

// Lays out the server register, or brings one laid out by an older Ziduvo up to date (with the
// table of pictures a register of version 1 made later); whether it had tables.
bool prepareServer(ServerWork& work) {
    const bool hadTables = work.hasTable(TableName(DogdataTable));
    if (hadTables) {
        if (!work.hasTable(TableName(PicturesTable))) {
            work.exec(PicturesDefinition(work.engine()),
                      QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the tables")));
        }
        work.migrate();
    } else {
        work.makeSchema();
    }
    return hadTables;
}

// A server register that holds dogs already is never added to: the copy would give the deleted
// dogs twice, or mix two registers. When it holds exactly what the copy would write (the copy
// was made before), that is said and nothing changes; any other dogs are refused. Nothing when
// the server register holds no dogs.
std::optional<QString> copiedBefore(ServerWork& work, const FileRegister& file,
                                    const FileDogs& dogs, const QString& dataFolder) {
    const auto count = [&](const char* table) {
        QSqlQuery query = work.exec(QStringLiteral("SELECT count(*) FROM %1").arg(TableName(table)),
                                    QStringLiteral(QT_TRANSLATE_NOOP("records", "Counting dogs")));
        return query.next() ? query.value(0).toLongLong() : 0;
    };
    const qint64 dogsThere = count(DogdataTable);
    const qint64 deletedThere = count(DeletedDogsTable);
    if (dogsThere == 0 && deletedThere == 0) {
        return std::nullopt;
    }
    if (!serverHoldsTheFile(work, file, dogs, dataFolder, deletedThere)) {
        throw Failure(err::DatabaseBase + 1,
                      QStringLiteral("The register %1 already holds %2 dogs and %3 deleted "
                                     "dogs, not the same as %4: nothing was copied")
                          .arg(work.where())
                          .arg(dogsThere)
                          .arg(deletedThere)
                          .arg(file.where()));
    }
    return QStringLiteral("The register %1 already holds exactly what %2 holds (%3 dogs, "
                          "%4 deleted dogs and the pictures): nothing was copied or changed")
        .arg(work.where(), file.where())
        .arg(dogsThere)
        .arg(deletedThere);
}

// What a copy wrote, as it says it.
struct Copied {
    qint64 dogs = 0;
    qint64 highest = 0;
    qint64 deleted = 0;
    qint64 events = 0;
    qint64 records = 0;
    LaterRows later;
    int pictures = 0;
    int skipped = 0;
};

QString copiedText(const Copied& copied, const QString& from, const QString& to, bool hadTables) {
    return QStringLiteral("Copied %1 dogs (highest file number %2), %7 deleted dogs, %8 events "
                          "of their history, %9 rows of their details and %3 pictures from %4 "
                          "into the register %5%6")
               .arg(copied.dogs)
               .arg(copied.highest)
               .arg(copied.pictures)
               .arg(from, to, hadTables ? QString() : QStringLiteral(", after making its tables"))
               .arg(copied.deleted)
               .arg(copied.events)
               .arg(copied.records) +
           QStringLiteral("; %1 further photographs, %2 sale documents, %3 marks of sales and "
                          "%4 rows of the shop's details")
               .arg(copied.later.photos)
               .arg(copied.later.documents)
               .arg(copied.later.marks)
               .arg(copied.later.shop) +
           (copied.skipped == 0
                ? QString()
                : QStringLiteral("; entries of the picture folder skipped (not a regular "
                                 "file or not a picture's name): %1")
                      .arg(copied.skipped));
}

} // namespace

QString CopyRegisterToPostgres(const QString& dataFolder, const CopyProgress& progress) {
    const QString registerPath = store::RegisterPath(dataFolder);
    if (!QFileInfo::exists(registerPath)) {
        throw Failure(err::FileNotFound, QStringLiteral("The register %1 was not found")
                                             .arg(QDir::toNativeSeparators(registerPath)));
    }
    ServerWork work(dataFolder);
    const bool hadTables = prepareServer(work);
    const FileRegister file(registerPath);
    const FileDogs dogs = fileDogs(file);
    if (const std::optional<QString> before = copiedBefore(work, file, dogs, dataFolder)) {
        return *before;
    }
    Copied copied;
    copied.dogs = copyDogs(work, file, dogs, progress);
    copied.highest = dogs.highest;
    // The deleted dogs the file keeps, so they can still be recovered from the server.
    if (dogs.keepsDeleted) {
        QSqlQuery kept = file.read(dogs.keptSelect.arg(QStringLiteral("rowid")), ReadingDeleted);
        copied.deleted =
            insertInBatches(work, kept, TableName(DeletedDogsTable), dogs.keptNames, QString(),
                            QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying deleted dogs")));
    }
    // The history of the dogs, when the file keeps one.
    if (file.has(TableName(EventsTable),
                 QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dog_events")))) {
        copied.events = copyListed(work, file, EventsTable, EventColumns, orderOf(EventColumns));
    }
    copied.records = copyDetails(work, file);
    copied.later = copyLaterTables(work, file);
    raiseOtherCounters(work, file);
    copied.pictures = copyPictures(work, dataFolder, copied.skipped);
    work.rebuildSearch();
    work.commit();
    return copiedText(copied, file.where(), work.where(), hadTables);
}

} // namespace store
