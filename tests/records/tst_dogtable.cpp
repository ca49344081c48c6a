// The dogdata table: columns by ordinal, row order, file numbers, impossible positions, a
// register that is missing, foreign, read-only, refusing or locked, and the record buffer.

#include "core/Failure.h"
#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Record.h"
#include "store/RegisterConf.h"
#include "store/Schema.h"
#include "support/Harness.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <optional>

using core::Failure;
using records::DogTable;
using testing_support::addDogs;
using testing_support::DogRow;
using testing_support::fileBytes;
using testing_support::folderEntries;
using testing_support::onServer;
using testing_support::OrdinaryUser;
using testing_support::ProgramFolder;
using testing_support::readRegister;
using testing_support::registerLines;
using testing_support::runOnRegister;
using testing_support::sampleDog;
using testing_support::setMode;
using testing_support::TestServer;
namespace err = core::err;

namespace {

// Tests the dogdata table through DogTable: values written by column ordinal, row order and file
// numbers, moves to positions that do not exist, and registers that are missing, foreign,
// read-only, refusing, locked or changed by another connection. Each test builds a fresh
// ProgramFolder, fills it through the support helpers (addDogs, sampleDog, dogsNamed), then drives
// a DogTable and checks the outcome against an independent read of the register. That read is
// readRegister, registerLines, fileBytes or a SideConnection. Failures are caught as core::Failure
// by failureOf and compared by number and description. Where the register lives on a server,
// SQLite-only steps go through TestServer instead. sideCounter numbers SideConnection instances so
// each gets its own Qt connection name.
int sideCounter = 0;

// A connection of the test's own to a register file, beside the one DogTable opens. Plain
// SQLite: it makes the file when it is missing, so use it on files that should exist.
class SideConnection {
public:
    // The name must be unique because QSqlDatabase keeps connections in a process-wide table keyed
    // by name; a second connection under the same name would replace the first.
    explicit SideConnection(const QString& path)
        : m_name(QStringLiteral("side-connection-%1").arg(++sideCounter)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Whether the open succeeded is kept, not thrown, so a test can assert on it with isOpen.
        m_open = db.open();
    }
    // The handle is closed inside its own block so that no QSqlDatabase copy is still alive when
    // removeDatabase runs; Qt warns and keeps the connection otherwise.
    ~SideConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Copying is forbidden because both copies would remove the same named connection in their
    // destructors.
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    bool isOpen() const { return m_open; }

    // Runs one statement; the error text, or the empty text when it went through.
    QString exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql) ? QString() : query.lastError().text();
    }

    // The first column of every row a query returns.
    QStringList column(const QString& sql) {
        QStringList values;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql)) {
            values << QStringLiteral("error: ") + query.lastError().text();
        }
        while (query.next()) {
            values << query.value(0).toString();
        }
        return values;
    }

private:
    QString m_name;
    bool m_open = false;
};

