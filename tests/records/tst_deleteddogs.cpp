// The deleted dogs the register keeps: the copy written with the deletion, the order of the
// list, recovery, and what a deletion or recovery that cannot go through leaves behind. On both
// stores.

#include "core/Failure.h"
#include "records/DogTable.h"
#include "support/Harness.h"

#include <QtTest>

using core::Failure;
using records::DogTable;
using namespace testing_support;
using Rows = std::vector<std::vector<QVariant>>;

namespace {

// Reads every kept copy in one fixed order, archive_id on the server and rowid in the file store,
// so two reads of unchanged rows compare equal element by element.
Rows keptRows(const QString& registerPath) {
    return readRows(registerPath,
                    QStringLiteral("SELECT * FROM deleted_dogs ORDER BY %1")
                        .arg(onServer() ? QStringLiteral("archive_id") : QStringLiteral("rowid")));
}

// What the register holds: the file's bytes, or the rows of a server register.
QByteArray registerState(const QString& registerPath) {
    // On the server the register's lines are joined with newlines and taken as UTF-8; in the file
    // store the raw bytes are used. Either way, two equal states show that nothing in the register
    // changed.
    return onServer() ? registerLines(registerPath).join(QLatin1Char('\n')).toUtf8()
                      : fileBytes(registerPath);
}

// Each deletion goes through a table opened for it alone. A file number that cannot be found
// throws, so the test stops there instead of going on with one dog fewer deleted.
void deleteAt(const QString& folder, qint64 fileNumber, const QDateTime& when) {
    DogTable table;
    table.Open(folder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.Delete(when);
}

} // namespace

// Every slot makes its own ProgramFolder and DogTable, and the class keeps no members, so no slot
// depends on another having run.
class DeletedDogsTest : public QObject {
    Q_OBJECT

private slots:
    // Worked example for "clock set back": Ada is deleted at 12:05, Bo at 12:02 and Cy at 12:09.
    // The newest deletion time comes first, so the list is Cy, Ada, Bo, that is 2, 0, 1, though Bo
    // was deleted after Ada. With equal times the order of deletion decides, latest first.
    void listOrder_data() {
        QTest::addColumn<QList<int>>("minutes"); // deletion of dog i at minute minutes[i]
        QTest::addColumn<QList<int>>("listed");  // the dogs' indexes as the list gives them
        QTest::newRow("in order of deletion") << QList<int>{1, 2, 3} << QList<int>{2, 1, 0};
        QTest::newRow("clock set back") << QList<int>{5, 2, 9} << QList<int>{2, 0, 1};
        QTest::newRow("same moment: the later deletion first")
            << QList<int>{4, 4, 4} << QList<int>{2, 1, 0};
    }

    // Four dogs are added but only the three named in minutes are deleted. The size check
    // therefore also shows that Dot, still on the register, is not listed.
    void listOrder() {
        QFETCH(QList<int>, minutes);
        QFETCH(QList<int>, listed);
        ProgramFolder folder;
        const std::vector<qint64> numbers = addDogs(
            folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy"), sampleDog("Dot")});
        for (qsizetype i = 0; i < minutes.size(); ++i) {
            // The times carry 30 seconds and 250 milliseconds, so the comparison of deletedAt
            // shows that these survive the store too.
            deleteAt(folder.path(), numbers[std::size_t(i)],
                     QDateTime(QDate(2026, 5, 1), QTime(12, minutes[i], 30, 250)));
        }

        DogTable table;
        table.Open(folder.path());
        const std::vector<records::DeletedDog> dogs = table.DeletedDogs();

        QCOMPARE(int(dogs.size()), listed.size());
        for (qsizetype k = 0; k < listed.size(); ++k) {
            const int i = listed[k];
            QCOMPARE(dogs[std::size_t(k)].fileNumber, numbers[std::size_t(i)]);
            // Three names are enough because listed holds only the indexes 0 to 2.
            QCOMPARE(dogs[std::size_t(k)].name, (QStringList{"Ada", "Bo", "Cy"}[i]));
            QCOMPARE(dogs[std::size_t(k)].deletedAt,
                     QDateTime(QDate(2026, 5, 1), QTime(12, minutes[i], 30, 250)));
        }
    }

    // On a register without deleted_dogs, reading the list and recovering must neither create the
    // table nor write anything. Recover answers NotKept rather than failing.
    void readingNeverMakesTheTable() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog("Ada")});
        // A register laid out before the table existed.
        runOnRegister(folder.registerPath(), QStringLiteral("DROP TABLE deleted_dogs"));
        const QByteArray before = registerState(folder.registerPath());

        DogTable table;
        table.Open(folder.path());
        QVERIFY(table.DeletedDogs().empty());
        QVERIFY(table.Recover(1) == DogTable::Recovery::NotKept);
        // Closed before the checks, so what they read includes anything closing might write.
        table.Close();

        QVERIFY(!hasTable(folder.registerPath(), QStringLiteral("deleted_dogs")));
        QCOMPARE(registerState(folder.registerPath()), before);
    }

    // The cursor sits on Bo when another path removes it, and that removal already keeps one copy.
    // Delete must then fail with NoCurrentRow and change neither the register nor the kept copies.
    void rowGoneBehindTheCursorKeepsNothing() {
        ProgramFolder folder;
        const std::vector<qint64> numbers =
            addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
        DogTable table;
        table.Open(folder.path());
        QVERIFY(table.MoveToFileNumber(numbers[1]));
        // Another copy of the program deletes it first.
        removeDog(folder.path(), numbers[1]);
        // Taken after the other removal and before Delete, so they hold exactly what Delete must
        // leave.
        const Rows stored = readRegister(folder.registerPath());
        const Rows kept = keptRows(folder.registerPath());

        // Stays 0 if Delete throws nothing, and the comparison with NoCurrentRow then fails.
        int failure = 0;
        try {
            table.Delete();
        } catch (const Failure& f) {
            failure = f.number();
        }

        QCOMPARE(failure, core::err::NoCurrentRow);
        QCOMPARE(readRegister(folder.registerPath()), stored);
        QCOMPARE(keptRows(folder.registerPath()), kept); // one copy, from the first deletion
        QCOMPARE(kept.size(), std::size_t(1));
    }

    // After Recover the table stands on the recovered row: field 0 is its file number and field 1
    // its name. Recovering the same archive id again answers NotKept, so a kept copy serves only
    // one recovery.
    void recoverLeavesTheCursorOnTheRow() {
        ProgramFolder folder;
        const std::vector<qint64> numbers =
            addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo")});
        // Deleted through another table, so this one learns of the deletion only through
        // DeletedDogs.
        deleteAt(folder.path(), numbers[0], QDateTime::currentDateTime());
        DogTable table;
        table.Open(folder.path());
        const std::vector<records::DeletedDog> dogs = table.DeletedDogs();
        QCOMPARE(dogs.size(), std::size_t(1));

        QVERIFY(table.Recover(dogs[0].archiveId) == DogTable::Recovery::Recovered);

        QCOMPARE(table.Field(0).toLongLong(), numbers[0]);
        QCOMPARE(table.FieldText(1), QStringLiteral("Ada"));
        QVERIFY(table.Recover(dogs[0].archiveId) == DogTable::Recovery::NotKept);
    }
};

// QTEST_MAIN makes the program's main, which runs every private slot. The moc output included
// after it is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DeletedDogsTest)
#include "tst_deleteddogs.moc"
