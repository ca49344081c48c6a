#include "records/DogTable.h"
#include "records/DogListQuery.h"

#include "core/Failure.h"
#include "records/DogRecord.h"
#include "store/Engine.h"
#include "store/Record.h"
#include "store/RegisterShape.h"
#include "store/Schema.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <atomic>

using core::Failure;
namespace err = core::err;

namespace records {

using namespace store;

namespace {

std::atomic<int> connectionCounter{0};

QString quoted(const QString& identifier) {
    return QuotedName(identifier);
}

} // namespace

DogTable::DogTable() = default;

DogTable::~DogTable() {
    Close();
}

void DogTable::fail(const QSqlError& error, const QString& what) const {
    throw m_engine->failure(error, what);
}

QSqlQuery DogTable::newQuery() const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    return query;
}

void DogTable::prepare(QSqlQuery& query, const QString& sql) const {
    if (!query.prepare(sql)) {
        fail(query.lastError(), QStringLiteral(QT_TRANSLATE_NOOP("records", "Using dogdata")));
    }
}

void DogTable::exec(QSqlQuery& query, const QString& what) const {
    m_engine->sendDeferred(m_connection, what);
    if (!query.exec()) {
        fail(query.lastError(), what);
    }
}

// Runs sql with values bound in their order: prepared and bound where a statement is a call,
// sent whole (one round trip) where it goes to a server.
void DogTable::run(QSqlQuery& query, const QString& sql, const QVariantList& values,
                   const QString& what) const {
    if (m_engine->statementsCostRoundTrips()) {
        m_engine->execute(query, sql, values, what);
        return;
    }
    prepare(query, sql);
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    exec(query, what);
}

void DogTable::execSql(const QString& sql, const QString& what) const {
    m_engine->sendDeferred(m_connection, what);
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
    readFirst();
    if (m_adding) {
        return;
    }
    if (m_eof || m_deleted) {
        throw Failure(err::NoCurrentRow,
                      QStringLiteral("There is no current dog in the register %1 (past the last "
                                     "row, or the row was deleted)")
                          .arg(m_path));
    }
}

void DogTable::Open(const QString& dataFolder, int columnsRead) {
    Close();
    m_engine = EngineFor(dataFolder);
    m_path = m_engine->where();
    m_connection = m_engine->acquire();
    m_open = true;
    if (m_engine->dogColumnsAsLaidOut()) {
        // The names are known without asking: the first row is read when the cursor is first
        // used where it stands, and not at all when it is first moved elsewhere.
        m_columns = DogColumnNames();
        m_columnsRead = std::clamp(columnsRead, 1, int(m_columns.size()));
        QStringList leading;
        for (int i = 0; i < m_columnsRead; ++i) {
            leading << quoted(m_columns[i]);
        }
        m_selected = m_columnsRead == m_columns.size() ? QStringLiteral("*")
                                                       : leading.join(QLatin1Char(','));
        m_adding = false;
        m_eof = false;
        m_firstUnread = true;
        return;
    }
    try {
        m_selected = QStringLiteral("*");
        selectAfter(-1);
        m_columns = m_reader->columnNames();
        m_columnsRead = int(m_columns.size());
        if (columnsRead < m_columnsRead) {
            // The names are known now: start over, reading only the leading columns.
            m_columnsRead = std::max(columnsRead, 1);
            QStringList leading;
            for (int i = 0; i < m_columnsRead; ++i) {
                leading << quoted(m_columns[i]);
            }
            m_selected = leading.join(QLatin1Char(','));
            // The first row is read whole already; a reader that can reads only the leading
            // columns of the rows after it.
            if (!m_reader->narrow(m_selected)) {
                selectAfter(-1);
            }
        }
        fetchNext();
    } catch (...) {
        Close();
        throw;
    }
}

void DogTable::OpenForStatements(const QString& dataFolder) {
    std::unique_ptr<Engine> engine = EngineFor(dataFolder);
    if (!engine->dogColumnsAsLaidOut()) {
        Open(dataFolder, 1);
        return;
    }
    Close();
    m_engine = std::move(engine);
    m_path = m_engine->where();
    m_connection = m_engine->acquire();
    m_open = true;
    m_columns = DogColumnNames();
    m_selected = QStringLiteral("*");
    m_columnsRead = int(m_columns.size());
    m_adding = false;
    m_eof = true;
    m_row.clear();
}

