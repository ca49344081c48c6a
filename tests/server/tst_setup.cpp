// Setting up a register on a PostgreSQL server: register.conf, making the tables in an empty
// database, and copying a Rivodi.mdb with its pictures, every file number kept; the program's
// --init-postgresql and --copy-register-to-postgresql.

#include "core/Failure.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Photos.h"
#include "records/Shop.h"
#include "store/Engine.h"
#include "store/PictureStore.h"
#include "store/PostgresAdmin.h"
#include "store/RegisterConf.h"
#include "store/Schema.h"
#include "support/Harness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace testing_support;
namespace err = core::err;

namespace {

// Runs the action and returns the core::Failure it throws, or nullopt when it returns normally, so
// a test can check the failure's number and description instead of letting the exception end the
// test. Exceptions of any other type are not caught here and reach QtTest.
template <typename F> std::optional<core::Failure> failureOf(F&& action) {
    try {
        action();
    } catch (const core::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile is closed and flushed by its destructor when this function returns, so the whole
    // text is on disk before the caller reads register.conf. The bytes are written as given, so
    // test rows can put raw UTF-8 sequences into the file.
    file.write(text);
}

// The names of the tables in a database of the test server, sorted.
QStringList tablesOf(const QString& dbname) {
    QStringList tables;
    // A fixed connection name works because each call removes the connection at its end, so the
    // next call can add it again.
    const QString connection = QStringLiteral("setup-tables");
    {
        // The QSqlDatabase and QSqlQuery live in this inner block so that both are destroyed
        // before removeDatabase runs; Qt expects no handle to a connection to be alive when it is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(TestServer::instance().host());
        db.setPort(TestServer::instance().port());
        db.setDatabaseName(dbname);
        // Connects as the postgres role with no password, to the host and port the test server
        // reports.
        db.setUserName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            // Only tables of the public schema are listed, so the server's own catalog tables
            // never appear, and ORDER BY 1 gives the alphabetical order the tests compare with.
            q.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public' "
                                  "ORDER BY 1"));
            while (q.next()) {
                tables << q.value(0).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return tables;
}

// Everything a copy writes into the server register of the folder, as lines of text: the
// dogs, the deleted dogs, the pictures and the next file number.
QStringList serverState(const QString& registerPath) {
    // Starts from the dog rows that registerLines gives, then appends each row of three more
    // queries as one line of cells joined by '|'. Each query has an ORDER BY, so two snapshots of
    // an unchanged register compare equal line by line.
    QStringList lines = registerLines(registerPath);
    for (const char* sql :
         {"SELECT file_num, dog_name, weight, deleted_at FROM deleted_dogs ORDER BY archive_id",
          "SELECT name, hash FROM dogpictures ORDER BY name",
          "SELECT last_value, is_called FROM dogdata_file_num_seq"}) {
        for (const auto& row : readRows(registerPath, QString::fromLatin1(sql))) {
            QStringList cells;
            for (const QVariant& cell : row) {
                // NULL is written as <null>, so a column emptied to NULL differs from one holding
                // an empty string.
                cells << (cell.isNull() ? QStringLiteral("<null>") : cell.toString());
            }
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

} // namespace

// Each private slot is a QtTest test function. A slot whose name ends in _data fills a table of
// rows, and QtTest runs the slot of the same name without the suffix once per row, reading the row
// through QFETCH. Most tests make a database of their own on the test server and drop it again at
// their end.
class SetupTest : public QObject {
    Q_OBJECT

private slots:
    void registerConfChoosesTheServer() {
        ProgramFolder folder(false);
        // Before useDatabase has run, there are no server settings for the folder, so the reader
        // returns an empty optional rather than defaults.
        QVERIFY(!store::ReadRegisterConf(folder.path()));
        const QString dbname = TestServer::instance().newRegister();
        // useDatabase writes the register.conf that the checks below read back: the test server's
        // host and port, this database and the postgres user.
        folder.useDatabase(dbname);
        const auto settings = store::ReadRegisterConf(folder.path());
        QVERIFY(settings);
        QCOMPARE(settings->dbname, dbname);
        QCOMPARE(settings->host, TestServer::instance().host());
        QCOMPARE(settings->port, TestServer::instance().port());
        QCOMPARE(settings->user, QStringLiteral("postgres"));
        // The first dog saved into the new server register gets file number 1, which shows that
        // the numbers come from the server's counter.
        const qint64 number = addDogs(folder.path(), {sampleDog("Ada")}).front();
        QCOMPARE(number, qint64(1));
        QVERIFY(!QFile::exists(folder.registerPath())); // no Rivodi.mdb was made
        // The store's idle connections are closed before the drop, because PostgreSQL will not
        // drop a database that still has sessions open on it.
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // Each row gives the raw text of register.conf and a fragment that the failure's description
    // must contain. A refused key is quoted as the file spells it, together with its line number
    // counted from 1.
    void badRegisterConf_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("said");
        // dbname is the one key a file cannot go without, so a file that gives only a host is
        // refused with a message that names dbname.
        QTest::newRow("no database") << QByteArray("[postgresql]\nhost=localhost\n") << "dbname";
        // A password in the file is refused, and the message points to .pgpass instead.
        QTest::newRow("a password")
            << QByteArray("[postgresql]\ndbname=shop\npassword=x\n") << ".pgpass";
        // A port that is not a number is refused, with the value quoted as written.
        QTest::newRow("port not a number")
            << QByteArray("[postgresql]\ndbname=shop\nport=fifty\n") << "fifty";
        QTest::newRow("port zero") << QByteArray("[postgresql]\ndbname=shop\nport=0\n")
                                   << "give port a value it cannot take: 0 holds no port number";
        // A key the program does not take is refused by its line, never left unused.
        QTest::newRow("key in capitals")
            << QByteArray("[postgresql]\nHost=localhost\ndbname=shop\n") << "line 2 gives \"Host\"";
        QTest::newRow("misspelt key")
            << QByteArray("[postgresql]\ndbname=shop\nhots=localhost\n") << "line 3 gives \"hots\"";
        // hostaddr is an option libpq itself knows, but register.conf does not take it, so it is
        // refused by its line like any unknown key.
        QTest::newRow("option not passed on")
            << QByteArray("[postgresql]\ndbname=shop\nhostaddr=127.0.0.1\n")
            << "line 3 gives \"hostaddr\"";
        // A key given before any [postgresql] header belongs to no section and is refused.
        QTest::newRow("key before the section")
            << QByteArray("host=localhost\n[postgresql]\ndbname=shop\n") << "line 1 gives \"host\"";
        QTest::newRow("key in another section")
            << QByteArray("[postgresql]\ndbname=shop\n[server]\nhost=localhost\n")
            << "line 4 gives \"host\"";
        // A comment after a value would be part of it.
        QTest::newRow("comment after a value")
            << QByteArray("[postgresql]\ndbname=shop # the shop\n")
            << "give dbname a value with a comment after it (line 2): comments go on lines of "
               "their own";
        // ';' after a blank starts a comment just as '#' does, so the value is refused. Compare
        // user=till;one in the next test, which is taken whole because no blank comes before the
        // ';'.
        QTest::newRow("comment after a value, by a semicolon")
            << QByteArray("[postgresql]\ndbname=shop\nuser=till ;the till\n")
            << "give user a value with a comment after it (line 3)";
        // Characters no one sees in the file.
        QTest::newRow("zero-width space in the host")
            << QByteArray("[postgresql]\ndbname=shop\nhost=local\xe2\x80\x8bhost\n")
            << "give host a value it cannot take";
        // These rows hide bytes inside or at the end of a value, where someone reading the file
        // would not see them. Each must be refused; none may be passed on to the connection.
        QTest::newRow("direction mark in the database")
            << QByteArray("[postgresql]\ndbname=shop\xe2\x80\x8f\n")
            << "a control or format character";
        QTest::newRow("byte-order mark inside the user")
            << QByteArray("[postgresql]\ndbname=shop\nuser=sh\xef\xbb\xbfop\n")
            << "give user a value it cannot take";
    }

    // Every bad file makes DogTable::Open throw err::PathFileAccess, with a message that names
    // register.conf and the problem. The table stays closed.
    void badRegisterConf() {
        QFETCH(QByteArray, text);
        QFETCH(QString, said);
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("register.conf")), text);
        records::DogTable table;
        // The lambda captures the table by reference, so the IsOpen check below looks at the same
        // object that Open failed on.
        const auto failure = failureOf([&] { table.Open(folder.path()); });
        QVERIFY(failure);
        QCOMPARE(failure->number(), err::PathFileAccess);
        QVERIFY2(failure->description().contains(said), qPrintable(failure->description()));
        QVERIFY2(failure->description().contains(QStringLiteral("register.conf")),
                 qPrintable(failure->description()));
        QVERIFY(!table.IsOpen());
        // A broken register.conf does not make the program fall back to a file register: no
        // register file appears in the folder.
        QVERIFY(!QFile::exists(folder.registerPath()));
    }

    // Lines starting with # or ; are comments wherever they stand; '#' or ';' without a blank
    // before it is part of a value.
    void commentsOnLinesOfTheirOwn() {
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("register.conf")),
                  "# register.conf\n; the shop's server\n[postgresql]\n  # host=elsewhere\n"
                  "\t; port=1\nhost=/run/shop\nport=6543\ndbname=shop#2\nuser=till;one\n"
                  "# sslmode=require     (optional)\n");
        const auto settings = store::ReadRegisterConf(folder.path());
        QVERIFY(settings);
        QCOMPARE(settings->host, QStringLiteral("/run/shop"));
        QCOMPARE(settings->port, 6543);
        QCOMPARE(settings->dbname, QStringLiteral("shop#2"));
        QCOMPARE(settings->user, QStringLiteral("till;one"));
        // sslmode appears only on a commented-out line, so it reads back empty.
        QCOMPARE(settings->sslmode, QString());
    }

