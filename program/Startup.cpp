#include "program/Startup.h"

#include "browse/Browse.h"
#include "entry/Entry.h"
#include "program/Start.h"
#include "register/Backup.h"
#include "register/Output.h"
#include "sale/Sale.h"

#include <QApplication>
#include <QStyleFactory>

namespace program {

void SetUpApplication(QApplication& app) {
    Q_UNUSED(app);
    QApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId));
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

Shop::Shop(const QString& programFolder)
    : services{&messageBoxes, &fileChooser, &helpViewer,  &clock,        programFolder,
               &saveChooser,  &rowChooser,  &printDialog, &backupChooser},
      form(services) {
    entry::Connect(form, module);
    browse::Connect(form, module);
    sale::Connect(form, module);
    reg::ConnectOutput(form, module);
    reg::ConnectBackups(form, module);
}

} // namespace program