void DogTable::readFirst() const {
    if (!m_firstUnread) {
        return;
    }
    auto& self = const_cast<DogTable&>(*this);
    self.m_firstUnread = false;
    self.selectAfter(-1);
    self.fetchNext();
}

void DogTable::Close() noexcept {
    m_firstUnread = false;
    if (!m_open) {
        return;
    }
    finalizeReader();
    m_engine->release(m_connection); // a row begun with AddNew but not updated is dropped
    m_open = false;
    m_adding = false;
    m_eof = true;
    m_row.clear();
}

// Starts reading the rows whose file number lies above rowid, in file-number order, passing
// over the first skip of them.
void DogTable::selectAfter(qint64 rowid, qint64 skip) {
    finalizeReader();
    m_reader = m_engine->readAfter(m_connection, m_selected, rowid, skip);
}

void DogTable::finalizeReader() noexcept {
    m_reader.reset();
}

QVariant DogTable::readerValue(int ordinal) const {
    return m_reader->value(ordinal);
}

QByteArrayView DogTable::textOf(int ordinal) const {
    if (m_reader && ordinal < m_columnsRead && m_dirty.empty() && !m_adding) {
        return m_reader->text(ordinal);
    }
    const QVariant value = Field(ordinal);
    if (value.isNull()) {
        return QByteArrayView();
    }
    m_text = value.toString().toUtf8();
    return QByteArrayView(m_text.isNull() ? "" : m_text.constData(), m_text.size());
}

void DogTable::readRest() {
    readFirst();
    if (m_reader) {
        m_reader->readRest();
    }
}

std::vector<RowRef> DogTable::RowsWithText(int ordinal, const QString& text) {
    requireOpen();
    if (ordinal < 0 || ordinal >= m_columns.size()) {
        throw Failure(err::BadColumn,
                      QStringLiteral("The register %1 has no column %2").arg(m_path).arg(ordinal));
    }
    // The current row stays where it is, kept in memory: the reading statement is let go so
    // that the connection is free for the statements that find the rows.
    finishReading();
    return m_engine->rowsWithText(m_connection, quoted(m_columns[ordinal]), text);
}

void DogTable::fetchNext() {
    m_deleted = false;
    m_edit.clear(); // edits not stored with Update are dropped when the cursor moves
    m_dirty.clear();
    bool found = false;
    try {
        found = m_reader->next();
    } catch (...) {
        m_eof = true;
        finalizeReader();
        throw;
    }
    if (found) {
        m_eof = false;
        m_rowid = m_reader->value(0).toLongLong();
        return;
    }
    m_eof = true;
    finishReading();
}

// Keeps the current row in memory and lets go of the reading statement, so that a write or
// a message box does not hold a read lock on the register.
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
    m_engine->execute(
        query, QStringLiteral("SELECT * FROM dogdata WHERE %1 = ?").arg(m_engine->keyColumn()),
        {rowid}, QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")));
    takeRow(query, rowid, query.record().count());
}

// Makes the next row of query, of the dog rowid, the current row: its first `columns` columns.
// False, and at the end, when query has no row.
bool DogTable::takeRow(QSqlQuery& query, qint64 rowid, int columns) {
    m_deleted = false;
    m_edit.clear();
    m_dirty.clear();
    if (!query.next()) {
        m_eof = true;
        m_row.clear();
        return false;
    }
    m_row.assign(std::size_t(columns), QVariant());
    for (int i = 0; i < columns; ++i) {
        m_row[std::size_t(i)] = query.value(i);
    }
    m_rowid = rowid;
    m_eof = false;
    return true;
}

// The row of fileNumber with, after its columns, the count of the rows from `from` up to it.
bool DogTable::loadRowCounting(qint64 from, qint64 fileNumber, qint64 position) {
    finishReading();
    m_adding = false;
    QSqlQuery query = newQuery();
    run(query,
        QStringLiteral("SELECT *, (SELECT count(*) FROM dogdata WHERE %1 >= ? AND "
                       "%1 < ?) FROM dogdata WHERE %1 = ?")
            .arg(m_engine->keyColumn()),
        {from, fileNumber, fileNumber},
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")));
    const int columns = query.record().count() - 1;
    if (!takeRow(query, fileNumber, columns)) {
        return false;
    }
    if (m_columns.isEmpty()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < columns; ++i) {
            m_columns << record.fieldName(i);
        }
        m_columnsRead = columns;
        m_selected = QStringLiteral("*");
    }
    return query.value(columns).toLongLong() == position;
}

