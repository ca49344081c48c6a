/*
 * Lets tests answer dialogs that block in their own event loop: onNextModal polls for the active
 * modal widget and hands it once to a callback, and buttonCaptioned finds a button by its shown
 * caption.
 */
#include "support/Modal.h"

#include <QApplication>
#include <QTimer>

namespace testing_support {

void onNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

QPushButton* buttonCaptioned(QWidget* dialog, const QString& caption) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().remove(QLatin1Char('&')) == caption) {
            return button;
        }
    }
    return nullptr;
}

} // namespace testing_support
