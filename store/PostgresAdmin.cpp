#include "store/PostgresAdmin.h"

#include "core/Failure.h"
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

// Rows go to the server this many at a time, in one INSERT each: a few hundred round trips for
// a register of 100,000 dogs instead of one per dog.
constexpr int RowsPerInsert = 500;

// Inserts the rows a query on the file gives into a table of the server, RowsPerInsert at a
// time; names are the columns, quoted, the rows give in that order. Returns the rows written.
qint64 insertInBatches(ServerWork& work, QSqlQuery& rows, const QString& table,
                       const QStringList& names, const QString& clause, const QString& what,
                       const std::function<void(qint64 written)>& sent = {}) {
    const qsizetype columns = names.size();
    QStringList marks;
    for (qsizetype i = 0; i < columns; ++i) {
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    const auto statement = [&](int count) {
        QStringList all;
        for (int i = 0; i < count; ++i) {
            all << row;
        }
        return QStringLiteral("INSERT INTO %1 (%2)%3 VALUES %4")
            .arg(table, names.join(QLatin1Char(',')), clause, all.join(QLatin1Char(',')));
    };
    QSqlQuery full(work.db());
    if (!full.prepare(statement(RowsPerInsert))) {
        throw Failure(err::DatabaseBase + 1,
                      FailedOnRegister(what, work.where(), full.lastError().text()));
    }
    QVariantList values;
    values.reserve(RowsPerInsert * columns);
    qint64 written = 0;
    const auto send = [&](QSqlQuery& insert, int count) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            insert.bindValue(int(i), values[i]);
        }
        if (!insert.exec()) {
            throw Failure(err::DatabaseBase + 1,
                          FailedOnRegister(what, work.where(), insert.lastError().text()));
        }
        written += count;
        values.clear();
        if (sent) {
            sent(written);
        }
    };
    int pending = 0;
    while (rows.next()) {
        for (qsizetype i = 0; i < columns; ++i) {
            values << rows.value(int(i));
        }
        if (++pending == RowsPerInsert) {
            send(full, pending);
            pending = 0;
        }
    }
    if (rows.lastError().isValid()) {
        throw Failure(
            err::DatabaseBase + 1,
            QStringLiteral("%1 failed reading the file: %2").arg(what, rows.lastError().text()));
    }
    if (pending > 0) {
        QSqlQuery rest(work.db());
        if (!rest.prepare(statement(pending))) {
            throw Failure(err::DatabaseBase + 1,
                          FailedOnRegister(what, work.where(), rest.lastError().text()));
        }
        send(rest, pending);
    }
    return written;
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

const char* const FileNumberCounter = "pg_get_serial_sequence('dogdata', 'file_num')";

} // namespace