// After a write was stored but its row could not be read back: the row as written is the
// current row, so its file number can still be reported.
void DogTable::keepWrittenRow(qint64 rowid, std::vector<QVariant> row) {
    if (row.empty()) {
        row.push_back(rowid);
    }
    m_row = std::move(row);
    m_rowid = rowid;
    m_eof = false;
    m_deleted = false;
    m_edit.clear();
    m_dirty.clear();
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
                          .arg(m_path));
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
    m_firstUnread = false;
    QSqlQuery query = newQuery();
    run(query, QStringLiteral("SELECT max(%1) FROM dogdata").arg(m_engine->keyColumn()), {},
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")));
    if (!query.next() || query.value(0).isNull()) {
        throw Failure(
            err::NoCurrentRow,
            QCoreApplication::translate("records", "The register %1 holds no dog").arg(m_path));
    }
    const qint64 last = query.value(0).toLongLong();
    finishReading();
    m_adding = false;
    loadRow(last);
}

bool DogTable::MoveToFileNumber(qint64 fileNumber) {
    requireOpen();
    m_firstUnread = false;
    finishReading();
    m_adding = false;
    loadRow(fileNumber);
    return !m_eof;
}

bool DogTable::MoveToListedPosition(qint64 position, qint64 fileNumber) {
    if (m_firstUnread && m_engine->reachesRowsByFileNumber()) {
        // From the first row, unread: every row before it counts.
        m_firstUnread = false;
        return loadRowCounting(std::numeric_limits<qint64>::min(), fileNumber, position);
    }
    requireCurrentRow();
    if (!m_engine->reachesRowsByFileNumber()) {
        if (!MoveForward(position)) {
            return false;
        }
        const QVariant number = Field(FileNumberColumn);
        return !number.isNull() && number.toLongLong() == fileNumber;
    }
    // The row by its file number, then its position: the rows from the current one up to it.
    const qint64 from = m_rowid;
    if (fileNumber < from) {
        return false;
    }
    return loadRowCounting(from, fileNumber, position);
}

bool DogTable::MoveToListedRow(const RowRef& ref) {
    if (ref.position < 0) {
        return false;
    }
    // Still on the first row, unread: the listed row is read at once.
    if (!(m_firstUnread && m_engine->reachesRowsByFileNumber()) && Eof()) {
        return false;
    }
    return MoveToListedPosition(ref.position, ref.fileNumber);
}

bool DogTable::OpenAtListedRow(const QString& dataFolder, const RowRef& ref) {
    if (ref.position < 0) {
        Open(dataFolder);
        return false;
    }
    if (!EngineFor(dataFolder)->reachesRowsByFileNumber()) {
        Open(dataFolder);
        return MoveToListedRow(ref);
    }
    Close();
    m_engine = EngineFor(dataFolder);
    m_path = m_engine->where();
    m_connection = m_engine->acquire();
    m_open = true;
    m_columns.clear();
    try {
        // Straight to the row, counting the rows before it: from the lowest file number there
        // can be, every row before it.
        if (loadRowCounting(std::numeric_limits<qint64>::min(), ref.fileNumber, ref.position)) {
            return true;
        }
        if (m_columns.isEmpty()) {
            // No such row: the column names from an opening as Open makes it.
            Open(dataFolder);
        }
        finishReading();
        m_eof = true;
        m_row.clear();
        return false;
    } catch (...) {
        Close();
        throw;
    }
}

void DogTable::AddNew() {
    requireOpen();
    m_firstUnread = false;
    finishReading();
    m_adding = true;
    m_edit.assign(std::size_t(m_columns.size()), QVariant());
    m_dirty.assign(std::size_t(m_columns.size()), false);
}

QVariant DogTable::Field(int ordinal) const {
    requireCurrentRow();
    if (ordinal < 0 || ordinal >= m_columns.size()) {
        throw Failure(err::BadColumn,
                      QStringLiteral("The register %1 has no column %2").arg(m_path).arg(ordinal));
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
                      .arg(m_path));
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
                          .arg(m_path));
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

