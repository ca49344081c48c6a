// A dog's further photographs without a window: read in order in one statement, written as one
// change with a history row saying what changed, refused when another till changed them or the
// dog is gone, never touching the dog's picture. On both stores.

#include "core/Failure.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/History.h"
#include "records/Photos.h"
#include "support/Harness.h"

#include <QtTest>

using namespace testing_support;

namespace {

// One fixed moment is given to every save in these tests, so no history row depends on the clock.
const QDateTime Moment(QDate(2026, 3, 14), QTime(9, 26, 53));

// Reads the register's photo history rows in event_id order and joins each as "file_num|detail".
// Whole lists are compared, so a test can check every row written and also check that a refused
// save added none.
QStringList photoEvents(const QString& registerPath) {
    QStringList lines;
    for (const auto& row :
         readRows(registerPath, QStringLiteral("SELECT file_num, detail FROM dog_events WHERE "
                                               "kind = 'photos' ORDER BY event_id"))) {
        lines << row[0].toString() + "|" + row[1].toString();
    }
    return lines;
}

} // namespace

class PhotosTest : public QObject {
    Q_OBJECT

private slots:
    // What a change says in its history row.
    void changeDetail_data() {
        // "before" is the list as it was read, "after" is the list being saved, and "detail" is
        // the history text expected for that pair.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("detail");
        // An unchanged list gives empty detail text; the repeated step in addedRemovedAndOrdered
        // relies on this to write no history row.
        QTest::newRow("nothing") << QStringList{"a.jpg"} << QStringList{"a.jpg"} << "";
        QTest::newRow("added") << QStringList{"a.jpg"} << QStringList{"a.jpg", "b.jpg", "c.jpg"}
                               << "added b.jpg, c.jpg";
        QTest::newRow("removed") << QStringList{"a.jpg", "b.jpg"} << QStringList{"b.jpg"}
                                 << "removed a.jpg";
        // When only the order changes, the detail gives the whole new list after "order".
        QTest::newRow("moved") << QStringList{"a.jpg", "b.jpg"} << QStringList{"b.jpg", "a.jpg"}
                               << "order b.jpg, a.jpg";
        // The parts are joined by "; " in the order added, removed, order. Here the kept a.jpg and
        // c.jpg swap places, so the order part appears and lists the whole new list, including the
        // added d.jpg.
        QTest::newRow("all three")
            << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QStringList{"c.jpg", "d.jpg", "a.jpg"}
            << "added d.jpg; removed b.jpg; order c.jpg, d.jpg, a.jpg";
        // After b.jpg is taken out, a.jpg still comes before c.jpg, so no order part is given.
        // Removing a name alone never counts as a move.
        QTest::newRow("a removal shifts none out of order")
            << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QStringList{"a.jpg", "c.jpg"}
            << "removed b.jpg";
    }

