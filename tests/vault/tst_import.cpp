// The import's data work without a window, on both stores: the program's own export read back
// with the same file numbers, a shop's own file, rows with errors, hostile rows (numbers, files
// imported twice, picture names, NUL, encodings), and an import stopped or failed in the middle
// without using up a file number.

#include "core/Dates.h"
#include "core/Failure.h"
#include "core/PickLists.h"
#include "csv/Reader.h"
#include "csv/Writer.h"
#include "records/DogListQuery.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "store/Schema.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "vault/Export.h"
#include "vault/Import.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtTest>

using namespace testing_support;

namespace {

// Writes the register's export of dataFolder into a memory buffer through vault::WriteDogs and
// returns the bytes, so a test can plan an import from exactly what a file would hold; the third
// argument is the name handed to WriteDogs for that target.
QByteArray exportOf(const QString& dataFolder) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    vault::WriteDogs(dataFolder, buffer, QStringLiteral("the buffer"));
    return buffer.data();
}

// Dogs whose texts a CSV file has to take care of.
std::vector<DogRow> hostileDogs() {
    // Column indexes as the tests below read them: 1 is the name, 4 the buying cost, 5 the notes,
    // 9 the breed, 10 the kind, 11 the country and 14 the sale price. These notes hold a CRLF, a
    // bare LF, a comma and quotes, so in a CSV file the field has to be quoted and runs over
    // several lines.
    DogRow quotes = sampleDog(QStringLiteral("Rex, \"the\" dog"));
    quotes[5] = QStringLiteral("Line one\r\nline two, \"quoted\"\nthree");
    // Each text here opens with a character that can start a spreadsheet formula ('=', '-' or
    // '@'), and the cost is a negative number. The round trip in ownExportComesBackWithItsNumbers
    // requires every one of them back exactly as written.
    DogRow formula = sampleDog(QStringLiteral("=HYPERLINK(\"x\")"));
    formula[9] = QStringLiteral("-Terrier");
    formula[10] = QStringLiteral("@kind");
    formula[4] = QStringLiteral("-12");
    // Cyrillic, Chinese and Danish letters in the name and the country, which no single-byte
    // encoding can hold all at once.
    DogRow foreign = sampleDog(QStringLiteral("Шарик 柴犬 Ærø"));
    foreign[11] = QStringLiteral("Ísland; Ελλάδα");
    // A leading apostrophe in the name, and a sale price of 450 for this dog.
    DogRow sold = sampleDog(QStringLiteral("'Quoted' Bella"));
    sold[14] = QStringLiteral("450");
    // Five dogs in this order. Tests address them by index, so numbers[1] is the formula dog and
    // numbers[4] is "Max".
    return {quotes, formula, foreign, sold, sampleDog(QStringLiteral("Max"))};
}

// Encodes text the way a shop's single-byte file would hold it. A Qt build does not know that
// codec by name in every case, so when the encoder is not valid the text falls back to Latin-1.
QByteArray windows1252(const QString& text) {
    QStringEncoder encoder("Windows-1252");
    if (encoder.isValid()) {
        return encoder.encode(text);
    }
    return text.toLatin1(); // the texts below are Latin-1's as well, bar none
}

