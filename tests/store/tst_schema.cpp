// Schema versions: a register laid out before versions were kept brought up to the newest with
// every dog, deleted dog and picture as it was; a migration that fails leaving the register as
// it was; a register of a newer version never written; and dog_events, one row per change,
// written with the change or not at all. On both stores.

#include "core/Failure.h"
#include "records/DetailsOpening.h"
#include "records/DogListQuery.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "store/Schema.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"

#include <QFileInfo>
#include <QtTest>
#include <optional>

using core::Failure;
using records::DogTable;
using namespace testing_support;
using Rows = std::vector<std::vector<QVariant>>;
// Registers store::Columns with Qt's meta-type system so that it can be a column of test data;
// tablesHaveTheListedColumns_data passes each table's column list through QTest this way.
Q_DECLARE_METATYPE(store::Columns)
namespace err = core::err;

namespace {

// Runs the action and returns the Failure it throws, or nullopt if it returns normally. Any other
// exception passes through untouched, so a test can both check that a call failed and then inspect
// the failure's number and description.
template <typename F> std::optional<Failure> failureOf(F&& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

// Runs SQL on a database of the test server directly. An empty error text means success; otherwise
// the error, with the SQL appended, is thrown, so a setup step that fails stops the test instead
// of leaving it to check a register that was never prepared.
void serverExec(const QString& database, const QString& sql) {
    const QString error = TestServer::instance().exec(database, sql);
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString() + " in " + sql.toStdString());
    }
}

// Puts a register of version 1 in the folder through the harness, for tests that start from the
// oldest layout.
void layOutVersion1(ProgramFolder& folder) {
    layOutVersion1Register(folder);
}

