// What a sale document would be printed without, decided without a window from the dog's full
// record, the day and the register's picture names; the picture names and a dog's history read
// from the register, each in one statement. On both stores.

#include "core/Dates.h"
#include "core/Names.h"
#include "records/DetailsOpening.h"
#include "records/DogTable.h"
#include "records/History.h"
#include "records/SaleCheck.h"
#include "store/Paths.h"
#include "support/Harness.h"

#include <QtTest>

using namespace testing_support;

namespace {

// Due dates are judged against this fixed day. Anything due before it is overdue, and anything due
// on it is not.
const QDate Today(2026, 3, 14);

// A dog with all a buyer's record needs, its picture "own.jpg".
records::DogRecord complete() {
    records::DogRecord dog;
    // The file number 7 is what ties this dog to its own entry in the picture list, kept apart
    // from Rex's 3.
    dog.fileNumber = 7;
    dog.name = QStringLiteral("Bella");
    dog.details.sex = QStringLiteral("Female");
    dog.details.born = QDate(2025, 11, 2);
    dog.details.microchip = QStringLiteral("985112003456789");
    dog.details.buyer = QStringLiteral("Cara Lee");
    dog.details.buyerAddress = QStringLiteral("2 Low Street, York");
    return dog;
}

// n picture names of one picture.
QStringList times(int n, const char* picture) {
    // QStringList's count-and-value constructor repeats one name n times.
    return QStringList(n, QString::fromLatin1(picture));
}

// File numbers from first to last.
QList<int> numbers(int first, int last) {
    // Both ends are included, so numbers(2, 11) gives the ten numbers 2 to 11.
    QList<int> all;
    for (int n = first; n <= last; ++n) {
        all << n;
    }
    return all;
}

// The check's lines about the dog's picture, of all it lists.
QStringList pictureLines(const QStringList& listed) {
    QStringList lines;
    for (const QString& line : listed) {
        // Only the picture warnings start with "Photograph", so missing-detail and overdue lines
        // are left out of these comparisons.
        if (line.startsWith(QLatin1String("Photograph"))) {
            lines << line;
        }
    }
    return lines;
}

records::HealthEntry healthEntry(const char* kind, const char* product, const QDate& given,
                                 const QDate& due) {
    // The fields are filled in order as the given date, kind, product, an empty text, the due date
    // and another empty text.
    return {given,    QString::fromLatin1(kind), QString::fromLatin1(product), QString(), due,
            QString()};
}

} // namespace

class SaleCheckTest : public QObject {
    Q_OBJECT

private slots:
    void listed_data() {
        // "change" picks the edit that listed() makes to the complete dog. "ownPicture" is the
        // dog's picture, "otherPicture" is Rex's picture as file 3, and "listed" holds the lines
        // expected, in order.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("ownPicture");
        QTest::addColumn<QString>("otherPicture");
        QTest::addColumn<QStringList>("listed");
        const QString sameBytes = QStringLiteral("copy.jpg"); // the same bytes as own.jpg
        QTest::newRow("complete") << ""
                                  << "own.jpg"
                                  << "rex.jpg" << QStringList();
        // With the details cleared, the check lists all five missing items in a fixed order: sex,
        // birth date, microchip, buyer's name, buyer's address.
        QTest::newRow("nothing given")
            << "nothing"
            << "own.jpg"
            << "rex.jpg"
            << QStringList{"No sex given", "No date of birth given", "No microchip given",
                           "No buyer's name given", "No buyer's address given"};
        // A name made only of a space counts as not given.
        QTest::newRow("blank buyer") << "blank buyer"
                                     << "own.jpg"
                                     << "rex.jpg" << QStringList{"No buyer's name given"};
        // Rabies fell due the day before Today and DHPPi on 1 January, and Lepto is not due until
        // 2027. The lines follow the order of entry, not the due dates.
        QTest::newRow("two vaccinations overdue, in the order entered")
            << "two overdue"
            << "own.jpg"
            << "rex.jpg"
            << QStringList{
                   "Vaccination Rabies overdue since " + core::ShortDateText(QDate(2026, 3, 13)),
                   "Vaccination DHPPi overdue since " + core::ShortDateText(QDate(2026, 1, 1))};
        // The older "rabies " entry is overdue, but a later Rabies giving covers it even though it
        // differs in case and has a trailing space. It makes no difference that the newer entry
        // comes first.
        QTest::newRow("overdue one given again later, entered first") << "given again"
                                                                      << "own.jpg"
                                                                      << "rex.jpg" << QStringList();
        QTest::newRow("due today") << "due today"
                                   << "own.jpg"
                                   << "rex.jpg" << QStringList();
        // Worming and vet check entries are overdue here, yet only vaccinations are listed.
        QTest::newRow("other kinds overdue") << "other kinds"
                                             << "own.jpg"
                                             << "rex.jpg" << QStringList();
        QTest::newRow("same picture name")
            << ""
            << "rex.jpg"
            << "rex.jpg"
            << QStringList{"Photograph rex.jpg is also the photograph of File_num:3 Rex"};
        // A percent sign in the name must come through unchanged in the line.
        QTest::newRow("same picture name with a percent sign")
            << ""
            << "100%.jpg"
            << "100%.jpg"
            << QStringList{"Photograph 100%.jpg is also the photograph of File_num:3 Rex"};
        // The names differ, but the stub comparer in listed() says own.jpg and copy.jpg are the
        // same picture.
        QTest::newRow("same picture bytes")
            << ""
            << "own.jpg" << sameBytes
            << QStringList{"Photograph own.jpg is the same picture as copy.jpg of File_num:3 Rex"};
        QTest::newRow("both the default picture")
            << "" << QString::fromLatin1(core::name::DefaultPicture)
            << QString::fromLatin1(core::name::DefaultPicture) << QStringList();
        // A name holding a path is neither listed nor compared.
        QTest::newRow("a name that is no picture name") << ""
                                                        << "../rex.jpg"
                                                        << "../rex.jpg" << QStringList();
    }

