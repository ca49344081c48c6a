#pragma once

#include "app/Form1.h"
#include "records/Record.h"
#include "toolkit/Services.h"

class QApplication;

namespace program {

// The application-wide settings the window is drawn with: its name, its desktop entry and icon,
// and the Fusion style.
void SetUpApplication(QApplication& app);

// The running shop: the real message boxes, file chooser, help viewer and clock, the record
// procedures' state, and the window wired to every handler, on one program folder.
struct Shop {
    explicit Shop(const QString& programFolder);

    toolkit::QtMessageBoxes messageBoxes;
    toolkit::QtFileChooser fileChooser;
    toolkit::HelpWindowViewer helpViewer;
    toolkit::SystemClock clock;
    toolkit::QtSaveFileChooser saveChooser;
    toolkit::QtRowChooser rowChooser;
    toolkit::QtPrintDialog printDialog;
    toolkit::QtBackupChooser backupChooser;
    toolkit::Services services;
    records::Module1 module;
    Form1 form;
};

} // namespace program
