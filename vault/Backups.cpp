/*
 * Makes, lists and prunes backups of a data folder's register and pictures. MakeBackupWith builds
 * each backup in a hidden temporary folder under backups/. It copies the register first, then the
 * regular pictures of dogpic/, then writes a dogs.txt count and a kind marker, runs a quick
 * restore check, and only then renames the folder to its moment's name. ListBackups and
 * DescribeBackup read the moment back from those names and the kind from the marker files.
 * BackUpIfDue runs at start: it makes an automatic backup when none is dated today, then has
 * RemoveOldAutomaticBackups keep the newest AutomaticBackupsKept automatic ones plus the newest
 * good backup.
 */
#include "vault/Backups.h"

#include "core/Failure.h"
#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/Record.h"
#include "store/RegisterConf.h"
#include "store/RegisterFile.h"
#include "vault/Restore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using core::Failure;
namespace err = core::err;

namespace vault {

namespace {

// Shared by the names MakeBackupWith gives and parseName reads back, so the two stay in step.
const QString MomentFormat = QStringLiteral("yyyy-MM-dd_HHmmss");
const QString PictureFolderName = QString::fromLatin1(core::name::PictureFolder);
// A backup being made, before it is complete and takes its name.
const QString IncompletePrefix = QStringLiteral(".incomplete-");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Joins with the platform's separator; work at 415 is already native, so paths built on it stay
// native.
QString inFolder(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

// Parses a backup folder's name: the moment and the number of the backup of that second.
bool parseName(const QString& name, QDateTime* madeAt, int* sequence) {
    // Group 1 is the moment, group 2 an optional sequence of one to four digits after a hyphen: a
    // trailing "-3" gives 3, no suffix gives 1. Hidden ".incomplete-" names never match, so they
    // are never listed.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{6})(?:-(\\d{1,4}))?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) {
        return false;
    }
    // fromString rejects impossible moments such as month 13, so a folder that only looks like a
    // backup name is skipped.
    const QDateTime moment = QDateTime::fromString(match.captured(1), MomentFormat);
    if (!moment.isValid()) {
        return false;
    }
    *madeAt = moment;
    *sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    // "-0" or "-0000" parse to 0 and are rejected here.
    return *sequence >= 1;
}

// Puts a copy of the picture at from at to. Never a hard link: a picture edited in place outside
// the program (cp, an editor that writes into the file) would change the backup with it.
void copyPicture(const QString& from, const QString& to) {
    QString why;
    if (!CopyPictureFile(from, to, &why)) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("vault", "The picture %1 could not be put into %2: %3")
                .arg(native(from), native(to), why));
    }
}

void writeSmallFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The flush is checked so that a buffered write that fails is reported here; a failure at
    // QFile's own close would go unnoticed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("vault", "The file %1 could not be written: %2")
                          .arg(native(path), file.errorString()));
    }
}

// Copies the regular files of the data folder's dogpic/ into the backup; anything else there
// (a symbolic link, a folder, a name no picture can have) is left out, and their number returned.
int backUpPictures(const QString& dataFolder, const QString& target) {
    const QString pictures = inFolder(dataFolder, PictureFolderName);
    const QString targetPictures = inFolder(target, PictureFolderName);
    // Made even when the data folder has no dogpic/: QDir on a missing folder lists nothing, and
    // the backup gets an empty dogpic/.
    if (!QDir().mkpath(targetPictures)) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("vault", "The folder %1 could not be made")
                          .arg(native(targetPictures)));
    }
    int skipped = 0;
    // Hidden and System entries are listed too, so hidden files, FIFOs and sockets are counted
    // among the skipped instead of passing unseen.
    const QFileInfoList entries = QDir(pictures).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!IsRegularPicture(entry)) {
            ++skipped;
            continue;
        }
        // The first picture that cannot be copied throws; MakeBackupWith turns that into a backup
        // failure, and the temporary folder is removed.
        copyPicture(entry.filePath(), inFolder(targetPictures, entry.fileName()));
    }
    return skipped;
}

} // namespace

QString BackupsFolder(const QString& dataFolder) {
    return inFolder(dataFolder, QString::fromLatin1(BackupsFolderName));
}

void CopyRegister(const QString& from, const QString& to) {
    store::CopyRegisterFile(from, to);
}

