// Setting up a register on a PostgreSQL server: register.conf, making the tables in an empty
// database, and copying a Rivodi.mdb with its pictures, every file number kept; the program's
// --init-postgresql and --copy-register-to-postgresql.

#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/PictureStore.h"
#include "records/PostgresAdmin.h"
#include "support/Harness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <optional>

using namespace testing_support;
namespace err = core::err;

namespace {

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
    file.write(text);
}

// The names of the tables in a database of the test server, sorted.
QStringList tablesOf(const QString& dbname) {
    QStringList tables;
    const QString connection = QStringLiteral("setup-tables");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(TestServer::instance().host());
        db.setPort(TestServer::instance().port());
        db.setDatabaseName(dbname);
        db.setUserName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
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

} // namespace

class SetupTest : public QObject {
    Q_OBJECT

private slots:
    void registerConfChoosesTheServer() {
        ProgramFolder folder(false);
        QVERIFY(!records::ReadRegisterConf(folder.path()));
        const QString dbname = TestServer::instance().newRegister();
        folder.useDatabase(dbname);
        const auto settings = records::ReadRegisterConf(folder.path());
        QVERIFY(settings);
        QCOMPARE(settings->dbname, dbname);
        QCOMPARE(settings->host, TestServer::instance().host());
        QCOMPARE(settings->port, TestServer::instance().port());
        QCOMPARE(settings->user, QStringLiteral("postgres"));
        const qint64 number = addDogs(folder.path(), {sampleDog("Ada")}).front();
        QCOMPARE(number, qint64(1));
        QVERIFY(!QFile::exists(folder.registerPath())); // no Rivodi.mdb was made
        records::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    void badRegisterConf_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("no database") << QByteArray("[postgresql]\nhost=localhost\n") << "dbname";
        QTest::newRow("a password")
            << QByteArray("[postgresql]\ndbname=shop\npassword=x\n") << ".pgpass";
        QTest::newRow("port not a number")
            << QByteArray("[postgresql]\ndbname=shop\nport=fifty\n") << "fifty";
    }

    void badRegisterConf() {
        QFETCH(QByteArray, text);
        QFETCH(QString, said);
        ProgramFolder folder(false);
        writeText(folder.file(QStringLiteral("register.conf")), text);
        records::DogTable table;
        const auto failure = failureOf([&] { table.Open(folder.path()); });
        QVERIFY(failure);
        QCOMPARE(failure->number(), err::PathFileAccess);
        QVERIFY2(failure->description().contains(said), qPrintable(failure->description()));
        QVERIFY2(failure->description().contains(QStringLiteral("register.conf")),
                 qPrintable(failure->description()));
        QVERIFY(!table.IsOpen());
        QVERIFY(!QFile::exists(folder.registerPath()));
    }

    void initMakesTheTablesOnce() {
        ProgramFolder folder(false);
        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        QCOMPARE(tablesOf(dbname), QStringList());
        const QString said = records::InitPostgresRegister(folder.path());
        QVERIFY2(said.contains(dbname), qPrintable(said));
        QCOMPARE(tablesOf(dbname), (QStringList{"deleted_dogs", "dog_events", "dogdata",
                                                "dogpictures", "ziduvo_schema"}));
        const auto numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
        QCOMPARE(numbers, (std::vector<qint64>{1, 2}));
        QCOMPARE(readRegister(folder.registerPath())[0].size(), std::size_t(15));

        const auto failure = failureOf([&] { records::InitPostgresRegister(folder.path()); });
        QVERIFY(failure);
        QVERIFY2(failure->description().contains(QStringLiteral("nothing was changed")),
                 qPrintable(failure->description()));
        QCOMPARE(readRegister(folder.registerPath()).size(), std::size_t(2));
        records::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
    }

    void copyKeepsFileNumbersAndPictures_data() {
        QTest::addColumn<bool>("tablesMadeFirst");
        QTest::newRow("into an empty database") << false;
        QTest::newRow("into a database with the tables") << true;
    }

