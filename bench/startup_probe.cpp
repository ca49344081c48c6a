// Starts a window and ends the moment it is shown on screen: "ziduvo" the whole program's start
// (command line, data folder, the day's backup check, the window) with the arguments that
// follow, "bare" a bare main window built the same way (the same build, platform and Fusion
// style, a menu bar with four menus, the same size, and nothing else). The start-up benchmark
// times this process from its start to its end. It ends at once, without taking down what it
// built, so that only the start is timed.
//
// "ziduvo-drawn" starts the program the same way and ends once its window is exposed and drawn
// complete (every widget of it painted and the drawing sent to the display).
//
// For the memory figures: "ziduvo-all" starts the program the same way, presses "ALL" once the
// window is shown and prints the entries listed, the process's anonymous memory (RssAnon) and its
// peak resident size (VmHWM) in kB; "bare-window" does the same for a bare QMainWindow of the
// program's size (no style, no menus: the yardstick's own), once it is shown.
#include "app/BrowsePanel.h"
#include "app/Form1.h"
#include "app/Menus.h"
#include "program/Startup.h"

#include <QFile>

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

// Ends the process once the window is exposed and drawn whole.
void quitWhenDrawn(QWidget* window) {
    window->show();
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window] {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            window->repaint();
            QGuiApplication::sync();
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    poll->start(0);
}

// Prints the memory figures of this process: "RssAnon <kB> VmHWM <kB>".
void printMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray anon = "?", peak = "?";
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            if (line.startsWith("RssAnon:")) {
                anon = value.split(' ').value(0);
            } else if (line.startsWith("VmHWM:")) {
                peak = value.split(' ').value(0);
            }
        }
    }
    std::printf("RssAnon %s VmHWM %s\n", anon.constData(), peak.constData());
    std::fflush(nullptr);
}

// Once the window is exposed: "ALL" pressed as the assistant presses it, then the figures.
void listEverythingWhenExposed(QWidget* window) {
    window->show();
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll] {
        if (!window->windowHandle() || !window->windowHandle()->isExposed()) {
            return;
        }
        poll->stop();
        auto* form = qobject_cast<Form1*>(window);
        if (!form) {
            std::_Exit(3);
        }
        form->menus().showPanelAction()->trigger();
        form->browsePanel().allButton()->click();
        QCoreApplication::processEvents();
        std::printf("Entries %d ", form->browsePanel().resultList()->ListCount());
        printMemory();
        std::_Exit(0);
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
    if (argc > 1 && std::strcmp(argv[1], "ziduvo-drawn") == 0) {
        argv[1] = argv[0];
        return program::Main(argc - 1, argv + 1, quitWhenDrawn);
    }
    if (argc > 1 && std::strcmp(argv[1], "ziduvo-all") == 0) {
        argv[1] = argv[0];
        return program::Main(argc - 1, argv + 1, listEverythingWhenExposed);
    }
    if (argc > 1 && std::strcmp(argv[1], "bare-window") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(780, 560);
        window.show();
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&window] {
            if (window.windowHandle() && window.windowHandle()->isExposed()) {
                printMemory();
                std::_Exit(0);
            }
        });
        poll->start(0);
        return QApplication::exec();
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