bool CopyPictureFile(const QString& from, const QString& to, QString* why) {
    // O_NOFOLLOW makes the open fail on a symbolic link, so a link put in place after
    // IsRegularPicture's check is not followed.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Closes in on every return below.
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    // O_EXCL fails when to already exists, so an existing file is never truncated; the mode 0666
    // is narrowed by the umask.
    const int out = ::open(QFile::encodeName(to).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        // Nothing was created at to, so there is nothing to unlink.
        return false;
    }
    // A clone shares the source's blocks on file systems that support it; on success both loops
    // below are skipped.
    bool done = ::ioctl(out, FICLONE, in) == 0;
    // copy_file_range copies inside the kernel; a file system that cannot (or a source on
    // another one, on older kernels) is copied through a buffer.
    while (!done) {
        // Null offsets advance both files' own offsets, so when this loop breaks, the read loop
        // resumes exactly where it stopped. Zero means end of file.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0) {
            done = true;
        } else if (n < 0) {
            break;
        }
    }
    // A 64 KiB buffer on the stack.
    char buffer[1 << 16];
    while (!done) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) {
            done = true;
        } else if (n < 0 || ::write(out, buffer, std::size_t(n)) != n) {
            break;
        }
    }
    // Saved before close, which can change errno.
    const int error = errno;
    // A failing close can report a write that failed late, so it turns a finished copy into a
    // failure.
    if (::close(out) != 0 && done) {
        done = false;
    }
    // On failure the partial file is removed, so the caller sees no file at to; EIO stands in when
    // errno held nothing.
    if (!done) {
        *why = QString::fromLocal8Bit(std::strerror(error ? error : EIO));
        ::unlink(QFile::encodeName(to).constData());
    }
    return done;
}

bool IsRegularPicture(const QFileInfo& entry) {
    // isSymLink is checked first because isFile follows links.
    return !entry.isSymLink() && entry.isFile() && store::IsPictureName(entry.fileName());
}

QString PicturesLeftOut(int skipped) {
    // The leading newline lets the text be appended to a message as its own line.
    return skipped == 0 ? QString()
                        : QCoreApplication::translate(
                              "vault", "\nEntries of the picture folder skipped (not a regular "
                                       "file or not a picture's name): %1")
                              .arg(skipped);
}

QString MakeBackup(const QString& dataFolder, const QDateTime& madeAt, BackupKind kind,
                   int* picturesSkipped) {
    return MakeBackupWith(
        dataFolder, madeAt, kind,
        [&dataFolder](const QString& registerCopy) {
            // The default copy reads the data folder's own register.
            CopyRegister(store::RegisterPath(dataFolder), registerCopy);
        },
        picturesSkipped);
}

