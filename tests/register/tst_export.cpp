// "Export to CSV...": the file read back with Python's csv module and compared with the
// register, hostile texts included; a failed export leaves no half file and says why.

#include "csv/Writer.h"
#include "register/Export.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "vault/Export.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace testing_support;
using Rows = std::vector<std::vector<QVariant>>;

namespace {

// The header every export must write, in this order: the register's fifteen columns, then
// seventeen detail columns, 32 in all. asCsv and the single-dog test compare against it, so a new
// column means changing this list and DetailColumns together.
const QStringList ColumnNames = {
    QStringLiteral("file_num"), QStringLiteral("dog_name"), QStringLiteral("height"),
    QStringLiteral("weight"), QStringLiteral("buy_cost"), QStringLiteral("description"),
    QStringLiteral("picture"), QStringLiteral("size_class"), QStringLiteral("age"),
    QStringLiteral("breed"), QStringLiteral("kind"), QStringLiteral("country"),
    QStringLiteral("entry_date"), QStringLiteral("entry_time"), QStringLiteral("sale_price"),
    // The dog's full record after the fifteen; empty for a dog without one.
    QStringLiteral("Sex"), QStringLiteral("Date of birth"), QStringLiteral("Colour and markings"),
    QStringLiteral("Microchip"), QStringLiteral("Registration number"), QStringLiteral("Supplier"),
    QStringLiteral("Supplier address"), QStringLiteral("Supplier phone"),
    QStringLiteral("Supplier licence number"), QStringLiteral("Acquired on"),
    QStringLiteral("Health entries"), QStringLiteral("Sold on"), QStringLiteral("Buyer"),
    QStringLiteral("Buyer address"), QStringLiteral("Buyer phone"), QStringLiteral("Buyer email"),
    QStringLiteral("Asking price")};
// How many detail columns follow the fifteen. The test dogs have no full record, so asCsv pads
// each expected row with this many empty fields to reach the 32 of the header.
constexpr int DetailColumns = 17;

// Reads a CSV file the way a spreadsheet's importer would, with Python's own csv reader
// (strict: a badly quoted field is an error), and hands back whether it began with the UTF-8
// byte-order mark, its records and its raw line ends.
const char* const CsvReader = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, strict=True))
print(json.dumps({'bom': raw.startswith(b'\xef\xbb\xbf'), 'rows': rows,
                  'crlf': raw.count(b'\r\n'), 'lf': raw.count(b'\n')}))
)";

// What the Python reader reports. crlf counts CR LF pairs and lf counts every LF byte, so lf
// includes the LF of each CR LF.
struct CsvContent {
    bool bom = false;
    QVector<QStringList> rows;
    int crlf = 0;
    int lf = 0;
};

// Runs the embedded reader as a child process with the path as its argument, then turns its single
// JSON line into CsvContent. A run that has not finished within 60 s, or exits non-zero, throws
// with Python's standard error. A badly quoted field under strict mode therefore fails the test
// instead of giving back partial rows.
CsvContent readCsv(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(CsvReader), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        throw std::runtime_error("python3 could not read the CSV file: " +
                                 python.readAllStandardError().toStdString());
    }
    // Output that is not JSON gives an empty object, so the fields keep their defaults: no BOM, no
    // rows and zero counts.
    const QJsonObject o = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    CsvContent content;
    content.bom = o.value(QStringLiteral("bom")).toBool();
    content.crlf = o.value(QStringLiteral("crlf")).toInt();
    content.lf = o.value(QStringLiteral("lf")).toInt();
    // Every cell comes back as a JSON string, because the csv module yields only strings.
    for (const QJsonValue& row : o.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            cells << cell.toString();
        }
        content.rows.push_back(cells);
    }
    return content;
}

