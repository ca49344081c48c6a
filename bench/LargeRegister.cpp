/*
 * Builds and clears the large register the timings run against, on a SQLite file or on the server
 * database that the folder's register.conf names. withRegister is the one way in: every other
 * function here runs its SQL through the connection it hands out, so each call opens and closes a
 * connection of its own. FillRegister writes RegisterSize dogs into dogdata with a single
 * statement and then rebuilds the search index through the engine. FillPictures writes one JPEG
 * and copies it. RemoveDogsAfter and ForgetDogsAfter undo additions by file number, and
 * LastFileNumber reads the cut-off they use.
 */
#include "LargeRegister.h"

#include "records/DogListQuery.h"
#include "store/Engine.h"
#include "store/RegisterConf.h"
#include "store/Transaction.h"
#include "support/Harness.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <array>
#include <functional>
#include <stdexcept>

namespace bench {

namespace {

// Never returns: it throws a runtime_error that joins what and the driver's error text, so code
// after a call to it does not need a return path.
[[noreturn]] void failed(const QString& what, const QSqlError& error) {
    throw std::runtime_error((what + QStringLiteral(": ") + error.text()).toStdString());
}

} // namespace

void withRegister(const QString& registerPath, const std::function<void(QSqlDatabase&)>& work) {
    const QString folder = QFileInfo(registerPath).absolutePath();
    // When the folder has a register.conf, the connection is borrowed from the program's engine,
    // and the scope guard gives it back even if work throws.
    if (store::ReadRegisterConf(folder)) {
        const auto engine = store::EngineFor(folder);
        const QString connection = engine->acquire();
        const auto release = qScopeGuard([&] { engine->release(connection); });
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        work(db);
        return;
    }
    // Otherwise a named SQLite connection of its own is used. db is closed and goes out of scope
    // in the inner block, because Qt's removeDatabase expects that no QSqlDatabase handle on that
    // name is still alive.
    const QString name = QStringLiteral("ziduvo-bench-register");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(registerPath);
        if (!db.open()) {
            failed(QStringLiteral("Opening ") + registerPath, db.lastError());
        }
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

namespace {

// On the server the dogs are made by the server itself from one statement: the same dogs as
// below, without 100,000 round trips.
void FillServerRegister(QSqlDatabase& db) {
    // The sample dog supplies every column except name and breed, which are built per row below.
    // Column 0, the file number, is left out so that the server assigns it.
    const testing_support::DogRow dog = testing_support::sampleDog(QStringLiteral("x"));
    const QSqlRecord record = db.record(QStringLiteral("dogdata"));
    QStringList names;
    QStringList values;
    for (int c = 1; c < store::ColumnCount; ++c) {
        names << record.fieldName(c);
        if (c == 1) {
            // With RegisterSize / SameNameCount = 1000, the rows with (i - 1) % 1000 = 500 (i =
            // 501, 1501, …) get SameName, which is 100 dogs. These are the same rows as the SQLite
            // branch's zero-based i % 1000 == 500, and 'Dog' || i gives the same Dog1 to Dog100000
            // names.
            values << QStringLiteral("CASE WHEN (i - 1) % %1 = %2 THEN '%3' ELSE 'Dog' || i END")
                          .arg(RegisterSize / SameNameCount)
                          .arg(RegisterSize / SameNameCount / 2)
                          .arg(QString::fromLatin1(SameName));
        } else if (c == store::BreedColumn) {
            // (i - 1) % 20 = 10 matches the SQLite branch's i % 20 == 10, so every twentieth dog
            // is of OtherBreed. The placeholder takes the sample breed.
            values << QStringLiteral("CASE WHEN (i - 1) % %1 = %2 THEN '%3' ELSE ? END")
                          .arg(OtherBreedEvery)
                          .arg(OtherBreedEvery / 2)
                          .arg(QString::fromLatin1(OtherBreed));
        } else {
            values << QStringLiteral("?");
        }
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO dogdata (%1) SELECT %2 FROM "
                                       "generate_series(1, %3) AS i")
                            .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
                            .arg(RegisterSize))) {
        failed(QStringLiteral("Preparing"), insert.lastError());
    }
    // Binding starts at column 2 because the name's CASE has no placeholder. The values are added
    // in the order of the placeholders: the breed's first, then the rest.
    for (int c = 2; c < store::ColumnCount; ++c) {
        insert.addBindValue(dog[std::size_t(c)].isNull() ? QStringLiteral("")
                                                         : dog[std::size_t(c)]);
    }
    if (!insert.exec()) {
        failed(QStringLiteral("Writing dogs"), insert.lastError());
    }
    // Refreshes the planner's statistics after the bulk insert, so that the timed queries are
    // planned for 100,000 rows and not for an empty table.
    QSqlQuery vacuum(db);
    if (!vacuum.exec(QStringLiteral("VACUUM ANALYZE dogdata"))) {
        failed(QStringLiteral("Vacuuming"), vacuum.lastError());
    }
}

} // namespace

namespace {

// The dogs written straight into dogdata get their rows of the dog list's search index, as
// every write of the program gives them.
void fillSearchIndex(const QString& registerPath) {
    // Runs after withRegister has closed its connection, and goes through the engine in a
    // transaction of its own. The rebuild covers every dog now in dogdata.
    const auto engine = store::EngineFor(QFileInfo(registerPath).absolutePath());
    const QString connection = engine->acquire();
    const auto release = qScopeGuard([&] { engine->release(connection); });
    store::Transaction transaction(*engine, connection, QStringLiteral("Filling the index"));
    store::RebuildSearchIndex(*engine, connection);
    transaction.commit();
}

} // namespace

