// The reports' values without a window or a register: the rows and lines each report shows,
// what it prints and what its CSV file holds, made from the rows and figures as records/ reads
// them, and a printout as rich text.

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "reporting/DueReport.h"
#include "reporting/Printout.h"
#include "reporting/SalesRegisterReport.h"
#include "reporting/StockReport.h"

#include <QtTest>

using reporting::Printout;
using reporting::Table;

namespace {

// Builds reports from hand-made records values, with no window or register, and compares each
// report's shown rows, printout and CSV rows with expected values. Shown amounts and dates are
// built through core::MoneyText and core::ShortDateText, so the test follows whatever formatting
// those give; CSV values are spelled out literally because that file uses fixed ISO dates and
// two-decimal amounts. The slots share no state; the _data functions feed rows into QFETCH, which
// needs the metatype declared below. Texts with commas, quotes, angle brackets and accents run
// through every report, to show they reach shown and CSV rows unchanged and that only the HTML
// printout escapes them.
const QString Euro = QStringLiteral("€");

// Every shown amount uses the euro sign passed to the reports as well, so they agree.
QString money(double amount) {
    return core::MoneyText(amount, Euro);
}

QString shortDate(int year, int month, int day) {
    return core::ShortDateText(QDate(year, month, day));
}

// A dog of the purchases and sales register: acquired 2026-03-10 for 450, neither sold nor
// deleted.
records::SalesRegisterRow registerRow() {
    // The name and supplier hold commas, quotes and angle brackets; shownRows and csvRows must
    // carry them unquoted, exactly as given.
    records::SalesRegisterRow row;
    row.fileNumber = 7;
    row.name = QStringLiteral("Zoë, \"the bold\"");
    row.breed = QStringLiteral("Épagneul Breton");
    row.sex = QStringLiteral("Female");
    row.microchip = QStringLiteral("985112003456789");
    row.supplier = QStringLiteral("Hôtel, \"Canin\" <Nord>");
    row.acquired = QDate(2026, 3, 10);
    row.cost = QStringLiteral("450");
    return row;
}

records::DueEntry dueEntry(qint64 fileNumber, const QString& name, const QDate& nextDue) {
    // In order: file number, name, breed, last treatment on 2025-03-20, kind, product and next due
    // day. The due report reorders them, showing next due first and the last treatment date last.
    return {fileNumber,
            name,
            QStringLiteral("Épagneul Breton"),
            QDate(2025, 3, 20),
            QStringLiteral("Vaccination"),
            QStringLiteral("Nobivac® L4"),
            nextDue};
}

} // namespace

// Needed so SalesRegisterRow can be a QTest::addColumn type and be read back with QFETCH.
Q_DECLARE_METATYPE(records::SalesRegisterRow)

class ReportingTest : public QObject {
    Q_OBJECT

private slots:
    // The printout as rich text: every text escaped, a line break kept, "None." under a table
    // without rows, a table without a heading printed without one.
    void printedHtml() {
        // The aggregate holds a title, lines, tables and a landscape flag. The expected HTML
        // escapes &, <, > and " but leaves the apostrophe and non-ASCII as they are, turns "\n"
        // into <br>, writes no <h2> for the empty heading and puts <p>None.</p> after the table
        // that has no rows.
        const Printout printout{QStringLiteral("Stock & Profit"),
                                {QStringLiteral("As of: <today>"), QStringLiteral("one\ntwo")},
                                {Table{QStringLiteral("By \"breed\""),
                                       {QStringLiteral("Breed"), QStringLiteral("Cost")},
                                       {{QStringLiteral("Zoë's"), QStringLiteral("1,250.50€")}}},
                                 Table{QString(), {QStringLiteral("Month")}, {}}},
                                false};
        QCOMPARE(
            reporting::PrintedHtml(printout),
            QStringLiteral("<html><body><h1>Stock &amp; Profit</h1><p>As of: &lt;today&gt;</p>"
                           "<p>one<br>two</p><h2>By &quot;breed&quot;</h2>"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                           "<tr><th>Breed</th><th>Cost</th></tr>"
                           "<tr><td>Zoë's</td><td>1,250.50€</td></tr></table>"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                           "<tr><th>Month</th></tr></table><p>None.</p></body></html>"));
    }

