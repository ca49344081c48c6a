// Deleted dogs kept in deleted_dogs by the deletion's own transaction, and "Recover Deleted
// Dog..." putting one back: through the real window, the register read with its own connection.
// Runs on both stores; a server register starts here without deleted_dogs, as a register set up
// before the table existed, so that its first deletion makes it there too.

#include "core/Failure.h"
#include "records/DogTable.h"
#include "support/Harness.h"

#include <QApplication>
#include <QRegularExpression>
#include <QtTest>

using namespace testing_support;
using Rows = std::vector<std::vector<QVariant>>;

namespace {

const QString SureToDelete = QStringLiteral("Ary you sure to delete?");
const QString NoDeletedDogs = QStringLiteral("There are no deleted dogs to recover.");
// The fifteen dogdata columns in the order kept() selects them; tests compare a kept row with a
// stored() row plus the moment, so this order must match the column order readRegister returns.
const QString KeptColumns =
    QStringLiteral("file_num,dog_name,height,weight,buy_cost,description,picture,size_class,age,"
                   "breed,kind,country,entry_date,entry_time,sale_price");

// Index 5 is description in the column order of KeptColumns (file_num 0, dog_name 1, height 2,
// weight 3, buy_cost 4, description 5).
DogRow dog(const QString& name, const QString& description) {
    DogRow row = sampleDog(name);
    row[5] = description;
    return row;
}

// The moment a deletion made at local time when is kept as.
QString keptMoment(const QDateTime& when) {
    // Converts to UTC and writes milliseconds and a Z suffix, so the expected text depends on the
    // test machine's time zone; for example, a local 17:45:09 at UTC+1 becomes
    // "2026-03-14T16:45:09.000Z".
    return when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

} // namespace

class RecoverTest : public QObject {
    Q_OBJECT

private:
    // Created anew in init and reset in cleanup; every helper below dereferences it, so they are
    // only usable while a test runs.
    std::unique_ptr<Harness> h;

    QString registerPath() const { return h->folder.registerPath(); }
    Rows stored() const { return readRegister(registerPath()); }
    // The kept copies: the dog's columns, then the moment, in the order they were kept.
    Rows kept() const {
        // The ordering column differs by store: archive_id on the server and SQLite's implicit
        // rowid for the file, so the same query text cannot serve both.
        return readRows(registerPath(),
                        QStringLiteral("SELECT %1,deleted_at FROM deleted_dogs ORDER BY %2")
                            .arg(KeptColumns, onServer() ? QStringLiteral("archive_id")
                                                         : QStringLiteral("rowid")));
    }
    // What the register holds: the file's bytes, or on the server both tables row by row.
    QByteArray snapshot() const {
        // For the file store the raw bytes are compared, so any write to the file shows up as a
        // difference even when the rows read back the same.
        if (!onServer()) {
            return fileBytes(registerPath());
        }
        QByteArray text;
        // kept() is only queried when deleted_dogs exists; otherwise an empty section is written,
        // so a register without the table still gives a stable snapshot.
        for (const Rows& rows : {stored(), hasKeptTable() ? kept() : Rows()}) {
            for (const auto& row : rows) {
                for (const QVariant& v : row) {
                    // A null becomes "<null>" so it differs from an empty string; '|' ends each
                    // value, a newline each row and "--" each table, so a value that moves between
                    // rows or tables changes the text.
                    text += (v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '|';
                }
                text += '\n';
            }
            text += "--\n";
        }
        return text;
    }
    // A trigger that makes the statement `on` (DELETE or INSERT) on table fail with "refused".
    static QString refusingTrigger(const QString& on, const QString& table) {
        if (onServer()) {
            // PostgreSQL needs a trigger function before the trigger, so both statements go in one
            // string; SQLite's RAISE(ABORT) works inside the trigger body. Both versions use the
            // fixed name refuse, so only one such trigger can be installed per register.
            return QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$ BEGIN RAISE EXCEPTION 'refused'; END $$; CREATE TRIGGER "
                                  "refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse()")
                .arg(on, table);
        }
        return QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                              "'refused'); END")
            .arg(on, table);
    }
    bool hasKeptTable() const { return hasTable(registerPath(), QStringLiteral("deleted_dogs")); }

    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Deletes the dog with that file number the way the assistant does: "ALL", its entry, "OK",
    // "Delete", Yes; then back to the find frame.
    void deleteThroughWindow(qint64 fileNumber) {
        Form1& f = *h->form;
        click(f.browsePanel().allButton());
        const QString prefix = QString::number(fileNumber) + QLatin1Char('.');
        int index = -1;
        for (int i = 0; i < f.browsePanel().resultList()->ListCount(); ++i) {
            if (f.browsePanel().resultList()->List(i).startsWith(prefix)) {
                index = i;
            }
        }
        QVERIFY2(index >= 0, "the dog to delete is not listed");
        // The click lands at the centre of the entry's rectangle in viewport coordinates, which
        // selects that entry before OK opens it.
        QTest::mouseClick(f.browsePanel().resultList()->viewport(), Qt::LeftButton, {},
                          f.browsePanel().resultList()->EntryRect(index).center());
        click(f.browsePanel().okButton());
        // The Yes answer is queued before Delete is clicked because the confirmation
        // (SureToDelete) is shown during that click and takes the next scripted answer.
        h->messageBoxes.answers.push_back(toolkit::Answer::Yes);
        click(f.browsePanel().deleteButton());
        // Cancel returns to the find frame, so the next call starts from the same state with the
        // ALL button reachable.
        click(f.browsePanel().cancelButton());
    }

