#include "support/RoundTrips.h"

#include "records/Engine.h"
#include "support/Harness.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace {

// The codes of the messages a client sends before its start-up message, which have no type
// byte of their own: asking for SSL or GSS encryption, and cancelling another connection's
// statement.
constexpr quint32 SslRequest = 80877103;
constexpr quint32 GssRequest = 80877104;
constexpr quint32 CancelRequest = 80877102;

quint32 bigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

sockaddr_un socketAddress(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (std::size_t(bytes.size()) >= sizeof(address.sun_path)) {
        throw std::runtime_error("socket path too long: " + bytes.toStdString());
    }
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return address;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

// One connection of the program, and the forwarder's own connection to the server for it.
struct RoundTripCounter::Link {
    int client = -1;
    int server = -1;
    bool started = false; // the start-up message went by: every message now has a type byte
    QByteArray pending;   // the client's bytes of a message not yet whole

    ~Link() {
        if (client >= 0) {
            ::close(client);
        }
        if (server >= 0) {
            ::close(server);
        }
    }
};

RoundTripCounter::RoundTripCounter() {
    TestServer& server = TestServer::instance();
    m_port = server.port();
    m_target = server.host() + QStringLiteral("/.s.PGSQL.%1").arg(m_port);
    if (!m_dir.isValid()) {
        throw std::runtime_error("no folder for the round-trip counter's socket");
    }
    const sockaddr_un address =
        socketAddress(m_dir.path() + QStringLiteral("/.s.PGSQL.%1").arg(m_port));
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 64) != 0 || ::pipe(m_wake) != 0) {
        throw std::runtime_error(std::string("the round-trip counter cannot listen: ") +
                                 std::strerror(errno));
    }
    m_thread = std::thread([this] { serve(); });
}

RoundTripCounter::~RoundTripCounter() {
    // The program's connections through here end with it.
    records::CloseIdleConnections();
    if (m_thread.joinable()) {
        const char stop = 0;
        (void)!::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listener, m_wake[0], m_wake[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void RoundTripCounter::route(const ProgramFolder& folder) const {
    records::CloseIdleConnections();
    records::WriteRegisterConf(folder.path(),
                               records::ServerSettings{host(), m_port, folder.database(),
                                                       QStringLiteral("postgres"), QString()});
}

void RoundTripCounter::reset() {
    std::lock_guard lock(m_lock);
    m_count = 0;
    m_sent.clear();
}

int RoundTripCounter::count() const {
    std::lock_guard lock(m_lock);
    return m_count;
}

QStringList RoundTripCounter::sent() const {
    std::lock_guard lock(m_lock);
    return m_sent;
}

void RoundTripCounter::note(const QString& what) {
    std::lock_guard lock(m_lock);
    ++m_count;
    m_sent << what;
}

void RoundTripCounter::serve() {
    std::vector<std::unique_ptr<Link>> links;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& link : links) {
            watched.push_back({link->client, POLLIN, 0});
            watched.push_back({link->server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0) {
            return;
        }
        // The links the poll watched; one accepted below is watched from the next poll on.
        const std::size_t polled = links.size();
        if (watched[1].revents & POLLIN) {
            auto link = std::make_unique<Link>();
            link->client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (link->client >= 0) {
                const sockaddr_un address = socketAddress(m_target);
                link->server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (link->server >= 0 &&
                    ::connect(link->server, reinterpret_cast<const sockaddr*>(&address),
                              sizeof address) == 0) {
                    links.push_back(std::move(link));
                }
            }
        }
        std::vector<Link*> ended;
        for (std::size_t i = 0; i < polled; ++i) {
            Link& link = *links[i];
            const pollfd& fromClient = watched[2 + 2 * i];
            const pollfd& fromServer = watched[3 + 2 * i];
            bool open = true;
            if (fromServer.revents != 0) {
                const ssize_t n = ::recv(link.server, buffer.data(), buffer.size(), 0);
                open = n > 0 && writeAll(link.client, buffer.data(), std::size_t(n));
            }
            if (open && fromClient.revents != 0) {
                const ssize_t n = ::recv(link.client, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    // Counted before the server sees it, so that the count is complete by the
                    // time the client has its answer.
                    link.pending.append(buffer.data(), qsizetype(n));
                    for (;;) {
                        const qsizetype head = link.started ? 5 : 4;
                        if (link.pending.size() < head) {
                            break;
                        }
                        const char* const data = link.pending.constData();
                        const qsizetype length = qsizetype(bigEndian32(data + head - 4));
                        const qsizetype whole = head - 4 + length;
                        if (length < 4 || link.pending.size() < whole) {
                            break;
                        }
                        if (!link.started) {
                            const quint32 code = bigEndian32(data + 4);
                            if (code != SslRequest && code != GssRequest && code != CancelRequest) {
                                link.started = true;
                                note(QStringLiteral("login"));
                            }
                        } else {
                            const char* const body = data + 5;
                            switch (data[0]) {
                            case 'Q':
                                note(QString::fromUtf8(body));
                                break;
                            case 'P': // statement name, then the statement
                                m_batch += QString::fromUtf8(body + std::strlen(body) + 1) +
                                           QStringLiteral("; ");
                                break;
                            case 'S':
                                note(m_batch.isEmpty() ? QStringLiteral("sync") : m_batch);
                                m_batch.clear();
                                break;
                            case 'F':
                                note(QStringLiteral("function call"));
                                break;
                            default:
                                break;
                            }
                        }
                        link.pending.remove(0, whole);
                    }
                    open = writeAll(link.server, buffer.data(), std::size_t(n));
                } else {
                    open = false;
                }
            }
            if (!open || ((fromClient.revents | fromServer.revents) & (POLLERR | POLLNVAL))) {
                ended.push_back(&link);
            }
        }
        for (Link* link : ended) {
            std::erase_if(links, [&](const auto& kept) { return kept.get() == link; });
        }
    }
}

} // namespace testing_support