void DogTable::Update(const QDateTime& moment) {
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
    QString sql;
    if (m_adding) {
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO dogdata DEFAULT VALUES") + m_engine->insertTail();
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) {
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO dogdata (%1) VALUES (%2)")
                      .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))) +
                  m_engine->insertTail();
        }
    } else {
        if (names.isEmpty()) {
            return;
        }
        QStringList sets;
        for (const QString& n : names) {
            sets << n + QStringLiteral("=?");
        }
        sql = QStringLiteral("UPDATE dogdata SET %1 WHERE %2=?")
                  .arg(sets.join(QLatin1Char(',')), m_engine->keyColumn());
        values << m_rowid;
    }

    // A new row is a Save, the sale column written a sale, anything else a re-save.
    const bool sale =
        !m_adding && std::size_t(SaleColumn) < m_dirty.size() && m_dirty[std::size_t(SaleColumn)];
    const Event happened{m_adding ? event::Saved : (sale ? event::Sold : event::Resaved),
                         sale ? m_edit[std::size_t(SaleColumn)].toString() : QString(), moment};
    writeOnce(sql, values, QStringLiteral(QT_TRANSLATE_NOOP("records", "Saving")), happened);
}

void DogTable::UpdateSale(const QString& sale, const char* kind, const QString& detail,
                          const QDateTime& moment,
                          const std::function<void(Transaction&)>& alsoWrite) {
    requireCurrentRow();
    if (m_adding) {
        throw Failure(err::NoCurrentRow,
                      QCoreApplication::translate("records", "The dog is not saved yet in the "
                                                             "register %1; nothing was written")
                          .arg(m_path));
    }
    finishReading();
    // The sale column alone is written.
    m_edit.assign(std::size_t(m_columns.size()), QVariant());
    m_dirty.assign(std::size_t(m_columns.size()), false);
    m_edit[std::size_t(SaleColumn)] = BoundText(sale);
    m_dirty[std::size_t(SaleColumn)] = true;
    writeOnce(QStringLiteral("UPDATE dogdata SET %1=? WHERE %2=?")
                  .arg(quoted(m_columns[SaleColumn]), m_engine->keyColumn()),
              {BoundText(sale), m_rowid}, QStringLiteral(QT_TRANSLATE_NOOP("records", "Saving")),
              Event{kind, detail, moment}, [&](Transaction& w) {
                  if (alsoWrite) {
                      alsoWrite(w);
                  }
              });
}

QSqlDatabase DogTable::database() const {
    return QSqlDatabase::database(m_connection, false);
}

bool DogTable::Write(const QString& what, const std::function<bool()>& body) {
    // The body's statements may be run through Qt SQL on their own: the transaction is begun
    // on the server before it runs.
    return Write(what, [&body](Transaction& w) {
        w.send();
        return body();
    });
}

bool DogTable::Write(const QString& what, const std::function<bool(Transaction&)>& body) {
    requireOpen();
    finishReading();
    Engine::Statement none;
    return inTransaction(what, body, none) != Written::Not;
}

// Runs body as one write of the register (Transaction::Write): committed when body returns
// true, undone entirely when it returns false or any step fails. Every write goes through here,
// so it is stored when it returns, or not at all; and none is made on a register of another
// schema version than the program's own. readBack, which body may set, is read as the write
// leaves the register, into the cursor's current row.
DogTable::Written DogTable::inTransaction(const QString& what,
                                          const std::function<bool(Transaction&)>& body,
                                          Engine::Statement& readBack) {
    Transaction transaction(*m_engine, m_connection, what, Transaction::Write);
    ensureNameIndex();
    if (!body(transaction)) {
        return Written::Not;
    }
    const std::unique_ptr<RowReader> rows = transaction.commitWrite(m_path, readBack);
    if (readBack.sql.isEmpty()) {
        return Written::Stored;
    }
    if (!rows || !rows->next()) {
        return Written::StoredUnread;
    }
    m_row.assign(std::size_t(rows->columnNames().size()), QVariant());
    for (std::size_t i = 0; i < m_row.size(); ++i) {
        m_row[i] = rows->value(int(i));
    }
    return Written::Stored;
}