    void listed() {
        QFETCH(QString, change);
        QFETCH(QString, ownPicture);
        QFETCH(QString, otherPicture);
        QFETCH(QStringList, listed);
        records::DogRecord dog = complete();
        // This refers to the health entries inside dog.details, so the pushes below add to the dog
        // itself.
        std::vector<records::HealthEntry>& health = dog.details.health;
        if (change == QStringLiteral("nothing")) {
            dog.details = records::DogDetails{};
        } else if (change == QStringLiteral("blank buyer")) {
            dog.details.buyer = QStringLiteral(" ");
        } else if (change == QStringLiteral("two overdue")) {
            health.push_back(
                healthEntry("Vaccination", "Rabies", QDate(2025, 3, 13), QDate(2026, 3, 13)));
            health.push_back(
                healthEntry("Vaccination", "DHPPi", QDate(2025, 1, 1), QDate(2026, 1, 1)));
            health.push_back(
                healthEntry("Vaccination", "Lepto", QDate(2026, 1, 1), QDate(2027, 1, 1)));
        } else if (change == QStringLiteral("given again")) {
            health.push_back(
                healthEntry("Vaccination", "Rabies", QDate(2026, 3, 1), QDate(2027, 3, 1)));
            health.push_back(
                healthEntry("Vaccination", "rabies ", QDate(2025, 3, 1), QDate(2026, 3, 1)));
        } else if (change == QStringLiteral("due today")) {
            health.push_back(healthEntry("Vaccination", "Rabies", QDate(2025, 3, 14), Today));
        } else if (change == QStringLiteral("other kinds")) {
            health.push_back(
                healthEntry("Worming", "Drontal", QDate(2025, 3, 1), QDate(2026, 1, 1)));
            health.push_back(healthEntry("Vet check", "", QDate(2025, 3, 1), QDate(2026, 1, 1)));
        }
        // Rex comes first and the dog's own entry second. The check must not report the dog
        // against its own entry.
        const std::vector<records::PictureOf> pictures{{3, QStringLiteral("Rex"), otherPicture},
                                                       {dog.fileNumber, dog.name, ownPicture}};
        int compared = 0;
        // This stub counts its calls. It answers true only for the pair own.jpg and copy.jpg in
        // either order; two equal names make a one-element set and so answer false.
        const records::SamePicture same = [&](const QString& a, const QString& b) {
            ++compared;
            return QSet<QString>{a, b} == QSet<QString>{"own.jpg", "copy.jpg"};
        };
        QCOMPARE(records::SaleCheck(dog, Today, pictures, same), listed);
        // The default picture and a name that is no picture name are never compared.
        if (!store::IsPictureName(ownPicture) ||
            ownPicture == QLatin1String(core::name::DefaultPicture)) {
            // compared stays 0 here because the check makes no byte comparison at all for these
            // two kinds of picture.
            QCOMPARE(compared, 0);
        }
    }

