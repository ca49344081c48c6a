#pragma once

#include "program/Window.h"
#include "toolkit/Services.h"

#include <functional>

class QApplication;
class QWidget;

namespace program {

// The whole program: reads the command line, then opens the data folder and shows the window
// (or does what the command line asks instead) and runs until the window ends. shown, when
// given, is handed the window once it is shown.
int Main(int argc, char* argv[], const std::function<void(QWidget*)>& shown = {});

// Everything after the data folder is open: brings its register up to date (UpgradeRegister),
// builds the window on it whole and shows it, and runs until the window ends. Once the window's
// first frame is drawn, and before it takes input, the register is checked (CheckRegister, its
// shape read while the window was built) and the day's first backup made (reg::BackUpAtStart).
// messageBoxes and clock are those the start uses outside the window. shown, as for Main. The
// program's exit code: 1 when the start was refused or ended (the assistant was told why).
int ShowWindow(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
               toolkit::Clock& clock, const std::function<void(QWidget*)>& shown = {});

// The application-wide settings the window is drawn with: its name, its desktop entry and icon,
// and the Fusion style.
void SetUpApplication(QApplication& app);

// The running shop: the real message boxes, file chooser, help viewer and clock, and the window
// wired to every handler, on one program folder.
struct Shop {
    explicit Shop(const QString& dataFolder);

    toolkit::QtMessageBoxes messageBoxes;
    toolkit::QtFileChooser fileChooser;
    toolkit::HelpWindowViewer helpViewer;
    toolkit::SystemClock clock;
    toolkit::QtSaveFileChooser saveChooser;
    toolkit::QtRowChooser rowChooser;
    toolkit::QtTextAsker textAsker;
    toolkit::QtPrintDialog printDialog;
    toolkit::QtBackupChooser backupChooser;
    toolkit::QtProgressShower progress;
    toolkit::SettingsWindowPlaces windowPlaces;
    toolkit::Services services;
    Window window;
};

} // namespace program
