// CSV files on their own, without a register: bytes read back as records (byte-order marks,
// separators, quotes, line breaks, encodings), rows written as the export writes them and read
// back, the formula guard both ways, a device that takes nothing, and the full record's cells
// (the health cell above all) written and read back.

#include "core/Failure.h"
#include "csv/Reader.h"
#include "csv/RecordColumns.h"
#include "csv/Writer.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QtTest>

namespace {

// Keeps only the fields and drops each record's line number, so reading tests compare text alone.
QList<QStringList> fieldsOf(const std::vector<csv::Record>& records) {
    QList<QStringList> fields;
    for (const csv::Record& record : records) {
        fields << record.fields;
    }
    return fields;
}

// Health entries as texts a failure shows: "date|kind|product|given by|next due|note" each.
QStringList entryTexts(const std::vector<core::HealthEntry>& entries) {
    QStringList texts;
    for (const core::HealthEntry& e : entries) {
        // An invalid QDate gives an empty ISO string, so a missing date or next-due shows as an
        // empty part, e.g. "||Ear drops|||".
        texts << QStringList{e.date.toString(Qt::ISODate),    e.kind, e.product, e.givenBy,
                             e.nextDue.toString(Qt::ISODate), e.note}
                     .join(QLatin1Char('|'));
    }
    return texts;
}

// The bytes a writer puts on a device for rows.
QByteArray written(const QList<QStringList>& rows) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The error callback throws, so a failed write stops the test with an exception instead of
    // handing back partial bytes.
    csv::WriteTable(buffer, rows,
                    [](const QString& why) { throw std::runtime_error(why.toStdString()); });
    return buffer.data();
}

} // namespace