// Runs the action and hands back the Failure it throws, or nothing when it returns normally.
// Exceptions of any other type pass through and end the test.
template <typename F> std::optional<Failure> failureOf(F&& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

// File number and name of every row, in the order a fresh opening of the table walks them.
QStringList walkRows(const QString& dataFolder) {
    QStringList rows;
    DogTable table;
    table.Open(dataFolder);
    while (!table.Eof()) {
        // Column 0 is the file number and column 1 the name, as the other tests also read them.
        rows << table.FieldText(0) + QLatin1Char('.') + table.FieldText(1);
        table.MoveNext();
    }
    table.Close();
    return rows;
}

// Names of the dogs for the name lookup: which rows carry which name, by a letter each:
// "L" Lucky, "l" lucky, "M" Max, "-" no value at all, "e" the empty text.
std::vector<DogRow> dogsNamed(const QString& letters) {
    std::vector<DogRow> dogs;
    for (const QChar c : letters) {
        // The name column is overwritten below; every other column keeps the sample values.
        DogRow dog = sampleDog(QString());
        dog[store::NameColumn] = c == QLatin1Char('L')   ? QStringLiteral("Lucky")
                                 : c == QLatin1Char('l') ? QStringLiteral("lucky")
                                 : c == QLatin1Char('M') ? QStringLiteral("Max")
                                                         : QStringLiteral("");
        dogs.push_back(dog);
    }
    return dogs;
}

// "ok" when the register is sound: SQLite's own check of the file, or on the server a read of
// every row by a connection of the test's own.
QString integrity(const QString& registerPath) {
    if (onServer()) {
        // On the server the register folder holds only the settings, and dbname in them names the
        // database to query.
        const auto settings = store::ReadRegisterConf(QFileInfo(registerPath).absolutePath());
        if (!settings) {
            return QStringLiteral("no register.conf");
        }
        const QString error =
            TestServer::instance().exec(settings->dbname, QStringLiteral("SELECT * FROM dogdata"));
        return error.isEmpty() ? QStringLiteral("ok") : error;
    }
    SideConnection side(registerPath);
    // SQLite answers a sound file with a single row "ok"; several problem rows are joined by
    // commas.
    return side.column(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(','));
}

// Writes columns 1 to 14 only. Column 0 is the file number, which the store assigns and which
// SetField refuses (see columnsOutsideTheRecordFail).
void writeDog(DogTable& table, const DogRow& dog) {
    for (int i = 1; i <= 14; ++i) {
        table.SetField(i, dog[std::size_t(i)]);
    }
}

// The text the round trip puts into column i: odd columns carry their ordinal in front, so a
// column read from the wrong ordinal shows.
QString roundTripValue(const QString& text, int column) {
    return column % 2 == 1 ? QString::number(column) + QLatin1Char('|') + text : text;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the case of
// the same name, which reads them with QFETCH.
class DogTableTest : public QObject {
    Q_OBJECT

private slots:
    void columnsRoundTripByOrdinal_data();
    void columnsRoundTripByOrdinal();
    void rowsComeInTheOrderTheyWereAdded();
    void fileNumbersAreNeverGivenTwice_data();
    void fileNumbersAreNeverGivenTwice();
    void emptyTableIsAtItsEndAtOnce();
    void impossiblePositionsFailAndChangeNothing_data();
    void impossiblePositionsFailAndChangeNothing();
    void columnsOutsideTheRecordFail_data();
    void columnsOutsideTheRecordFail();
    void missingRegisterIsNotMade();
    void foreignFileIsLeftAlone_data();
    void foreignFileIsLeftAlone();
    void registerWithoutDogdata();
    void readOnlyRegisterRefusesWrites();
    void refusedWriteLeavesNoPartialRow_data();
    void refusedWriteLeavesNoPartialRow();
    void rowBegunButNotUpdatedIsNotStored_data();
    void rowBegunButNotUpdatedIsNotStored();
    void writesAreVisibleToAnotherConnectionAtOnce();
    void writeBlockedByAnotherWriterFailsCleanly();
    void writeOfARowChangedSinceReadIsRefused_data();
    void writeOfARowChangedSinceReadIsRefused();
    void moveToFileNumber_data();
    void moveToFileNumber();
    void moveToListedRow_data();
    void moveToListedRow();
    void walkReadingLeadingColumns();
    void moveForward_data();
    void moveForward();
    void rowsWithTextMatchTheWalk_data();
    void rowsWithTextMatchTheWalk();
    void nameIndexIsMadeByTheFirstWriteNeverByARead();
};

// Both the null QString and the empty text are listed, so the test can require a value in every
// column even when the text given is null.
void DogTableTest::columnsRoundTripByOrdinal_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("empty text, not null") << QStringLiteral("");
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("line breaks") << QStringLiteral("Friendly.\nLikes walks.\r\nSleeps a lot.\n");
    QTest::newRow("quotes") << QStringLiteral("It's \"Rex\", the 'good' boy");
    QTest::newRow("statement-like text") << QStringLiteral("x'); DROP TABLE dogdata; --");
    // "Long description " is 17 characters, so 6024 repeats make 102408 characters per column.
    QTest::newRow("100 KB") << QStringLiteral("Long description ").repeated(6024);
    QTest::newRow("non-Latin letters")
        << QStringLiteral("Хатико 忠犬ハチ公 Σκύλος ñandú \U0001F415");
}

void DogTableTest::columnsRoundTripByOrdinal() {
    QFETCH(QString, text);
    ProgramFolder folder;

    DogTable table;
    table.Open(folder.path());
    // A new register has no rows, so the table opens at its end.
    QVERIFY(table.Eof());
    table.AddNew();
    for (int i = 1; i <= 14; ++i) {
        table.SetField(i, roundTripValue(text, i));
    }
    // Update stores the pending row; the test requires the row to stay current afterwards, so
    // Field(0) reads back the number just given.
    table.Update();
    // Right after Update the new row is current, with the file number the store gave it.
    const QVariant number = table.Field(0);
    QVERIFY(!number.isNull());
    QVERIFY(number.toLongLong() > 0);
    QStringList columnsWithoutValue;
    for (int i = 1; i <= 14; ++i) {
        if (table.Field(i).isNull()) {
            columnsWithoutValue << QString::number(i);
        }
    }
    // Comparing lists, rather than failing on the first null column, reports every column that
    // came back without a value.
    QCOMPARE(columnsWithoutValue, QStringList());
    for (int i = 1; i <= 14; ++i) {
        QCOMPARE(table.FieldText(i), roundTripValue(text, i));
    }
    table.Close();

    // A second Open of the same table object reads the row from the file, not from the record
    // buffer it just wrote.
    table.Open(folder.path());
    QVERIFY(!table.Eof());
    QCOMPARE(table.Field(0).toLongLong(), number.toLongLong());
    for (int i = 1; i <= 14; ++i) {
        QVERIFY(!table.Field(i).isNull());
        QCOMPARE(table.FieldText(i), roundTripValue(text, i));
    }
    table.MoveNext();
    QVERIFY(table.Eof());
    table.Close();

    // readRegister reads past DogTable, so a column stored under the wrong ordinal would show here
    // even if DogTable read it back consistently.
    const auto rows = readRegister(folder.registerPath());
    QCOMPARE(rows.size(), std::size_t(1));
    // The stored row is checked to carry exactly store::ColumnCount columns, nothing more or less.
    QCOMPARE(rows[0].size(), std::size_t(store::ColumnCount));
    QCOMPARE(rows[0][0].toLongLong(), number.toLongLong());
    for (int i = 1; i <= 14; ++i) {
        QVERIFY2(!rows[0][std::size_t(i)].isNull(), qPrintable(QString::number(i)));
        QCOMPARE(rows[0][std::size_t(i)].toString(), roundTripValue(text, i));
    }
}

void DogTableTest::rowsComeInTheOrderTheyWereAdded() {
    ProgramFolder folder;
    const QStringList names = {"Ada", "Bo", "Cy", "Dot", "Eli"};
    std::vector<DogRow> dogs;
    for (const QString& n : names) {
        dogs.push_back(sampleDog(n));
    }
    // addDogs returns the file numbers in the order the dogs were given.
    const std::vector<qint64> numbers = addDogs(folder.path(), dogs);

    QStringList expected;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            // The numbers must rise strictly with the order of adding; row order is then checked
            // against it.
            QVERIFY(numbers[i] > numbers[i - 1]);
        }
        expected << QString::number(numbers[i]) + QLatin1Char('.') + names[qsizetype(i)];
    }
    // The table is walked twice to show that the order does not change between two openings.
    QCOMPARE(walkRows(folder.path()), expected);
    QCOMPARE(walkRows(folder.path()), expected);

    const qint64 fay = addDogs(folder.path(), {sampleDog("Fay")}).front();
    expected << QString::number(fay) + QStringLiteral(".Fay");
    QCOMPARE(walkRows(folder.path()), expected);

    // Deleting a row moves every later row one position down, in the same order.
    DogTable table;
    table.Open(folder.path());
    // Move takes a position counted from 0, so 1 is the second row, "Bo".
    table.Move(1);
    QCOMPARE(table.FieldText(1), QStringLiteral("Bo"));
    table.Delete();
    table.Close();
    // The expected list loses "Bo" and the rows after it close up, with their file numbers
    // unchanged.
    expected.removeAt(1);
    QCOMPARE(walkRows(folder.path()), expected);
}

void DogTableTest::fileNumbersAreNeverGivenTwice_data() {
    QTest::addColumn<int>("deleted");
    QTest::newRow("last row deleted") << 1;
    QTest::newRow("every row deleted") << 3;
}

