// Ziduvo: the register of a small shop that buys and sells pet dogs.
#include "program/Start.h"
#include "program/Startup.h"
#include "register/Backup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZIDUVO_VERSION));

    // The command line is read before the window system is reached, so --help, --version and
    // a mistyped option need no display.
    program::CommandLine commandLine;
    {
        QCoreApplication early(argc, argv);
        commandLine = program::ParseCommandLine(QCoreApplication::arguments());
        // Setting up a server register needs no window either.
        if (commandLine.action == program::CommandLine::Action::InitPostgresql ||
            commandLine.action == program::CommandLine::Action::CopyRegisterToPostgresql) {
            return program::RunRegisterCommand(commandLine, toolkit::ExecutableFolder());
        }
    }
    switch (commandLine.action) {
    case program::CommandLine::Action::ShowHelp:
    case program::CommandLine::Action::ShowVersion:
        std::fputs(qUtf8Printable(commandLine.output), stdout);
        return 0;
    case program::CommandLine::Action::Refuse:
        std::fputs(qUtf8Printable(commandLine.output), stderr);
        return 2;
    case program::CommandLine::Action::Run:
    case program::CommandLine::Action::InitPostgresql:
    case program::CommandLine::Action::CopyRegisterToPostgresql:
        break;
    }

    QApplication app(argc, argv);
    program::SetUpApplication(app);

    toolkit::QtMessageBoxes messageBoxes;
    const QString dataFolder = program::OpenDataFolder(program::RequestedDataFolder(commandLine),
                                                       toolkit::ExecutableFolder(), messageBoxes);
    if (dataFolder.isEmpty()) {
        return 1; // the assistant was told why
    }

    program::Shop shop(dataFolder);
    // The day's first start backs up the register and pictures before the window takes input.
    reg::BackUpAtStart(shop.form);
    shop.form.show();
    return QApplication::exec();
}
