/*
 * Keeps a till's picture folder and a server register's dogpictures table in step, comparing a
 * picture by the SHA-256 hex of its bytes. RefreshPicture and RefreshPictures read the server's
 * hashes first and fetch bytes only for names whose local copy is missing or differs, writing them
 * through writeCopy. StorePicture sends a local picture up inside a transaction. When
 * ReadRegisterConf gives no settings, the refreshing and storing return at once. CopyPicture and
 * PlaceChosenPicture bring a chosen picture into the folder: the local copy is refreshed from the
 * server first and stored to it afterwards.
 */
#include "store/PictureStore.h"

#include "core/Failure.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/RegisterConf.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

using core::Failure;
namespace err = core::err;

namespace store {

QString PictureHash(const QByteArray& bytes) {
    // Lower-case hex of 64 characters; StorePicture writes this same form, so the refreshes can
    // compare it with the server's hash as plain text.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

namespace {

// False when the file cannot be opened or reading it fails; an empty file gives true and empty
// bytes.
bool readFile(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Makes the till's copy of the picture name the register's bytes. A symbolic link of that name
// is replaced by the picture, never written through (a save resolves links); anything else of
// that name that is not a file is left alone.
bool writeCopy(const QString& dataFolder, const QString& name, const QByteArray& bytes) {
    const QString path = store::PicturePath(dataFolder, name);
    // A folder that cannot be made shows up later as a failed open.
    QDir().mkpath(store::PictureFolder(dataFolder));
    const QFileInfo there(path);
    if (there.isSymLink()) {
        if (!QFile::remove(path)) {
            return false;
        }
    } else if (there.exists() && !there.isFile()) {
        return false;
    }
    // QSaveFile writes a temporary file and renames it only on commit, so a copy cut short never
    // replaces the one there; a short write returns without commit, and the temporary file is
    // discarded.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        return false;
    }
    return out.commit();
}

} // namespace

// True when the local copy matches the server's, is now written, or there is no server to ask (or
// no name); false for a bad name, a name the server lacks, or any failure, every exception being
// caught.
bool RefreshPicture(const QString& dataFolder, const QString& name) noexcept {
    try {
        const auto settings = store::ReadRegisterConf(dataFolder);
        if (!settings || name.isEmpty()) {
            return true;
        }
        if (!store::IsPictureName(name)) {
            return false; // never a path: the picture counts as missing
        }
        const std::unique_ptr<Engine> engine = PostgresEngineFor(*settings);
        const QString connection = engine->acquire();
        // The connection is given back on every way out, a thrown failure included.
        const auto release = qScopeGuard([&] { engine->release(connection); });
        const QString path = store::PicturePath(dataFolder, name);
        QByteArray local;
        const bool haveLocal = readFile(path, &local);
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the pictures"));
        engine->execute(query, QStringLiteral("SELECT hash FROM dogpictures WHERE name = ?"),
                        {name}, what);
        if (!query.next()) {
            return false;
        }
        // The bytes are asked for only when the hashes differ or there is no local copy, so an
        // unchanged picture costs one small read.
        if (haveLocal && query.value(0).toString() == PictureHash(local)) {
            return true;
        }
        // The same query is prepared anew for the second statement.
        engine->execute(query, QStringLiteral("SELECT bytes FROM dogpictures WHERE name = ?"),
                        {name}, what);
        if (!query.next()) {
            return false;
        }
        return writeCopy(dataFolder, name, query.value(0).toByteArray());
    } catch (...) {
        return false;
    }
}

void RefreshPictures(const QString& dataFolder, const QStringList& names) noexcept {
    try {
        const auto settings = store::ReadRegisterConf(dataFolder);
        if (!settings) {
            return;
        }
        // Bad names are dropped and duplicates kept once: names a, b, a and "../x" leave a and b.
        QStringList wanted;
        for (const QString& name : names) {
            if (store::IsPictureName(name) && !wanted.contains(name)) {
                wanted << name; // never a path: such a picture counts as missing
            }
        }
        if (wanted.isEmpty()) {
            return;
        }
        const std::unique_ptr<Engine> engine = PostgresEngineFor(*settings);
        const QString connection = engine->acquire();
        const auto release = qScopeGuard([&] { engine->release(connection); });
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        // One placeholder per name, so three names give IN (?,?,?); the exec result is returned,
        // and a failure ends the refresh quietly.
        const auto select = [&](const char* column, const QStringList& of) {
            QStringList marks;
            for (qsizetype i = 0; i < of.size(); ++i) {
                marks << QStringLiteral("?");
            }
            query.prepare(QStringLiteral("SELECT name, %1 FROM dogpictures WHERE name IN (%2)")
                              .arg(QLatin1String(column), marks.join(QLatin1Char(','))));
            for (const QString& name : of) {
                query.addBindValue(name);
            }
            return query.exec();
        };
        if (!select("hash", wanted)) {
            return;
        }
        std::vector<std::pair<QString, QString>> hashes;
        while (query.next()) {
            hashes.emplace_back(query.value(0).toString(), query.value(1).toString());
        }
        // Names the server does not know give no row, so their local files are not touched.
        const QStringList stale = StalePictureCopies(dataFolder, hashes);
        if (stale.isEmpty() || !select("bytes", stale)) {
            return;
        }
        // A copy that cannot be written is passed over and the rest still go on.
        while (query.next()) {
            KeepPictureCopy(dataFolder, query.value(0).toString(), query.value(1).toByteArray());
        }
    } catch (...) {
    }
}

// The names from the server's answer whose local copy is missing, unreadable or of another hash,
// each once, in the answer's order; names that are not picture names are skipped.
QStringList StalePictureCopies(const QString& dataFolder,
                               const std::vector<std::pair<QString, QString>>& hashes) {
    QStringList stale;
    for (const auto& [name, hash] : hashes) {
        if (!store::IsPictureName(name) || stale.contains(name)) {
            continue; // never a path: such a picture counts as missing
        }
        QByteArray local;
        if (!readFile(store::PicturePath(dataFolder, name), &local) || hash != PictureHash(local)) {
            stale << name;
        }
    }
    return stale;
}

bool KeepPictureCopy(const QString& dataFolder, const QString& name, const QByteArray& bytes) {
    try {
        // The name is checked before PicturePath is reached inside writeCopy, and anything thrown
        // still becomes false.
        return store::IsPictureName(name) && writeCopy(dataFolder, name, bytes);
    } catch (...) {
        return false;
    }
}

// Does nothing without a server; otherwise every failure from reading, connecting, the statement
// or the commit is thrown again as PathFileAccess "Cannot store the picture", carrying the cause's
// description.
void StorePicture(const QString& dataFolder, const QString& name) {
    const auto settings = store::ReadRegisterConf(dataFolder);
    if (!settings) {
        return;
    }
    const QString path = store::PicturePath(dataFolder, name);
    QByteArray bytes;
    if (!readFile(path, &bytes)) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("records", "Cannot read the picture %1")
                          .arg(QDir::toNativeSeparators(path)));
    }
    const std::unique_ptr<Engine> engine = PostgresEngineFor(*settings);
    QString connection;
    try {
        connection = engine->acquire();
    } catch (const Failure& failure) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("records", "Cannot store the picture %1: %2")
                          .arg(name, failure.description()));
    }
    const auto release = qScopeGuard([&] { engine->release(connection); });
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const auto fail = [&](const QSqlError& error) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("records", "Cannot store the picture %1: %2")
                .arg(name,
                     engine->failure(error, QStringLiteral(QT_TRANSLATE_NOOP("records", "Storing")))
                         .description()));
    };
    // Kept in an optional so that it can be constructed inside the try, where its failure is
    // rewrapped, yet outlive the try.
    std::optional<Transaction> transaction;
    try {
        transaction.emplace(*engine, connection,
                            QStringLiteral(QT_TRANSLATE_NOOP("records", "Storing")));
    } catch (const Failure& failure) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("records", "Cannot store the picture %1: %2")
                          .arg(name, failure.description()));
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A new name is inserted; for a name already there, the row is updated only when the hash
    // differs, so storing the same picture again changes no row.
    if (!query.prepare(QStringLiteral("INSERT INTO dogpictures (name, bytes, hash) VALUES (?, ?, "
                                      "?) ON CONFLICT (name) DO UPDATE SET bytes = "
                                      "EXCLUDED.bytes, hash = EXCLUDED.hash "
                                      "WHERE dogpictures.hash <> EXCLUDED.hash"))) {
        fail(query.lastError());
    }
    query.addBindValue(name);
    query.addBindValue(bytes);
    query.addBindValue(PictureHash(bytes));
    if (!query.exec()) {
        fail(query.lastError());
    }
    try {
        transaction->commit();
    } catch (const Failure& failure) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("records", "Cannot store the picture %1: %2")
                          .arg(name, failure.description()));
    }
}