    // Values of register.conf that would carry other connection options, or a list, into the
    // connection: refused, naming the file and the key, or taken as one plain value that can
    // only name itself. Never a connection to another database than the one the file names.
    void hostileRegisterConf_data() {
        // In refused rows the reader rejects the value. In the other rows the value is read back
        // exactly as written and then used as a single name, which matches no database on the
        // server, so opening still fails. %host, %port and %other are replaced by the test before
        // the file is written.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // %host is the test server's socket folder
        QTest::addColumn<bool>("refused");
        // Written into a libpq connection string, the part after the blank would be a second
        // option choosing another database, so a blank followed by key=value must never get
        // through.
        QTest::newRow("sslmode carrying a dbname") << "sslmode"
                                                   << "disable dbname=%other" << true;
        QTest::newRow("sslmode unknown") << "sslmode"
                                         << "sometimes" << true;
        QTest::newRow("host carrying a dbname") << "host"
                                                << "%host dbname=%other" << true;
        // libpq takes a comma-separated list of hosts; register.conf takes one host and refuses a
        // list.
        QTest::newRow("host as a list") << "host"
                                        << "%host,%host" << true;
        QTest::newRow("host with a quote") << "host"
                                           << "%host' dbname='%other" << true;
        QTest::newRow("port carrying a dbname") << "port"
                                                << "%port dbname=%other" << true;
        QTest::newRow("dbname with a control character") << "dbname"
                                                         << "shop\x01" << true;
        // A comma in dbname is not refused. The whole text stays one database name, and no
        // database has that name.
        QTest::newRow("dbname with a comma") << "dbname"
                                             << "%other,shop" << false;
        QTest::newRow("dbname with quotes") << "dbname"
                                            << "shop' dbname='%other" << false;
        QTest::newRow("dbname with a backslash") << "dbname"
                                                 << "shop\\' dbname=%other" << false;
        // user rows keep dbname as shop, so a user value that leaked into the connection string
        // could only reach the other database through its embedded dbname.
        QTest::newRow("user carrying a dbname") << "user"
                                                << "postgres' dbname='%other" << false;
    }

