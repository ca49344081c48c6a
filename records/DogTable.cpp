#include "records/DogTable.h"

#include "core/Failure.h"
#include "records/Record.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

using core::Failure;
namespace err = core::err;

namespace records {

namespace {

std::atomic<int> connectionCounter{0};

QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Opens SQLite so that a missing file is an error instead of a new, empty register, and
// waits a few seconds for another copy of the program to finish its write.
QString databaseUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

const QString ConnectOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");

// How much of the register file is read through a memory map: a register of a million dogs.
constexpr qint64 MemoryMapBytes = 256LL * 1024 * 1024;

} // namespace

// The engine's own handle of a Qt SQL connection, for reading rows without Qt's per-value
// conversions (the walk over a whole register is the one place where that matters).
sqlite3* engineOf(const QString& connection) {
    const QVariant handle = QSqlDatabase::database(connection, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        return *static_cast<sqlite3* const*>(handle.constData());
    }
    return nullptr;
}

QString PicturePath(const QString& programFolder, const QString& pictureName) {
    return programFolder + QDir::separator() + QStringLiteral("dogpic") + QDir::separator() +
           pictureName;
}

QString RegisterPath(const QString& programFolder) {
    return programFolder + QDir::separator() + QString::fromLatin1(RegisterFileName);
}

void DogTable::fail(const QSqlError& error, const QString& what) const {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    if (text.isEmpty()) {
        text = error.driverText();
    }
    throw Failure(err::DatabaseBase + (ok ? (code & 0xFF) : 0),
                  QStringLiteral("%1 failed on the register %2: %3")
                      .arg(what, QDir::toNativeSeparators(m_path), text));
}

QSqlQuery DogTable::newQuery() const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    return query;
}

void DogTable::prepare(QSqlQuery& query, const QString& sql) const {
    if (!query.prepare(sql)) {
        fail(query.lastError(), QStringLiteral("Using dogdata"));
    }
}

void DogTable::exec(QSqlQuery& query, const QString& what) const {
    if (!query.exec()) {
        fail(query.lastError(), what);
    }
}

void DogTable::execSql(const QString& sql, const QString& what) const {
    QSqlQuery query = newQuery();
    if (!query.exec(sql)) {
        fail(query.lastError(), what);
    }
}

void DogTable::requireOpen() const {
    if (!m_open) {
        throw Failure(err::Internal, QStringLiteral("The register is not open"));
    }
}

void DogTable::requireCurrentRow() const {
    requireOpen();
    if (m_adding) {
        return;
    }
    if (m_eof || m_deleted) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("There is no current dog in the register %1 (past the last "
                                     "row, or the row was deleted)")
                          .arg(QDir::toNativeSeparators(m_path)));
    }
}

void DogTable::Open(const QString& programFolder, int columnsRead) {
    Close();
    m_path = RegisterPath(programFolder);
    m_connection = QStringLiteral("ziduvo-dogtable-%1").arg(++connectionCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(databaseUri(m_path));
        db.setConnectOptions(ConnectOptions);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            if (!QFileInfo::exists(m_path)) {
                throw Failure(err::DatabaseBase + 14,
                              QStringLiteral("The register %1 was not found")
                                  .arg(QDir::toNativeSeparators(m_path)));
            }
            fail(error, QStringLiteral("Opening"));
        }
    }
    m_open = true;
    try {
        // Reading the register through a memory map spares a system call per page, which is
        // most of what a walk over every dog costs. The engine keeps its locking as without.
        execSql(QStringLiteral("PRAGMA mmap_size = %1").arg(MemoryMapBytes),
                QStringLiteral("Opening"));
        m_selected = QStringLiteral("*");
        selectAfter(-1);
        m_columns.clear();
        for (int i = 0; i < sqlite3_column_count(m_reader); ++i) {
            m_columns << QString::fromUtf8(sqlite3_column_name(m_reader, i));
        }
        m_columnsRead = int(m_columns.size());
        if (columnsRead < m_columnsRead) {
            // The names are known now: start over, reading only the leading columns.
            m_columnsRead = std::max(columnsRead, 1);
            QStringList leading;
            for (int i = 0; i < m_columnsRead; ++i) {
                leading << quoted(m_columns[i]);
            }
            m_selected = leading.join(QLatin1Char(','));
            selectAfter(-1);
        }
        fetchNext();
    } catch (...) {
        Close();
        throw;
    }
}

