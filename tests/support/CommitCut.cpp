#include "support/CommitCut.h"

#include "support/Harness.h"

#include <QByteArray>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

QString socketPath(const QString& folder, int port) {
    return folder + QStringLiteral("/.s.PGSQL.%1").arg(port);
}

int unixSocket(const QString& path, bool listen) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (std::size_t(bytes.size()) >= sizeof(address.sun_path)) {
        ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    const auto* where = reinterpret_cast<const sockaddr*>(&address);
    const bool ok = listen ? ::bind(fd, where, sizeof(address)) == 0 && ::listen(fd, 16) == 0
                           : ::connect(fd, where, sizeof(address)) == 0;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint32 bigEndian32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

bool sendAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, std::size_t(size), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// One connection through the proxy: the program's side and the server's, and what is known of
// the messages each sends.
struct Pair {
    int client = -1;
    int server = -1;
    QByteArray fromClient;       // bytes of the program not yet forwarded (an incomplete message)
    bool started = false;        // the start-up message has gone by: every message has a type byte
    bool holdingAnswer = false;  // the COMMIT went to the server; its answer is withheld
    bool cutNext = false;        // the COMMIT's answer went by; the next statement is cut
    bool cutAfterCommit = false; // the statements after the COMMIT sent with it are cut
    bool writing = false;        // a statement that writes was sent since the last COMMIT
    QByteArray fromServer;       // the server's answer while it is withheld
    bool open() const { return client >= 0; }
    void close() {
        if (client >= 0) {
            ::close(client);
        }
        if (server >= 0) {
            ::close(server);
        }
        client = server = -1;
    }
};

// The statements of a simple query ('Q', length, the text ending in NUL), as the program joins
// those it sends together (";" and a new line between two).
QList<QByteArray> statementsOf(const QByteArray& message) {
    if (message.size() < 6 || message.at(0) != 'Q') {
        return {};
    }
    QList<QByteArray> statements = message.mid(5, message.size() - 6).split('\n');
    for (QByteArray& statement : statements) {
        statement = statement.trimmed().toUpper();
        if (statement.endsWith(';')) {
            statement.chop(1);
        }
    }
    return statements;
}

// Whether the message holds a COMMIT, and how many statements follow it in the message.
bool isCommit(const QByteArray& message, qsizetype* after = nullptr) {
    const QList<QByteArray> statements = statementsOf(message);
    const qsizetype at = statements.indexOf(QByteArray("COMMIT"));
    if (after) {
        *after = at < 0 ? 0 : statements.size() - at - 1;
    }
    return at >= 0;
}

// Whether the server's answer message is the COMMIT's CommandComplete.
bool commitDone(const QByteArray& answer) {
    return answer.size() >= 6 && answer.at(0) == 'C' && answer.mid(5).startsWith("COMMIT");
}

// A statement that writes rows, as the program sends it (or prepares it).
bool writes(const QByteArray& message) {
    const QByteArray text = message.toUpper();
    return text.contains("INSERT INTO") || text.contains("UPDATE DOGDATA") ||
           text.contains("DELETE FROM");
}

} // namespace

CommitCut::CommitCut() {
    if (!m_dir.isValid() || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        throw std::runtime_error("no folder or pipe for the commit-cutting proxy");
    }
    m_listener = unixSocket(socketPath(m_dir.path(), TestServer::instance().port()), true);
    if (m_listener < 0) {
        throw std::runtime_error("the commit-cutting proxy cannot listen");
    }
    m_thread = std::thread([this] { run(); });
}

