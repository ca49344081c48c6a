#pragma once

// A forwarder between the program and the test server that counts round trips: every message
// of the PostgreSQL protocol after which the client waits for the server's answer. That is a
// simple query ('Q'), a Sync ('S') that closes a batch of the extended protocol, a function
// call ('F'), and the start-up message of a new connection (a login). Messages sent without
// waiting (Parse, Bind, Execute before their Sync; Terminate) are not counted.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace testing_support {

class ProgramFolder;

class RoundTripCounter {
public:
    // Listens in a socket folder of its own, with the test server's port number, and forwards
    // every connection to the test server (TestServer), which it starts when needed.
    RoundTripCounter();
    ~RoundTripCounter();
    RoundTripCounter(const RoundTripCounter&) = delete;
    RoundTripCounter& operator=(const RoundTripCounter&) = delete;

    // The socket folder and port a register.conf names to reach the server through here.
    QString host() const { return m_dir.path(); }
    int port() const { return m_port; }
    // Points the folder's register.conf at its own database, through this forwarder.
    void route(const ProgramFolder& folder) const;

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

    QTemporaryDir m_dir;
    int m_port = 0;
    QString m_target; // the server's socket
    int m_listener = -1;
    int m_wake[2] = {-1, -1}; // written to end the thread
    std::thread m_thread;
    mutable std::mutex m_lock;
    int m_count = 0;
    QStringList m_sent;
    QString m_batch; // the statements parsed since the last Sync
};

} // namespace testing_support