QString MakeBackupWith(const QString& dataFolder, const QDateTime& madeAt, BackupKind kind,
                       const std::function<void(const QString&)>& copyRegister,
                       int* picturesSkipped) {
    const QString backups = BackupsFolder(dataFolder);
    if (!QDir().mkpath(backups)) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "vault", "The backup could not be made: the folder %1 cannot be made")
                          .arg(native(backups)));
    }
    // Made under a hidden name first, removed again on any failure.
    QTemporaryDir partial(inFolder(backups, IncompletePrefix + QStringLiteral("XXXXXX")));
    if (!partial.isValid()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "vault", "The backup could not be made in the folder %1: %2")
                          .arg(native(backups), partial.errorString()));
    }
    const QString work = native(partial.path());
    try {
        // The register first: every picture it names is in dogpic/ by then, since a picture
        // is put there before the dog that shows it is saved.
        copyRegister(inFolder(work, QString::fromLatin1(store::RegisterFileName)));
        const int skipped = backUpPictures(dataFolder, work);
        if (picturesSkipped) {
            *picturesSkipped = skipped;
        }
        // Counted now, while the copy is fresh in memory, so that listing many large backups
        // does not read every one of them.
        const qint64 dogs =
            store::DogsInRegisterFile(inFolder(work, QString::fromLatin1(store::RegisterFileName)));
        // When the copy cannot be counted (dogs < 0), an empty file is written; DogsInBackup then
        // fails to parse it and counts the register itself.
        writeSmallFile(inFolder(work, QString::fromLatin1(DogCountName)),
                       dogs < 0 ? QByteArray() : QByteArray::number(dogs) + '\n');
        // ByHand and BeforeRepair backups get no marker, so RemoveOldAutomaticBackups, which only
        // looks at automatic ones, never removes them.
        if (kind == BackupKind::Automatic) {
            writeSmallFile(inFolder(work, QString::fromLatin1(AutomaticMarkerName)), QByteArray());
        } else if (kind == BackupKind::BeforeRestore) {
            writeSmallFile(inFolder(work, QString::fromLatin1(BeforeRestoreMarkerName)),
                           QByteArray());
        }
    } catch (const Failure& failure) {
        // Keeps the failure's number and adds that nothing was changed. Other exception types pass
        // through uncaught, still removing the temporary folder.
        throw Failure(failure.number(),
                      QCoreApplication::translate(
                          "vault", "The backup could not be made; the register and the pictures "
                                   "are unchanged.\n%1")
                          .arg(failure.description()));
    }
    // A copy that would not pass a restore's check is no backup: the register it copied is
    // damaged itself, and keeping the copy would let it take the place of a good one.
    if (kind != BackupKind::BeforeRestore && kind != BackupKind::BeforeRepair) {
        const QString problems = RegisterProblems(
            inFolder(work, QString::fromLatin1(store::RegisterFileName)), RegisterCheck::Quick);
        if (!problems.isEmpty()) {
            partial.remove();
            // The copy just removed had no moment name yet, so it cannot be the backup found here.
            const QString good = NewestGoodBackup(dataFolder);
            throw Failure(
                store::DamagedRegisterFailure(),
                QCoreApplication::translate(
                    "vault", "The backup just made of the register %1 failed its check "
                             "and was removed: %2. The register itself looks "
                             "damaged. %3")
                    .arg(native(store::RegisterPath(dataFolder)), problems,
                         good.isEmpty()
                             ? QCoreApplication::translate("vault",
                                                           "There is no good backup to restore.")
                             : QCoreApplication::translate("vault", "The newest good backup is %1.")
                                   .arg(good)));
        }
    }
    // The temporary folder is made for its owner alone; a finished backup takes the permissions of
    // backups/ instead.
    QFile::setPermissions(work, QFile::permissions(backups));
    const QString base = madeAt.toString(MomentFormat);
    // Tries the bare moment, then moment-2 up to moment-999, all of which parseName reads back.
    for (int sequence = 1; sequence <= 999; ++sequence) {
        const QString name = sequence == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(sequence);
        const QString folder = inFolder(backups, name);
        if (QFileInfo::exists(folder)) {
            continue;
        }
        // Once renamed, the folder must outlive partial, so its removal on scope exit is turned
        // off.
        if (QDir().rename(work, folder)) {
            partial.setAutoRemove(false);
            return folder;
        }
        // When the rename fails because the name was taken meanwhile, the loop tries the next
        // sequence; a free name that still cannot be taken is a real failure.
        if (!QFileInfo::exists(folder)) {
            // Not taken by another backup of the same second: the folder cannot be renamed.
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "vault", "The backup could not be made: the folder %1 cannot be "
                                       "named %2")
                              .arg(work, folder));
        }
    }
    throw Failure(err::PathFileAccess,
                  QCoreApplication::translate(
                      "vault", "The backup could not be made: no free name for %1 in %2")
                      .arg(base, native(backups)));
}

std::vector<Backup> ListBackups(const QString& dataFolder) {
    std::vector<Backup> list;
    const QString backups = BackupsFolder(dataFolder);
    // Without QDir::Hidden, the hidden incomplete folders are not listed.
    const QStringList names = QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        Backup backup;
        if (!parseName(name, &backup.madeAt, &backup.sequence)) {
            continue;
        }
        backup.folder = inFolder(backups, name);
        backup.automatic =
            QFileInfo::exists(inFolder(backup.folder, QString::fromLatin1(AutomaticMarkerName)));
        backup.beforeRestore = QFileInfo::exists(
            inFolder(backup.folder, QString::fromLatin1(BeforeRestoreMarkerName)));
        list.push_back(backup);
    }
    std::sort(list.begin(), list.end(), [](const Backup& a, const Backup& b) {
        // Newest first; within the same second, the higher sequence comes first, so moment-2
        // precedes the bare moment.
        return a.madeAt != b.madeAt ? a.madeAt > b.madeAt : a.sequence > b.sequence;
    });
    return list;
}