CommitCut::~CommitCut() {
    m_stop.store(true);
    const char byte = 0;
    (void)!::write(m_wake[1], &byte, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void CommitCut::arm(When when, bool refuseAfter) {
    m_cut.store(false);
    m_refuseAfter.store(refuseAfter);
    m_when.store(int(when));
}

void CommitCut::run() {
    const QString upstream =
        socketPath(TestServer::instance().host(), TestServer::instance().port());
    std::vector<std::unique_ptr<Pair>> pairs;
    const auto cutHere = [this](Pair& pair) {
        // Told before the program can notice the cut.
        if (m_refuseAfter.load()) {
            m_refusing.store(true);
        }
        m_cut.store(true);
        pair.close();
    };
    char buffer[65536];
    while (!m_stop.load()) {
        std::vector<pollfd> polled = {{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& pair : pairs) {
            polled.push_back({pair->client, POLLIN, 0});
            polled.push_back({pair->server, POLLIN, 0});
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (polled[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                if (m_refusing.load()) {
                    ::close(client);
                } else {
                    auto pair = std::make_unique<Pair>();
                    pair->client = client;
                    pair->server = unixSocket(upstream, false);
                    if (pair->server < 0) {
                        pair->close();
                    } else {
                        pairs.push_back(std::move(pair));
                    }
                }
            }
        }
        for (std::size_t i = 0; i + 2 < polled.size(); i += 2) {
            Pair& pair = *pairs[i / 2];
            const pollfd& fromClient = polled[i + 2];
            const pollfd& fromServer = polled[i + 3];
            if (pair.open() && (fromServer.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(pair.server, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    pair.close();
                } else if (pair.cutAfterCommit) {
                    // The answers up to the COMMIT's go by, then the connection goes: those of
                    // the statements sent after it with it are lost.
                    pair.fromServer.append(buffer, n);
                    qsizetype at = 0;
                    while (pair.open() && pair.fromServer.size() - at >= 5) {
                        const qsizetype length = bigEndian32(pair.fromServer.constData() + at + 1);
                        if (pair.fromServer.size() - at < 1 + length) {
                            break;
                        }
                        const QByteArray answer = pair.fromServer.mid(at, 1 + length);
                        at += 1 + length;
                        if (!sendAll(pair.client, answer.constData(), answer.size())) {
                            pair.close();
                        } else if (commitDone(answer)) {
                            cutHere(pair);
                        }
                    }
                    pair.fromServer.remove(0, at);
                } else if (pair.holdingAnswer) {
                    // The answer to COMMIT ends with ReadyForQuery ('Z'): then the connection
                    // goes, the answer with it.
                    pair.fromServer.append(buffer, n);
                    qsizetype at = 0;
                    while (pair.fromServer.size() - at >= 5) {
                        const qsizetype length = bigEndian32(pair.fromServer.constData() + at + 1);
                        if (pair.fromServer.size() - at < 1 + length) {
                            break;
                        }
                        if (pair.fromServer.at(at) == 'Z') {
                            cutHere(pair);
                            break;
                        }
                        at += 1 + length;
                    }
                } else if (!sendAll(pair.client, buffer, n)) {
                    pair.close();
                }
            }
            if (pair.open() && (fromClient.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(pair.client, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    pair.close();
                    continue;
                }
                pair.fromClient.append(buffer, n);
                // Forwarded a whole message at a time, so that a COMMIT is seen before it goes.
                for (;;) {
                    const qsizetype head = pair.started ? 1 : 0;
                    if (pair.fromClient.size() < head + 4) {
                        break;
                    }
                    const qsizetype length = bigEndian32(pair.fromClient.constData() + head);
                    if (pair.fromClient.size() < head + length) {
                        break;
                    }
                    const QByteArray message = pair.fromClient.left(head + length);
                    pair.fromClient.remove(0, head + length);
                    if (!pair.started) {
                        // The start-up message; an SSL or GSS request (code 80877103/4) is
                        // followed by another untyped one.
                        const quint32 code = bigEndian32(message.constData() + 4);
                        pair.started = code != 80877103 && code != 80877104;
                    } else if (pair.cutNext) {
                        cutHere(pair);
                        break;
                    } else {
                        // A write's statements may go with its COMMIT in one message.
                        if (writes(message)) {
                            pair.writing = true;
                        }
                        qsizetype after = 0;
                        if (isCommit(message, &after) && std::exchange(pair.writing, false) &&
                            m_when.load() >= 0) {
                            // Only the commit of a write: reads run in transactions too.
                            const int when = m_when.exchange(-1);
                            if (when == int(When::BeforeCommit)) {
                                cutHere(pair);
                                break;
                            }
                            pair.holdingAnswer = when == int(When::BeforeAnswer);
                            // The statement after the COMMIT: in the same message, or the next.
                            pair.cutAfterCommit = when == int(When::AfterAnswer) && after > 0;
                            pair.cutNext = when == int(When::AfterAnswer) && after == 0;
                        }
                    }
                    if (!sendAll(pair.server, message.constData(), message.size())) {
                        pair.close();
                        break;
                    }
                }
            }
        }
        std::erase_if(pairs, [](const auto& pair) { return !pair->open(); });
    }
    for (auto& pair : pairs) {
        pair->close();
    }
}

} // namespace testing_support
