#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

namespace testing_support {

// Runs act on the next modal widget to appear, while the code under test waits on it in its
// own event loop: the way a test answers one of Qt's real dialogs.
void onNextModal(std::function<void(QWidget*)> act);

// The push button of dialog whose caption, without its mnemonic marks, reads caption.
QPushButton* buttonCaptioned(QWidget* dialog, const QString& caption);

} // namespace testing_support