Backup DescribeBackup(const QString& folder) {
    Backup backup;
    // cleanPath drops a trailing separator, so fileName gives the folder's own name.
    backup.folder = native(QDir::cleanPath(folder));
    if (!parseName(QFileInfo(QDir::cleanPath(folder)).fileName(), &backup.madeAt,
                   &backup.sequence)) {
        const QFileInfo file(inFolder(backup.folder, QString::fromLatin1(store::RegisterFileName)));
        // The register's last change is preferred, as it marks when the copy was made; the
        // folder's own time is used otherwise. The sequence stays 1.
        backup.madeAt = (file.exists() ? file : QFileInfo(backup.folder)).lastModified();
        // Milliseconds are dropped so the moment has whole seconds, as a parsed name has.
        backup.madeAt.setTime(QTime(backup.madeAt.time().hour(), backup.madeAt.time().minute(),
                                    backup.madeAt.time().second()));
    }
    backup.automatic =
        QFileInfo::exists(inFolder(backup.folder, QString::fromLatin1(AutomaticMarkerName)));
    backup.beforeRestore =
        QFileInfo::exists(inFolder(backup.folder, QString::fromLatin1(BeforeRestoreMarkerName)));
    return backup;
}

qint64 DogsInBackup(const QString& folder) {
    QFile written(inFolder(folder, QString::fromLatin1(DogCountName)));
    if (written.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // At most 32 bytes are read; trimmed removes the newline written at 429, and empty or
        // unreadable text falls through to counting the register.
        const qint64 dogs = written.read(32).trimmed().toLongLong(&ok);
        if (ok && dogs >= 0) {
            return dogs;
        }
    }
    return store::DogsInRegisterFile(
        inFolder(folder, QString::fromLatin1(store::RegisterFileName)));
}

void RemoveOldAutomaticBackups(const QString& dataFolder, const QDateTime& now) {
    // What a backup cut short by a power failure left under its hidden name; one changed in
    // the last day may still be in the making by another copy of the program.
    const QFileInfoList leftovers =
        QDir(BackupsFolder(dataFolder))
            .entryInfoList({IncompletePrefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& leftover : leftovers) {
        // A leftover untouched for more than a day is taken as abandoned and removed whole.
        if (leftover.lastModified() < now.addDays(-1)) {
            QDir(leftover.absoluteFilePath()).removeRecursively();
        }
    }
    int kept = 0;
    QStringList beyond;
    // ListBackups is newest first, so the first AutomaticBackupsKept automatic ones are kept; with
    // 32 automatic backups, the two oldest go into beyond. Other kinds count toward nothing.
    for (const Backup& backup : ListBackups(dataFolder)) {
        if (!backup.automatic) {
            continue;
        }
        if (kept < AutomaticBackupsKept) {
            ++kept;
            continue;
        }
        beyond << backup.folder;
    }
    if (beyond.isEmpty()) {
        return;
    }
    // Newer backups that cannot be restored (made from a damaged register by an older version)
    // never push the last good one out.
    const QString good = NewestGoodBackup(dataFolder);
    for (const QString& folder : beyond) {
        // Both paths come from ListBackups, so comparing the strings is enough.
        if (folder != good) {
            QDir(folder).removeRecursively();
        }
    }
}

QString NewestGoodBackup(const QString& dataFolder) {
    for (const Backup& backup : ListBackups(dataFolder)) {
        const QString path = inFolder(backup.folder, QString::fromLatin1(store::RegisterFileName));
        // Backups are visited newest first, so the first register that passes is the newest good
        // one; a backup without a register file is passed over.
        if (QFileInfo(path).isFile() && RegisterProblems(path, RegisterCheck::Quick).isEmpty()) {
            return backup.folder;
        }
    }
    return QString();
}

QString BackUpIfDue(const QString& dataFolder, const QDateTime& now) {
    if (store::RegisterOnServer(dataFolder) ||
        !QFileInfo::exists(store::RegisterPath(dataFolder))) {
        return QString();
    }
    const std::vector<Backup> backups = ListBackups(dataFolder);
    const bool madeToday =
        std::any_of(backups.begin(), backups.end(), [&now](const Backup& backup) {
            // A backup dated later today than now, made while the clock was wrong, does not count
            // as today's.
            return backup.madeAt.date() == now.date() && backup.madeAt <= now;
        });
    QString made;
    if (!madeToday) {
        made = MakeBackup(dataFolder, now, BackupKind::Automatic);
    }
    // Pruning runs whether or not a backup was just made; a failure thrown by MakeBackup skips it.
    RemoveOldAutomaticBackups(dataFolder, now);
    return made;
}

} // namespace vault