void DogTable::Close() noexcept {
    if (!m_open) {
        return;
    }
    finalizeReader();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen()) {
            db.close(); // a row begun with AddNew but not updated is simply dropped
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
    m_adding = false;
    m_eof = true;
    m_row.clear();
}

// Starts reading the rows whose file number lies above rowid, in file-number order, passing
// over the first skip of them.
void DogTable::selectAfter(qint64 rowid, qint64 skip) {
    finalizeReader();
    QString sql =
        QStringLiteral("SELECT %1 FROM dogdata WHERE rowid > ? ORDER BY rowid").arg(m_selected);
    if (skip > 0) {
        sql += QStringLiteral(" LIMIT -1 OFFSET ?");
    }
    sqlite3* engine = engineOf(m_connection);
    if (!engine) {
        throw Failure(err::Internal,
                      QStringLiteral("The register %1 cannot be read: no database engine")
                          .arg(QDir::toNativeSeparators(m_path)));
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(engine));
        sqlite3_finalize(statement);
        failEngine(rc, why);
    }
    sqlite3_bind_int64(statement, 1, rowid);
    if (skip > 0) {
        sqlite3_bind_int64(statement, 2, skip);
    }
    m_reader = statement;
}

void DogTable::finalizeReader() noexcept {
    if (m_reader) {
        sqlite3_finalize(m_reader);
        m_reader = nullptr;
    }
}

void DogTable::failEngine(int code, const QString& why) const {
    throw Failure(err::DatabaseBase + (code & 0xFF),
                  QStringLiteral("Reading dogdata failed on the register %1: %2")
                      .arg(QDir::toNativeSeparators(m_path), why));
}

QVariant DogTable::readerValue(int ordinal) const {
    switch (sqlite3_column_type(m_reader, ordinal)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_reader, ordinal)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_reader, ordinal));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_reader, ordinal));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_reader, ordinal)));
    }
    }
}

QByteArrayView DogTable::textOf(int ordinal) const {
    if (m_reader && ordinal < m_columnsRead && m_dirty.empty() && !m_adding) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_reader, ordinal));
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_reader, ordinal))
                    : QByteArrayView();
    }
    const QVariant value = Field(ordinal);
    if (value.isNull()) {
        return QByteArrayView();
    }
    m_text = value.toString().toUtf8();
    return QByteArrayView(m_text.isNull() ? "" : m_text.constData(), m_text.size());
}

sqlite3_stmt* DogTable::prepareEngine(const QByteArray& sql) const {
    sqlite3* engine = engineOf(m_connection);
    if (!engine) {
        throw Failure(err::Internal,
                      QStringLiteral("The register %1 cannot be read: no database engine")
                          .arg(QDir::toNativeSeparators(m_path)));
    }
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(engine, sql.constData(), int(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(engine));
        sqlite3_finalize(statement);
        failEngine(rc, why);
    }
    return statement;
}

// The one number a counting statement gives, with the bounds it has bound as ?1 and ?2.
qint64 DogTable::countRows(const char* sql, qint64 bound1, qint64 bound2) const {
    sqlite3_stmt* statement = prepareEngine(QByteArray(sql));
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
        failEngine(rc, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))));
    }
    return sqlite3_column_int64(statement, 0);
}

