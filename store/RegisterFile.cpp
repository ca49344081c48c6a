#include "store/RegisterFile.h"

#include "core/Failure.h"
#include "store/Engine.h"
#include "store/RegisterShape.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

using core::Failure;
namespace err = core::err;

namespace store {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void failEngine(int code, const QString& what, const QString& why) {
    throw Failure(err::DatabaseBase + (code & 0xFF), QStringLiteral("%1: %2").arg(what, why));
}

// A register file open on a connection of the engine's own, closed when it goes.
class File {
public:
    // Opens with the engine's flags and a wait of five seconds for another copy of the
    // program's write; a failure is thrown with what as its beginning.
    File(const QString& path, int flags, const QString& what) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why =
                m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
            sqlite3_close(m_db);
            failEngine(rc, what, why);
        }
        // Another copy of the program may be in the middle of a write: wait for it, as a save
        // does.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~File() { sqlite3_close(m_db); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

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

void copyFrom(sqlite3* source, const QString& to, const QString& what) {
    const File target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, what);
    sqlite3_backup* backup = sqlite3_backup_init(target.db(), "main", source, "main");
    if (!backup) {
        failEngine(sqlite3_errcode(target.db()), what,
                   QString::fromUtf8(sqlite3_errmsg(target.db())));
    }
    // Every page in one step: the source is read under one read lock, so the copy is one
    // consistent state, and the target is written in one transaction.
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        failEngine(rc, what, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (finished != SQLITE_OK) {
        failEngine(finished, what, QString::fromUtf8(sqlite3_errmsg(target.db())));
    }
}

QString copying(const QString& from, const QString& to) {
    return QCoreApplication::translate("records", "Copying the register %1 to %2")
        .arg(native(from), native(to));
}

} // namespace

void CopyRegisterFile(const QString& from, const QString& to) {
    const QString what = copying(from, to);
    const File source(from, SQLITE_OPEN_READONLY, what);
    copyFrom(source.db(), to, what);
}

void CopyRegisterFilePastLock(const QString& live, const QString& to) {
    const QString what = copying(live, to);
    const QString uri =
        QUrl::fromLocalFile(QFileInfo(live).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?nolock=1");
    const File unlocked(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, what);
    copyFrom(unlocked.db(), to, what);
}

QString RegisterFileProblems(const QString& path, FileCheck check) {
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        return QCoreApplication::translate("records", "its register cannot be opened (%1)")
            .arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
    }
    QStringList problems;
    QString error;
    if (!firstColumns(db,
                      check == FileCheck::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check",
                      &problems, &error)) {
        return QCoreApplication::translate("records", "its register is damaged (%1)").arg(error);
    }
    if (problems != QStringList{QStringLiteral("ok")}) {
        return QCoreApplication::translate("records", "its register is damaged (%1)")
            .arg(problems.mid(0, 3).join(QStringLiteral("; ")));
    }
    return CheckRegisterShape(db).join(QStringLiteral("; "));
}

std::vector<ShapeDifference> RegisterFileShape(const QString& path) {
    const File file(
        path, SQLITE_OPEN_READONLY,
        QCoreApplication::translate("records", "Reading the register %1").arg(native(path)));
    return RegisterShapeDifferences(file.db());
}

int DamagedRegisterFailure() {
    return err::DatabaseBase + SQLITE_CORRUPT;
}

namespace {

// The one number a statement reads from the register file at path, opened for reading only;
// -1 when the file cannot be read so.
qint64 numberFromFile(const QString& path, const char* statement) {
    if (!QFileInfo(path).isFile()) {
        return -1;
    }
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        return -1;
    }
    sqlite3_stmt* read = nullptr;
    qint64 number = -1;
    if (sqlite3_prepare_v2(db, statement, -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        number = sqlite3_column_int64(read, 0);
    }
    sqlite3_finalize(read);
    return number;
}

} // namespace

qint64 DogsInRegisterFile(const QString& path) {
    return numberFromFile(path, "SELECT count(*) FROM dogdata");
}

int RegisterFileSchemaVersion(const QString& path) {
    return int(numberFromFile(path, "PRAGMA user_version"));
}

// The journal mode every connection of the program finds a register in: the rollback journal
// beside the file. A register in another mode (write-ahead log) is read differently by every
// connection and cannot be replaced in place.
void UseProgramsJournalMode(const QString& path, const QString& what) {
    const File file(path, SQLITE_OPEN_READWRITE, what);
    QStringList mode;
    QString error;
    if (!firstColumns(file.db(), "PRAGMA journal_mode", &mode, &error)) {
        failEngine(sqlite3_errcode(file.db()), what, error);
    }
    if (mode == QStringList{QString::fromLatin1(JournalMode)}) {
        return;
    }
    mode.clear();
    const QByteArray set = QByteArrayLiteral("PRAGMA journal_mode = ") + JournalMode;
    if (!firstColumns(file.db(), set.constData(), &mode, &error)) {
        failEngine(sqlite3_errcode(file.db()), what, error);
    }
    if (mode != QStringList{QString::fromLatin1(JournalMode)}) {
        failEngine(SQLITE_BUSY, what,
                   QCoreApplication::translate(
                       "records", "the register cannot be put into the journal mode %1")
                       .arg(QString::fromLatin1(JournalMode)));
    }
}

int MigrateRegisterFile(const QString& path) {
    const std::unique_ptr<Engine> engine = SqliteEngineFor(path);
    const QString connection = engine->acquire();
    const auto release = qScopeGuard([&] { engine->release(connection); });
    return MigrateSchema(*engine, connection);
}

void ReplaceRegisterFile(const QString& prepared, const QString& live, const QString& what,
                         const std::function<QString()>& keepLive) {
    const File source(prepared, SQLITE_OPEN_READWRITE, what);
    const File target(live, SQLITE_OPEN_READWRITE, what);
    sqlite3_backup* restore = sqlite3_backup_init(target.db(), "main", source.db(), "main");
    if (!restore) {
        failEngine(sqlite3_errcode(target.db()), what,
                   QString::fromUtf8(sqlite3_errmsg(target.db())));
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
    // one else reads or writes the register, so the copy keepLive makes holds every dog stored
    // up to the moment it is replaced.
    int rc = sqlite3_backup_step(restore, 0);
    if (rc != SQLITE_OK) {
        failEngine(rc, what, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    const QString kept = keepLive();
    // A number given before the restore (a file number, a sale document's) is never given
    // again: each counter goes in place at the highest number either register ever gave, while
    // the lock still holds off every save.
    std::vector<qint64> highest = HighestNumbersGiven(source.db());
    {
        const File copy(kept, SQLITE_OPEN_READONLY, what);
        const std::vector<qint64> given = HighestNumbersGiven(copy.db());
        for (std::size_t i = 0; i < std::min(highest.size(), given.size()); ++i) {
            highest[i] = std::max(highest[i], given[i]);
        }
    }
    RaiseCounters(source.db(), highest);
    // Every page in one transaction: a crash part-way is rolled back from the journal.
    rc = sqlite3_backup_step(restore, -1);
    finished = true;
    const int done = sqlite3_backup_finish(restore);
    if (rc != SQLITE_DONE) {
        failEngine(rc, what, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (done != SQLITE_OK) {
        failEngine(done, what, QString::fromUtf8(sqlite3_errmsg(target.db())));
    }
}

} // namespace store