QString CopyRegisterToPostgres(const QString& dataFolder, const CopyProgress& progress) {
    const QString registerPath = store::RegisterPath(dataFolder);
    if (!QFileInfo::exists(registerPath)) {
        throw Failure(err::FileNotFound, QStringLiteral("The register %1 was not found")
                                             .arg(QDir::toNativeSeparators(registerPath)));
    }
    ServerWork work(dataFolder);
    const bool hadTables = work.hasTable(QStringLiteral("dogdata"));
    if (hadTables) {
        if (!work.hasTable(QString::fromLatin1(PicturesTable))) {
            work.exec(PicturesDefinition(work.engine()),
                      QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the tables")));
        }
        work.migrate();
    } else {
        work.makeSchema();
    }

    // The file, read with a connection of its own that never makes or changes it.
    const std::unique_ptr<Engine> source = SqliteEngineFor(registerPath);
    const QString from = source->acquire();
    const auto closeSource = qScopeGuard([&] { source->release(from); });
    // A file of any version up to the program's own is copied (the server register is of the
    // program's version); one made by a newer Ziduvo may hold what this one would leave out.
    const int fileVersion = ReadSchemaVersion(*source, from);
    if (fileVersion > SchemaVersion) {
        throw Failure(err::SchemaVersion, NewerRegisterText(source->where(), fileVersion));
    }
    QSqlDatabase file = QSqlDatabase::database(from, false);
    const auto read = [&](const QString& sql, const QString& what) {
        QSqlQuery query(file);
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            throw source->failure(query.lastError(), what);
        }
        return query;
    };
    const auto number = [&](QSqlQuery query) {
        return query.next() ? query.value(0).toLongLong() : 0;
    };
    const QString readingDogs = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata"));
    const QString readingDeleted =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading deleted_dogs"));

    QSqlQuery rows = read(QStringLiteral("SELECT * FROM dogdata ORDER BY rowid"), readingDogs);
    if (rows.record().count() != ColumnCount) {
        throw Failure(err::BadColumn, QStringLiteral("The register %1 has %2 columns, not %3")
                                          .arg(source->where())
                                          .arg(rows.record().count())
                                          .arg(ColumnCount));
    }
    // Every number the file ever gave, also to dogs deleted since: none is given again.
    qint64 highest = number(read(QStringLiteral("SELECT max(rowid) FROM dogdata"), readingDogs));
    {
        QSqlQuery given(file);
        if (given.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'dogdata'")) &&
            given.next()) {
            highest = std::max(highest, given.value(0).toLongLong());
        }
    }
    const bool fileKeepsDeleted =
        number(read(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                   "name='deleted_dogs'"),
                    readingDeleted)) > 0;
    // The deleted dogs' columns as the file names them: dogdata's, the moment of deletion.
    QStringList keptNames;
    if (fileKeepsDeleted) {
        const QSqlRecord kept = file.record(QStringLiteral("deleted_dogs"));
        for (int i = 0; i < kept.count(); ++i) {
            keptNames << QLatin1Char('"') + kept.fieldName(i) + QLatin1Char('"');
        }
    }
    const QString keptSelect = QStringLiteral("SELECT %1 FROM deleted_dogs ORDER BY %2")
                                   .arg(keptNames.join(QLatin1Char(',')));

    // A server register that holds dogs already is never added to: the copy would give the
    // deleted dogs twice, or mix two registers. When it holds exactly what the copy would
    // write (the copy was made before), that is said and nothing changes.
    const auto count = [&](const char* table) {
        QSqlQuery query = work.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table),
                                    QStringLiteral(QT_TRANSLATE_NOOP("records", "Counting dogs")));
        return query.next() ? query.value(0).toLongLong() : 0;
    };
    const qint64 dogsThere = count("dogdata");
    const qint64 deletedThere = count("deleted_dogs");
    if (dogsThere > 0 || deletedThere > 0) {
        bool same = true;
        {
            QSqlQuery there =
                work.exec(QStringLiteral("SELECT * FROM dogdata ORDER BY file_num"),
                          QStringLiteral(QT_TRANSLATE_NOOP("records", "Comparing dogs")));
            same = sameRows(rows, there);
        }
        if (same && fileKeepsDeleted) {
            QSqlQuery here = read(keptSelect.arg(QStringLiteral("rowid")), readingDeleted);
            QSqlQuery there =
                work.exec(keptSelect.arg(QStringLiteral("archive_id")),
                          QStringLiteral(QT_TRANSLATE_NOOP("records", "Comparing deleted dogs")));
            same = sameRows(here, there);
        } else if (same) {
            same = deletedThere == 0;
        }
        if (same) {
            QSqlQuery counter = work.exec(
                QStringLiteral("SELECT COALESCE(pg_sequence_last_value(%1::regclass), "
                               "0)")
                    .arg(QLatin1String(FileNumberCounter)),
                QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the next file number")));
            same = counter.next() && counter.value(0).toLongLong() >= highest;
        }
        for (const QFileInfo& picture : picturesOf(dataFolder)) {
            if (!same) {
                break;
            }
            QSqlQuery hash =
                work.exec(QStringLiteral("SELECT hash FROM dogpictures WHERE name = ?"),
                          QStringLiteral(QT_TRANSLATE_NOOP("records", "Comparing pictures")),
                          {picture.fileName()});
            same = hash.next() && hash.value(0).toString() == PictureHash(pictureBytes(picture));
        }
        if (!same) {
            throw Failure(err::DatabaseBase + 1,
                          QStringLiteral("The register %1 already holds %2 dogs and %3 deleted "
                                         "dogs, not the same as %4: nothing was copied")
                              .arg(work.where())
                              .arg(dogsThere)
                              .arg(deletedThere)
                              .arg(source->where()));
        }
        return QStringLiteral("The register %1 already holds exactly what %2 holds (%3 dogs, "
                              "%4 deleted dogs and the pictures): nothing was copied or changed")
            .arg(work.where(), source->where())
            .arg(dogsThere)
            .arg(deletedThere);
    }

    QStringList dogNames;
    for (int i = 0; i < ColumnCount; ++i) {
        dogNames << QLatin1Char('"') + rows.record().fieldName(i) + QLatin1Char('"');
    }
    const qint64 total =
        progress ? number(read(QStringLiteral("SELECT count(*) FROM dogdata"), readingDogs)) : 0;
    rows = read(QStringLiteral("SELECT * FROM dogdata ORDER BY rowid"), readingDogs);
    const qint64 copied = insertInBatches(
        work, rows, QStringLiteral("dogdata"), dogNames, QStringLiteral(" OVERRIDING SYSTEM VALUE"),
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying dogs")), [&](qint64 written) {
            if (progress) {
                progress(written, total);
            }
        });
    // The server's counter only ever goes up: numbers it gave already are not given again
    // either.
    if (highest > 0) {
        work.exec(QStringLiteral("SELECT setval(%1, GREATEST(?, "
                                 "COALESCE(pg_sequence_last_value(%1::regclass), 0)))")
                      .arg(QLatin1String(FileNumberCounter)),
                  QStringLiteral(QT_TRANSLATE_NOOP("records", "Setting the next file number")),
                  {highest});
    }

    // The deleted dogs the file keeps, so they can still be recovered from the server.
    qint64 deleted = 0;
    if (fileKeepsDeleted) {
        QSqlQuery kept = read(keptSelect.arg(QStringLiteral("rowid")), readingDeleted);
        deleted =
            insertInBatches(work, kept, QStringLiteral("deleted_dogs"), keptNames, QString(),
                            QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying deleted dogs")));
    }

    // The history of the dogs, when the file keeps one; each event gets a number of the
    // server's, in the file's order.
    qint64 events = 0;
    if (number(read(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                   "name='%1'")
                        .arg(QString::fromLatin1(EventsTable)),
                    QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dog_events")))) > 0) {
        const QStringList columns{QStringLiteral("file_num"), QStringLiteral("happened_at"),
                                  QStringLiteral("kind"), QStringLiteral("detail")};
        QSqlQuery history =
            read(QStringLiteral("SELECT %1 FROM %2 ORDER BY event_id")
                     .arg(columns.join(QLatin1Char(',')), QString::fromLatin1(EventsTable)),
                 QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dog_events")));
        events =
            insertInBatches(work, history, QString::fromLatin1(EventsTable), columns, QString(),
                            QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying dog_events")));
    }

    // The dogs' full records, deleted dogs' included, when the file keeps them; health entries
    // get numbers of the server's, in the file's order.
    qint64 records = 0;
    const auto fileHas = [&](const char* table) {
        return number(read(
                   QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' "
                                  "AND name='%1'")
                       .arg(QString::fromLatin1(table)),
                   QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dogs' details")))) > 0;
    };
    // The asking price is kept from version 8 on.
    const char* const originColumns =
        fileVersion >= 8
            ? "file_num,supplier,supplier_address,supplier_phone,supplier_licence,acquired,"
              "asking_price"
            : "file_num,supplier,supplier_address,supplier_phone,supplier_licence,acquired";
    const struct {
        const char* table;
        const char* columns;
        const char* order;
    } detailTables[] = {
        {IdentityTable, "file_num,sex,born,colour,microchip,registration", "file_num"},
        {OriginTable, originColumns, "file_num"},
        {HealthTable, "file_num,given_on,kind,product,given_by,next_due,note", "entry_id"},
        {BuyerTable, "file_num,name,address,phone,email", "file_num"},
    };
    for (const auto& details : detailTables) {
        if (!fileHas(details.table)) {
            continue;
        }
        const QString table = QString::fromLatin1(details.table);
        const QStringList columns = QString::fromLatin1(details.columns).split(QLatin1Char(','));
        QSqlQuery kept = read(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(QString::fromLatin1(details.columns), table,
                                       QString::fromLatin1(details.order)),
                              QCoreApplication::translate("records", "Reading %1").arg(table));
        records += insertInBatches(work, kept, table, columns, QString(),
                                   QCoreApplication::translate("records", "Copying %1").arg(table));
    }

    // The shop's details, the numbers given to sale documents with their sales, what became of
    // the sales since, and the dogs' further photographs, when the file keeps them: each table's
    // columns as the file has them (a file of an older version lacks the columns added since,
    // which keep their defaults), in the file's order. The server's own shop row, if any, gives
    // way to the file's. Every document keeps its number.
    const struct {
        const char* table;
        const char* order;
        const char* clause;
    } laterTables[] = {
        {ShopTable, "id", ""},
        {SaleDocumentsTable, "document_no", " OVERRIDING SYSTEM VALUE"},
        {SaleMarksTable, "file_num, sold_at", ""},
        {PhotosTable, "file_num, position", ""},
    };
    qint64 later[std::size(laterTables)] = {};
    for (std::size_t i = 0; i < std::size(laterTables); ++i) {
        const auto& kept = laterTables[i];
        if (!fileHas(kept.table)) {
            continue;
        }
        const QString table = QString::fromLatin1(kept.table);
        const QSqlRecord shape = file.record(table);
        QStringList columns;
        for (int c = 0; c < shape.count(); ++c) {
            columns << QuotedName(shape.fieldName(c));
        }
        if (qstrcmp(kept.table, ShopTable) == 0) {
            work.exec(QStringLiteral("DELETE FROM %1").arg(table),
                      QCoreApplication::translate("records", "Copying %1").arg(table));
        }
        QSqlQuery rows =
            read(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                     .arg(columns.join(QLatin1Char(',')), table, QString::fromLatin1(kept.order)),
                 QCoreApplication::translate("records", "Reading %1").arg(table));
        later[i] = insertInBatches(work, rows, table, columns, QString::fromLatin1(kept.clause),
                                   QCoreApplication::translate("records", "Copying %1").arg(table));
    }
    // Every number the file gave besides the file numbers (the sale documents'), also one whose
    // row has left its table since, is never given again by the server: its counter goes up to
    // the highest, and never down.
    for (const GivenNumber& given : GivenNumbers()) {
        if (given.table == QString::fromLatin1(DogdataTable) ||
            !fileHas(given.table.toLatin1().constData())) {
            continue;
        }
        QStringList highestOf{QStringLiteral("SELECT max(%1) FROM %2")
                                  .arg(QuotedName(given.column), QuotedName(given.table))};
        for (const QString& keptIn : given.keptIn) {
            if (fileHas(keptIn.toLatin1().constData())) {
                highestOf << QStringLiteral("SELECT max(%1) FROM %2")
                                 .arg(QuotedName(given.column), QuotedName(keptIn));
            }
        }
        const QString readingNumbers =
            QCoreApplication::translate("records", "Reading %1").arg(given.table);
        qint64 highestGiven = 0;
        for (const QString& sql : highestOf) {
            highestGiven = std::max(highestGiven, number(read(sql, readingNumbers)));
        }
        {
            QSqlQuery counted(file);
            counted.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
            counted.addBindValue(given.table);
            if (counted.exec() && counted.next()) {
                highestGiven = std::max(highestGiven, counted.value(0).toLongLong());
            }
        }
        if (highestGiven > 0) {
            work.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(?, "
                                     "COALESCE(pg_sequence_last_value(pg_get_serial_sequence(?, "
                                     "?)::regclass), 0)))"),
                      QCoreApplication::translate("records", "Copying %1").arg(given.table),
                      {given.table, given.column, highestGiven, given.table, given.column});
        }
    }

    // Only regular files under a picture name go to the server: a symbolic link (whose bytes
    // lie outside the data folder) or a name no till could use as a file is left out and
    // counted.
    int pictures = 0;
    int skipped = 0;
    for (const QFileInfo& picture : picturesOf(dataFolder, &skipped)) {
        const QByteArray bytes = pictureBytes(picture);
        work.exec(QStringLiteral("INSERT INTO dogpictures (name, bytes, hash) VALUES (?, ?, ?) "
                                 "ON CONFLICT (name) DO UPDATE SET bytes = EXCLUDED.bytes, "
                                 "hash = EXCLUDED.hash"),
                  QStringLiteral(QT_TRANSLATE_NOOP("records", "Copying pictures")),
                  {picture.fileName(), bytes, PictureHash(bytes)});
        ++pictures;
    }
    work.rebuildSearch();
    work.commit();
    return QStringLiteral("Copied %1 dogs (highest file number %2), %7 deleted dogs, %8 events "
                          "of their history, %9 rows of their details and %3 pictures from %4 "
                          "into the register %5%6")
               .arg(copied)
               .arg(highest)
               .arg(pictures)
               .arg(source->where(), work.where(),
                    hadTables ? QString() : QStringLiteral(", after making its tables"))
               .arg(deleted)
               .arg(events)
               .arg(records) +
           QStringLiteral("; %1 further photographs, %2 sale documents, %3 marks of sales and "
                          "%4 rows of the shop's details")
               .arg(later[3])
               .arg(later[1])
               .arg(later[2])
               .arg(later[0]) +
           (skipped == 0 ? QString()
                         : QStringLiteral("; entries of the picture folder skipped (not a regular "
                                          "file or not a picture's name): %1")
                               .arg(skipped));
}

} // namespace store
