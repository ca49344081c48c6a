// Ziduvo: the register of a small shop that buys and sells pet dogs.
#include "app/Form1.h"
#include "browse/Browse.h"
#include "entry/Entry.h"
#include "program/Start.h"
#include "records/Record.h"
#include "sale/Sale.h"

#include <QApplication>
#include <QStyleFactory>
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
        break;
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program::DesktopId));
    QApplication::setWindowIcon(program::ProgramIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    toolkit::QtMessageBoxes messageBoxes;
    const QString dataFolder = program::OpenDataFolder(program::RequestedDataFolder(commandLine),
                                                       toolkit::ExecutableFolder(), messageBoxes);
    if (dataFolder.isEmpty()) {
        return 1; // the assistant was told why
    }

    toolkit::QtFileChooser fileChooser;
    toolkit::HelpWindowViewer helpViewer;
    toolkit::SystemClock clock;
    toolkit::Services services{&messageBoxes, &fileChooser, &helpViewer, &clock, dataFolder};

    records::Module1 module;
    Form1 form(services);
    entry::Connect(form, module);
    browse::Connect(form, module);
    sale::Connect(form, module);
    form.show();
    return QApplication::exec();
}
