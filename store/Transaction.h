#pragma once

#include "store/Engine.h"
#include "store/Search.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace store {

// One transaction on a connection of a register: begun when made, undone when it ends without
// commit (a failure thrown, an early return), so that every way out of a write either stores
// all of it or none of it. Failures are thrown as core::Failure through the engine, naming what
// was being done.
//
// A write of the register's dogs (a Write) also keeps the register's rules in one place: it is
// refused on a register of another schema version; every dog it records a history row for gets
// its search row made again; and where a commit's answer can be lost on the way (a server) the
// write marks itself, so that a COMMIT whose answer is lost is asked after. On a server its
// statements go together: those whose answers the write does not read wait for the next one it
// reads, and the last of them go with the COMMIT, so that a write costs a few round trips
// however many rows it writes.
class Transaction {
public:
    // A write of the register's dogs.
    enum WriteKind { Write };
    // A read of several statements that all see one state of the register.
    enum ReadKind { Read };

    // Begins with the engine's statement for a write.
    Transaction(const Engine& engine, QString connection, QString what);
    // Begins a write of the register's dogs (see above): the schema version is checked with the
    // write's first statement.
    Transaction(const Engine& engine, QString connection, QString what, WriteKind);
    // Begins a read that sees one state of the register (Engine::beginSnapshot): where
    // statements cost round trips, with its first statement.
    Transaction(const Engine& engine, QString connection, QString what, ReadKind);
    // Begins with the statement given (a read that must see one state of the register).
    Transaction(const Engine& engine, QString connection, QString what, const QString& begin);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Runs one statement inside the transaction; a failure is thrown.
    void exec(const QString& sql) const;
    // Sends the statements that wait to be sent, before statements run through Qt SQL on the
    // connection directly.
    void send() const;
    // A statement whose answer is not read (Engine::defer).
    void later(const QString& sql, const QVariantList& values = {}) const;
    // A statement whose rows are read, sent with whatever waits to be sent.
    std::unique_ptr<RowReader> read(const QString& sql, const QVariantList& values = {}) const;
    // Several statements whose rows are read, sent together (Engine::readQueries).
    std::vector<std::unique_ptr<RowReader>>
    readAll(const std::vector<Engine::Statement>& statements) const;

    // Records in dog_events what happened to the dog with that file number, at moment, written
    // with the commit; the dog's search row is made again then, from what the register holds of
    // it, or from after when the write knows the dog as it leaves it (none: the dog is gone).
    void record(qint64 fileNumber, const char* kind, const QString& detail,
                const QDateTime& moment);
    void record(qint64 fileNumber, const char* kind, const QString& detail, const QDateTime& moment,
                const std::optional<SearchSource>& after);

    // Records in dog_events what happened to the dog, written with the commit, where what
    // happened is nothing its search row holds: the search row stays as it is.
    void recordUnsearched(qint64 fileNumber, const char* kind, const QString& detail,
                          const QDateTime& moment);

    // Stores what the transaction did.
    void commit();
    // Stores a write (made with Write): its history rows and search rows, its mark where a
    // commit's answer can be lost, and the COMMIT. When the connection breaks during the COMMIT
    // the register is asked again on a new connection whether the mark is there: the write is
    // then done (committed), failed (nothing written) or, when the register cannot be asked, a
    // failure err::OutcomeUnknown that says so. readBack is read right after the COMMIT, in the
    // same round trip, and its rows given back; null when none was asked for, when it could not
    // be read, or when the write was found committed after its answer was lost.
    std::unique_ptr<RowReader> commitWrite(const QString& where,
                                           const Engine::Statement& readBack = {});
    // The transaction was ended by a COMMIT the caller sent itself (whose answer it reads on its
    // own), or went with its connection: nothing is rolled back.
    void ended() { m_open = false; }

    const Engine& engine() const { return m_engine; }
    const QString& connection() const { return m_connection; }
    QSqlDatabase database() const;

private:
    struct Happened {
        qint64 fileNumber;
        const char* kind;
        QString detail;
        QDateTime moment;
    };

    const Engine& m_engine;
    QString m_connection;
    QString m_what;
    bool m_open = false;
    std::vector<Happened> m_happened;
    // The dogs whose search rows are made again at the commit: from the source given, or (none)
    // from the register.
    std::map<qint64, std::optional<SearchSource>> m_touched;
    std::vector<qint64> m_gone;
};

} // namespace store