// The heading of a file with the register's own fifteen columns, and one row of it: the sample
// dog with that name, keeping that file number (empty for none), with some columns changed.
QByteArray ownHeading() {
    // The heading line ends in CRLF and is UTF-8, like every line dogLine gives, so the two can be
    // joined into one file.
    return (store::DogColumnNames().join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

// Cells are joined with bare commas and no quoting, so the number, the name and the changes must
// hold no comma, quote or line break. The notes become "plain" so the row stays one record on one
// line. Example: dogLine("7", "Kept 7") gives "7,Kept 7," followed by the sample dog's other
// columns and "\r\n".
QByteArray dogLine(const QString& number, const QString& name,
                   const std::vector<std::pair<int, QString>>& changes = {}) {
    DogRow dog = sampleDog(name);
    dog[5] = QStringLiteral("plain");
    // Changes are applied after the notes are set, so a change to column 5 wins over "plain".
    for (const auto& [column, text] : changes) {
        dog[std::size_t(column)] = text;
    }
    // The sample dog's column 0 is dropped and number is put in its place; an empty number leaves
    // that cell empty, which is a row without a file number.
    return (number + QLatin1Char(',') + QStringList(dog.begin() + 1, dog.end()).join(',') +
            QStringLiteral("\r\n"))
        .toUtf8();
}

// A full record with something in every field, hostile texts included.
records::DogDetails fullDetails(const QString& chip) {
    // Every field is filled. The birth date is the leap day 29 February 2024, so a date that
    // exists only in some years must survive the round trip.
    records::DogDetails d;
    d.sex = QString::fromLatin1(records::Female);
    d.born = QDate(2024, 2, 29);
    // A comma and quotes in the colour, a leading '=' in the registration and a line break in the
    // supplier's address: texts a CSV file has to quote or keep as they are.
    d.colour = QStringLiteral("Brindle, \"white\" socks");
    d.microchip = chip;
    d.registration = QStringLiteral("=KC-123");
    d.supplier = QStringLiteral("Zoë's Kennels");
    d.supplierAddress = QStringLiteral("1 Lane\nTown");
    d.supplierPhone = QStringLiteral("+44 1234");
    d.supplierLicence = QStringLiteral("L-77");
    d.acquired = QDate(2025, 1, 3);
    // Three health entries: one with all six parts, one with only a date and a kind, and one with
    // neither date nor kind but only its third text. Empty parts must come back empty and in their
    // places.
    d.health = {
        {QDate(2025, 1, 10), QStringLiteral("Vaccination"), QStringLiteral("DHPPi"),
         QStringLiteral("Dr Ng"), QDate(2026, 1, 10), QStringLiteral("left leg")},
        {QDate(2025, 2, 1), QStringLiteral("Worming"), QString(), QString(), QDate(), QString()},
        {QDate(), QString(), QStringLiteral("Ear drops"), QString(), QDate(), QString()}};
    // A buyer in Cyrillic letters, the first of the buyer's four fields.
    d.buyer = QStringLiteral("Ана Петрова");
    d.buyerAddress = QStringLiteral("2 Road");
    d.buyerPhone = QStringLiteral("555");
    d.buyerEmail = QStringLiteral("ana@example.org");
    return d;
}

} // namespace

// Qt runs each private slot as a test, each on fresh ProgramFolder registers of whichever store
// the harness uses (onServer() tells which). A slot ending in _data feeds rows to the slot of the
// same name, which reads them back with QFETCH.
class VaultImportTest : public QObject {
    Q_OBJECT

private slots:
    // The dogs of these registers and files were entered on a till in American English, as
    // their entry dates and times say ("3/14/26", "9:26:53 AM"); the system's short date format
    // stays the test machine's own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A register holding the hostile dogs, full records, a sale and a gap in its numbers is
    // exported, then imported into an empty register. The result must have the same rows, records,
    // sale moments and export bytes, and a second import must add nothing.
    void ownExportComesBackWithItsNumbers() {
        ProgramFolder from;
        // numbers holds the file numbers the register gave, one per hostile dog, in the order
        // hostileDogs() returns them.
        std::vector<qint64> numbers = addDogs(from.path(), hostileDogs());
        // Full records: every field of one, the microchip only of another.
        QVERIFY(records::SaveDogDetails(from.path(), numbers[0], {},
                                        fullDetails(QStringLiteral("985112345678901")))
                    .outcome == records::DetailsSaved::Saved);
        // numbers[0], the quoted dog, has just been given every field of fullDetails; numbers[2],
        // the foreign dog, gets a microchip only.
        records::DogDetails chipOnly;
        chipOnly.microchip = QStringLiteral("123456789");
        QVERIFY(records::SaveDogDetails(from.path(), numbers[2], {}, chipOnly).outcome ==
                records::DetailsSaved::Saved);
        // A dog sold through the register: its moment of sale goes with it.
        {
            // The sale goes through the table so that Update stores the sale price together with a
            // moment of sale: 14 March 2026 at 9:26.
            records::DogTable table;
            records::OpenDogTable(table, from.path());
            QVERIFY(table.MoveToFileNumber(numbers[4]));
            table.SetField(core::SaleColumn, QStringLiteral("500"));
            table.Update(QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
            records::CloseDogTable(table);
        }
        // A gap in the numbers: the import keeps them as they are.
        removeDog(from.path(), numbers[1]);
        // Read after the removal, so rows is what the import must reproduce exactly.
        const std::vector<std::vector<QVariant>> rows = readRegister(from.registerPath());

        ProgramFolder to;
        // PlanImport only reads and checks the file against the target register; ImportDogs then
        // writes the rows the plan calls ready.
        const QByteArray file = exportOf(from.path());
        vault::ImportPlan plan = vault::PlanImport(to.path(), file);
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("4 dogs ready, 0 with errors, 0 already in the register"));
        QCOMPARE(plan.readyLines, (std::vector<qint64>{2, 8, 10, 12}));
        QVERIFY(vault::ImportDogs(to.path(), plan));
        QCOMPARE(readRegister(to.registerPath()), rows);
        // The full records and the moment of sale came back too.
        QCOMPARE(records::ReadAllDetails(to.path()).details,
                 records::ReadAllDetails(from.path()).details);
        QCOMPARE(records::ReadAllDetails(to.path()).soldAt,
                 records::ReadAllDetails(from.path()).soldAt);
        // Exporting the imported register gives the same bytes, so nothing changed form on the way
        // in, quoting and full records included.
        QCOMPARE(exportOf(to.path()), file);

        // Again: everything is there already.
        plan = vault::PlanImport(to.path(), file);
        // Each of the four rows now matches a dog with its number, so all of them count as already
        // in. ImportDogs with nothing ready still succeeds and leaves the rows as they were.
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("0 dogs ready, 0 with errors, 4 already in the register"));
        QVERIFY(vault::ImportDogs(to.path(), plan));
        QCOMPARE(readRegister(to.registerPath()), rows);

        // The counter stands past the numbers kept: the next dog gets a new one.
        const std::vector<qint64> next = addDogs(to.path(), {sampleDog(QStringLiteral("New"))});
        // The next new dog gets the number after the highest number kept, numbers.back() + 1, just
        // as in the source register, so the import moved the counter past the kept numbers.
        QCOMPARE(next.front(), numbers.back() + 1);
    }

    // A semicolon-separated Windows-1252 file with headings of its own is planned and imported
    // into a register that already holds one dog.
    void aShopsOwnFile() {
        ProgramFolder folder;
        const std::vector<qint64> before =
            addDogs(folder.path(), {sampleDog(QStringLiteral("Old"))});
        // "Calm; quiet" is quoted because it holds the separator. The second row has typographic
        // quotes and accented letters that Windows-1252 encodes as single bytes.
        const QString text = QStringLiteral(
            "Dog Name;Breed;Type;Size;AGE;Country;Height;Weight;Price paid;Notes;Colour\r\n"
            "Bäckerhündin;Épagneul;Family;SMALL;2 years;Österreich;30cm;8kg;€ 250;\"Calm; "
            "quiet\";brown\r\n"
            "Señor;Chihuahua;Toy;TINY;1 year;España;20cm;2kg;150;Small “and” loud;tan\r\n");
        // The bytes go to PlanImport as they are, so the plan itself has to make out both the
        // encoding and the separator.
        vault::ImportPlan plan = vault::PlanImport(folder.path(), windows1252(text));
        QCOMPARE(plan.errors, QStringList());
        // Eleven headings are found. The heading line holds no comma, so splitting at commas would
        // have given one heading; the semicolon is taken as the separator.
        QCOMPARE(plan.headings.size(), qsizetype(11));
        // Each heading's field, in heading order: "Dog Name" 1, "Breed" 9, "Type" 10, "Size" 7,
        // "AGE" 8, "Country" 11, "Height" 2, "Weight" 3, "Price paid" 4, "Notes" 5, and "Colour"
        // 17, a full-record field past the register's columns.
        QCOMPARE(plan.fields, (std::vector<int>{1, 9, 10, 7, 8, 11, 2, 3, 4, 5, 17}));
        QCOMPARE(plan.ready.size(), std::size_t(2));
        QVERIFY(vault::ImportDogs(folder.path(), plan));

        const auto rows = readRegister(folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(3));
        // rows[0] is "Old", so the first imported dog takes the next number, and the imported dogs
        // follow in file order.
        QCOMPARE(rows[1][0].toLongLong(), before.front() + 1);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Bäckerhündin"));
        // The cost is stored as written, euro sign and space included.
        QCOMPARE(rows[1][4].toString(), QStringLiteral("€ 250"));
        QCOMPARE(rows[1][5].toString(), QStringLiteral("Calm; quiet"));
        QCOMPARE(rows[1][6].toString(), QStringLiteral("snoopy.jpg")); // the default picture
        QVERIFY(!rows[1][12].toString().isEmpty());                    // entered now
        // The file has no sale price column, so the sale price is left empty.
        QCOMPARE(rows[1][14].toString(), QString(""));
        QCOMPARE(rows[2][5].toString(), QStringLiteral("Small “and” loud"));
        QCOMPARE(rows[2][11].toString(), QStringLiteral("España"));
        // The Colour column goes into the dog's full record, not into the register row.
        QCOMPARE(records::ReadDogRecord(folder.path(), rows[1][0].toLongLong())->details.colour,
                 QStringLiteral("brown"));
        // The dog list finds the dogs imported, by their names and by their full record.
        records::DogList list(folder.path());
        // "backerhundin" finds Bäckerhündin with accents and case folded. "TAN" finds Señor by the
        // colour in its full record. "Old" finds the dog that was there before. Each search must
        // find exactly one dog.
        for (const char* search : {"backerhundin", "TAN", "Old"}) {
            records::ListQuery query;
            query.search = QString::fromLatin1(search);
            QCOMPARE(list.summary(query).dogs, qint64(1));
        }
    }

    // The search rows an import writes hold what the program reads of each dog's texts, as the
    // rows made anew from the stored dogs do: names and full records folded, costs and prices
    // that are amounts and those that are none, entry dates of the file and of now, sales.
    void importedSearchRowsAreTheDogsReadings_data() {
        // One row per kind of file: a shop's file read through its own headings, and the export of
        // a register whose dogs hold hostile texts.
        QTest::addColumn<bool>("ownExport");
        QTest::newRow("a shop's file") << false;
        QTest::newRow("the register's own export") << true;
    }
    // For each imported dog, the search row the import wrote must equal, column by column, the row
    // RemakeSearchIndex builds afresh from the stored dog.
    void importedSearchRowsAreTheDogsReadings() {
        QFETCH(bool, ownExport);
        QByteArray file;
        ProgramFolder from;
        if (ownExport) {
            std::vector<DogRow> dogs = hostileDogs();
            // Costs and a sale price in several forms: European grouping with a euro sign, words
            // that are no amount, and an English grouped number. This way both the amount case and
            // the no-amount case reach the search rows.
            dogs[0][4] = QStringLiteral("€ 1.250,50");
            dogs[1][4] = QStringLiteral("about 300");
            dogs[3][14] = QStringLiteral("1,250.50");
            const std::vector<qint64> numbers = addDogs(from.path(), dogs);
            QVERIFY(records::SaveDogDetails(from.path(), numbers[0], {},
                                            fullDetails(QStringLiteral("985112345678901")))
                        .outcome == records::DetailsSaved::Saved);
            records::DogDetails someFields;
            // Colour and buyer texts with quotes, a backslash, braces and the word NULL, put only
            // into the full record of numbers[3].
            someFields.colour = QStringLiteral("ÉCRU \"and\" \\ tan");
            someFields.buyer = QStringLiteral("Ærøskøbing {Kennel}, NULL");
            QVERIFY(records::SaveDogDetails(from.path(), numbers[3], {}, someFields).outcome ==
                    records::DetailsSaved::Saved);
            file = exportOf(from.path());
        } else {
            // The third row holds NULL as a name, braces, a backslash, doubled quotes and a dash
            // as notes. Costs and prices mix amounts ("1,500", "1.250,50", "99") with words ("a
            // lot"). "Price paid" is read as the buying cost and "Price" as the sale price.
            file = QStringLiteral(
                       "Dog Name,Breed,Type,Size,AGE,Country,Height,Weight,Price paid,Notes,Price,"
                       "Colour,Chip,Supplier,Buyer\r\n"
                       "Bäckerhündin,Épagneul,Family,SMALL,2,Österreich,30cm,8kg,€ 250,Calm,,"
                       "brown,,Zoë's,\r\n"
                       "Señor,Chihuahua,Toy,TINY,1,España,20cm,2kg,a lot,Loud,\"1,500\","
                       "\"tan, \"\"white\"\"\",123456789,,Ана\r\n"
                       "NULL,{a},\"b\\c\",BIG,3,\"x\"\"y\",1m,9kg,\"1.250,50\",-,99,,,,\r\n")
                       .toUtf8();
        }
        ProgramFolder folder;
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), file);
        QCOMPARE(plan.errors, QStringList());
        QVERIFY(!plan.ready.empty());
        QVERIFY(vault::ImportDogs(folder.path(), plan));
        const QString sql = QStringLiteral("SELECT file_num, body, name, cost, price, entered, "
                                           "sold FROM dog_search ORDER BY file_num");
        const auto written = readRows(folder.registerPath(), sql);
        // The import writes one search row per dog it imports. ORDER BY file_num lines up the
        // written rows with the remade ones.
        QCOMPARE(written.size(), plan.ready.size());
        store::RemakeSearchIndex(folder.path());
        const auto remade = readRows(folder.registerPath(), sql);
        QCOMPARE(written.size(), remade.size());
        for (std::size_t r = 0; r < written.size(); ++r) {
            for (std::size_t c = 0; c < written[r].size(); ++c) {
                const QString where = QStringLiteral("row %1, column %2: %3 instead of %4")
                                          .arg(r)
                                          .arg(c)
                                          .arg(written[r][c].toString(), remade[r][c].toString());
                // Nulls are checked on their own because toString() gives an empty text both for a
                // null and for an empty value, and the two cases must not differ.
                QVERIFY2(written[r][c].isNull() == remade[r][c].isNull(), qPrintable(where));
                QVERIFY2(written[r][c].toString() == remade[r][c].toString(), qPrintable(where));
            }
        }
        if (ownExport) {
            // The own export keeps its numbers, so the search rows written on import must also
            // equal those the source register holds for the same numbers.
            QCOMPARE(written, readRows(from.registerPath(), sql));
        }
    }

    // A file with five kinds of bad row among three good ones. Each bad row is named with its line
    // and left out, and the good rows are imported.
    void rowsWithErrorsAreListedAndLeftOut() {
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))}).front();
        const qint64 gone = addDogs(folder.path(), {sampleDog(QStringLiteral("Gone"))}).front();
        // gone is now a deleted dog kept for recovery, so a file may not reuse its number.
        removeDog(folder.path(), gone);
        DogRow dog = sampleDog(QStringLiteral("x"));
        // Notes of one line keep each record on one line, so the line numbers below count rows.
        dog[5] = QStringLiteral("One line");
        // Builds a 15-column row from number, name and the sample dog's columns 2 to 14, with
        // column 9, the breed, replaced. csv::AppendField quotes each cell as needed.
        auto line = [&](const QString& number, const QString& name, const QString& breed) {
            QStringList cells{number, name};
            for (int c = 2; c < 15; ++c) {
                cells << (c == 9 ? breed : dog[std::size_t(c)]);
            }
            for (QString& cell : cells) {
                QString field;
                csv::AppendField(field, cell);
                cell = field;
            }
            return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        };
        const QString heading = store::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        const QString text = heading + line("", "Good", "Pug")            // line 2
                             + line("", "", "Pug")                        // 3: no name
                             + line(QString::number(rex), "Rex", "Boxer") // 4: not Rex's row
                             + line(QString::number(gone), "Gone", "Pug") // 5: deleted number
                             + line("", "Also good", "")                  // 6: no breed
                             + line("77", "Kept", "Pug")                  // 7: its number kept
                             + line("x7", "Bad", "Pug")                   // 8
                             + line("", "Last", "Pug");                   // 9
        vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(
            plan.errors,
            (QStringList{"Line 3: no name",
                         QStringLiteral("Line 4: File_num:%1 differs from the register").arg(rex),
                         QStringLiteral("Line 5: File_num:%1 was given to a dog since deleted; "
                                        "recover it first")
                             .arg(gone),
                         "Line 6: no breed",
                         "Line 8: File_num 'x7' is not a file number: a whole number from 1 to "
                         "999,999,999"}));
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("3 dogs ready, 5 with errors, 0 already in the register"));
        QCOMPARE(plan.readyLines, (std::vector<qint64>{2, 7, 9}));
        QVERIFY(vault::ImportDogs(folder.path(), plan));
        // Example: 77 is kept, so Good and Last, in file order, get 78 and 79, even though Good
        // comes before the kept row in the file.
        const auto rows = readRegister(folder.registerPath());
        QStringList names;
        for (const auto& row : rows) {
            names << QStringLiteral("%1 %2").arg(row[0].toLongLong()).arg(row[1].toString());
        }
        // The new dogs get numbers after every number the file keeps.
        QCOMPARE(names,
                 (QStringList{QStringLiteral("%1 Rex").arg(rex), "77 Kept", "78 Good", "79 Last"}));
    }

    // A shop's file with full-record columns under names of its own. Each line's errors are named,
    // and the ready lines' full records are stored as read.
    void fullRecordErrorsByLine() {
        ProgramFolder folder;
        const std::vector<qint64> numbers = addDogs(
            folder.path(), {sampleDog(QStringLiteral("Rex")), sampleDog(QStringLiteral("Gone"))});
        // Both dogs get microchips. Gone is then deleted, and its microchip must still count as
        // given.
        for (const auto& [number, chip] :
             {std::pair{numbers[0], "985112345678901"}, std::pair{numbers[1], "250269600000001"}}) {
            records::DogDetails d;
            d.microchip = QString::fromLatin1(chip);
            QVERIFY(records::SaveDogDetails(folder.path(), number, {}, d).outcome ==
                    records::DetailsSaved::Saved);
        }
        removeDog(folder.path(), numbers[1]);
        const auto before = readRegister(folder.registerPath());

        // A shop's own file with its own names for the full record's columns.
        QString text = QStringLiteral("Name,Size,Age,Breed,Kind,Country,Height,Weight,Cost,"
                                      "Notes,Chip,DOB,Gender,Vaccinations,Date sold\r\n");
        // The ten register columns of each row, with the name put in by arg. Each entry of rows
        // gives the name up to its first comma, then the five cells Chip, DOB, Gender,
        // Vaccinations and Date sold.
        const QString dog = QStringLiteral("%1,BIG,2,Pug,Toy,Wales,20cm,6kg,100,Calm,");
        const QStringList rows{
            "Good,985 1123 4567 8902,2024-03-14,m,2025-01-10 Vaccination: DHPPi,", // 2
            "Bad date,,31/02/2024,,,",                                             // 3
            "Taken,985112345678901,,,,",                                           // 4
            "Deleted's,250 269 600 000 001,,,,",                                   // 5
            "Twice,985112345678902,,,,",                                           // 6
            "Short chip,12345,,,,",                                                // 7
            "Odd,,,Dog,2025-13-01 Worming,",                                       // 8
            "Sold,,,female,,2025-05-02 10:30",                                     // 9
            "Not sold,,,,,yesterday",                                              // 10
            ",,,,,",                                                               // 11
            "Long chip,1234567890123456,,,,",                                      // 12
            // A date in the system's short date format.
            QStringLiteral("Short date,,%1,,,").arg(core::ShortDateText(QDate(2024, 3, 14)))};
        QVERIFY(core::ShortDateText(QDate(2024, 3, 14)) != QStringLiteral("2024-03-14"));
        for (const QString& row : rows) {
            const qsizetype comma = row.indexOf(QLatin1Char(','));
            // Example: "Sold,,,female,,2025-05-02 10:30" splits at its first comma. "Sold" fills
            // the ten columns, and ",,female,,2025-05-02 10:30" follows "Calm," to give an empty
            // chip and birth date, "female", no health entries and the moment of sale.
            text += dog.arg(row.left(comma)) + row.mid(comma + 1) + QStringLiteral("\r\n");
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.errors,
                 (QStringList{
                     "Line 3: Date of birth '31/02/2024' is not a date",
                     QStringLiteral("Line 4: microchip 985112345678901 already given to "
                                    "File_num:%1 Rex")
                         .arg(numbers[0]),
                     QStringLiteral("Line 5: microchip 250269600000001 already given to "
                                    "File_num:%1 Gone")
                         .arg(numbers[1]),
                     "Line 6: microchip 985112345678902 already given on line 2",
                     "Line 7: Microchip '12345' is not a microchip number: it has 9 to 15 digits",
                     "Line 8: Sex 'Dog' is neither Male nor Female",
                     "Line 8: Health entries '2025-13-01' is not a date",
                     "Line 10: Sold on 'yesterday' is not a date and time", "Line 11: no name",
                     "Line 12: Microchip '1234567890123456' is not a microchip number: it has 9 "
                     "to 15 digits"}));
        QCOMPARE(plan.readyLines, (std::vector<qint64>{2, 9, 13}));
        QVERIFY(vault::ImportDogs(folder.path(), plan));

        const auto after = readRegister(folder.registerPath());
        QCOMPARE(after.size(), before.size() + 3);
        // Maps name to number, so the dogs can be found by name whatever numbers they got.
        std::map<QString, qint64> numberOf;
        for (const auto& row : after) {
            numberOf[row[1].toString()] = row[0].toLongLong();
        }
        const qint64 good = numberOf.at(QStringLiteral("Good"));
        const std::optional<records::DogRecord> read = records::ReadDogRecord(folder.path(), good);
        QVERIFY(read);
        // The spaced microchip is stored as its digits only.
        QCOMPARE(read->details.microchip, QStringLiteral("985112345678902"));
        QCOMPARE(read->details.born, QDate(2024, 3, 14));
        // "m" is read as "Male", as "female" on the Sold line is read as "Female" below.
        QCOMPARE(read->details.sex, QStringLiteral("Male"));
        // "2025-01-10 Vaccination: DHPPi" gives one entry: the date, the kind before the colon and
        // the text after it, with the other three parts empty.
        QCOMPARE(read->details.health,
                 (std::vector<records::HealthEntry>{{QDate(2025, 1, 10),
                                                     QStringLiteral("Vaccination"),
                                                     QStringLiteral("DHPPi"),
                                                     {},
                                                     {},
                                                     {}}}));
        // Good had no sale date, so no moment of sale is stored for it.
        QVERIFY(!read->soldAt.isValid());
        const std::optional<records::DogRecord> sold =
            records::ReadDogRecord(folder.path(), numberOf.at(QStringLiteral("Sold")));
        QCOMPARE(sold->details.sex, QStringLiteral("Female"));
        QCOMPARE(sold->soldAt, QDateTime(QDate(2025, 5, 2), QTime(10, 30)));
        QCOMPARE(records::ReadDogRecord(folder.path(), numberOf.at(QStringLiteral("Short date")))
                     ->details.born,
                 QDate(2024, 3, 14));
    }

    // A shop's column of asking prices: each read as an amount and kept as written, an empty
    // cell as none, a text that is no amount an error of its line.
    void askingPricesOfAShopsFile() {
        ProgramFolder folder;
        QString text = QStringLiteral("Name,Size,Age,Breed,Kind,Country,Height,Weight,Cost,"
                                      "Notes,Asking\r\n");
        const QString dog = QStringLiteral("%1,BIG,2,Pug,Toy,Wales,20cm,6kg,100,Calm,%2\r\n");
        // Quoted so the comma stays inside one cell. The price is stored as written, grouping
        // included.
        text += dog.arg(QStringLiteral("Grouped"), QStringLiteral("\"1,250.50\""));
        text += dog.arg(QStringLiteral("None"), QString());
        text += dog.arg(QStringLiteral("Words"), QStringLiteral("ask me"));
        // The spaces around the amount are trimmed, so the price is stored as "900".
        text += dog.arg(QStringLiteral("Blanks"), QStringLiteral(" 900 "));
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.errors, QStringList{"Line 4: Asking price 'ask me' is not an amount"});
        QCOMPARE(plan.readyLines, (std::vector<qint64>{2, 3, 5}));
        QVERIFY(vault::ImportDogs(folder.path(), plan));
        QStringList asking;
        for (const qint64 number : {1, 2, 3}) {
            const std::optional<records::DogRecord> read =
                records::ReadDogRecord(folder.path(), number);
            QVERIFY(read);
            asking << read->name + QLatin1Char('=') + read->details.askingPrice;
        }
        QCOMPARE(asking, (QStringList{"Grouped=1,250.50", "None=", "Blanks=900"}));
        // The same file again adds nothing.
        const vault::ImportPlan again = vault::PlanImport(folder.path(), text.toUtf8());
        // All three match, the dog with no asking price included, so the second plan finds nothing
        // to add.
        QCOMPARE(again.alreadyIn, qint64(3));
        QVERIFY(again.ready.empty());
    }

    // Rows go many to a statement on a server: across those statements and between rows
    // without a number, each number is kept, the new dogs get the numbers after every number
    // the file keeps, and a Cancel amid the rows still writes nothing.
    void keptNumbersAroundNewDogs() {
        // Builds a one-line row from the sample dog with plain notes, keeping the given number, or
        // none for an empty text.
        const auto line = [](const QString& number, const QString& name) {
            DogRow dog = sampleDog(name);
            dog[5] = QStringLiteral("plain");
            return number + QStringLiteral(",") +
                   QStringList(dog.begin() + 1, dog.end()).join(',') + QStringLiteral("\r\n");
        };
        QString text = store::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        QStringList expected;
        // Kept numbers 10 to 239, that is 230 rows, come before the first new dog; 300 to 305 come
        // after it.
        for (int n = 10; n < 240; ++n) {
            text += line(QString::number(n), QStringLiteral("Kept %1").arg(n));
            expected << QStringLiteral("%1 Kept %1").arg(n);
        }
        text += line(QString(), QStringLiteral("New one"));
        for (int n = 300; n < 306; ++n) {
            text += line(QString::number(n), QStringLiteral("Kept %1").arg(n));
            expected << QStringLiteral("%1 Kept %1").arg(n);
        }
        text += line(QString(), QStringLiteral("New two"));
        // New dogs take the numbers after the highest kept, 305, in file order: New one gets 306
        // and New two 307.
        expected << QStringLiteral("306 New one") << QStringLiteral("307 New two");

        ProgramFolder cancelled;
        const auto before = readRegister(cancelled.registerPath());
        const vault::ImportPlan stopped = vault::PlanImport(cancelled.path(), text.toUtf8());
        // The callback gets the count written so far. Returning false once it reaches 150 cancels
        // the import: ImportDogs returns false and the register stays as it was.
        QVERIFY(!vault::ImportDogs(cancelled.path(), stopped,
                                   [](qint64 written) { return written < 150; }));
        QCOMPARE(readRegister(cancelled.registerPath()), before);

        ProgramFolder folder;
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        // 238 rows in all: 236 with kept numbers and two new.
        QCOMPARE(plan.ready.size(), std::size_t(expected.size()));
        QVERIFY(vault::ImportDogs(folder.path(), plan));
        QStringList names;
        for (const auto& row : readRegister(folder.registerPath())) {
            names << QStringLiteral("%1 %2").arg(row[0].toLongLong()).arg(row[1].toString());
        }
        QCOMPARE(names, expected);
        // The dog list counts every imported dog, so the list sees the same rows the register
        // holds.
        QCOMPARE(
            records::DogList(folder.path())
                .summary({QString(), records::Shown::All, records::ListColumn::FileNumber, false})
                .dogs,
            qint64(expected.size()));
    }

    // The full records and sales of many dogs go many to a statement on a server: every one
    // arrives with its own dog, across the statements and the rows left after them.
    void fullRecordsOfManyDogs() {
        ProgramFolder folder;
        QString text = QStringLiteral("Name,Size,Age,Breed,Kind,Country,Height,Weight,Cost,Notes,"
                                      "Chip,Gender,Vaccinations,Date sold\r\n");
        constexpr int Dogs = 230;
        // Example: i = 29 gives microchip 985000000000029, Female, a first health entry on
        // 2025-01-02 (1 + 29 % 28 = 2), and no sale, since 29 % 3 is 2.
        for (int i = 0; i < Dogs; ++i) {
            // The health cell is quoted because it holds a bare line feed between two entries.
            // Only every third row has a moment of sale.
            text += QStringLiteral("Dog %1,BIG,2,Pug,Toy,Wales,20cm,6kg,100,Calm,%2,%3,"
                                   "\"2025-01-%4 Vaccination: DHPPi\n2025-02-01 Worming\",%5\r\n")
                        .arg(i)
                        .arg(985000000000000 + i)
                        .arg(i % 2 == 0 ? "Male" : "Female")
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .arg(i % 3 == 0 ? QStringLiteral("2025-05-02 10:30") : QString());
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(plan.ready.size(), std::size_t(Dogs));
        QVERIFY(vault::ImportDogs(folder.path(), plan));

        const records::AllDetails all = records::ReadAllDetails(folder.path());
        QCOMPARE(all.details.size(), std::size_t(Dogs));
        for (const auto& row : readRegister(folder.registerPath())) {
            const qint64 number = row[0].toLongLong();
            // "Dog 29".mid(4) is "29", so i is recovered from the name, and each dog's record is
            // checked against the values its own row was given.
            const int i = row[1].toString().mid(4).toInt();
            const records::DogDetails& d = all.details.at(number);
            QCOMPARE(d.microchip, QString::number(985000000000000 + i));
            QCOMPARE(d.sex, QString::fromLatin1(i % 2 == 0 ? "Male" : "Female"));
            QCOMPARE(d.health.size(), std::size_t(2));
            QCOMPARE(d.health[0].date, QDate(2025, 1, 1 + i % 28));
            QCOMPARE(all.soldAt.count(number), std::size_t(i % 3 == 0 ? 1 : 0));
        }
    }

    // A Cancel partway through leaves the register exactly as it was before the import.
    void anImportStoppedInTheMiddleWritesNothing() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        const auto before = readRegister(folder.registerPath());
        QString text = store::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        // Fifty rows without a number, so each of them would take a new number.
        for (int i = 0; i < 50; ++i) {
            DogRow dog = sampleDog(QStringLiteral("Dog %1").arg(i));
            dog[5] = QStringLiteral("plain");
            text +=
                QStringLiteral(",") + QStringList(dog.begin() + 1, dog.end()).join(',') + "\r\n";
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.ready.size(), std::size_t(50));
        qint64 told = 0;
        // The callback stops the import once 20 are written. told being 20 afterwards shows the
        // callback was not called again after it said stop.
        QVERIFY(!vault::ImportDogs(folder.path(), plan, [&](qint64 written) {
            told = written;
            return written < 20; // Cancel on the twentieth dog
        }));
        QCOMPARE(told, qint64(20));
        QCOMPARE(readRegister(folder.registerPath()), before);
    }

    // A write that fails partway, on a server or on disk, throws core::Failure and leaves neither
    // rows nor a used-up number behind.
    void aFailureInTheMiddleWritesNothing() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        const auto before = readRegister(folder.registerPath());
        QString text = store::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        for (int i = 0; i < 400; ++i) {
            DogRow dog = sampleDog(QStringLiteral("Dog %1").arg(i));
            // 400 rows with 2000 bytes of notes each, some 800,000 bytes in all: more than either
            // failure below lets through.
            dog[5] = QString(2000, QLatin1Char('x'));
            text +=
                QStringLiteral(",") + QStringList(dog.begin() + 1, dog.end()).join(',') + "\r\n";
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.ready.size(), std::size_t(400));
        try {
            if (onServer()) {
                // The server goes away half way.
                vault::ImportDogs(folder.path(), plan, [&](qint64 written) {
                    // The callback always returns true; stopping the server at 200 written makes
                    // the writing itself fail.
                    if (written == 200) {
                        TestServer::instance().stop();
                    }
                    return true;
                });
            } else {
                // The disk fills half way.
                const FileSizeLimit limit(QFileInfo(folder.registerPath()).size() + 400 * 1000);
                vault::ImportDogs(folder.path(), plan);
            }
            // Reached only if ImportDogs returned, whatever it returned; the import has to throw
            // instead.
            QFAIL("the import did not fail");
        } catch (const core::Failure& failure) {
            // The failure carries a description.
            QVERIFY(!failure.description().isEmpty());
        }
        if (onServer()) {
            // The server is restarted before readRegister, which needs it.
            TestServer::instance().start();
        }
        // The rows are as before, and the next dog below gets the number after the last existing
        // row, so no number was given out.
        QCOMPARE(readRegister(folder.registerPath()), before);
        // Nor was a file number used up.
        QCOMPARE(addDogs(folder.path(), {sampleDog(QStringLiteral("Next"))}).front(),
                 before.back()[0].toLongLong() + 1);
    }

    // "Cancel" on the last row: nothing is written, and the register gives the number it would
    // have given before, whether the rows keep numbers, take new ones, or both.
    void aCancelledImportGivesNoNumber_data() {
        // Rows with only new dogs, only kept numbers up to the highest allowed, and the two mixed.
        QTest::addColumn<QStringList>("numbers"); // each row's file number, empty for none
        QTest::newRow("new dogs") << QStringList{"", "", ""};
        QTest::newRow("kept numbers") << QStringList{"5000", "999999999"};
        QTest::newRow("kept numbers and new dogs") << QStringList{"", "5000", "", "7000", ""};
    }

    // The Cancel comes on the last row, after every row was handed over, so told equals the row
    // count.
    void aCancelledImportGivesNoNumber() {
        QFETCH(QStringList, numbers);
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))}).front();
        const auto before = readRegister(folder.registerPath());
        QByteArray file = ownHeading();
        for (const QString& number : numbers) {
            // Each row is named after its number, for example "Dog 5000", or "Dog " when it has
            // none.
            file += dogLine(number, QStringLiteral("Dog %1").arg(number));
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), file);
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(plan.ready.size(), std::size_t(numbers.size()));
        const qint64 last = qint64(numbers.size());
        qint64 told = 0;
        // The callback returns false only once all rows are written, the latest moment a Cancel
        // can come.
        QVERIFY(!vault::ImportDogs(folder.path(), plan, [&](qint64 written) {
            told = written;
            return written < last;
        }));
        QCOMPARE(told, last);
        QCOMPARE(readRegister(folder.registerPath()), before);
        // Rex's number plus one: neither the new dogs nor the kept numbers, up to 999999999, moved
        // the counter.
        QCOMPARE(addDogs(folder.path(), {sampleDog(QStringLiteral("Next"))}).front(), rex + 1);
    }

    // A Cancel after more rows than go in one statement on a server (a thousand): the rows of
    // the statements already run are undone with the rest, and no number is used up.
    void aCancelAfterManyRowsWritesNothing() {
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))}).front();
        const auto before = readRegister(folder.registerPath());
        QByteArray file = ownHeading();
        for (int i = 0; i < 2100; ++i) {
            // Every third row (i = 0, 3, 6 and so on) is new, and the others keep 5000 + i. Kept
            // numbers 5001, 5002, 5004 and onward are mixed through the file with 700 new rows.
            file += dogLine(i % 3 == 0 ? QString() : QString::number(5000 + i),
                            QStringLiteral("Dog %1").arg(i));
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), file);
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(plan.ready.size(), std::size_t(2100));
        qint64 told = 0;
        QVERIFY(!vault::ImportDogs(folder.path(), plan, [&](qint64 written) {
            told = written;
            // The Cancel comes at 1500 rows, past the first thousand-row statement.
            return written < 1500;
        }));
        QCOMPARE(told, qint64(1500));
        QCOMPARE(readRegister(folder.registerPath()), before);
        // The list counts only Rex, so the search rows of the statements already run were undone
        // as well.
        QCOMPARE(
            records::DogList(folder.path())
                .summary({QString(), records::Shown::All, records::ListColumn::FileNumber, false})
                .dogs,
            qint64(1));
        QCOMPARE(addDogs(folder.path(), {sampleDog(QStringLiteral("Next"))}).front(), rex + 1);
    }

    // One file of hostile rows after another, each planned and imported on a register with
    // dogs, deleted dogs and numbers given before: what the plan says, what is written, and
    // the number the register gives next.
    void hostileRows_data() {
        QTest::addColumn<int>("dogsBefore");            // "Dog 1", "Dog 2", ... saved first
        QTest::addColumn<QByteArray>("importedBefore"); // a file imported first
        QTest::addColumn<QList<qint64>>("deleted");     // deleted then, kept for recovery
        QTest::addColumn<QList<qint64>>("restored");    // gone as a backup restored leaves them
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("after"); // the register: "<number> <name>"
        QTest::addColumn<qint64>("next");       // the number the next dog gets

        // Builds the text PlanSummary gives for these three counts.
        const auto summary = [](int ready, int errors, int already) {
            return QStringLiteral("%1 dogs ready, %2 with errors, %3 already in the register")
                .arg(ready)
                .arg(errors)
                .arg(already);
        };
        const QString notNumber = QStringLiteral("Line %1: File_num '%2' is not a file number: "
                                                 "a whole number from 1 to 999,999,999");
        // qint64's largest value, one past 999,999,999, zero, a negative, a fraction and an
        // exponent are each named as not a file number. Only New is ready, and it takes 2, after
        // Dog 1.
        QTest::newRow("huge and odd numbers")
            << 1 << QByteArray() << QList<qint64>{} << QList<qint64>{}
            << ownHeading() + dogLine("9223372036854775807", "Huge") +
                   dogLine("1000000000", "Big") + dogLine("0", "Zero") + dogLine("-3", "Minus") +
                   dogLine("3.5", "Half") + dogLine("1e3", "Thousand") + dogLine("", "New")
            << QStringList{notNumber.arg(2).arg("9223372036854775807"),
                           notNumber.arg(3).arg("1000000000"),
                           notNumber.arg(4).arg("0"),
                           notNumber.arg(5).arg("-3"),
                           notNumber.arg(6).arg("3.5"),
                           notNumber.arg(7).arg("1e3")}
            << summary(1, 6, 0) << QStringList{"1 Dog 1", "2 New"} << qint64(3);
        // A file may keep 999999999, the highest number allowed. The new dog then gets 1000000000
        // and the next dog 1000000001, numbers no file could give.
        QTest::newRow("the highest number kept")
            << 1 << QByteArray() << QList<qint64>{} << QList<qint64>{}
            << ownHeading() + dogLine("", "New") + dogLine("999999999", "Top") << QStringList{}
            << summary(2, 0, 0) << QStringList{"1 Dog 1", "999999999 Top", "1000000000 New"}
            << qint64(1000000001);
        // Kept 3 and 7 lie past Dogs 1 and 2. The new rows get 8 and 9, after 7, in file order.
        QTest::newRow("kept numbers around new rows")
            << 2 << QByteArray() << QList<qint64>{} << QList<qint64>{}
            << ownHeading() + dogLine("", "New A") + dogLine("3", "Kept 3") + dogLine("", "New B") +
                   dogLine("7", "Kept 7")
            << QStringList{} << summary(4, 0, 0)
            << QStringList{"1 Dog 1", "2 Dog 2", "3 Kept 3", "7 Kept 7", "8 New A", "9 New B"}
            << qint64(10);
        // Dogs 1 to 3 exist. Dog 1 is deleted for recovery, and dog 3 is removed from dogdata as a
        // restored backup would leave it. Number 3 is refused as given before and 1 as a deleted
        // dog's; 4, past the highest given, is kept, and New gets 5.
        QTest::newRow("numbers given before a restore")
            << 3 << QByteArray() << QList<qint64>{1} << QList<qint64>{3}
            << ownHeading() + dogLine("3", "Again") + dogLine("1", "Deleted") +
                   dogLine("4", "Four") + dogLine("", "New")
            << QStringList{"Line 2: File_num:3 was given by the register before; leave the "
                           "number out to get a new one",
                           "Line 3: File_num:1 was given to a dog since deleted; recover it first"}
            << summary(2, 2, 0) << QStringList{"2 Dog 2", "4 Four", "5 New"} << qint64(6);
        // Two rows without numbers, imported first in some rows below and then planned again.
        const QByteArray twoDogs = ownHeading() + dogLine("", "Alpha") + dogLine("", "Beta");
        // On Dog 1's register, the first import gives Alpha 2 and Beta 3. The second import finds
        // both dogs by their contents.
        QTest::newRow("a second import without numbers")
            << 1 << twoDogs << QList<qint64>{} << QList<qint64>{} << twoDogs << QStringList{}
            << summary(0, 0, 2) << QStringList{"1 Dog 1", "2 Alpha", "3 Beta"} << qint64(4);
        // Alpha 1 and Beta 2 are imported, then 1 is deleted. Alpha in the file is named as that
        // deleted dog, and Beta counts as already in.
        QTest::newRow("a second import of a dog deleted since")
            << 0 << twoDogs << QList<qint64>{1} << QList<qint64>{} << twoDogs
            << QStringList{"Line 2: the same as File_num:1 Alpha, a deleted dog; recover it "
                           "instead of importing it"}
            << summary(0, 1, 1) << QStringList{"2 Beta"} << qint64(3);
        // Beta with breed Boxer matches no dog, so it is new and gets 3 beside the first Beta.
        QTest::newRow("a second import, one dog changed in the file since")
            << 0 << twoDogs << QList<qint64>{} << QList<qint64>{}
            << ownHeading() + dogLine("", "Alpha") +
                   dogLine("", "Beta", {{core::BreedColumn, "Boxer"}})
            << QStringList{} << summary(1, 0, 1) << QStringList{"1 Alpha", "2 Beta", "3 Beta"}
            << qint64(4);
        const QString notPicture =
            QStringLiteral("Line %1: Picture '%2' is not a picture name: a file name of at most "
                           "255 bytes without / or \\, not . or ..");
        // A name that climbs up, one from the root, one with a backslash, "..", and one of 256
        // bytes (252 x's and ".jpg") are all refused; "fine.jpg" is kept.
        QTest::newRow("picture names")
            << 0 << QByteArray() << QList<qint64>{} << QList<qint64>{}
            << ownHeading() + dogLine("", "Up", {{core::PictureColumn, "../../etc/passwd"}}) +
                   dogLine("", "Root", {{core::PictureColumn, "/etc/passwd"}}) +
                   dogLine("", "Back", {{core::PictureColumn, "..\\x.jpg"}}) +
                   dogLine("", "Dots", {{core::PictureColumn, ".."}}) +
                   dogLine("", "Long", {{core::PictureColumn, QString(252, 'x') + ".jpg"}}) +
                   dogLine("", "Fine", {{core::PictureColumn, "fine.jpg"}})
            << QStringList{notPicture.arg(2).arg("../../etc/passwd"),
                           notPicture.arg(3).arg("/etc/passwd"), notPicture.arg(4).arg("..\\x.jpg"),
                           notPicture.arg(5).arg(".."),
                           notPicture.arg(6).arg(QString(252, 'x') + ".jpg")}
            << summary(1, 5, 0) << QStringList{"1 Fine"} << qint64(2);
        // A day-month date with month 13 and a time of 25:61 are refused. An ISO date and time,
        // and the system's short date, are read.
        QTest::newRow("entry dates and times")
            << 0 << QByteArray() << QList<qint64>{} << QList<qint64>{}
            << ownHeading() + dogLine("", "Bad date", {{core::EntryDateColumn, "31.13.2026"}}) +
                   dogLine("", "Bad time", {{core::EntryTimeColumn, "25:61:00"}}) +
                   dogLine("", "ISO",
                           {{core::EntryDateColumn, "2026-03-14"},
                            {core::EntryTimeColumn, "09:26:53"}}) +
                   dogLine("", "Short",
                           {{core::EntryDateColumn, core::ShortDateText(QDate(2026, 3, 14))}})
            << QStringList{"Line 2: Entry date '31.13.2026' is not a date",
                           "Line 3: Entry time '25:61:00' is not a time"}
            << summary(2, 2, 0) << QStringList{"1 ISO", "2 Short"} << qint64(3);
        // The NUL in the name is dropped, so "Re", NUL, "x" is stored as "Rex". A leading NUL in
        // the breed does not make the row an error.
        QTest::newRow("NUL") << 0 << QByteArray() << QList<qint64>{} << QList<qint64>{}
                             << ownHeading() +
                                    dogLine("", QStringLiteral("Re") + QChar(u'\0') + "x",
                                            {{core::BreedColumn, QString(QChar(u'\0')) + "Pug"}})
                             << QStringList{} << summary(1, 0, 0) << QStringList{"1 Rex"}
                             << qint64(2);
        // A UTF-8 byte order mark followed by Windows-1252 bytes. The name still comes back as
        // "Müller €", so the mark does not lead the reader to misread the bytes after it.
        QTest::newRow("UTF-8 mark, then Windows-1252")
            << 0 << QByteArray() << QList<qint64>{} << QList<qint64>{}
            << QByteArray("\xef\xbb\xbf") +
                   windows1252(QString::fromUtf8(ownHeading() + dogLine("", "Müller €")))
            << QStringList{} << summary(1, 0, 0) << QStringList{"1 Müller €"} << qint64(2);
        // The same row in UTF-16, little- and big-endian, each with its byte order mark.
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            QStringEncoder utf16(encoding, QStringEncoder::Flag::WriteBom);
            const QByteArray bytes =
                utf16.encode(QString::fromUtf8(ownHeading() + dogLine("", "Шарик Müller")));
            QTest::addRow("UTF-16 %s", encoding == QStringConverter::Utf16LE ? "LE" : "BE")
                << 0 << QByteArray() << QList<qint64>{} << QList<qint64>{} << bytes << QStringList{}
                << summary(1, 0, 0) << QStringList{"1 Шарик Müller"} << qint64(2);
        }
    }

    // The register is built step by step: saved dogs, an earlier import, deletions, then numbers
    // removed outright. The row's file is then planned and imported, and the plan, the register
    // and the next number are checked.
    void hostileRows() {
        QFETCH(int, dogsBefore);
        QFETCH(QByteArray, importedBefore);
        QFETCH(QList<qint64>, deleted);
        QFETCH(QList<qint64>, restored);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, errors);
        QFETCH(QString, summary);
        QFETCH(QStringList, after);
        QFETCH(qint64, next);

        ProgramFolder folder;
        std::vector<DogRow> dogs;
        for (int i = 1; i <= dogsBefore; ++i) {
            dogs.push_back(sampleDog(QStringLiteral("Dog %1").arg(i)));
        }
        // With dogsBefore at 0 the list is empty.
        addDogs(folder.path(), dogs);
        // An earlier import, when given, must plan without errors and import, so that the later
        // plan sees its dogs as already in.
        if (!importedBefore.isEmpty()) {
            const vault::ImportPlan first = vault::PlanImport(folder.path(), importedBefore);
            QCOMPARE(first.errors, QStringList());
            QVERIFY(vault::ImportDogs(folder.path(), first));
        }
        // removeDog leaves the dog deleted and kept for recovery.
        for (const qint64 number : deleted) {
            removeDog(folder.path(), number);
        }
        // Removing the row from dogdata outright leaves the number given but held by no dog,
        // deleted or live.
        for (const qint64 number : restored) {
            runOnRegister(folder.registerPath(),
                          QStringLiteral("DELETE FROM dogdata WHERE file_num = %1").arg(number));
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), file);
        QCOMPARE(plan.errors, errors);
        QCOMPARE(vault::PlanSummary(plan), summary);
        // A Failure from ImportDogs means the plan called a row ready that the register would not
        // take. It becomes a test failure carrying the description.
        try {
            QVERIFY(vault::ImportDogs(folder.path(), plan));
        } catch (const core::Failure& failure) {
            QFAIL(qPrintable(QStringLiteral("What the plan called ready was not imported: %1")
                                 .arg(failure.description())));
        }
        QStringList names;
        for (const auto& row : readRegister(folder.registerPath())) {
            names << QStringLiteral("%1 %2").arg(row[0].toLongLong()).arg(row[1].toString());
        }
        QCOMPARE(names, after);
        // The next number shows where the import left the counter.
        QCOMPARE(addDogs(folder.path(), {sampleDog(QStringLiteral("Next"))}).front(), next);
    }

    // A stock list without the kind and the country, and with a row that leaves the size class
    // empty: the values given fill what is lacking, a row's own value stays, and each ready row
    // names what was filled in.
    void fillValuesFillWhatTheFileLacks() {
        // Filling in missing fields from values the user gives.
        ProgramFolder folder;
        const QString text =
            QStringLiteral("Name,Breed,Size,Age,Height,Weight,Cost price,Notes,Colour\r\n"
                           "Bella,Pug,SMALL-DOG,1year old,20cm,6kg,250,Loud,fawn\r\n"
                           "Max,Boxer,,2year old,60cm,30kg,400,Calm,brown\r\n"
                           "Zora,Beagle,LARGE-DOG,3year old,40cm,12kg,300,,tan\r\n");
        // Without fill values, every row lacks at least the kind and the country, so none is
        // ready.
        const vault::ImportPlan lacking = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(lacking.ready.size(), std::size_t(0));
        QCOMPARE(lacking.withErrors, qint64(3));
        // toFill lists every field some row lacks, in this order: notes (Zora), size class (Max),
        // then kind and country (all three rows).
        QCOMPARE(lacking.toFill, (std::vector<int>{core::DescriptionColumn, core::SizeClassColumn,
                                                   core::KindColumn, core::CountryColumn}));
        // Of the fields Bella lacks, the error names the kind first.
        QCOMPARE(lacking.errors.first(), QStringLiteral("Line 2: no kind"));

        // The country has spaces around it and is stored trimmed as "England".
        const vault::FillValues fills{{core::KindColumn, QStringLiteral("Family-dog")},
                                      {core::CountryColumn, QStringLiteral(" England ")},
                                      {core::SizeClassColumn, QStringLiteral("MEDIUM-DOG")},
                                      {core::DescriptionColumn, QStringLiteral("From the list")}};
        // The empty braces leave the fields to be found from the headings, as in the plan without
        // fills.
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8(), {}, fills);
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("3 dogs ready, 0 with errors, 0 already in the register; 3 of "
                                "them with fields filled in"));
        QCOMPARE(plan.toFill, lacking.toFill); // still offered, to be changed
        // For each ready row, the fields filled in it: Bella gets kind and country, Max the size
        // class as well, Zora the notes as well.
        QCOMPARE(plan.readyFilled,
                 (std::vector<std::vector<int>>{
                     {core::KindColumn, core::CountryColumn},
                     {core::SizeClassColumn, core::KindColumn, core::CountryColumn},
                     {core::KindColumn, core::CountryColumn, core::DescriptionColumn}}));
        QVERIFY(vault::ImportDogs(folder.path(), plan));

        const auto rows = readRegister(folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(3));
        QStringList stored;
        for (const auto& row : rows) {
            stored << QStringList{row[1].toString(), row[4].toString(),  row[5].toString(),
                                  row[7].toString(), row[10].toString(), row[11].toString()}
                          .join(QLatin1Char('|'));
        }
        // A row's own size class and notes stay. Only empty or missing fields take the fill
        // values.
        QCOMPARE(stored, (QStringList{"Bella|250|Loud|SMALL-DOG|Family-dog|England",
                                      "Max|400|Calm|MEDIUM-DOG|Family-dog|England",
                                      "Zora|300|From the list|LARGE-DOG|Family-dog|England"}));

        // The same file with the same values again adds nothing.
        const vault::ImportPlan again = vault::PlanImport(folder.path(), text.toUtf8(), {}, fills);
        // The filled-in values are part of what is matched, so all three rows count as already in.
        QCOMPARE(vault::PlanSummary(again),
                 QStringLiteral("0 dogs ready, 0 with errors, 3 already in the register"));
    }

    // Each row is a fill value the import refuses, with the exact refusal text.
    void fillValuesRefused_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // The refusal lists the entry panel's kinds, joined by ", ".
        const QString kinds = core::Kinds().join(QStringLiteral(", "));
        QTest::newRow("no kind of the list")
            << core::KindColumn << "Family"
            << QStringLiteral("Kind cannot be filled with 'Family': it is none of the entry "
                              "panel's choices (%1)")
                   .arg(kinds);
        // "family-dog" differs from "Family-dog" only in letter case, and it is refused.
        QTest::newRow("letter case counts")
            << core::KindColumn << "family-dog"
            << QStringLiteral("Kind cannot be filled with 'family-dog': it is none of the entry "
                              "panel's choices (%1)")
                   .arg(kinds);
        // A value of spaces only counts as nothing.
        QTest::newRow("blank") << core::KindColumn << "  "
                               << QStringLiteral("Kind cannot be filled with nothing");
        // The name is never fillable, whatever its value.
        QTest::newRow("the name")
            << core::NameColumn << "Rex"
            << QStringLiteral("Name cannot be filled in: the import fills only the fields the "
                              "entry panel asks for, and never the name");
    }

    // A value the entry panel would not offer fills nothing: it is named, and the rows that
    // lack the field stay errors.
    void fillValuesRefused() {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        ProgramFolder folder;
        const QString text =
            QStringLiteral("Name,Breed,Size,Age,Height,Weight,Cost price,Notes,Country\r\n"
                           "Bella,Pug,SMALL-DOG,1year old,20cm,6kg,250,Loud,Wales\r\n");
        const vault::ImportPlan plan =
            vault::PlanImport(folder.path(), text.toUtf8(), {}, {{field, value}});
        QCOMPARE(vault::FillRefusal(field, value), refusal);
        // The refusal comes first in plan.errors, before the line errors. It fills nothing, so
        // Bella still lacks a kind.
        QCOMPARE(plan.errors, (QStringList{refusal, QStringLiteral("Line 2: no kind")}));
        QCOMPARE(plan.ready.size(), std::size_t(0));
        // Planning writes nothing to the register.
        QVERIFY(readRegister(folder.registerPath()).empty());
    }

    // Fill choices are the entry panel's own lists, and only the fields the panel asks for can be
    // filled.
    void fillChoicesAreTheEntryPanels() {
        QCOMPARE(vault::FillChoices(core::KindColumn), core::Kinds());
        QCOMPARE(vault::FillChoices(core::CountryColumn), core::Countries());
        QCOMPARE(vault::FillChoices(core::SizeClassColumn), core::SizeClasses());
        // Age offers 21 choices; height has none, because it is typed as text.
        QCOMPARE(vault::FillChoices(core::AgeColumn).size(), qsizetype(21));
        QCOMPARE(vault::FillChoices(core::HeightColumn), QStringList()); // typed as text
        QVERIFY(!vault::IsFillable(core::NameColumn));
        QVERIFY(!vault::IsFillable(core::SaleColumn));
        QVERIFY(vault::IsFillable(core::BreedColumn));
    }

    // Headings in any letter case, or with dots, are read as fields: the register's own column
    // names, and other words for cost, acquisition date, supplier, colour, microchip, birth date,
    // sex and asking price. "Price" alone is the sale price, and an unknown heading gives an empty
    // field name.
    void headings_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("field");
        QTest::newRow("own") << "buy_cost"
                             << "Buying cost";
        QTest::newRow("dog name") << "Dog Name"
                                  << "Name";
        QTest::newRow("price paid") << "PRICE PAID"
                                    << "Buying cost";
        QTest::newRow("purchase price") << "Purchase price"
                                        << "Buying cost";
        QTest::newRow("cost price") << "Cost price"
                                    << "Buying cost";
        QTest::newRow("buying price") << "Buying price"
                                      << "Buying cost";
        QTest::newRow("bought on") << "Bought on"
                                   << "Acquired on";
        QTest::newRow("date bought") << "Date bought"
                                     << "Acquired on";
        QTest::newRow("purchase date") << "Purchase date"
                                       << "Acquired on";
        QTest::newRow("bought from") << "Bought from"
                                     << "Supplier";
        QTest::newRow("colour") << "Colour"
                                << "Colour and markings";
        QTest::newRow("color") << "color"
                               << "Colour and markings";
        QTest::newRow("coat colour") << "Coat colour"
                                     << "Colour and markings";
        QTest::newRow("microchip number") << "Microchip number"
                                          << "Microchip";
        QTest::newRow("date of birth") << "Date of birth"
                                       << "Date of birth";
        QTest::newRow("dob") << "D.O.B."
                             << "Date of birth";
        QTest::newRow("sex") << "Sex"
                             << "Sex";
        QTest::newRow("gender") << "Gender"
                                << "Sex";
        QTest::newRow("asking price") << "Asking price"
                                      << "Asking price";
        QTest::newRow("asking") << "ASKING"
                                << "Asking price";
        QTest::newRow("price is the sale's") << "Price"
                                             << "Sale price";
        QTest::newRow("unknown") << "Favourite toy"
                                 << "";
    }

    void headings() {
        QFETCH(QString, heading);
        QFETCH(QString, field);
        // Goes from heading to field index to display name, so a wrong index shows up as a wrong
        // name.
        QCOMPARE(vault::FieldName(vault::FieldOfHeading(heading)), field);
    }

    // Every row is checked against the register's dogs as they were read, and against the rows
    // before it, without the register: kept numbers, dogs already in, deleted dogs, microchips.
    void rowsCheckedAgainstTheDogsAsRead() {
        const QString chip = QStringLiteral("985112345678901");
        const QString otherChip = QStringLiteral("985112345678902");
        // A register row for the sample dog with that number and name. Column 5 is one line so
        // each record below is one line of the file.
        const auto columnsOf = [](const QString& number, const QString& name) {
            const DogRow dog = sampleDog(name);
            store::RecordBuffer columns;
            for (std::size_t c = 1; c < dog.size(); ++c) {
                columns[c] = dog[c];
            }
            columns[0] = number;
            columns[5] = QStringLiteral("One line"); // one record, one line of the file
            return columns;
        };
        // The register as PlanRows reads it, built in memory: dog 5 Rex with a microchip, deleted
        // dog 7 Bella with its row kept, and 9 as the highest number ever given.
        records::RegisterDogs registered;
        registered.dogs.emplace(5, columnsOf(QStringLiteral("5"), QStringLiteral("Rex")));
        registered.details[5].microchip = chip;
        registered.microchips.emplace(chip, 5);
        registered.deleted.insert(7);
        registered.deletedNames[7] = QStringLiteral("Bella");
        registered.deletedDogs.emplace(7, columnsOf(QStringLiteral("7"), QStringLiteral("Bella")));
        registered.highestGiven = 9;

        // A sixteenth column, Microchip, after the register's own columns.
        QString text = store::DogColumnNames().join(QLatin1Char(',')) + ",Microchip\r\n";
        const auto line = [&](const QString& number, const QString& name, const QString& chipped) {
            const store::RecordBuffer columns = columnsOf(number, name);
            QStringList cells(columns.begin(), columns.end());
            cells << chipped;
            for (QString& cell : cells) {
                QString field;
                csv::AppendField(field, cell);
                cell = field;
            }
            text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        };
        line("5", "Rex", chip);         // line 2: the register's dog 5
        line("7", "Bella", "");         // 3: a deleted dog's number
        line("8", "Max", "");           // 4: a number given before
        line("12", "Nala", "");         // 5: kept
        line("", "Rex", chip);          // 6: dog 5 again, without its number
        line("", "Bella", "");          // 7: the deleted dog again
        line("", "Otto", chip);         // 8: dog 5's microchip
        line("", "Ida", otherChip);     // 9: new
        line("", "Ida Two", otherChip); // 10: line 9's microchip
        line("12", "Nala Two", "");     // 11: line 5's number

        // PlanRows gets only the register as read and the parsed records, so every check below is
        // made against those and the earlier rows of the file.
        const vault::ImportPlan plan = vault::PlanRows(registered, csv::Read(text.toUtf8()));
        QCOMPARE(plan.readyLines, (std::vector<qint64>{5, 9}));
        QCOMPARE(plan.ready[0].fileNumber, qint64(12));
        QCOMPARE(plan.ready[1].fileNumber, qint64(0));
        QCOMPARE(plan.ready[1].details->microchip, otherChip);
        QCOMPARE(plan.alreadyIn, qint64(2));
        QCOMPARE(plan.alreadyInLines, (std::vector<qint64>{2, 6}));
        QCOMPARE(plan.alreadyInRows[1].fileNumber, qint64(5));
        QCOMPARE(plan.withErrors, qint64(6));
        QCOMPARE(plan.errors,
                 (QStringList{
                     "Line 3: File_num:7 was given to a dog since deleted; recover it first",
                     "Line 4: File_num:8 was given by the register before; leave the number "
                     "out to get a new one",
                     "Line 7: the same as File_num:7 Bella, a deleted dog; recover it instead of "
                     "importing it",
                     "Line 8: microchip 985112345678901 already given to File_num:5 Rex",
                     "Line 10: microchip 985112345678902 already given on line 9",
                     "Line 11: File_num:12 is on line 5 as well"}));
    }

    // The file read once and planned again with other fields gives what its bytes give.
    void aFileReadOnceIsPlannedAgain() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        vault::WriteDogs(folder.path(), buffer, QStringLiteral("the buffer"));
        const QByteArray bytes = buffer.data();
        // The bytes are read once into records, which PlanImport takes as readily as bytes.
        const std::vector<csv::Record> file = csv::Read(bytes);
        const vault::ImportPlan first = vault::PlanImport(folder.path(), file);
        QCOMPARE(first.alreadyIn, qint64(1));
        std::vector<int> fields = first.fields;
        // -1 leaves a column unread, so the breed and file number columns drop out of the plan.
        fields[std::size_t(core::BreedColumn)] = -1;
        fields[std::size_t(core::FileNumberColumn)] = -1;
        // Planned from records and from bytes with the same fields, the two plans must agree.
        const vault::ImportPlan again = vault::PlanImport(folder.path(), file, fields);
        const vault::ImportPlan fromBytes = vault::PlanImport(folder.path(), bytes, fields);
        QCOMPARE(again.fields, fromBytes.fields);
        QCOMPARE(again.errors, fromBytes.errors);
        QCOMPARE(again.alreadyIn, fromBytes.alreadyIn);
        QCOMPARE(again.ready.size(), fromBytes.ready.size());
        // With the breed column unread, the one row lacks a breed and is named for it.
        QCOMPARE(again.errors, QStringList{"Line 2: no breed"});
    }
};

// Runs the tests in a console application, with no window system needed.
QTEST_GUILESS_MAIN(VaultImportTest)
#include "tst_import.moc"
