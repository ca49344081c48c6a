/*
 * Puts a forwarder between the program and the test server: it listens under the server's port in
 * a socket folder of its own, and route points a register.conf at it.
 */
#include "support/RoundTrips.h"

#include "store/Engine.h"
#include "store/RegisterConf.h"
#include "support/Harness.h"

#include <stdexcept>

namespace testing_support {

RoundTripCounter::RoundTripCounter(int roundTripMs) {
    TestServer& server = TestServer::instance();
    m_port = server.port();
    if (!m_dir.isValid()) {
        throw std::runtime_error("no folder for the round-trip counter's socket");
    }
    const QString socket = QStringLiteral("/.s.PGSQL.%1").arg(m_port);
    m_forwarder =
        std::make_unique<Forwarder>(m_dir.path() + socket, server.host() + socket, roundTripMs);
}

RoundTripCounter::~RoundTripCounter() {
    // The program's connections through here end with it.
    store::CloseIdleConnections();
}

void RoundTripCounter::route(const ProgramFolder& folder) const {
    // Open connections would still go straight to the server; closing idle ones makes the program
    // connect again, this time through the forwarder.
    store::CloseIdleConnections();
    store::WriteRegisterConf(folder.path(),
                             store::ServerSettings{host(), m_port, folder.database(),
                                                   QStringLiteral("postgres"), QString()});
}

} // namespace testing_support