    // A row of the purchases and sales register as the window shows it and as the CSV file
    // holds it: its dates, amounts and what became of the dog.
    void salesRegisterRow_data() {
        QTest::addColumn<records::SalesRegisterRow>("row");
        // The shown columns are acquired on, cost, sold on, price and what became of the dog; the
        // CSV splits the last one into deleted at, returned on and refund.
        QTest::addColumn<QStringList>("shown"); // acquired on, cost, sold on, price, deleted
        QTest::addColumn<QStringList>("csv");   // the same, then returned on and refund

        const records::SalesRegisterRow inStock = registerRow();
        QTest::newRow("in stock") << inStock
                                  << QStringList{shortDate(2026, 3, 10), money(450), "", "", ""}
                                  << QStringList{"2026-03-10", "450.00", "", "", "", "", ""};

        records::SalesRegisterRow sold = registerRow();
        sold.soldOn = QDate(2026, 3, 12);
        // "1,250.50" is read as 1250.5: shown as money(1250.5) and written "1250.50" in the CSV.
        sold.price = QStringLiteral("1,250.50");
        QTest::newRow("sold") << sold
                              << QStringList{shortDate(2026, 3, 10), money(450),
                                             shortDate(2026, 3, 12), money(1250.5), ""}
                              << QStringList{"2026-03-10", "450.00", "2026-03-12", "1250.50", "",
                                             "",           ""};

        records::SalesRegisterRow returned = sold;
        // "9 hundred" cannot be read as an amount, so it passes through unchanged in both forms,
        // while the refund "1.000" is read as 1000, giving money(1000) and "1000.00".
        returned.cost = QStringLiteral("9 hundred");
        returned.returnedOn = QDate(2026, 3, 20);
        returned.refund = QStringLiteral("1.000");
        QTest::newRow("taken back, its cost unread")
            << returned
            << QStringList{shortDate(2026, 3, 10), "9 hundred", shortDate(2026, 3, 12),
                           money(1250.5),
                           QStringLiteral("Returned %1, %2 refunded")
                               .arg(shortDate(2026, 3, 20), money(1000))}
            << QStringList{"2026-03-10", "9 hundred",  "2026-03-12", "1250.50",
                           "",           "2026-03-20", "1000.00"};

        records::SalesRegisterRow refundUnread = returned;
        // An unread refund keeps its text, so the last shown column reads "Returned <date>, half
        // refunded" and the CSV refund is "half".
        refundUnread.refund = QStringLiteral("half");
        QTest::newRow("taken back, the refund unread")
            << refundUnread
            << QStringList{shortDate(2026, 3, 10), "9 hundred", shortDate(2026, 3, 12),
                           money(1250.5),
                           QStringLiteral("Returned %1, half refunded").arg(shortDate(2026, 3, 20))}
            << QStringList{"2026-03-10", "9 hundred",  "2026-03-12", "1250.50",
                           "",           "2026-03-20", "half"};

        records::SalesRegisterRow deleted = sold;
        // "=1+2" is not read as an amount and passes through unchanged in both the shown row and
        // the CSV.
        deleted.price = QStringLiteral("=1+2");
        // The deletion shows as "Deleted" plus the short date only, while the CSV keeps the time,
        // as "2026-03-21 09:05".
        deleted.deletedAt = QDateTime(QDate(2026, 3, 21), QTime(9, 5));
        QTest::newRow("deleted, its price unread")
            << deleted
            << QStringList{shortDate(2026, 3, 10), money(450), shortDate(2026, 3, 12), "=1+2",
                           QStringLiteral("Deleted ") + shortDate(2026, 3, 21)}
            << QStringList{"2026-03-10", "450.00", "2026-03-12", "=1+2", "2026-03-21 09:05",
                           "",           ""};

        records::SalesRegisterRow unreadDate = registerRow();
        unreadDate.acquired = QDate();
        // With no valid acquisition date, the unread text takes its place in both forms.
        unreadDate.unreadDate = QStringLiteral("31.13.2026");
        QTest::newRow("day of acquisition unread")
            << unreadDate << QStringList{"31.13.2026", money(450), "", "", ""}
            << QStringList{"31.13.2026", "450.00", "", "", "", "", ""};
    }
    void salesRegisterRow() {
        QFETCH(records::SalesRegisterRow, row);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, csv);
        const reporting::SalesRegisterReport report =
            reporting::MakeSalesRegisterReport(QDate(2026, 3, 1), QDate(2026, 3, 31), {row}, Euro);
        const QStringList identity{QStringLiteral("7"), row.name,    row.breed, row.sex,
                                   row.microchip,       row.supplier};
        const QStringList buyer{row.buyer, row.buyerPhone};
        // The shown row is the six identity values, then acquired, cost and sold on, then the
        // buyer and phone (unset here), then price and fate.
        QCOMPARE(report.shownRows(),
                 QList<QStringList>{identity + shown.mid(0, 3) + buyer + shown.mid(3)});
        for (int c = 0; c < int(reporting::SalesRegisterReport::Headings().size()); ++c) {
            // cell(0, c) must give the same text as shownRows for each heading column.
            QCOMPARE(report.cell(0, c), report.shownRows()[0][c]);
        }
        const QList<QStringList> file = report.csvRows();
        QCOMPARE(file.size(), 2);
        // The CSV adds "Returned on" and "Refund" after the shown headings, and holds one heading
        // row plus one data row.
        const QStringList headings =
            reporting::SalesRegisterReport::Headings() +
            QStringList{QStringLiteral("Returned on"), QStringLiteral("Refund")};
        QCOMPARE(file[0], headings);
        QCOMPARE(file[1], identity + csv.mid(0, 3) + buyer + csv.mid(3));
    }

    // The register's printout: the period, the count and the dates not read over the rows as
    // shown, in landscape; the CSV file's name by the period.
    void salesRegisterPrintout() {
        records::SalesRegisterRow unread = registerRow();
        unread.fileNumber = 9;
        unread.acquired = QDate();
        unread.unreadDate = QStringLiteral("31.13.2026");
        const reporting::SalesRegisterReport report = reporting::MakeSalesRegisterReport(
            QDate(2026, 3, 1), QDate(2026, 3, 31), {registerRow(), unread}, Euro);
        const Printout printout = report.printout();
        QCOMPARE(printout.title, QStringLiteral("Purchases and Sales Register"));
        // The count of 2 includes the row whose date could not be read, and that row is also named
        // in its own line.
        QCOMPARE(
            printout.lines,
            QStringList(
                {QStringLiteral("From %1 to %2").arg(shortDate(2026, 3, 1), shortDate(2026, 3, 31)),
                 QStringLiteral("Dogs acquired or sold: 2"),
                 QStringLiteral("Dates that could not be read (listed in every "
                                "period): File_num:9 date '31.13.2026'")}));
        QCOMPARE(printout.tables.size(), size_t(1));
        QCOMPARE(printout.tables[0].columns, reporting::SalesRegisterReport::Headings());
        QCOMPARE(printout.tables[0].rows, report.shownRows());
        QVERIFY(printout.landscape);
        // The CSV name is built from the period bounds as ISO dates.
        QCOMPARE(report.csvName(), QStringLiteral("register-2026-03-01-2026-03-31"));

        const reporting::SalesRegisterReport none =
            reporting::MakeSalesRegisterReport(QDate(2026, 4, 1), QDate(2026, 4, 30), {}, Euro);
        // With no rows, the unread line is left out altogether, not printed with an empty list.
        QCOMPARE(
            none.printout().lines,
            QStringList(
                {QStringLiteral("From %1 to %2").arg(shortDate(2026, 4, 1), shortDate(2026, 4, 30)),
                 QStringLiteral("Dogs acquired or sold: 0")}));
        QVERIFY(none.unread.isEmpty());
    }

    // The stock and profit: its lines (the dogs without an asking price and the texts not read
    // printed only when there are some), its two tables as shown, and the CSV file's rows.
    void stockReport_data() {
        QTest::addColumn<int>("withoutAskingPrice");
        QTest::addColumn<QStringList>("unread");
        QTest::newRow("all read, all priced") << 0 << QStringList();
        QTest::newRow("some without a price, a cost unread")
            << 2 << QStringList{QStringLiteral("File_num:2 cost '9 hundred'")};
    }
    void stockReport() {
        QFETCH(int, withoutAskingPrice);
        QFETCH(QStringList, unread);
        records::StockAndProfit figures;
        figures.asOf = QDate(2026, 3, 31);
        figures.inStock = 4;
        figures.stockValue = 1200;
        figures.priced = 2;
        figures.askingValue = 1450;
        figures.askingCost = 700;
        figures.withoutAskingPrice = withoutAskingPrice;
        figures.unread = unread;
        // Bought 3 for 750, sold 2 for 1050.50 that had cost 300, none taken back.
        const records::Tally spent{3, 750, 2, 0, 1050.5, 300};
        const records::MonthFigures march{spent, QDate(2026, 3, 1)};
        const records::BreedFigures breed{spent, QStringLiteral("Épagneul, \"Breton\"")};
        figures.months = {march};
        figures.breeds = {breed};

        const reporting::StockReport report = reporting::MakeStockReport(figures, Euro);
        // Margin 750 is 1450 asking less 700 cost of the 2 priced dogs.
        const QString margin =
            QStringLiteral("Margin still to make: %1 (asking prices %2 less costs %3 of 2 dogs)")
                .arg(money(750), money(1450), money(700));
        QStringList lines{QStringLiteral("As of: ") + shortDate(2026, 3, 31),
                          QStringLiteral("Dogs in stock: 4"),
                          QStringLiteral("Stock value: ") + money(1200), margin};
        // The line for dogs without an asking price appears only when there are some.
        if (withoutAskingPrice > 0) {
            lines << QStringLiteral("Dogs in stock without an asking price: 2");
        }
        if (!unread.isEmpty()) {
            // When texts were unread, their count line comes first, then each text as a line of
            // its own.
            lines << QStringLiteral("Amounts and dates that could not be read: 1") << unread;
        }
        const Printout printout = report.printout();
        QCOMPARE(printout.title, QStringLiteral("Stock and Profit"));
        QCOMPARE(printout.lines, lines);
        QVERIFY(!printout.landscape);
        const QStringList figuresShown{QStringLiteral("3"), money(750), QStringLiteral("2"),
                                       money(1050.5),       money(300), money(750.5)};
        const QStringList headings{"Bought", "Cost", "Sold", "Revenue", "Cost of dogs sold",
                                   "Profit"};
        QCOMPARE(reporting::StockReport::Headings(), headings);
        QCOMPARE(printout.tables.size(), size_t(2));
        QCOMPARE(printout.tables[0].heading, QStringLiteral("The twelve months"));
        QCOMPARE(printout.tables[0].columns, QStringList{"Month"} + headings);
        // The month is shown with QLocale as "MMM yyyy", while the CSV writes it as "2026-03".
        QCOMPARE(printout.tables[0].rows,
                 QList<QStringList>{
                     QStringList{QLocale().toString(march.month, QStringLiteral("MMM yyyy"))} +
                     figuresShown});
        QCOMPARE(printout.tables[1].heading, QStringLiteral("By breed"));
        QCOMPARE(printout.tables[1].columns, QStringList{"Breed"} + headings);
        QCOMPARE(printout.tables[1].rows,
                 QList<QStringList>{QStringList{breed.breed} + figuresShown});

        const QStringList tally{"3", "750.00", "2", "1050.50", "300.00", "750.50"};
        // Unlike the printout, the CSV always has the rows for dogs without an asking price and
        // for the unread count, even when they are 0.
        QList<QStringList> csv{
            {"As of", "2026-03-31"},
            {"Dogs in stock", "4"},
            {"Stock value", "1200.00"},
            {"Dogs in stock with an asking price", "2"},
            {"Their asking prices", "1450.00"},
            {"Their costs", "700.00"},
            {"Margin still to make", "750.00"},
            {"Dogs in stock without an asking price", QString::number(withoutAskingPrice)},
            {"Amounts and dates that could not be read", QString::number(unread.size())}};
        for (const QString& text : unread) {
            // Each unread text gets its own row, with an empty first cell.
            csv << QStringList{QString(), text};
        }
        // Empty rows separate the summary, month and breed sections, each section opening with its
        // heading row.
        csv << QStringList{} << QStringList{"Month"} + headings << QStringList{"2026-03"} + tally
            << QStringList{} << QStringList{"Breed"} + headings << QStringList{breed.breed} + tally;
        QCOMPARE(report.csvRows(), csv);
        QCOMPARE(report.csvName(), QStringLiteral("stock-and-profit-2026-03-31"));
    }

    // The vaccinations due: the days overdue of an entry past its day only, the heading with
    // the last day looked at, the rows as shown and as the CSV file holds them.
    void dueReport() {
        const QDate today(2026, 3, 31);
        const reporting::DueReport report = reporting::MakeDueReport(
            today, 14,
            {dueEntry(1, QStringLiteral("Zoë, \"the bold\""), QDate(2026, 3, 20)),
             dueEntry(2, QStringLiteral("Rex"), today),
             dueEntry(3, QStringLiteral("Bo"), QDate(2026, 4, 5))});
        QCOMPARE(report.heading,
                 QStringLiteral("Due by %1 or past: 3").arg(shortDate(2026, 4, 14)));
        const auto shown = [&](const char* nextDue, const QString& overdue, const char* file,
                               const QString& name) {
            return QStringList{QString::fromLatin1(nextDue),      overdue,
                               QString::fromLatin1(file),         name,
                               QStringLiteral("Épagneul Breton"), QStringLiteral("Vaccination"),
                               QStringLiteral("Nobivac® L4"),     QStringLiteral("2025-03-20")};
        };
        // Rows follow the next due day. Only Zoë's is overdue, by 11 days (20 March to 31 March);
        // Rex, due today, and Bo, due later, show an empty overdue cell. The CSV uses ISO dates.
        QCOMPARE(report.csvRows(),
                 QList<QStringList>({reporting::DueReport::Headings(),
                                     shown("2026-03-20", "11", "1", "Zoë, \"the bold\""),
                                     shown("2026-03-31", "", "2", "Rex"),
                                     shown("2026-04-05", "", "3", "Bo")}));
        QCOMPARE(report.table.columns, reporting::DueReport::Headings());
        QCOMPARE(report.table.rows.size(), 3);
        // The table shows the same rows with short dates in place of the ISO ones, the last
        // treatment date included.
        QCOMPARE(report.table.rows[0].mid(0, 4),
                 QStringList({shortDate(2026, 3, 20), "11", "1", "Zoë, \"the bold\""}));
        QCOMPARE(report.table.rows[2].value(7), shortDate(2025, 3, 20));
        const Printout printout = report.printout();
        QCOMPARE(printout.title, QStringLiteral("Vaccinations Due"));
        QCOMPARE(printout.lines,
                 QStringList({QStringLiteral("As of: ") + shortDate(2026, 3, 31), report.heading}));
        QCOMPARE(printout.tables.size(), size_t(1));
        QCOMPARE(printout.tables[0].rows, report.table.rows);
        QCOMPARE(report.csvName(), QStringLiteral("vaccinations-due-2026-03-31"));

        // With no entries the heading changes to the "nothing due" text with today's date as the
        // last day (horizon 0), and the CSV holds only its heading row.
        const reporting::DueReport none = reporting::MakeDueReport(today, 0, {});
        QCOMPARE(none.heading, QStringLiteral("No dog in stock has a treatment due by %1.")
                                   .arg(shortDate(2026, 3, 31)));
        QCOMPARE(none.csvRows(), QList<QStringList>{reporting::DueReport::Headings()});
        QVERIFY(none.table.rows.isEmpty());
    }
};

QTEST_MAIN(ReportingTest)
#include "tst_reporting.moc"
