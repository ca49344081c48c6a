/*
 * Wraps one SQL transaction on a named connection. The constructor sends the begin statement and
 * only then sets m_open, so a begin that fails throws before any ROLLBACK could be owed. exec
 * turns a failed statement into the engine's failure, naming the action.
 */
#include "records/Transaction.h"

#include "records/Engine.h"

#include <QSqlError>
#include <QSqlQuery>

namespace records {

Transaction::Transaction(const Engine& engine, QString connection, QString what)
    : Transaction(engine, std::move(connection), std::move(what), engine.beginWrite()) {}

Transaction::Transaction(const Engine& engine, QString connection, QString what,
                         const QString& begin)
    : m_engine(engine), m_connection(std::move(connection)), m_what(std::move(what)) {
    exec(begin);
    m_open = true;
}

Transaction::~Transaction() {
    if (m_open) {
        QSqlQuery rollback(database());
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

QSqlDatabase Transaction::database() const {
    // false: the connection is only looked up by name and not opened, so it must already be open.
    return QSqlDatabase::database(m_connection, false);
}

void Transaction::exec(const QString& sql) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        throw m_engine.failure(query.lastError(), m_what);
    }
}

void Transaction::commit() {
    exec(QStringLiteral("COMMIT"));
    // m_open is cleared only after COMMIT succeeds; if COMMIT throws, the destructor still sends
    // ROLLBACK.
    m_open = false;
}

} // namespace records
