// Ziduvo: the register of a small shop that buys and sells pet dogs.
#include "app/Form1.h"
#include "browse/Browse.h"
#include "entry/Entry.h"
#include "records/Record.h"
#include "register/Backup.h"
#include "sale/Sale.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    toolkit::QtMessageBoxes messageBoxes;
    toolkit::QtFileChooser fileChooser;
    toolkit::HelpWindowViewer helpViewer;
    toolkit::SystemClock clock;
    toolkit::Services services{&messageBoxes, &fileChooser, &helpViewer, &clock,
                               toolkit::ExecutableFolder()};
    toolkit::QtBackupChooser backupChooser;
    services.backupChooser = &backupChooser;

    records::Module1 module;
    Form1 form(services);
    entry::Connect(form, module);
    browse::Connect(form, module);
    sale::Connect(form, module);
    reg::ConnectBackups(form, module);
    // The day's first start backs up the register and pictures before the window takes input.
    reg::BackUpAtStart(form);
    form.show();
    return QApplication::exec();
}
