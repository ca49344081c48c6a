/*
 * Wraps one database transaction on a named connection and ends it with a rollback unless a commit
 * succeeded, which m_open tracks. The constructors either run the begin statement at once or put
 * it in the engine's queue of deferred statements, and exec and send flush that queue ahead of
 * anything run directly, so statements keep their order. A write collects history rows and
 * search-row work through the record calls and sends them only in commitWrite, together with a
 * fresh mark token. If a COMMIT's answer is lost, that token lets the engine be asked whether the
 * write landed. The destructor discards anything still queued before it rolls back.
 */
#include "store/Transaction.h"

#include "core/Failure.h"
#include "store/BatchInsert.h"
#include "store/Engine.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using core::Failure;
namespace err = core::err;

namespace store {

// The engine's write statement is passed as a QString, so this picks the begin-statement
// constructor: BEGIN runs at once, with no schema check and no mark table.
Transaction::Transaction(const Engine& engine, QString connection, QString what)
    : Transaction(engine, std::move(connection), std::move(what), engine.beginWrite()) {}

Transaction::Transaction(const Engine& engine, QString connection, QString what, WriteKind)
    : m_engine(engine), m_connection(std::move(connection)), m_what(std::move(what)) {
    // Sent with the write's first statement where statements cost round trips.
    m_engine.defer(m_connection, m_engine.beginWrite(), {}, m_what);
    // From here on the destructor drops the queue and rolls back.
    m_open = true;
    // When the engine can check the schema in a statement, that check is queued right behind BEGIN
    // and the constructor returns, skipping the direct check and the mark table below.
    const QString check = m_engine.requireSchemaStatement(SchemaVersion);
    if (!check.isEmpty()) {
        m_engine.defer(m_connection, check, {}, m_what);
        return;
    }
    // Otherwise the schema is checked by a call that runs now, before anything is written.
    RequireCurrentSchema(m_engine, m_connection);
    const QString marks = m_engine.writeMarkTableStatement();
    if (!marks.isEmpty()) {
        // exec first sends the queued BEGIN, so the mark-table statement runs inside the
        // transaction.
        exec(marks);
    }
}

Transaction::Transaction(const Engine& engine, QString connection, QString what, ReadKind)
    : m_engine(engine), m_connection(std::move(connection)), m_what(std::move(what)) {
    // A read gets no schema check, and its snapshot begin waits in the queue for the first
    // statement sent.
    m_engine.defer(m_connection, m_engine.beginSnapshot(), {}, m_what);
    m_open = true;
}

Transaction::Transaction(const Engine& engine, QString connection, QString what,
                         const QString& begin)
    : m_engine(engine), m_connection(std::move(connection)), m_what(std::move(what)) {
    // If BEGIN fails, exec throws out of the constructor, so no destructor runs and nothing is
    // rolled back.
    exec(begin);
    m_open = true;
}

Transaction::~Transaction() {
    // Queued statements are discarded first, so leaving without a commit sends none of them. The
    // ROLLBACK result is not read, so the destructor throws nothing.
    m_engine.dropDeferred(m_connection);
    if (m_open) {
        QSqlQuery rollback(database());
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

QSqlDatabase Transaction::database() const {
    // Passing false keeps Qt from opening the connection, so the named connection must already be
    // open.
    return QSqlDatabase::database(m_connection, false);
}

void Transaction::exec(const QString& sql) const {
    // Queued statements go out before this one, so the statement order is kept.
    m_engine.sendDeferred(m_connection, m_what);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        throw m_engine.failure(query.lastError(), m_what);
    }
}

void Transaction::send() const {
    m_engine.sendDeferred(m_connection, m_what);
}

void Transaction::later(const QString& sql, const QVariantList& values) const {
    m_engine.defer(m_connection, sql, values, m_what);
}

std::unique_ptr<RowReader> Transaction::read(const QString& sql, const QVariantList& values) const {
    return m_engine.readQuery(m_connection, sql, values, m_what);
}

std::vector<std::unique_ptr<RowReader>>
Transaction::readAll(const std::vector<Engine::Statement>& statements) const {
    return m_engine.readQueries(m_connection, statements, m_what);
}

void Transaction::record(qint64 fileNumber, const char* kind, const QString& detail,
                         const QDateTime& moment) {
    m_happened.push_back({fileNumber, kind, detail, moment});
    // try_emplace keeps any entry already present: after record(7, ..., source) and then record(7,
    // ...), dog 7 is still rebuilt from that source.
    m_touched.try_emplace(fileNumber);
}

void Transaction::record(qint64 fileNumber, const char* kind, const QString& detail,
                         const QDateTime& moment, const std::optional<SearchSource>& after) {
    m_happened.push_back({fileNumber, kind, detail, moment});
    // The last call for a dog wins: any earlier source or gone mark is removed, and the dog is put
    // back either with the new source or among the gone.
    m_touched.erase(fileNumber);
    std::erase(m_gone, fileNumber);
    if (after) {
        m_touched.emplace(fileNumber, after);
    } else {
        m_gone.push_back(fileNumber);
    }
}

void Transaction::recordUnsearched(qint64 fileNumber, const char* kind, const QString& detail,
                                   const QDateTime& moment) {
    // This adds no entry to m_touched or m_gone, so the commit leaves this dog's search row as it
    // is.
    m_happened.push_back({fileNumber, kind, detail, moment});
}

void Transaction::commit() {
    exec(QStringLiteral("COMMIT"));
    // m_open is cleared only after COMMIT succeeds; if exec throws, the transaction stays open for
    // the destructor's rollback.
    m_open = false;
}

std::unique_ptr<RowReader> Transaction::commitWrite(const QString& where,
                                                    const Engine::Statement& readBack) {
    // The history rows, one statement for all of them, and the search rows of the dogs they are
    // of.
    if (!m_happened.empty()) {
        // The values form one flat list of four per history row, matching the row count given to
        // MultiRowInsert, so three rows give twelve values. A null detail is stored as an empty
        // string.
        QVariantList values;
        for (const Happened& happened : m_happened) {
            values << happened.fileNumber << StoredMoment(happened.moment)
                   << QString::fromLatin1(happened.kind)
                   << (happened.detail.isNull() ? QStringLiteral("") : happened.detail);
        }
        later(MultiRowInsert(TableName(EventsTable), InsertedColumns(EventColumns),
                             qsizetype(m_happened.size())),
              values);
    }
    // Dogs recorded with a source are rebuilt from it; dogs recorded without one are read back
    // from the register.
    std::vector<qint64> toRead;
    std::vector<SearchSource> known;
    for (const auto& [fileNumber, source] : m_touched) {
        if (source) {
            known.push_back(*source);
        } else {
            toRead.push_back(fileNumber);
        }
    }
    RefreshSearchRows(m_engine, m_connection, toRead, known, m_gone, m_what);

    std::vector<Engine::Statement> tail;
    const QString markStatement = m_engine.writeMarkStatement();
    // Each commit gets a fresh token, written by the mark statement, so writeOutcome can tell this
    // write's mark from any other.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!markStatement.isEmpty()) {
        tail.push_back({markStatement, {token}});
    }
    Engine::CommitAnswer answer = m_engine.commitBatch(m_connection, tail, readBack, m_what);
    if (!answer.error) {
        m_open = false;
        return std::move(answer.rows);
    }
    const QSqlError error = *answer.error;
    const Failure failed = m_engine.failure(error, m_what);
    // A failure before the COMMIT itself leaves m_open set, so the destructor rolls the write
    // back.
    if (!answer.atCommit) {
        throw failed; // undone by the rollback as the transaction ends
    }
    // The outcome can be asked only when there is a mark and the connection is gone; any other
    // COMMIT error is thrown as it is.
    if (markStatement.isEmpty() || !m_engine.connectionLost(error)) {
        throw failed;
    }
    // The connection is gone with the transaction: there is nothing left to roll back.
    m_open = false;
    switch (m_engine.writeOutcome(token, answer.mark)) {
    case Engine::Outcome::Committed:
        // The write is stored, but readBack's rows were lost with the answer, so null is returned.
        return nullptr;
    case Engine::Outcome::NotCommitted:
        throw Failure(failed.number(),
                      failed.description() +
                          QStringLiteral("\nThe register was asked again: nothing was written."));
    case Engine::Outcome::Unknown:
        // An unknown outcome falls through to the failure below.
        break;
    }
    throw Failure(err::OutcomeUnknown,
                  QStringLiteral("%1 on the register %2: the connection broke while the write "
                                 "was being committed, and the register could not be asked "
                                 "again whether it was stored. It may or may not be stored: "
                                 "look for it (Find) before entering it again.\n%3")
                      .arg(m_what, where, failed.description()));
}

} // namespace store