// Deleting from the end removes the highest numbers; with three rows, deleting every row removes
// all of them. The next dog must still get a number above each one ever given, so no number
// returns.
void DogTableTest::fileNumbersAreNeverGivenTwice() {
    QFETCH(int, deleted);
    ProgramFolder folder;
    const std::vector<qint64> given =
        addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy")});

    for (int i = 0; i < deleted; ++i) {
        DogTable table;
        table.Open(folder.path());
        // Each pass opens afresh and deletes whatever row is now last.
        table.MoveLast();
        table.Delete();
        table.Close();
    }
    QCOMPARE(readRegister(folder.registerPath()).size(), std::size_t(3 - deleted));

    const qint64 next = addDogs(folder.path(), {sampleDog("Dot")}).front();
    for (qint64 old : given) {
        QVERIFY2(next > old, qPrintable(QStringLiteral("%1 after %2").arg(next).arg(old)));
    }
    // The new dog also walks last, after any survivors.
    QCOMPARE(walkRows(folder.path()).last(), QString::number(next) + QStringLiteral(".Dot"));
}

void DogTableTest::emptyTableIsAtItsEndAtOnce() {
    ProgramFolder folder;
    DogTable table;
    table.Open(folder.path());
    QVERIFY(table.IsOpen());
    QVERIFY(table.Eof());
    // Reading any column with no current row fails with NoCurrentRow rather than returning an
    // empty value.
    const auto failure = failureOf([&] { table.Field(0); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::NoCurrentRow);
    table.Close();
    // Opening and closing an empty table must not add a row.
    QVERIFY(readRegister(folder.registerPath()).empty());
}

// count is the argument to Move, the number of MoveNext calls, or unused for MoveLast.
void DogTableTest::impossiblePositionsFailAndChangeNothing_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qint64>("count");
    QTest::newRow("MoveLast on an empty table") << 0 << "MoveLast" << qint64(0);
    QTest::newRow("Move on an empty table") << 0 << "Move" << qint64(1);
    // Positions run from 0 to rows-1, so with 3 rows, Move(3) is already past the last one.
    QTest::newRow("Move onto the end") << 3 << "Move" << qint64(3);
    QTest::newRow("Move far past the last row") << 3 << "Move" << qint64(1000);
    QTest::newRow("negative Move") << 3 << "Move" << qint64(-1);
    // With 2 rows, the first MoveNext lands on the second row, the second reaches the end, and the
    // third is the one that must fail.
    QTest::newRow("MoveNext at the end") << 2 << "MoveNext" << qint64(3);
}

void DogTableTest::impossiblePositionsFailAndChangeNothing() {
    QFETCH(int, rows);
    QFETCH(QString, operation);
    QFETCH(qint64, count);
    ProgramFolder folder;
    std::vector<DogRow> dogs;
    for (int i = 0; i < rows; ++i) {
        dogs.push_back(sampleDog(QStringLiteral("Dog%1").arg(i)));
    }
    addDogs(folder.path(), dogs);
    // The register is recorded both as rows and as raw bytes, so a failed move that touched the
    // file at all, even without changing a row, would show.
    const QStringList before = registerLines(folder.registerPath());
    const QByteArray bytesBefore = fileBytes(folder.registerPath());

    DogTable table;
    table.Open(folder.path());
    const auto failure = failureOf([&] {
        if (operation == QLatin1String("MoveLast")) {
            table.MoveLast();
        } else if (operation == QLatin1String("Move")) {
            table.Move(count);
        } else {
            for (qint64 i = 0; i < count; ++i) {
                table.MoveNext();
            }
        }
    });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::NoCurrentRow);
    QVERIFY(!failure->description().isEmpty());
    table.Close();

    QCOMPARE(registerLines(folder.registerPath()), before);
    QCOMPARE(fileBytes(folder.registerPath()), bytesBefore);
    // The file must still pass a full check, and a write afterwards must succeed.
    QCOMPARE(integrity(folder.registerPath()), QStringLiteral("ok"));
    // The register goes on working.
    addDogs(folder.path(), {sampleDog("After")});
    QCOMPARE(walkRows(folder.path()).size(), rows + 1);
}

void DogTableTest::columnsOutsideTheRecordFail_data() {
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("ordinal");
    QTest::newRow("read column 15") << false << 15;
    QTest::newRow("read column -1") << false << -1;
    // Column 0, the file number, can be read but not written; 15 and -1 lie outside the 15 columns
    // 0 to 14.
    QTest::newRow("write the file number") << true << 0;
    QTest::newRow("write column 15") << true << 15;
    QTest::newRow("write column -1") << true << -1;
}

void DogTableTest::columnsOutsideTheRecordFail() {
    QFETCH(bool, write);
    QFETCH(int, ordinal);
    ProgramFolder folder;
    addDogs(folder.path(), {sampleDog("Ada")});
    const QStringList before = registerLines(folder.registerPath());

    DogTable table;
    table.Open(folder.path());
    const auto failure = failureOf([&] {
        if (write) {
            // The value is a plausible text, so the failure comes from the ordinal alone.
            table.SetField(ordinal, QStringLiteral("99"));
        } else {
            table.Field(ordinal);
        }
    });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::BadColumn);
    // Update after the refused call must store nothing: the failed SetField leaves no pending
    // change behind.
    table.Update();
    table.Close();
    QCOMPARE(registerLines(folder.registerPath()), before);
}

void DogTableTest::missingRegisterIsNotMade() {
    // ProgramFolder(false) gives a folder without a register file.
    ProgramFolder folder(false);
    const QStringList before = folderEntries(folder.path());

    DogTable table;
    // This goes through records::OpenDogTable rather than DogTable::Open; it must fail the same
    // way without creating the file.
    const auto failure = failureOf([&] { records::OpenDogTable(table, folder.path()); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::DatabaseBase + 14);
    // The description names the register path in the platform's own separators, which is how it is
    // shown to the user.
    QVERIFY2(failure->description().contains(QDir::toNativeSeparators(folder.registerPath())),
             qPrintable(failure->description()));
    QVERIFY(!table.IsOpen());
    QVERIFY(!QFileInfo::exists(folder.registerPath()));
    // Comparing the whole folder listing also catches side files such as a journal left by a
    // failed open.
    QCOMPARE(folderEntries(folder.path()), before);
}

void DogTableTest::foreignFileIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("cause");
    // The text is repeated 200 times so the file is far larger than any SQLite header it might be
    // taken for.
    QTest::newRow("text file") << QByteArray("Dogs in stock:\nRex\nBella\n").repeated(200)
                               << err::DatabaseBase + 26 << "not a database";
    // SQLite takes an empty file for an empty database: there is no dogdata in it.
    QTest::newRow("empty file") << QByteArray() << err::DatabaseBase + 1 << "no such table";
}

