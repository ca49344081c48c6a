#include "core/Dates.h"
#include "store/Engine.h"
#include "store/Readings.h"
#include "store/Schema.h"
#include "store/Search.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <atomic>
#include <optional>
#include <sqlite3.h>

using core::Failure;
namespace err = core::err;

namespace store {

namespace {

std::atomic<int> connectionCounter{0};

// Opens SQLite so that a missing file is an error instead of a new, empty register, and
// waits a few seconds for another copy of the program to finish its write.
QString databaseUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

const QString ConnectOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");

// How much of the register file is read through a memory map: a register of a million dogs.
constexpr qint64 MemoryMapBytes = 256LL * 1024 * 1024;

// The engine's own handle of a Qt SQL connection, for reading rows without Qt's per-value
// conversions (the walk over a whole register is the one place where that matters).
sqlite3* engineOf(const QString& connection) {
    const QVariant handle = QSqlDatabase::database(connection, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        return *static_cast<sqlite3* const*>(handle.constData());
    }
    return nullptr;
}

// The search row's readings as the statement's own functions (Engine::searchRowFunctions).
// Each reads its one text argument as the program reads it; a statement running inside
// SearchReadingsInUse shares its readings.
QString textArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void searchTextFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    resultText(context, SearchText(textArgument(arguments[0])));
}

void amountFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const QString text = textArgument(arguments[0]);
    SearchReadings* shared = SearchReadingsInUse::current();
    const std::optional<double> amount = shared ? shared->amounts.of(text) : Amounts().of(text);
    if (amount) {
        sqlite3_result_double(context, *amount);
    } else {
        sqlite3_result_null(context);
    }
}

void entryDayFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const QString text = textArgument(arguments[0]);
    SearchReadings* shared = SearchReadingsInUse::current();
    resultText(context,
               core::StoredDate(shared ? shared->entryDates.of(text) : core::EntryDateOf(text)));
}

// Only the program's own statements call them, never a register's triggers or views.
bool addSearchRowFunctions(sqlite3* engine) {
    constexpr int Flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    return sqlite3_create_function_v2(engine, "ziduvo_search_text", 1, Flags, nullptr,
                                      searchTextFunction, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(engine, "ziduvo_amount", 1, Flags, nullptr, amountFunction,
                                      nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(engine, "ziduvo_entry_day", 1, Flags, nullptr,
                                      entryDayFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Steps the engine's own statement.
class SqliteReader : public RowReader {
public:
    SqliteReader(sqlite3_stmt* statement, QString where)
        : m_statement(statement), m_where(std::move(where)) {}
    ~SqliteReader() override { sqlite3_finalize(m_statement); }
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    bool next() override {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            fail(rc, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))), m_where);
        }
        return false;
    }

    QVariant value(int ordinal) const override {
        switch (sqlite3_column_type(m_statement, ordinal)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_statement, ordinal)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, ordinal));
        default: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(m_statement, ordinal));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, ordinal)));
        }
        }
    }

    // The bytes the engine holds for the value, without a conversion.
    QByteArrayView text(int ordinal) const override {
        const auto* bytes =
            reinterpret_cast<const char*>(sqlite3_column_text(m_statement, ordinal));
        return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, ordinal))
                     : QByteArrayView();
    }

    QString string(int ordinal) const override { return QString::fromUtf8(text(ordinal)); }

    QStringList columnNames() const override {
        QStringList names;
        for (int i = 0; i < sqlite3_column_count(m_statement); ++i) {
            names << QString::fromUtf8(sqlite3_column_name(m_statement, i));
        }
        return names;
    }

    [[noreturn]] static void fail(int code, const QString& why, const QString& where) {
        throw Failure(
            err::DatabaseBase + (code & 0xFF),
            FailedOnRegister(QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")), where,
                             why));
    }

private:
    sqlite3_stmt* m_statement;
    QString m_where;
};

class SqliteEngine : public Engine {
public:
    explicit SqliteEngine(QString path) : m_path(std::move(path)) {}

    QString where() const override { return QDir::toNativeSeparators(m_path); }