namespace {

// The texts of a chosen picture keep the entry panel's words, where they were first said.
bool sameContent(const QString& a, const QString& b) {
    // Different sizes settle it without reading; otherwise both files are read in 64 KiB blocks
    // and the first differing block ends it. A file that cannot be opened counts as different.
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16)) {
            return false;
        }
    }
    return true;
}

// A copy into the picture folder that did not happen, described with the file and the folder.
[[noreturn]] void cannotCopy(int number, const QString& source, const QString& destination,
                             const QString& why) {
    // The folder named is the destination's absolute folder, in the platform's separators.
    throw Failure(number,
                  QCoreApplication::translate("entry",
                                              "The picture %1 could not be copied into the picture "
                                              "folder %2: %3")
                      .arg(QDir::toNativeSeparators(source),
                           QDir::toNativeSeparators(QFileInfo(destination).absolutePath()), why));
}

} // namespace

// True when the picture was copied or the very same bytes are already there; false when a
// different file is there and mayReplace is empty or declines; every other outcome is thrown
// through cannotCopy. All checks come before any byte is read.
bool CopyPicture(const QString& source, const QString& destination,
                 const std::function<bool(const QString&)>& mayReplace) {
    const QFileInfo dest(destination);
    // A symbolic link of that name would be written through, outside the picture folder.
    if (dest.isSymLink()) {
        cannotCopy(err::PathFileAccess, source, destination,
                   QCoreApplication::translate("entry", "%1 there is a symbolic link, not a file")
                       .arg(dest.fileName()));
    }
    if (!dest.absoluteDir().exists()) {
        cannotCopy(err::PathNotFound, source, destination,
                   QCoreApplication::translate("entry", "the picture folder was not found"));
    }
    if (!QFileInfo(source).isFile()) {
        cannotCopy(err::FileNotFound, source, destination,
                   QCoreApplication::translate("entry", "the picture file was not found"));
    }
    if (dest.exists()) {
        if (!dest.isFile()) {
            cannotCopy(err::PathFileAccess, source, destination,
                       QCoreApplication::translate("entry", "%1 there is not a file")
                           .arg(dest.fileName()));
        }
        if (sameContent(source, destination)) {
            return true; // the very picture is already there
        }
        // A read-only picture is kept as it is, also where replacing the file would succeed.
        if (!dest.isWritable()) {
            cannotCopy(
                err::PathFileAccess, source, destination,
                QCoreApplication::translate("entry", "%1 there is read-only").arg(dest.fileName()));
        }
        // An empty mayReplace means never replace.
        if (!mayReplace || !mayReplace(dest.fileName())) {
            return false;
        }
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        cannotCopy(err::PathFileAccess, source, destination, in.errorString());
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        cannotCopy(err::PathFileAccess, source, destination, out.errorString());
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk alone is not a failure; only one that comes with a read error cancels the
        // temporary file and throws.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            cannotCopy(err::PathFileAccess, source, destination, in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            cannotCopy(err::PathFileAccess, source, destination, out.errorString());
        }
    }
    // Until the commit renames the temporary file into place, the old picture stays as it was.
    if (!out.commit()) {
        cannotCopy(err::PathFileAccess, source, destination, out.errorString());
    }
    return true;
}

