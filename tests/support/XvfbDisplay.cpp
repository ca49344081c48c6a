#include "support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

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
    // Xvfb picks a display nobody uses and writes its number to standard output once it takes
    // connections: another X server may hold a number without a lock file or socket file this
    // process can see (one of another container on the same machine).
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted()) {
        *why = QStringLiteral("Xvfb did not start: %1").arg(m_xvfb.errorString());
        return false;
    }
    QByteArray said;
    const QDeadlineTimer deadline(15000);
    while (!said.contains('\n')) {
        if (deadline.hasExpired() || m_xvfb.state() == QProcess::NotRunning) {
            *why = QStringLiteral("Xvfb never opened a display: %1")
                       .arg(QString::fromLocal8Bit(m_xvfb.readAllStandardError()).trimmed());
            return false;
        }
        m_xvfb.waitForReadyRead(100);
        said += m_xvfb.readAllStandardOutput();
    }
    bool ok = false;
    const int number = said.left(said.indexOf('\n')).trimmed().toInt(&ok);
    if (!ok || number < 0) {
        *why = QStringLiteral("Xvfb named no display: %1").arg(QString::fromLocal8Bit(said));
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

} // namespace testing_support
