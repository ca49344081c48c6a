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

// Everything after the data folder is open: readies its register (ReadyRegister), shows the
// window on it and runs until the window ends; messageBoxes and clock are those the start uses
// before the window is there. shown, as for Main. The program's exit code: 1 when the start was
// refused or ended (the assistant was told why).
int ShowWindow(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
               toolkit::Clock& clock, const std::function<void(QWidget*)>& shown = {});

// The application-wide settings the window is drawn with: its name, its desktop entry and icon,
// and the Fusion style.
void SetUpApplication(QApplication& app);

// The running shop: the real message boxes, file chooser, help viewer and clock, and the window
// wired to every handler, on one program folder.
struct Shop {
    explicit Shop(const QString& programFolder);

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
