// Backups and restores without a window, on registers in temporary folders: a backup of an older
// register, an old backup restored and brought up to date, and the start's backup when due.

#include "core/Failure.h"
#include "records/DogListQuery.h"
#include "records/DogTable.h"
#include "records/Photos.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/RegisterFile.h"
#include "store/Schema.h"
#include "support/Harness.h"
#include "vault/Backups.h"
#include "vault/Restore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace testing_support;
using Rows = std::vector<std::vector<QVariant>>;

namespace {

const QDateTime Moment(QDate(2026, 3, 14), QTime(9, 26, 53));

Rows deletedRows(const QString& registerPath) {
    return readRows(registerPath, QStringLiteral("SELECT * FROM deleted_dogs ORDER BY rowid"));
}

QString registerIn(const QString& folder) {
    return folder + QDir::separator() + QString::fromLatin1(store::RegisterFileName);
}

qint64 highestFileNumber(const QString& registerPath) {
    const Rows rows = readRows(
        registerPath, QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE name='dogdata'"));
    return rows.empty() ? 0 : rows[0][0].toLongLong();
}

} // namespace

class VaultBackupsTest : public QObject {
    Q_OBJECT

private slots:
    // The program's own register of each version passes the restore's check as it is, and
    // brought up to date it has the newest version's shape: what the check asks of a version is
    // what the program lays out and its migrations make of it.
    void everyVersionPassesTheCheckAndMigratesToTheNewestShape_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("lacksVersionOnesLaterParts"); // deleted_dogs and the name index
        for (int version = 1; version <= store::SchemaVersion; ++version) {
            QTest::addRow("version %d", version) << version << false;
        }
        QTest::newRow("version 1 laid out before deleted_dogs and the name index") << 1 << true;
    }
    void everyVersionPassesTheCheckAndMigratesToTheNewestShape() {
        QFETCH(int, version);
        QFETCH(bool, lacksVersionOnesLaterParts);
        QTemporaryDir folder;
        const QString path = registerIn(folder.path());
        QStringList statements = store::VersionDefinition(*store::SqliteEngineFor(path), version);
        if (lacksVersionOnesLaterParts) {
            statements = {store::DogdataDefinition(*store::SqliteEngineFor(path))};
        }
        if (version == 4 || version == 5) {
            // The search index as those versions laid it out.
            statements << QStringLiteral("CREATE VIRTUAL TABLE dog_search USING fts5(body, name "
                                         "UNINDEXED, cost UNINDEXED, price UNINDEXED, entered "
                                         "UNINDEXED, tokenize = 'trigram')");
        }
        if (version > 1) {
            statements << QStringLiteral("PRAGMA user_version = %1").arg(version);
        }
        for (const QString& statement : statements) {
            runOnRegister(path, statement);
        }
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), version);
        QCOMPARE(vault::RegisterProblems(path, vault::RegisterCheck::Full), QString());

        store::MigrateRegisterFile(path);
        QCOMPARE(store::RegisterFileSchemaVersion(path), store::SchemaVersion);
        QCOMPARE(vault::RegisterProblems(path, vault::RegisterCheck::Full), QString());
    }

    // A register of version 5 holds the dog list's search index as one FTS5 table: its backup
    // passes the check, and restored it gets the index of the program's version with every dog.
    void aBackupWithTheFormerSearchIndexRestores() {
        ProgramFolder old;
        addDogs(old.path(), {sampleDog(QStringLiteral("Ada")), sampleDog(QStringLiteral("Bo"))});
        for (const char* sql :
             {"DROP TABLE sale_marks", "DROP TABLE dog_photos",
              "ALTER TABLE dog_origin DROP COLUMN asking_price",
              "ALTER TABLE shop_details DROP COLUMN currency", "DROP TABLE dog_search_text",
              "DROP TABLE dog_search",
              "CREATE VIRTUAL TABLE dog_search USING fts5(body, name UNINDEXED, cost UNINDEXED, "
              "price UNINDEXED, entered UNINDEXED, tokenize = 'trigram')",
              "INSERT INTO dog_search (rowid, body, name, cost, price, entered) VALUES (1, 'ada', "
              "'ada', 300, NULL, '2026-03-14'), (2, 'bo', 'bo', 300, NULL, '2026-03-14')",
              "PRAGMA user_version = 5"}) {
            runOnRegister(old.registerPath(), QString::fromLatin1(sql));
        }
        const Rows dogs = readRegister(old.registerPath());
        const QString backup = vault::MakeBackup(old.path(), Moment, vault::BackupKind::ByHand);
        QCOMPARE(store::RegisterSchemaVersion(backup), 5);

        ProgramFolder live;
        vault::CheckBackup(backup, live.path());
        vault::ReplaceRegister(live.path(), backup, Moment.addSecs(60));
        QCOMPARE(store::RegisterSchemaVersion(live.path()), store::SchemaVersion);
        QCOMPARE(readRegister(live.registerPath()), dogs);
        records::DogList list(live.path());
        QCOMPARE(list.summary(records::ListQuery{QStringLiteral("ada")}).dogs, qint64(1));
        QCOMPARE(list.summary(records::ListQuery{}).stockValue, 600.0);
    }

    // A register left by a Ziduvo of schema version 1, backed up (as the start does before it
    // brings the register up to date), then restored into a register of the program's version:
    // the live register is of the program's version after it, with every dog, deleted dog and
    // picture of the backup, and file numbers never given twice; the backup made before the
    // restore holds the register as it was.
    void anOldBackupRestoresAndIsBroughtUpToDate_data() {
        QTest::addColumn<bool>("registerLost");
        QTest::newRow("in place of the register") << false;
        QTest::newRow("in place of a lost register") << true;
    }

    void anOldBackupRestoresAndIsBroughtUpToDate() {
        QFETCH(bool, registerLost);
        ProgramFolder old(false);
        layOutVersion1Register(old, Store::Sqlite);
        writePicture(old.file(QStringLiteral("dogpic/rex.jpg")), Qt::red);
        writePicture(old.file(QStringLiteral("dogpic/bella.jpg")), Qt::green);
        const Rows dogs = readRegister(old.registerPath());
        const Rows deleted = deletedRows(old.registerPath());
        QCOMPARE(dogs.size(), std::size_t(3));
        QCOMPARE(deleted.size(), std::size_t(1));

        const QString backup = vault::MakeBackup(old.path(), Moment, vault::BackupKind::ByHand);
        QCOMPARE(vault::DogsInBackup(backup), qint64(3));
        QCOMPARE(store::RegisterSchemaVersion(backup), 1);

        ProgramFolder live;
        const std::vector<qint64> given =
            addDogs(live.path(), {sampleDog(QStringLiteral("A")), sampleDog(QStringLiteral("B")),
                                  sampleDog(QStringLiteral("C")), sampleDog(QStringLiteral("D")),
                                  sampleDog(QStringLiteral("E")), sampleDog(QStringLiteral("F"))});
        writePicture(live.file(QStringLiteral("dogpic/rex.jpg")), Qt::blue);
        const Rows liveDogs = readRegister(live.registerPath());
        if (registerLost) {
            QVERIFY(QFile::remove(live.registerPath()));
        }
        const qint64 highest =
            std::max(registerLost ? 0 : given.back(), highestFileNumber(old.registerPath()));

        vault::CheckBackup(backup, live.path());
        const QString before = vault::ReplaceRegister(live.path(), backup, Moment.addSecs(60));
        QCOMPARE(vault::RestorePictures(live.path(), backup), 0);

        QCOMPARE(store::RegisterSchemaVersion(live.path()), store::SchemaVersion);
        QVERIFY(hasTable(live.registerPath(), QStringLiteral("dog_events")));
        QCOMPARE(readRegister(live.registerPath()), dogs);
        QCOMPARE(deletedRows(live.registerPath()), deleted);
        for (const char* picture : {"dogpic/rex.jpg", "dogpic/bella.jpg"}) {
            QCOMPARE(fileBytes(live.file(QString::fromLatin1(picture))),
                     fileBytes(old.file(QString::fromLatin1(picture))));
        }
        // The backup itself is left as it was, of its own version.
        QCOMPARE(store::RegisterSchemaVersion(backup), 1);
        if (!registerLost) {
            QCOMPARE(readRegister(registerIn(before)), liveDogs);
            QCOMPARE(store::RegisterSchemaVersion(before), store::SchemaVersion);
        } else {
            QVERIFY(!QFile::exists(registerIn(before)));
        }

        // Written as any register of the program's version: a number above every one given.
        const std::vector<qint64> next = addDogs(live.path(), {sampleDog(QStringLiteral("G"))});
        QCOMPARE(next.front(), highest + 1);
        // The deleted dog of the old register comes back, with its event.
        records::DogTable table;
        table.Open(live.path());
        const std::vector<records::DeletedDog> kept = table.DeletedDogs();
        QCOMPARE(kept.size(), std::size_t(1));
        QVERIFY(table.Recover(kept[0].archiveId, Moment) == records::DogTable::Recovery::Recovered);
        table.Close();
        QCOMPARE(
            readRows(live.registerPath(),
                     QStringLiteral("SELECT file_num FROM dog_events WHERE kind = 'recovered'")),
            (Rows{{QVariant(qint64(3))}}));
    }

    // A backup keeps the dogs' further photographs, their rows and their files, and their
    // history; a restore brings all of them back as they were, the picture with them.
    void photosComeBackWithARestore() {
        ProgramFolder folder;
        const std::vector<qint64> dogs =
            addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("rex.jpg"))});
        const QStringList photos{"rex3.jpg", "rex2.jpg"};
        writePicture(folder.file(QStringLiteral("dogpic/rex.jpg")), Qt::red);
        writePicture(folder.file(QStringLiteral("dogpic/rex2.jpg")), Qt::green);
        writePicture(folder.file(QStringLiteral("dogpic/rex3.jpg")), Qt::blue);
        QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[0], {}, photos, Moment),
                 records::PhotosSaved::Saved);
        QByteArray bytes[3];
        const char* const names[] = {"dogpic/rex.jpg", "dogpic/rex2.jpg", "dogpic/rex3.jpg"};
        for (int i = 0; i < 3; ++i) {
            bytes[i] = fileBytes(folder.file(QString::fromLatin1(names[i])));
        }
        const QString events =
            QStringLiteral("SELECT kind, detail FROM dog_events ORDER BY event_id");
        const Rows history = readRows(folder.registerPath(), events);

        const QString backup = vault::MakeBackup(folder.path(), Moment, vault::BackupKind::ByHand);
        // Afterwards the photographs are removed, one file is lost and another painted over.
        QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[0], photos, {}, Moment.addSecs(60)),
                 records::PhotosSaved::Saved);
        QVERIFY(QFile::remove(folder.file(QStringLiteral("dogpic/rex2.jpg"))));
        writePicture(folder.file(QStringLiteral("dogpic/rex3.jpg")), Qt::yellow);

        vault::CheckBackup(backup, folder.path());
        vault::ReplaceRegister(folder.path(), backup, Moment.addSecs(120));
        QCOMPARE(vault::RestorePictures(folder.path(), backup), 0);

        QCOMPARE(records::ReadDogPhotos(folder.path(), dogs[0]), photos);
        QCOMPARE(readRows(folder.registerPath(), events), history);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(fileBytes(folder.file(QString::fromLatin1(names[i]))), bytes[i]);
        }
        QCOMPARE(readRegister(folder.registerPath())[0][store::PictureColumn].toString(),
                 QStringLiteral("rex.jpg"));
    }

    // The start's backup: made when no backup is dated today, not again the same day, and the
    // automatic ones beyond the newest thirty removed, never one made by hand.
    void backUpIfDueKeepsTheNewestAutomaticOnes() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        for (int day = 1; day <= 31; ++day) {
            vault::MakeBackup(folder.path(), Moment.addDays(-day), vault::BackupKind::Automatic);
        }
        const QString byHand =
            vault::MakeBackup(folder.path(), Moment.addDays(-60), vault::BackupKind::ByHand);

        const QString made = vault::BackUpIfDue(folder.path(), Moment);
        QVERIFY(!made.isEmpty());
        QCOMPARE(vault::DogsInBackup(made), qint64(1));
        QCOMPARE(vault::BackUpIfDue(folder.path(), Moment.addSecs(3600)), QString());

        const std::vector<vault::Backup> listed = vault::ListBackups(folder.path());
        QCOMPARE(listed.size(), std::size_t(31));
        QCOMPARE(listed.front().folder, made);
        QVERIFY(listed.front().automatic);
        QCOMPARE(listed.back().folder, byHand);
        QVERIFY(!listed.back().automatic);
        QCOMPARE(listed[listed.size() - 2].madeAt, Moment.addDays(-29));
    }
};

QTEST_MAIN(VaultBackupsTest)
#include "tst_backups.moc"
