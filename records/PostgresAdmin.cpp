/*
 * Sets up a register on a PostgreSQL server from a data folder: InitPostgresRegister makes the
 * tables in a database that has none of them, and CopyRegisterToPostgres moves the folder's SQLite
 * register file (dogs with their file numbers, deleted dogs, dog events) and its picture files
 * onto the server. Both do their work through ServerWork, which opens a connection and a
 * transaction from the folder's register.conf and whose destructor ends that transaction
 * uncommitted unless commit was reached, so a throw anywhere before the commit leaves the server
 * as it was. The SQLite file is read through a separate connection of its own engine.
 */
#include "records/PostgresAdmin.h"

#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/PictureStore.h"
#include "records/Record.h"
#include "records/Schema.h"
#include "records/Transaction.h"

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

namespace records {

namespace {

// The tables a new register has; none may be there before --init-postgresql.
const char* const Tables[] = {DogdataTable, PicturesTable, DeletedDogsTable, EventsTable,
                              SchemaTable};

// One transaction on a connection of its own to the server register.conf names.
class ServerWork {
public:
    // Throws before acquiring anything when register.conf is absent, so a missing configuration
    // never opens a connection.
    explicit ServerWork(const QString& dataFolder) {
        const auto settings = ReadRegisterConf(dataFolder);
        if (!settings) {
            throw Failure(err::FileNotFound,
                          QStringLiteral("%1 has no %2: write it first ([postgresql] host, port, "
                                         "dbname, user)")
                              .arg(QDir::toNativeSeparators(dataFolder),
                                   QString::fromLatin1(RegisterConfName)));
        }
        m_engine = PostgresEngineFor(*settings);
        m_connection = m_engine->acquire();
        try {
            m_transaction.emplace(*m_engine, m_connection, QStringLiteral("Setting up"));
        } catch (...) {
            m_engine->release(m_connection);
            throw;
        }
    }
    // The transaction is ended first so that its rollback still runs on a connection that is held;
    // releasing first would leave it nowhere to run.
    ~ServerWork() {
        m_transaction.reset(); // undone unless committed
        m_engine->release(m_connection);
    }
    // A copy would release the same connection twice.
    ServerWork(const ServerWork&) = delete;
    ServerWork& operator=(const ServerWork&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    QString where() const { return m_engine->where(); }
    const Engine& engine() const { return *m_engine; }

    // With no values the SQL is executed directly, otherwise it is prepared and each value bound
    // in order to the next ? mark; any failure is thrown as the engine's Failure described by
    // what.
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

    // to_regclass gives NULL for a name the database does not know, so an absent table yields
    // false rather than an error; no row at all also reads as false.
    bool hasTable(const QString& name) {
        QSqlQuery query = exec(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"),
                               QStringLiteral("Looking at the tables"), {name});
        return query.next() && query.value(0).toBool();
    }

    // Lays out a new register at the newest schema version.
    void makeSchema() {
        // Each statement runs on its own, inside the open transaction, so a failing one undoes the
        // tables made before it.
        for (const QString& statement : NewRegisterStatements(*m_engine)) {
            exec(statement, QStringLiteral("Making the tables"));
        }
    }

    // Brings a register laid out by an older Ziduvo up to date, in this transaction.
    void migrate() { ApplyMigrations(*m_engine, m_connection); }

    void commit() { m_transaction->commit(); }

private:
    std::unique_ptr<Engine> m_engine;
    QString m_connection;
    std::optional<Transaction> m_transaction;
};

} // namespace

QString InitPostgresRegister(const QString& dataFolder) {
    ServerWork work(dataFolder);
    // Every table is looked at before any is made, so a database holding even one of them is
    // refused with nothing changed.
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
    // The first arg fills %1 with the server's place and the second fills %2 with the schema
    // version.
    return QStringLiteral("Made the tables dogdata, dogpictures, deleted_dogs and dog_events "
                          "(schema version %2) in the register %1")
        .arg(work.where())
        .arg(SchemaVersion);
}

QString CopyRegisterToPostgres(const QString& dataFolder) {
    const QString registerPath = RegisterPath(dataFolder);
    // Checked before ServerWork is built, so a missing file never opens a connection or a
    // transaction on the server.
    if (!QFileInfo::exists(registerPath)) {
        throw Failure(err::FileNotFound, QStringLiteral("The register %1 was not found")
                                             .arg(QDir::toNativeSeparators(registerPath)));
    }
    ServerWork work(dataFolder);
    // Decides between bringing existing tables up to date (migrate) and making them all
    // (makeSchema).
    const bool hadTables = work.hasTable(QStringLiteral("dogdata"));
    if (hadTables) {
        QSqlQuery count = work.exec(QStringLiteral("SELECT count(*) FROM dogdata"),
                                    QStringLiteral("Counting dogs"));
        // Any dog already on the server stops the copy, so file numbers from the file can never
        // collide with rows already there; an empty dogdata is accepted.
        if (count.next() && count.value(0).toLongLong() > 0) {
            throw Failure(err::DatabaseBase + 1,
                          QStringLiteral("The register %1 already holds %2 dogs: nothing was "
                                         "copied")
                              .arg(work.where())
                              .arg(count.value(0).toLongLong()));
        }
        // An older layout may lack the picture table; it is made before the migration runs.
        if (!work.hasTable(QString::fromLatin1(PicturesTable))) {
            work.exec(PicturesDefinition(work.engine()), QStringLiteral("Making the tables"));
        }
        work.migrate();
    } else {
        work.makeSchema();
    }

    // The file, read with a connection of its own that never makes or changes it.
    const std::unique_ptr<Engine> source = SqliteEngineFor(registerPath);
    const QString from = source->acquire();
    const auto closeSource = qScopeGuard([&] { source->release(from); });
    QSqlDatabase file = QSqlDatabase::database(from, false);
    QSqlQuery rows(file);
    rows.setForwardOnly(true);
    // Rows are read in the file's own order so that the server receives them in the same order.
    if (!rows.exec(QStringLiteral("SELECT * FROM dogdata ORDER BY rowid"))) {
        throw source->failure(rows.lastError(), QStringLiteral("Reading dogdata"));
    }
    // The insert below binds by position, so the file must have exactly ColumnCount (15) columns
    // in dogdata.
    if (rows.record().count() != ColumnCount) {
        throw Failure(err::BadColumn, QStringLiteral("The register %1 has %2 columns, not %3")
                                          .arg(source->where())
                                          .arg(rows.record().count())
                                          .arg(ColumnCount));
    }
    // Builds one ? per column: fifteen marks, joined as ?,?,...,? below.
    QStringList marks;
    for (int i = 0; i < ColumnCount; ++i) {
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(work.db());
    // OVERRIDING SYSTEM VALUE lets the explicit file number from column 0 go into the server's
    // identity column instead of a generated one.
    if (!insert.prepare(QStringLiteral("INSERT INTO dogdata OVERRIDING SYSTEM VALUE VALUES (%1)")
                            .arg(marks.join(QLatin1Char(','))))) {
        throw Failure(err::DatabaseBase + 1, QStringLiteral("Copying failed on the register %1: %2")
                                                 .arg(work.where(), insert.lastError().text()));
    }
    qint64 copied = 0;
    qint64 highest = 0;
    while (rows.next()) {
        for (int i = 0; i < ColumnCount; ++i) {
            insert.bindValue(i, rows.value(i));
        }
        if (!insert.exec()) {
            throw Failure(err::DatabaseBase + 1,
                          QStringLiteral("Copying file number %1 failed on the register %2: %3")
                              .arg(rows.value(0).toLongLong())
                              .arg(work.where(), insert.lastError().text()));
        }
        // Keeps the largest file number copied, for setting the server's sequence below.
        highest = std::max(highest, rows.value(0).toLongLong());
        ++copied;
    }
    // next() also returns false on a read error, so the error is checked to tell it apart from the
    // end of the rows.
    if (rows.lastError().isValid()) {
        throw source->failure(rows.lastError(), QStringLiteral("Reading dogdata"));
    }
    // Numbers the file gave to dogs deleted since are not given again either.
    QSqlQuery given(file);
    // sqlite_sequence holds the highest number AUTOINCREMENT ever gave, deleted rows included;
    // when the query fails or finds no row, the copied rows alone decide. Example: rows up to 40
    // copied and seq 45 give highest 45.
    if (given.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'dogdata'")) &&
        given.next()) {
        highest = std::max(highest, given.value(0).toLongLong());
    }
    // setval to 45 makes the next generated file number 46; with no rows and no counter the
    // sequence is left as it started.
    if (highest > 0) {
        work.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('dogdata', 'file_num'), ?)"),
                  QStringLiteral("Setting the next file number"), {highest});
    }

