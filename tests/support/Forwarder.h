#pragma once

// A forwarder of PostgreSQL connections between Unix sockets, for the tests and the benchmarks:
// every connection made to its socket is passed on to the server's, and it counts round trips,
// every message of the PostgreSQL protocol after which the client waits for the server's
// answer. That is a simple query ('Q'), a Sync ('S') that closes a batch of the extended
// protocol, a function call ('F'), and the start-up message of a new connection (a login).
// Messages sent without waiting (Parse, Bind, Execute before their Sync; Terminate) are not
// counted.
//
// Given a round-trip time, it holds what it passes on for half of it in each direction, as a
// server that far away would: each piece read is sent on once its time is due, in the order
// read, while everything else (the other direction, other connections) goes on meanwhile.
// It needs POSIX sockets and Qt Core only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

namespace testing_support {

class Forwarder {
public:
    // Listens at the socket listenPath and passes every connection on to the socket
    // targetPath, holding each piece roundTripMs / 2 milliseconds each way (none for 0).
    // Throws std::runtime_error when it cannot listen.
    Forwarder(const QString& listenPath, const QString& targetPath, int roundTripMs = 0);
    ~Forwarder();
    Forwarder(const Forwarder&) = delete;
    Forwarder& operator=(const Forwarder&) = delete;

    int roundTripMs() const { return m_roundTripMs; }

    // Starts counting afresh.
    void reset();
    // The round trips since the last reset.
    int count() const;
    // What each of them sent (the text of a query, the statements of a batch, "login"), for a
    // failure's message.
    QStringList sent() const;

private:
    struct Link;
    void serve();
    void note(const QString& what);
    // Counts the round trips in what the client of link sent.
    void countSent(Link& link, const char* data, std::size_t size);

    QString m_target;
    int m_roundTripMs = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1}; // written to end the thread
    std::thread m_thread;
    mutable std::mutex m_lock;
    int m_count = 0;
    QStringList m_sent;
    QString m_batch; // the statements parsed since the last Sync
};

} // namespace testing_support
