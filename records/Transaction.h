#pragma once

#include <QSqlDatabase>
#include <QString>

namespace records {

class Engine;

// One transaction on a connection of a register: begun when made, undone when it ends without
// commit (a failure thrown, an early return), so that every way out of a write either stores
// all of it or none of it. Failures are thrown as core::Failure through the engine, naming what
// was being done.
class Transaction {
public:
    // Begins with the engine's statement for a write.
    Transaction(const Engine& engine, QString connection, QString what);
    // Begins with the statement given (a read that must see one state of the register).
    Transaction(const Engine& engine, QString connection, QString what, const QString& begin);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Runs one statement inside the transaction; a failure is thrown.
    void exec(const QString& sql) const;
    // Stores what the transaction did.
    void commit();
    // The transaction was ended by a COMMIT the caller sent itself (whose answer it reads on its
    // own), or went with its connection: nothing is rolled back.
    void ended() { m_open = false; }

    QSqlDatabase database() const;

private:
    const Engine& m_engine;
    QString m_connection;
    QString m_what;
    bool m_open = false;
};

} // namespace records