// Runs one write of one row as a transaction of its own, before running first inside the same
// transaction, and records what happened in the same transaction. The cursor then stands on the
// row as written (an added row by the file number the store gave it), or on no row when the
// write removed it (gone).
void DogTable::writeOnce(const QString& sql, const QVariantList& values, const QString& what,
                         const Event& happened, const std::function<void(Transaction&)>& before,
                         bool gone) {
    const bool adding = m_adding;
    // Where the store cannot compute a search row itself, it is made from the row as written,
    // known here, and the texts of the full record, read with the row's check.
    const bool withTexts = !m_engine->searchRowFunctions(m_connection);
    qint64 fileNumber = adding ? 0 : m_rowid;
    std::vector<QVariant> written;
    Engine::Statement readBack;
    const Written outcome = inTransaction(
        what,
        [&](Transaction& w) {
            std::vector<QVariant> texts;
            if (!adding) {
                written = checkRowUnchanged(w, what, withTexts);
                texts.assign(
                    written.begin() +
                        std::min<std::ptrdiff_t>(m_columns.size(), std::ptrdiff_t(written.size())),
                    written.end());
                written.resize(std::size_t(m_columns.size()));
            } else {
                written.assign(std::size_t(m_columns.size()), QVariant());
            }
            for (std::size_t i = 1; i < m_dirty.size() && i < written.size(); ++i) {
                if (m_dirty[i]) {
                    written[i] = m_edit[i];
                }
            }
            if (before) {
                before(w);
            }
            if (adding) {
                fileNumber = insertRow(w, sql, values, what);
            } else {
                w.later(sql, values);
            }
            written[FileNumberColumn] = fileNumber;
            std::optional<SearchSource> after;
            if (!gone) {
                after = SearchSourceOf(fileNumber, written, texts);
                readBack = {
                    QStringLiteral("SELECT * FROM dogdata WHERE %1 = ?").arg(m_engine->keyColumn()),
                    {fileNumber}};
            }
            w.record(fileNumber, happened.kind, happened.detail, happened.moment, after);
            return true;
        },
        readBack);
    m_adding = false;
    m_edit.clear();
    m_dirty.clear();
    if (gone) {
        m_deleted = true;
        return;
    }
    m_rowid = fileNumber;
    m_eof = false;
    m_deleted = false;
    if (outcome == Written::StoredUnread) {
        // Stored: what was written stands as the current row even when reading it back fails.
        keepWrittenRow(fileNumber, std::move(written));
    }
}

// Inserts the new row; the file number the store gave it.
qint64 DogTable::insertRow(Transaction& w, const QString& sql, const QVariantList& values,
                           const QString& what) {
    qint64 inserted = 0;
    if (m_engine->statementsCostRoundTrips()) {
        const std::unique_ptr<RowReader> rows = w.read(sql, values);
        inserted = rows->next() ? rows->value(0).toLongLong() : 0;
    } else {
        QSqlQuery statement = newQuery();
        run(statement, sql, values, what);
        inserted = m_engine->insertedFileNumber(statement);
    }
    if (inserted <= 0) {
        throw Failure(
            err::NoCurrentRow,
            QCoreApplication::translate("records", "File number %1 is no longer in the register %2")
                .arg(m_rowid)
                .arg(m_path));
    }
    return inserted;
}

// Inside a write's transaction: reads the row about to be written again, held against other
// writers until the transaction ends, and refuses the write when another connection (another
// till) changed it (err::RowChanged) or removed it (err::NoCurrentRow) since this cursor read it.
// Gives back the row as it stands, every column, and after them, with texts, the texts of its
// full record (SearchTextsSelect).
std::vector<QVariant> DogTable::checkRowUnchanged(Transaction& w, const QString& what, bool texts) {
    (void)what;
    const QString key = m_engine->keyColumn();
    const std::unique_ptr<RowReader> rows = w.read(
        QStringLiteral("SELECT *%1 FROM dogdata WHERE %2 = ?")
                .arg(texts ? QLatin1Char(',') + SearchTextsSelect(QStringLiteral("dogdata.") + key)
                           : QString(),
                     key) +
            m_engine->lockRowTail(),
        {m_rowid});
    if (!rows->next()) {
        throw Failure(err::NoCurrentRow,
                      QCoreApplication::translate(
                          "records", "File number %1 is no longer in the register %2; nothing "
                                     "was written")
                          .arg(m_rowid)
                          .arg(m_path));
    }
    const int count = int(rows->columnNames().size());
    std::vector<QVariant> now(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        now[std::size_t(i)] = rows->value(i);
    }
    bool same = true;
    for (std::size_t i = 0; same && i < m_row.size() && i < now.size(); ++i) {
        const QVariant& read = m_row[i];
        same = now[i].isNull() == read.isNull() && now[i].toString() == read.toString();
    }
    if (!same) {
        throw Failure(err::RowChanged,
                      QCoreApplication::translate(
                          "records", "File number %1 was changed in the register %2 since it "
                                     "was read; nothing was written")
                          .arg(m_rowid)
                          .arg(m_path));
    }
    return now;
}

