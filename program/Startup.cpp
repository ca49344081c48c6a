#include "program/Startup.h"

#include "program/Language.h"
#include "program/Start.h"
#include "register/Backup.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

namespace program {

void SetUpApplication(QApplication& app) {
    Q_UNUSED(app);
    QApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId));
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

Shop::Shop(const QString& programFolder, const std::function<void(Form1&)>& whileEmpty)
    : backupChooser(&windowPlaces), services{&messageBoxes, &fileChooser,  &helpViewer,
                                             &clock,        programFolder, &saveChooser,
                                             &rowChooser,   &printDialog,  &backupChooser,
                                             &progress,     &windowPlaces, &textAsker},
      window(services, whileEmpty) {}

int Main(int argc, char* argv[], const std::function<void(QWidget*)>& shown) {
    QCoreApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZIDUVO_VERSION));

    // The command line is read before the window system is reached, so --help, --version and
    // a mistyped option need no display.
    CommandLine commandLine;
    {
        QCoreApplication early(argc, argv);
        commandLine = ParseCommandLine(QCoreApplication::arguments());
        // Setting up a server register needs no window either.
        if (commandLine.action == CommandLine::Action::InitPostgresql ||
            commandLine.action == CommandLine::Action::CopyRegisterToPostgresql) {
            return RunRegisterCommand(commandLine, toolkit::ExecutableFolder());
        }
    }
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fputs(qUtf8Printable(commandLine.output), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fputs(qUtf8Printable(commandLine.output), stderr);
        return 2;
    case CommandLine::Action::Run:
    case CommandLine::Action::InitPostgresql:
    case CommandLine::Action::CopyRegisterToPostgresql:
        break;
    }

    QApplication app(argc, argv);
    SetUpApplication(app);
    LoadLanguage(toolkit::ExecutableFolder());

    toolkit::QtMessageBoxes messageBoxes;
    const QString dataFolder =
        OpenDataFolder(RequestedDataFolder(commandLine), toolkit::ExecutableFolder(), messageBoxes);
    if (dataFolder.isEmpty()) {
        return 1; // the assistant was told why
    }
    toolkit::SystemClock clock;
    return ShowWindow(dataFolder, messageBoxes, clock, shown);
}

int ShowWindow(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
               toolkit::Clock& clock, const std::function<void(QWidget*)>& shown) {
    // A register of an older schema version is brought up to date before anything reads it.
    if (!ReadyRegister(dataFolder, messageBoxes, clock)) {
        return 1; // the assistant was told why, or chose to end
    }

    // The window goes on screen as soon as it is known the program will run, and its panels
    // and menus are built while the window system maps it. It draws nothing until they are
    // there, so the first thing drawn in it is the whole window. The system's font
    // configuration, the largest single part of the start, is read while they are built: read
    // earlier, on a thread of its own, it held up the map on two cores.
    Shop shop(dataFolder, [](Form1& form) {
        form.setUpdatesEnabled(false);
        form.show();
        QGuiApplication::sync();
    });
    shop.window.form.setUpdatesEnabled(true);
    // The day's first start backs up the register and pictures before the window takes input.
    reg::BackUpAtStart(shop.window.form);
    shop.window.form.show();
    if (shown) {
        shown(&shop.window.form);
    }
    return QApplication::exec();
}

} // namespace program
