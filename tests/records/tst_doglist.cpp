// The dog list's reading of the register: any part of any name found ignoring case and accents,
// exact names first, the stock filter, sorting by amounts as numbers, the footer's figures, a
// search index kept by every write, and a register of an older version given its index.

#include "support/Harness.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogListQuery.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "store/Schema.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

using namespace testing_support;
using records::DogTable;
using records::ListColumn;
using records::ListQuery;
using records::Shown;

namespace {

// Every dog is entered at this moment. A dog given a price is saved again one day later, and rows
// report that later moment as soldOn.
const QDateTime Moment(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::LocalTime);

// Every field is text as typed: costs and prices mix "1.500", "250,50" and words such as "ask". An
// empty price leaves the dog in stock.
struct Dog {
    QString name, breed, kind, country, cost, price;
    QString microchip, supplier, buyer;
};

// The test's dogs, by file number 1 to 6.
const std::vector<Dog>& Dogs() {
    // Read as amounts, "1.500" is 1500 and "250,50" is 250.5, which gives the stock value of
    // 1750.5 checked below, while "ask" is no amount. Dogs 3, 5 and 6 have prices and are the sold
    // ones. Dogs 3 and 6 differ only by the accent in the name, and dog 5 is named exactly "bern".
    static const std::vector<Dog> dogs{
        {"BERNIE", "Poodle", "Toy", "France", "1.500", "", "", "", ""},
        {"Rex", "Bernese", "Working", "Switzerland", "250,50", "", "", "Zwinger Müller", ""},
        {"Zoé", "Kleiner Münsterländer", "Gun dog", "Germany", "300", "1,500", "276098106543210",
         "Hof Ährenfeld", "Anna Kowalski"},
        {"Fido", "Munsterlander", "Gun dog", "Germany", "ask", "", "", "", ""},
        {"bern", "Beagle", "Hound", "England", "100", "90.50", "", "", "Bob Stone"},
        {"Zoe", "Husky", "Working", "Canada", "50", "250", "", "", ""},
    };
    return dogs;
}

// Adds the dogs in the order of Dogs(), and the expectations take that order as file numbers 1 to
// 6.
void addDogs(const QString& folder) {
    DogTable table;
    records::OpenDogTable(table, folder);
    for (const Dog& dog : Dogs()) {
        table.AddNew();
        // Fourteen texts go to fields 1 to 14, index i to field i + 1. Field 14, the price, is
        // left empty, so the first Update saves the dog in stock.
        const QStringList fields{dog.name,   "50",        "20",
                                 dog.cost,   "A dog",     "snoopy.jpg",
                                 "Medium",   "2",         dog.breed,
                                 dog.kind,   dog.country, core::ShortDateText(QDate(2026, 3, 14)),
                                 "09:26:53", QString()};
        for (int i = 0; i < fields.size(); ++i) {
            table.SetField(i + 1, fields[i]);
        }
        table.Update(Moment);
        // After Update, field 0 holds the file number that the details are saved under.
        const qint64 fileNumber = table.Field(0).toLongLong();
        // Setting the price and saving again a day later is what makes the dog sold, with soldOn
        // at Moment plus one day.
        if (!dog.price.isEmpty()) {
            table.SetField(14, dog.price);
            table.Update(Moment.addDays(1));
        }
        records::DogDetails details;
        details.microchip = dog.microchip;
        details.supplier = dog.supplier;
        details.buyer = dog.buyer;
        // Dogs with no microchip, supplier or buyer get no details save at all.
        if (details != records::DogDetails()) {
            // The empty DogDetails stands for what was read before, the state of a dog just added.
            // Any outcome but Saved stops the setup with an exception.
            const auto saved =
                records::SaveDogDetails(folder, fileNumber, records::DogDetails(), details, Moment);
            if (saved.outcome != records::DetailsSaved::Saved) {
                throw std::runtime_error("details not saved");
            }
        }
    }
    records::CloseDogTable(table);
}

// Takes up to 100 rows from offset 0, more than the six dogs, so every match is returned in the
// list's order.
QStringList namesOf(const QString& folder, const ListQuery& query) {
    records::DogList list(folder);
    QStringList names;
    for (const records::ListRow& row : list.rows(query, 0, 100)) {
        names << row.name;
    }
    return names;
}

// Lists all dogs, ascending by file number. Each expected list therefore reads: names equal to the
// search first, then the rest by file number.
QStringList found(const QString& folder, const QString& search) {
    return namesOf(folder, ListQuery{search, Shown::All, ListColumn::FileNumber, false});
}

} // namespace

