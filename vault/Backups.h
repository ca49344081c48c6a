#pragma once

// The data work of backups, below the window: making, listing, describing and pruning the
// backups of a data folder's register and pictures. Failures are core::Failure.

#include "core/Names.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <vector>

namespace vault {

// Backups of the register and its pictures, kept in the folder "backups" of the data folder.
// A backup is a folder named after the moment it was made, yyyy-MM-dd_HHmmss ("-2", "-3", ...
// follow when a backup of the same second is already there), holding a copy of Rivodi.mdb, the
// folder dogpic/ and "dogs.txt" with the number of dogs in the copy. A backup made at start
// carries an empty file named "automatic", one made before a restore an empty file named
// "before-restore"; one made by "Back Up Now" carries neither. Only automatic backups are ever
// removed by the program.
inline const char* const BackupsFolderName = core::name::BackupsFolder;
inline const char* const AutomaticMarkerName = "automatic";
inline const char* const BeforeRestoreMarkerName = "before-restore";
inline const char* const DogCountName = "dogs.txt";
inline constexpr int AutomaticBackupsKept = 30;

// BeforeRepair: made at start before the program mends the register (it carries no file, as one
// made by hand, and is never removed by the program either).
enum class BackupKind { ByHand, Automatic, BeforeRestore, BeforeRepair };

struct Backup {
    QString folder; // full path, native separators
    QDateTime madeAt;
    int sequence = 1; // 2, 3, ... for a second or third backup of the same second
    bool automatic = false;
    bool beforeRestore = false;
};

QString BackupsFolder(const QString& dataFolder);

// Makes a backup of the register and pictures of dataFolder named after madeAt, and returns
// its folder. The register is copied by the database engine's online backup, which reads one
// consistent state even while another copy of the program writes; pictures are copied, never
// hard-linked (a picture edited in place outside the program would change the backup with it).
// Only regular files under a picture name are taken from dogpic/; the number of other entries
// left out goes to picturesSkipped when given. The backup appears under its name only once it
// is complete: on a failure the partial folder is removed and a core::Failure thrown. The
// register and the pictures are only read. The copy of the register is checked as a restore
// would check it (quickly); a copy that fails is removed and the failure says that the register
// itself looks damaged and which backup is the newest good one. A backup made before a restore
// or a repair is kept whatever its check says: it is the only copy of the register as it was.
QString MakeBackup(const QString& dataFolder, const QDateTime& madeAt, BackupKind kind,
                   int* picturesSkipped = nullptr);

// Copies the file at from into a new file at to (made as any new file of the account is),
// without following a symbolic link at either, as a clone of its blocks where the file system
// can; false with the reason, and no file at to, when it could not.
bool CopyPictureFile(const QString& from, const QString& to, QString* why);
// True when an entry of a picture folder is one a backup or restore takes: a regular file (not
// a symbolic link to one) under a picture name.
bool IsRegularPicture(const QFileInfo& entry);
// What a message after a backup or restore adds when entries of a picture folder were left
// out: empty when none were.
QString PicturesLeftOut(int skipped);

// The backups in the data folder's "backups", newest first.
std::vector<Backup> ListBackups(const QString& dataFolder);
// A backup folder anywhere (a copy on a USB stick): its moment from its name, or from the last
// change of its register when the folder has been renamed.
Backup DescribeBackup(const QString& folder);
// The number of dogs in a backup's register, as its "dogs.txt" says, or counted in the register
// when that file is not there (a backup copied by hand); -1 when it cannot be read.
qint64 DogsInBackup(const QString& folder);

// When no backup is dated today (a backup dated after now, made while the clock was wrong, is
// not today's), makes an automatic one; then removes the automatic backups beyond the newest
// AutomaticBackupsKept, except the newest backup that passes the restore's check, and what
// backups cut short more than a day before now left behind. Returns the
// backup made, or an empty text. A data folder without a register is left alone: there is
// nothing to back up, and the first use of the register reports it missing; so is a data folder
// whose register is on a PostgreSQL server (register.conf), which the server's own tools back up.
QString BackUpIfDue(const QString& dataFolder, const QDateTime& now);
void RemoveOldAutomaticBackups(const QString& dataFolder, const QDateTime& now);
// The newest backup in the data folder whose register passes the restore's check, or an empty
// text when none does.
QString NewestGoodBackup(const QString& dataFolder);

// MakeBackup with the register's copy made by copyRegister, given the path the copy goes to: a
// restore copies the register it already holds locked.
QString MakeBackupWith(const QString& dataFolder, const QDateTime& madeAt, BackupKind kind,
                       const std::function<void(const QString&)>& copyRegister,
                       int* picturesSkipped = nullptr);

// Copies the register at from into a new file at to with the database engine's online backup.
void CopyRegister(const QString& from, const QString& to);

} // namespace vault