class CsvTest : public QObject {
    Q_OBJECT

private slots:
    void reading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("records");
        // The UTF-8 byte-order mark is stripped from the first field, and CR LF ends a line.
        QTest::newRow("BOM, CR LF") << QByteArray("\xef\xbb\xbf"
                                                  "a,b\r\n1,2\r\n")
                                    << QList<QStringList>{{"a", "b"}, {"1", "2"}};
        // The heading holds tabs, so tabs separate fields and "c,d" stays a single field. The last
        // line ends without a line break and is still a record, and the quoted "" at its end reads
        // as an empty field.
        QTest::newRow("tabs, LF, no end") << QByteArray("a\tb\tc,d\n\"x\ty\"\t\"\"")
                                          << QList<QStringList>{{"a", "b", "c,d"}, {"x\ty", ""}};
        // The quoted field keeps its CR LF, and each doubled quote becomes one quote. The empty
        // line between records yields no record. The trailing "3;" gives two fields, the second
        // empty.
        QTest::newRow("quoted breaks and quotes")
            << QByteArray("a;b\n\"1\r\n2\";\"say \"\"hi\"\"\"\n\n3;")
            << QList<QStringList>{{"a", "b"}, {"1\r\n2", "say \"hi\""}, {"3", ""}};
        // The separator is the one the heading shows, however many commas the rows hold.
        QTest::newRow("semicolons, commas in the rows")
            << QByteArray("a;b\n1,5;x, y, z\n2,25;\"p;q\",r,s,t\n")
            << QList<QStringList>{{"a", "b"}, {"1,5", "x, y, z"}, {"2,25", "p;q,r,s,t"}};
        QTest::newRow("tabs, commas in the rows")
            << QByteArray("a\tb\n1,5\tx,y,z\n") << QList<QStringList>{{"a", "b"}, {"1,5", "x,y,z"}};
        // These bytes are not valid UTF-8, so, as the expected fields show, they are read as
        // Windows-1252.
        QTest::newRow("Windows-1252")
            << QByteArray("caf\xe9,\x80\x93") << QList<QStringList>{{"café", "€“"}};
        QTest::newRow("UTF-8 without a mark") << QByteArray("Name\nM\xc3\xbcller \xe2\x82\xac\n")
                                              << QList<QStringList>{{"Name"}, {"Müller €"}};
        // The mark is still stripped even though the rest of the bytes fall back to Windows-1252.
        QTest::newRow("a UTF-8 mark before Windows-1252") << QByteArray("\xef\xbb\xbf"
                                                                        "caf\xe9,x")
                                                          << QList<QStringList>{{"café", "x"}};
        QTest::newRow("empty cells")
            << QByteArray("a,b,c\n,,\n\"\",x,\n")
            << QList<QStringList>{{"a", "b", "c"}, {"", "", ""}, {"", "x", ""}};
        QTest::newRow("CR alone ends a line")
            << QByteArray("a,b\r1,2\r") << QList<QStringList>{{"a", "b"}, {"1", "2"}};
        // The explicit length of 10 is needed because the literal holds a NUL, and a QByteArray
        // built from the pointer alone would stop there. The NUL is dropped, which joins "1" and
        // "x".
        QTest::newRow("NUL left out")
            << QByteArray("a,b\n1\0x,2\n", 10) << QList<QStringList>{{"a", "b"}, {"1x", "2"}};
        // A quote in the middle of an unquoted field is kept as a literal character; it does not
        // start a quoted section.
        QTest::newRow("a quote inside a field is kept")
            << QByteArray("a,b\n5\" tall,x\n") << QList<QStringList>{{"a", "b"}, {"5\" tall", "x"}};
        // Empty input gives no records at all, not one empty record.
        QTest::newRow("nothing") << QByteArray() << QList<QStringList>{};
    }

    void reading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, records);
        QCOMPARE(fieldsOf(csv::Read(bytes)), records);
    }

    // UTF-16 and UTF-32, as a spreadsheet writes "Unicode text", by their byte-order mark.
    void readingUnicodeText_data() {
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-16LE") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16BE") << int(QStringConverter::Utf16BE);
        QTest::newRow("UTF-32LE") << int(QStringConverter::Utf32LE);
    }

    void readingUnicodeText() {
        QFETCH(int, encoding);
        // The encoding travels through the table as an int and is cast back here. WriteBom makes
        // the encoder emit the byte-order mark that the reader uses to pick UTF-16 or UTF-32.
        QStringEncoder encoder(QStringConverter::Encoding(encoding),
                               QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(QStringLiteral("Name\tBreed\r\nZoë\tShih Tzu\r\n"));
        QCOMPARE(fieldsOf(csv::Read(bytes)),
                 (QList<QStringList>{{"Name", "Breed"}, {"Zoë", "Shih Tzu"}}));
    }

    // Each record knows the line it begins on, line breaks inside quotes counted.
    void recordsKnowTheirLines() {
        const std::vector<csv::Record> records =
            csv::Read("a,b\r\n\"one\r\ntwo\nthree\",x\r\n\r\nlast,y\n");
        QCOMPARE(records.size(), std::size_t(3));
        QCOMPARE(records[0].line, qint64(1));
        QCOMPARE(records[1].line, qint64(2));
        QCOMPARE(records[2].line, qint64(6));
    }

    void separatorOfTheHeading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        // With no separator in the heading, the comma is the default.
        QTest::newRow("none") << "Name"
                              << ",";
        // Whichever separator occurs more often in the heading wins. "a,b;c,d" has two commas
        // against one semicolon, so comma; "a;b;c,d" has two semicolons against one comma, so
        // semicolon.
        QTest::newRow("commas") << "a,b;c,d"
                                << ",";
        QTest::newRow("semicolons") << "a;b;c,d"
                                    << ";";
        QTest::newRow("tabs") << "a\tb\tc"
                              << "\t";
        // Only separators outside quotes are counted: the two semicolons are quoted, leaving two
        // commas.
        QTest::newRow("quoted semicolons do not count") << "\"a;b;c\",d,e"
                                                        << ",";
        // Only the text before the first line break is looked at, so the three semicolons on the
        // second line do not count.
        QTest::newRow("only the first line") << "a,b\nc;d;e;f"
                                             << ",";
    }

    void separatorOfTheHeading() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        // SniffSeparator's result is wrapped in a QString so it compares with the column's text.
        QCOMPARE(QString(csv::SniffSeparator(text)), separator);
    }

    void fieldQuoting_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        // AppendField quotes a value only when it holds a comma, a quote, a CR or an LF, doubling
        // any quotes inside. Blanks at either end do not cause quoting, and a formula passes
        // through untouched because guarding is CellText's job.
        QTest::newRow("plain") << "Rex"
                               << "Rex";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank kept") << " a "
                                    << " a ";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\"a\r\nb\"";
        QTest::newRow("CR") << "a\rb"
                            << "\"a\rb\"";
        QTest::newRow("formula kept as typed") << "=1+1"
                                               << "=1+1";
    }

    void fieldQuoting() {
        QFETCH(QString, value);
        QFETCH(QString, field);
        // Starting from "x," checks that AppendField appends to the line rather than replacing it.
        QString line = QStringLiteral("x,");
        csv::AppendField(line, value);
        QCOMPARE(line, QStringLiteral("x,") + field);
    }

    // The formula guard: what a cell holds, and the register's text it gives back.
    void formulaGuard_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // CellText puts an apostrophe before text that begins with =, +, -, @, a tab, a CR or an
        // apostrophe. Signed numbers such as "-12" and "+3.5" are left alone. Doubling an existing
        // leading apostrophe lets RegisterText remove exactly one: "'=Rex" becomes "''=Rex" and
        // then reads back as "'=Rex".
        QTest::newRow("plain") << "Rex"
                               << "Rex";
        QTest::newRow("a formula") << "=1+1"
                                   << "'=1+1";
        QTest::newRow("a plus") << "+Terrier"
                                << "'+Terrier";
        QTest::newRow("a minus word") << "-Terrier"
                                      << "'-Terrier";
        QTest::newRow("a negative number") << "-12"
                                           << "-12";
        QTest::newRow("a number with a sign and decimals") << "+3.5"
                                                           << "+3.5";
        QTest::newRow("an at sign") << "@home"
                                    << "'@home";
        QTest::newRow("a tab first") << "\tx"
                                     << "'\tx";
        QTest::newRow("a CR first") << "\rx"
                                    << "'\rx";
        QTest::newRow("an apostrophe before a formula") << "'=Rex"
                                                        << "''=Rex";
        QTest::newRow("an apostrophe before a word") << "'Quoted' Bella"
                                                     << "''Quoted' Bella";
        QTest::newRow("an apostrophe alone") << "'"
                                             << "''";
        // A lone minus is not a number, so it is guarded like a word.
        QTest::newRow("a minus alone") << "-"
                                       << "'-";
        QTest::newRow("empty") << ""
                               << "";
    }

    void formulaGuard() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(csv::CellText(text), cell);
        // Every row must round-trip: RegisterText of the guarded cell gives back the original
        // text.
        QCOMPARE(csv::RegisterText(cell), text);
    }

    // An apostrophe the writer would not have put there stays when read.
    void apostrophesOfOtherFilesStay() {
        // RegisterText removes a leading apostrophe only when the rest is text CellText would have
        // guarded. "Quoted' Bella" and "12" would not have been, so their apostrophes stay.
        QCOMPARE(csv::RegisterText(QStringLiteral("'Quoted' Bella")),
                 QStringLiteral("'Quoted' Bella"));
        QCOMPARE(csv::RegisterText(QStringLiteral("'12")), QStringLiteral("'12"));
        // fromUtf16 is given a length of 3 because of the embedded NUL. CellText drops that NUL,
        // leaving "ab".
        QCOMPARE(csv::CellText(QString::fromUtf16(u"a\0b", 3)), QStringLiteral("ab"));
    }

    // Rows written: a byte-order mark, CR LF, each cell quoted and guarded as needed.
    void rowsWritten_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QByteArray>("bytes");
        // The UTF-8 byte-order mark comes first, and every row, the last included, ends with CR
        // LF.
        QTest::newRow("plain") << QList<QStringList>{{"a", "b"}, {"1", "2"}}
                               << QByteArray("\xef\xbb\xbf"
                                             "a,b\r\n1,2\r\n");
        // An empty row becomes an empty line. A row of two empty cells becomes a single comma.
        QTest::newRow("empty cells and an empty row")
            << QList<QStringList>{{"a", "", "c"}, {}, {"", ""}}
            << QByteArray("\xef\xbb\xbf"
                          "a,,c\r\n\r\n,\r\n");
        // An LF alone also causes quoting, just as a CR LF does.
        QTest::newRow("quotes, commas, line breaks")
            << QList<QStringList>{{"say \"hi\"", "a,b", "one\ntwo", "x\r\ny"}}
            << QByteArray("\xef\xbb\xbf\"say \"\"hi\"\"\",\"a,b\",\"one\ntwo\",\"x\r\ny\"\r\n");
        // The text is written as UTF-8. "1.250,00 €" is quoted only because it holds a comma.
        QTest::newRow("non-ASCII") << QList<QStringList>{{"Zoë", "1.250,00 €", "柴犬"}}
                                   << QByteArray("\xef\xbb\xbfZo\xc3\xab,\"1.250,00 \xe2\x82\xac\","
                                                 "\xe6\x9f\xb4\xe7\x8a\xac\r\n");
        // WriteTable applies the formula guard to each cell, so "-12" stays as it is while "=1+2"
        // and "'=x" gain an apostrophe.
        QTest::newRow("formulas guarded") << QList<QStringList>{{"=1+2", "-12", "'=x"}}
                                          << QByteArray("\xef\xbb\xbf'=1+2,-12,''=x\r\n");
    }

    void rowsWritten() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QByteArray, bytes);
        QCOMPARE(written(rows), bytes);
    }

    // Whatever the writer writes, the reader gives back as it was (rows of one length, the
    // first of them not empty, as a file's heading is).
    void rowsComeBack_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        // These cells mix quotes, line breaks, guard characters, semicolons and tabs. The heading
        // holds none of them, so the comma is the separator sniffed on reading.
        QTest::newRow("awkward texts")
            << QList<QStringList>{{"Name", "Note", "Price"},
                                  {"Rex, \"the\" dog", "line\r\nbreak", "-12"},
                                  {"=HYPERLINK(\"x\")", "", "'=Rex"},
                                  {"Zoë", "a;b\tc", "''"},
                                  {" blanks ", "\r", "+"}};
        // A single empty cell at the start or end of a row must still come back, keeping the row's
        // length.
        QTest::newRow("a lone empty cell")
            << QList<QStringList>{{"Name", "Breed"}, {"", "Pug"}, {"Rex", ""}};
        // The lambda builds 5000 rows, each with quotes, a comma and a line break, so the reader
        // must stay in step across many quoted line breaks.
        QTest::newRow("many rows") << [] {
            QList<QStringList> rows{{"Number", "Text"}};
            for (int i = 0; i < 5000; ++i) {
                rows << QStringList{QString::number(i), QStringLiteral("\"%1\",\n").arg(i)};
            }
            return rows;
        }();
    }

    void rowsComeBack() {
        QFETCH(QList<QStringList>, rows);
        QList<QStringList> back;
        // Cells come back guarded as written, so RegisterText undoes the guard before comparing
        // with the original rows.
        for (const csv::Record& record : csv::Read(written(rows))) {
            QStringList texts;
            for (const QString& cell : record.fields) {
                texts << csv::RegisterText(cell);
            }
            back << texts;
        }
        QCOMPARE(back, rows);
    }

    // A write the device does not take is reported with the reason, and thrown.
    void aDeviceThatTakesNothing() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer is open for reading only, so the writer's first write fails and the callback
        // is called.
        buffer.open(QIODevice::ReadOnly);
        QString reason;
        try {
            csv::WriteTable(buffer, {{QStringLiteral("Name")}}, [&](const QString& why) {
                reason = why;
                throw core::Failure(core::err::PathFileAccess, QStringLiteral("stick: ") + why);
            });
            // QFAIL is reached only if WriteTable returned normally instead of letting the
            // callback's exception through.
            QFAIL("the write did not fail");
        } catch (const core::Failure& failure) {
            QCOMPARE(failure.number(), core::err::PathFileAccess);
            QCOMPARE(failure.description(), QStringLiteral("stick: ") + reason);
        }
        // WriteTable gave a non-empty reason, and nothing reached the underlying array.
        QVERIFY(!reason.isEmpty());
        QVERIFY(bytes.isEmpty());
    }

    // A health cell of an earlier export (written without escapes) or typed in a spreadsheet,
    // read as it was read before.
    void healthCellsOfEarlierExports_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("entries");
        // This shows the full layout: "date kind: product; given by …; next due …; note".
        QTest::newRow("every part")
            << "2025-01-10 Vaccination: DHPPi; given by Dr Ng; next due 2026-01-10; left leg"
            << QStringList{"2025-01-10|Vaccination|DHPPi|Dr Ng|2026-01-10|left leg"};
        // Each line break starts a new entry, and empty lines are skipped. A line without a date
        // or kind ("Ear drops") is all product. After "2025-01-10:" no kind follows, so "Drops: 2
        // ml" is all product.
        QTest::newRow("lines") << "2025-02-01 Worming\nEar drops\r\n\n2025-01-10: Drops: 2 ml"
                               << QStringList{"2025-02-01|Worming||||", "||Ear drops|||",
                                              "2025-01-10||Drops: 2 ml|||"};
        // Unlabelled parts after the labels are joined back with "; " into the note.
        QTest::newRow("a note of two parts") << "Vet check; given by Ann; first; second"
                                             << QStringList{"|Vet check||Ann||first; second"};
        QTest::newRow("labels only")
            << "given by Ann; next due 2026-05-01" << QStringList{"|||Ann|2026-05-01|"};
        // In cells of earlier exports a backslash is kept as typed; it is not treated as an
        // escape.
        QTest::newRow("a backslash") << "2025-01-10 Treatment: C:\\dogs\\x"
                                     << QStringList{"2025-01-10|Treatment|C:\\dogs\\x|||"};
        // A word before a colon that is not a kind the reader knows stays in the product, colon
        // and all.
        QTest::newRow("a kind the program does not give")
            << "2025-01-10 Grooming: bath" << QStringList{"2025-01-10||Grooming: bath|||"};
    }

    void healthCellsOfEarlierExports() {
        QFETCH(QString, cell);
        QFETCH(QStringList, entries);
        QString badDate;
        // badDate stays empty when every date in the cell reads.
        QCOMPARE(entryTexts(csv::ReadHealthCell(cell, &badDate)), entries);
        QCOMPARE(badDate, QString());
    }

    // The cell as the export writes it: the layout of an earlier export where it was plain.
    void healthCellWritten_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("cell");
        // The plain row matches the earlier layout exactly. Below it, a ";" in a part becomes
        // "\;", a note that starts like a label has its blank escaped, line breaks become \r and
        // \n, and a backslash is doubled.
        QTest::newRow("plain") << "DHPPi"
                               << "left leg"
                               << "2025-01-10 Vaccination: DHPPi; given by Dr Ng; next due "
                                  "2026-01-10; left leg";
        QTest::newRow("two products") << "DHPPi; Lepto"
                                      << ""
                                      << "2025-01-10 Vaccination: DHPPi\\; Lepto; given by Dr Ng; "
                                         "next due 2026-01-10";
        QTest::newRow("a note like a label") << "DHPPi"
                                             << "given by mouth"
                                             << "2025-01-10 Vaccination: DHPPi; given by Dr Ng; "
                                                "next due 2026-01-10; given\\ by mouth";
        QTest::newRow("line breaks") << "a\nb"
                                     << "c\r\nd\\"
                                     << "2025-01-10 Vaccination: a\\nb; given by Dr Ng; next due "
                                        "2026-01-10; c\\r\\nd\\\\";
    }

    void healthCellWritten() {
        QFETCH(QString, product);
        QFETCH(QString, note);
        QFETCH(QString, cell);
        const std::vector<core::HealthEntry> entries{
            {QDate(2025, 1, 10), QStringLiteral("Vaccination"), product, QStringLiteral("Dr Ng"),
             QDate(2026, 1, 10), note}};
        QCOMPARE(csv::HealthCell(entries), cell);
        QString badDate;
        // Reading the written cell back must give the same entries, escapes undone.
        QCOMPARE(entryTexts(csv::ReadHealthCell(cell, &badDate)), entryTexts(entries));
    }

    // Awkward texts in every part of entries with only some of their parts: the cell gives
    // back what it was given, also after a trip through a file.
    void healthCellRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("separators") << "; ;; \\; ;";
        QTest::newRow("labels") << "given by x; next due 2026-01-10";
        QTest::newRow("a colon and blank") << ": a: b";
        QTest::newRow("backslashes") << "\\\\ \\n \\ end\\";
        QTest::newRow("line breaks") << "one\ntwo\r\nthree\rfour";
        QTest::newRow("a date first") << "2025-01-10 Vaccination: x";
        QTest::newRow("a kind") << "Worming";
        QTest::newRow("quotes, commas") << "say \"hi\", twice";
        QTest::newRow("non-ASCII") << "Tollwut – Impfung für Zoë";
        QTest::newRow("blanks") << "  spaced  ";
    }

    void healthCellRoundTrip() {
        QFETCH(QString, text);
        const QDate day(2025, 1, 10);
        // The entries fill different subsets of their parts, each holding the same awkward text.
        // The reader has to tell the parts apart by layout alone, not by content.
        const std::vector<core::HealthEntry> entries{
            {day, QStringLiteral("Vaccination"), text, text, day.addYears(1), text},
            {QDate(), QString(), text, QString(), QDate(), QString()},
            {QDate(), QString(), QString(), QString(), QDate(), text},
            {day, QStringLiteral("Treatment"), QString(), text, QDate(), QString()},
            {QDate(), QStringLiteral("Vet check"), QString(), QString(), day, text},
        };
        const QString cell = csv::HealthCell(entries);
        QString badDate;
        QCOMPARE(entryTexts(csv::ReadHealthCell(cell, &badDate)), entryTexts(entries));
        QCOMPARE(badDate, QString());
        // The cell then goes through a whole file, and RegisterText undoes the guard before the
        // cell is read again.
        const std::vector<csv::Record> file =
            csv::Read(written({{QStringLiteral("Health")}, {cell}}));
        QCOMPARE(file.size(), std::size_t(2));
        QCOMPARE(
            entryTexts(csv::ReadHealthCell(csv::RegisterText(file[1].fields.value(0)), &badDate)),
            entryTexts(entries));
    }

    void healthCellWithADateThatIsNone() {
        QString badDate;
        const auto entries = csv::ReadHealthCell(
            QStringLiteral("2025-13-40 Vaccination: x\nnext due someday"), &badDate);
        // An impossible date does not stop the reading: both lines still yield entries, and the
        // date's text is handed back through badDate.
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(badDate, QStringLiteral("2025-13-40"));
    }

    // The full record's columns: their headings, and every cell written and read back.
    void fullRecordBothWays() {
        // DetailsColumnNames has one heading per column counted by DetailsColumnCount.
        QCOMPARE(csv::DetailsColumnNames().size(), csv::DetailsColumnCount);
        QCOMPARE(csv::DetailsColumnName(csv::DetailsColumn::Sex), QStringLiteral("Sex"));
        QCOMPARE(csv::DetailsColumnName(csv::DetailsColumn::Health),
                 QStringLiteral("Health entries"));
        QCOMPARE(csv::DetailsColumnName(csv::DetailsColumn::AskingPrice),
                 QStringLiteral("Asking price"));
        core::DogDetails d;
        d.sex = QString::fromLatin1(core::Female);
        d.born = QDate(2025, 6, 1);
        d.colour = QStringLiteral("Black, \"tan\"");
        d.microchip = QStringLiteral("985112345678901");
        // Values such as "=KC 12" and the "-" given for the buyer's phone check the guard on the
        // full record as it goes through a file.
        d.registration = QStringLiteral("=KC 12");
        d.supplier = QStringLiteral("Hill Farm");
        d.supplierAddress = QStringLiteral("1 Lane\nMoor");
        d.supplierPhone = QStringLiteral("+44 1234");
        d.supplierLicence = QStringLiteral("L-7");
        d.acquired = QDate(2026, 1, 20);
        d.askingPrice = QStringLiteral("1.250,00");
        d.health = {{QDate(2026, 1, 22), QStringLiteral("Worming"), QStringLiteral("Drontal; x"),
                     QStringLiteral("Ben"), QDate(2026, 4, 22), QStringLiteral("given by mouth")}};
        d.buyer = QStringLiteral("Zoë");
        d.buyerAddress = QStringLiteral("2 Road");
        d.buyerPhone = QStringLiteral("-");
        d.buyerEmail = QStringLiteral("z@example.org");
        // The time has no seconds, and SoldOn is written as "yyyy-MM-dd HH:mm".
        const QDateTime soldAt(QDate(2026, 3, 14), QTime(9, 26));
        const QStringList cells = csv::DetailsCells(d, soldAt);
        QCOMPARE(cells.size(), csv::DetailsColumnCount);
        // Cells are indexed by the enum's value, so they sit in the enum's order.
        const auto cell = [&](csv::DetailsColumn column) { return cells[int(column)]; };
        using enum csv::DetailsColumn;
        QCOMPARE(cell(Born), QStringLiteral("2025-06-01"));
        QCOMPARE(cell(SoldOn), QStringLiteral("2026-03-14 09:26"));
        QCOMPARE(cell(Colour), d.colour);

        // Through a file and back.
        const std::vector<csv::Record> file =
            csv::Read(written({csv::DetailsColumnNames(), cells}));
        QCOMPARE(file.size(), std::size_t(2));
        QCOMPARE(file[0].fields, csv::DetailsColumnNames());
        QStringList back;
        for (const QString& c : file[1].fields) {
            back << csv::RegisterText(c);
        }
        QCOMPARE(back, cells);
        const auto at = [&](csv::DetailsColumn column) { return back[int(column)]; };
        QCOMPARE(csv::ReadSexCell(at(Sex)), d.sex);
        QCOMPARE(csv::ReadDateCell(at(Born)), d.born);
        QCOMPARE(csv::ReadDateCell(at(Acquired)), d.acquired);
        QCOMPARE(csv::ReadMomentCell(at(SoldOn)), soldAt);
        QString badDate;
        QCOMPARE(entryTexts(csv::ReadHealthCell(at(Health), &badDate)), entryTexts(d.health));

        // A record with nothing given: every cell empty.
        for (const QString& empty : csv::DetailsCells(core::DogDetails{}, QDateTime())) {
            QVERIFY(empty.isEmpty());
        }
    }

    void cellsRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("read");
        // Sex is read trimmed, in any case, or by its first letter alone. Anything else gives a
        // null QString.
        QTest::newRow("sex by name") << "sex"
                                     << " male "
                                     << "Male";
        QTest::newRow("sex in capitals") << "sex"
                                         << "FEMALE"
                                         << "Female";
        QTest::newRow("sex by letter") << "sex"
                                       << "f"
                                       << "Female";
        QTest::newRow("no sex") << "sex"
                                << "dog"
                                << "";
        QTest::newRow("date as written") << "date"
                                         << " 2026-03-14 "
                                         << "2026-03-14";
        // A date in any form other than ISO yyyy-MM-dd is rejected.
        QTest::newRow("no date") << "date"
                                 << "31/02/2024"
                                 << "";
        QTest::newRow("empty date") << "date"
                                    << "  "
                                    << "";
        // A moment is accepted with a blank or a T, and with or without seconds.
        QTest::newRow("moment as written") << "moment"
                                           << "2026-03-14 09:26"
                                           << "2026-03-14T09:26:00";
        QTest::newRow("moment with seconds") << "moment"
                                             << "2026-03-14 09:26:53"
                                             << "2026-03-14T09:26:53";
        QTest::newRow("moment in ISO 8601") << "moment"
                                            << "2026-03-14T09:26:53"
                                            << "2026-03-14T09:26:53";
        QTest::newRow("no moment") << "moment"
                                   << "yesterday"
                                   << "";
    }

    void cellsRead() {
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(QString, read);
        if (kind == QLatin1String("sex")) {
            // The second check makes an unreadable sex a null QString, not merely an empty one.
            QCOMPARE(csv::ReadSexCell(cell), read.isEmpty() ? QString() : read);
            QCOMPARE(csv::ReadSexCell(cell).isNull(), read.isEmpty());
        } else if (kind == QLatin1String("date")) {
            // An invalid QDate or QDateTime gives an empty ISO string, which is what the rejected
            // rows expect.
            QCOMPARE(csv::ReadDateCell(cell).toString(Qt::ISODate), read);
        } else {
            QCOMPARE(csv::ReadMomentCell(cell).toString(Qt::ISODate), read);
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(CsvTest)
#include "tst_csv.moc"
