#include "vault/Restore.h"

#include "core/Failure.h"
#include "core/Names.h"
#include "records/DogTable.h"
#include "store/Paths.h"
#include "store/Record.h"
#include "store/RegisterFile.h"
#include "vault/Backups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using core::Failure;
namespace err = core::err;

namespace vault {

namespace {

const QString PictureFolderName = QString::fromLatin1(core::name::PictureFolder);

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString inFolder(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

QString registerIn(const QString& folder) {
    return inFolder(folder, QString::fromLatin1(store::RegisterFileName));
}

[[noreturn]] void refuse(const QString& folder, const QString& why) {
    throw Failure(err::BadBackup,
                  QCoreApplication::translate(
                      "vault", "The backup %1 cannot be restored: %2. Nothing was changed.")
                      .arg(native(folder), why));
}

// No register to write into (it was lost): the copy is made beside its place and renamed into
// it once complete, so there is never a half register under its name. The file is made first
// as any new file of the account is (0666 less the umask), so that the other accounts of a
// shop's group may still write the restored register; the engine keeps a file's mode.
void replaceLostRegister(const QString& from, const QString& live, const QString& what) {
    const QString beside = live + QStringLiteral(".restoring");
    QFile::remove(beside);
    const int made = ::open(QFile::encodeName(beside).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0) {
        const int error = errno;
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("vault", "The register %1 could not be made: %2")
                          .arg(native(beside), QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(made);
    try {
        store::CopyRegisterFile(from, beside);
        store::UseProgramsJournalMode(beside, what);
        store::MigrateRegisterFile(beside);
    } catch (...) {
        QFile::remove(beside);
        throw;
    }
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(live).constData()) !=
        0) {
        const int error = errno;
        QFile::remove(beside);
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("vault", "The register %1 could not be put in place: %2")
                .arg(native(live), QString::fromLocal8Bit(std::strerror(error))));
    }
}

// True when the picture at to is a regular file with the bytes of the one at from. A symbolic
// link at to is never the same: it is replaced, not followed.
bool samePicture(const QString& from, const QString& to) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(from).constData(), &sa) != 0 ||
        ::lstat(QFile::encodeName(to).constData(), &sb) != 0 || !S_ISREG(sb.st_mode)) {
        return false;
    }
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) {
        return true;
    }
    if (sa.st_size != sb.st_size) {
        return false;
    }
    QFile fa(from);
    QFile fb(to);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 Chunk = 64 * 1024;
    while (!fa.atEnd()) {
        if (fa.read(Chunk) != fb.read(Chunk)) {
            return false;
        }
    }
    return fb.atEnd();
}

// Puts the picture at from in place at to: a copy beside it, then renamed over it, so a reader
// never sees part of a picture and a symbolic link of that name is replaced, never written
// through. A copy, not a hard link: a picture edited in place later must not change the backup.
// The reason, when it could not be done.
QString bringBack(const QString& from, const QString& to) {
    const QString beside = inFolder(QFileInfo(to).absolutePath(),
                                    QStringLiteral(".restoring-") + QFileInfo(to).fileName());
    QFile::remove(beside);
    QString why;
    if (!CopyPictureFile(from, beside, &why)) {
        return why;
    }
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(to).constData()) !=
        0) {
        const int error = errno;
        QFile::remove(beside);
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return QString();
}

} // namespace

void CheckBackup(const QString& folder, const QString& dataFolder) {
    const QString path = registerIn(folder);
    const QFileInfo file(path);
    if (!file.isFile()) {
        refuse(folder, QCoreApplication::translate("vault", "it holds no register %1")
                           .arg(QString::fromLatin1(store::RegisterFileName)));
    }
    if (file.canonicalFilePath() == QFileInfo(registerIn(dataFolder)).canonicalFilePath()) {
        refuse(folder,
               QCoreApplication::translate("vault", "it is the register in use, not a backup"));
    }
    const QString problems = RegisterProblems(path, RegisterCheck::Full);
    if (!problems.isEmpty()) {
        refuse(folder, problems);
    }
}

QString RegisterProblems(const QString& path, RegisterCheck check) {
    return store::RegisterFileProblems(
        path, check == RegisterCheck::Full ? store::FileCheck::Full : store::FileCheck::Quick);
}

QString ReplaceRegister(const QString& dataFolder, const QString& backupFolder,
                        const QDateTime& now) {
    const QString live = registerIn(dataFolder);
    const QString from = registerIn(backupFolder);
    const QString what = QCoreApplication::translate("vault", "Restoring the register %1 from %2")
                             .arg(native(live), native(from));
    if (!QFileInfo::exists(live)) {
        // No register to keep, but the pictures the restore replaces are kept as they are.
        const QString before =
            MakeBackupWith(dataFolder, now, BackupKind::BeforeRestore, [](const QString&) {});
        replaceLostRegister(from, live, what);
        return before;
    }
    // The backup's register is first copied into a file of this restore's own, where it is put
    // into the journal mode the program uses (a backup may have been left in another one),
    // brought up to the program's schema version (a backup made by an older Ziduvo), and where
    // its counter of file numbers is raised before it goes in place. A copy left by a crash is
    // removed with what backups cut short leave behind.
    const QString backups = BackupsFolder(dataFolder);
    if (!QDir().mkpath(backups)) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("vault", "%1: the folder %2 cannot be made")
                          .arg(what, native(backups)));
    }
    QTemporaryDir work(inFolder(backups, QStringLiteral(".incomplete-restore-XXXXXX")));
    if (!work.isValid()) {
        throw Failure(err::PathFileAccess, QStringLiteral("%1: %2").arg(what, work.errorString()));
    }
    const QString prepared = registerIn(native(work.path()));
    store::CopyRegisterFile(from, prepared);
    store::UseProgramsJournalMode(prepared, what);
    store::MigrateRegisterFile(prepared);
    // A register left in another journal mode by an earlier restore is put back into the
    // program's before it is written.
    store::UseProgramsJournalMode(live, what);

    QString before;
    store::ReplaceRegisterFile(prepared, live, what, [&] {
        // Under the register's lock: the backup holds every dog stored up to the replacement.
        before = MakeBackupWith(
            dataFolder, now, BackupKind::BeforeRestore,
            [&live](const QString& copy) { store::CopyRegisterFilePastLock(live, copy); });
        return registerIn(before);
    });
    return before;
}

int RestorePictures(const QString& dataFolder, const QString& backupFolder) {
    const QString from = inFolder(backupFolder, PictureFolderName);
    const QString to = inFolder(dataFolder, PictureFolderName);
    int skipped = 0;
    QStringList names;
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (IsRegularPicture(entry)) {
            names.append(entry.fileName());
        } else {
            ++skipped;
        }
    }
    if (names.isEmpty()) {
        return skipped;
    }
    QStringList missing;
    QString why;
    if (!QDir().mkpath(to)) {
        missing = names;
        why = QCoreApplication::translate("vault", "the folder cannot be made");
    } else {
        for (const QString& name : names) {
            const QString source = inFolder(from, name);
            const QString target = inFolder(to, name);
            if (samePicture(source, target)) {
                continue;
            }
            const QString failed = bringBack(source, target);
            if (!failed.isEmpty()) {
                missing.append(name);
                if (why.isEmpty()) {
                    why = failed;
                }
            }
        }
    }
    if (!missing.isEmpty()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "vault", "%1 of its pictures could not be put into %2 (%3): %4")
                          .arg(missing.size())
                          .arg(native(to), why, missing.join(QStringLiteral(", "))));
    }
    return skipped;
}

} // namespace vault