    void shopIsEmpty() {
        // A shop text counts as empty when all of its lines are empty or whitespace, including
        // when there are no lines at all.
        QVERIFY(records::ShopIsEmpty({}));
        QVERIFY(records::ShopIsEmpty({" ", "\n", "", "", ""}));
        // One line with text in it is enough to make the shop text not empty.
        QVERIFY(!records::ShopIsEmpty({"", "", "", "", "Healthy for 14 days"}));
    }

    // The register's picture names, and the pictures' bytes compared in the picture folder.
    void picturesOfTheRegister() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("rex.jpg")),
                                sampleDog(QStringLiteral("Bella"), QStringLiteral("bella.jpg")),
                                sampleDog(QStringLiteral("Max"), QStringLiteral("max.jpg"))});
        // With Max removed, only the two remaining dogs are read, in file-number order.
        removeDog(folder.path(), 3);
        const std::vector<records::PictureOf> pictures = records::ReadPictureNames(folder.path());
        QStringList read;
        for (const records::PictureOf& p : pictures) {
            // The first arg fills %1 with the file number, and the second fills %2 and %3 with the
            // name and the picture.
            read << QStringLiteral("%1 %2 %3").arg(p.fileNumber).arg(p.name, p.picture);
        }
        QCOMPARE(read, QStringList({"1 Rex rex.jpg", "2 Bella bella.jpg"}));

        const QString dogpic = store::PictureFolder(folder.path());
        // Rex's and Bella's pictures are written in one colour, giving the same bytes, while Max's
        // picture is written in another.
        writePicture(dogpic + QStringLiteral("/rex.jpg"), QColor(200, 120, 40));
        writePicture(dogpic + QStringLiteral("/bella.jpg"), QColor(200, 120, 40));
        writePicture(dogpic + QStringLiteral("/max.jpg"), QColor(40, 120, 200));
        const records::SamePicture same = records::SamePictureFiles(folder.path());
        QVERIFY(same(QStringLiteral("rex.jpg"), QStringLiteral("bella.jpg")));
        QVERIFY(!same(QStringLiteral("rex.jpg"), QStringLiteral("max.jpg")));
        // A name with no file behind it compares false.
        QVERIFY(!same(QStringLiteral("rex.jpg"), QStringLiteral("missing.jpg")));
        // A name that holds a path compares false.
        QVERIFY(!same(QStringLiteral("rex.jpg"), QStringLiteral("../dogpic/rex.jpg")));
    }

    // Only the dogs that can share a dog's picture are read for its check, and the check says of
    // them what it says with every dog of the register.
    void picturesSharedWithADog_data() {
        QTest::addColumn<int>("dog");
        QTest::addColumn<QStringList>("read");
        // Dog 1 is read first. Bella shares its bytes under another name, and Ben shares its name.
        QTest::newRow("a name and the bytes shared")
            << 1 << QStringList{"1 Rex rex.jpg", "2 Bella bella.jpg", "3 Ben rex.jpg"};
        QTest::newRow("nothing shared") << 4 << QStringList{"4 Max max.jpg"};
        // Sky shares Snow's picture name, yet only Snow itself is read for the picture this row
        // calls the default one.
        QTest::newRow("the default picture") << 5 << QStringList{"5 Snow snoopy.jpg"};
        // With no such dog, nothing is read.
        QTest::newRow("no such dog") << 9 << QStringList();
    }

    void picturesSharedWithADog() {
        QFETCH(int, dog);
        QFETCH(QStringList, read);
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("rex.jpg")),
                                sampleDog(QStringLiteral("Bella"), QStringLiteral("bella.jpg")),
                                sampleDog(QStringLiteral("Ben"), QStringLiteral("rex.jpg")),
                                sampleDog(QStringLiteral("Max"), QStringLiteral("max.jpg")),
                                sampleDog(QStringLiteral("Snow"), QStringLiteral("snoopy.jpg")),
                                sampleDog(QStringLiteral("Sky"), QStringLiteral("snoopy.jpg"))});
        const QString dogpic = store::PictureFolder(folder.path());
        writePicture(dogpic + QStringLiteral("/rex.jpg"), QColor(200, 120, 40));
        writePicture(dogpic + QStringLiteral("/bella.jpg"), QColor(200, 120, 40));
        writePicture(dogpic + QStringLiteral("/max.jpg"), QColor(40, 120, 200));
        const records::SamePicture same = records::SamePictureFiles(folder.path());
        const std::vector<records::PictureOf> pictures =
            records::ReadPicturesSharedWith(folder.path(), dog, same);
        QStringList got;
        for (const records::PictureOf& p : pictures) {
            got << QStringLiteral("%1 %2 %3").arg(p.fileNumber).arg(p.name, p.picture);
        }
        QCOMPARE(got, read);
        records::DogRecord record = complete();
        record.fileNumber = dog;
        // The narrowed list must lead the check to exactly the lines it gives from the whole
        // register.
        QCOMPARE(records::SaleCheck(record, Today, pictures, same),
                 records::SaleCheck(record, Today, records::ReadPictureNames(folder.path()), same));
    }

    // Of many dogs sharing a dog's picture the check names the first few of each kind by file
    // number and says how many more there are; the dog itself and the default picture are never
    // counted, and the reading before the question reads no more dogs than it names.
    void manyDogsOfOnePicture_data() {
        QTest::addColumn<QStringList>("pictures"); // of file numbers 1, 2, ...
        QTest::addColumn<int>("dog");
        QTest::addColumn<QList<int>>("named");
        QTest::addColumn<int>("more");
        // In these rows at most ten other dogs are named. Here exactly ten others share the
        // picture, so no "more" line is expected.
        QTest::newRow("10 sharing") << times(11, "rex.jpg") << 1 << numbers(2, 11) << 0;
        QTest::newRow("11 sharing") << times(12, "rex.jpg") << 1 << numbers(2, 11) << 1;
        // Dog 6 is skipped among the named. The other 25 sharers, less the 10 named, leave 15
        // more.
        QTest::newRow("25 sharing, the dog among the first")
            << times(26, "rex.jpg") << 6 << (numbers(1, 5) + numbers(7, 11)) << 15;
        QTest::newRow("25 sharing, the dog last")
            << times(26, "rex.jpg") << 26 << numbers(1, 10) << 15;
        // Dogs 6 to 17 have rex.jpg. Dog 6's eleven sharers give 7 to 16 named and one more, and
        // none of the default-picture dogs on either side is counted.
        QTest::newRow("the default picture's dogs around them")
            << (times(5, "snoopy.jpg") + times(12, "rex.jpg") + times(5, "snoopy.jpg")) << 6
            << numbers(7, 16) << 1;
        QTest::newRow("the dog's picture the default one")
            << times(20, "snoopy.jpg") << 3 << QList<int>() << 0;
        QTest::newRow("10 of the same bytes")
            << (times(1, "rex.jpg") + times(10, "bella.jpg")) << 1 << numbers(2, 11) << 0;
        // Files 1 to 3 and 18 to 29 have rex.jpg, and files 4 to 17 have bella.jpg, which has the
        // same bytes. Dog 2 has 14 sharers by name and 14 by bytes. Ten of each kind are named (1,
        // 3 and 18 to 25 by name, 4 to 13 by bytes), and the lines come in file-number order. The
        // four left over of each kind add up to one "more" count of 8.
        QTest::newRow("many of the same name and of the same bytes")
            << (times(3, "rex.jpg") + times(14, "bella.jpg") + times(12, "rex.jpg")) << 2
            << (numbers(1, 1) + numbers(3, 13) + numbers(18, 25)) << 8;
    }

    void manyDogsOfOnePicture() {
        QFETCH(QStringList, pictures);
        QFETCH(int, dog);
        QFETCH(QList<int>, named);
        QFETCH(int, more);
        ProgramFolder folder;
        std::vector<DogRow> dogs;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            // File numbers follow the order of adding, so dog i+1 is named Dog followed by i+1, as
            // the expected lines assume.
            dogs.push_back(sampleDog(QStringLiteral("Dog%1").arg(i + 1), pictures[i]));
        }
        addDogs(folder.path(), dogs);
        const QString dogpic = store::PictureFolder(folder.path());
        // rex.jpg and bella.jpg get identical bytes. No file is written for snoopy.jpg.
        writePicture(dogpic + QStringLiteral("/rex.jpg"), QColor(200, 120, 40));
        writePicture(dogpic + QStringLiteral("/bella.jpg"), QColor(200, 120, 40));
        const records::SamePicture same = records::SamePictureFiles(folder.path());

        const QString own = pictures[dog - 1];
        QStringList expected;
        for (const int n : named) {
            // A sharer with the same name gets the "also the photograph" line, and one with the
            // same bytes under another name gets the "same picture as" line.
            expected << (pictures[n - 1] == own
                             ? QStringLiteral("Photograph %1 is also the photograph of "
                                              "File_num:%2 Dog%2")
                                   .arg(own)
                                   .arg(n)
                             : QStringLiteral("Photograph %1 is the same picture as %2 of "
                                              "File_num:%3 Dog%3")
                                   .arg(own, pictures[n - 1])
                                   .arg(n));
        }
        // The count line appears only when some sharers go unnamed.
        if (more > 0) {
            expected << QStringLiteral("Photograph %1 is also the photograph of %2 more dog(s)")
                            .arg(own)
                            .arg(more);
        }

        // The sale document's opening reads the record together with a reduced picture list, which
        // is checked against the whole register below.
        const records::SaleDocumentOpening opening =
            records::ReadSaleDocumentOpening(folder.path(), dog, same);
        QVERIFY(opening.record);
        QCOMPARE(pictureLines(records::SaleCheck(*opening.record, Today, opening.pictures, same)),
                 expected);
        // The dog itself, and of each kind the dogs named with one more of the dog's picture's
        // name when the dog is not among its first.
        QVERIFY2(opening.pictures.size() <= std::size_t(2 + 2 * records::NamedSharing),
                 qPrintable(QString::number(opening.pictures.size())));

        // The details opening must give the same picture lines from its own reduced list.
        const records::DetailsOpening details =
            records::ReadDetailsOpening(folder.path(), dog, same);
        QVERIFY(details.record);
        QCOMPARE(pictureLines(records::SaleCheck(*details.record, Today, details.pictures, same)),
                 expected);
        QVERIFY(details.pictures.size() <= std::size_t(2 + 2 * records::NamedSharing));

        // Given every dog of the register, the check says the same.
        QCOMPARE(pictureLines(records::SaleCheck(*opening.record, Today,
                                                 records::ReadPictureNames(folder.path()), same)),
                 expected);
    }

    // A dog's history, oldest first, with the sale's price; another dog's rows left out.
    void historyOfADog() {
        ProgramFolder folder;
        records::DogTable table;
        table.Open(folder.path());
        table.AddNew();
        const DogRow row = sampleDog(QStringLiteral("Rex"));
        // Fields 1 to 14 are copied from the sample row; index 0 of the row is not set through the
        // table.
        for (int i = 1; i <= 14; ++i) {
            table.SetField(i, row[std::size_t(i)]);
        }
        // The first Update of a new row is recorded as "saved" with empty detail.
        table.Update(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        table.SetField(core::DescriptionColumn, QStringLiteral("Calm"));
        // An Update after editing the description is recorded as "resaved".
        table.Update(QDateTime(QDate(2026, 3, 11), QTime(9, 0)));
        table.SetField(core::SaleColumn, QStringLiteral("1500"));
        // Setting the sale column is recorded as "sold", with the price as its detail.
        table.Update(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
        // The table is closed before addDogs opens the register again.
        table.Close();
        // Bella's rows come later and must not show in dog 1's history.
        addDogs(folder.path(), {sampleDog(QStringLiteral("Bella"))});
        QStringList read;
        for (const records::HistoryRow& r : records::ReadDogHistory(folder.path(), 1)) {
            // An empty detail leaves a trailing space, as the first two expected lines show.
            read << r.moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + " " + r.kind + " " +
                        records::HistoryKindText(r.kind) + " " + r.detail;
        }
        QCOMPARE(read,
                 QStringList({"2026-03-10 09:00 saved Saved ", "2026-03-11 09:00 resaved Re-saved ",
                              "2026-03-12 09:00 sold Sold 1500"}));
        // A kind with no known text is given back as it is.
        QCOMPARE(records::HistoryKindText(QStringLiteral("something new")),
                 QStringLiteral("something new"));
    }
};

QTEST_MAIN(SaleCheckTest)
#include "tst_salecheck.moc"
