#pragma once

// The forwarder (support/Forwarder.h) between the program and the test server: it counts the
// round trips of what the program does, and, given a round-trip time, holds every message half
// of it each way, as a server that far away would.

#include "support/Forwarder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

class ProgramFolder;

class RoundTripCounter {
public:
    // Listens in a socket folder of its own, with the test server's port number, and forwards
    // every connection to the test server (TestServer), which it starts when needed, holding
    // each message roundTripMs / 2 milliseconds each way.
    explicit RoundTripCounter(int roundTripMs = 0);
    ~RoundTripCounter();
    RoundTripCounter(const RoundTripCounter&) = delete;
    RoundTripCounter& operator=(const RoundTripCounter&) = delete;

    // The socket folder and port a register.conf names to reach the server through here.
    QString host() const { return m_dir.path(); }
    int port() const { return m_port; }
    // Points the folder's register.conf at its own database, through this forwarder.
    void route(const ProgramFolder& folder) const;

    // Starts counting afresh.
    void reset() { m_forwarder->reset(); }
    // The round trips since the last reset.
    int count() const { return m_forwarder->count(); }
    // What each of them sent (the text of a query, the statements of a batch, "login"), for a
    // failure's message.
    QStringList sent() const { return m_forwarder->sent(); }

private:
    QTemporaryDir m_dir;
    int m_port = 0;
    std::unique_ptr<Forwarder> m_forwarder;
};

} // namespace testing_support
