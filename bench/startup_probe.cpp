// Starts a window and ends the moment it is shown on screen: "ziduvo" the program's own window
// on a program folder given as the second argument, "bare" a bare main window built the same
// way (the same build, platform and Fusion style, a menu bar with four menus, the same size,
// and nothing else). The start-up benchmark times this process from its start to its end.
#include "program/Startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <memory>

namespace {

// Quits the application once the window is exposed.
void quitWhenExposed(QWidget* window) {
    window->show();
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window] {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            QCoreApplication::exit(0);
        }
    });
    poll->start(0);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    if (bare) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QMainWindow window;
        for (const char* title : {"File", "Function", "Register", "Help"}) {
            window.menuBar()
                ->addMenu(QString::fromLatin1(title))
                ->addAction(QStringLiteral("Item"));
        }
        window.resize(800, 600);
        quitWhenExposed(&window);
        return QApplication::exec();
    }
    program::SetUpApplication(app);
    program::Shop shop(argc > 2 ? QString::fromLocal8Bit(argv[2]) : toolkit::ExecutableFolder());
    quitWhenExposed(&shop.form);
    return QApplication::exec();
}
