// The shop's details and the numbers of the sale documents, kept in the register: the same for
// every till, a number given on the first print of a sale and never again. On both stores.

#include "core/Amount.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "support/Harness.h"

#include <QtTest>
#include <algorithm>

using records::DogTable;
using namespace testing_support;

namespace {

// Opens a DogTable of its own on the folder, moves to the dog by file number, writes the price
// into the sale column and stores the row with the given time. That time is the day the history
// and the documents later show as the sale's day. An unknown file number throws
// std::runtime_error, so a mistake in a test fails loudly instead of selling nothing.
void sell(const QString& folder, qint64 fileNumber, const QString& price, const QDateTime& when) {
    DogTable table;
    table.Open(folder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.SetField(core::SaleColumn, price);
    table.Update(when);
}

// Finds the dog the same way as sell and deletes its row. It throws the same error when no dog has
// that file number.
void deleteDog(const QString& folder, qint64 fileNumber) {
    DogTable table;
    table.Open(folder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.Delete();
}

// The first day of every sale scenario, in UTC. Each step adds one whole day to it, so the day a
// check reads is this day plus the step's place in the list.
const QDateTime March(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);

// The dog's history after its Save: kind and text of each event, oldest first.
QStringList saleEvents(const ProgramFolder& folder, qint64 fileNumber) {
    QStringList lines;
    // The query drops 'saved' events. What is left are the kinds the expected lists name, such as
    // sold, corrected and returned, in the order event_id gives them.
    for (const auto& row :
         readRows(folder.registerPath(),
                  QStringLiteral("SELECT kind, detail, happened_at FROM dog_events WHERE file_num "
                                 "= %1 AND kind <> 'saved' ORDER BY event_id")
                      .arg(fileNumber))) {
        // Each line reads "kind detail day". left(10) keeps only the date part of happened_at, so
        // the checks do not depend on the time of day. For example, a sale of 900 on the first day
        // reads "sold 900" followed by that day.
        lines << QStringLiteral("%1 %2 %3")
                     .arg(row[0].toString(), row[1].toString(), row[2].toString().left(10));
    }
    return lines;
}

// Reads sale_price straight from dogdata rather than through a DogTable, so the check sees what
// was stored. It expects the dog's row to exist.
QString saleColumn(const ProgramFolder& folder, qint64 fileNumber) {
    return readRows(
               folder.registerPath(),
               QStringLiteral("SELECT sale_price FROM dogdata WHERE file_num = %1").arg(fileNumber))
        .at(0)
        .at(0)
        .toString();
}

// Every sale document given, by number, as a reprint shows it: "price; marks", the documents
// named by their place among the documents (1 for the first given).
QStringList documents(const ProgramFolder& folder) {
    // Document numbers in ascending order. A number's index in this vector plus one is the "place"
    // the expected strings use, so the tests never depend on the numbers the register actually
    // hands out.
    std::vector<qint64> numbers;
    for (const auto& row :
         readRows(folder.registerPath(), QStringLiteral("SELECT document_no FROM sale_documents "
                                                        "ORDER BY document_no"))) {
        numbers.push_back(row[0].toLongLong());
    }
    // Turns a document number into its place. With numbers {7, 9}, place(9) is 1 + 1, giving "2".
    // A number not in the list gives the list's size plus one.
    const auto place = [&](qint64 number) {
        return QString::number(std::find(numbers.begin(), numbers.end(), number) - numbers.begin() +
                               1);
    };
    QStringList shown;
    for (const qint64 number : numbers) {
        // The document is read by its number. An empty optional is shown as "none", so a number
        // without a readable document still shows up in the comparison.
        const std::optional<records::SaleDocument> document =
            records::ReadSaleDocumentNumbered(folder.path(), number);
        if (!document) {
            shown << QStringLiteral("none");
            continue;
        }
        const records::SaleMarks& marks = document->marks;
        // The price printed on the document, not the dog's current price. The marks follow in a
        // fixed order: corrected, returned, replaces, replaced by, then the sale day. For example:
        // "800; corrected <day>; replaced by 2; sold <day>".
        QStringList line{document->dog.salePrice};
        // An invalid QDateTime means the mark is absent. Each day is converted to UTC before it is
        // formatted, so the machine's time zone cannot move it to another date.
        if (marks.correctedAt.isValid()) {
            line << QStringLiteral("corrected ") +
                        marks.correctedAt.toUTC().date().toString(Qt::ISODate);
        }
        if (marks.returnedAt.isValid()) {
            line << QStringLiteral("returned ") +
                        marks.returnedAt.toUTC().date().toString(Qt::ISODate);
        }
        // replaces and replacedBy hold document numbers, and a value of 0 or less means there is
        // none. Both are shown as places, so the first document given reads as 1.
        if (marks.replaces > 0) {
            line << QStringLiteral("replaces ") + place(marks.replaces);
        }
        if (marks.replacedBy > 0) {
            line << QStringLiteral("replaced by ") + place(marks.replacedBy);
        }
        // The sale day always closes the line, whatever marks come before it.
        line << QStringLiteral("sold ") + document->dog.soldAt.toUTC().date().toString(Qt::ISODate);
        shown << line.join(QStringLiteral("; "));
    }
    return shown;
}

} // namespace

// Every slot makes its own ProgramFolder, so no register, shop details or document numbers carry
// over from one test to the next.
class ShopTest : public QObject {
    Q_OBJECT

private slots:
    void shopDetailsKept() {
        ProgramFolder folder;
        // A folder where nothing has been saved yet reads as a default-constructed ShopDetails,
        // not as an error.
        QCOMPARE(records::ReadShopDetails(folder.path()), records::ShopDetails{});
        const records::ShopDetails shop{QStringLiteral("Paws & Co."),
                                        QStringLiteral("1 High Street\nLittle Town"),
                                        QStringLiteral("01234 567890"),
                                        QStringLiteral("LIC-77"),
                                        QStringLiteral("Healthy for 14 days, or we take it back."),
                                        QStringLiteral("£")};
        records::SaveShopDetails(folder.path(), shop);
        QCOMPARE(records::ReadShopDetails(folder.path()), shop);
        // The currency symbol is read raw from the register, to show it is stored as text with its
        // non-ASCII sign intact.
        QCOMPARE(
            readRows(folder.registerPath(), QStringLiteral("SELECT currency FROM shop_details"))
                .at(0)
                .at(0)
                .toString(),
            QStringLiteral("£"));
        // Saved again: still one row, the new one.
        records::ShopDetails changed = shop;
        // Only the phone changes. ReadShopDetails must return the whole new set, not a mix of the
        // old and new rows.
        changed.phone = QStringLiteral("09876");
        records::SaveShopDetails(folder.path(), changed);
        QCOMPARE(records::ReadShopDetails(folder.path()), changed);
        // The symbol taken away again: the register holds none, and amounts are written with the
        // locale's.
        changed.currency.clear();
        records::SaveShopDetails(folder.path(), changed);
        QCOMPARE(records::ReadShopDetails(folder.path()), changed);
        // Three saves leave exactly one row in shop_details, so each save replaces the details
        // rather than adding a row.
        QCOMPARE(
            readRows(folder.registerPath(), QStringLiteral("SELECT id FROM shop_details")).size(),
            size_t(1));
    }

    void saleNumberGivenOnce() {
        ProgramFolder folder;
        const std::vector<qint64> dogs =
            addDogs(folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy")});
        // Not sold, or no such dog: no number.
        QCOMPARE(records::SaleDocumentNumber(folder.path(), dogs[0], March), std::nullopt);
        QCOMPARE(records::SaleDocumentNumber(folder.path(), 999, March), std::nullopt);

        // dogs[1] is sold first and dogs[0] one day later. The checks below only require the two
        // numbers to differ, not any order between them.
        sell(folder.path(), dogs[1], QStringLiteral("600"), March);
        sell(folder.path(), dogs[0], QStringLiteral("500"), March.addDays(1));
        const std::optional<qint64> first = records::SaleDocumentNumber(folder.path(), dogs[1]);
        QVERIFY(first.has_value());
        const std::optional<qint64> second = records::SaleDocumentNumber(folder.path(), dogs[0]);
        QVERIFY(second.has_value());
        QVERIFY(*second != *first);
        // Printed again: the same number.
        QCOMPARE(records::SaleDocumentNumber(folder.path(), dogs[1]), first);
        QCOMPARE(records::SaleDocumentNumber(folder.path(), dogs[0]), second);

        // The number of a deleted dog's sale is never given again.
        deleteDog(folder.path(), dogs[0]);
        // Once the dog is deleted, its sale no longer has a document number to give.
        QCOMPARE(records::SaleDocumentNumber(folder.path(), dogs[0]), std::nullopt);
        sell(folder.path(), dogs[2], QStringLiteral("450"), March.addDays(2));
        const std::optional<qint64> third = records::SaleDocumentNumber(folder.path(), dogs[2]);
        QVERIFY(third.has_value());
        // The third sale's number must differ from both earlier ones, including the deleted dog's.
        // A number stays used up even after its dog is gone.
        QVERIFY(*third != *first && *third != *second);
    }

    // A dog's sale put right, sold again and taken back, one step a day from the 14th of March:
    // the sale column, the history written and every sale document as a reprint shows it.
    void saleCorrectedReplacedReturned_data() {
        // steps lists "verb amount" pairs run one per day. sale is the sale_price expected at the
        // end, where empty means not sold. history is the expected saleEvents lines, and shown is
        // the expected documents() lines.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("shown");
        // A correction made before any print leaves a single document. It carries the corrected
        // price and the correction day, while the sold day stays the first day.
        QTest::newRow("corrected before its first print")
            << QStringList{"sell 18501.600,00", "correct 185,00", "print"} << "185,00"
            << QStringList{"sold 18501.600,00 2026-03-14",
                           QStringLiteral("corrected 18501.600,00 \u2192 185,00 2026-03-15")}
            << QStringList{"185,00; corrected 2026-03-15; sold 2026-03-14"};
        // The corrections fall on the third and fourth steps, two and three days after the sale.
        // The one document keeps its number and shows only the later correction's day.
        QTest::newRow("corrected twice after its print, the number kept")
            << QStringList{"sell 900", "print", "correct 850", "correct 800", "print"} << "800"
            << QStringList{"sold 900 2026-03-14",
                           QStringLiteral("corrected 900 \u2192 850 2026-03-16"),
                           QStringLiteral("corrected 850 \u2192 800 2026-03-17")}
            << QStringList{"800; corrected 2026-03-17; sold 2026-03-14"};
        // Selling again after a print starts a second document. The two are linked both ways: the
        // first is replaced by place 2, and the second replaces place 1.
        QTest::newRow("sold again")
            << QStringList{"sell 900", "print", "sell 950", "print"} << "950"
            << QStringList{"sold 900 2026-03-14", "sold 950 2026-03-16"}
            << QStringList{"900; replaced by 2; sold 2026-03-14",
                           "950; replaces 1; sold 2026-03-16"};
        // The correction stays on the first document as printed, and the later sale opens a second
        // document that replaces it.
        QTest::newRow("corrected, then sold again")
            << QStringList{"sell 900", "print", "correct 800", "sell 950", "print"} << "950"
            << QStringList{"sold 900 2026-03-14",
                           QStringLiteral("corrected 900 \u2192 800 2026-03-16"),
                           "sold 950 2026-03-17"}
            << QStringList{"800; corrected 2026-03-16; replaced by 2; sold 2026-03-14",
                           "950; replaces 1; sold 2026-03-17"};
        // Taking the dog back empties the sale column, but the printed document remains and gains
        // the returned mark with the day of the return.
        QTest::newRow("taken back") << QStringList{"sell 900", "print", "back 850"} << ""
                                    << QStringList{"sold 900 2026-03-14", "returned 850 2026-03-16"}
                                    << QStringList{"900; returned 2026-03-16; sold 2026-03-14"};
        // After a return, the next sale is a new buyer's. Its document has no replaces link to the
        // returned one.
        QTest::newRow("taken back, then sold to another buyer: no replacement")
            << QStringList{"sell 900", "print", "back 900", "sell 1000", "print"} << "1000"
            << QStringList{"sold 900 2026-03-14", "returned 900 2026-03-16", "sold 1000 2026-03-17"}
            << QStringList{"900; returned 2026-03-16; sold 2026-03-14", "1000; sold 2026-03-17"};
        // Nothing was printed before the return, so no document number was ever given and
        // documents() is empty.
        QTest::newRow("corrected, then taken back before any print")
            << QStringList{"sell 900", "correct 700", "back 700"} << ""
            << QStringList{"sold 900 2026-03-14",
                           QStringLiteral("corrected 900 \u2192 700 2026-03-15"),
                           "returned 700 2026-03-16"}
            << QStringList{};
    }

    void saleCorrectedReplacedReturned() {
        QFETCH(QStringList, steps);
        QFETCH(QString, sale);
        QFETCH(QStringList, history);
        QFETCH(QStringList, shown);
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog("Rex")}).front();
        QDateTime day = March;
        // day moves forward one day after every step, prints included. This is why the expected
        // days in the data are the first day plus the step's index.
        for (const QString& step : steps) {
            // The verb is the first word, and the amount is everything after the first blank. A
            // bare "print" gets an empty amount.
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString amount = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("sell")) {
                sell(folder.path(), rex, amount, day);
            } else if (verb == QLatin1String("print")) {
                // Reading the sale document at that day is the "print" that gives the sale its
                // number the first time.
                QVERIFY(records::ReadSaleDocument(folder.path(), rex, day).has_value());
            } else {
                DogTable table;
                table.Open(folder.path());
                QVERIFY(table.MoveToFileNumber(rex));
                // CorrectSale and TakeBack work on a DogTable already positioned on the dog, and
                // each must return true here.
                QVERIFY(verb == QLatin1String("correct") ? records::CorrectSale(table, amount, day)
                                                         : records::TakeBack(table, amount, day));
                // The open table shows the new sale field as soon as the call returns: the
                // corrected amount, or empty after a take back.
                QCOMPARE(table.FieldText(core::SaleColumn),
                         verb == QLatin1String("correct") ? amount : QString());
            }
            day = day.addDays(1);
        }
        // These three checks read the register after every step has run, each through its own
        // helper.
        QCOMPARE(saleColumn(folder, rex), sale);
        QCOMPARE(saleEvents(folder, rex), history);
        QCOMPARE(documents(folder), shown);
        // The dog's current document: the last one, while the dog is sold.
        const std::optional<records::SaleDocument> current =
            records::ReadSaleDocument(folder.path(), rex, day);
        // The current document is read with the day after the last step. It exists only while the
        // dog is sold, and then it carries the current price.
        QCOMPARE(current.has_value(), !sale.isEmpty());
        if (current) {
            QCOMPARE(current->dog.salePrice, sale);
        }
    }