// Everything a register holds that a migration could change: the file's bytes, or on a server
// its tables, indexes, and the rows of each table.
QByteArray registerState(const ProgramFolder& folder) {
    // For a file, the whole file's bytes are compared, so any write to it shows, even one that
    // leaves every row as it was.
    if (!onServer()) {
        return fileBytes(folder.registerPath());
    }
    // Each row becomes one line with its cells joined by '|'. A NULL is written as <null> so that
    // it differs from an empty text: a row of "Rex" and NULL gives "Rex|<null>".
    QStringList lines;
    const auto add = [&](const QString& sql) {
        for (const std::vector<QVariant>& row : readRows(folder.registerPath(), sql)) {
            QStringList cells;
            for (const QVariant& v : row) {
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            lines << cells.join(QLatin1Char('|'));
        }
    };
    // Tables and views are both listed with their type, so an object added or dropped by a
    // migration, or a view standing in a table's place, changes the state.
    add(QStringLiteral("SELECT table_name, table_type FROM information_schema.tables WHERE "
                       "table_schema = 'public' ORDER BY 1"));
    // Index definitions are included, so an index that is created, dropped or redefined is seen
    // even when no row changes.
    add(QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'public' "
                       "ORDER BY 1"));
    // Ordering by the first column makes the text the same from run to run whatever order the
    // server returns rows in.
    add(QStringLiteral("SELECT * FROM dogdata ORDER BY 1"));
    add(QStringLiteral("SELECT * FROM deleted_dogs ORDER BY archive_id"));
    // The picture bytes are hex-encoded by the server so that they compare as text.
    add(QStringLiteral("SELECT name, encode(bytes, 'hex'), hash FROM dogpictures ORDER BY 1"));
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// Rows of deleted_dogs in the order they were stored: archive_id on a server and rowid in a file.
// This lets the rows from before and after a migration be compared one for one.
Rows deletedRows(const ProgramFolder& folder) {
    return readRows(folder.registerPath(),
                    QStringLiteral("SELECT * FROM deleted_dogs ORDER BY %1")
                        .arg(onServer() ? QStringLiteral("archive_id") : QStringLiteral("rowid")));
}

// The events recorded, oldest first: file number, moment, kind, text.
QStringList events(const ProgramFolder& folder) {
    // Each event is formatted as "file moment kind detail". An empty detail leaves a trailing
    // space, which is why expected lines such as "4 2026-03-14T09:26:53.125Z resaved " end in one.
    QStringList lines;
    for (const std::vector<QVariant>& row :
         readRows(folder.registerPath(), QStringLiteral("SELECT file_num, happened_at, kind, "
                                                        "detail FROM dog_events ORDER BY "
                                                        "event_id"))) {
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(row[0].toString(), row[1].toString(), row[2].toString(),
                          row[3].toString());
    }
    return lines;
}

// The names of a table's columns in the order the register declares them, and whether each may
// hold NULL ("name" or "name NULL").
QStringList declaredColumns(const ProgramFolder& folder, const QString& table) {
    // On a server, is_nullable = 'YES' yields a boolean directly. In a file, a column counts as
    // nullable only when it has no NOT NULL and is not part of the primary key, since a key column
    // is treated here as never NULL.
    const QString sql = onServer()
                            ? QStringLiteral("SELECT column_name, is_nullable = 'YES' FROM "
                                             "information_schema.columns WHERE table_schema = "
                                             "current_schema() AND table_name = '%1' ORDER BY "
                                             "ordinal_position")
                            : QStringLiteral("SELECT name, \"notnull\" = 0 AND pk = 0 FROM "
                                             "pragma_table_info('%1') ORDER BY cid");
    QStringList columns;
    // The table name is put into the query text. A row of ("weight", true) becomes "weight NULL",
    // and ("name", false) becomes "name".
    for (const std::vector<QVariant>& row : readRows(folder.registerPath(), sql.arg(table))) {
        columns << row[0].toString() + (row[1].toBool() ? QStringLiteral(" NULL") : QString());
    }
    return columns;
}

// The same as the program's list of the table's columns says.
QStringList listedColumns(store::Columns columns) {
    // Builds the same form from the program's own list, so the two lists can be compared in order.
    QStringList listed;
    for (const store::TableColumn& column : columns) {
        // Only these three optional types allow NULL; a column of any other type is listed without
        // " NULL".
        const bool mayBeNull = column.type == store::ColumnType::OptionalText ||
                               column.type == store::ColumnType::OptionalFileNumber ||
                               column.type == store::ColumnType::OptionalReal;
        listed << QString::fromLatin1(column.name) +
                      (mayBeNull ? QStringLiteral(" NULL") : QString());
    }
    return listed;
}

// Sets the version a register carries, behind the program's back.
void setVersion(const ProgramFolder& folder, int version) {
    // A server keeps the version in a table and a file keeps it in SQLite's user_version field.
    // Writing it directly lets a test give a current register an older or newer version without
    // changing its tables.
    runOnRegister(folder.registerPath(),
                  onServer() ? QStringLiteral("UPDATE ziduvo_schema SET version = %1").arg(version)
                             : QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// A fixed UTC moment with milliseconds. Events show it as 09:26:53.125Z, and each addSecs(60) adds
// a minute, so addSecs(120) is written as 09:28:53.125Z.
const QDateTime Moment(QDate(2026, 3, 14), QTime(9, 26, 53, 125), Qt::UTC);

} // namespace

// Qt Test runs each private slot as a test, feeding every test the rows of the _data slot of the
// same name. Every test runs against whichever store onServer() reports.
class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    void newRegisterIsOfTheNewestVersion() {
        ProgramFolder folder;
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), store::SchemaVersion);
        QVERIFY(hasTable(folder.registerPath(), QStringLiteral("dog_events")));
        QVERIFY(hasTable(folder.registerPath(), QStringLiteral("deleted_dogs")));
        const QByteArray before = registerState(folder);
        // MigrateRegister returns the version it found: SchemaVersion here, and 1 for a register
        // laid out at version 1. On a current register the state must stay exactly as it was.
        QCOMPARE(store::MigrateRegister(folder.path()), store::SchemaVersion);
        QCOMPARE(registerState(folder), before);
    }

    // Every statement on a table takes its columns from the program's one list of them: a new
    // register and one brought up from version 1 each declare exactly those columns, in that
    // order, NULL allowed where the list allows it.
    void tablesHaveTheListedColumns_data() {
        QTest::addColumn<bool>("migrated");
        QTest::addColumn<QString>("table");
        QTest::addColumn<store::Columns>("columns");
        // Eleven tables, each added twice (new and migrated), give 22 rows named like "new
        // <table>" and "migrated <table>".
        const std::pair<const char*, store::Columns> tables[] = {
            {store::IdentityTable, store::IdentityColumns},
            {store::OriginTable, store::OriginColumns},
            {store::HealthTable, store::HealthColumns},
            {store::BuyerTable, store::BuyerColumns},
            {store::EventsTable, store::EventColumns},
            {store::ShopTable, store::ShopColumns},
            {store::SaleDocumentsTable, store::SaleDocumentColumns},
            {store::SaleMarksTable, store::SaleMarkColumns},
            {store::PhotosTable, store::PhotoColumns},
            {store::SearchTable, store::SearchColumns},
            {store::PicturesTable, store::StoredPictureColumns},
        };
        for (const bool migrated : {false, true}) {
            for (const auto& [table, columns] : tables) {
                QTest::addRow("%s %s", migrated ? "migrated" : "new", table)
                    << migrated << QString::fromLatin1(table) << columns;
            }
        }
    }

    void tablesHaveTheListedColumns() {
        QFETCH(bool, migrated);
        QFETCH(QString, table);
        QFETCH(store::Columns, columns);
        // On a file store the pictures table is never declared, so its row is skipped rather than
        // failing.
        if (table == QLatin1String(store::PicturesTable) && !onServer()) {
            QSKIP("a register file keeps its pictures in the picture folder");
        }
        // Built with true for a new register and with false when a version 1 layout is put in
        // instead.
        ProgramFolder folder(!migrated);
        if (migrated) {
            layOutVersion1(folder);
            QCOMPARE(store::MigrateRegister(folder.path()), 1);
        }
        // QStringList equality is ordered, so a column declared in another place than the list
        // gives fails as well.
        QCOMPARE(declaredColumns(folder, table), listedColumns(columns));
    }

    // A register file of version 1, only read (before its migration), without the full record's
    // tables and the history: Dog Details reads the dog with nothing beside its row, and changes
    // nothing. A server register is brought up to date before the program reads it.
    void version1FileReadAsItIs() {
        if (onServer()) {
            QSKIP("a server register is read at the program's version only");
        }
        ProgramFolder folder(false);
        layOutVersion1(folder);
        const QByteArray before = registerState(folder);
        const records::DetailsOpening rex = records::ReadDetailsOpening(
            folder.path(), 1, [](const QString&, const QString&) { return false; });
        QVERIFY(rex.record);
        QCOMPARE(rex.record->name, QStringLiteral("Rex"));
        QCOMPARE(rex.record->picture, QStringLiteral("rex.jpg"));
        QCOMPARE(rex.record->details, records::DogDetails());
        QVERIFY(rex.record->photos.isEmpty());
        QVERIFY(rex.history.empty());
        // With no picture tables at version 1, the single picture entry comes from the dog's row
        // and carries the dog's name.
        QCOMPARE(rex.pictures.size(), std::size_t(1));
        QCOMPARE(rex.pictures[0].name, QStringLiteral("Rex"));
        // File number 3 is the deleted dog of the version 1 layout, so no record is read for it.
        QVERIFY(!records::ReadDetailsOpening(folder.path(), 3, {}).record); // deleted
        // A name with a non-ASCII letter has to come back intact from the old layout.
        QCOMPARE(records::ReadDogRecord(folder.path(), 4)->name, QStringLiteral("\u00d3lafur"));
        QCOMPARE(registerState(folder), before);
    }

    void version1Migrates_data() {
        QTest::addColumn<bool>("laidOutBeforeDeletedDogs");
        QTest::newRow("as the program leaves it") << false;
        QTest::newRow("laid out before deleted_dogs and the name index") << true;
    }

    void version1Migrates() {
        QFETCH(bool, laidOutBeforeDeletedDogs);
        ProgramFolder folder(false);
        layOutVersion1(folder);
        if (laidOutBeforeDeletedDogs) {
            // Dropping the table and the index reproduces a register laid out before either
            // existed. The migration then has to create both.
            runOnRegister(folder.registerPath(), QStringLiteral("DROP TABLE deleted_dogs"));
            runOnRegister(folder.registerPath(), QStringLiteral("DROP INDEX dogdata_dog_name"));
        }
        const Rows dogs = readRegister(folder.registerPath());
        QCOMPARE(dogs.size(), std::size_t(3));
        // With deleted_dogs dropped there is nothing to keep, so after migrating the new table has
        // to be empty.
        const Rows deleted = laidOutBeforeDeletedDogs ? Rows() : deletedRows(folder);
        // Pictures are only checked on a server; a file store keeps them in the picture folder.
        const Rows pictures =
            onServer() ? readRows(folder.registerPath(),
                                  QStringLiteral("SELECT * FROM dogpictures ORDER BY name"))
                       : Rows();
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), 1);

        QCOMPARE(store::MigrateRegister(folder.path()), 1);

        QCOMPARE(store::RegisterSchemaVersion(folder.path()), store::SchemaVersion);
        for (const char* table : {"dog_events", "dog_identity", "dog_origin", "dog_health",
                                  "dog_buyer", "sale_documents", "sale_marks"}) {
            QVERIFY2(hasTable(folder.registerPath(), QString::fromLatin1(table)), table);
        }
        // Live dogs, kept dogs and pictures read after migrating must equal what was read before.
        QCOMPARE(readRegister(folder.registerPath()), dogs);
        QCOMPARE(deletedRows(folder), deleted);
        if (onServer()) {
            QCOMPARE(readRows(folder.registerPath(),
                              QStringLiteral("SELECT * FROM dogpictures ORDER BY name")),
                     pictures);
        }
        // A migration records no events; the history starts with the first change made afterwards.
        QCOMPARE(events(folder), QStringList());
        const QString indexes = onServer() ? QStringLiteral("pg_indexes WHERE indexname")
                                           : QStringLiteral("sqlite_master WHERE name");
        // Counts how many of the two indexes exist. A result of 2 means the name index exists
        // again even when it was dropped, and the events index was created.
        QCOMPARE(readRows(folder.registerPath(),
                          QStringLiteral("SELECT count(*) FROM %1 IN ('dogdata_dog_name', "
                                         "'dog_events_file_num')")
                              .arg(indexes))
                     .at(0)
                     .at(0)
                     .toInt(),
                 2);

        // The migrated register is written as any other: the kept dog comes back, with its event.
        DogTable table;
        table.Open(folder.path());
        const std::vector<records::DeletedDog> kept = table.DeletedDogs();
        if (laidOutBeforeDeletedDogs) {
            QVERIFY(kept.empty());
            // In the register that had no deleted_dogs, dog 4 is resaved instead, to show that the
            // migrated register accepts an ordinary write and records exactly one event.
            QVERIFY(table.MoveToFileNumber(4));
            table.SetField(store::NameColumn, QStringLiteral("Olaf"));
            table.Update(Moment);
            QCOMPARE(events(folder), QStringList{"4 2026-03-14T09:26:53.125Z resaved "});
            return;
        }
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].fileNumber, qint64(3));
        QCOMPARE(kept[0].name, QStringLiteral("Max"));
        // Dog 3 kept before migrating comes back as a live dog with its picture. The recovery
        // writes a single event with an empty detail.
        QVERIFY(table.Recover(kept[0].archiveId, Moment) == DogTable::Recovery::Recovered);
        QCOMPARE(table.FieldText(store::PictureColumn), QStringLiteral("max.jpg"));
        QCOMPARE(events(folder), QStringList{"3 2026-03-14T09:26:53.125Z recovered "});
    }

    // A database without a version is read as a register of version 1 only when it has that
    // shape; anything else is no register, and is never migrated.
    void notARegisterIsNeverMigrated_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        // A version 1 register's dogdata has 15 columns. One more, one fewer, or no such table at
        // all each make the database something other than a register, and each is named in the
        // failure.
        QTest::newRow("a sixteenth column")
            << QStringLiteral("ALTER TABLE dogdata ADD COLUMN extra TEXT")
            << QStringLiteral("its table dogdata has 16 columns instead of 15");
        QTest::newRow("fourteen columns")
            << QStringLiteral("ALTER TABLE dogdata DROP COLUMN sale_price")
            << QStringLiteral("its table dogdata has 14 columns instead of 15");
        QTest::newRow("no dogdata") << QStringLiteral("ALTER TABLE dogdata RENAME TO dogs")
                                    << QStringLiteral("it holds no table dogdata");
    }

    void notARegisterIsNeverMigrated() {
        QFETCH(QString, change);
        QFETCH(QString, said);
        ProgramFolder folder(false);
        layOutVersion1(folder);
        runOnRegister(folder.registerPath(), change);
        // On a server, registerState reads dogdata, so the state is only taken while that table
        // still exists.
        const bool dogdata = hasTable(folder.registerPath(), QStringLiteral("dogdata"));
        const QByteArray before = dogdata ? registerState(folder) : QByteArray();

        // Reading the version and migrating must both refuse the database, with the same number
        // and reason.
        for (const auto& failure : {failureOf([&] { store::RegisterSchemaVersion(folder.path()); }),
                                    failureOf([&] { store::MigrateRegister(folder.path()); })}) {
            QVERIFY(failure);
            QCOMPARE(failure->number(), err::NotARegister);
            QVERIFY2(failure->description().contains(QStringLiteral("is not a Ziduvo register: ") +
                                                     said),
                     qPrintable(failure->description()));
        }
        // No dog_events table means the migration stopped before making any change.
        QVERIFY(!hasTable(folder.registerPath(), QStringLiteral("dog_events")));
        if (dogdata) {
            QCOMPARE(registerState(folder), before);
        }
    }

    void failedMigrationChangesNothing_data() {
        QTest::addColumn<QString>("fault");
        // Both stores get the clash. A server also gets an event trigger, and a file gets a size
        // limit instead.
        QTest::newRow("an object already named dog_events") << "clash";
        if (onServer()) {
            QTest::newRow("the server refuses a new table") << "trigger";
        } else {
            QTest::newRow("a full disk") << "full";
        }
    }

    void failedMigrationChangesNothing() {
        QFETCH(QString, fault);
        ProgramFolder folder(false);
        layOutVersion1(folder);
        // Without the name index, the migration changes the register before it reaches the
        // step that fails.
        runOnRegister(folder.registerPath(), QStringLiteral("DROP INDEX dogdata_dog_name"));
        if (fault == QLatin1String("clash")) {
            // A view already named dog_events makes creating the table of that name fail partway
            // through the migration.
            runOnRegister(folder.registerPath(),
                          QStringLiteral("CREATE VIEW dog_events AS SELECT 1 AS happened"));
        } else if (fault == QLatin1String("trigger")) {
            // The trigger function raises when a DDL command creates public.dog_events. It is set
            // up on the database directly, so only that one creation is refused.
            serverExec(folder.database(),
                       QStringLiteral("CREATE FUNCTION no_events() RETURNS event_trigger "
                                      "LANGUAGE plpgsql AS $$ BEGIN IF EXISTS (SELECT 1 FROM "
                                      "pg_event_trigger_ddl_commands() WHERE object_identity = "
                                      "'public.dog_events') THEN RAISE EXCEPTION 'no new "
                                      "tables here'; END IF; END $$"));
            serverExec(folder.database(),
                       QStringLiteral("CREATE EVENT TRIGGER refuse ON ddl_command_end EXECUTE "
                                      "FUNCTION no_events()"));
        }
        const QByteArray before = registerState(folder);

        std::optional<Failure> failure;
        {
            std::optional<FileSizeLimit> limit;
            if (fault == QLatin1String("full")) {
                // The limit is the file's current size, so any growth of the register file fails.
                // It lives in the inner block so that it is lifted before the register is read
                // again.
                limit.emplace(rlim_t(QFileInfo(folder.registerPath()).size()));
            }
            failure = failureOf([&] { store::MigrateRegister(folder.path()); });
        }

        QVERIFY(failure);
        // A number above DatabaseBase marks an error reported by the database, as against
        // NotARegister or SchemaVersion.
        QVERIFY2(failure->number() > err::DatabaseBase, qPrintable(failure->description()));
        QVERIFY2(failure->description().contains(folder.registerName()),
                 qPrintable(failure->description()));
        // The index creation that ran before the failure must be undone as well, leaving the state
        // identical.
        QCOMPARE(registerState(folder), before);
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), 1);
    }

    void writesRefusedOnAnotherVersion_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("said");
        // A newer version refuses all six writes, migration included. An older one refuses the
        // three writes tried here with a message asking for a restart, which brings the register
        // up to date.
        const int newerVersion = store::SchemaVersion + 1;
        const QString newer = QStringLiteral("made by a newer Ziduvo: it is of schema version %1, "
                                             "and this Ziduvo knows schema version %2")
                                  .arg(newerVersion)
                                  .arg(store::SchemaVersion);
        for (const char* write : {"save", "resave", "sell", "delete", "recover", "migrate"}) {
            QTest::addRow("newer: %s", write) << newerVersion << write << newer;
        }
        for (const char* write : {"save", "delete", "recover"}) {
            QTest::addRow("older: %s", write)
                << 1 << write << QStringLiteral("start Ziduvo again to bring the register up to");
        }
    }

    void writesRefusedOnAnotherVersion() {
        QFETCH(int, version);
        QFETCH(QString, write);
        QFETCH(QString, said);
        ProgramFolder folder;
        // Bo is deleted while the version is still current, so there is a kept dog for the
        // "recover" case to recover.
        const std::vector<qint64> numbers =
            addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
        {
            DogTable table;
            table.Open(folder.path());
            QVERIFY(table.MoveToFileNumber(numbers[1]));
            table.Delete(Moment);
        }
        // The version is changed only after the dogs are written, so every later write meets the
        // other version.
        setVersion(folder, version);
        const QByteArray before = registerState(folder);
        const QStringList eventsBefore = events(folder);

        DogTable table;
        table.Open(folder.path()); // read, as ever
        QCOMPARE(table.FieldText(store::NameColumn), QStringLiteral("Ada"));
        const auto failure = failureOf([&] {
            if (write == QLatin1String("save")) {
                table.AddNew();
                table.SetField(store::NameColumn, QStringLiteral("Cy"));
                table.Update();
            } else if (write == QLatin1String("resave")) {
                table.SetField(store::NameColumn, QStringLiteral("Ida"));
                table.Update();
            } else if (write == QLatin1String("sell")) {
                table.SetField(store::SaleColumn, QStringLiteral("450"));
                table.Update();
            } else if (write == QLatin1String("delete")) {
                table.Delete();
            } else if (write == QLatin1String("recover")) {
                // Recovers the first kept dog, Bo, the only one deleted here.
                table.Recover(table.DeletedDogs().at(0).archiveId);
            } else {
                store::MigrateRegister(folder.path());
            }
        });
        // The table is closed before the register is read, so nothing it holds is counted.
        table.Close();

        QVERIFY(failure);
        QCOMPARE(failure->number(), err::SchemaVersion);
        QVERIFY2(failure->description().contains(said), qPrintable(failure->description()));
        QVERIFY2(failure->description().contains(folder.registerName()),
                 qPrintable(failure->description()));
        // A refused write must change neither the rows nor the history, nor the version the
        // register carries.
        QCOMPARE(registerState(folder), before);
        QCOMPARE(events(folder), eventsBefore);
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), version);
    }

    void oneEventPerChange() {
        ProgramFolder folder;
        DogTable table;
        table.Open(folder.path());
        table.AddNew();
        table.SetField(store::NameColumn, QStringLiteral("Rex"));
        table.Update(Moment);
        const qint64 rex = table.Field(store::FileNumberColumn).toLongLong();
        table.SetField(store::NameColumn, QStringLiteral("Rexy"));
        table.Update(Moment.addSecs(60));
        table.SetField(store::SaleColumn, QStringLiteral("1,250.50"));
        table.Update(Moment.addSecs(120));
        table.AddNew();
        table.SetField(store::NameColumn, QStringLiteral("Bo"));
        // Bo is saved with an empty sale, so its save is recorded as a plain "saved" event with an
        // empty detail.
        table.SetField(store::SaleColumn, QString());
        table.Update(Moment.addSecs(180));
        const qint64 bo = table.Field(store::FileNumberColumn).toLongLong();
        QVERIFY(table.MoveToFileNumber(rex));
        table.Delete(Moment.addSecs(240));
        QVERIFY(table.Recover(table.DeletedDogs().at(0).archiveId, Moment.addSecs(300)) ==
                DogTable::Recovery::Recovered);
        table.Close();

        const QString r = QString::number(rex);
        // Six changes give six events, in order, each at its own minute. The sale's detail is the
        // text as entered: "1,250.50" saved at addSecs(120) gives "sold 1,250.50" at
        // 09:28:53.125Z.
        QCOMPARE(events(folder), (QStringList{
                                     r + " 2026-03-14T09:26:53.125Z saved ",
                                     r + " 2026-03-14T09:27:53.125Z resaved ",
                                     r + " 2026-03-14T09:28:53.125Z sold 1,250.50",
                                     QString::number(bo) + " 2026-03-14T09:29:53.125Z saved ",
                                     r + " 2026-03-14T09:30:53.125Z deleted ",
                                     r + " 2026-03-14T09:31:53.125Z recovered ",
                                 }));
    }

    void failedSaleLeavesNoEvent_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("another till changed the dog") << "changed";
        QTest::newRow("the event is refused") << "refused";
    }

    void failedSaleLeavesNoEvent() {
        QFETCH(QString, fault);
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog("Rex")}).front();
        DogTable table;
        table.Open(folder.path());
        QVERIFY(table.MoveToFileNumber(rex));
        if (fault == QLatin1String("changed")) {
            // Another writer changes Rex's row after the table has read it, so the sale's Update
            // finds the row changed and refuses it.
            runOnRegister(
                folder.registerPath(),
                QStringLiteral("UPDATE dogdata SET weight = '13kg' WHERE file_num = %1").arg(rex));
        } else if (onServer()) {
            // A trigger on dog_events rejects only events of kind sold. The earlier save and the
            // dog's own row are untouched, so the sale fails only when its event is written.
            runOnRegister(folder.registerPath(),
                          QStringLiteral("CREATE FUNCTION no_sales() RETURNS trigger LANGUAGE "
                                         "plpgsql AS $$ BEGIN RAISE EXCEPTION 'no sales today'; "
                                         "END $$"));
            runOnRegister(folder.registerPath(),
                          QStringLiteral("CREATE TRIGGER no_sales BEFORE INSERT ON dog_events FOR "
                                         "EACH ROW WHEN (NEW.kind = 'sold') EXECUTE FUNCTION "
                                         "no_sales()"));
        } else {
            runOnRegister(folder.registerPath(),
                          QStringLiteral("CREATE TRIGGER no_sales BEFORE INSERT ON dog_events WHEN "
                                         "NEW.kind = 'sold' BEGIN SELECT RAISE(ABORT, 'no sales "
                                         "today'); END"));
        }
        // Taken after the fault is set up, so the comparison below shows that the sale never
        // reached the dog's row.
        const Rows stored = readRegister(folder.registerPath());
        const QStringList before = events(folder);
        // addDogs saved Rex once, and that save is the only event so far.
        QCOMPARE(before.size(), 1); // the dog's Save

        table.SetField(store::SaleColumn, QStringLiteral("450"));
        const auto failure = failureOf([&] { table.Update(Moment); });
        table.Close();

        QVERIFY(failure);
        // The number is RowChanged exactly for the changed row. The refused event fails with some
        // other number, yet in both cases no row or event is left behind.
        QCOMPARE(failure->number() == err::RowChanged, fault == QLatin1String("changed"));
        QCOMPARE(readRegister(folder.registerPath()), stored);
        QCOMPARE(events(folder), before);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs the slots. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SchemaTest)
#include "tst_schema.moc"