    QString acquire() override {
        const QString connection = QStringLiteral("ziduvo-dogtable-%1").arg(++connectionCounter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseUri(m_path));
        db.setConnectOptions(ConnectOptions);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            if (!QFileInfo::exists(m_path)) {
                throw Failure(
                    err::DatabaseBase + 14,
                    QCoreApplication::translate("records", "The register %1 was not found")
                        .arg(where()));
            }
            throw failure(error, QStringLiteral(QT_TRANSLATE_NOOP("records", "Opening")));
        }
        // Reading the register through a memory map spares a system call per page, which is
        // most of what a walk over every dog costs. The engine keeps its locking as without.
        QSqlError mapError;
        {
            QSqlQuery map(db);
            if (!map.exec(QStringLiteral("PRAGMA mmap_size = %1").arg(MemoryMapBytes))) {
                mapError = map.lastError();
            }
        }
        if (mapError.isValid()) {
            db = QSqlDatabase();
            release(connection);
            throw failure(mapError, QStringLiteral(QT_TRANSLATE_NOOP("records", "Opening")));
        }
        sqlite3* engine = engineOf(connection);
        if (engine && !addSearchRowFunctions(engine)) {
            const int code = sqlite3_errcode(engine);
            const QString why = QString::fromUtf8(sqlite3_errmsg(engine));
            db = QSqlDatabase();
            release(connection);
            throw Failure(err::DatabaseBase + (code & 0xFF),
                          FailedOnRegister(QStringLiteral(QT_TRANSLATE_NOOP("records", "Opening")),
                                           where(), why));
        }
        return connection;
    }

    void release(const QString& connection) noexcept override {
        {
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            if (db.isOpen()) {
                db.close(); // a row begun with AddNew but not updated is simply dropped
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }

    QString keyColumn() const override { return QStringLiteral("rowid"); }
    bool searchRowFunctions(const QString& connection) const override {
        return engineOf(connection) != nullptr;
    }

    // The statement stepped by SQLite itself: its values are read as they are asked for, not
    // each converted for Qt SQL on every step.
    std::unique_ptr<RowReader> readQuery(const QString& connection, const QString& sql,
                                         const QVariantList& values,
                                         const QString& what) const override {
        sqlite3* engine = engineOf(connection);
        if (!engine) {
            return Engine::readQuery(connection, sql, values, what);
        }
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        int rc =
            sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &statement, nullptr);
        for (int i = 0; rc == SQLITE_OK && i < int(values.size()); ++i) {
            const QVariant& value = values[i];
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
                break;
            default:
                if (value.isNull()) {
                    rc = sqlite3_bind_null(statement, i + 1);
                } else {
                    const QByteArray bound = value.toString().toUtf8();
                    rc = sqlite3_bind_text(statement, i + 1, bound.constData(), int(bound.size()),
                                           SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(engine));
            sqlite3_finalize(statement);
            throw Failure(err::DatabaseBase + (rc & 0xFF), FailedOnRegister(what, where(), why));
        }
        return std::make_unique<SqliteReader>(statement, where());
    }

    std::unique_ptr<RowReader> readAfter(const QString& connection, const QString& selected,
                                         qint64 after, qint64 skip) const override {
        QString sql =
            QStringLiteral("SELECT %1 FROM dogdata WHERE rowid > ? ORDER BY rowid").arg(selected);
        if (skip > 0) {
            sql += QStringLiteral(" LIMIT -1 OFFSET ?");
        }
        sqlite3* engine = engineOf(connection);
        if (!engine) {
            throw Failure(err::Internal,
                          QCoreApplication::translate(
                              "records", "The register %1 cannot be read: no database engine")
                              .arg(where()));
        }
        sqlite3_stmt* statement = prepareEngine(engine, sql.toUtf8());
        sqlite3_bind_int64(statement, 1, after);
        if (skip > 0) {
            sqlite3_bind_int64(statement, 2, skip);
        }
        return std::make_unique<SqliteReader>(statement, where());
    }

    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString insertTail() const override { return QString(); }
    qint64 insertedFileNumber(QSqlQuery& statement) const override {
        return statement.lastInsertId().toLongLong();
    }
    // BEGIN IMMEDIATE holds the whole file for the write already.
    QString lockRowTail() const override { return QString(); }
    bool reachesRowsByFileNumber() const override { return false; }

    std::vector<RowRef> rowsWithText(const QString& connection, const QString& column,
                                     const QString& text) const override {
        sqlite3* engine = engineOf(connection);
        if (!engine) {
            throw Failure(err::Internal,
                          QCoreApplication::translate(
                              "records", "The register %1 cannot be read: no database engine")
                              .arg(where()));
        }
        // Every statement below reads the same state of the register: one read transaction,
        // unless the connection is inside one already.
        std::optional<Transaction> snapshot;
        if (sqlite3_get_autocommit(engine)) {
            snapshot.emplace(*this, connection,
                             QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")),
                             QStringLiteral("BEGIN"));
        }

        // Exact comparison, letter case included, as the listing compares names.
        std::vector<RowRef> rows;
        {
            sqlite3_stmt* statement = prepareEngine(
                engine,
                QStringLiteral("SELECT rowid FROM dogdata WHERE %1 = ?1 COLLATE BINARY ORDER BY "
                               "rowid")
                    .arg(column)
                    .toUtf8());
            const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
            const QByteArray bytes = text.toUtf8();
            sqlite3_bind_text(statement, 1, bytes.isNull() ? "" : bytes.constData(),
                              int(bytes.size()), SQLITE_TRANSIENT);
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                rows.push_back({-1, sqlite3_column_int64(statement, 0)});
            }
            if (rc != SQLITE_DONE) {
                SqliteReader::fail(rc, QString::fromUtf8(sqlite3_errmsg(engine)), where());
            }
        }
        if (rows.empty()) {
            if (snapshot) {
                snapshot->commit();
            }
            return rows;
        }

        // A row's position is the number of rows before it. The store counts them without
        // reading any column: for the first match from whichever end of the register lies
        // nearer, then only the rows between one match and the next.
        const qint64 first = rows.front().fileNumber;
        const qint64 lowest = countRows(engine, "SELECT min(rowid) FROM dogdata");
        const qint64 highest = countRows(engine, "SELECT max(rowid) FROM dogdata");
        if (first - lowest <= highest - first) {
            rows.front().position =
                countRows(engine, "SELECT count(*) FROM dogdata WHERE rowid < ?1", first);
        } else {
            const qint64 total = countRows(engine, "SELECT count(*) FROM dogdata");
            rows.front().position =
                total - countRows(engine, "SELECT count(*) FROM dogdata WHERE rowid >= ?1", first);
        }
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const qint64 previous = rows[i - 1].fileNumber;
            const qint64 between =
                countRows(engine, "SELECT count(*) FROM dogdata WHERE rowid > ?1 AND rowid < ?2",
                          previous, rows[i].fileNumber);
            rows[i].position = rows[i - 1].position + 1 + between;
        }
        if (snapshot) {
            snapshot->commit();
        }
        return rows;
    }

    QString nameIndexStatement(const QString& column) const override {
        return NameIndexDefinition(column);
    }

    QString tableExistsStatement() const override {
        return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?");
    }
    // A kept copy is named by its rowid.
    QString archiveKeyColumn() const override { return QStringLiteral("rowid"); }
    QString fileNumberType() const override { return QStringLiteral("INTEGER"); }
    QString archiveKeyDefinition() const override { return QString(); }
    QString keepFileNumberClause() const override { return QString(); }
    // BEGIN IMMEDIATE holds the whole file for the write; sqlite_sequence, SQLite's counter
    // of AUTOINCREMENT numbers, follows every number written and is part of the transaction.
    QString holdFileNumbersStatement() const override { return QString(); }
    QString highestFileNumberGivenStatement() const override {
        return QStringLiteral(
            "SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'dogdata'), 0)");
    }
    QString raiseFileNumbersStatement(qint64) const override { return QString(); }

    QString identityKeyDefinition(const QString& column) const override {
        return column + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // The pictures are the files of the picture folder.
    bool keepsPictures() const override { return false; }
    QString bytesType() const override { return QStringLiteral("BLOB"); }
    // The version is the file's user_version, kept in its header and written with the
    // transaction that sets it.
    int storedSchemaVersion(const QString& connection) const override {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
            throw failure(query.lastError(), QStringLiteral(QT_TRANSLATE_NOOP(
                                                 "records", "Reading the schema version")));
        }
        return query.value(0).toInt();
    }
    // A plain table, scanned fast for the list's count and sums and for searches of one or two
    // characters, and beside it <table>_text, an FTS5 index of its body with the trigram
    // tokenizer (its texts are the plain table's), kept by triggers in the statement that writes
    // the row.
    QStringList searchTableStatements(const QString& table) const override {
        return {QStringLiteral("CREATE TABLE %1 (file_num INTEGER PRIMARY KEY, body TEXT NOT NULL, "
                               "name TEXT NOT NULL, cost REAL, price REAL, entered TEXT NOT NULL, "
                               "sold INTEGER NOT NULL)")
                    .arg(table),
                QStringLiteral("CREATE INDEX %1_name ON %1 (name)").arg(table),
                QStringLiteral("CREATE VIRTUAL TABLE %1_text USING fts5(body, content = '%1', "
                               "content_rowid = 'file_num', tokenize = 'trigram')")
                    .arg(table),
                QStringLiteral("CREATE TRIGGER %1_added AFTER INSERT ON %1 BEGIN INSERT INTO "
                               "%1_text (rowid, body) VALUES (new.file_num, new.body); END")
                    .arg(table),
                QStringLiteral("CREATE TRIGGER %1_removed AFTER DELETE ON %1 BEGIN INSERT INTO "
                               "%1_text (%1_text, rowid, body) VALUES ('delete', old.file_num, "
                               "old.body); END")
                    .arg(table),
                QStringLiteral("CREATE TRIGGER %1_changed AFTER UPDATE ON %1 BEGIN INSERT INTO "
                               "%1_text (%1_text, rowid, body) VALUES ('delete', old.file_num, "
                               "old.body); INSERT INTO %1_text (rowid, body) VALUES (new.file_num, "
                               "new.body); END")
                    .arg(table)};
    }
    QStringList searchIndexFillStatements(const QString& table) const override {
        return {QStringLiteral("INSERT INTO %1_text (%1_text) VALUES ('rebuild')").arg(table)};
    }
    QStringList dropSearchTableStatements(const QString& table) const override {
        return {QStringLiteral("DROP TABLE IF EXISTS %1_text").arg(table),
                QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)};
    }
    // A word of three or more characters is looked up as a phrase of its trigrams, which
    // reads the index alone, and the row's text checked after; a shorter one has no trigram, and
    // the plain table's texts are read. The texts and the word are both case-folded already, so
    // the check is a plain search for the word in the text (instr), several times cheaper than
    // LIKE with its wildcards.
    QString searchWordCondition(const QString& table, const QString& alias, const QString& word,
                                QVariantList& values) const override {
        const QString contains = QStringLiteral("instr(%1.body, ?) > 0").arg(alias);
        if (word.toUcs4().size() < 3) {
            values << word;
            return contains;
        }
        QString phrase = word;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        values << QLatin1Char('"') + phrase + QLatin1Char('"') << word;
        return QStringLiteral("%2.file_num IN (SELECT rowid FROM %1_text WHERE %1_text MATCH ?) "
                              "AND ")
                   .arg(table, alias) +
               contains;
    }

    QStringList schemaVersionStatements(int version) const override {
        return {QStringLiteral("PRAGMA user_version = %1").arg(version)};
    }

    Failure failure(const QSqlError& error, const QString& what) const override {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        QString text = error.databaseText();
        if (text.isEmpty()) {
            text = error.driverText();
        }
        return Failure(err::DatabaseBase + (ok ? (code & 0xFF) : 0),
                       FailedOnRegister(what, where(), text));
    }