    // Nothing is written for a dog that is not sold, nor for one another till changed since it
    // was read.
    void saleChangeRefused_data() {
        // "unsold" runs the change on a dog that was never sold. "changed" sells the dog first,
        // then alters its row behind the open table's back.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("takeBack");
        QTest::newRow("correct: not sold") << "unsold" << false;
        QTest::newRow("take back: not sold") << "unsold" << true;
        QTest::newRow("correct: changed by another till") << "changed" << false;
        QTest::newRow("take back: changed by another till") << "changed" << true;
    }

    void saleChangeRefused() {
        QFETCH(QString, change);
        QFETCH(bool, takeBack);
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog("Rex")}).front();
        // In the "changed" case, the sale must exist before the table reads the row, so that the
        // only thing stale is the later weight change.
        if (change == QLatin1String("changed")) {
            sell(folder.path(), rex, QStringLiteral("900"), March);
        }
        DogTable table;
        table.Open(folder.path());
        QVERIFY(table.MoveToFileNumber(rex));
        // The weight is changed through another connection after MoveToFileNumber has read the
        // row. The table's copy of the row no longer matches the register.
        if (change == QLatin1String("changed")) {
            runOnRegister(
                folder.registerPath(),
                QStringLiteral("UPDATE dogdata SET weight = '13kg' WHERE file_num = %1").arg(rex));
        }
        const QStringList before = saleEvents(folder, rex);
        const QString saleBefore = saleColumn(folder, rex);
        // An unsold dog must make the call return false without throwing. A changed row must throw
        // a Failure numbered RowChanged. Each case is told apart by whether failure is set.
        std::optional<int> failure;
        bool done = false;
        try {
            done = takeBack ? records::TakeBack(table, QStringLiteral("900"), March.addDays(1))
                            : records::CorrectSale(table, QStringLiteral("800"), March.addDays(1));
        } catch (const core::Failure& f) {
            failure = f.number();
        }
        // The table is closed before the checks, so they read the register as it stands and not
        // the table's pending state.
        table.Close();
        QVERIFY(!done);
        // A Failure is expected only in the "changed" case.
        QCOMPARE(failure.has_value(), change == QLatin1String("changed"));
        if (failure) {
            QCOMPARE(*failure, core::err::RowChanged);
        }
        QCOMPARE(saleEvents(folder, rex), before);
        QCOMPARE(saleColumn(folder, rex), saleBefore);
        // In all four cases no sale mark is written, and the history and the sale column match
        // what they were before the call.
        QVERIFY(
            readRows(folder.registerPath(), QStringLiteral("SELECT * FROM sale_marks")).empty());
    }

    void readAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("amount");
        // Each row gives typed text, whether ReadAmount should accept it and, if so, the value
        // expected.
        QTest::newRow("plain") << "1500" << true << 1500.0;
        QTest::newRow("comma thousands") << "1,500" << true << 1500.0;
        QTest::newRow("dot thousands") << "1.500" << true << 1500.0;
        QTest::newRow("dot decimals") << "1500.50" << true << 1500.5;
        QTest::newRow("dot thousands, comma decimals") << "1.500,50" << true << 1500.5;
        QTest::newRow("comma thousands, dot decimals") << "1,500.50" << true << 1500.5;
        // "1.500" reads as 1500 while "12,5" reads as 12.5. Here a single separator followed by
        // three digits is taken as a thousands mark, and one followed by fewer digits as the
        // decimal point.
        QTest::newRow("comma decimals") << "12,5" << true << 12.5;
        QTest::newRow("millions") << "1.500.000" << true << 1500000.0;
        // A currency sign and blanks around or between the digit groups are ignored, so this row
        // reads as 1500.
        QTest::newRow("currency and blanks") << QStringLiteral(" \u20ac 1 500 ") << true << 1500.0;
        QTest::newRow("dollar") << "$600" << true << 600.0;
        QTest::newRow("pound after") << QStringLiteral("250\u00a3") << true << 250.0;
        // These rows must be refused. Examples are a group of two digits after a thousands mark,
        // as in "1,50,000", and text left after the number, as in "300abc".
        QTest::newRow("words") << "9 hundred" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("sign only") << "$" << false << 0.0;
        QTest::newRow("two decimal points") << "1.5.0" << false << 0.0;
        QTest::newRow("bad grouping") << "1,50,000" << false << 0.0;
        QTest::newRow("letters after") << "300abc" << false << 0.0;
        QTest::newRow("both separators, bad group") << "1.50,50" << false << 0.0;
    }

    void readAmount() {
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        QFETCH(double, amount);
        const std::optional<double> read = core::ReadAmount(typed);
        QCOMPARE(read.has_value(), readable);
        if (readable) {
            // QCOMPARE on doubles uses Qt's fuzzy comparison, so 1500.5 need not match to the last
            // bit.
            QCOMPARE(*read, amount);
        }
    }

    void amountShownWithTwoDecimals() {
        // AmountText must always show two decimals in the system locale, the same way QLocale
        // formats 1200.0 with 'f' and 2.
        QCOMPARE(core::AmountText(1200), QLocale::system().toString(1200.0, 'f', 2));
        // A whole amount ends with the locale's decimal point followed by "00", whatever grouping
        // the locale uses.
        QVERIFY(core::AmountText(650).endsWith(QLocale::system().decimalPoint() +
                                               QStringLiteral("00")));
    }
};

QTEST_MAIN(ShopTest)
#include "tst_shop.moc"