class TestDogList : public QObject {
    Q_OBJECT

private slots:
    // Worked example for "bern": dog 5 is named exactly that and comes first, then BERNIE (file 1)
    // by part of its name and Rex (file 2) by its breed Bernese. "BERN" gives the same, so the
    // exact name is matched ignoring case. "bernese france" finds none, because every word must be
    // found in one dog.
    void findsAnyPartOfAnyName_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"BERNIE", "Rex", "Zoé", "Fido", "bern", "Zoe"};
        QTest::newRow("nothing typed") << QString() << all;
        QTest::newRow("part, exact name first") << "bern" << QStringList{"bern", "BERNIE", "Rex"};
        QTest::newRow("capitals") << "BERN" << QStringList{"bern", "BERNIE", "Rex"};
        QTest::newRow("plain letters find accents")
            << "munsterlander" << QStringList{"Zoé", "Fido"};
        QTest::newRow("accents find plain letters")
            << "Münsterländer" << QStringList{"Zoé", "Fido"};
        QTest::newRow("zoe finds both") << "zoe" << QStringList{"Zoé", "Zoe"};
        QTest::newRow("accented search") << "ZOÉ" << QStringList{"Zoé", "Zoe"};
        QTest::newRow("several words") << "bernese switz" << QStringList{"Rex"};
        QTest::newRow("words in no one dog") << "bernese france" << QStringList{};
        // "0981065" is a run of digits inside Zoé's microchip.
        QTest::newRow("microchip digits") << "0981065" << QStringList{"Zoé"};
        QTest::newRow("buyer's surname") << "kowalski" << QStringList{"Zoé"};
        QTest::newRow("supplier") << "ahrenf" << QStringList{"Zoé"};
        QTest::newRow("supplier with umlaut") << "MÜLLER" << QStringList{"Rex"};
        // Zoé and Fido are the two dogs of kind "Gun dog", so a two-letter word is searched too.
        QTest::newRow("two letters") << "gu" << QStringList{"Zoé", "Fido"};
        QTest::newRow("two letters and a longer word") << "zo germ" << QStringList{"Zoé"};
        // No dog's text holds "b%n" itself. The three expected are exactly the dogs with a b
        // followed later by an n.
        QTest::newRow("wildcards are no wildcards")
            << "b%n" << QStringList{"BERNIE", "Rex", "bern"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
    }

    void findsAnyPartOfAnyName() {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        ProgramFolder folder;
        addDogs(folder.path());
        QCOMPARE(found(folder.path(), search), names);
    }

    // Whatever is typed or pasted finds dogs or none, never an error, and the count says as
    // many: NUL and lone surrogates are left out, and only the first 32 words are looked for.
    void hostileSearchFindsDogsOrNone_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        const QStringList bern{"bern", "BERNIE", "Rex"};
        // A high and a low surrogate. Each is invalid alone; together they make one character
        // outside the first plane, which no dog holds.
        const QChar high(char16_t(0xD83D));
        const QChar low(char16_t(0xDC15));
        QTest::newRow("NUL after a word") << QStringLiteral("bern") + QChar(0) << bern;
        QTest::newRow("NUL inside a word")
            << QStringLiteral("be") + QChar(0) + QStringLiteral("rn") << bern;
        // With its only character left out the search is empty, so all six dogs are listed, as
        // with nothing typed.
        QTest::newRow("NUL alone")
            << QString(QChar(0)) << QStringList{"BERNIE", "Rex", "Zoé", "Fido", "bern", "Zoe"};
        QTest::newRow("lone high surrogate")
            << QStringLiteral("zo") + high + QStringLiteral("e") << QStringList{"Zoé", "Zoe"};
        QTest::newRow("lone low surrogate")
            << QString(low) + QStringLiteral("zoe") << QStringList{"Zoé", "Zoe"};
        QTest::newRow("surrogates the wrong way round")
            << QString(low) + high + QStringLiteral(" bern") << bern;
        QTest::newRow("a whole character beyond the first plane")
            << QString(high) + low << QStringList{};
        // No dog is named the whole text: in the order of the file number.
        const QStringList inOrder{"BERNIE", "Rex", "bern"};
        QTest::newRow("2,000 words")
            << QStringList(2000, QStringLiteral("bern")).join(' ') << inOrder;
        QTest::newRow("2,000 words found in no dog")
            << QStringList(2000, QStringLiteral("xyz")).join(' ') << QStringList{};
        // Worked example: 32 copies of "bern" and then "xyz" make 33 words, so "xyz" is not looked
        // for and the bern dogs are found. With 31 copies, "xyz" is the 32nd word, is looked for,
        // and nothing matches.
        QTest::newRow("a word after the 32nd is not looked for")
            << QStringList(32, QStringLiteral("bern")).join(' ') + QStringLiteral(" xyz")
            << inOrder;
        QTest::newRow("the 32nd word is looked for")
            << QStringList(31, QStringLiteral("bern")).join(' ') + QStringLiteral(" xyz")
            << QStringList{};
        // Two thousand different words, w0 to w1999, exceed the 32 looked for. None of w0 to w31
        // is in any dog, so none is found.
        QStringList manyWords;
        for (int i = 0; i < 2000; ++i) {
            manyWords << QStringLiteral("w%1").arg(i);
        }
        QTest::newRow("2,000 different words") << manyWords.join(' ') << QStringList{};
    }

    // Each search runs sorted by file number and by name. Only the file-number order is checked
    // exactly; sorted by name the same dogs must come, compared as sets. A Failure from the list
    // or its summary ends the test with its description, and the summary's count must equal the
    // expected rows.
    void hostileSearchFindsDogsOrNone() {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        ProgramFolder folder;
        addDogs(folder.path());
        for (const ListColumn sortBy : {ListColumn::FileNumber, ListColumn::Name}) {
            const ListQuery query{search, Shown::All, sortBy, false};
            QStringList shown;
            qint64 counted = -1;
            try {
                records::DogList list(folder.path());
                for (const records::ListRow& row : list.rows(query, 0, 100)) {
                    shown << row.name;
                }
                counted = list.summary(query).dogs;
            } catch (const core::Failure& failure) {
                QFAIL(qPrintable(failure.description()));
            }
            if (sortBy == ListColumn::FileNumber) {
                QCOMPARE(shown, names);
            } else {
                QCOMPARE(QSet<QString>(shown.begin(), shown.end()),
                         QSet<QString>(names.begin(), names.end()));
            }
            QCOMPARE(counted, qint64(names.size()));
        }
    }

    // A page is cut from the whole order: the exact names first, then the file numbers either
    // way, whatever the offset.
    void pagesKeepExactNamesFirst_data() {
        // "bern" matches bern (5), BERNIE (1) and Rex (2). The whole order is bern, BERNIE, Rex
        // ascending and bern, Rex, BERNIE descending. Offset 1 with limit 5 therefore gives BERNIE
        // and Rex, and offset 3 is past the three rows.
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first row") << false << 0 << 1 << QStringList{"bern"};
        QTest::newRow("past the exact name") << false << 1 << 1 << QStringList{"BERNIE"};
        QTest::newRow("across") << false << 0 << 2 << QStringList{"bern", "BERNIE"};
        QTest::newRow("the rest") << false << 1 << 5 << QStringList{"BERNIE", "Rex"};
        QTest::newRow("third row") << false << 2 << 1 << QStringList{"Rex"};
        QTest::newRow("past the end") << false << 3 << 5 << QStringList{};
        QTest::newRow("descending") << true << 0 << 3 << QStringList{"bern", "Rex", "BERNIE"};
        QTest::newRow("descending, second page") << true << 2 << 2 << QStringList{"BERNIE"};
    }

    void pagesKeepExactNamesFirst() {
        QFETCH(bool, descending);
        QFETCH(int, offset);
        QFETCH(int, limit);
        QFETCH(QStringList, names);
        ProgramFolder folder;
        addDogs(folder.path());
        records::DogList list(folder.path());
        QStringList shown;
        for (const records::ListRow& row :
             list.rows(ListQuery{"bern", Shown::All, ListColumn::FileNumber, descending}, offset,
                       limit)) {
            shown << row.name;
        }
        QCOMPARE(shown, names);
    }

    // Sorted by any other column, either way, the dogs named exactly as typed still come first,
    // then the others in that column's order, and a page is cut from that order.
    void exactNamesFirstInEveryOrder_data() {
        // Sorted by cost ascending, bern is followed by Rex at 250.5 and then BERNIE at 1500, the
        // costs read as amounts. Descending gives BERNIE before Rex, and its page from offset 1 is
        // BERNIE, Rex. Breed descending puts Poodle (BERNIE) before Bernese (Rex). Both were
        // entered at one moment and both are in stock, so for entered and status the expected
        // order shows ties in ascending file number in either direction.
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("names");
        const QStringList bern{"bern", "BERNIE", "Rex"};
        QTest::newRow("name") << int(ListColumn::Name) << false << 0 << bern;
        QTest::newRow("breed, descending") << int(ListColumn::Breed) << true << 0 << bern;
        QTest::newRow("cost, descending") << int(ListColumn::Cost) << true << 0 << bern;
        QTest::newRow("cost") << int(ListColumn::Cost) << false << 0
                              << QStringList{"bern", "Rex", "BERNIE"};
        QTest::newRow("status") << int(ListColumn::Status) << false << 0 << bern;
        QTest::newRow("entered") << int(ListColumn::Entered) << false << 0 << bern;
        QTest::newRow("entered, descending") << int(ListColumn::Entered) << true << 0 << bern;
        QTest::newRow("cost, descending, second page")
            << int(ListColumn::Cost) << true << 1 << QStringList{"BERNIE", "Rex"};
    }

    void exactNamesFirstInEveryOrder() {
        QFETCH(int, sortBy);
        QFETCH(bool, descending);
        QFETCH(int, offset);
        QFETCH(QStringList, names);
        ProgramFolder folder;
        addDogs(folder.path());
        records::DogList list(folder.path());
        QStringList shown;
        for (const records::ListRow& row :
             list.rows(ListQuery{"bern", Shown::All, ListColumn(sortBy), descending}, offset, 10)) {
            shown << row.name;
        }
        QCOMPARE(shown, names);
    }

    // The asking prices as stored in the list's rows, and beside the stock's cost its value at
    // asking price: the dogs in stock without one, or with one that is no amount, counted and
    // left out; a sold dog's never counted; a price many dogs share counted for each.
    void askingPricesBesideTheCosts_data() {
        QTest::addColumn<QStringList>("asking"); // "<file number>=<asking price>"
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("column"); // the rows' asking prices, in the list's order
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("without");
        QTest::addColumn<qint64>("unreadable");
        QTest::newRow("every dog in stock priced")
            << QStringList{"1=2.000", "2=900,50", "4=700"} << "" << int(Shown::InStock)
            << QStringList{"2.000", "900,50", "700"} << 3600.5 << qint64(0) << qint64(0);
        // Worked example: the dogs in stock are 1, 2 and 4; dog 3 is sold, so its 1.800 is shown
        // nowhere. Dog 2 has no asking price and dog 4's "a lot" is no amount, each counted once,
        // so the value is dog 1's 2.000 alone, 2000.
        QTest::newRow("one without, one no amount, a sold one")
            << QStringList{"1=2.000", "4=a lot", "3=1.800"} << "" << int(Shown::InStock)
            << QStringList{"2.000", "", "a lot"} << 2000.0 << qint64(1) << qint64(1);
        // With all shown, bern's 80 appears in the column, but bern is sold, so the value is 2000
        // + 900 = 2900.
        QTest::newRow("all shown, a search")
            << QStringList{"1=2.000", "2=900", "5=80"} << "bern" << int(Shown::All)
            << QStringList{"80", "2.000", "900"} << 2900.0 << qint64(0) << qint64(0);
        QTest::newRow("one price shared")
            << QStringList{"1=500", "2=500", "4=500"} << "" << int(Shown::InStock)
            << QStringList{"500", "500", "500"} << 1500.0 << qint64(0) << qint64(0);
    }

    void askingPricesBesideTheCosts() {
        QFETCH(QStringList, asking);
        QFETCH(QString, search);
        QFETCH(int, shown);
        QFETCH(QStringList, column);
        QFETCH(double, value);
        QFETCH(qint64, without);
        QFETCH(qint64, unreadable);
        ProgramFolder folder;
        addDogs(folder.path());
        // Each entry is split at "=" into a file number and the price text.
        for (const QString& given : asking) {
            const qint64 number = given.section(QLatin1Char('='), 0, 0).toLongLong();
            const QString price = given.section(QLatin1Char('='), 1);
            // The details as read are passed back to the save as the previous state.
            const records::DogDetails asRead =
                records::ReadDogRecord(folder.path(), number)->details;
            records::DogDetails details = asRead;
            // A text that is no asking price is saved as "1" through the details, then written
            // over directly in the register below.
            details.askingPrice = records::IsAskingPrice(price) ? price : QStringLiteral("1");
            QCOMPARE(records::SaveDogDetails(folder.path(), number, asRead, details).outcome,
                     records::DetailsSaved::Saved);
            if (!records::IsAskingPrice(price)) {
                // No window stores it, but the register may hold it.
                runOnRegister(folder.registerPath(),
                              QStringLiteral("UPDATE dog_origin SET asking_price = '%1' WHERE "
                                             "file_num = %2")
                                  .arg(price)
                                  .arg(number));
            }
        }
        records::DogList list(folder.path());
        const ListQuery query{search, Shown(shown), ListColumn::FileNumber, false};
        QStringList read;
        for (const records::ListRow& row : list.rows(query, 0, 100)) {
            read << row.askingPrice;
        }
        QCOMPARE(read, column);
        const records::ListSummary summary = list.summary(query);
        QCOMPARE(summary.dogs, qint64(column.size()));
        QCOMPARE(summary.askingValue, value);
        QCOMPARE(summary.withoutAskingPrice, without);
        QCOMPARE(summary.unreadableAskingPrices, unreadable);
        // The column's header is looked up by the AskingPrice column's number.
        QCOMPARE(records::ListColumnNames().value(int(ListColumn::AskingPrice)),
                 QStringLiteral("Asking price"));
    }

    void filtersAndSortsAndSums() {
        ProgramFolder folder;
        addDogs(folder.path());
        const QString path = folder.path();
        // The dogs in stock are those without a price: BERNIE, Rex and Fido. The others are sold.
        QCOMPARE(namesOf(path, ListQuery{QString(), Shown::InStock, ListColumn::FileNumber, false}),
                 (QStringList{"BERNIE", "Rex", "Fido"}));
        QCOMPARE(namesOf(path, ListQuery{QString(), Shown::Sold, ListColumn::FileNumber, false}),
                 (QStringList{"Zoé", "bern", "Zoe"}));
        // "90.50" < "250" < "1,500" as amounts, not as texts.
        QCOMPARE(namesOf(path, ListQuery{QString(), Shown::Sold, ListColumn::Price, false}),
                 (QStringList{"bern", "Zoe", "Zoé"}));
        QCOMPARE(namesOf(path, ListQuery{QString(), Shown::Sold, ListColumn::Price, true}),
                 (QStringList{"Zoé", "Zoe", "bern"}));
        // Dog 5, named exactly "bern", is sold. In stock no exact name comes first, so descending
        // file-number order gives Rex (2), then BERNIE (1).
        QCOMPARE(namesOf(path, ListQuery{"bern", Shown::InStock, ListColumn::FileNumber, true}),
                 (QStringList{"Rex", "BERNIE"}));

        records::DogList list(path);
        const records::ListSummary stock =
            list.summary(ListQuery{QString(), Shown::InStock, ListColumn::FileNumber, false});
        QCOMPARE(stock.dogs, qint64(3));
        QCOMPARE(stock.stockValue, 1750.5); // "1.500" + "250,50"; "ask" is no amount
        QCOMPARE(stock.unreadableCosts, qint64(1));
        // Both "zoe" dogs are sold, so the search counts two dogs and a stock value of 0.
        const records::ListSummary all =
            list.summary(ListQuery{QStringLiteral("zoe"), Shown::All, ListColumn::Name, false});
        QCOMPARE(all.dogs, qint64(2));
        QCOMPARE(all.stockValue, 0.0);

        const auto rows =
            list.rows(ListQuery{"kowalski", Shown::All, ListColumn::Name, false}, 0, 10);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].fileNumber, qint64(3));
        QCOMPARE(rows[0].microchip, QStringLiteral("276098106543210"));
        QCOMPARE(rows[0].supplier, QStringLiteral("Hof Ährenfeld"));
        QCOMPARE(rows[0].buyer, QStringLiteral("Anna Kowalski"));
        QVERIFY(rows[0].sold);
        QCOMPARE(rows[0].price, QStringLiteral("1,500"));
        QCOMPARE(rows[0].entered, QDate(2026, 3, 14));
        // soldOn is the moment of the second save in addDogs, one day after entry.
        QCOMPARE(rows[0].soldOn, Moment.addDays(1));

        // Pages: the rows from an offset on.
        QCOMPARE(list.rows(ListQuery{QString(), Shown::All, ListColumn::FileNumber, false}, 4, 10)
                     .size(),
                 std::size_t(2));
    }

    // Re-saving, deleting, recovering and the details each keep the index in step.
    void everyWriteKeepsTheIndex() {
        ProgramFolder folder;
        addDogs(folder.path());
        const QString path = folder.path();
        DogTable table;
        records::OpenDogTable(table, path);
        // Renaming dog 2 to Ringo must put the new name in the index and take the old one out at
        // once.
        QVERIFY(table.MoveToFileNumber(2));
        table.SetField(1, QStringLiteral("Ringo"));
        table.Update(Moment);
        QCOMPARE(found(path, "ringo"), QStringList{"Ringo"});
        QCOMPARE(found(path, "rex"), QStringList{});

        QVERIFY(table.MoveToFileNumber(2));
        table.Delete(Moment);
        // After Delete the dog is gone from the search.
        QCOMPARE(found(path, "ringo"), QStringList{});
        const auto deleted = table.DeletedDogs();
        QCOMPARE(deleted.size(), std::size_t(1));
        table.Recover(deleted.front().archiveId, Moment);
        records::CloseDogTable(table);
        // After Recover both the name and the supplier from the details (Zwinger Müller, found by
        // "MULLER") are found again, so recovery restores the whole search row.
        QCOMPARE(found(path, "ringo"), QStringList{"Ringo"});
        QCOMPARE(found(path, "MULLER"), QStringList{"Ringo"});

        const auto record = records::ReadDogRecord(path, 1);
        QVERIFY(record.has_value());
        records::DogDetails details = record->details;
        details.colour = QStringLiteral("Café au lait");
        QCOMPARE(records::SaveDogDetails(path, 1, record->details, details, Moment).outcome,
                 records::DetailsSaved::Saved);
        // Dog 1's colour, saved through the details alone, is found ignoring the accent.
        QCOMPARE(found(path, "cafe"), QStringList{"BERNIE"});
    }

    // Each dog's search row holds what the program reads of its texts (however the engine
    // computes it), whether written with the dog or made anew for every dog at once: the texts
    // accent-stripped and case-folded, an amount that cannot be read as none, the entry date.
    void eachSearchRowHoldsTheDogsReadings() {
        ProgramFolder folder;
        addDogs(folder.path());
        const auto rows = [&folder] {
            return readRows(folder.registerPath(),
                            QStringLiteral("SELECT file_num, body, name, cost, price, entered, "
                                           "sold FROM dog_search ORDER BY file_num"));
        };
        const auto expected = [] {
            std::vector<std::vector<QVariant>> wanted;
            qint64 fileNumber = 0;
            for (const Dog& dog : Dogs()) {
                // Nine texts joined by newlines, empty in the fifth and seventh places, are passed
                // through SearchText to give the body the program would store.
                const QString body =
                    QStringList{dog.name,      dog.breed, dog.kind,     dog.country, QString(),
                                dog.microchip, QString(), dog.supplier, dog.buyer}
                        .join(QLatin1Char('\n'));
                // An amount that ReadAmount cannot read, such as "ask", is expected as NULL.
                const auto amount = [](const QString& text) {
                    const std::optional<double> value = core::ReadAmount(text);
                    return value ? QVariant(*value) : QVariant();
                };
                wanted.push_back({++fileNumber, store::SearchText(body),
                                  store::SearchText(dog.name), amount(dog.cost), amount(dog.price),
                                  QStringLiteral("2026-03-14"), dog.price.isEmpty() ? 0 : 1});
            }
            return wanted;
        }();
        // Values are compared by null-ness and as text, so both stores pass whatever types they
        // return for numbers and dates. QCOMPARE inside the lambda returns only from the lambda,
        // which is why currentTestFailed is checked after the first call.
        const auto compare = [&expected](const std::vector<std::vector<QVariant>>& have) {
            QCOMPARE(have.size(), expected.size());
            for (std::size_t r = 0; r < have.size(); ++r) {
                QCOMPARE(have[r].size(), expected[r].size());
                for (std::size_t c = 0; c < have[r].size(); ++c) {
                    const QVariant& is = have[r][c];
                    const QVariant& want = expected[r][c];
                    const QString where = QStringLiteral("dog %1, column %2").arg(r + 1).arg(c);
                    QVERIFY2(is.isNull() == want.isNull(), qPrintable(where));
                    if (!want.isNull()) {
                        QVERIFY2(is.toString() == want.toString(),
                                 qPrintable(where + QStringLiteral(": ") + is.toString() +
                                            QStringLiteral(" instead of ") + want.toString()));
                    }
                }
            }
        };
        compare(rows());
        if (QTest::currentTestFailed()) {
            return;
        }
        // Remaking the index for every dog at once must give the same rows as the writes did, and
        // searching must still work afterwards.
        store::RemakeSearchIndex(folder.path());
        compare(rows());
        QCOMPARE(found(folder.path(), "ahrenfeld"), QStringList{"Zoé"});
    }

    // A register of version 3 (before the index) or of version 5 (the index without the dogs'
    // sale state), as earlier Ziduvos left it, gets its index for every dog, and the list's
    // figures read it.
    void olderRegisterGetsItsIndex_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("version 3") << 3;
        QTest::newRow("version 5") << 5;
    }

    // Exceptions from the setup become a test failure carrying their message. A failed QCOMPARE or
    // QVERIFY inside olderRegister ends only that function.
    void olderRegisterGetsItsIndex() {
        QFETCH(int, version);
        try {
            olderRegister(version);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

private:
    // Builds a full register with the six dogs first, then takes back what later versions add, so
    // the migration has every dog to index.
    void olderRegister(int version) {
        ProgramFolder folder;
        addDogs(folder.path());
        // Without what versions 7 and 8 add.
        QStringList statements{QStringLiteral("DROP TABLE sale_marks"),
                               QStringLiteral("DROP TABLE dog_photos"),
                               QStringLiteral("ALTER TABLE dog_origin DROP COLUMN asking_price"),
                               QStringLiteral("ALTER TABLE shop_details DROP COLUMN currency")};
        if (version == 3) {
            // Without the search index, nor what later versions add.
            for (const char* table : {"dog_search", "sale_documents", "shop_details"}) {
                statements << QStringLiteral("DROP TABLE %1").arg(QLatin1String(table));
            }
        } else if (onServer()) {
            // On the server, version 5 differs from version 6 only by the index lacking the sold
            // column.
            statements << QStringLiteral("ALTER TABLE dog_search DROP COLUMN sold");
        } else {
            // Version 5's index: one FTS5 table holding the texts and the figures.
            statements << QStringLiteral("DROP TABLE dog_search_text")
                       << QStringLiteral("DROP TABLE dog_search")
                       << QStringLiteral("CREATE VIRTUAL TABLE dog_search USING fts5(body, name "
                                         "UNINDEXED, cost UNINDEXED, price UNINDEXED, entered "
                                         "UNINDEXED, tokenize = 'trigram')");
        }
        // The version is recorded in the server's schema table or, in the file store, in SQLite's
        // user_version.
        statements << (onServer()
                           ? QStringLiteral("UPDATE ziduvo_schema SET version = %1").arg(version)
                           : QStringLiteral("PRAGMA user_version = %1").arg(version));
        for (const QString& statement : statements) {
            runOnRegister(folder.registerPath(), statement);
        }
        // RegisterSchemaVersion must report the version just written, MigrateRegister returns the
        // version it started from, and afterwards the register is at SchemaVersion.
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), version);
        QCOMPARE(store::MigrateRegister(folder.path()), version);
        QCOMPARE(store::RegisterSchemaVersion(folder.path()), store::SchemaVersion);
        if (onServer()) {
            // The server's planner has the statistics of the index's texts at once, without
            // waiting for the server to take them: it reads a word's dogs through the trigram
            // index from the first search on.
            records::DogTable t;
            t.OpenForStatements(folder.path());
            QSqlQuery statistics = t.Run(QStringLiteral("SELECT count(*) FROM pg_stats WHERE "
                                                        "tablename = ? AND attname = 'body'"),
                                         {QStringLiteral("dog_search")}, QStringLiteral("test"));
            QVERIFY(statistics.next());
            QCOMPARE(statistics.value(0).toInt(), 1);
            // The query is finished before the table is closed.
            statistics.finish();
            records::CloseDogTable(t);
        }
        // The searches and figures checked on a newly made register must also hold on the migrated
        // one.
        QCOMPARE(found(folder.path(), "bern"), (QStringList{"bern", "BERNIE", "Rex"}));
        QCOMPARE(found(folder.path(), "munsterlander"), (QStringList{"Zoé", "Fido"}));
        QCOMPARE(found(folder.path(), "gu"), (QStringList{"Zoé", "Fido"}));
        records::DogList list(folder.path());
        const records::ListSummary stock =
            list.summary(ListQuery{QString(), Shown::InStock, ListColumn::FileNumber, false});
        QCOMPARE(stock.dogs, qint64(3));
        QCOMPARE(stock.stockValue, 1750.5);
        QCOMPARE(stock.unreadableCosts, qint64(1));
    }
};

QTEST_MAIN(TestDogList)
#include "tst_doglist.moc"