// A file that is not a register must be refused with the expected number and cause, and kept byte
// for byte.
void DogTableTest::foreignFileIsLeftAlone() {
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QFETCH(QString, cause);
    ProgramFolder folder(false);
    {
        QFile file(folder.registerPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    const QStringList entriesBefore = folderEntries(folder.path());

    DogTable table;
    const auto failure = failureOf([&] { table.Open(folder.path()); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), number);
    QVERIFY2(failure->description().contains(cause), qPrintable(failure->description()));
    QVERIFY2(failure->description().contains(QDir::toNativeSeparators(folder.registerPath())),
             qPrintable(failure->description()));
    QVERIFY(!table.IsOpen());
    QCOMPARE(fileBytes(folder.registerPath()), content);
    QCOMPARE(folderEntries(folder.path()), entriesBefore);
}

void DogTableTest::registerWithoutDogdata() {
    ProgramFolder folder(false);
    {
        // The side connection is scoped so it is closed before DogTable opens the file.
        SideConnection side(folder.registerPath());
        QVERIFY(side.isOpen());
        QCOMPARE(side.exec(QStringLiteral("CREATE TABLE cats (name TEXT)")), QString());
    }
    const QByteArray bytes = fileBytes(folder.registerPath());

    DogTable table;
    const auto failure = failureOf([&] { table.Open(folder.path()); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::DatabaseBase + 1);
    QVERIFY2(failure->description().contains(QStringLiteral("no such table: dogdata")),
             qPrintable(failure->description()));
    QVERIFY(!table.IsOpen());
    QCOMPARE(fileBytes(folder.registerPath()), bytes);
    // Only the cats table remains, so the failed Open did not create dogdata.
    SideConnection side(folder.registerPath());
    QCOMPARE(side.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")),
             QStringList{QStringLiteral("cats")});
}

void DogTableTest::readOnlyRegisterRefusesWrites() {
    if (onServer()) {
        QSKIP("A file without write permission is a register in Rivodi.mdb only");
    }
    ProgramFolder folder;
    addDogs(folder.path(), {sampleDog("Ada")});
    const QString path = folder.registerPath();
    // Read for everyone, written by no one; the folder lets others in and holds the journal.
    QVERIFY(setMode(path, 0444));
    QVERIFY(setMode(folder.path(), 0777));
    const QByteArray bytes = fileBytes(path);
    std::optional<Failure> failure;
    {
        // Root writes any file whatever its permission bits: the write is tried as an ordinary
        // user, as a shop assistant is.
        OrdinaryUser user(true);
        QVERIFY(user.ok());
        DogTable table;
        // Opening and reading still work on a read-only file; only the Update must fail.
        table.Open(folder.path());
        QCOMPARE(table.FieldText(1), QStringLiteral("Ada"));
        table.AddNew();
        writeDog(table, sampleDog("Bo"));
        failure = failureOf([&] { table.Update(); });
        // The table is closed inside the scope, before the user identity is given back.
        table.Close();
    }
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::DatabaseBase + 8);
    QCOMPARE(fileBytes(path), bytes);
    // The permissions are put back after the checks, so the file and folder can be written and
    // removed again.
    setMode(path, 0644);
    setMode(folder.path(), 0700);
}

void DogTableTest::refusedWriteLeavesNoPartialRow_data() {
    QTest::addColumn<bool>("newRow");
    QTest::newRow("new row") << true;
    QTest::newRow("rewritten row") << false;
}

void DogTableTest::refusedWriteLeavesNoPartialRow() {
    QFETCH(bool, newRow);
    ProgramFolder folder;
    addDogs(folder.path(), {sampleDog("Ada")});
    // Both branches refuse any row whose weight column holds "refused". SQLite has no functions in
    // SQL, so there the refusal is one trigger per event; the server uses one function called by a
    // single trigger.
    if (onServer()) {
        // The same refusal on the server: a trigger that raises an error.
        TestServer& server = TestServer::instance();
        QCOMPARE(server.exec(folder.database(),
                             QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE "
                                            "plpgsql AS $$ BEGIN IF NEW.weight = 'refused' THEN "
                                            "RAISE EXCEPTION 'weight refused'; END IF; RETURN NEW; "
                                            "END $$")),
                 QString());
        QCOMPARE(server.exec(folder.database(),
                             QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON "
                                            "dogdata FOR EACH ROW EXECUTE FUNCTION refuse()")),
                 QString());
    } else {
        // This register refuses the weight "refused", as a broken disk or a full one would
        // refuse a write: in the middle of the statement.
        SideConnection side(folder.registerPath());
        for (const char* event : {"INSERT", "UPDATE"}) {
            QCOMPARE(side.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON dogdata "
                                              "WHEN NEW.weight = 'refused' BEGIN "
                                              "SELECT RAISE(ABORT, 'weight refused'); END")
                                   .arg(QLatin1String(event))),
                     QString());
        }
    }
    const QStringList before = registerLines(folder.registerPath());

    DogTable table;
    table.Open(folder.path());
    DogRow dog = sampleDog(newRow ? QStringLiteral("Bo") : QStringLiteral("Ada renamed"));
    // Column 3 is the weight; the other tests read the sample's "12kg" there.
    dog[3] = QStringLiteral("refused");
    // Without AddNew, writeDog overwrites the current row, Ada, which gives the "rewritten row"
    // case.
    if (newRow) {
        table.AddNew();
    }
    writeDog(table, dog);
    const auto failure = failureOf([&] { table.Update(); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::DatabaseBase + 19);
    QVERIFY2(failure->description().contains(QStringLiteral("weight refused")),
             qPrintable(failure->description()));
    // Neither half of the row may be stored: the register matches its state before the write, line
    // for line.
    QCOMPARE(registerLines(folder.registerPath()), before);

    // Nothing of the refused write holds the file: another writer goes ahead at once, while
    // the failed table is still open.
    addDogs(folder.path(), {sampleDog("Cy")});
    table.Close();

    addDogs(folder.path(), {sampleDog("Dot")});
    const QStringList rows = walkRows(folder.path());
    // Three rows means the refused Bo was never stored, and the first row still ends in ".Ada", so
    // the refused rename did not land either.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0].endsWith(QStringLiteral(".Ada")));
    QVERIFY(rows[1].endsWith(QStringLiteral(".Cy")));
    QVERIFY(rows[2].endsWith(QStringLiteral(".Dot")));
    QCOMPARE(integrity(folder.registerPath()), QStringLiteral("ok"));
}

