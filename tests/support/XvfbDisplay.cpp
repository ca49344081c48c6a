#include "support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace testing_support {

XvfbDisplay::~XvfbDisplay() {
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }
}

bool XvfbDisplay::start(QString* why) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        *why = QStringLiteral("Xvfb is not installed (scripts/setup.sh installs it)");
        return false;
    }
    int number = 91;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
        ++number;
    }
    m_display = QStringLiteral(":%1").arg(number);
    m_xvfb.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1024x768x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted()) {
        *why = QStringLiteral("Xvfb did not start: %1").arg(m_xvfb.errorString());
        return false;
    }
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    const QDeadlineTimer deadline(15000);
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired() || m_xvfb.state() == QProcess::NotRunning) {
            *why = QStringLiteral("Xvfb never opened the display %1").arg(m_display);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

} // namespace testing_support