    void copyKeepsFileNumbersAndPictures() {
        QFETCH(bool, tablesMadeFirst);
        ProgramFolder folder; // on the SQLite store: Rivodi.mdb
        if (onServer()) {
            // The folder starts as a Rivodi.mdb folder whatever store the binary runs on.
            QFile::remove(folder.file(QStringLiteral("register.conf")));
            records::CreateRegister(folder.registerPath());
        }
        const auto numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"),
                                                     sampleDog("Cy", "cy.jpg"), sampleDog("Dee")});
        removeDog(folder.path(), numbers[1]);
        removeDog(folder.path(), numbers[3]); // the highest number given is gone
        writePicture(folder.file(QStringLiteral("dogpic/cy.jpg")), Qt::blue);
        const QStringList lines = registerLines(folder.registerPath());
        const QByteArray cyBytes = fileBytes(folder.file(QStringLiteral("dogpic/cy.jpg")));

        const QString dbname = TestServer::instance().newDatabase();
        folder.useDatabase(dbname);
        if (tablesMadeFirst) {
            records::InitPostgresRegister(folder.path());
        }
        const QString said = records::CopyRegisterToPostgres(folder.path());
        QVERIFY2(said.contains(QStringLiteral("Copied 2 dogs")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("2 pictures")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("2 deleted dogs")), qPrintable(said));

        // The server register now answers for the folder, with the very rows.
        QCOMPARE(registerLines(folder.registerPath()), lines);
        QVERIFY(QFile::exists(folder.registerPath())); // Rivodi.mdb itself is left as it was
        const qint64 next = addDogs(folder.path(), {sampleDog("Eve")}).front();
        QCOMPARE(next, numbers[3] + 1);
        // The dogs deleted from the file can be recovered from the server, newest first.
        {
            records::DogTable table;
            table.Open(folder.path());
            const auto deleted = table.DeletedDogs();
            QCOMPARE(deleted.size(), std::size_t(2));
            QCOMPARE(deleted[0].fileNumber, numbers[3]);
            QCOMPARE(deleted[1].fileNumber, numbers[1]);
            QCOMPARE(table.Recover(deleted[1].archiveId), records::DogTable::Recovery::Recovered);
            QCOMPARE(table.FieldText(1), QStringLiteral("Bo"));
        }
        // The pictures are in the register: another till gets them.
        ProgramFolder other(false);
        other.useDatabase(dbname);
        QVERIFY(records::RefreshPicture(other.path(), QStringLiteral("cy.jpg")));
        QCOMPARE(fileBytes(other.file(QStringLiteral("dogpic/cy.jpg"))), cyBytes);

        // A second copy finds dogs there and changes nothing.
        const QStringList before = registerLines(folder.registerPath());
        const auto failure = failureOf([&] { records::CopyRegisterToPostgres(folder.path()); });
        QVERIFY(failure);
        QVERIFY2(failure->description().contains(QStringLiteral("already holds 4 dogs")),
                 qPrintable(failure->description()));
        QCOMPARE(registerLines(folder.registerPath()), before);
        records::CloseIdleConnections();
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
        QVERIFY2(errors.contains(QStringLiteral("register.conf")) &&
                     errors.contains(QStringLiteral("Nothing was changed")),
                 qPrintable(out + errors));
        QCOMPARE(out, QString());

        folder.useDatabase(dbname);
        QCOMPARE(run({QStringLiteral("--copy-register-to-postgresql"), QStringLiteral("--data-dir"),
                      folder.path()},
                     &out, &errors),
                 0);
        QVERIFY2(out.contains(QStringLiteral("Copied 1 dogs")), qPrintable(out + errors));
        QCOMPARE(readRegister(folder.registerPath()).size(), std::size_t(1));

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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZIDUVO_DATA_DIR"), other.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZIDUVO_EXE), {QStringLiteral("--init-postgresql")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardOutput())
                    .contains(QStringLiteral("Made the tables")));
        QCOMPARE(tablesOf(empty), (QStringList{"deleted_dogs", "dog_events", "dogdata",
                                               "dogpictures", "ziduvo_schema"}));
        records::CloseIdleConnections();
        TestServer::instance().dropDatabase(dbname);
        TestServer::instance().dropDatabase(empty);
    }
};

QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