void DogTableTest::rowBegunButNotUpdatedIsNotStored_data() {
    QTest::addColumn<QString>("leaving");
    QTest::newRow("table closed") << "close";
    QTest::newRow("table dropped") << "destroy";
    QTest::newRow("moved to the last row") << "MoveLast";
}

void DogTableTest::rowBegunButNotUpdatedIsNotStored() {
    QFETCH(QString, leaving);
    ProgramFolder folder;
    addDogs(folder.path(), {sampleDog("Ada")});
    const QStringList before = registerLines(folder.registerPath());
    {
        DogTable table;
        table.Open(folder.path());
        table.AddNew();
        writeDog(table, sampleDog("Ghost"));
        if (leaving == QLatin1String("close")) {
            records::CloseDogTable(table);
            QVERIFY(!table.IsOpen());
        } else if (leaving == QLatin1String("MoveLast")) {
            // Moving abandons the pending row. Ada is the only stored row, so MoveLast lands on
            // her.
            table.MoveLast();
            QCOMPARE(table.FieldText(1), QStringLiteral("Ada"));
            table.Close();
        }
    }
    QCOMPARE(registerLines(folder.registerPath()), before);
    addDogs(folder.path(), {sampleDog("Bo")});
    // A write made afterwards stores its row normally, and no "Ghost" appears next to it.
    QCOMPARE(walkRows(folder.path()).size(), 2);
    QVERIFY(walkRows(folder.path()).last().endsWith(QStringLiteral(".Bo")));
}

void DogTableTest::writesAreVisibleToAnotherConnectionAtOnce() {
    ProgramFolder folder;
    const std::vector<qint64> numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
    const QString path = folder.registerPath();

    DogTable table;
    table.Open(folder.path());
    // Open leaves the first row current, so this rewrites Ada's weight; Bo keeps the sample
    // "12kg".
    table.SetField(3, QStringLiteral("14kg"));
    table.Update();
    // readRegister reads past DogTable while the table is still open, so each change has to be
    // stored by the call that made it, not by Close.
    auto rows = readRegister(path);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0][3].toString(), QStringLiteral("14kg"));
    QCOMPARE(rows[1][3].toString(), QStringLiteral("12kg"));

    table.MoveNext();
    QCOMPARE(table.Field(0).toLongLong(), numbers[1]);
    table.Delete();
    rows = readRegister(path);
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0][0].toLongLong(), numbers[0]);

    table.AddNew();
    writeDog(table, sampleDog("Cy"));
    table.Update();
    rows = readRegister(path);
    QCOMPARE(rows.size(), std::size_t(2));
    // The new row is current after Update, so Field(0) gives the number it was stored under.
    QCOMPARE(rows[1][0].toLongLong(), table.Field(0).toLongLong());
    QCOMPARE(rows[1][1].toString(), QStringLiteral("Cy"));
    table.Close();
}