std::vector<RowRef> DogTable::RowsWithText(int ordinal, const QString& text) {
    requireOpen();
    if (ordinal < 0 || ordinal >= m_columns.size()) {
        throw Failure(err::BadColumn, QStringLiteral("The register %1 has no column %2")
                                          .arg(QDir::toNativeSeparators(m_path))
                                          .arg(ordinal));
    }
    // Every statement below reads the same state of the register: one read transaction.
    sqlite3* engine = engineOf(m_connection);
    const bool ownTransaction = engine && sqlite3_get_autocommit(engine);
    if (ownTransaction) {
        sqlite3_exec(engine, "BEGIN", nullptr, nullptr, nullptr);
    }
    const auto end = qScopeGuard([&] {
        if (ownTransaction) {
            sqlite3_exec(engine, "COMMIT", nullptr, nullptr, nullptr);
        }
    });

    // Exact comparison, letter case included, as the listing compares names.
    std::vector<RowRef> rows;
    {
        sqlite3_stmt* statement = prepareEngine(
            QStringLiteral("SELECT rowid FROM dogdata WHERE %1 = ?1 COLLATE BINARY ORDER BY rowid")
                .arg(quoted(m_columns[ordinal]))
                .toUtf8());
        const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(statement, 1, bytes.isNull() ? "" : bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            rows.push_back({-1, sqlite3_column_int64(statement, 0)});
        }
        if (rc != SQLITE_DONE) {
            failEngine(rc, QString::fromUtf8(sqlite3_errmsg(engine)));
        }
    }
    if (rows.empty()) {
        return rows;
    }

    // A row's position is the number of rows before it. The store counts them without reading
    // any column: for the first match from whichever end of the register lies nearer, then
    // only the rows between one match and the next.
    const qint64 first = rows.front().fileNumber;
    const qint64 lowest = countRows("SELECT min(rowid) FROM dogdata");
    const qint64 highest = countRows("SELECT max(rowid) FROM dogdata");
    if (first - lowest <= highest - first) {
        rows.front().position = countRows("SELECT count(*) FROM dogdata WHERE rowid < ?1", first);
    } else {
        const qint64 total = countRows("SELECT count(*) FROM dogdata");
        rows.front().position =
            total - countRows("SELECT count(*) FROM dogdata WHERE rowid >= ?1", first);
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const qint64 previous = rows[i - 1].fileNumber;
        const qint64 between =
            countRows("SELECT count(*) FROM dogdata WHERE rowid > ?1 AND rowid < ?2", previous,
                      rows[i].fileNumber);
        rows[i].position = rows[i - 1].position + 1 + between;
    }
    return rows;
}

void DogTable::fetchNext() {
    m_deleted = false;
    m_edit.clear(); // edits not stored with Update are dropped when the cursor moves
    m_dirty.clear();
    const int rc = sqlite3_step(m_reader);
    if (rc == SQLITE_ROW) {
        m_eof = false;
        m_rowid = sqlite3_column_int64(m_reader, 0);
        return;
    }
    m_eof = true;
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_reader)));
        finalizeReader();
        failEngine(rc, why);
    }
    finishReading();
}

// Keeps the current row in memory and lets go of the reading statement, so that a write or
// a message box does not hold a read lock on the file.
void DogTable::finishReading() {
    if (!m_reader) {
        return;
    }
    if (!m_eof) {
        const int n = m_columnsRead;
        m_row.assign(std::size_t(n), QVariant());
        for (int i = 0; i < n; ++i) {
            m_row[std::size_t(i)] = readerValue(i);
        }
    }
    finalizeReader();
}

void DogTable::loadRow(qint64 rowid) {
    QSqlQuery query = newQuery();
    prepare(query, QStringLiteral("SELECT * FROM dogdata WHERE rowid = ?"));
    query.addBindValue(rowid);
    exec(query, QStringLiteral("Reading dogdata"));
    m_deleted = false;
    m_edit.clear();
    m_dirty.clear();
    if (!query.next()) {
        m_eof = true;
        m_row.clear();
        return;
    }
    const int n = query.record().count();
    m_row.assign(std::size_t(n), QVariant());
    for (int i = 0; i < n; ++i) {
        m_row[std::size_t(i)] = query.value(i);
    }
    m_rowid = rowid;
    m_eof = false;
}

void DogTable::MoveNext() {
    requireCurrentRow();
    if (m_adding) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("A new dog is being added; update it first"));
    }
    if (!m_reader) {
        selectAfter(m_rowid);
    }
    fetchNext();
}

void DogTable::Move(qint64 count) {
    if (!MoveForward(count)) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("Row position %1 lies past the last dog of the register %2")
                          .arg(count)
                          .arg(QDir::toNativeSeparators(m_path)));
    }
}

bool DogTable::MoveForward(qint64 count) {
    requireCurrentRow();
    if (count < 0) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("Cannot move %1 rows back in the register").arg(-count));
    }
    if (count == 0) {
        return true;
    }
    if (m_adding) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("A new dog is being added; update it first"));
    }
    // The store passes over the rows in between; only the row arrived at is read.
    selectAfter(m_rowid, count - 1);
    fetchNext();
    return !m_eof;
}

void DogTable::MoveLast() {
    requireOpen();
    QSqlQuery query = newQuery();
    prepare(query, QStringLiteral("SELECT max(rowid) FROM dogdata"));
    exec(query, QStringLiteral("Reading dogdata"));
    if (!query.next() || query.value(0).isNull()) {
        throw Failure(
            err::NoCurrentRow,
            QStringLiteral("The register %1 holds no dog").arg(QDir::toNativeSeparators(m_path)));
    }
    const qint64 last = query.value(0).toLongLong();
    finishReading();
    m_adding = false;
    loadRow(last);
}

