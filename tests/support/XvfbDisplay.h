#pragma once

#include <QProcess>
#include <QString>

namespace testing_support {

// An X display of its own: Xvfb on a display number nobody uses (Xvfb chooses it), ended with
// this object.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server and waits until it takes connections; false, with why, when it
    // could not (Xvfb missing, or it never came up).
    bool start(QString* why);
    // The display's name, such as ":91".
    const QString& name() const { return m_display; }

private:
    QProcess m_xvfb;
    QString m_display;
};

} // namespace testing_support
