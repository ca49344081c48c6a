#pragma once

#include <QFile>
#include <QString>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

// Sets a file's or folder's permission bits, as chmod does.
inline bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Runs the program's work as an ordinary user (nobody) for as long as it lives when the tests
// run as root, as they do in CI: root passes every permission, a shop assistant does not.
// The folders on the way to what it touches must let others in (QTemporaryDir makes 0700).
class OrdinaryUser {
public:
    explicit OrdinaryUser(bool wanted) {
        if (wanted && ::geteuid() == 0) {
            // Real and effective ids both, since access checks use the real ones; the saved
            // ids stay root's, so that root's rights can be taken back.
            m_group = ::setresgid(Nobody, Nobody, 0) == 0;
            m_user = m_group && ::setresuid(Nobody, Nobody, 0) == 0;
        }
        m_ok = !wanted || ::geteuid() != 0;
    }
    ~OrdinaryUser() {
        if ((m_user && ::setresuid(0, 0, 0) != 0) || (m_group && ::setresgid(0, 0, 0) != 0)) {
            std::abort(); // the remaining tests would run with the wrong rights
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    bool ok() const { return m_ok; }

private:
    static constexpr uid_t Nobody = 65534;
    bool m_group = false;
    bool m_user = false;
    bool m_ok = false;
};

} // namespace testing_support
