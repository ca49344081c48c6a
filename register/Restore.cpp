#include "register/Restore.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Record.h"
#include "register/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
// it once complete, so there is never a half register under its name.
void replaceLostRegister(const QString& from, const QString& live) {
    const QString beside = live + QStringLiteral(".restoring");
    QFile::remove(beside);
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

// True when both paths name the same file, or files with the same bytes.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0) {
        return false;
    }
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) {
        return true;
    }
    if (sa.st_size != sb.st_size) {
        return false;
    }
    QFile fa(a);
    QFile fb(b);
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

// Puts the picture at from in place at to: a hard link or a copy beside it, then renamed over
// it, so a reader never sees part of a picture and a picture linked into a backup is never
// written into.
void bringBack(const QString& from, const QString& to) {
    const QString beside = inFolder(QFileInfo(to).absolutePath(),
                                    QStringLiteral(".restoring-") + QFileInfo(to).fileName());
    QFile::remove(beside);
    const QByteArray besideName = QFile::encodeName(beside);
    if (::link(QFile::encodeName(from).constData(), besideName.constData()) != 0) {
        QFile source(from);
        if (!source.copy(beside)) {
            throw Failure(err::PathFileAccess,
                          QStringLiteral("The picture %1 could not be brought back: %2")
                              .arg(native(from), source.errorString()));
        }
    }
    if (std::rename(besideName.constData(), QFile::encodeName(to).constData()) != 0) {
        const int error = errno;
        QFile::remove(beside);
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The picture %1 could not be replaced: %2")
                          .arg(native(to), QString::fromLocal8Bit(std::strerror(error))));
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
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        refuse(folder, QStringLiteral("its register cannot be opened (%1)")
                           .arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()));
    }
    QStringList problems;
    QString error;
    if (!firstColumns(db, "PRAGMA integrity_check", &problems, &error)) {
        refuse(folder, QStringLiteral("its register is damaged (%1)").arg(error));
    }
    if (problems != QStringList{QStringLiteral("ok")}) {
        refuse(folder, QStringLiteral("its register is damaged (%1)")
                           .arg(problems.mid(0, 3).join(QStringLiteral("; "))));
    }
    QStringList columns;
    if (!firstColumns(db, "SELECT name FROM pragma_table_info('dogdata')", &columns, &error)) {
        refuse(folder, QStringLiteral("its register cannot be read (%1)").arg(error));
    }
    if (columns.isEmpty()) {
        refuse(folder, QStringLiteral("its register holds no table dogdata"));
    }
    if (columns.size() != records::ColumnCount) {
        refuse(folder, QStringLiteral("its table dogdata has %1 columns instead of %2")
                           .arg(columns.size())
                           .arg(records::ColumnCount));
    }
}

QString ReplaceRegister(const QString& dataFolder, const QString& backupFolder,
                        const QDateTime& now) {
    const QString live = registerIn(dataFolder);
    const QString from = registerIn(backupFolder);
    const QString what =
        QStringLiteral("Restoring the register %1 from %2").arg(native(live), native(from));
    if (!QFileInfo::exists(live)) {
        replaceLostRegister(from, live);
        return QString();
    }
    sqlite3* source = OpenRegisterFile(from, SQLITE_OPEN_READONLY, what);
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
        MakeBackupWith(dataFolder, now, BackupKind::ByHand, [&live](const QString& copy) {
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

void RestorePictures(const QString& dataFolder, const QString& backupFolder) {
    const QString from = inFolder(backupFolder, PictureFolderName);
    const QString to = inFolder(dataFolder, PictureFolderName);
    const QStringList names =
        QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    if (names.isEmpty()) {
        return;
    }
    if (!QDir().mkpath(to)) {
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The picture folder %1 could not be made").arg(native(to)));
    }
    for (const QString& name : names) {
        const QString source = inFolder(from, name);
        const QString target = inFolder(to, name);
        if (!sameFile(source, target)) {
            bringBack(source, target);
        }
    }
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
    for (const Backup& backup : backups) {
        listings.push_back({backup.madeAt, DogsInBackup(backup.folder), backup.automatic});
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
    const QString before = ReplaceRegister(dataFolder, chosen.folder, Now(form));
    // From here on any listing is stale, whether the pictures come back or not; so is the row
    // the entry panel's last Save added, which "ReS" would otherwise write over.
    const auto forgetListing = [&] {
        form.entryPanel().forgetSavedDog();
        form.browsePanel().clear();
    };
    auto onFailure = qScopeGuard(forgetListing);
    RestorePictures(dataFolder, chosen.folder);
    onFailure.dismiss();
    forgetListing();
    form.MsgBox(!before.isEmpty()
                    ? QStringLiteral("Backup restored: %1\nThe register as it was is kept in: %2")
                          .arg(chosen.folder, before)
                    : QStringLiteral("Backup restored: %1").arg(chosen.folder));
}

} // namespace reg