void DogTableTest::writeBlockedByAnotherWriterFailsCleanly() {
    ProgramFolder folder;
    addDogs(folder.path(), {sampleDog("Ada")});
    const QStringList before = registerLines(folder.registerPath());

    // Another connection holds the register for a write of its own (on the server: a lock on
    // the whole table), longer than a write waits for it.
    auto other = std::make_unique<SideConnection>(onServer() ? QString() : folder.registerPath());
    const auto sideExec = [&](const QString& sql) {
        return onServer() ? TestServer::instance().exec(folder.database(), sql) : other->exec(sql);
    };
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the INSERT makes the transaction a
    // real pending write. The server gets the same effect from an exclusive table lock.
    QCOMPARE(sideExec(onServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")),
             QString());
    QCOMPARE(sideExec(onServer() ? QStringLiteral("LOCK TABLE dogdata IN EXCLUSIVE MODE")
                                 : QStringLiteral("INSERT INTO dogdata (dog_name) VALUES "
                                                  "('Locker')")),
             QString());

    DogTable table;
    table.Open(folder.path());
    // Reads still work while the other writer holds the register; only the Update must fail.
    QCOMPARE(table.FieldText(1), QStringLiteral("Ada"));
    table.AddNew();
    writeDog(table, sampleDog("Bo"));
    const auto failure = failureOf([&] { table.Update(); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), err::DatabaseBase + 5);
    // The description names what was locked: the server database, or the register path in native
    // separators.
    QVERIFY2(failure->description().contains(
                 onServer() ? folder.database() : QDir::toNativeSeparators(folder.registerPath())),
             qPrintable(failure->description()));
    table.Close();

    // The rollback drops the "Locker" row, so the register must then equal its state from before
    // the lock.
    QCOMPARE(sideExec(QStringLiteral("ROLLBACK")), QString());
    other.reset();
    QCOMPARE(registerLines(folder.registerPath()), before);
    QCOMPARE(integrity(folder.registerPath()), QStringLiteral("ok"));
    addDogs(folder.path(), {sampleDog("Bo")});
    QCOMPARE(walkRows(folder.path()).size(), 2);
}

// In the sale column, "" means the sample value as read, and "NULL" means the column is first set
// to no value.
void DogTableTest::writeOfARowChangedSinceReadIsRefused_data() {
    QTest::addColumn<QString>("sale");      // the sale column as this connection reads it
    QTest::addColumn<QString>("otherDoes"); // what another connection does to the row since
    QTest::addColumn<bool>("thisDeletes");
    QTest::addColumn<int>("number"); // the failure: rewritten since, or no longer there
    // A rewrite counts as a change since the read; a deletion since the read leaves no row, which
    // gives NoCurrentRow instead.
    QTest::newRow("rewrite of a row rewritten since") << ""
                                                      << "rewrites" << false << err::RowChanged;
    QTest::newRow("rewrite of a row deleted since") << ""
                                                    << "deletes" << false << err::NoCurrentRow;
    QTest::newRow("deletion of a row rewritten since") << ""
                                                       << "rewrites" << true << err::RowChanged;
    QTest::newRow("deletion of a row deleted since") << ""
                                                     << "deletes" << true << err::NoCurrentRow;
    // A column without a value is not the empty text.
    QTest::newRow("rewrite of a row whose empty text became no value")
        << ""
        << "sets no value" << false << err::RowChanged;
    QTest::newRow("rewrite of a row whose column without a value became the empty text")
        << "NULL"
        << "sets the empty text" << false << err::RowChanged;
    QTest::newRow("deletion of a row whose empty text became no value")
        << ""
        << "sets no value" << true << err::RowChanged;
    QTest::newRow("deletion of a row whose column without a value became the empty text")
        << "NULL"
        << "sets the empty text" << true << err::RowChanged;
}

// Two connections (two tills) read the same dog; the one that writes it second writes nothing
// and is told so, instead of overwriting or deleting what the other wrote.
void DogTableTest::writeOfARowChangedSinceReadIsRefused() {
    QFETCH(QString, sale);
    QFETCH(QString, otherDoes);
    QFETCH(bool, thisDeletes);
    QFETCH(int, number);
    ProgramFolder folder;
    const std::vector<qint64> numbers = addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
    // The NULL is set before mine reads the row, so mine's copy of the row holds no value in the
    // sale column.
    if (sale == QLatin1String("NULL")) {
        runOnRegister(folder.registerPath(),
                      QStringLiteral("UPDATE dogdata SET sale_price = NULL WHERE file_num = %1")
                          .arg(numbers[0]));
    }
    DogTable mine;
    mine.Open(folder.path());
    QVERIFY(mine.MoveToFileNumber(numbers[0]));
    // These two cases change only the sale column, through a statement on the register rather than
    // through a DogTable.
    if (otherDoes == QLatin1String("sets no value") ||
        otherDoes == QLatin1String("sets the empty text")) {
        runOnRegister(folder.registerPath(),
                      QStringLiteral("UPDATE dogdata SET sale_price = %1 WHERE file_num = %2")
                          .arg(otherDoes == QLatin1String("sets no value") ? QStringLiteral("NULL")
                                                                           : QStringLiteral("''"))
                          .arg(numbers[0]));
    } else {
        DogTable other;
        other.Open(folder.path());
        QVERIFY(other.MoveToFileNumber(numbers[0]));
        if (otherDoes == QLatin1String("deletes")) {
            other.Delete();
        } else {
            // Column 14 is the sale price, the column the statements above change as sale_price.
            other.SetField(14, QStringLiteral("450"));
            other.Update();
        }
    }
    const QStringList before = registerLines(folder.registerPath());

    const auto failure = failureOf([&] {
        if (thisDeletes) {
            mine.Delete();
        } else {
            mine.SetField(3, QStringLiteral("13kg"));
            mine.Update();
        }
    });
    QVERIFY(failure);
    QCOMPARE(failure->number(), number);
    // The description names the file number of the row concerned, so a user can tell which dog was
    // refused.
    QVERIFY2(failure->description().contains(QString::number(numbers[0])),
             qPrintable(failure->description()));
    QCOMPARE(registerLines(folder.registerPath()), before);
    // A fresh read of the row writes again, and keeps what the other connection wrote.
    if (otherDoes != QLatin1String("deletes")) {
        // MoveToFileNumber reads the row again, so mine's copy now matches the register and the
        // write goes through.
        QVERIFY(mine.MoveToFileNumber(numbers[0]));
        mine.SetField(3, QStringLiteral("13kg"));
        mine.Update();
        QStringList expected = before;
        // registerLines separates columns with "|", so only the weight field of the first line
        // changes, and the other connection's sale price stays.
        expected[0].replace(QStringLiteral("|12kg|"), QStringLiteral("|13kg|"));
        QCOMPARE(registerLines(folder.registerPath()), expected);
    }
    mine.Close();
}

void DogTableTest::moveToFileNumber_data() {
    QTest::addColumn<int>("dog"); // index of the dog added; -1 for a number never given
    QTest::addColumn<bool>("deleteIt");
    QTest::addColumn<bool>("found");
    QTest::newRow("first dog") << 0 << false << true;
    QTest::newRow("middle dog") << 1 << false << true;
    QTest::newRow("deleted dog") << 1 << true << false;
    QTest::newRow("number never given") << -1 << false << false;
}

void DogTableTest::moveToFileNumber() {
    QFETCH(int, dog);
    QFETCH(bool, deleteIt);
    QFETCH(bool, found);
    ProgramFolder folder;
    const QStringList names = {"Ada", "Bo", "Cy"};
    const std::vector<qint64> numbers =
        addDogs(folder.path(), {sampleDog(names[0]), sampleDog(names[1]), sampleDog(names[2])});
    // A number 100 above the last one given cannot belong to any row.
    const qint64 wanted = dog < 0 ? numbers.back() + 100 : numbers[std::size_t(dog)];
    if (deleteIt) {
        DogTable table;
        table.Open(folder.path());
        // The deleting table is left to its destructor; the Delete has already been stored when
        // the second table opens.
        QVERIFY(table.MoveToFileNumber(wanted));
        table.Delete();
    }

    DogTable table;
    table.Open(folder.path());
    QCOMPARE(table.MoveToFileNumber(wanted), found);
    if (found) {
        QCOMPARE(table.Field(0).toLongLong(), wanted);
        QCOMPARE(table.FieldText(1), names[dog]);
        table.SetField(3, QStringLiteral("15kg"));
        table.Update();
        const auto rows = readRegister(folder.registerPath());
        for (const auto& row : rows) {
            // Only the row that was moved to gets the new weight; every other row keeps the sample
            // "12kg".
            QCOMPARE(row[3].toString(), row[0].toLongLong() == wanted ? QStringLiteral("15kg")
                                                                      : QStringLiteral("12kg"));
        }
    } else {
        // A failed lookup leaves the table at its end, with no current row.
        QVERIFY(table.Eof());
    }
}

// A listed row is a position together with the file number seen there. The move succeeds only when
// the row now at that position still carries that number.
void DogTableTest::moveToListedRow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("listedDog"); // the dog whose file number was listed
    QTest::addColumn<bool>("found");
    QTest::newRow("first row") << 3 << false << qint64(0) << 0 << true;
    QTest::newRow("last row") << 3 << false << qint64(2) << 2 << true;
    // Position 1 holds Bo, while the listed number is Cy's, so the listing no longer matches.
    QTest::newRow("row carrying another number") << 3 << false << qint64(1) << 2 << false;
    QTest::newRow("past the last row") << 3 << false << qint64(3) << 2 << false;
    QTest::newRow("negative position") << 3 << false << qint64(-1) << 0 << false;
    // After Ada is deleted, Bo moves from position 1 to 0, so a listing of Bo at 1 no longer
    // matches.
    QTest::newRow("listed before a deletion moved it up") << 3 << true << qint64(1) << 1 << false;
    QTest::newRow("listed after a deletion") << 3 << true << qint64(0) << 1 << true;
    // On the empty table there is no dog to list, and 1 stands in as the number; position 0 does
    // not exist.
    QTest::newRow("empty table") << 0 << false << qint64(0) << -1 << false;
}