// The question put to the user when mayReplace is asked, naming the file.
QString ReplacePictureQuestion(const QString& name) {
    return QCoreApplication::translate(
               "entry", "A different picture named %1 is already in the picture folder. "
                        "Replace it?")
        .arg(name);
}

bool PlaceChosenPicture(const QString& dataFolder, const QString& source, const QString& name,
                        const std::function<bool(const QString&)>& mayReplace) {
    // The destination is built by hand here because PicturePath would throw FileNotFound for this
    // name instead of the copy's own message.
    if (!store::IsPictureName(name)) {
        cannotCopy(
            err::PathFileAccess, source,
            store::PictureFolder(dataFolder) + QDir::separator() + name,
            QCoreApplication::translate("entry", "\"%1\" cannot be a picture's name").arg(name));
    }
    const QString destination = store::PicturePath(dataFolder, name);
    // The server's copy is fetched first, so that the comparison in CopyPicture meets the
    // register's picture of that name rather than a stale local one.
    RefreshPicture(dataFolder, name);
    // Where the source already is the destination there is nothing to copy; only the user
    // declining a replacement returns false.
    if (destination != source && !CopyPicture(source, destination, mayReplace)) {
        return false;
    }
    // The picture now in the folder is sent to the server; that sending throws its own failures.
    StorePicture(dataFolder, name);
    return true;
}

} // namespace store
