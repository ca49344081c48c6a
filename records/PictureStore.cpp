/*
 * Keeps a till's picture files and the server table dogpictures in step, matching them by a
 * SHA-256 hexadecimal hash of their bytes. RefreshPicture pulls one picture down: it reads the
 * local copy, fetches only the server's hash, and downloads the bytes and replaces the file only
 * when the two hashes differ. StorePicture pushes a local file up, in a transaction of its own,
 * with an insert that rewrites an existing row only when the hash has changed. Both return at once
 * when ReadRegisterConf gives no settings, and each gives back the connection it acquired through
 * a scope guard, on every way out.
 */
#include "records/PictureStore.h"

#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Transaction.h"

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

namespace records {

QString PictureHash(const QByteArray& bytes) {
    // toHex gives lowercase hexadecimal, 64 characters for the 32-byte digest; the hash stored by
    // StorePicture and the one compared in RefreshPicture both come from here, so they always have
    // the same form.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

namespace {

bool readFile(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *bytes = file.readAll();
    // A read error after a successful open also gives false, so a partly read file never counts as
    // a copy of the picture.
    return file.error() == QFileDevice::NoError;
}

} // namespace

bool RefreshPicture(const QString& dataFolder, const QString& name) noexcept {
    try {
        const auto settings = ReadRegisterConf(dataFolder);
        if (!settings || name.isEmpty()) {
            return true;
        }
        if (!IsPictureName(name)) {
            return false; // never a path: the picture counts as missing
        }
        const std::unique_ptr<Engine> engine = PostgresEngineFor(*settings);
        const QString connection = engine->acquire();
        // Declared inside the try, so the connection is released before the catch below turns any
        // exception into false.
        const auto release = qScopeGuard([&] { engine->release(connection); });
        const QString path = PicturePath(dataFolder, name);
        QByteArray local;
        // A missing or unreadable file gives false here, which later forces a download.
        const bool haveLocal = readFile(path, &local);
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the pictures"));
        engine->execute(query, QStringLiteral("SELECT hash FROM dogpictures WHERE name = ?"),
                        {name}, what);
        // No row means the server has no picture of that name; the local file is left as it is and
        // counts as missing.
        if (!query.next()) {
            return false;
        }
        // Equal hashes mean the local copy already is the register's picture, so the bytes are
        // never fetched; without a local copy this always falls through to the download.
        if (haveLocal && query.value(0).toString() == PictureHash(local)) {
            return true;
        }
        // A statement of its own, so its row is looked for again rather than assumed from the
        // first query.
        engine->execute(query, QStringLiteral("SELECT bytes FROM dogpictures WHERE name = ?"),
                        {name}, what);
        if (!query.next()) {
            return false;
        }
        const QByteArray bytes = query.value(0).toByteArray();
        // A folder that cannot be made shows up as a failed open of the save file below.
        QDir().mkpath(PictureFolder(dataFolder));
        // The till's copy is the register's picture: a symbolic link of that name is replaced
        // by the picture, never written through (a save resolves links); anything else of that
        // name that is not a file is left alone.
        const QFileInfo there(path);
        if (there.isSymLink()) {
            if (!QFile::remove(path)) {
                return false;
            }
        } else if (there.exists() && !there.isFile()) {
            return false;
        }
        // QSaveFile writes into a temporary file and renames it over the path only on commit, so a
        // failed or short write leaves the previous copy in place.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            return false;
        }
        return out.commit();
    } catch (...) {
        return false;
    }
}

void StorePicture(const QString& dataFolder, const QString& name) {
    const auto settings = ReadRegisterConf(dataFolder);
    if (!settings) {
        return;
    }
    const QString path = PicturePath(dataFolder, name);
    QByteArray bytes;
    // The file is read before any connection is opened, so a picture that cannot be read never
    // reaches the server.
    if (!readFile(path, &bytes)) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("records", "Cannot read the picture %1")
                          .arg(QDir::toNativeSeparators(path)));
    }
    const std::unique_ptr<Engine> engine = PostgresEngineFor(*settings);
    QString connection;
    try {
        // Failures from acquiring, from starting the transaction and from committing are rethrown
        // naming the picture, in the same form fail gives SQL errors.
        connection = engine->acquire();
    } catch (const Failure& failure) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("records", "Cannot store the picture %1: %2")
                          .arg(name, failure.description()));
    }
    const auto release = qScopeGuard([&] { engine->release(connection); });
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // Always throws, so each call below ends the function; the transaction, declared after the
    // release guard, is destroyed first and so ends before the connection is given back.
    const auto fail = [&](const QSqlError& error) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("records", "Cannot store the picture %1: %2")
                .arg(name,
                     engine->failure(error, QStringLiteral(QT_TRANSLATE_NOOP("records", "Storing")))
                         .description()));
    };
    // Held in an optional so that its constructor can sit in a try block while the transaction
    // itself lives on until the commit.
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
    // For a name already stored, bytes and hash are replaced only when the hash differs, so
    // storing an unchanged picture rewrites nothing; a new name is inserted.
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

} // namespace records