    // The other database already holds a dog, so if any value reached it, Open would succeed and
    // the QVERIFY2 below would fail.
    void hostileRegisterConf() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        TestServer& server = TestServer::instance();
        // Another register on the same server, with a dog: reaching it would open fine.
        const QString other = server.newRegister();
        ProgramFolder otherFolder(false);
        otherFolder.useDatabase(other);
        addDogs(otherFolder.path(), {sampleDog("Other")});

        // replace works on the QString in place and returns it, so the three calls chain on the
        // fetched value.
        value.replace(QStringLiteral("%host"), server.host())
            .replace(QStringLiteral("%port"), QString::number(server.port()))
            .replace(QStringLiteral("%other"), other);
        QMap<QString, QString> conf = {{QStringLiteral("host"), server.host()},
                                       {QStringLiteral("port"), QString::number(server.port())},
                                       {QStringLiteral("dbname"), QStringLiteral("shop")},
                                       {QStringLiteral("user"), QStringLiteral("postgres")}};
        // The row's key replaces exactly one of the four defaults; sslmode is added as a fifth
        // key.
        conf[key] = value;
        QByteArray text = "[postgresql]\n";
        for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
            text += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8();
        }
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("register.conf")), text);

        // Values that are not refused must come back unchanged. For example, shop' dbname='<other>
        // is read with its quotes and blank kept.
        if (!refused) {
            const auto settings = store::ReadRegisterConf(folder.path());
            QVERIFY(settings);
            // Only dbname and user occur in rows that are not refused, so these two fields cover
            // every such row.
            const QString read = key == QLatin1String("dbname") ? settings->dbname : settings->user;
            QCOMPARE(read, value);
        }
        records::DogTable table;
        const auto failure = failureOf([&] { table.Open(folder.path()); });
        QVERIFY2(failure, "the register of another database was opened");
        QVERIFY(!table.IsOpen());
        const QString said = failure->description();
        // A refusal comes from reading the file: err::PathFileAccess, with the full path of
        // register.conf and " give <key> " in the message.
        if (refused) {
            QCOMPARE(failure->number(), err::PathFileAccess);
            QVERIFY2(said.contains(folder.file(QStringLiteral("register.conf"))) &&
                         said.contains(QStringLiteral(" give %1 ").arg(key)),
                     qPrintable(said));
        } else {
            // Otherwise the file was read but the server refused the connection, so the number
            // comes from the range above err::DatabaseBase.
            QVERIFY2(failure->number() > err::DatabaseBase, qPrintable(said));
            // The message names the database the file names, as the file has it.
            const QString named = key == QLatin1String("dbname") ? value : QStringLiteral("shop");
            QVERIFY2(said.contains(QStringLiteral("%1 on the server").arg(named)),
                     qPrintable(said));
        }
        store::CloseIdleConnections();
        server.dropDatabase(other);
    }

    // The settings written are read back as they were, also values with blanks and quotes.
    void registerConfWrittenIsReadBack() {
        ProgramFolder folder(false);
        // The fields are host, port, dbname, user and sslmode, in that order, as the comparisons
        // below show. Whatever form the writer gives values containing blanks, an apostrophe or a
        // comma, the reader must undo it exactly.
        const store::ServerSettings written{
            QStringLiteral("/run/shop register"), 6543, QStringLiteral("shop's, register"),
            QStringLiteral("till one"), QStringLiteral("verify-full")};
        store::WriteRegisterConf(folder.path(), written);
        const auto read = store::ReadRegisterConf(folder.path());
        QVERIFY(read);
        QCOMPARE(read->host, written.host);
        QCOMPARE(read->port, written.port);
        QCOMPARE(read->dbname, written.dbname);
        QCOMPARE(read->user, written.user);
        QCOMPARE(read->sslmode, written.sslmode);
    }

    // newRegister, used earlier, gives a database that dogs can be added to straight away.
    // newDatabase starts with no tables at all, as the first comparison checks.
    void initMakesTheTablesOnce() {
        ProgramFolder folder(false);
        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        QCOMPARE(tablesOf(dbname), QStringList());
        // The message InitPostgresRegister returns names the database whose tables it made.
        const QString said = store::InitPostgresRegister(folder.path());
        QVERIFY2(said.contains(dbname), qPrintable(said));
        QCOMPARE(tablesOf(dbname),
                 (QStringList{"deleted_dogs", "dog_buyer", "dog_events", "dog_health",
                              "dog_identity", "dog_origin", "dog_photos", "dog_search", "dogdata",
                              "dogpictures", "sale_documents", "sale_marks", "shop_details",
                              "till_writes", "ziduvo_schema"}));
        const auto numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
        QCOMPARE(numbers, (std::vector<qint64>{1, 2}));
        // Each dog row read back from the new tables has 15 fields.
        QCOMPARE(readRegister(folder.registerPath())[0].size(), std::size_t(15));

        // A second init on a database that already has the tables throws instead of making them
        // again, and the two dogs saved in between are still there afterwards.
        const auto failure = failureOf([&] { store::InitPostgresRegister(folder.path()); });
        QVERIFY(failure);
        QVERIFY2(failure->description().contains(QStringLiteral("nothing was changed")),
                 qPrintable(failure->description()));
        QCOMPARE(readRegister(folder.registerPath()).size(), std::size_t(2));
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // A role that may make tables but not add extensions (no CREATE on the database): making
    // the register and bringing one up to date both stop with a message naming pg_trgm and what
    // the administrator must run, and change nothing; once the administrator has added it, the
    // same role goes through.
    void roleThatMayNotAddTheExtension() {
        TestServer& server = TestServer::instance();
        const QString role = QStringLiteral("till_clerk");
        // exec returns the server's error text, or an empty string on success. The role is
        // server-wide and outlives the databases each run drops, so "already exists" from an
        // earlier run is accepted.
        const QString made = server.exec(QStringLiteral("postgres"),
                                         QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        QVERIFY2(made.isEmpty() || made.contains(QStringLiteral("already exists")),
                 qPrintable(made));
        ProgramFolder folder(false);
        const QString dbname = server.newDatabase();
        // The role gets CREATE on the public schema only: enough to make tables, not enough to add
        // an extension.
        QCOMPARE(
            server.exec(dbname, QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(role)),
            QString());
        folder.useDatabase(dbname);
        // This register.conf names the new role rather than postgres, so the store connects with
        // the role's limited rights.
        store::WriteRegisterConf(folder.path(), store::ServerSettings{server.host(), server.port(),
                                                                      dbname, role, QString()});
        // Every phrase must appear in the one message: the extension's name, the statement to run,
        // and who may run it.
        const auto checkRefusal = [&](const std::optional<core::Failure>& failure) {
            QVERIFY(failure);
            QVERIFY(failure->number() != 0);
            for (const char* said : {"pg_trgm", "CREATE EXTENSION pg_trgm", "superuser",
                                     "administrator", "was not changed"}) {
                QVERIFY2(failure->description().contains(QLatin1String(said)),
                         qPrintable(failure->description()));
            }
        };

        checkRefusal(failureOf([&] { store::InitPostgresRegister(folder.path()); }));
        // After the refusal the database has no tables at all, so the failed init leaves nothing
        // half made.
        QCOMPARE(tablesOf(dbname), QStringList());

        // The administrator adds it: the role makes the register, then the register is taken
        // back to version 3 and the extension removed again.
        QCOMPARE(server.exec(dbname, QStringLiteral("CREATE EXTENSION pg_trgm")), QString());
        // Once the extension exists, the same limited role makes every table.
        store::InitPostgresRegister(folder.path());
        addDogs(folder.path(), {sampleDog("Ada")});
        store::CloseIdleConnections();
        // These statements remove what the register gained after version 3 and set its recorded
        // version back to 3. That leaves MigrateRegister work to do that needs pg_trgm, with the
        // extension gone.
        for (const char* sql :
             {"DROP TABLE dog_search", "DROP TABLE shop_details", "DROP TABLE sale_documents",
              "DROP TABLE sale_marks", "DROP TABLE dog_photos",
              "ALTER TABLE dog_origin DROP COLUMN asking_price", "DROP EXTENSION pg_trgm",
              "UPDATE ziduvo_schema SET version = 3"}) {
            QCOMPARE(server.exec(dbname, QString::fromLatin1(sql)), QString());
        }
        // The refused migration leaves the version at 3 and dog_search unmade; no step of it is
        // kept.
        checkRefusal(failureOf([&] { store::MigrateRegister(folder.path()); }));
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), 3);
        QVERIFY(!tablesOf(dbname).contains(QStringLiteral("dog_search")));

        QCOMPARE(server.exec(dbname, QStringLiteral("CREATE EXTENSION pg_trgm")), QString());
        // The migration succeeds once the extension is back. It reports 3 for this register, which
        // was at version 3 before the call.
        QCOMPARE(store::MigrateRegister(folder.path()), 3);
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), store::SchemaVersion);
        // dog_search gets a row for the one dog already saved, so the migration fills the search
        // table from existing dogs, not only from dogs saved later.
        QCOMPARE(readRows(folder.registerPath(), QStringLiteral("SELECT count(*) FROM dog_search"))
                     .front()
                     .front()
                     .toInt(),
                 1);
        store::CloseIdleConnections();
        server.dropDatabase(dbname);
    }

    void copyKeepsFileNumbersAndPictures_data() {
        // The copy must give the same result whether the tables are made by the copy itself or by
        // an earlier init.
        QTest::addColumn<bool>("tablesMadeFirst");
        QTest::newRow("into an empty database") << false;
        QTest::newRow("into a database with the tables") << true;
    }

    void copyKeepsFileNumbersAndPictures() {
        QFETCH(bool, tablesMadeFirst);
        ProgramFolder folder; // on the SQLite store: Rivodi.mdb
        // When the tests run on the server store, the folder comes with a register.conf. Removing
        // it and making the register file puts the folder on the file store, which is where the
        // copy reads from.
        if (onServer()) {
            // The folder starts as a Rivodi.mdb folder whatever store the binary runs on.
            QFile::remove(folder.file(QStringLiteral("register.conf")));
            records::CreateRegister(folder.registerPath());
        }
        const auto numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"),
                                                     sampleDog("Cy", "cy.jpg"), sampleDog("Dee")});
        // Full records, one of them of a dog deleted since: the copy carries both.
        records::DogDetails ada;
        // Ada's details fill identity, origin, two health entries and the buyer. Bo has a colour
        // and one health entry, so three health entries exist in all.
        ada.sex = QStringLiteral("Female");
        ada.born = QDate(2025, 6, 1);
        ada.microchip = QStringLiteral("985112003456789");
        ada.supplier = QStringLiteral("Hill Farm Kennels");
        ada.askingPrice = QStringLiteral("1.250,00");
        ada.health = {{QDate(2026, 1, 2), QStringLiteral("Worming"), QStringLiteral("Drontal"),
                       QStringLiteral("Ann"), QDate(), QString()},
                      {QDate(2026, 2, 3), QStringLiteral("Vaccination"), QStringLiteral("DHPPi"),
                       QStringLiteral("Dr Moss"), QDate(2027, 2, 3), QStringLiteral("First")}};
        ada.buyer = QStringLiteral("Cara Lee");
        records::DogDetails bo;
        bo.colour = QStringLiteral("Brindle");
        bo.health = {{QDate(2026, 3, 1), QStringLiteral("Vet check"), QString(), QString(), QDate(),
                      QStringLiteral("Healthy")}};
        // Saving through the folder writes into the file register, because register.conf does not
        // exist yet.
        QCOMPARE(records::SaveDogDetails(folder.path(), numbers[0], {}, ada).outcome,
                 records::DetailsSaved::Saved);
        QCOMPARE(records::SaveDogDetails(folder.path(), numbers[1], {}, bo).outcome,
                 records::DetailsSaved::Saved);
        // With Bo and Dee deleted, Ada and Cy are left: hence "Copied 2 dogs" and "2 deleted dogs"
        // below.
        removeDog(folder.path(), numbers[1]);
        // Because Dee had the highest number, the server's counter has to start after the highest
        // number the file ever gave, not after its highest remaining dog.
        removeDog(folder.path(), numbers[3]); // the highest number given is gone
        writePicture(folder.file(QStringLiteral("dogpic/cy.jpg")), Qt::blue);
        // Snapshots taken while the folder still uses the file, to compare with what the server
        // answers after the copy.
        const QStringList lines = registerLines(folder.registerPath());
        const QByteArray cyBytes = fileBytes(folder.file(QStringLiteral("dogpic/cy.jpg")));

        const QString dbname = TestServer::instance().newDatabase();
        // From here on, register.conf names the new database, so every call through the folder
        // reaches the server.
        folder.useDatabase(dbname);
        if (tablesMadeFirst) {
            store::InitPostgresRegister(folder.path());
        }
        std::vector<std::pair<qint64, qint64>> told;
        // The callback gets (dogs copied so far, dogs in the file). Here it is called once, with
        // (2, 2).
        const QString said = store::CopyRegisterToPostgres(
            folder.path(), [&](qint64 copied, qint64 total) { told.emplace_back(copied, total); });
        QVERIFY2(said.contains(QStringLiteral("Copied 2 dogs")), qPrintable(said));
        // The progress was told of every dog copied, out of the file's dogs.
        QCOMPARE(told, (std::vector<std::pair<qint64, qint64>>{{2, 2}}));
        QVERIFY2(said.contains(QStringLiteral("2 pictures")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("2 deleted dogs")), qPrintable(said));
        // Identity, origin and buyer of each dog, and three health entries.
        QVERIFY2(said.contains(QStringLiteral("9 rows of their details")), qPrintable(said));
        // Ada's record is now read from the server and must equal the details saved in the file,
        // field for field.
        QCOMPARE(records::ReadDogRecord(folder.path(), numbers[0])->details, ada);
        // The dog list's index is settled: no entry of its trigram index left waiting in the
        // list every search reads whole, and the planner's statistics of its texts taken.
        TestServer& server = TestServer::instance();
        // pgstattuple provides pgstatginindex. The DO block raises an error if entries are still
        // pending in the GIN index on dog_search or if no statistics exist for its body column,
        // and exec returns that error's text, so an empty string means both conditions hold.
        QCOMPARE(server.exec(dbname, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgstattuple")),
                 QString());
        QCOMPARE(
            server.exec(dbname, QStringLiteral("DO $$BEGIN IF (SELECT pending_tuples FROM "
                                               "pgstatginindex('dog_search_body')) > 0 THEN RAISE "
                                               "EXCEPTION 'entries waiting'; END IF; IF NOT EXISTS "
                                               "(SELECT 1 FROM pg_stats WHERE tablename = "
                                               "'dog_search' AND attname = 'body') THEN RAISE "
                                               "EXCEPTION 'no statistics'; END IF; END$$")),
            QString());

        // The server register now answers for the folder, with the very rows.
        QCOMPARE(registerLines(folder.registerPath()), lines);
        QVERIFY(QFile::exists(folder.registerPath())); // Rivodi.mdb itself is left as it was
        // Eve gets numbers[3] + 1 even though Dee, who held numbers[3], was deleted before the
        // copy.
        const qint64 next = addDogs(folder.path(), {sampleDog("Eve")}).front();
        QCOMPARE(next, numbers[3] + 1);
        // The dogs deleted from the file can be recovered from the server, newest first.
        {
            // DeletedDogs lists the newest first: Dee was deleted after Bo, so Dee comes at index
            // 0.
            records::DogTable table;
            table.Open(folder.path());
            const auto deleted = table.DeletedDogs();
            QCOMPARE(deleted.size(), std::size_t(2));
            QCOMPARE(deleted[0].fileNumber, numbers[3]);
            QCOMPARE(deleted[1].fileNumber, numbers[1]);
            // Recovery is by archive id. Afterwards the table is on Bo's row, whose field 1 is the
            // dog's name.
            QCOMPARE(table.Recover(deleted[1].archiveId), records::DogTable::Recovery::Recovered);
            QCOMPARE(table.FieldText(1), QStringLiteral("Bo"));
        }
        // Bo's details went with his deleted record and come back whole when he is recovered.
        QCOMPARE(records::ReadDogRecord(folder.path(), numbers[1])->details, bo);
        // The pictures are in the register: another till gets them.
        ProgramFolder other(false);
        // A second folder using the same database stands for another till: it has the database but
        // not the first folder's dogpic files.
        other.useDatabase(dbname);
        QVERIFY(store::RefreshPicture(other.path(), QStringLiteral("cy.jpg")));
        QCOMPARE(fileBytes(other.file(QStringLiteral("dogpic/cy.jpg"))), cyBytes);

        // A second copy finds dogs there and changes nothing.
        const QStringList before = registerLines(folder.registerPath());
        // The server now holds 4 dogs (Ada, Cy, the recovered Bo and Eve), so the copy is refused,
        // and the before and after snapshots must match.
        const auto failure = failureOf([&] { store::CopyRegisterToPostgres(folder.path()); });
        QVERIFY(failure);
        QVERIFY2(failure->description().contains(QStringLiteral("already holds 4 dogs")),
                 qPrintable(failure->description()));
        QCOMPARE(registerLines(folder.registerPath()), before);
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // The copy carries the dogs' further photographs (their rows and their bytes), the shop's
    // details, the sale documents with their numbers and what became of the sales; the server
    // gives the next document the number after the file's highest.
    void copyCarriesPhotosSalesAndShop() {
        // As in the previous copy test, the folder is put on the file store before anything is
        // saved.
        ProgramFolder folder;
        if (onServer()) {
            QFile::remove(folder.file(QStringLiteral("register.conf")));
            records::CreateRegister(folder.registerPath());
        }
        const auto numbers =
            addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy")});
        const records::ShopDetails shop{"Paws and Tails", "3 Mill Lane, Bath", "01225 000111",
                                        "BA-2026-4", "Healthy for 14 days."};
        records::SaveShopDetails(folder.path(), shop);
        const QStringList photos{"ada2.jpg", "ada3.jpg"};
        writePicture(folder.file(QStringLiteral("dogpic/ada2.jpg")), Qt::red);
        writePicture(folder.file(QStringLiteral("dogpic/ada3.jpg")), Qt::green);
        // Ada gets two further photographs, and Bo shares ada3.jpg, which makes three photograph
        // rows from two picture files.
        QCOMPARE(records::SaveDogPhotos(folder.path(), numbers[0], {}, photos),
                 records::PhotosSaved::Saved);
        QCOMPARE(records::SaveDogPhotos(folder.path(), numbers[1], {}, {"ada3.jpg"}),
                 records::PhotosSaved::Saved);
        // Two sales with their documents, the first corrected since.
        for (const qint64 dog : {numbers[0], numbers[1]}) {
            // Setting a sale price and updating records a sale. The minute of the sale time is the
            // dog's file number (dog 1 sells at 09:01), so the two sales differ in time; this
            // works only for numbers below 60.
            records::DogTable table;
            table.Open(folder.path());
            QVERIFY(table.MoveToFileNumber(dog));
            table.SetField(store::SaleColumn, QStringLiteral("900"));
            table.Update(QDateTime(QDate(2026, 3, 10), QTime(9, int(dog))));
            // Each sale has been given a document number, giving two documents in all.
            QVERIFY(records::SaleDocumentNumber(folder.path(), dog).has_value());
        }
        {
            records::DogTable table;
            table.Open(folder.path());
            QVERIFY(table.MoveToFileNumber(numbers[0]));
            // Correcting Ada's sale from 900 to 950 writes the one row of sale_marks that the
            // counts below expect.
            QVERIFY(records::CorrectSale(table, QStringLiteral("950"),
                                         QDateTime(QDate(2026, 3, 11), QTime(9, 0))));
        }
        // The same text form as serverState, with NULL shown as <null>. It is used on the file
        // before the copy and on the server after it, so equal lists show that numbers, times and
        // marks were kept exactly.
        const auto rowsOf = [&](const char* sql) {
            QStringList lines;
            for (const auto& row : readRows(folder.registerPath(), QString::fromLatin1(sql))) {
                QStringList cells;
                for (const QVariant& v : row) {
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                }
                lines << cells.join(QLatin1Char('|'));
            }
            return lines;
        };
        const char* const documents =
            "SELECT document_no, file_num, sold_at, printed_at FROM sale_documents "
            "ORDER BY document_no";
        const char* const marks = "SELECT file_num, sold_at, corrected_at, returned_at, "
                                  "replaced_by FROM sale_marks ORDER BY file_num, sold_at";
        const QStringList documentsBefore = rowsOf(documents);
        const QStringList marksBefore = rowsOf(marks);
        QCOMPARE(documentsBefore.size(), 2);
        QCOMPARE(marksBefore.size(), 1);
        const QByteArray redBytes = fileBytes(folder.file(QStringLiteral("dogpic/ada2.jpg")));

        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        const QString said = store::CopyRegisterToPostgres(folder.path());
        // Three photograph rows, two documents, one mark and the single row of shop details.
        QVERIFY2(said.contains(QStringLiteral("3 further photographs, 2 sale documents, 1 marks "
                                              "of sales and 1 rows of the shop's details")),
                 qPrintable(said));
        QCOMPARE(records::ReadDogPhotos(folder.path(), numbers[0]), photos);
        QCOMPARE(records::ReadDogPhotos(folder.path(), numbers[1]), QStringList{"ada3.jpg"});
        QCOMPARE(records::ReadShopDetails(folder.path()), shop);
        QCOMPARE(rowsOf(documents), documentsBefore);
        QCOMPARE(rowsOf(marks), marksBefore);
        // Another till gets the photographs' bytes from the register.
        ProgramFolder other(false);
        other.useDatabase(dbname);
        QVERIFY(store::RefreshPicture(other.path(), QStringLiteral("ada2.jpg")));
        QCOMPARE(fileBytes(other.file(QStringLiteral("dogpic/ada2.jpg"))), redBytes);
        // The next document is numbered after the file's.
        {
            // A third sale, on Cy, made after the copy, so its document is numbered by the server.
            records::DogTable table;
            table.Open(folder.path());
            QVERIFY(table.MoveToFileNumber(numbers[2]));
            table.SetField(store::SaleColumn, QStringLiteral("700"));
            table.Update(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
        }
        const std::optional<qint64> next = records::SaleDocumentNumber(folder.path(), numbers[2]);
        QVERIFY(next.has_value());
        // The documents are ordered by number, so the first cell of the last line is the highest
        // number in the file, and the server's next number must be one more.
        QCOMPARE(*next, documentsBefore.last().section(QLatin1Char('|'), 0, 0).toLongLong() + 1);
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // A file of an older version is copied whole; one made by a newer Ziduvo is refused, and
    // the database is left without a table.
    void copyOfAnotherVersion_data() {
        QTest::addColumn<bool>("newer");
        QTest::newRow("version 1") << false;
        QTest::newRow("made by a newer Ziduvo") << true;
    }

    void copyOfAnotherVersion() {
        QFETCH(bool, newer);
        ProgramFolder folder(false);
        // Lays out a register file in the form of schema version 1.
        layOutVersion1Register(folder, Store::Sqlite);
        QFile::remove(folder.file(QStringLiteral("register.conf")));
        if (newer) {
            // SQLite's user_version holds the file's schema version; one above the program's own
            // makes the file look as if a newer program made it.
            runOnRegister(folder.registerPath(),
                          QStringLiteral("PRAGMA user_version = %1").arg(store::SchemaVersion + 1));
        }
        const QStringList lines = registerLines(folder.registerPath());
        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        if (newer) {
            const auto failure = failureOf([&] { store::CopyRegisterToPostgres(folder.path()); });
            QVERIFY(failure);
            QCOMPARE(failure->number(), core::err::SchemaVersion);
            QVERIFY2(failure->description().contains(QStringLiteral("made by a newer Ziduvo")),
                     qPrintable(failure->description()));
            // The refused copy leaves the database without any table, so the version is checked
            // before anything is written, or anything written is undone.
            QCOMPARE(tablesOf(dbname), QStringList());
        } else {
            const QString said = store::CopyRegisterToPostgres(folder.path());
            // The version-1 file has 3 dogs and 1 deleted dog. After the copy, the server register
            // is at the program's current version, yet its rows read the same as the old file's.
            QVERIFY2(said.contains(QStringLiteral("Copied 3 dogs")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("1 deleted dogs")), qPrintable(said));
            QCOMPARE(registerLines(folder.registerPath()), lines);
            QCOMPARE(store::RegisterSchemaVersion(folder.path()), store::SchemaVersion);
        }
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // A copy into a server register that holds dogs already: when it holds exactly what the
    // copy would write (the copy was run before), that is said and nothing changes; otherwise
    // it is refused and nothing changes. Never a deleted dog twice.
    void copyIntoARegisterThatIsNotEmpty_data() {
        // Each row says whether every dog is deleted before the first copy, what to change between
        // the two copies, and whether the second copy must still find the server identical to the
        // file.
        QTest::addColumn<bool>("everyDogDeleted"); // in the file, before the first copy
        QTest::addColumn<QString>("change");       // on the server or in dogpic, between copies
        QTest::addColumn<bool>("same");
        QTest::newRow("copied before") << false << "" << true;
        // With every dog deleted, the server holds only deleted dogs, and a second copy must still
        // recognise them rather than add them again.
        QTest::newRow("copied before, every dog deleted") << true << "" << true;
        QTest::newRow("a dog added on the server")
            << false << "INSERT INTO dogdata (dog_name) VALUES ('Eve')" << false;
        QTest::newRow("a dog changed on the server")
            << false << "UPDATE dogdata SET weight = '99kg' WHERE dog_name = 'Ada'" << false;
        // Setting a column to NULL must count as a difference, even though the dog is otherwise
        // unchanged.
        QTest::newRow("a column emptied on the server")
            << false << "UPDATE dogdata SET sale_price = NULL WHERE dog_name = 'Ada'" << false;
        // Removing Bo from deleted_dogs makes the server differ, and the refused copy must not put
        // Bo back a second time.
        QTest::newRow("a deleted dog recovered on the server")
            << true << "DELETE FROM deleted_dogs WHERE dog_name = 'Bo'" << false;
        // Redrawing cy.jpg in another colour changes its bytes, and so its hash, while the name
        // stays the same.
        QTest::newRow("a picture changed in dogpic") << false << "picture" << false;
    }

    void copyIntoARegisterThatIsNotEmpty() {
        QFETCH(bool, everyDogDeleted);
        QFETCH(QString, change);
        QFETCH(bool, same);
        ProgramFolder folder;
        // Unlike the other copy tests, register.conf is removed whatever store the binary runs on,
        // so the first copy always starts from the file.
        QFile::remove(folder.file(QStringLiteral("register.conf")));
        records::CreateRegister(folder.registerPath());
        const auto numbers =
            addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy", "cy.jpg")});
        removeDog(folder.path(), numbers[1]);
        if (everyDogDeleted) {
            removeDog(folder.path(), numbers[0]);
            removeDog(folder.path(), numbers[2]);
        }
        writePicture(folder.file(QStringLiteral("dogpic/cy.jpg")), Qt::blue);
        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        QVERIFY(store::CopyRegisterToPostgres(folder.path()).startsWith(QStringLiteral("Copied")));
        // The change comes after the first copy. Because register.conf now names the database,
        // runOnRegister runs the SQL on the server.
        if (change == QLatin1String("picture")) {
            writePicture(folder.file(QStringLiteral("dogpic/cy.jpg")), Qt::green);
        } else if (!change.isEmpty()) {
            runOnRegister(folder.registerPath(), change);
        }
        // Taken after the change, so the check below shows that the second copy wrote nothing,
        // whether it succeeded or failed.
        const QStringList before = serverState(folder.registerPath());

        QString said;
        const auto failure =
            failureOf([&] { said = store::CopyRegisterToPostgres(folder.path()); });
        if (same) {
            QVERIFY2(!failure, qPrintable(failure ? failure->description() : QString()));
            QVERIFY2(said.contains(QStringLiteral("already holds exactly what")) &&
                         said.contains(QStringLiteral("nothing was copied")),
                     qPrintable(said));
        } else {
            QVERIFY2(failure, qPrintable(said));
            QVERIFY2(failure->description().contains(QStringLiteral("nothing was copied")),
                     qPrintable(failure->description()));
        }
        QCOMPARE(serverState(folder.registerPath()), before);
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // A server that gave higher numbers than the file (dogs saved there and taken away again)
    // keeps giving numbers above them: the counter is only ever raised.
    void copyNeverLowersTheCounter() {
        ProgramFolder folder;
        QFile::remove(folder.file(QStringLiteral("register.conf")));
        records::CreateRegister(folder.registerPath());
        const auto numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        // The tables are made first so that the sequence exists and can be moved before the copy.
        store::InitPostgresRegister(folder.path());
        // setval with two arguments marks the value as called, so the server's next number would
        // be 51.
        QCOMPARE(TestServer::instance().exec(
                     dbname, QStringLiteral("SELECT setval(pg_get_serial_sequence('dogdata', "
                                            "'file_num'), 50)")),
                 QString());
        store::CopyRegisterToPostgres(folder.path());
        QCOMPARE(readRegister(folder.registerPath()).size(), numbers.size());
        // The copy found two dogs, numbered below 50, and did not lower the counter to their
        // highest, so the next dog still gets 51.
        QCOMPARE(addDogs(folder.path(), {sampleDog("Cy")}).front(), qint64(51));
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // The copy takes only regular files under a picture's name from dogpic/ and says how many
    // entries it skipped; a till refreshing its copy of a picture replaces a symbolic link of
    // that name instead of writing through it.
    void copyTakesOnlyPicturesAndRefreshNeverWritesThroughALink() {
        ProgramFolder folder;
        if (onServer()) {
            QFile::remove(folder.file(QStringLiteral("register.conf")));
            records::CreateRegister(folder.registerPath());
        }
        addDogs(folder.path(), {sampleDog("Cy", "cy.jpg")});
        writePicture(folder.file(QStringLiteral("dogpic/cy.jpg")), Qt::blue);
        const QByteArray cyBytes = fileBytes(folder.file(QStringLiteral("dogpic/cy.jpg")));
        QTemporaryDir outside;
        // Made in a temporary folder outside the program folder; link.jpg in dogpic is a symbolic
        // link to it.
        const QString secret = outside.filePath(QStringLiteral("secret.jpg"));
        writePicture(secret, Qt::black);
        const QByteArray secretBytes = fileBytes(secret);
        QVERIFY(QFile::link(secret, folder.file(QStringLiteral("dogpic/link.jpg"))));
        // A backslash in the name makes this entry not a picture's name, so together with the link
        // there are 2 skipped entries.
        writePicture(folder.file(QStringLiteral("dogpic/a\\b.jpg")), Qt::green);

        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        const QString said = store::CopyRegisterToPostgres(folder.path());
        QVERIFY2(said.contains(QStringLiteral("2 pictures")), qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("; entries of the picture folder skipped (not a "
                                              "regular file or not a picture's name): 2")),
                 qPrintable(said));
        ProgramFolder other(false);
        other.useDatabase(dbname);
        // Neither skipped name reached the server, so another till finds nothing to refresh under
        // them.
        QVERIFY(!store::RefreshPicture(other.path(), QStringLiteral("link.jpg")));
        QVERIFY(!store::RefreshPicture(other.path(), QStringLiteral("a\\b.jpg")));

        // The other till's cy.jpg is a link to a file outside: the refresh replaces the link.
        const QString otherSecret = outside.filePath(QStringLiteral("other.jpg"));
        writePicture(otherSecret, Qt::black);
        // The other folder has no dogpic folder yet, so it is made before the link is placed in
        // it.
        QVERIFY(QDir().mkpath(other.pictureFolder()));
        QVERIFY(QFile::link(otherSecret, other.file(QStringLiteral("dogpic/cy.jpg"))));
        QVERIFY(store::RefreshPicture(other.path(), QStringLiteral("cy.jpg")));
        QVERIFY(!QFileInfo(other.file(QStringLiteral("dogpic/cy.jpg"))).isSymLink());
        QCOMPARE(fileBytes(other.file(QStringLiteral("dogpic/cy.jpg"))), cyBytes);
        // Both outside files were drawn in black, so equal bytes show that the refresh did not
        // write through the link into the file it pointed to.
        QCOMPARE(fileBytes(otherSecret), fileBytes(secret));
        QCOMPARE(fileBytes(secret), secretBytes);
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    // The program's own commands, run as a shop would run them, on the data folder --data-dir
    // names.
    void programCommands() {
        ProgramFolder folder;
        if (onServer()) {
            QFile::remove(folder.file(QStringLiteral("register.conf")));
            records::CreateRegister(folder.registerPath());
        }
        addDogs(folder.path(), {sampleDog("Ada")});
        const QString dbname = TestServer::instance().newDatabase();
        // Runs the program's executable with the arguments and waits up to 60 seconds. It returns
        // -1 on a timeout or a crash and the exit code otherwise. out and errors are filled only
        // when the program finished.
        const auto run = [&](const QStringList& arguments, QString* out, QString* errors) {
            QProcess program;
            program.start(QStringLiteral(ZIDUVO_EXE), arguments);
            if (!program.waitForFinished(60000)) {
                return -1;
            }
            *out = QString::fromLocal8Bit(program.readAllStandardOutput());
            *errors = QString::fromLocal8Bit(program.readAllStandardError());
            return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        };
        QString out;
        QString errors;
        // Without register.conf there is no server to copy to: said, and nothing changes.
        QCOMPARE(run({QStringLiteral("--copy-register-to-postgresql"), QStringLiteral("--data-dir"),
                      folder.path()},
                     &out, &errors),
                 1);
        // The failure goes to standard error with exit code 1, and nothing is written to standard
        // output.
        QVERIFY2(errors.contains(QStringLiteral("register.conf")) &&
                     errors.contains(QStringLiteral("Nothing was changed")),
                 qPrintable(out + errors));
        QCOMPARE(out, QString());

        // Once register.conf names the database, the same command exits with 0.
        folder.useDatabase(dbname);
        QCOMPARE(run({QStringLiteral("--copy-register-to-postgresql"), QStringLiteral("--data-dir"),
                      folder.path()},
                     &out, &errors),
                 0);
        QVERIFY2(out.contains(QStringLiteral("Copied 1 dogs")), qPrintable(out + errors));
        QCOMPARE(readRegister(folder.registerPath()).size(), std::size_t(1));

        // --data-dir comes before the command here, the other way round from the copy above. Init
        // on a database that already has the tables exits with 1 and leaves the one copied dog in
        // place.
        QCOMPARE(
            run({QStringLiteral("--data-dir"), folder.path(), QStringLiteral("--init-postgresql")},
                &out, &errors),
            1);
        QVERIFY2(errors.contains(QStringLiteral("already has a table dogdata")),
                 qPrintable(out + errors));
        QCOMPARE(readRegister(folder.registerPath()).size(), std::size_t(1));

        // A new shop: the tables made in an empty database, through ZIDUVO_DATA_DIR.
        ProgramFolder other(false);
        const QString empty = TestServer::instance().newDatabase();
        other.useDatabase(empty);
        QProcess program;
        // The folder is named by an environment variable instead of --data-dir; the rest of the
        // test's environment is passed through unchanged.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZIDUVO_DATA_DIR"), other.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZIDUVO_EXE), {QStringLiteral("--init-postgresql")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardOutput())
                    .contains(QStringLiteral("Made the tables")));
        // A database that was empty gets exactly the fifteen tables that InitPostgresRegister made
        // in initMakesTheTablesOnce.
        QCOMPARE(tablesOf(empty),
                 (QStringList{"deleted_dogs", "dog_buyer", "dog_events", "dog_health",
                              "dog_identity", "dog_origin", "dog_photos", "dog_search", "dogdata",
                              "dogpictures", "sale_documents", "sale_marks", "shop_details",
                              "till_writes", "ziduvo_schema"}));
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
        TestServer::instance().dropDatabase(empty);
    }
};

// QTEST_MAIN supplies main, which runs the slots in the order they are declared. The moc include
// is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