void DogTableTest::moveToListedRow() {
    QFETCH(int, rows);
    QFETCH(bool, deleteFirst);
    QFETCH(qint64, position);
    QFETCH(int, listedDog);
    QFETCH(bool, found);
    ProgramFolder folder;
    const QStringList names = {"Ada", "Bo", "Cy"};
    std::vector<DogRow> dogs;
    for (int i = 0; i < rows; ++i) {
        dogs.push_back(sampleDog(names[i]));
    }
    const std::vector<qint64> numbers = addDogs(folder.path(), dogs);
    if (deleteFirst) {
        DogTable table;
        table.Open(folder.path());
        // Open leaves the first row current, so this deletes Ada.
        table.Delete();
    }
    const qint64 listedNumber = listedDog < 0 ? 1 : numbers[std::size_t(listedDog)];

    DogTable table;
    table.Open(folder.path());
    QCOMPARE(records::MoveToListedRow(table, store::RowRef{position, listedNumber}), found);
    if (found) {
        QCOMPARE(table.Field(0).toLongLong(), listedNumber);
        QCOMPARE(table.FieldText(1), names[listedDog]);
    }
}

// A walk that asks for the file number and the name only sees every row with those two,
// and refuses a column it did not read instead of giving a wrong value.
void DogTableTest::walkReadingLeadingColumns() {
    ProgramFolder folder;
    const std::vector<qint64> numbers =
        addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy")});
    DogTable table;
    // The second argument limits the walk to the first two columns, 0 and 1.
    table.Open(folder.path(), 2);
    QStringList seen;
    while (!table.Eof()) {
        seen << QStringLiteral("%1.%2").arg(table.Field(0).toLongLong()).arg(table.FieldText(1));
        const auto failure = failureOf([&] { table.Field(2); });
        QVERIFY(failure);
        QCOMPARE(failure->number(), err::BadColumn);
        table.MoveNext();
    }
    QCOMPARE(seen, QStringList({QStringLiteral("%1.Ada").arg(numbers[0]),
                                QStringLiteral("%1.Bo").arg(numbers[1]),
                                QStringLiteral("%1.Cy").arg(numbers[2])}));
    // A row fetched on its own carries every column again.
    QVERIFY(table.MoveToFileNumber(numbers[1]));
    QCOMPARE(table.FieldText(7), QStringLiteral("MEDIUM-DOG"));
}

void DogTableTest::moveForward_data() {
    // start MoveNext steps come first; count is then counted from that row.
    QTest::addColumn<int>("start"); // rows stepped with MoveNext first
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("lands"); // the name arrived at, empty for the end
    QTest::newRow("none") << 0 << qint64(0) << "Ada";
    QTest::newRow("one from the first") << 0 << qint64(1) << "Bo";
    QTest::newRow("to the last") << 0 << qint64(3) << "Dee";
    // From the second row (start 1), two steps reach the fourth, Dee.
    QTest::newRow("from the middle") << 1 << qint64(2) << "Dee";
    // Unlike Move, going past the end does not throw: MoveForward returns false and leaves the
    // table at its end.
    QTest::newRow("one past the last") << 0 << qint64(4) << "";
    QTest::newRow("far past the last") << 2 << qint64(1000) << "";
}

void DogTableTest::moveForward() {
    QFETCH(int, start);
    QFETCH(qint64, count);
    QFETCH(QString, lands);
    ProgramFolder folder;
    addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy"), sampleDog("Dee")});
    const QByteArray before = fileBytes(folder.registerPath());
    DogTable table;
    table.Open(folder.path());
    for (int i = 0; i < start; ++i) {
        table.MoveNext();
    }
    QCOMPARE(table.MoveForward(count), !lands.isEmpty());
    QCOMPARE(table.Eof(), lands.isEmpty());
    if (!lands.isEmpty()) {
        QCOMPARE(table.FieldText(1), lands);
        // Column 5 is checked too, to show that MoveForward arrives with the whole row read, not
        // the name alone.
        QCOMPARE(table.FieldText(5), sampleDog(lands)[5]); // every column of the row
    }
    table.Close();
    QCOMPARE(fileBytes(folder.registerPath()), before);
}

QTEST_MAIN(DogTableTest)
void DogTableTest::rowsWithTextMatchTheWalk_data() {
    QTest::addColumn<QString>("names");      // one letter a dog, see dogsNamed
    // The removal happens after all dogs are added, so the rows that remain keep their numbers
    // with gaps between them.
    QTest::addColumn<QList<int>>("removed"); // indexes of dogs removed after adding them all
    QTest::addColumn<QString>("text");
    QTest::newRow("none of that name") << "MMMM" << QList<int>{} << "Lucky";
    QTest::newRow("first and last rows") << "LMMML" << QList<int>{} << "Lucky";
    QTest::newRow("letter case counts") << "lLlLl" << QList<int>{} << "Lucky";
    // A long table with one match near one end; the lookup has to give the same position as the
    // walk, however it gets there.
    QTest::newRow("one near the end, counted from the end")
        << "MMMMMMMMMMMMLM" << QList<int>{} << "Lucky";
    QTest::newRow("one near the start, counted from the start")
        << "MLMMMMMMMMMMMM" << QList<int>{} << "Lucky";
    QTest::newRow("gaps before, between and after")
        << "MMLMMMLMMLMMMM" << QList<int>{0, 3, 4, 7, 12} << "Lucky";
    QTest::newRow("gap near the end, match counted from the end")
        << "MMMMMMMMMMMLMM" << QList<int>{9, 10, 13} << "Lucky";
    QTest::newRow("every row matches") << "LLLLL" << QList<int>{1, 2} << "Lucky";
    // "e" rows hold the empty text and must match; the "-" row holds no value and must not.
    QTest::newRow("the empty text, not a missing name") << "Me-eM" << QList<int>{} << "";
}

