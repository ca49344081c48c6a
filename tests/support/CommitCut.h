#pragma once

// A proxy between the program and the test server that breaks the connection around a COMMIT,
// as a network that goes away at the worst moment. It listens on a socket folder of its own
// (host() with the test server's port); register.conf pointed there reaches the server through
// it. It runs on a thread of its own, so the program can wait on the server meanwhile.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace testing_support {

class CommitCut {
public:
    enum class When {
        BeforeCommit, // the COMMIT never reaches the server
        BeforeAnswer, // the server commits; its answer never reaches the program
        AfterAnswer,  // the answer arrives; the next statement on that connection is cut (one
                      // sent after the COMMIT in the same message: its answer is lost)
    };
    CommitCut();
    ~CommitCut();
    CommitCut(const CommitCut&) = delete;
    CommitCut& operator=(const CommitCut&) = delete;

    QString host() const { return m_dir.path(); }
    // The next COMMIT of a write (after an INSERT, UPDATE or DELETE on that connection) any
    // connection sends is cut as when says; once. With refuseAfter, every
    // connection made after the cut is closed at once (the server cannot be reached again).
    void arm(When when, bool refuseAfter = false);
    // True once the armed cut happened.
    bool cut() const { return m_cut.load(); }
    // Lets connections through again.
    void allow() { m_refusing.store(false); }

private:
    void run();

    QTemporaryDir m_dir;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_when{-1};
    std::atomic<bool> m_refuseAfter{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testing_support
