// The export's data work without a window: every dog written to a QBuffer, from a register of
// the program's version or an older one, and a device that takes no bytes; a report's table
// written the same way; texts that must come back as they were when the export is imported
// again (health entries, apostrophes). On both stores.

#include "core/Failure.h"
#include "csv/Writer.h"
#include "records/DogRecord.h"
#include "records/SalesRegister.h"
#include "support/Harness.h"
#include "vault/Export.h"
#include "vault/Import.h"

#include <QBuffer>
#include <QtTest>

using namespace testing_support;

namespace {

// The lines of an export, the byte-order mark checked and taken off.
QStringList exportedLines(const QString& dataFolder, qint64* dogs) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    *dogs = vault::WriteDogs(dataFolder, buffer, QStringLiteral("the buffer"));
    const QByteArray bytes = buffer.data();
    // A throw is used here because QVERIFY's early return only compiles in a function returning
    // void. The export must begin with the three UTF-8 byte-order-mark bytes and end with CR LF.
    if (!bytes.startsWith("\xef\xbb\xbf") || !bytes.endsWith("\r\n")) {
        throw std::runtime_error("no byte-order mark, or not ended by CR LF");
    }
    // mid(3) drops the byte-order mark. Since the data ends with CR LF, the split leaves one empty
    // last element, which removeLast drops: "h\r\nr\r\n" splits to "h", "r", "" and keeps "h",
    // "r".
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Health entries as texts a failure shows: "date|kind|product|given by|next due|note" each.
QStringList entryTexts(const std::vector<records::HealthEntry>& entries) {
    // Null dates give empty text, so an entry with only a product reads "||product|||". Comparing
    // these lists makes a failing QCOMPARE show each entry's parts side by side.
    QStringList texts;
    for (const records::HealthEntry& e : entries) {
        texts << QStringList{e.date.toString(Qt::ISODate),    e.kind, e.product, e.givenBy,
                             e.nextDue.toString(Qt::ISODate), e.note}
                     .join(QLatin1Char('|'));
    }
    return texts;
}

} // namespace

class VaultExportTest : public QObject {
    Q_OBJECT

private slots:
    // The sample dogs were entered on a till in American English ("3/14/26"), where an import
    // reads their entry dates.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each row runs the next slot once: on a register written by the program, or on a version-1
    // register that the test lays out itself.
    void everyDogInFileNumberOrder_data() {
        QTest::addColumn<bool>("version1");
        QTest::newRow("a register of the program's version") << false;
        QTest::newRow("a register of version 1") << true;
    }

