/*
 * Holds what every engine shares: the translated failure text, reading a column as UTF-8 bytes, Qt
 * SQL rows wrapped as a RowReader, rows kept in memory, and the plain ways of running, reading and
 * committing statements that an engine may override. readQuery, defer and commitBatch each make a
 * fresh forward-only query on the named connection and run it through execute. readQueries reads
 * each statement's rows whole before the next runs. commitBatch runs the tail, then COMMIT, then
 * the read-back. EngineFor picks the engine from what the data folder holds.
 */
#include "store/Engine.h"

#include "store/Paths.h"
#include "store/RegisterConf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <algorithm>
#include <iterator>
#include <map>

using core::Failure;
namespace err = core::err;

namespace store {

// Both what and the outer sentence are translated in the "records" context; a what with no entry
// there comes back as it is.
QString FailedOnRegister(const QString& what, const QString& where, const QString& why) {
    return QCoreApplication::translate("records", "%1 failed on the register %2: %3")
        .arg(QCoreApplication::translate("records", what.toUtf8().constData()), where, why);
}

// The way for engines that cannot hand over their stored bytes: the value is converted and kept in
// m_text, which is why the view lasts only until the next call.
QByteArrayView RowReader::text(int ordinal) const {
    const QVariant stored = value(ordinal);
    if (stored.isNull()) {
        return QByteArrayView();
    }
    m_text = stored.toString().toUtf8();
    // A non-null empty text is pointed at "" rather than a null pointer, so the caller can still
    // tell an empty value from a missing one.
    return QByteArrayView(m_text.isNull() ? "" : m_text.constData(), m_text.size());
}

QStringList RowReader::columnNamesOf(const QSqlQuery& query) {
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
    }
    return names;
}

namespace {

// A statement's rows through Qt SQL.
class QueryReader : public RowReader {
public:
    explicit QueryReader(QSqlQuery query) : m_query(std::move(query)) {}
    bool next() override { return m_query.next(); }
    QVariant value(int ordinal) const override { return m_query.value(ordinal); }
    QStringList columnNames() const override { return columnNamesOf(m_query); }

private:
    QSqlQuery m_query;
};

} // namespace

// m_at starts at the largest size_t, so the first step wraps it to 0; with two rows, next gives
// true at 0, true at 1, then false at 2.
bool KeptRows::next() {
    ++m_at;
    return m_at < rows.size();
}

QVariant KeptRows::value(int ordinal) const {
    return rows.at(m_at).at(std::size_t(ordinal));
}

// Values are bound by position, in the order of the '?' marks; a refusal at prepare and a failure
// at exec are both thrown through failure, naming what.
void Engine::execute(QSqlQuery& query, const QString& sql, const QVariantList& values,
                     const QString& what) const {
    if (!query.prepare(sql)) {
        throw failure(query.lastError(), what);
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        throw failure(query.lastError(), what);
    }
}

std::unique_ptr<RowReader> Engine::readQuery(const QString& connection, const QString& sql,
                                             const QVariantList& values,
                                             const QString& what) const {
    // The false asks Qt for the named connection without opening it, so the connection must
    // already be open from acquire.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    execute(query, sql, values, what);
    return std::make_unique<QueryReader>(std::move(query));
}

// Here a deferred statement runs at once, exactly as a read would, and its answer is dropped with
// the query.
void Engine::defer(const QString& connection, const QString& sql, const QVariantList& values,
                   const QString& what) const {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    execute(query, sql, values, what);
}

std::vector<std::unique_ptr<RowReader>>
Engine::readQueries(const QString& connection, const std::vector<Statement>& statements,
                    const QString& what) const {
    std::vector<std::unique_ptr<RowReader>> readers;
    for (const Statement& statement : statements) {
        // Each read whole before the next runs on the connection.
        std::unique_ptr<RowReader> rows =
            readQuery(connection, statement.sql, statement.values, what);
        auto kept = std::make_unique<KeptRows>();
        kept->names = rows->columnNames();
        while (rows->next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < kept->names.size(); ++i) {
                row.push_back(rows->value(i));
            }
            kept->rows.push_back(std::move(row));
        }
        readers.push_back(std::move(kept));
    }
    return readers;
}

Engine::CommitAnswer Engine::commitBatch(const QString& connection,
                                         const std::vector<Statement>& commitTail,
                                         const Statement& read, const QString& what) const {
    CommitAnswer answer;
    {
        // A tail statement that fails is thrown by execute, not returned in the answer; only the
        // COMMIT's failure is returned.
        for (const Statement& statement : commitTail) {
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.setForwardOnly(true);
            execute(query, statement.sql, statement.values, what);
            // The mark is the first value of the first statement that reads and gives a row; later
            // statements leave it as it is.
            if (answer.mark.isNull() && query.isSelect() && query.next()) {
                answer.mark = query.value(0);
            }
        }
    }
    QSqlQuery commit(QSqlDatabase::database(connection, false));
    // A failed COMMIT is returned with atCommit set instead of being thrown, so the caller can
    // tell it from a failure before it.
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        answer.error = commit.lastError();
        answer.atCommit = true;
        return answer;
    }
    if (!read.sql.isEmpty()) {
        // A failure of the read-back is swallowed: the write is already committed, so the answer
        // simply has no rows.
        try {
            answer.rows = readQuery(connection, read.sql, read.values, what);
        } catch (const core::Failure&) {
            // Stored all the same: the row is not read back.
        }
    }
    return answer;
}

QSqlQuery RunStatement(const Engine& engine, const QString& connection, const QString& sql,
                       const QVariantList& values, const QString& what) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    // A statement without values is run as it is: a server cannot prepare a definition.
    if (values.isEmpty()) {
        if (!query.exec(sql)) {
            throw engine.failure(query.lastError(), what);
        }
        return query;
    }
    engine.execute(query, sql, values, what);
    return query;
}

// ReadRegisterConf giving settings means a server register; otherwise the SQLite file at
// RegisterPath in the same folder.
std::unique_ptr<Engine> EngineFor(const QString& dataFolder) {
    if (const auto settings = store::ReadRegisterConf(dataFolder)) {
        return PostgresEngineFor(*settings);
    }
    return SqliteEngineFor(store::RegisterPath(dataFolder));
}

} // namespace store