void DogTableTest::rowsWithTextMatchTheWalk() {
    QFETCH(QString, names);
    QFETCH(QList<int>, removed);
    QFETCH(QString, text);
    ProgramFolder folder;
    const std::vector<DogRow> dogs = dogsNamed(names);
    const std::vector<qint64> numbers = addDogs(folder.path(), dogs);
    // removed holds indexes into dogs, turned into file numbers through numbers.
    for (int i : removed) {
        testing_support::removeDog(folder.path(), numbers[std::size_t(i)]);
    }
    {
        // The side connection is used only on SQLite; on the server the same UPDATE goes to
        // TestServer.
        auto side =
            std::make_unique<SideConnection>(onServer() ? QString() : folder.registerPath());
        for (int i = 0; i < names.size(); ++i) {
            if (names[i] == QLatin1Char('-')) {
                const QString sql =
                    QStringLiteral("UPDATE dogdata SET dog_name = NULL WHERE file_num = %1")
                        .arg(numbers[std::size_t(i)]);
                QCOMPARE(onServer() ? TestServer::instance().exec(folder.database(), sql)
                                    : side->exec(sql),
                         QString());
            }
        }
    }

    // What walking every row and comparing its name says.
    QStringList expected;
    // The first row's number is read before the walk, so the lookup can later be shown to leave
    // the cursor on it.
    qint64 firstNumber = -1;
    {
        DogTable table;
        table.Open(folder.path());
        firstNumber = table.Field(0).toLongLong();
        // position counts the rows walked, from 0, after the removals, so it is the same position
        // RowsWithText must report.
        qint64 position = 0;
        while (!table.Eof()) {
            const QVariant name = table.Field(store::NameColumn);
            // A null name never matches, not even the empty text, and the comparison is exact, so
            // "lucky" does not match "Lucky".
            if (!name.isNull() && name.toString() == text) {
                expected << QStringLiteral("%1@%2").arg(table.FieldText(0)).arg(position);
            }
            ++position;
            table.MoveNext();
        }
    }
    QStringList found;
    DogTable table;
    // The table reads only the columns up to and including the name, as walkReadingLeadingColumns
    // shows for two columns.
    table.Open(folder.path(), store::NameColumn + 1);
    for (const store::RowRef& row : table.RowsWithText(store::NameColumn, text)) {
        found << QStringLiteral("%1@%2").arg(row.fileNumber).arg(row.position);
    }
    QCOMPARE(found, expected);
    // The lookup leaves the cursor where it was: on the first row.
    QVERIFY(!table.Eof());
    QCOMPARE(table.Field(0).toLongLong(), firstNumber);
}

void DogTableTest::nameIndexIsMadeByTheFirstWriteNeverByARead() {
    if (onServer()) {
        // A server register has the index from the schema it was made with.
        ProgramFolder folder;
        // The DO block raises an error unless dogdata has an index named store::NameIndex on
        // dog_name, so an empty reply means the index exists.
        QCOMPARE(TestServer::instance().exec(
                     folder.database(),
                     QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_indexes WHERE "
                                    "tablename = 'dogdata' AND indexname = '%1' AND indexdef LIKE "
                                    "'%(dog_name)%') THEN RAISE EXCEPTION 'no index'; END IF; "
                                    "END $$")
                         .arg(QString::fromLatin1(store::NameIndex))),
                 QString());
        return;
    }
    // The LIKE on the stored SQL finds any index on dogdata whose definition mentions dog_name.
    const QString indexQuery =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                       "'dogdata' AND sql LIKE '%dog_name%'");
    // A register laid out now has the index.
    {
        ProgramFolder folder;
        SideConnection side(folder.registerPath());
        QCOMPARE(side.column(indexQuery), QStringList{QString::fromLatin1(store::NameIndex)});
    }
    // A register laid out before the index existed: reads leave it byte for byte as it was.
    ProgramFolder folder;
    addDogs(folder.path(), dogsNamed(QStringLiteral("MLMLM")));
    {
        SideConnection side(folder.registerPath());
        // Dropping the index gives a register like one laid out before the index existed.
        QCOMPARE(side.exec(QStringLiteral("DROP INDEX %1").arg(store::NameIndex)), QString());
        QCOMPARE(side.column(indexQuery), QStringList());
    }
    const QByteArray before = fileBytes(folder.registerPath());
    {
        DogTable table;
        table.Open(folder.path(), store::NameColumn + 1);
        // "MLMLM" holds two Lucky rows.
        QCOMPARE(table.RowsWithText(store::NameColumn, QStringLiteral("Lucky")).size(),
                 std::size_t(2));
        // Walk goes through every row to the end, as the Eof check after it shows, and must write
        // nothing to the file, index included.
        table.Walk(store::NameColumn, [](qint64, QByteArrayView) {});
        QVERIFY(table.Eof());
    }
    QCOMPARE(fileBytes(folder.registerPath()), before);
    // The first write makes it, in the same transaction.
    {
        DogTable table;
        table.Open(folder.path());
        table.AddNew();
        writeDog(table, sampleDog(QStringLiteral("Rex")));
        // The Update is the first write since the index was dropped; the index must exist
        // afterwards and the file must pass the check.
        table.Update();
    }
    SideConnection side(folder.registerPath());
    QCOMPARE(side.column(indexQuery), QStringList{QString::fromLatin1(store::NameIndex)});
    QCOMPARE(integrity(folder.registerPath()), QStringLiteral("ok"));
}

#include "tst_dogtable.moc"
