#include "support/Forwarder.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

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

// What was read from one side, to be sent on to the other once due; an empty piece that ends
// the connection stands for the side having closed.
struct Piece {
    Clock::time_point due;
    QByteArray bytes;
    bool end = false;
};

} // namespace

// One connection of the client, and the forwarder's own connection to the server for it, with
// what each side sent that is not yet passed on.
struct Forwarder::Link {
    int client = -1;
    int server = -1;
    bool started = false; // the start-up message went by: every message now has a type byte
    QByteArray pending;   // the client's bytes of a message not yet whole
    std::deque<Piece> toServer;
    std::deque<Piece> toClient;
    bool ending = false; // one side closed: read no more

    ~Link() {
        if (client >= 0) {
            ::close(client);
        }
        if (server >= 0) {
            ::close(server);
        }
    }
};

Forwarder::Forwarder(const QString& listenPath, const QString& targetPath, int roundTripMs)
    : m_target(targetPath), m_roundTripMs(roundTripMs) {
    const sockaddr_un address = socketAddress(listenPath);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 64) != 0 || ::pipe(m_wake) != 0) {
        const std::string why = std::strerror(errno);
        for (int fd : {m_listener, m_wake[0], m_wake[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        throw std::runtime_error("the forwarder cannot listen: " + why);
    }
    m_thread = std::thread([this] { serve(); });
}

Forwarder::~Forwarder() {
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

void Forwarder::reset() {
    std::lock_guard lock(m_lock);
    m_count = 0;
    m_sent.clear();
}

int Forwarder::count() const {
    std::lock_guard lock(m_lock);
    return m_count;
}

QStringList Forwarder::sent() const {
    std::lock_guard lock(m_lock);
    return m_sent;
}

void Forwarder::note(const QString& what) {
    std::lock_guard lock(m_lock);
    ++m_count;
    m_sent << what;
}

void Forwarder::countSent(Link& link, const char* data, std::size_t size) {
    link.pending.append(data, qsizetype(size));
    for (;;) {
        const qsizetype head = link.started ? 5 : 4;
        if (link.pending.size() < head) {
            break;
        }
        const char* const message = link.pending.constData();
        const qsizetype length = qsizetype(bigEndian32(message + head - 4));
        const qsizetype whole = head - 4 + length;
        if (length < 4 || link.pending.size() < whole) {
            break;
        }
        if (!link.started) {
            const quint32 code = bigEndian32(message + 4);
            if (code != SslRequest && code != GssRequest && code != CancelRequest) {
                link.started = true;
                note(QStringLiteral("login"));
            }
        } else {
            const char* const body = message + 5;
            switch (message[0]) {
            case 'Q':
                note(QString::fromUtf8(body));
                break;
            case 'P': // statement name, then the statement
                m_batch += QString::fromUtf8(body + std::strlen(body) + 1) + QStringLiteral("; ");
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
}

void Forwarder::serve() {
    const auto hold = std::chrono::microseconds(m_roundTripMs * 1000 / 2);
    std::vector<std::unique_ptr<Link>> links;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        // What is due goes on, in the order it came; a closed side ends its link once what it
        // sent before has gone on.
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        std::erase_if(links, [&](const std::unique_ptr<Link>& link) {
            for (auto [queue, to] : {std::pair{&link->toServer, link->server},
                                     std::pair{&link->toClient, link->client}}) {
                while (!queue->empty() && queue->front().due <= now) {
                    const Piece& piece = queue->front();
                    if (piece.end ||
                        !writeAll(to, piece.bytes.constData(), std::size_t(piece.bytes.size()))) {
                        return true;
                    }
                    queue->pop_front();
                }
                if (!queue->empty() && (!next || queue->front().due < *next)) {
                    next = queue->front().due;
                }
            }
            return false;
        });

        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& link : links) {
            // A link that is ending waits only for what it holds to go on.
            watched.push_back({link->ending ? -1 : link->client, POLLIN, 0});
            watched.push_back({link->ending ? -1 : link->server, POLLIN, 0});
        }
        timespec timeout{};
        if (next) {
            const auto wait = std::max(Clock::duration::zero(), *next - now);
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout.tv_sec = time_t(ns / 1000000000);
            timeout.tv_nsec = long(ns % 1000000000);
        }
        if (::ppoll(watched.data(), watched.size(), next ? &timeout : nullptr, nullptr) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0) {
            return;
        }
        const Clock::time_point read = Clock::now();
        const Clock::time_point due = read + hold;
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
        for (std::size_t i = 0; i < polled; ++i) {
            Link& link = *links[i];
            const pollfd& fromClient = watched[2 + 2 * i];
            const pollfd& fromServer = watched[3 + 2 * i];
            if (link.ending) {
                continue;
            }
            if (fromServer.revents != 0) {
                const ssize_t n = ::recv(link.server, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    link.toClient.push_back({due, QByteArray(buffer.data(), qsizetype(n)), false});
                } else {
                    link.toClient.push_back({due, QByteArray(), true});
                    link.ending = true;
                }
            }
            if (!link.ending && fromClient.revents != 0) {
                const ssize_t n = ::recv(link.client, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    // Counted when it arrives, so that the count is complete by the time the
                    // client has its answer.
                    countSent(link, buffer.data(), std::size_t(n));
                    link.toServer.push_back({due, QByteArray(buffer.data(), qsizetype(n)), false});
                } else {
                    link.toServer.push_back({due, QByteArray(), true});
                    link.ending = true;
                }
            }
        }
    }
}

} // namespace testing_support