bool DogTable::MoveToFileNumber(qint64 fileNumber) {
    requireOpen();
    finishReading();
    m_adding = false;
    loadRow(fileNumber);
    return !m_eof;
}

void DogTable::AddNew() {
    requireOpen();
    finishReading();
    m_adding = true;
    m_edit.assign(std::size_t(m_columns.size()), QVariant());
    m_dirty.assign(std::size_t(m_columns.size()), false);
}

QVariant DogTable::Field(int ordinal) const {
    requireCurrentRow();
    if (ordinal < 0 || ordinal >= m_columns.size()) {
        throw Failure(err::BadColumn, QStringLiteral("The register %1 has no column %2")
                                          .arg(QDir::toNativeSeparators(m_path))
                                          .arg(ordinal));
    }
    if (m_adding) {
        return m_edit[std::size_t(ordinal)];
    }
    if (!m_dirty.empty() && m_dirty[std::size_t(ordinal)]) {
        return m_edit[std::size_t(ordinal)];
    }
    if (m_reader) {
        if (ordinal >= m_columnsRead) {
            notRead(ordinal);
        }
        return readerValue(ordinal);
    }
    if (std::size_t(ordinal) >= m_row.size()) {
        notRead(ordinal);
    }
    return m_row[std::size_t(ordinal)];
}

void DogTable::notRead(int ordinal) const {
    throw Failure(err::BadColumn,
                  QStringLiteral("Column %1 of the register %2 is not read by this opening")
                      .arg(ordinal)
                      .arg(QDir::toNativeSeparators(m_path)));
}

QString DogTable::FieldText(int ordinal) const {
    const QVariant value = Field(ordinal);
    if (value.isNull()) {
        throw Failure(
            err::NullValue,
            QStringLiteral("Column %1 of file number %2 holds no value").arg(ordinal).arg(m_rowid));
    }
    return value.toString();
}

void DogTable::SetField(int ordinal, const QString& value) {
    requireCurrentRow();
    if (ordinal <= FileNumberColumn || ordinal >= m_columns.size()) {
        throw Failure(err::BadColumn,
                      QStringLiteral("Column %1 of the register %2 cannot be written")
                          .arg(ordinal)
                          .arg(QDir::toNativeSeparators(m_path)));
    }
    if (!m_adding && m_dirty.empty()) {
        finishReading();
        m_edit.assign(std::size_t(m_columns.size()), QVariant());
        m_dirty.assign(std::size_t(m_columns.size()), false);
    }
    // A null QString would be bound as a database Null; the register stores the empty text.
    m_edit[std::size_t(ordinal)] = value.isNull() ? QStringLiteral("") : value;
    m_dirty[std::size_t(ordinal)] = true;
}

