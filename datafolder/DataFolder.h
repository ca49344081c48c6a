#pragma once

#include <QString>
#include <QStringList>

namespace datafolder {

// The environment variable that names the data folder when the command line does not.
inline const char* const DataFolderVariable = "ZIDUVO_DATA_DIR";

// Where the data folder may be, in the order it is chosen.
struct Candidates {
    QString requested;        // --data-dir, else ZIDUVO_DATA_DIR; empty when neither is given
    QString executableFolder; // the folder of the running executable
    QString perUserFolder;    // the platform's per-user data folder for the program
};

// The data folder: the requested one; else the executable's own folder when it holds the
// register (a portable copy, and the build folder); else the per-user folder. Returned absolute,
// with the platform's separators and without a trailing separator.
QString ChooseDataFolder(const Candidates& candidates);

// The folders that may hold the laid-out template a new data folder is made from, best first:
// the install's share/ziduvo beside the executable's bin folder (wherever the install was put),
// the folder the install was built for, and share/ziduvo in the platform's data folders.
QStringList TemplateCandidates(const QString& executableFolder);
// The first candidate that holds a laid-out template, or an empty text.
QString FindTemplate(const QStringList& candidates);

// Makes the data folder ready to run on. A folder that does not exist at all is laid out whole
// from the template (it appears complete or not at all). An existing folder is used as it is:
// a register missing there is never made here, it stays the register's own failure at the
// first record action. In a folder with a register, a help document laid out from an older
// template is brought up to date, unless it was edited. Throws core::Failure with a number and a
// description when the folder cannot be made, is no folder, or cannot be written. Returns true when
// it was laid out now.
bool ReadyDataFolder(const QString& folder, const QStringList& templateCandidates);

} // namespace datafolder