// The register as the CSV file should give it back: the header, then every row, a column
// without a value as an empty field, a text that starts like a formula as its cell text (the
// table of csvCellsStartingLikeAFormulaAreText checks that text).
QVector<QStringList> asCsv(const Rows& rows) {
    // The header is the first expected record, followed by one record per register row in the
    // order readRegister gave them.
    QVector<QStringList> lines{ColumnNames};
    for (const auto& row : rows) {
        QStringList cells;
        for (const QVariant& v : row) {
            // A NULL value becomes an empty field. Any other value goes through csv::CellText, so
            // a fault in that function would show up on both sides here. The formula test pins the
            // cell text with literal values instead.
            cells << (v.isNull() ? QString() : csv::CellText(v.toString()));
        }
        // Adds DetailColumns empty fields after the register's values.
        cells << QStringList(DetailColumns, QString());
        lines.push_back(cells);
    }
    return lines;
}

// An SQL expression for any text, control characters and NUL included.
QString sqlText(const QString& value) {
    // Builds an SQLite expression by joining quoted runs and char(n) calls with ||, so control
    // characters, NUL included, reach the register without appearing inside a quoted literal. For
    // example, "Re", NUL, "x" becomes 'Re' || char(0) || 'x', and O'N becomes 'O''N'.
    QStringList parts;
    QString run;
    for (const QChar c : value) {
        // Covers every code unit below 0x20, such as tab, LF, CR and NUL. The pending run is
        // flushed first so the characters keep their order.
        if (c.unicode() < 0x20) {
            if (!run.isEmpty()) {
                parts << QLatin1Char('\'') + run + QLatin1Char('\'');
                run.clear();
            }
            parts << QStringLiteral("char(%1)").arg(c.unicode());
        } else {
            // A single quote is doubled, the SQL way to write it inside a literal.
            run += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
        }
    }
    // Empty input leaves parts empty, so '' is emitted; without it the join would give an empty
    // string and broken SQL. A value ending in a control character, such as "\t", needs no
    // trailing literal.
    if (!run.isEmpty() || parts.isEmpty()) {
        parts << QLatin1Char('\'') + run + QLatin1Char('\'');
    }
    return parts.join(QStringLiteral(" || "));
}

// A sample dog with column 5 (description) and column 11 (country) replaced, the same positions as
// in ColumnNames.
DogRow dogWith(const QString& name, const QString& description, const QString& country) {
    DogRow row = sampleDog(name);
    row[5] = description;
    row[11] = country;
    return row;
}

} // namespace

// Each test gets a fresh Harness and output folder in init. cleanup destroys both, then fails if
// any top-level widget is still visible, such as a message box left open.
class ExportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;
    // Kept apart from the harness folder, so folderEntries on it sees only what the export wrote.
    std::unique_ptr<QTemporaryDir> out; // where the exports go

    QString registerPath() const { return h->folder.registerPath(); }
    // Native separators, because the tests compare this exact text with the path quoted in the
    // message box.
    QString outFile(const QString& name) const {
        return QDir::toNativeSeparators(out->filePath(name));
    }
    // Chooses Export to CSV... and answers the save dialog with fileName (nullopt: Cancel).
    void exportTo(const std::optional<QString>& fileName) {
        // The answer is queued before the menu action runs, because the injected chooser takes it
        // when the export asks.
        h->saveChooser.answers.push_back(fileName);
        h->form->menus().exportAction()->trigger();
    }
    // A failure shows exactly one message box. Its text must contain "75" and the file name, and
    // must contain neither the success wording nor "Unknown error".
    void verifyOneFailure(const QString& fileName) {
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        const QString text = h->messageBoxes.shown[0].text;
        QVERIFY2(text.contains(QStringLiteral("75")) && text.contains(fileName) &&
                     !text.contains(QStringLiteral("Exported")) &&
                     !text.contains(QStringLiteral("Unknown error")),
                 qPrintable(text));
    }