void FillRegister(const QString& registerPath) {
    withRegister(registerPath, [](QSqlDatabase& db) {
        if (db.driverName() == QLatin1String("QPSQL")) {
            FillServerRegister(db);
            return;
        }
        // One column list per value, bound as a batch: one statement, one transaction.
        std::array<QVariantList, store::ColumnCount> columns;
        // every = 1000, so zero-based rows 500, 1500, … 99500 are named SameName (100 dogs). Every
        // other row i gets Dog(i + 1).
        const int every = RegisterSize / SameNameCount;
        for (int i = 0; i < RegisterSize; ++i) {
            const QString name = i % every == every / 2 ? QString::fromLatin1(SameName)
                                                        : QStringLiteral("Dog%1").arg(i + 1);
            const testing_support::DogRow dog = testing_support::sampleDog(name);
            for (int c = 1; c < store::ColumnCount; ++c) {
                // The sale column holds the empty text, as a saved dog's does.
                if (c == store::BreedColumn && i % OtherBreedEvery == OtherBreedEvery / 2) {
                    columns[std::size_t(c)] << QString::fromLatin1(OtherBreed);
                    continue;
                }
                columns[std::size_t(c)]
                    << (dog[std::size_t(c)].isNull() ? QStringLiteral("") : dog[std::size_t(c)]);
            }
        }
        const QSqlRecord record = db.record(QStringLiteral("dogdata"));
        QStringList names;
        QStringList marks;
        for (int c = 1; c < store::ColumnCount; ++c) {
            names << record.fieldName(c);
            marks << QStringLiteral("?");
        }
        // execBatch takes one list per placeholder, so the columns must be bound in the same order
        // as names. The transaction makes the 100,000 rows a single commit.
        if (!db.transaction()) {
            failed(QStringLiteral("Beginning"), db.lastError());
        }
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO dogdata (%1) VALUES (%2)")
                                .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
            failed(QStringLiteral("Preparing"), insert.lastError());
        }
        for (int c = 1; c < store::ColumnCount; ++c) {
            insert.addBindValue(columns[std::size_t(c)]);
        }
        if (!insert.execBatch()) {
            failed(QStringLiteral("Writing dogs"), insert.lastError());
        }
        if (!db.commit()) {
            failed(QStringLiteral("Committing"), db.lastError());
        }
    });
    // Done after the dogs are committed, so that the index is built from all of them.
    fillSearchIndex(registerPath);
}

void FillPictures(const QString& pictureFolder) {
    // Only this image is encoded, so every picture has the same content. QFile::copy fails when
    // the target already exists, which makes the fill throw on a folder that already holds these
    // names.
    QImage photo(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
        }
    }
    const QString first = pictureFolder + QStringLiteral("/dog1.jpg");
    if (!photo.save(first, "JPG")) {
        throw std::runtime_error("cannot write " + first.toStdString());
    }
    for (int i = 2; i <= PictureCount; ++i) {
        const QString name = pictureFolder + QStringLiteral("/dog%1.jpg").arg(i);
        if (!QFile::copy(first, name)) {
            throw std::runtime_error("cannot write " + name.toStdString());
        }
    }
}

// Ordinal 0 is the file number: RemoveDogsAfter and LastFileNumber find the key column the same
// way.
QString ColumnName(const QString& registerPath, int ordinal) {
    QString name;
    withRegister(registerPath, [&](QSqlDatabase& db) {
        name = db.record(QStringLiteral("dogdata")).fieldName(ordinal);
    });
    return name;
}

void RemoveDogsAfter(const QString& registerPath, qint64 lastKept) {
    withRegister(registerPath, [&](QSqlDatabase& db) {
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("DELETE FROM dogdata WHERE %1 > ?")
                           .arg(db.record(QStringLiteral("dogdata")).fieldName(0)));
        remove.addBindValue(lastKept);
        if (!remove.exec()) {
            failed(QStringLiteral("Removing dogs"), remove.lastError());
        }
    });
}

void ForgetDogsAfter(const QString& registerPath, qint64 lastKept) {
    withRegister(registerPath, [&](QSqlDatabase& db) {
        // Each side table is cleared by file_num in a separate statement with no transaction
        // around them. dogdata itself is cleared last, by RemoveDogsAfter through a second
        // connection.
        for (const char* table :
             {"dog_events", "dog_identity", "dog_origin", "dog_health", "dog_buyer", "dog_search",
              "sale_marks", "sale_documents", "dog_photos", "deleted_dogs"}) {
            QSqlQuery remove(db);
            remove.prepare(QStringLiteral("DELETE FROM %1 WHERE file_num > ?")
                               .arg(QString::fromLatin1(table)));
            remove.addBindValue(lastKept);
            remove.exec(); // a table the register does not have holds nothing to remove
        }
    });
    RemoveDogsAfter(registerPath, lastKept);
}

// On an empty dogdata, max() yields NULL, and toLongLong turns that into 0.
qint64 LastFileNumber(const QString& registerPath) {
    qint64 last = 0;
    withRegister(registerPath, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT max(%1) FROM dogdata")
                            .arg(db.record(QStringLiteral("dogdata")).fieldName(0))) ||
            !query.next()) {
            failed(QStringLiteral("Reading dogs"), query.lastError());
        }
        last = query.value(0).toLongLong();
    });
    return last;
}

} // namespace bench