    void changeDetail() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, detail);
        QCOMPARE(records::PhotosChangeDetail(before, after), detail);
    }

    // Added, removed and put in order, each change one history row; another dog's photographs
    // and the dog's picture stay as they were; the full record carries them.
    void addedRemovedAndOrdered() {
        // Each test gets its own program folder, so earlier tests leave no rows behind.
        ProgramFolder folder;
        // Rex is given the picture rex.jpg so the end of the test can show that photo saves never
        // touch it.
        const auto dogs = addDogs(folder.path(), {sampleDog("Rex", "rex.jpg"), sampleDog("Bella")});
        QCOMPARE(records::ReadDogPhotos(folder.path(), dogs[0]), QStringList());
        // Bella's one photograph is there to show that saving Rex's list leaves another dog's rows
        // alone.
        QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[1], {}, {"bella2.jpg"}, Moment),
                 records::PhotosSaved::Saved);
        // The steps add three names, remove b.jpg, swap the rest, save the same list again, and
        // then remove them all.
        const QStringList steps[] = {{"a.jpg", "b.jpg", "c.jpg"},
                                     {"a.jpg", "c.jpg"},
                                     {"c.jpg", "a.jpg"},
                                     {"c.jpg", "a.jpg"},
                                     {}};
        // This holds what the last step saved, which is the "before" the next save must match. A
        // different "before" is refused as Changed, as refusedChanges shows.
        QStringList before;
        for (const QStringList& step : steps) {
            QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[0], before, step, Moment),
                     records::PhotosSaved::Saved);
            QCOMPARE(records::ReadDogPhotos(folder.path(), dogs[0]), step);
            // The full record is checked once, on the reordered list, to show that it carries the
            // photographs in saved order.
            if (step == QStringList{"c.jpg", "a.jpg"}) {
                QCOMPARE(records::ReadDogRecord(folder.path(), dogs[0])->photos, step);
            }
            before = step;
        }
        const QString one = QString::number(dogs[0]);
        // Six saves give only five rows because the repeated step wrote none. The final removal
        // lists the names in their stored order, c.jpg and then a.jpg.
        QCOMPARE(photoEvents(folder.registerPath()),
                 QStringList({QString::number(dogs[1]) + "|added bella2.jpg",
                              one + "|added a.jpg, b.jpg, c.jpg", one + "|removed b.jpg",
                              one + "|order c.jpg, a.jpg", one + "|removed c.jpg, a.jpg"}));
        // Once Rex's list is emptied, only Bella's row is left, and its position counts from 1.
        QCOMPARE(readRows(folder.registerPath(), QStringLiteral("SELECT file_num, position, "
                                                                "picture FROM dog_photos")),
                 (std::vector<std::vector<QVariant>>{
                     {QVariant(dogs[1]), QVariant(1), QVariant(QStringLiteral("bella2.jpg"))}}));
        const auto record = records::ReadDogRecord(folder.path(), dogs[0]);
        QCOMPARE(record->picture, QStringLiteral("rex.jpg"));
        QCOMPARE(readRegister(folder.registerPath())[0][store::PictureColumn].toString(),
                 QStringLiteral("rex.jpg"));
        // The history shows the change in words.
        QStringList shown;
        for (const records::HistoryRow& row : records::ReadDogHistory(folder.path(), dogs[0])) {
            if (row.kind == QLatin1String("photos")) {
                // HistoryLine turns a history row into the text shown to the user; an empty string
                // is passed as its second argument.
                shown << records::HistoryLine(row, QString());
            }
        }
        // Rex has four photo rows, one for each step that changed something.
        QCOMPARE(shown.size(), 4);
        QVERIFY2(shown[1].endsWith(QStringLiteral(" Photos changed: removed b.jpg")),
                 qPrintable(shown[1]));
    }

    // A change made on photographs no longer as read, or for a dog gone, writes nothing; a name
    // that cannot be a picture's is refused.
    void refusedChanges_data() {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("another till changed them") << "changed";
        QTest::newRow("the dog is gone") << "gone";
        QTest::newRow("a path for a name") << "path";
    }

    void refusedChanges() {
        QFETCH(QString, refusal);
        ProgramFolder folder;
        const auto dogs = addDogs(folder.path(), {sampleDog("Rex"), sampleDog("Bella")});
        // Rex now has a.jpg, so any later save that claims to start from an empty list is stale.
        QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[0], {}, {"a.jpg"}, Moment),
                 records::PhotosSaved::Saved);
        // This snapshot is taken so the end of the test can prove the refusal wrote no history
        // row.
        const QStringList eventsBefore = photoEvents(folder.registerPath());
        if (refusal == QLatin1String("changed")) {
            // The "before" given is empty, but a.jpg is stored, so the save is refused as Changed.
            QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[0], {}, {"b.jpg"}, Moment),
                     records::PhotosSaved::Changed);
            // Through Dog Details' save too, with nothing of the details written.
            records::DogDetails details;
            // A colour is set so that any write of the details would show when the record is read
            // back.
            details.colour = QStringLiteral("Black");
            const records::PhotosChange photos{{}, {"b.jpg"}};
            // Stale photographs passed with a details save refuse the whole save, not just the
            // photo part.
            QCOMPARE(records::SaveDogDetails(folder.path(), dogs[0], {}, details, Moment, &photos)
                         .outcome,
                     records::DetailsSaved::Changed);
            QCOMPARE(records::ReadDogRecord(folder.path(), dogs[0])->details.colour, QString());
        } else if (refusal == QLatin1String("gone")) {
            // Bella is removed before her save, so the save finds no dog and returns Gone.
            removeDog(folder.path(), dogs[1]);
            QCOMPARE(records::SaveDogPhotos(folder.path(), dogs[1], {}, {"b.jpg"}, Moment),
                     records::PhotosSaved::Gone);
        } else {
            bool refused = false;
            try {
                // The second name holds a path rather than a plain name, so the save throws
                // instead of returning an outcome.
                records::SaveDogPhotos(folder.path(), dogs[0], {"a.jpg"},
                                       {"a.jpg", "../Rivodi.mdb"}, Moment);
            } catch (const core::Failure& failure) {
                // Only a Failure numbered BadColumn counts as the expected refusal; any other
                // Failure leaves refused false.
                refused = failure.number() == core::err::BadColumn;
            }
            QVERIFY(refused);
        }
        // Whatever the refusal, both dogs keep their lists and the history is unchanged.
        QCOMPARE(records::ReadDogPhotos(folder.path(), dogs[0]), QStringList{"a.jpg"});
        QCOMPARE(records::ReadDogPhotos(folder.path(), dogs[1]), QStringList());
        QCOMPARE(photoEvents(folder.registerPath()), eventsBefore);
    }
};

QTEST_MAIN(PhotosTest)
#include "tst_photos.moc"