    void everyDogInFileNumberOrder() {
        QFETCH(bool, version1);
        // False is passed only when the test lays out the version-1 register itself, as the backup
        // test does too.
        ProgramFolder folder(!version1);
        if (version1) {
            layOutVersion1Register(folder);
        } else {
            // The name holds a comma and quotes to exercise CSV quoting. Column 5, the
            // description, holds a formula to exercise the formula guard checked below.
            DogRow quoted = sampleDog(QStringLiteral("Rex, \"the\" dog"));
            quoted[5] = QStringLiteral("=HYPERLINK(\"x\")");
            addDogs(folder.path(), {sampleDog(QStringLiteral("Bella")), quoted});
        }
        const std::vector<std::vector<QVariant>> rows = readRegister(folder.registerPath());
        QVERIFY(!rows.empty());

        qint64 dogs = 0;
        // The return of WriteDogs lands in dogs and must equal the number of register rows.
        const QStringList lines = exportedLines(folder.path(), &dogs);

        QCOMPARE(dogs, qint64(rows.size()));
        // One header line, then one line per dog.
        QCOMPARE(lines.size(), qsizetype(rows.size()) + 1);
        // The register's own columns come first, then the 17 detail columns ending with the asking
        // price.
        QCOMPARE(lines[0], QStringLiteral("file_num,dog_name,height,weight,buy_cost,description,"
                                          "picture,size_class,age,breed,kind,country,entry_date,"
                                          "entry_time,sale_price,Sex,Date of birth,Colour and "
                                          "markings,Microchip,Registration number,Supplier,"
                                          "Supplier address,Supplier phone,Supplier licence "
                                          "number,Acquired on,Health entries,Sold on,Buyer,Buyer "
                                          "address,Buyer phone,Buyer email,Asking price"));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QString expected;
            // The expected line is built with the same csv helpers the export is meant to use.
            // Null cells stay empty, and every other cell goes through CellText and AppendField,
            // so quoting and the guard match.
            for (std::size_t c = 0; c < rows[i].size(); ++c) {
                if (c > 0) {
                    expected += QLatin1Char(',');
                }
                if (!rows[i][c].isNull()) {
                    csv::AppendField(expected, csv::CellText(rows[i][c].toString()));
                }
            }
            // None of these dogs has saved details, so each of the 17 detail columns is an empty
            // field preceded by its comma.
            expected += QString(17, QLatin1Char(',')); // no full record kept
            QCOMPARE(lines[qsizetype(i) + 1], expected);
        }
        if (!version1) {
            // lines[2] is the second dog after the header and Bella. Its name is quoted for the
            // comma, with inner quotes doubled; the formula gains a leading apostrophe and is then
            // quoted for its own quotes.
            QVERIFY(lines[2].contains(QStringLiteral("\"Rex, \"\"the\"\" dog\"")));
            QVERIFY(lines[2].contains(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")));
        }
        // Only read: the register is as it was, of its own version.
        QCOMPARE(readRegister(folder.registerPath()), rows);
    }

    // A buffer opened read-only refuses every write. The export must throw a Failure numbered
    // PathFileAccess whose message names the device by the third argument, and leave the bytes
    // empty.
    void aDeviceThatTakesNothingFails() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            vault::WriteDogs(folder.path(), buffer, QStringLiteral("the stick"));
            QFAIL("the export did not fail");
        } catch (const core::Failure& failure) {
            QCOMPARE(failure.number(), core::err::PathFileAccess);
            QVERIFY2(failure.description().startsWith(
                         QStringLiteral("The dogs could not be exported to the stick: ")),
                     qPrintable(failure.description()));
        }
        QVERIFY(bytes.isEmpty());
    }

    // A report's table: the same byte-order mark, line ends, quoting and formula guard as the
    // export of the dogs, rows of any length.
    void tableWrittenAsTheExportWrites() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The rows are of different lengths and include an empty one, which becomes an empty line.
        // "=1+2" gains an apostrophe, "-12" goes out unchanged, and the embedded LF is kept inside
        // a quoted field.
        vault::WriteCsvTable(buffer,
                             {{QStringLiteral("Month"), QStringLiteral("Cost")},
                              {QStringLiteral("2026-03"), QStringLiteral("1500.00")},
                              {},
                              {QStringLiteral("Moor, \"North\""), QStringLiteral("=1+2"),
                               QStringLiteral("-12"), QStringLiteral("a\nb")}},
                             QStringLiteral("the buffer"));
        QCOMPARE(buffer.data(), QByteArray("\xef\xbb\xbfMonth,Cost\r\n2026-03,1500.00\r\n\r\n"
                                           "\"Moor, \"\"North\"\"\",'=1+2,-12,\"a\nb\"\r\n"));
    }

    void aTableOnADeviceThatTakesNothingFails() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            // This is the same refusal as for the dogs, but the message names a report instead of
            // the dogs.
            vault::WriteCsvTable(buffer, {{QStringLiteral("Month")}}, QStringLiteral("the stick"));
            QFAIL("the export did not fail");
        } catch (const core::Failure& failure) {
            QCOMPARE(failure.number(), core::err::PathFileAccess);
            QVERIFY2(failure.description().startsWith(
                         QStringLiteral("The report could not be exported to the stick: ")),
                     qPrintable(failure.description()));
        }
        QVERIFY(bytes.isEmpty());
    }

    // A text in every text field of a dog and of its health entries, each entry with only some
    // of its parts: exported to a file, imported into another register, the same dog.
    void textsSurviveExportAndImport_data() {
        // Each row's text is put into every text field of one dog and into parts of its health
        // entries.
        QTest::addColumn<QString>("text");
        QTest::newRow("two products") << "DHPPi; Lepto";
        QTest::newRow("a semicolon at the end") << "Lepto;";
        QTest::newRow("a separator alone") << "; ";
        QTest::newRow("given by") << "given by the breeder";
        QTest::newRow("next due") << "next due 2026-01-10";
        // These rows use semicolons, the words "given by" and "next due", a leading date and a
        // kind. A round trip that split or read entries by such text would change them and fail.
        QTest::newRow("every label") << "x; given by Dr Ng; next due 2026-01-10; left leg";
        QTest::newRow("a head of its own") << "2025-01-10 Vaccination: DHPPi";
        QTest::newRow("a kind") << "Worming";
        QTest::newRow("a colon first") << ": after a colon";
        QTest::newRow("quotes and a comma") << "say \"hi\", twice";
        QTest::newRow("line breaks") << "line one\nline two\r\nthree\rfour";
        QTest::newRow("backslashes") << "C:\\dogs\\n \\; \\\\ end\\";
        QTest::newRow("blanks around") << "  spaced out  ";
        // These rows check that import removes only an apostrophe the export added: text that
        // already began with an apostrophe must come back with it.
        QTest::newRow("an apostrophe before a formula") << "'=Rex";
        QTest::newRow("two apostrophes") << "''=Rex";
        QTest::newRow("an apostrophe alone") << "'";
        QTest::newRow("an apostrophe before a word") << "'Quoted' Bella";
        QTest::newRow("a formula") << "=HYPERLINK(\"x\")";
        QTest::newRow("a minus") << "-Terrier";
    }

    // The asking price goes out as its own column and comes back as it was typed; importing the
    // file again into the register it came from adds nothing.
    void askingPriceSurvivesExportAndImport_data() {
        // The asking price is text kept as typed: grouping, decimals, a currency sign and the
        // empty string must all return unchanged.
        QTest::addColumn<QString>("asking");
        QTest::newRow("plain") << "1500";
        QTest::newRow("grouped, with decimals") << "1.250,50";
        QTest::newRow("currency sign") << "\u20ac 900";
        QTest::newRow("none given") << "";
    }

    void askingPriceSurvivesExportAndImport() {
        QFETCH(QString, asking);
        ProgramFolder from;
        // This is the file number given to the only dog, used to attach its details.
        const qint64 number = addDogs(from.path(), {sampleDog(QStringLiteral("Rex"))})[0];
        records::DogDetails details;
        details.supplier = QStringLiteral("Hill Farm");
        details.askingPrice = asking;
        QCOMPARE(records::SaveDogDetails(from.path(), number, {}, details).outcome,
                 records::DetailsSaved::Saved);
        const QString fileName = from.file(QStringLiteral("dogs.csv"));
        QCOMPARE(vault::ExportDogs(from.path(), fileName), qint64(1));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        // The asking price is the last header column.
        QVERIFY2(lines[0].endsWith(QStringLiteral(",Asking price")), qPrintable(lines[0]));
        ProgramFolder to;
        const vault::ImportPlan plan = vault::PlanImport(to.path(), bytes);
        QCOMPARE(plan.errors, QStringList());
        QVERIFY(vault::ImportDogs(to.path(), plan));
        const records::AllDetails back = records::ReadAllDetails(to.path());
        QCOMPARE(back.details.size(), size_t(1));
        QCOMPARE(back.details.begin()->second.askingPrice, asking);
        QVERIFY(back.details.begin()->second == details);
        // Planning the same bytes into the register they came from finds the dog already there. It
        // counts it in alreadyIn and plans nothing to import.
        const vault::ImportPlan again = vault::PlanImport(from.path(), bytes);
        QCOMPARE(again.alreadyIn, qint64(1));
        QVERIFY(again.ready.empty());
    }

    void textsSurviveExportAndImport() {
        QFETCH(QString, text);
        ProgramFolder from;
        // The name, description, breed and country all hold the text. A second dog, Max, without
        // details makes the export two rows long.
        DogRow row = sampleDog(text);
        row[core::DescriptionColumn] = text;
        row[core::BreedColumn] = text;
        row[core::CountryColumn] = text;
        const qint64 number = addDogs(from.path(), {row, sampleDog(QStringLiteral("Max"))})[0];
        const QDate given(2026, 3, 1);
        const QDate soon(2026, 3, 20);
        records::DogDetails details;
        details.colour = text;
        details.supplier = text;
        details.buyerAddress = text;
        // Each of the nine entries fills a different set of parts, the last none at all, so that
        // empty parts and a wholly blank entry must survive the round trip.
        details.health = {
            {given, QStringLiteral("Vaccination"), text, text, soon, text},
            {given, QString(), text, QString(), QDate(), QString()},
            {QDate(), QString(), text, QString(), QDate(), text},
            {QDate(), QString(), QString(), QString(), QDate(), text},
            {QDate(), QString(), QString(), text, QDate(), text},
            {QDate(), QString(), QString(), QString(), soon, text},
            {given, QStringLiteral("Worming"), QString(), text, QDate(), QString()},
            {QDate(), QStringLiteral("Flea treatment"), text, QString(), QDate(), QString()},
            {QDate(), QString(), QString(), QString(), QDate(), QString()},
        };
        QCOMPARE(records::SaveDogDetails(from.path(), number, {}, details).outcome,
                 records::DetailsSaved::Saved);

        const QString fileName = from.file(QStringLiteral("dogs.csv"));
        QCOMPARE(vault::ExportDogs(from.path(), fileName), qint64(2));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ProgramFolder to;
        const vault::ImportPlan plan = vault::PlanImport(to.path(), file.readAll());
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(plan.ready.size(), size_t(2));
        QVERIFY(vault::ImportDogs(to.path(), plan));

        // The imported register must match the source row for row, file numbers included.
        QCOMPARE(readRegister(to.registerPath()), readRegister(from.registerPath()));
        const records::AllDetails back = records::ReadAllDetails(to.path());
        // Only the first dog has saved details, so the map holds a single dog.
        QCOMPARE(back.details.size(), size_t(1));
        const records::DogDetails& read = back.details.begin()->second;
        QCOMPARE(read.colour, text);
        QCOMPARE(read.supplier, text);
        QCOMPARE(read.buyerAddress, text);
        // The entry texts are compared first for a readable failure; operator== then covers every
        // field.
        QCOMPARE(entryTexts(read.health), entryTexts(details.health));
        QVERIFY(read == details);
        // Its entries come due as they did.
        const auto due = [&](const QString& folder) {
            QStringList listed;
            for (const records::DueEntry& entry : records::ReadVaccinationsDue(folder, soon)) {
                listed << QStringLiteral("%1|%2|%3")
                              .arg(entry.kind, entry.product, entry.nextDue.toString(Qt::ISODate));
            }
            return listed;
        };
        // The first entry, a Vaccination due on soon, must be listed for the imported dog.
        QVERIFY(due(to.path()).contains(QStringLiteral("Vaccination|%1|2026-03-20").arg(text)));
        QCOMPARE(due(to.path()), due(from.path()));
    }
};

// QTEST_MAIN builds a main that runs every private slot, and each _data row of a slot once.
QTEST_MAIN(VaultExportTest)
#include "tst_export.moc"