    // The deleted dogs the file keeps, so they can still be recovered from the server.
    qint64 deleted = 0;
    QSqlQuery keptTable(file);
    // Only a file that has a deleted_dogs table is copied from; otherwise deleted stays 0.
    if (keptTable.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                      "name='deleted_dogs'")) &&
        keptTable.next()) {
        QSqlQuery kept(file);
        kept.setForwardOnly(true);
        if (!kept.exec(QStringLiteral("SELECT * FROM deleted_dogs ORDER BY rowid"))) {
            throw source->failure(kept.lastError(), QStringLiteral("Reading deleted_dogs"));
        }
        // Unlike dogdata, the columns are named from the file's own table and quoted, so the
        // insert matches them by name; the server table needs a column of each name.
        const int columns = kept.record().count();
        QStringList names;
        QStringList keptMarks;
        for (int i = 0; i < columns; ++i) {
            names << QLatin1Char('"') + kept.record().fieldName(i) + QLatin1Char('"');
            keptMarks << QStringLiteral("?");
        }
        QSqlQuery keep(work.db());
        if (!keep.prepare(
                QStringLiteral("INSERT INTO deleted_dogs (%1) VALUES (%2)")
                    .arg(names.join(QLatin1Char(',')), keptMarks.join(QLatin1Char(','))))) {
            throw Failure(err::DatabaseBase + 1,
                          QStringLiteral("Copying failed on the register %1: %2")
                              .arg(work.where(), keep.lastError().text()));
        }
        while (kept.next()) {
            for (int i = 0; i < columns; ++i) {
                keep.bindValue(i, kept.value(i));
            }
            if (!keep.exec()) {
                throw Failure(err::DatabaseBase + 1,
                              QStringLiteral("Copying a deleted dog failed on the register %1: %2")
                                  .arg(work.where(), keep.lastError().text()));
            }
            ++deleted;
        }
    }

    // The history of the dogs, when the file keeps one; each event gets a number of the
    // server's, in the file's order.
    qint64 events = 0;
    QSqlQuery eventsTable(file);
    // Copied only when the file has an events table; otherwise events stays 0.
    if (eventsTable.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                        "name='%1'")
                             .arg(QString::fromLatin1(EventsTable))) &&
        eventsTable.next()) {
        // event_id is not copied, so the server numbers each event itself, while ORDER BY event_id
        // keeps their order.
        const QString columns = QStringLiteral("file_num, happened_at, kind, detail");
        QSqlQuery history(file);
        history.setForwardOnly(true);
        if (!history.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY event_id")
                              .arg(columns, QString::fromLatin1(EventsTable)))) {
            throw source->failure(history.lastError(), QStringLiteral("Reading dog_events"));
        }
        QSqlQuery record(work.db());
        if (!record.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?)")
                                .arg(QString::fromLatin1(EventsTable), columns))) {
            throw work.engine().failure(record.lastError(), QStringLiteral("Copying dog_events"));
        }
        while (history.next()) {
            // Four values, one per name in columns above.
            for (int i = 0; i < 4; ++i) {
                record.bindValue(i, history.value(i));
            }
            if (!record.exec()) {
                throw work.engine().failure(record.lastError(),
                                            QStringLiteral("Copying dog_events"));
            }
            ++events;
        }
    }

    int pictures = 0;
    // With an empty name the result is used as the picture folder itself.
    const QString pictureFolder = PicturePath(dataFolder, QString());
    // Only files, hidden ones included, in name order; subfolders are not entered and every file
    // is taken as a picture under its file name.
    for (const QFileInfo& picture :
         QDir(pictureFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile in(picture.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly)) {
            throw Failure(
                err::PathFileAccess,
                QStringLiteral("Cannot read the picture %1: %2")
                    .arg(QDir::toNativeSeparators(picture.absoluteFilePath()), in.errorString()));
        }
        const QByteArray bytes = in.readAll();
        // Unlike StorePicture, an existing row of the same name is always overwritten here.
        work.exec(QStringLiteral("INSERT INTO dogpictures (name, bytes, hash) VALUES (?, ?, ?) "
                                 "ON CONFLICT (name) DO UPDATE SET bytes = EXCLUDED.bytes, "
                                 "hash = EXCLUDED.hash"),
                  QStringLiteral("Copying pictures"),
                  {picture.fileName(), bytes, PictureHash(bytes)});
        ++pictures;
    }
    // The single commit: everything copied above becomes visible together or, on any earlier
    // throw, not at all.
    work.commit();
    // The args fill the placeholders in number order: copied gives %1, highest %2, pictures %3,
    // the three strings %4 to %6, deleted %7 and events %8.
    return QStringLiteral("Copied %1 dogs (highest file number %2), %7 deleted dogs, %8 events "
                          "of their history and %3 pictures from %4 into the register %5%6")
        .arg(copied)
        .arg(highest)
        .arg(pictures)
        .arg(source->where(), work.where(),
             hadTables ? QString() : QStringLiteral(", after making its tables"))
        .arg(deleted)
        .arg(events);
}

} // namespace records