    // Opens "Recover Deleted Dog..." and answers the list with row (or -1, Cancel).
    void recover(int row) {
        // row indexes the list as shown, newest deletion first; the answer is queued before the
        // action fires because the chooser is opened while the action runs.
        h->rowChooser.answers.push_back(row);
        h->form->menus().recoverAction()->trigger();
    }

private slots:
    void init() {
        h = std::make_unique<Harness>();
        // A register laid out before deleted_dogs existed: the first deletion makes it.
        runOnRegister(registerPath(), QStringLiteral("DROP TABLE deleted_dogs"));
        h->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
        // Opens the browse panel whose buttons deleteThroughWindow clicks.
        h->form->menus().showPanelAction()->trigger();
    }

    void cleanup() {
        h.reset();
        // With the harness gone, any window or dialog still visible was left open by the code
        // under test; its object name is put in the failure message.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    // ---- Deleting keeps the row ----------------------------------------------------------

    void deletionKeepsTheRow_data() {
        QTest::addColumn<bool>("tableThere"); // deleted_dogs made by an earlier deletion
        QTest::newRow("first deletion makes the table") << false;
        QTest::newRow("table already there") << true;
    }

    void deletionKeepsTheRow() {
        QFETCH(bool, tableThere);
        // Rex's description holds a comma and quotes, Max's a CRLF line break and Bo's is a null
        // string, so the copy into deleted_dogs is checked against awkward text.
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("Red, \"big\"")),
                                       dog(QStringLiteral("Max"), QStringLiteral("Line\r\nbreak")),
                                       dog(QStringLiteral("Bo"), QString())});
        // A column without a value is kept without a value.
        runOnRegister(registerPath(), QStringLiteral("UPDATE dogdata SET height=NULL WHERE "
                                                     "file_num=%1")
                                          .arg(numbers[1]));
        Rows expectedKept;
        // For the "table already there" row, Bo is deleted first at 08:00 on 1 March, so
        // deleted_dogs exists and holds one row before Max is deleted; the expected kept rows are
        // then Bo followed by Max.
        if (tableThere) {
            h->clock.now = QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0));
            const std::vector<QVariant> first = stored()[2];
            deleteThroughWindow(numbers[2]);
            expectedKept.push_back(first);
            expectedKept.back().push_back(keptMoment(h->clock.now));
        }
        // init dropped deleted_dogs, so it exists here only if the earlier deletion made it.
        QCOMPARE(hasKeptTable(), tableThere);
        Rows before = stored();
        const std::vector<QVariant> max = before[1];
        h->clock.now = QDateTime(QDate(2026, 3, 14), QTime(17, 45, 9));

        deleteThroughWindow(numbers[1]);

        // The prompt label reports the deleted file number, e.g. "File:2Have Delete!!!" for number
        // 2.
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(),
                 QStringLiteral("File:%1Have Delete!!!").arg(numbers[1]));
        // Max is at index 1 in the order stored() reads, so removing that one element must give
        // the rows left after the deletion.
        before.erase(before.begin() + 1);
        QCOMPARE(stored(), before);
        QVERIFY(hasKeptTable());
        expectedKept.push_back(max);
        expectedKept.back().push_back(keptMoment(h->clock.now));
        QCOMPARE(kept(), expectedKept);
        // Column 2 is height, set to NULL above; it must stay null in the copy, and the CRLF in
        // column 5 must come through unchanged.
        QVERIFY(kept().back()[2].isNull());
        QCOMPARE(kept().back()[5].toString(), QStringLiteral("Line\r\nbreak"));
        // dogdata keeps its shape: the fifteen columns and nothing more.
        QCOMPARE(readRows(registerPath(), QStringLiteral("SELECT * FROM dogdata")).front().size(),
                 std::size_t(15));
    }

    void failedDeletionChangesNeitherTable_data() {
        QTest::addColumn<bool>("tableThere");
        QTest::addColumn<QString>("refusal"); // a trigger that makes one step of the deletion fail
        QTest::newRow("removal fails, no table yet")
            << false << refusingTrigger(QStringLiteral("DELETE"), QStringLiteral("dogdata"));
        QTest::newRow("removal fails, table there")
            << true << refusingTrigger(QStringLiteral("DELETE"), QStringLiteral("dogdata"));
        QTest::newRow("keeping fails")
            << true << refusingTrigger(QStringLiteral("INSERT"), QStringLiteral("deleted_dogs"));
    }

    void failedDeletionChangesNeitherTable() {
        QFETCH(bool, tableThere);
        QFETCH(QString, refusal);
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One")),
                                       dog(QStringLiteral("Max"), QStringLiteral("Two")),
                                       dog(QStringLiteral("Bo"), QStringLiteral("Three"))});
        if (tableThere) {
            // Rex is deleted before the refusing trigger is installed, so deleted_dogs exists with
            // one row when the failing deletion starts.
            deleteThroughWindow(numbers[0]);
        }
        runOnRegister(registerPath(), refusal);
        const Rows before = stored();
        const Rows keptBefore = tableThere ? kept() : Rows();
        // Cleared so that only the failing deletion's dialogs are counted: the confirmation, then
        // one error.
        h->messageBoxes.shown.clear();

        deleteThroughWindow(numbers[1]);

        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        QCOMPARE(h->messageBoxes.shown[0].text, SureToDelete);
        const QString error = h->messageBoxes.shown[1].text;
        // The error must hold a whole four-digit number from 3000 to 3999 and the trigger's
        // "refused" text.
        QVERIFY2(error.contains(QRegularExpression(QStringLiteral("\\b3\\d\\d\\d\\b"))) &&
                     error.contains(QStringLiteral("refused")),
                 qPrintable(error));
        // Neither table changes; in the rows without the table, deleted_dogs must still be absent,
        // so creating it must not outlast the failed removal.
        QCOMPARE(stored(), before);
        QCOMPARE(hasKeptTable(), tableThere);
        if (tableThere) {
            QCOMPARE(kept(), keptBefore);
        }
    }

    // ---- The list of deleted dogs ----------------------------------------------------------

    void noDeletedDogs_data() {
        QTest::addColumn<bool>("recoveredAll"); // the table is there but empty
        QTest::newRow("never deleted") << false;
        QTest::newRow("every deleted dog recovered") << true;
    }

    void noDeletedDogs() {
        QFETCH(bool, recoveredAll);
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One"))});
        if (recoveredAll) {
            // Deleting and then recovering the only dog leaves deleted_dogs present but empty.
            deleteThroughWindow(numbers[0]);
            recover(0);
        }
        // The snapshot and the cleared lists are taken after setup, so only what the menu action
        // does is compared.
        const QByteArray file = snapshot();
        h->messageBoxes.shown.clear();
        h->rowChooser.requests.clear();

        h->form->menus().recoverAction()->trigger();

        QCOMPARE(h->messageBoxes.texts(), QStringList{NoDeletedDogs});
        QVERIFY(h->rowChooser.requests.empty());
        // Looking never writes: without a deletion there is still no deleted_dogs table.
        QCOMPARE(hasKeptTable(), recoveredAll);
        QCOMPARE(snapshot(), file);
    }

    void listShowsNewestDeletionFirst() {
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One")),
                                       dog(QStringLiteral("Max"), QStringLiteral("Two")),
                                       dog(QStringLiteral("Bo"), QStringLiteral("Three")),
                                       dog(QStringLiteral("Ана"), QStringLiteral("Four"))});
        // Deleted in the order Max, Ана, Rex, but the expected list is Ана (15 March 09:05:01),
        // Rex (14 March 23:59:59), Max (14 March 10:00:00): sorted by moment, newest first, not by
        // order of deletion. Bo is never deleted and must not appear.
        const std::vector<std::pair<std::size_t, QDateTime>> deletions = {
            {1, QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0))},
            {3, QDateTime(QDate(2026, 3, 15), QTime(9, 5, 1))},
            {0, QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59))},
        };
        for (const auto& [index, when] : deletions) {
            h->clock.now = when;
            deleteThroughWindow(numbers[index]);
        }

        // Cancelling means nothing is recovered, so only the request the chooser received is
        // examined.
        recover(-1);

        QCOMPARE(h->rowChooser.requests.size(), std::size_t(1));
        const ScriptedRowChooser::Request& shown = h->rowChooser.requests[0];
        QCOMPARE(shown.title, QStringLiteral("Recover Deleted Dog"));
        QCOMPARE(shown.headings, (QStringList{QStringLiteral("File number"), QStringLiteral("Name"),
                                              QStringLiteral("Deleted on")}));
        QCOMPARE(shown.acceptCaption, QStringLiteral("Recover"));
        // "Deleted on" is shown as local "yyyy-MM-dd HH:mm:ss", the same clock time that was set,
        // although the moment is kept in UTC.
        const QVector<QStringList> expected = {
            {QString::number(numbers[3]), QStringLiteral("Ана"),
             QStringLiteral("2026-03-15 09:05:01")},
            {QString::number(numbers[0]), QStringLiteral("Rex"),
             QStringLiteral("2026-03-14 23:59:59")},
            {QString::number(numbers[1]), QStringLiteral("Max"),
             QStringLiteral("2026-03-14 10:00:00")},
        };
        QCOMPARE(shown.rows, expected);
    }

    // ---- Recovering ----------------------------------------------------------------------

    void recoverPutsTheRowBack_data() {
        QTest::addColumn<int>("chosen"); // row of the list, newest deletion first
        QTest::newRow("newest deletion") << 0;
        QTest::newRow("in between") << 1;
        QTest::newRow("oldest deletion") << 2;
    }

    void recoverPutsTheRowBack() {
        QFETCH(int, chosen);
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One, \"1\"")),
                                       dog(QStringLiteral("Max"), QStringLiteral("Two\nlines")),
                                       dog(QStringLiteral("Bo"), QString()),
                                       dog(QStringLiteral("Kai"), QStringLiteral("Four")),
                                       dog(QStringLiteral("Uma"), QStringLiteral("Five"))});
        // Kai gets a set sale price and a null weight, so the recovered row must bring back both a
        // value and a null.
        runOnRegister(registerPath(),
                      QStringLiteral("UPDATE dogdata SET sale_price='1500', weight=NULL WHERE "
                                     "file_num=%1")
                          .arg(numbers[3]));
        const Rows original = stored();
        // Deleted oldest first: Max, Kai, Rex; the list shows Rex, Kai, Max.
        const std::vector<std::size_t> deletedOrder = {1, 3, 0};
        for (std::size_t k = 0; k < deletedOrder.size(); ++k) {
            // The minutes 0, 1 and 2 give each deletion its own moment, so the list order is
            // fixed.
            h->clock.now = QDateTime(QDate(2026, 3, 14), QTime(10, int(k), 0));
            deleteThroughWindow(numbers[deletedOrder[k]]);
        }
        // kept() is oldest first while the list is newest first, so list row chosen is kept entry
        // size-1-chosen: chosen 0 gives deletedOrder[2] = 0 (Rex), chosen 2 gives deletedOrder[0]
        // = 1 (Max).
        const std::size_t back = deletedOrder[deletedOrder.size() - 1 - std::size_t(chosen)];
        Rows keptAfter = kept();
        keptAfter.erase(keptAfter.begin() +
                        qsizetype(deletedOrder.size() - 1 - std::size_t(chosen)));
        h->messageBoxes.shown.clear();

        recover(chosen);

        QCOMPARE(h->messageBoxes.texts(),
                 QStringList{QStringLiteral("File_num:%1:Recovered!").arg(numbers[back])});
        Rows expected;
        // Expected rows are the original rows minus those still deleted, kept in their original
        // order, so the recovered dog must reappear in its former place in the order stored()
        // reads.
        for (std::size_t i = 0; i < original.size(); ++i) {
            const bool stillDeleted =
                std::find(deletedOrder.begin(), deletedOrder.end(), i) != deletedOrder.end() &&
                i != back;
            if (!stillDeleted) {
                expected.push_back(original[i]);
            }
        }
        QCOMPARE(stored(), expected); // its own file number and every column as it was
        QCOMPARE(kept(), keptAfter);

        // The assistant finds it again in its place, with its report.
        Form1& f = *h->form;
        click(f.browsePanel().allButton());
        QVERIFY(
            entriesOf(f.browsePanel().resultList())
                .contains(
                    QStringLiteral("%1.%2").arg(numbers[back]).arg(original[back][1].toString())));
    }

    void recoveredDogCanBeDeletedAndRecoveredAgain() {
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One")),
                                       dog(QStringLiteral("Max"), QStringLiteral("Two"))});
        const Rows original = stored();
        deleteThroughWindow(numbers[0]);
        recover(0);
        deleteThroughWindow(numbers[0]);
        // The first recovery removed the first copy, so only the second deletion is kept.
        QCOMPARE(kept().size(), std::size_t(1));

        recover(0);

        QCOMPARE(stored(), original);
        QVERIFY(kept().empty());
        // File numbers are never given twice: the next dog gets a new one.
        const std::vector<qint64> next =
            addDogs(h->folder.path(), {dog(QStringLiteral("New"), QStringLiteral("Three"))});
        // After both dogs are back, the next dog must get the number after Max's, numbers[1] + 1.
        QCOMPARE(next[0], numbers[1] + 1);
    }

    void numberTakenChangesNothing() {
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One")),
                                       dog(QStringLiteral("Max"), QStringLiteral("Two"))});
        deleteThroughWindow(numbers[0]);
        // A register brought back from a backup can hold the number again.
        runOnRegister(
            registerPath(),
            QStringLiteral("INSERT INTO dogdata (file_num, dog_name)%2 VALUES (%1, 'Other')")
                .arg(numbers[0])
                .arg(onServer() ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString()));
        const Rows before = stored();
        const Rows keptBefore = kept();
        h->messageBoxes.shown.clear();

        recover(0);

        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        const QString text = h->messageBoxes.shown[0].text;
        // Recovery must refuse with a single message starting with the taken number, with no
        // success text, and leave both tables as they were.
        QVERIFY2(text.startsWith(
                     QStringLiteral("File_num:%1 is already in the register").arg(numbers[0])),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Recovered!")));
        QCOMPARE(stored(), before);
        QCOMPARE(kept(), keptBefore);
    }

    void cancelChangesNothing() {
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {dog(QStringLiteral("Rex"), QStringLiteral("One"))});
        deleteThroughWindow(numbers[0]);
        const QByteArray file = snapshot();
        h->messageBoxes.shown.clear();

        recover(-1);

        // The chooser is opened once and answered with Cancel; no message follows and the register
        // is unchanged.
        QCOMPARE(h->rowChooser.requests.size(), std::size_t(1));
        QVERIFY(h->messageBoxes.shown.empty());
        QCOMPARE(snapshot(), file);
    }

    void missingRegisterIsReported() {
        QVERIFY(h->folder.removeRegister());

        h->form->menus().recoverAction()->trigger();

        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        const QString text = h->messageBoxes.shown[0].text;
        // The error must hold the code core::err::DatabaseBase + 14 and, depending on the store,
        // the register's name on the server or "was not found" for the file.
        QVERIFY2(text.contains(QString::number(core::err::DatabaseBase + 14)), qPrintable(text));
        QVERIFY2(
            text.contains(onServer() ? h->folder.registerName() : QStringLiteral("was not found")),
            qPrintable(text));
        QVERIFY(h->rowChooser.requests.empty());
        // The recover action must not open the chooser, and must not create the register again.
        QVERIFY(!h->folder.registerExists());
    }
};

QTEST_MAIN(RecoverTest)
#include "tst_recover.moc"
