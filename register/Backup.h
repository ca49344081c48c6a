#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

struct sqlite3;

class Form1;

namespace reg {

// Backups of the register and its pictures, kept in the folder "backups" of the data folder.
// A backup is a folder named after the moment it was made, yyyy-MM-dd_HHmmss ("-2", "-3", ...
// follow when a backup of the same second is already there), holding a copy of Rivodi.mdb, the
// folder dogpic/ and "dogs.txt" with the number of dogs in the copy. A backup made at start
// carries an empty file named "automatic"; one made by "Back Up Now" or before a restore does
// not, and is never removed by the program.
inline const char* const BackupsFolderName = "backups";
inline const char* const AutomaticMarkerName = "automatic";
inline const char* const DogCountName = "dogs.txt";
inline constexpr int AutomaticBackupsKept = 30;

enum class BackupKind { ByHand, Automatic };

struct Backup {
    QString folder; // full path, native separators
    QDateTime madeAt;
    int sequence = 1; // 2, 3, ... for a second or third backup of the same second
    bool automatic = false;
};

QString BackupsFolder(const QString& dataFolder);

// Makes a backup of the register and pictures of dataFolder named after madeAt, and returns
// its folder. The register is copied by the database engine's online backup, which reads one
// consistent state even while another copy of the program writes; pictures are hard-linked
// (they are only ever replaced by rename, so a link keeps the old bytes) or copied where the
// file system cannot link. The backup appears under its name only once it is complete: on a
// failure the partial folder is removed and a core::Failure thrown. The register and the
// pictures are only read.
QString MakeBackup(const QString& dataFolder, const QDateTime& madeAt, BackupKind kind);

// The backups in the data folder's "backups", newest first.
std::vector<Backup> ListBackups(const QString& dataFolder);
// A backup folder anywhere (a copy on a USB stick): its moment from its name, or from the last
// change of its register when the folder has been renamed.
Backup DescribeBackup(const QString& folder);
// The number of dogs in a backup's register, as its "dogs.txt" says, or counted in the register
// when that file is not there (a backup copied by hand); -1 when it cannot be read.
qint64 DogsInBackup(const QString& folder);

// When the newest backup was made before the day of now (or there is none), makes an automatic
// one; then removes the automatic backups beyond the newest AutomaticBackupsKept, and what
// backups cut short more than a day before now left behind. Returns the
// backup made, or an empty text. A data folder without a register is left alone: there is
// nothing to back up, and the first use of the register reports it missing; so is a data folder
// whose register is on a PostgreSQL server (register.conf), which the server's own tools back up.
QString BackUpIfDue(const QString& dataFolder, const QDateTime& now);
void RemoveOldAutomaticBackups(const QString& dataFolder, const QDateTime& now);

// MakeBackup with the register's copy made by copyRegister, given the path the copy goes to: a
// restore copies the register it already holds locked.
QString MakeBackupWith(const QString& dataFolder, const QDateTime& madeAt, BackupKind kind,
                       const std::function<void(const QString&)>& copyRegister);

// Copies the register at from into a new file at to with the database engine's online backup.
void CopyRegister(const QString& from, const QString& to);
// The same from a connection already open, which may hold the register locked.
void CopyRegisterFrom(sqlite3* source, const QString& to, const QString& what);
// Opens a register file with the engine's flags and a wait of five seconds for another copy of
// the program's write; a failure is thrown with what as its beginning.
sqlite3* OpenRegisterFile(const QString& path, int flags, const QString& what);

// The window's clock as one moment.
QDateTime Now(Form1& form);

// The start-up step, before the window takes input: BackUpIfDue on the window's data folder
// with its clock; a failure is reported in the program's message box and the program goes on.
void BackUpAtStart(Form1& form);

// True, after saying so in the program's message box, when the window's register is on a
// PostgreSQL server: backups and restores of it are the server's own (pg_dump), and the
// program changes nothing.
bool SaidServerBacksUp(Form1& form);

// "Back Up Now": makes a backup at once and says "Backup made: <folder>".
void onBackUpChosen(Form1& form);

// Wires "Back Up Now" and "Restore Backup..." into the window.
void ConnectBackups(Form1& form);

} // namespace reg