// The index that lets "Find" go straight to the dogs of one name. A register laid out before
// it existed gets it with its first write, inside that write's transaction; a read never
// writes, so a register that may only be read still opens.
// An engine whose registers always have the index says so by giving no statement.
void DogTable::ensureNameIndex() {
    if (m_columns.size() > NameColumn) {
        const QString statement = m_engine->nameIndexStatement(quoted(m_columns[NameColumn]));
        if (!statement.isEmpty()) {
            execSql(statement, QStringLiteral(QT_TRANSLATE_NOOP("records", "Indexing dogdata")));
        }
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
    run(query, m_engine->tableExistsStatement(), {QString::fromLatin1(DeletedDogsTable)},
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the deleted dogs")));
    return query.next();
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
        QStringLiteral("INSERT INTO %1 (%2,%3) SELECT %2,CAST(? AS TEXT) FROM dogdata WHERE %4=?")
            .arg(quoted(QString::fromLatin1(DeletedDogsTable)), columnList,
                 quoted(QString::fromLatin1(DeletedAtColumn)), m_engine->keyColumn());
    const QString deletedAt = StoredMoment(moment);
    writeOnce(
        QStringLiteral("DELETE FROM dogdata WHERE %1=?").arg(m_engine->keyColumn()), {m_rowid},
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Deleting")),
        Event{event::Deleted, QString(), moment},
        [&](Transaction& w) {
            // A register without deleted_dogs gets it with its first deletion; inside the
            // deletion's own transaction, so a deletion that fails leaves no new table behind.
            w.later(DeletedDogsDefinition(*m_engine, m_columns));
            w.later(keep, {deletedAt, m_rowid});
        },
        true);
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
            QStringLiteral("SELECT %5,%1,%2,%3 FROM %4 ORDER BY %3 DESC, %5 DESC")
                .arg(quoted(m_columns.value(FileNumberColumn)), quoted(m_columns.value(NameColumn)),
                     quoted(QString::fromLatin1(DeletedAtColumn)),
                     quoted(QString::fromLatin1(DeletedDogsTable)), m_engine->archiveKeyColumn()));
    exec(query, QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the deleted dogs")));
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

DogTable::Recovery DogTable::Recover(qint64 archiveId, const QDateTime& moment) {
    requireOpen();
    finishReading();
    m_adding = false;
    m_firstUnread = false;
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Recovering"));
    if (!hasDeletedDogsTable()) {
        return Recovery::NotKept;
    }
    const QString columnList = quotedColumns();
    const QString archive = quoted(QString::fromLatin1(DeletedDogsTable));
    const QString archiveKey = m_engine->archiveKeyColumn();
    const QString key = m_engine->keyColumn();
    const QString keptNumber = QStringLiteral("k.") + quoted(m_columns.value(FileNumberColumn));
    const bool withTexts = !m_engine->searchRowFunctions(m_connection);

    Recovery result = Recovery::Recovered;
    qint64 fileNumber = 0;
    Engine::Statement readBack;
    const Written outcome = inTransaction(
        what,
        [&](Transaction& w) {
            // The kept copy, whether its file number is in dogdata again (a register brought
            // back from a backup can hold the number again: then nothing changes), and what its
            // search row is made of.
            const std::unique_ptr<RowReader> kept = w.read(
                QStringLiteral("SELECT k.*, (SELECT count(*) FROM dogdata WHERE %1 = %2)%3 FROM "
                               "%4 k WHERE k.%5 = ?")
                    .arg(key, keptNumber,
                         withTexts ? QLatin1Char(',') + SearchTextsSelect(keptNumber) : QString(),
                         archive, archiveKey),
                {archiveId});
            if (!kept->next()) {
                result = Recovery::NotKept;
                return false;
            }
            const int count = int(kept->columnNames().size());
            const int taken = withTexts ? count - 6 : count - 1;
            std::vector<QVariant> row(std::size_t(m_columns.size()), QVariant());
            for (int i = 0; i < m_columns.size(); ++i) {
                row[std::size_t(i)] = kept->value(i);
            }
            fileNumber = kept->value(FileNumberColumn).toLongLong();
            if (kept->value(taken).toLongLong() > 0) {
                result = Recovery::NumberTaken;
                return false;
            }
            std::vector<QVariant> texts;
            for (int i = taken + 1; i < count; ++i) {
                texts.push_back(kept->value(i));
            }
            w.later(QStringLiteral("INSERT INTO dogdata (%1)%4 SELECT %1 FROM %2 WHERE %3=?")
                        .arg(columnList, archive, archiveKey, m_engine->keepFileNumberClause()),
                    {archiveId});
            w.later(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(archive, archiveKey),
                    {archiveId});
            w.record(fileNumber, event::Recovered, QString(), moment,
                     SearchSourceOf(fileNumber, row, texts));
            readBack = {QStringLiteral("SELECT * FROM dogdata WHERE %1 = ?").arg(key),
                        {fileNumber}};
            return true;
        },
        readBack);
    if (result != Recovery::Recovered) {
        return result;
    }
    m_rowid = fileNumber;
    m_eof = false;
    m_deleted = false;
    m_edit.clear();
    m_dirty.clear();
    if (outcome == Written::StoredUnread) {
        keepWrittenRow(fileNumber, {}); // recovered; only its file number is known here
    }
    return Recovery::Recovered;
}

QSqlQuery DogTable::Run(const QString& sql, const QVariantList& values, const QString& what) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    engine().execute(query, sql, values, what);
    return query;
}

Snapshot::Snapshot(DogTable& table)
    : m_transaction(std::make_unique<Transaction>(
          table.engine(), table.database().connectionName(),
          QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")), Transaction::Read)) {}

Snapshot::~Snapshot() = default;

void Snapshot::end() {
    if (m_transaction) {
        m_transaction->commit();
        m_transaction.reset();
    }
}

QVariant BoundText(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

void OpenDogTable(DogTable& table, const QString& dataFolder, int columnsRead) {
    table.Open(dataFolder, columnsRead);
}

void CloseDogTable(DogTable& table) noexcept {
    table.Close();
}

bool CreateRegister(const QString& path) {
    if (QFileInfo::exists(path)) {
        return false;
    }
    const std::unique_ptr<Engine> engine = SqliteEngineFor(path);
    const QString name = QStringLiteral("ziduvo-create-%1").arg(++connectionCounter);
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            try {
                // Laid out at the newest schema version directly, in one transaction.
                Transaction transaction(
                    *engine, name,
                    QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the register")));
                for (const QString& statement : NewRegisterStatements(*engine)) {
                    transaction.exec(statement);
                }
                transaction.commit();
            } catch (const Failure& failure) {
                why = failure.description();
            }
            db.close();
        } else {
            why = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!why.isEmpty()) {
        throw Failure(err::DatabaseBase,
                      QCoreApplication::translate("records", "Could not make the register %1: %2")
                          .arg(QDir::toNativeSeparators(path), why));
    }
    return true;
}

} // namespace records

namespace records {

bool MoveToListedRow(DogTable& table, const RowRef& ref) {
    return table.MoveToListedRow(ref);
}

} // namespace records

namespace records {

bool StillAsReported(const DogTable& table, const RecordBuffer& shown) {
    if (shown[FileNumberColumn] != table.FieldText(FileNumberColumn)) {
        return true; // no report of this dog to hold it to
    }
    // The report reads the columns in order and stops, without a message, at the first that
    // holds no value: what it showed is the columns before that one.
    for (int i = 0; i < ColumnCount; ++i) {
        const QVariant value = table.Field(i);
        if (value.isNull()) {
            return true;
        }
        if (value.toString() != shown[std::size_t(i)]) {
            return false;
        }
    }
    return true;
}

} // namespace records