void DogTable::Update() {
    requireCurrentRow();
    finishReading();
    QStringList names;
    QVariantList values;
    for (std::size_t i = 1; i < m_dirty.size(); ++i) {
        if (m_dirty[i]) {
            names << quoted(m_columns[qsizetype(i)]);
            values << m_edit[i];
        }
    }
    QSqlQuery query = newQuery();
    if (m_adding) {
        if (names.isEmpty()) {
            prepare(query, QStringLiteral("INSERT INTO dogdata DEFAULT VALUES"));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) {
                marks << QStringLiteral("?");
            }
            prepare(query, QStringLiteral("INSERT INTO dogdata (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        }
    } else {
        if (names.isEmpty()) {
            return;
        }
        QStringList sets;
        for (const QString& n : names) {
            sets << n + QStringLiteral("=?");
        }
        prepare(
            query,
            QStringLiteral("UPDATE dogdata SET %1 WHERE rowid=?").arg(sets.join(QLatin1Char(','))));
        values << m_rowid;
    }
    for (const QVariant& v : values) {
        query.addBindValue(v);
    }

    const qint64 inserted = writeOnce(query, QStringLiteral("Saving"));
    const qint64 rowid = m_adding ? inserted : m_rowid;
    m_adding = false;
    m_edit.clear();
    m_dirty.clear();
    loadRow(rowid);
}

// Runs body as one transaction of the register: committed when body returns true, undone
// entirely when it returns false or any step fails. Every write goes through here, so it is on
// disk when it returns, or not at all.
bool DogTable::inTransaction(const QString& what, const std::function<bool()>& body) {
    execSql(QStringLiteral("BEGIN IMMEDIATE"), what);
    ensureNameIndex();
    bool committed = false;
    const auto undo = qScopeGuard([&] {
        if (!committed) {
            QSqlQuery rollback = newQuery();
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
    });
    if (!body()) {
        return false;
    }
    execSql(QStringLiteral("COMMIT"), what);
    committed = true;
    return true;
}

// Runs one write of one row as a transaction of its own, before running first inside the same
// transaction. Returns the file number the store gave an added row.
qint64 DogTable::writeOnce(QSqlQuery& statement, const QString& what,
                           const std::function<void()>& before) {
    qint64 inserted = 0;
    inTransaction(what, [&] {
        if (before) {
            before();
        }
        if (!statement.exec()) {
            fail(statement.lastError(), what);
        }
        if (statement.numRowsAffected() != 1) {
            throw Failure(err::NoCurrentRow,
                          QStringLiteral("File number %1 is no longer in the register %2")
                              .arg(m_rowid)
                              .arg(QDir::toNativeSeparators(m_path)));
        }
        inserted = statement.lastInsertId().toLongLong();
        statement.finish();
        return true;
    });
    return inserted;
}

// The index that lets "Find" go straight to the dogs of one name. A register laid out before
// it existed gets it with its first write, inside that write's transaction; a read never
// writes, so a register that may only be read still opens.
void DogTable::ensureNameIndex() {
    if (m_columns.size() > NameColumn) {
        execSql(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON dogdata (%2)")
                    .arg(QString::fromLatin1(NameIndex), quoted(m_columns[NameColumn])),
                QStringLiteral("Indexing dogdata"));
    }
}

// Every column of dogdata by name, quoted and joined with commas.
QString DogTable::quotedColumns() const {
    QStringList names;
    for (const QString& column : m_columns) {
        names << quoted(column);
    }
    return names.join(QLatin1Char(','));
}

bool DogTable::hasDeletedDogsTable() const {
    QSqlQuery query = newQuery();
    prepare(query, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    query.addBindValue(QString::fromLatin1(DeletedDogsTable));
    exec(query, QStringLiteral("Reading the deleted dogs"));
    return query.next();
}

// Makes deleted_dogs with dogdata's columns and the moment of deletion; inside the deletion's
// own transaction, so a deletion that fails leaves no new table behind either.
void DogTable::ensureDeletedDogsTable() {
    QStringList columns;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        columns << quoted(m_columns[i]) + (i == FileNumberColumn ? QStringLiteral(" INTEGER")
                                                                 : QStringLiteral(" TEXT"));
    }
    columns << quoted(QString::fromLatin1(DeletedAtColumn)) + QStringLiteral(" TEXT NOT NULL");
    execSql(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                .arg(quoted(QString::fromLatin1(DeletedDogsTable)), columns.join(QLatin1Char(','))),
            QStringLiteral("Keeping the deleted dog"));
}

void DogTable::Delete(const QDateTime& moment) {
    requireCurrentRow();
    if (m_adding) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("A new dog that is not saved cannot be deleted"));
    }
    finishReading();
    const QString columnList = quotedColumns();
    const QString keep =
        QStringLiteral("INSERT INTO %1 (%2,%3) SELECT %2,? FROM dogdata WHERE rowid=?")
            .arg(quoted(QString::fromLatin1(DeletedDogsTable)), columnList,
                 quoted(QString::fromLatin1(DeletedAtColumn)));
    const QString deletedAt = moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    QSqlQuery query = newQuery();
    prepare(query, QStringLiteral("DELETE FROM dogdata WHERE rowid=?"));
    query.addBindValue(m_rowid);
    writeOnce(query, QStringLiteral("Deleting"), [&] {
        ensureDeletedDogsTable();
        QSqlQuery copy = newQuery();
        prepare(copy, keep);
        copy.addBindValue(deletedAt);
        copy.addBindValue(m_rowid);
        exec(copy, QStringLiteral("Keeping the deleted dog"));
    });
    m_edit.clear();
    m_dirty.clear();
    m_deleted = true;
}

std::vector<DeletedDog> DogTable::DeletedDogs() {
    requireOpen();
    finishReading();
    std::vector<DeletedDog> dogs;
    if (!hasDeletedDogsTable()) {
        return dogs;
    }
    QSqlQuery query = newQuery();
    prepare(query,
            QStringLiteral("SELECT rowid,%1,%2,%3 FROM %4 ORDER BY %3 DESC, rowid DESC")
                .arg(quoted(m_columns.value(FileNumberColumn)), quoted(m_columns.value(NameColumn)),
                     quoted(QString::fromLatin1(DeletedAtColumn)),
                     quoted(QString::fromLatin1(DeletedDogsTable))));
    exec(query, QStringLiteral("Reading the deleted dogs"));
    while (query.next()) {
        DeletedDog dog;
        dog.archiveId = query.value(0).toLongLong();
        dog.fileNumber = query.value(1).toLongLong();
        dog.name = query.value(2).toString();
        dog.deletedAt =
            QDateTime::fromString(query.value(3).toString(), Qt::ISODateWithMs).toLocalTime();
        dogs.push_back(dog);
    }
    return dogs;
}

DogTable::Recovery DogTable::Recover(qint64 archiveId) {
    requireOpen();
    finishReading();
    m_adding = false;
    const QString what = QStringLiteral("Recovering");
    if (!hasDeletedDogsTable()) {
        return Recovery::NotKept;
    }
    const QString columnList = quotedColumns();
    const QString archive = quoted(QString::fromLatin1(DeletedDogsTable));

    Recovery result = Recovery::Recovered;
    qint64 fileNumber = 0;
    inTransaction(what, [&] {
        QSqlQuery kept = newQuery();
        prepare(kept, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                          .arg(quoted(m_columns.value(FileNumberColumn)), archive));
        kept.addBindValue(archiveId);
        exec(kept, what);
        if (!kept.next()) {
            result = Recovery::NotKept;
            return false;
        }
        fileNumber = kept.value(0).toLongLong();
        kept.finish();

        // File numbers are never given twice, but a register brought back from a backup can
        // hold the number again: then nothing changes.
        QSqlQuery taken = newQuery();
        prepare(taken, QStringLiteral("SELECT 1 FROM dogdata WHERE rowid=?"));
        taken.addBindValue(fileNumber);
        exec(taken, what);
        if (taken.next()) {
            result = Recovery::NumberTaken;
            return false;
        }
        taken.finish();

        QSqlQuery back = newQuery();
        prepare(back, QStringLiteral("INSERT INTO dogdata (%1) SELECT %1 FROM %2 WHERE rowid=?")
                          .arg(columnList, archive));
        back.addBindValue(archiveId);
        exec(back, what);
        back.finish();
        QSqlQuery forget = newQuery();
        prepare(forget, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(archive));
        forget.addBindValue(archiveId);
        exec(forget, what);
        forget.finish();
        return true;
    });
    if (result != Recovery::Recovered) {
        return result;
    }
    loadRow(fileNumber);
    return Recovery::Recovered;
}

void OpenDogTable(DogTable& table, const QString& programFolder, int columnsRead) {
    table.Open(programFolder, columnsRead);
}

void CloseDogTable(DogTable& table) noexcept {
    table.Close();
}

bool CreateRegister(const QString& path) {
    if (QFileInfo::exists(path)) {
        return false;
    }
    const QString name = QStringLiteral("ziduvo-create-%1").arg(++connectionCounter);
    bool ok = false;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral(
                "CREATE TABLE dogdata ("
                " file_num INTEGER PRIMARY KEY AUTOINCREMENT,"
                " dog_name TEXT, height TEXT, weight TEXT, buy_cost TEXT, description TEXT,"
                " picture TEXT, size_class TEXT, age TEXT, breed TEXT, kind TEXT, country TEXT,"
                " entry_date TEXT, entry_time TEXT, sale_price TEXT)"));
            ok = ok && query.exec(QStringLiteral("CREATE INDEX %1 ON dogdata (dog_name)")
                                      .arg(QString::fromLatin1(NameIndex)));
            if (!ok) {
                why = query.lastError().text();
            }
            db.close();
        } else {
            why = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        throw Failure(err::DatabaseBase, QStringLiteral("Could not make the register %1: %2")
                                             .arg(QDir::toNativeSeparators(path), why));
    }
    return true;
}

} // namespace records

namespace records {

bool MoveToListedRow(DogTable& table, const RowRef& ref) {
    if (ref.position < 0 || table.Eof()) {
        return false;
    }
    if (!table.MoveForward(ref.position)) {
        return false;
    }
    const QVariant fileNumber = table.Field(FileNumberColumn);
    return !fileNumber.isNull() && fileNumber.toLongLong() == ref.fileNumber;
}

bool MoveToListedEntry(DogTable& table, const Module1& module, int index) {
    return index >= 0 && std::size_t(index) < module.rowPositions.size() &&
           MoveToListedRow(table, module.rowPositions[std::size_t(index)]);
}

} // namespace records