private:
    sqlite3_stmt* prepareEngine(sqlite3* engine, const QByteArray& sql) const {
        sqlite3_stmt* statement = nullptr;
        const int rc =
            sqlite3_prepare_v2(engine, sql.constData(), int(sql.size()), &statement, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(engine));
            sqlite3_finalize(statement);
            SqliteReader::fail(rc, why, where());
        }
        return statement;
    }

    // The one number a counting statement gives, with the bounds it has bound as ?1 and ?2.
    qint64 countRows(sqlite3* engine, const char* sql, qint64 bound1 = 0, qint64 bound2 = 0) const {
        sqlite3_stmt* statement = prepareEngine(engine, QByteArray(sql));
        const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
        const int bounds = sqlite3_bind_parameter_count(statement);
        if (bounds >= 1) {
            sqlite3_bind_int64(statement, 1, bound1);
        }
        if (bounds >= 2) {
            sqlite3_bind_int64(statement, 2, bound2);
        }
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) {
            SqliteReader::fail(rc, QString::fromUtf8(sqlite3_errmsg(engine)), where());
        }
        return sqlite3_column_int64(statement, 0);
    }

    QString m_path;
};

} // namespace

std::unique_ptr<Engine> SqliteEngineFor(const QString& registerPath) {
    return std::make_unique<SqliteEngine>(registerPath);
}

} // namespace store