private slots:
    // The window is shown and exposed before any test triggers a menu action.
    void init() {
        h = std::make_unique<Harness>();
        out = std::make_unique<QTemporaryDir>();
        QVERIFY(out->isValid());
        h->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
    }

    // The harness goes first so its windows close, then the output folder is removed.
    void cleanup() {
        h.reset();
        out.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    void exportMatchesTheRegister_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("descriptions");
        // Split on ';', and each statement runs after the dogs are added.
        QTest::addColumn<QString>("sql"); // run on the register after adding, for odd values

        // Nothing is added, yet the export must still write a file holding just the header and
        // report 0 dogs.
        QTest::newRow("empty register") << QStringList() << QStringList() << QString();
        QTest::newRow("plain dogs") << QStringList{"Rex", "Max", "Bo"}
                                    << QStringList{"Friendly", "Calm", "Loud"} << QString();
        QTest::newRow("quotes and commas")
            << QStringList{"\"Lucky\"", "Rex, Jr.", "O'Neil \"\"x\"\""}
            << QStringList{"He said \"sit\", then left", ",", "\""} << QString();
        QTest::newRow("line breaks")
            << QStringList{"Rex", "Max", "Bo", "Kai"}
            << QStringList{"Line one\r\nLine two", "Only LF\nhere", "Only CR\rhere", "\n\n"}
            << QString();
        QTest::newRow("non-Latin names")
            << QStringList{"Шарик", "小白", "ポチ", "Αστέρι", "🐕 Emoji", "Ñandú"}
            << QStringList{"Собака", "狗", "犬", "σκύλος", "🦴", "perro"} << QString();
        QTest::newRow("formula-like and empty texts")
            << QStringList{"=1+1", "+SUM(A1)", "-2", "@cmd", "", " "}
            << QStringList{"=HYPERLINK(\"x\")", "", "  spaces  ", "\t", "", ""} << QString();
        // Sets NULL columns on one dog and a sale price containing a comma on the other, which
        // must come back as a single field.
        QTest::newRow("columns without a value and a sale")
            << QStringList{"Rex", "Max"} << QStringList{"One", "Two"}
            << "UPDATE dogdata SET height=NULL, description=NULL WHERE file_num=1; "
               "UPDATE dogdata SET sale_price='1,500' WHERE file_num=2";
    }

    // Each dog gets its name plus ",land" as its country, so every row has a field with a comma.
    // The first dog is then removed and added again, which leaves the row count unchanged but puts
    // a gap in the file numbers.
    void exportMatchesTheRegister() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, sql);
        std::vector<DogRow> dogs;
        for (qsizetype i = 0; i < names.size(); ++i) {
            dogs.push_back(dogWith(names[i], descriptions[i], names[i] + QStringLiteral(",land")));
        }
        const std::vector<qint64> numbers = addDogs(h->folder.path(), dogs);
        // Skipped for the empty register, where there is no first dog to remove.
        if (!numbers.empty()) {
            removeDog(h->folder.path(), numbers.front()); // file numbers with a gap
            addDogs(h->folder.path(), {dogs.front()});
        }
        for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            runOnRegister(registerPath(), statement);
        }
        const Rows rows = readRegister(registerPath());
        QCOMPARE(rows.size(), std::size_t(names.size()));
        const QString file = outFile(QStringLiteral("dogs.csv"));
        // The injected clock fixes the date, and the suggested name must carry it as
        // dogs-<year>-<month>-<day>.csv in the data folder, not the output folder.
        h->clock.now = QDateTime(QDate(2026, 7, 4), QTime(23, 59, 58));

        exportTo(file);

        QCOMPARE(h->saveChooser.requests.size(), std::size_t(1));
        QCOMPARE(h->saveChooser.requests[0].suggested,
                 h->folder.file(QStringLiteral("dogs-2026-07-04.csv")));
        QCOMPARE(h->messageBoxes.texts(),
                 QStringList{QStringLiteral("Exported %1 dogs to %2").arg(rows.size()).arg(file)});
        const CsvContent csv = readCsv(file);
        // The byte-order mark is required.
        QVERIFY(csv.bom);
        QCOMPARE(csv.rows, asCsv(rows));
        // Every record ends with CR LF; a bare LF is only ever inside a quoted description.
        QVERIFY2(csv.crlf >= int(rows.size()) + 1, qPrintable(QString::number(csv.crlf)));
        // Nothing else was left beside it.
        QCOMPARE(folderEntries(out->path()), QStringList{QStringLiteral("dogs.csv")});
    }

    // A spreadsheet opening the file shows every cell as text, never runs it as a formula; a
    // plain number stays a number.
    void csvCellsStartingLikeAFormulaAreText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell"); // as a spreadsheet's CSV reader gives it back

        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("plus, not a number") << "+31 6 1234"
                                            << "'+31 6 1234";
        // Plain signed numbers, negative or positive, whole or decimal, keep their text. "-12-5"
        // and a lone "-" are not numbers and get the apostrophe.
        QTest::newRow("negative number") << "-12"
                                         << "-12";
        QTest::newRow("negative decimal") << "-12.5"
                                          << "-12.5";
        QTest::newRow("positive number") << "+7"
                                         << "+7";
        QTest::newRow("minus, not a number") << "-12-5"
                                             << "'-12-5";
        QTest::newRow("a lone minus") << "-"
                                      << "'-";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("carriage return") << "\rx"
                                         << "'\rx";
        QTest::newRow("formula with a quote and a comma") << "=HYPERLINK(\"x\",1)"
                                                          << "'=HYPERLINK(\"x\",1)";
        // A NUL is dropped from the cell. In the next row the NUL goes first and the remaining
        // "=1" is then treated as a formula.
        QTest::newRow("NUL inside")
            << QStringLiteral("Re") + QChar(u'\0') + QStringLiteral("x") << "Rex";
        QTest::newRow("NUL before a formula") << QChar(u'\0') + QStringLiteral("=1") << "'=1";
        QTest::newRow("plain text") << "Rex"
                                    << "Rex";
        QTest::newRow("formula sign inside") << "1+1=2"
                                             << "1+1=2";
        // A leading blank means the cell no longer starts with a formula sign, so it stays as it
        // is.
        QTest::newRow("blank before a formula") << " =1"
                                                << " =1";
    }

    // The same value goes into three text columns through sqlText. Reading it back first proves
    // the register holds the exact text, NUL included, before the export runs.
    void csvCellsStartingLikeAFormulaAreText() {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"))});
        const QString text = sqlText(value);
        runOnRegister(registerPath(), QStringLiteral("UPDATE dogdata SET dog_name = %1, "
                                                     "description = %1, sale_price = %1")
                                          .arg(text));
        QCOMPARE(readRegister(registerPath()).at(0).at(1).toString(), value);
        const QString file = outFile(QStringLiteral("dogs.csv"));

        exportTo(file);

        QCOMPARE(h->messageBoxes.texts(),
                 QStringList{QStringLiteral("Exported 1 dogs to %1").arg(file)});
        const CsvContent csv = readCsv(file);
        // Two records, the header and the one dog, and the dog's record has all 32 cells.
        QCOMPARE(csv.rows.size(), 2);
        QCOMPARE(csv.rows[0], ColumnNames);
        QCOMPARE(csv.rows[1].size(), ColumnNames.size());
        QCOMPARE(csv.rows[1][1], cell);
        QCOMPARE(csv.rows[1][5], cell);
        QCOMPARE(csv.rows[1][14], cell);
        QCOMPARE(csv.rows[1][2], QStringLiteral("45cm")); // the other columns as they were
        // No NUL byte anywhere in the written file.
        QVERIFY(!fileBytes(file).contains('\0'));
    }

    // The earlier 100000-byte file is far larger than the export, so matching the rows proves the
    // file was replaced whole; stray trailing bytes would change the records.
    void exportReplacesAnEarlierFile() {
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"))});
        const QString file = outFile(QStringLiteral("dogs.csv"));
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(100000, 'x'));
        earlier.close();

        exportTo(file);

        QCOMPARE(readCsv(file).rows, asCsv(readRegister(registerPath())));
    }

    // Cancel shows no message and writes nothing, either to the output folder or to the data
    // folder, which keeps only its three starting entries.
    void cancelWritesNothing() {
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"))});

        exportTo(std::nullopt);

        QCOMPARE(h->saveChooser.requests.size(), std::size_t(1));
        QVERIFY(h->messageBoxes.shown.empty());
        QVERIFY(folderEntries(out->path()).isEmpty());
        QCOMPARE(folderEntries(h->folder.path()),
                 (QStringList{QStringLiteral("Rivodi.mdb"), QStringLiteral("dogpic"),
                              QStringLiteral("zezezereze.html")}));
    }

    // Five ways to fail. Each "full" row lowers the file size limit during the export.
    void failedExportLeavesNoHalfFile_data() {
        QTest::addColumn<QString>("place");
        QTest::newRow("folder that is not there") << "missing";
        QTest::newRow("a folder at that name") << "folder";
        QTest::newRow("disk fills while writing") << "full";
        QTest::newRow("disk fills, earlier file kept") << "full-earlier";
        QTest::newRow("register missing") << "no-register";
    }

    void failedExportLeavesNoHalfFile() {
        QFETCH(QString, place);
        // 300 dogs with long descriptions, copied from the first in one statement.
        addDogs(h->folder.path(), {dogWith(QStringLiteral("Dog"), QString(200, QLatin1Char('d')),
                                           QStringLiteral("England"))});
        // The recursive query yields i from 2 to 300, which is 299 copies of dog 1 named Dog2 to
        // Dog300, making 300 rows.
        runOnRegister(
            registerPath(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 300) INSERT INTO dogdata (dog_name,height,weight,buy_cost,"
                           "description,picture,size_class,age,breed,kind,country,entry_date,"
                           "entry_time,sale_price) SELECT 'Dog' || i,height,weight,buy_cost,"
                           "description,picture,size_class,age,breed,kind,country,entry_date,"
                           "entry_time,sale_price FROM dogdata, n WHERE file_num = 1"));
        QCOMPARE(readRegister(registerPath()).size(), std::size_t(300));
        QString file = outFile(QStringLiteral("dogs.csv"));
        // Used only in the full-earlier row, where it must survive the failed export unchanged.
        const QByteArray earlierBytes("file_num\r\nearlier export\r\n");
        if (place == QLatin1String("missing")) {
            file = outFile(QStringLiteral("not-there/dogs.csv"));
        } else if (place == QLatin1String("folder")) {
            // A directory with the target's name, so the export cannot write the file there.
            QVERIFY(QDir(out->path()).mkdir(QStringLiteral("dogs.csv")));
        } else if (place == QLatin1String("full-earlier")) {
            QFile earlier(file);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(earlierBytes);
        } else if (place == QLatin1String("no-register")) {
            QVERIFY(QFile::remove(registerPath()));
        }
        // A snapshot, so that after the export any leftover file, temporary or partial, shows up
        // as a difference.
        const QStringList entriesBefore = folderEntries(out->path());

        {
            // The limit lives in this block, so it is lifted before the follow-up export. 16 KiB
            // is well below the roughly 80 kB that 300 dogs with 200-character descriptions need.
            std::optional<FileSizeLimit> limit;
            if (place.startsWith(QLatin1String("full"))) {
                limit.emplace(16 * 1024); // the export needs some 80 kB
            }
            exportTo(file);
        }

        // A missing register gives its own message, checked for "was not found" instead of the
        // usual failure text.
        if (place == QLatin1String("no-register")) {
            QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
            QVERIFY2(h->messageBoxes.shown[0].text.contains(QStringLiteral("was not found")),
                     qPrintable(h->messageBoxes.shown[0].text));
        } else {
            verifyOneFailure(file);
        }
        QCOMPARE(folderEntries(out->path()), entriesBefore);
        if (place == QLatin1String("full-earlier")) {
            // In the full-earlier row, the earlier file must be kept byte for byte.
            QCOMPARE(fileBytes(file), earlierBytes);
        } else if (place != QLatin1String("folder")) {
            QVERIFY(!QFile::exists(file));
        }
        // The program goes on: the same export to a good place works.
        h->messageBoxes.shown.clear();
        // Without a register there is nothing to export, so the retry is skipped.
        if (place != QLatin1String("no-register")) {
            const QString good = outFile(QStringLiteral("good.csv"));
            exportTo(good);
            QCOMPARE(h->messageBoxes.texts(),
                     QStringList{QStringLiteral("Exported 300 dogs to %1").arg(good)});
            // 301 records: the header plus 300 dogs.
            QCOMPARE(readCsv(good).rows.size(), 301);
        }
    }
};

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
