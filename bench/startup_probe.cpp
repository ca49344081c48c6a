// Starts a window and ends the moment it is shown on screen: "ziduvo" the whole program's start
// (command line, data folder, the day's backup check, the window) with the arguments that
// follow, "bare" a bare main window built the same way (the same build, platform and Fusion
// style, a menu bar with four menus, the same size, and nothing else). The start-up benchmark
// times this process from its start to its end. It ends at once, without taking down what it
// built, so that only the start is timed.
#include "program/Startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Ends the process once the window is exposed.
void quitWhenExposed(QWidget* window) {
    window->show();
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window] {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    poll->start(0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "ziduvo") == 0) {
        // The program's own arguments: its name, then what follows "ziduvo".
        argv[1] = argv[0];
        return program::Main(argc - 1, argv + 1, quitWhenExposed);
    }
    QApplication app(argc, argv);
    {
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
}
