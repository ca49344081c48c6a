#include "register/Restore.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Record.h"
#include "records/RegisterShape.h"
#include "register/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using core::Failure;
namespace err = core::err;

namespace reg {

namespace {

const QString PictureFolderName = QStringLiteral("dogpic");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString inFolder(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

QString registerIn(const QString& folder) {
    return inFolder(folder, QString::fromLatin1(records::RegisterFileName));
}

[[noreturn]] void refuse(const QString& folder, const QString& why) {
    throw Failure(err::BadBackup,
                  QStringLiteral("The backup %1 cannot be restored: %2. Nothing was changed.")
                      .arg(native(folder), why));
}

// Every row a statement gives, its first column as text.
bool firstColumns(sqlite3* db, const char* sql, QStringList* rows, QString* error) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        rows->append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

[[noreturn]] void failEngine(int code, const QString& what, const QString& why) {
    throw Failure(err::DatabaseBase + (code & 0xFF), QStringLiteral("%1: %2").arg(what, why));
}

// No register to write into (it was lost): the copy is made beside its place and renamed into
// it once complete, so there is never a half register under its name. The file is made first
// as any new file of the account is (0666 less the umask), so that the other accounts of a
// shop's group may still write the restored register; the engine keeps a file's mode.
void replaceLostRegister(const QString& from, const QString& live) {
    const QString beside = live + QStringLiteral(".restoring");
    QFile::remove(beside);
    const int made = ::open(QFile::encodeName(beside).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0) {
        const int error = errno;
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The register %1 could not be made: %2")
                          .arg(native(beside), QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(made);
    try {
        CopyRegister(from, beside);
    } catch (...) {
        QFile::remove(beside);
        throw;
    }
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(live).constData()) !=
        0) {
        const int error = errno;
        QFile::remove(beside);
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The register %1 could not be put in place: %2")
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

// The journal mode every connection of the program finds a register in: the rollback journal
// beside the file. A register in another mode (write-ahead log) is read differently by every
// connection and cannot be replaced in place.
void useProgramsJournalMode(const QString& path, const QString& what) {
    sqlite3* db = OpenRegisterFile(path, SQLITE_OPEN_READWRITE, what);
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    QStringList mode;
    QString error;
    if (!firstColumns(db, "PRAGMA journal_mode", &mode, &error)) {
        failEngine(sqlite3_errcode(db), what, error);
    }
    if (mode == QStringList{QString::fromLatin1(records::JournalMode)}) {
        return;
    }
    mode.clear();
    const QByteArray set = QByteArrayLiteral("PRAGMA journal_mode = ") + records::JournalMode;
    if (!firstColumns(db, set.constData(), &mode, &error)) {
        failEngine(sqlite3_errcode(db), what, error);
    }
    if (mode != QStringList{QString::fromLatin1(records::JournalMode)}) {
        failEngine(SQLITE_BUSY, what,
                   QStringLiteral("the register cannot be put into the journal mode %1")
                       .arg(QString::fromLatin1(records::JournalMode)));
    }
}

} // namespace

void CheckBackup(const QString& folder, const QString& dataFolder) {
    const QString path = registerIn(folder);
    const QFileInfo file(path);
    if (!file.isFile()) {
        refuse(folder, QStringLiteral("it holds no register %1")
                           .arg(QString::fromLatin1(records::RegisterFileName)));
    }
    if (file.canonicalFilePath() == QFileInfo(registerIn(dataFolder)).canonicalFilePath()) {
        refuse(folder, QStringLiteral("it is the register in use, not a backup"));
    }
    const QString problems = RegisterProblems(path, RegisterCheck::Full);
    if (!problems.isEmpty()) {
        refuse(folder, problems);
    }
}

QString RegisterProblems(const QString& path, RegisterCheck check) {
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        return QStringLiteral("its register cannot be opened (%1)")
            .arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
    }
    QStringList problems;
    QString error;
    if (!firstColumns(
            db, check == RegisterCheck::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check",
            &problems, &error)) {
        return QStringLiteral("its register is damaged (%1)").arg(error);
    }
    if (problems != QStringList{QStringLiteral("ok")}) {
        return QStringLiteral("its register is damaged (%1)")
            .arg(problems.mid(0, 3).join(QStringLiteral("; ")));
    }
    return records::CheckRegisterShape(db).join(QStringLiteral("; "));
}

QString ReplaceRegister(const QString& dataFolder, const QString& backupFolder,
                        const QDateTime& now) {
    const QString live = registerIn(dataFolder);
    const QString from = registerIn(backupFolder);
    const QString what =
        QStringLiteral("Restoring the register %1 from %2").arg(native(live), native(from));
    if (!QFileInfo::exists(live)) {
        // No register to keep, but the pictures the restore replaces are kept as they are.
        const QString before =
            MakeBackupWith(dataFolder, now, BackupKind::BeforeRestore, [](const QString&) {});
        replaceLostRegister(from, live);
        useProgramsJournalMode(live, what);
        return before;
    }
    // The backup's register is first copied into a file of this restore's own, where it is put
    // into the journal mode the program uses (a backup may have been left in another one) and
    // where its counter of file numbers is raised before it goes in place. A copy left by a
    // crash is removed with what backups cut short leave behind.
    const QString backups = BackupsFolder(dataFolder);
    if (!QDir().mkpath(backups)) {
        throw Failure(
            err::PathFileAccess,
            QStringLiteral("%1: the folder %2 cannot be made").arg(what, native(backups)));
    }
    QTemporaryDir work(inFolder(backups, QStringLiteral(".incomplete-restore-XXXXXX")));
    if (!work.isValid()) {
        throw Failure(err::PathFileAccess, QStringLiteral("%1: %2").arg(what, work.errorString()));
    }
    const QString prepared = registerIn(native(work.path()));
    CopyRegister(from, prepared);
    useProgramsJournalMode(prepared, what);
    // A register left in another journal mode by an earlier restore is put back into the
    // program's before it is written.
    useProgramsJournalMode(live, what);

    sqlite3* source = OpenRegisterFile(prepared, SQLITE_OPEN_READWRITE, what);
    const auto closeSource = qScopeGuard([&] { sqlite3_close(source); });
    sqlite3* target = OpenRegisterFile(live, SQLITE_OPEN_READWRITE, what);
    const auto closeTarget = qScopeGuard([&] { sqlite3_close(target); });
    sqlite3_backup* restore = sqlite3_backup_init(target, "main", source, "main");
    if (!restore) {
        failEngine(sqlite3_errcode(target), what, QString::fromUtf8(sqlite3_errmsg(target)));
    }
    bool finished = false;
    // Until the copy is complete, finishing rolls the register back: nothing is written.
    const auto abandon = qScopeGuard([&] {
        if (!finished) {
            sqlite3_backup_finish(restore);
        }
    });
    // Copies no page yet but takes the register's exclusive lock, after waiting for another
    // copy of the program to end its read or write. From here until the copy is complete no
    // one else reads or writes the register, so the backup of the register as it is holds
    // every dog stored up to the moment it is replaced.
    int rc = sqlite3_backup_step(restore, 0);
    if (rc != SQLITE_OK) {
        failEngine(rc, what, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    const QString before =
        MakeBackupWith(dataFolder, now, BackupKind::BeforeRestore, [&live](const QString& copy) {
            // Read past the lock this restore holds: nothing has been written under it yet.
            const QString reading =
                QStringLiteral("Copying the register %1 to %2").arg(native(live), native(copy));
            const QString uri = QUrl::fromLocalFile(QFileInfo(live).absoluteFilePath())
                                    .toString(QUrl::FullyEncoded) +
                                QStringLiteral("?nolock=1");
            sqlite3* unlocked =
                OpenRegisterFile(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, reading);
            const auto close = qScopeGuard([&] { sqlite3_close(unlocked); });
            CopyRegisterFrom(unlocked, copy, reading);
        });
    // A number given before the restore is never given again: the counter goes in place at the
    // highest number either register ever gave, while the lock still holds off every save.
    qint64 highest = records::HighestFileNumberGiven(source);
    {
        sqlite3* kept = OpenRegisterFile(registerIn(before), SQLITE_OPEN_READONLY, what);
        const auto close = qScopeGuard([&] { sqlite3_close(kept); });
        highest = std::max(highest, records::HighestFileNumberGiven(kept));
    }
    records::RaiseFileNumberCounter(source, highest);
    // Every page in one transaction: a crash part-way is rolled back from the journal.
    rc = sqlite3_backup_step(restore, -1);
    finished = true;
    const int done = sqlite3_backup_finish(restore);
    if (rc != SQLITE_DONE) {
        failEngine(rc, what, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (done != SQLITE_OK) {
        failEngine(done, what, QString::fromUtf8(sqlite3_errmsg(target)));
    }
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
        why = QStringLiteral("the folder cannot be made");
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
                      QStringLiteral("%1 of its pictures could not be put into %2 (%3): %4")
                          .arg(missing.size())
                          .arg(native(to), why, missing.join(QStringLiteral(", "))));
    }
    return skipped;
}

void onRestoreChosen(Form1& form) {
    if (SaidServerBacksUp(form)) {
        return;
    }
    toolkit::Services& services = form.services();
    if (!services.backupChooser) {
        throw Failure(err::Internal, QStringLiteral("The restore dialog is not available"));
    }
    const QString dataFolder = form.App.Path;
    const std::vector<Backup> backups = ListBackups(dataFolder);
    QVector<toolkit::BackupListing> listings;
    const QDateTime now = Now(form);
    for (const Backup& backup : backups) {
        listings.push_back({backup.madeAt, DogsInBackup(backup.folder), backup.automatic,
                            backup.beforeRestore, backup.madeAt > now});
    }
    const toolkit::BackupChoice choice = services.backupChooser->ChooseBackup(&form, listings);
    QString folder;
    switch (choice.kind) {
    case toolkit::BackupChoice::Cancelled:
        return;
    case toolkit::BackupChoice::Listed:
        if (choice.index < 0 || std::size_t(choice.index) >= backups.size()) {
            return;
        }
        folder = backups[std::size_t(choice.index)].folder;
        break;
    case toolkit::BackupChoice::OtherFolder:
        if (!services.backupChooser->ChooseFolder(&form, &folder)) {
            return;
        }
        break;
    }
    const Backup chosen = DescribeBackup(folder);
    if (form.MsgBox(QStringLiteral("Restore the register and pictures from the backup of %1? The "
                                   "current register is backed up first.")
                        .arg(toolkit::BackupMomentText(chosen.madeAt)),
                    toolkit::Buttons::YesNo) != toolkit::Answer::Yes) {
        return;
    }
    CheckBackup(chosen.folder, dataFolder);
    const bool lost = !QFileInfo::exists(registerIn(dataFolder));
    const QString before = ReplaceRegister(dataFolder, chosen.folder, Now(form));
    const QString kept =
        lost ? QStringLiteral("The pictures as they were are kept in: %1").arg(before)
             : QStringLiteral("The register as it was is kept in: %1").arg(before);
    // From here on any listing is stale, whether the pictures come back or not; so is the row
    // the entry panel's last Save added, which "ReS" would otherwise write over.
    const auto forgetListing = [&] {
        form.entryPanel().forgetSavedDog();
        form.browsePanel().clear();
    };
    auto onFailure = qScopeGuard(forgetListing);
    int skipped = 0;
    try {
        skipped = RestorePictures(dataFolder, chosen.folder);
    } catch (const Failure& failure) {
        // The register is the backup's already: say so, and what is missing.
        throw Failure(failure.number(),
                      QStringLiteral("The register was restored from the backup %1, but not all "
                                     "of its pictures: %2\n%3")
                          .arg(chosen.folder, failure.description(), kept));
    }
    onFailure.dismiss();
    forgetListing();
    form.MsgBox(QStringLiteral("Backup restored: %1\n%2").arg(chosen.folder, kept) +
                PicturesLeftOut(skipped));
}

} // namespace reg
