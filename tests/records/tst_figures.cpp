// Stock and profit over a small register whose figures are worked out by hand: three unsold
// dogs costing 300, 400 and 500, two sold in March (bought for 200, sold for 600; bought for
// 250, sold for 500), a deleted dog, and a sale whose price cannot be read; entry dates in every
// form a register holds, and the day a dog was acquired as both reports count it. On both
// stores.

#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Figures.h"
#include "records/SalesRegister.h"
#include "records/Shop.h"
#include "support/Harness.h"

#include <QtTest>

using records::DogTable;
using namespace testing_support;

namespace {

// Builds a register row from the harness's sample dog, replacing only breed, buying cost and entry
// date. Cost and date stay raw text, so a test can store amounts such as "$250" or "lots" and
// dates such as "31.13.2026", as a register may hold them.
DogRow dog(const QString& name, const QString& breed, const QString& cost,
           const QString& entryDate) {
    DogRow row = sampleDog(name);
    row[core::BreedColumn] = breed;
    row[core::BuyingCostColumn] = cost;
    row[core::EntryDateColumn] = entryDate;
    return row;
}

// Writes a real date through ShortDateText, the program's short form.
DogRow dog(const QString& name, const QString& breed, const QString& cost, const QDate& entered) {
    return dog(name, breed, cost, core::ShortDateText(entered));
}

// Records a sale by putting the price text into the sale column and letting Update stamp it at
// 11:00 of the given day, so a sale on 5 March counts as of 5 March. Each call opens its own table
// on the folder.
void sell(const QString& folder, qint64 fileNumber, const QString& price, const QDate& on) {
    DogTable table;
    table.Open(folder);
    // A file number the table no longer has throws instead of writing nothing, so a test cannot
    // pass on a sale that never happened.
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.SetField(core::SaleColumn, price);
    table.Update(QDateTime(on, QTime(11, 0)));
}

// Finds a month by its first day. The tests expect twelve months ending with the as-of month
// (April 2025 to March 2026 as of 31 March), so asking for a month outside that range throws.
const records::MonthFigures& monthOf(const records::StockAndProfit& f, int year, int month) {
    for (const records::MonthFigures& m : f.months) {
        if (m.month == QDate(year, month, 1)) {
            return m;
        }
    }
    throw std::runtime_error("month not among the twelve");
}

} // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private:
    // Made anew in init before every test function and reset in cleanup after it, so no test sees
    // another's dogs or sales.
    std::unique_ptr<ProgramFolder> folder;
    // File numbers in the order init adds the dogs: 0 Ada, 1 Bo, 2 Cy, 3 Dot, 4 Eve, 5 Gone.
    std::vector<qint64> dogs;

private slots:
    void init() {
        folder = std::make_unique<ProgramFolder>();
        const QDate february(2026, 2, 10);
        // Eve's cost is stored with a currency sign, and the tests expect it read as 250: March's
        // cost of dogs sold is 200 + 250 = 450.
        dogs = addDogs(
            folder->path(),
            {dog("Ada", "Beagle", "300", february), dog("Bo", "Beagle", "400", february),
             dog("Cy", "Poodle", "500", QDate(2026, 3, 2)), dog("Dot", "Poodle", "200", february),
             dog("Eve", "Beagle", "$250", february), dog("Gone", "Poodle", "999", february)});
        sell(folder->path(), dogs[3], QStringLiteral("600"), QDate(2026, 3, 5));
        sell(folder->path(), dogs[4], QStringLiteral("500"), QDate(2026, 3, 20));
        // Sold, then deleted: it counts nowhere.
        sell(folder->path(), dogs[5], QStringLiteral("5000"), QDate(2026, 3, 21));
        // Gone's 5000 sale and 999 cost never show, and February's purchases stay 4 dogs costing
        // 1150.
        removeDog(folder->path(), dogs[5]);
    }

    void cleanup() { folder.reset(); }

    // Ada (a Beagle costing 300, in stock) sold, her sale corrected, taken back, sold again; the
    // figures as of a day: the stock, and March's and April's dogs sold and taken back, revenue
    // and cost of the dogs sold (Dot and Eve's March sales make 1100 and 450 of March's).
    void correctionsAndReturns_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<int>("inStock");
        QTest::addColumn<double>("stockValue");
        QTest::addColumn<QList<double>>("march"); // sold, returned, revenue, cost of dogs sold
        QTest::addColumn<QList<double>>("april");
        // Ada's row of the purchases and sales register of March and of April; empty when she
        // is not listed.
        QTest::addColumn<QString>("marchRow");
        QTest::addColumn<QString>("aprilRow");
        const QDate endOfApril(2026, 4, 30);
        // Sold in March and returned in April with 650 refunded. March keeps the sale (1100 + 700
        // = 1800 revenue, 450 + 300 = 750 cost), and April shows the return as -650 and -300. Ada
        // is back in stock: 300 + 400 + 500 = 1200.
        QTest::newRow("taken back the month after")
            << QStringList{"sell 700 2026-03-10", "back 650 2026-04-03"} << endOfApril << 3
            << 1200.0 << QList<double>{3, 0, 1800, 750} << QList<double>{0, 1, -650, -300}
            << QStringLiteral("sold 2026-03-10 700; returned 2026-04-03 650")
            << QStringLiteral("sold 2026-03-10 700; returned 2026-04-03 650");
        // The same steps read as of 2 April, before the return: Ada is not in stock (2 dogs, 900)
        // and April is empty, yet the sales register ignores the as-of day and still shows the
        // return.
        QTest::newRow("as of a day before it was taken back")
            << QStringList{"sell 700 2026-03-10", "back 650 2026-04-03"} << QDate(2026, 4, 2) << 2
            << 900.0 << QList<double>{3, 0, 1800, 750} << QList<double>{0, 0, 0, 0}
            << QStringLiteral("sold 2026-03-10 700; returned 2026-04-03 650")
            << QStringLiteral("sold 2026-03-10 700; returned 2026-04-03 650");
        // A return in the sale's own month offsets it there: 1800 - 700 = 1100 revenue and 750 -
        // 300 = 450 cost, with sold still 3 and returned 1. April lists nothing for her.
        QTest::newRow("taken back the same month")
            << QStringList{"sell 700 2026-03-10", "back 700 2026-03-20"} << endOfApril << 3
            << 1200.0 << QList<double>{3, 1, 1100, 450} << QList<double>{0, 0, 0, 0}
            << QStringLiteral("sold 2026-03-10 700; returned 2026-03-20 700") << QStringLiteral("");
        // A correction replaces the price but keeps the sale day, so revenue is 1100 + 700, not
        // 7000.
        QTest::newRow("price corrected")
            << QStringList{"sell 7000 2026-03-10", "correct 700 2026-03-11"} << endOfApril << 2
            << 900.0 << QList<double>{3, 0, 1800, 750} << QList<double>{0, 0, 0, 0}
            << QStringLiteral("sold 2026-03-10 700") << QStringLiteral("");
        // A correction made in April still changes March, the month of the sale, and puts nothing
        // in April.
        QTest::newRow("price corrected after the month")
            << QStringList{"sell 7000 2026-03-10", "correct 700 2026-04-11"} << endOfApril << 2
            << 900.0 << QList<double>{3, 0, 1800, 750} << QList<double>{0, 0, 0, 0}
            << QStringLiteral("sold 2026-03-10 700") << QStringLiteral("");
        // A second sale without a return replaces the first: still 3 sold, revenue 1100 + 750 =
        // 1850, and only the later day and price are listed.
        QTest::newRow("sold again before taken back: the later sale replaces")
            << QStringList{"sell 700 2026-03-10", "sell 750 2026-03-12"} << endOfApril << 2 << 900.0
            << QList<double>{3, 0, 1850, 750} << QList<double>{0, 0, 0, 0}
            << QStringLiteral("sold 2026-03-12 750") << QStringLiteral("");
        // The April sale replaces Ada's register row, so March lists nothing for her while March's
        // figures keep the sale and its return. April counts 800 revenue and her 300 cost.
        QTest::newRow("taken back, then sold to another buyer")
            << QStringList{"sell 700 2026-03-10", "back 700 2026-03-15", "sell 800 2026-04-05"}
            << endOfApril << 2 << 900.0 << QList<double>{3, 1, 1100, 450}
            << QList<double>{1, 0, 800, 300} << QStringLiteral("")
            << QStringLiteral("sold 2026-04-05 800");
        // The refund is the amount given back, not the corrected price. March counts 800 (1100 +
        // 800 = 1900), and April takes off 500 and her cost of 300.
        QTest::newRow("corrected, then taken back with a part refunded")
            << QStringList{"sell 900 2026-03-10", "correct 800 2026-03-11", "back 500 2026-04-01"}
            << endOfApril << 3 << 1200.0 << QList<double>{3, 0, 1900, 750}
            << QList<double>{0, 1, -500, -300}
            << QStringLiteral("sold 2026-03-10 800; returned 2026-04-01 500")
            << QStringLiteral("sold 2026-03-10 800; returned 2026-04-01 500");
    }

    void correctionsAndReturns() {
        QFETCH(QStringList, steps);
        QFETCH(QDate, asOf);
        QFETCH(int, inStock);
        QFETCH(double, stockValue);
        QFETCH(QList<double>, march);
        QFETCH(QList<double>, april);
        QFETCH(QString, marchRow);
        QFETCH(QString, aprilRow);
        // Each step is "verb amount ISO-date". A sell goes through the shared helper, while
        // correct and take back act on Ada's current row through CorrectSale and TakeBack, which
        // must report success.
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            // The 11:00 time is the one sell uses, so every step of a case is stamped alike on its
            // day.
            const QDateTime when(QDate::fromString(words[2], Qt::ISODate), QTime(11, 0));
            if (words[0] == QLatin1String("sell")) {
                sell(folder->path(), dogs[0], words[1], when.date());
                continue;
            }
            DogTable table;
            table.Open(folder->path());
            QVERIFY(table.MoveToFileNumber(dogs[0]));
            QVERIFY(words[0] == QLatin1String("correct")
                        ? records::CorrectSale(table, words[1], when)
                        : records::TakeBack(table, words[1], when));
        }
        // Every amount in these cases reads, Eve's "$250" included, so nothing may be listed as
        // unread.
        const records::StockAndProfit f = records::ReadStockAndProfit(folder->path(), asOf);
        QCOMPARE(f.inStock, inStock);
        QCOMPARE(f.stockValue, stockValue);
        const auto shown = [](const records::MonthFigures& m) {
            return QList<double>{double(m.sold), double(m.returned), m.revenue, m.costOfSold};
        };
        QCOMPARE(shown(monthOf(f, 2026, 3)), march);
        QCOMPARE(shown(monthOf(f, 2026, 4)), april);
        QCOMPARE(f.unread, QStringList{});
        // Gives Ada's first row in the register for the period as "sold day price", plus ";
        // returned day refund" when she was taken back. It gives an empty text when she is not
        // listed, to match the marchRow and aprilRow columns.
        const auto listed = [&](const QDate& from, const QDate& to) {
            for (const records::SalesRegisterRow& row :
                 records::ReadSalesRegister(folder->path(), from, to)) {
                if (row.fileNumber != dogs[0]) {
                    continue;
                }
                QString text =
                    QStringLiteral("sold %1 %2").arg(row.soldOn.toString(Qt::ISODate), row.price);
                if (row.returnedOn.isValid()) {
                    text += QStringLiteral("; returned %1 %2")
                                .arg(row.returnedOn.toString(Qt::ISODate), row.refund);
                }
                return text;
            }
            return QString();
        };
        QCOMPARE(listed(QDate(2026, 3, 1), QDate(2026, 3, 31)), marchRow);
        QCOMPARE(listed(QDate(2026, 4, 1), QDate(2026, 4, 30)), aprilRow);
    }

    // The margin still to make: the asking prices of the dogs in stock as of a day less their
    // costs (Ada 300, Bo 400, Cy 500 from 2 March; Dot, sold, never counts), the dogs without an
    // asking price counted, one that cannot be read listed.
    void marginStillToMake_data() {
        QTest::addColumn<QStringList>("asking"); // Ada's, Bo's, Cy's and Dot's
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<int>("priced");
        QTest::addColumn<double>("askingValue");
        QTest::addColumn<double>("askingCost");
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("without");
        QTest::addColumn<QString>("unread"); // the listed text, by the dog it is of
        const QDate endOfMarch(2026, 3, 31);
        // With no asking price saved, Ada, Bo and Cy, the dogs in stock at the end of March, all
        // count as without one, and the sums stay 0.
        QTest::newRow("none given") << QStringList{"", "", "", ""} << endOfMarch << 0 << 0.0 << 0.0
                                    << 0.0 << 3 << QString();
        // "1,000.00" counts as 1000: 450 + 1000 + 650 = 2100 against costs of 300 + 400 + 500 =
        // 1200, a margin of 900.
        QTest::newRow("every dog in stock priced")
            << QStringList{"450", "1,000.00", "650", ""} << endOfMarch << 3 << 2100.0 << 1200.0
            << 900.0 << 0 << QString();
        QTest::newRow("a sold dog's asking price counts not")
            << QStringList{"450", "1000", "650", "900"} << endOfMarch << 3 << 2100.0 << 1200.0
            << 900.0 << 0 << QString();
        // As of 28 February Cy is not yet bought, so only Ada and Bo are priced: 450 + 1000
        // ("1.000") = 1450 against costs of 700. Dot and Eve have no asking price.
        QTest::newRow("before Cy was bought")
            << QStringList{"450", "1.000", "650", ""} << QDate(2026, 2, 28) << 2 << 1450.0 << 700.0
            << 750.0 << 2 << QString(); // Dot and Eve were still in stock then
        // Only Ada is priced (250 against 300, a margin of -50), and Bo counts as without. Cy's
        // "lots" is neither: it is listed and counts only toward the dogs in stock.
        QTest::newRow("one without, one that is no amount")
            << QStringList{"250", "", "lots", ""} << endOfMarch << 1 << 250.0 << 300.0 << -50.0 << 1
            << QStringLiteral("Cy asking price 'lots'");
    }

    void marginStillToMake() {
        QFETCH(QStringList, asking);
        QFETCH(QDate, asOf);
        QFETCH(int, priced);
        QFETCH(double, askingValue);
        QFETCH(double, askingCost);
        QFETCH(double, margin);
        QFETCH(int, without);
        QFETCH(QString, unread);
        // Index i of the asking column matches index i of dogs, so only Ada, Bo, Cy and Dot can
        // get asking prices.
        for (int i = 0; i < asking.size(); ++i) {
            if (asking[i].isEmpty()) {
                continue; // no origin kept at all
            }
            // A text that is no amount, as no window stores it but the register may hold it.
            const bool amount = records::IsAskingPrice(asking[i]);
            records::DogDetails details;
            // A text that is no amount is saved first as the readable "1" and overwritten below,
            // since an UPDATE only changes a row that already exists for that file number.
            details.askingPrice = amount ? asking[i] : QStringLiteral("1");
            QCOMPARE(
                records::SaveDogDetails(folder->path(), dogs[std::size_t(i)], {}, details).outcome,
                records::DetailsSaved::Saved);
            if (!amount) {
                runOnRegister(folder->registerPath(),
                              QStringLiteral("UPDATE dog_origin SET asking_price = '%1' WHERE "
                                             "file_num = %2")
                                  .arg(asking[i])
                                  .arg(dogs[std::size_t(i)]));
            }
        }
        const records::StockAndProfit f = records::ReadStockAndProfit(folder->path(), asOf);
        QCOMPARE(f.priced, priced);
        QCOMPARE(f.askingValue, askingValue);
        QCOMPARE(f.askingCost, askingCost);
        QCOMPARE(f.margin(), margin);
        QCOMPARE(f.withoutAskingPrice, without);
        // Each dog in stock is priced, without an asking price, or listed as unread: in the last
        // case 1 + 1 + 1 = 3.
        QCOMPARE(f.inStock, priced + without + (unread.isEmpty() ? 0 : 1));
        if (unread.isEmpty()) {
            QCOMPARE(f.unread, QStringList{});
        } else {
            // The unread column starts with the dog's name. "Cy" maps to index 2 and any other
            // name to Ada's 0, and the rest of the text, such as "asking price 'lots'", follows
            // the file number in the expected entry.
            const QString name = unread.section(QLatin1Char(' '), 0, 0);
            const qint64 of = dogs[name == QLatin1String("Cy") ? 2 : 0];
            QCOMPARE(f.unread, QStringList{QStringLiteral("File_num:%1 %2")
                                               .arg(of)
                                               .arg(unread.section(QLatin1Char(' '), 1))});
        }
    }

    void endOfMarch() {
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 31));
        // Ada, Bo and Cy remain: 300 + 400 + 500 = 1200. Dot and Eve were sold in March, and Gone
        // was deleted.
        QCOMPARE(f.inStock, 3);
        QCOMPARE(f.stockValue, 1200.0);
        QCOMPARE(f.months.size(), size_t(12));
        QCOMPARE(f.months.front().month, QDate(2025, 4, 1));
        QCOMPARE(f.months.back().month, QDate(2026, 3, 1));
        const records::MonthFigures& march = monthOf(f, 2026, 3);
        // Cy, entered 2 March, is March's only purchase. Dot's 600 and Eve's 500 sales against
        // costs of 200 and 250 give 1100 - 450 = 650.
        QCOMPARE(march.bought, 1);
        QCOMPARE(march.cost, 500.0);
        QCOMPARE(march.sold, 2);
        QCOMPARE(march.revenue, 1100.0);
        QCOMPARE(march.costOfSold, 450.0);
        QCOMPARE(march.profit(), 650.0);
        const records::MonthFigures& february = monthOf(f, 2026, 2);
        // Ada, Bo, Dot and Eve: 300 + 400 + 200 + 250 = 1150.
        QCOMPARE(february.bought, 4);
        QCOMPARE(february.cost, 1150.0);
        QCOMPARE(february.sold, 0);
        // Beagles sold only Eve (500 - 250 = 250). Poodles bought Cy and Dot and sold Dot (600 -
        // 200 = 400).
        QCOMPARE(f.breeds.size(), size_t(2));
        QCOMPARE(f.breeds[0].breed, QStringLiteral("Beagle"));
        QCOMPARE(f.breeds[0].sold, 1);
        QCOMPARE(f.breeds[0].profit(), 250.0);
        QCOMPARE(f.breeds[1].breed, QStringLiteral("Poodle"));
        QCOMPARE(f.breeds[1].bought, 2);
        QCOMPARE(f.breeds[1].profit(), 400.0);
        QVERIFY(f.unread.isEmpty());
    }

    void endOfFebruary() {
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 2, 28));
        // The dogs sold in March are still in stock; the one entered in March is not yet.
        QCOMPARE(f.inStock, 4);
        // 300 + 400 + 200 + 250. The last of the twelve months is February, the as-of month, which
        // has no sales yet.
        QCOMPARE(f.stockValue, 1150.0);
        QCOMPARE(f.months.back().month, QDate(2026, 2, 1));
        QCOMPARE(f.months.back().sold, 0);
        QCOMPARE(f.months.back().revenue, 0.0);
    }

    // As of the day of a sale the dog is no longer in stock, and its sale is in that month.
    void asOfTheDayOfASale() {
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 5));
        // As of 5 March, Ada, Bo, Cy and Eve make 300 + 400 + 500 + 250 = 1450. Only Dot's 600
        // sale, against her 200 cost, falls in March so far.
        QCOMPARE(f.inStock, 4);
        QCOMPARE(f.stockValue, 1450.0);
        const records::MonthFigures& march = monthOf(f, 2026, 3);
        QCOMPARE(march.sold, 1);
        QCOMPARE(march.revenue, 600.0);
        QCOMPARE(march.costOfSold, 200.0);
        QCOMPARE(march.profit(), 400.0);
        // The day before, it was.
        const records::StockAndProfit before =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 4));
        // On 4 March Dot is still in stock as well, making 5.
        QCOMPARE(before.inStock, 5);
        QCOMPARE(monthOf(before, 2026, 3).revenue, 0.0);
    }

    // A dog sold at a price that reads, whose cost does not: no revenue, no cost, no profit.
    void aSaleWithAnUnreadableCost() {
        // Fay's sale counts as sold, making 3 in March, but adds nothing to revenue, cost or the
        // Beagle profit, and she leaves stock, so 3 dogs remain.
        const qint64 odd =
            addDogs(folder->path(), {dog("Fay", "Beagle", "lots", QDate(2026, 2, 1))})[0];
        sell(folder->path(), odd, QStringLiteral("800"), QDate(2026, 3, 25));
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 31));
        QCOMPARE(f.unread, QStringList{QStringLiteral("File_num:%1 cost 'lots'").arg(odd)});
        const records::MonthFigures& march = monthOf(f, 2026, 3);
        QCOMPARE(march.sold, 3);
        QCOMPARE(march.revenue, 1100.0);
        QCOMPARE(march.costOfSold, 450.0);
        QCOMPARE(march.profit(), 650.0);
        QCOMPARE(f.breeds[0].breed, QStringLiteral("Beagle"));
        QCOMPARE(f.breeds[0].profit(), 250.0);
        QCOMPARE(f.inStock, 3);
    }

    // The entry date as the program's locale, the system's and ISO 8601 write it, short or long.
    void entryDatesInEveryForm_data() {
        QTest::addColumn<QString>("locale"); // the program's; empty: the system's
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QDate day(2026, 3, 14);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale system = QLocale::system();
        const QString de = german.name();
        QTest::newRow("the locale's short form") << de << "14.03.2026" << day;
        // The two-digit year "26" must read as 2026.
        QTest::newRow("its short form, two digits") << de << "14.03.26" << day;
        QTest::newRow("its long form") << de << german.toString(day, QLocale::LongFormat) << day;
        // Dates stored in the system's form must read while the program runs in German.
        QTest::newRow("the system's short form")
            << de << system.toString(day, core::ShortDateFormat()) << day;
        QTest::newRow("the system's long form")
            << de << system.toString(day, QLocale::LongFormat) << day;
        QTest::newRow("ISO 8601") << de << "2026-03-14" << day;
        QTest::newRow("ISO 8601, the system's locale") << QString() << "2026-03-14" << day;
        QTest::newRow("blanks around") << QString() << " 2026-03-14 " << day;
        // Month 13 is no month, so the result must be an invalid QDate.
        QTest::newRow("a day that is none") << de << "31.13.2026" << QDate();
        QTest::newRow("no date") << QString() << "soon" << QDate();
        QTest::newRow("empty") << QString() << "" << QDate();
    }

    void entryDatesInEveryForm() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // A default-constructed QLocale is the current default. It is restored before QCOMPARE,
        // because a failing QCOMPARE returns at once and would leave the default changed for later
        // tests.
        const QLocale before;
        QLocale::setDefault(locale.isEmpty() ? QLocale::system() : QLocale(locale));
        const QDate read = core::EntryDateOf(text);
        QLocale::setDefault(before);
        QCOMPARE(read, date);
    }

    // Dogs entered as "2026-02-11" or in the long form are counted; one whose date cannot be
    // read is listed, and its sale, whose day is known, counted.
    void everyEntryDateCounted() {
        const QDate day(2026, 2, 11);
        // These four are added after init's dogs, and the register check below relies on their
        // file numbers coming after dogs'.
        const std::vector<qint64> more = addDogs(
            folder->path(),
            {dog("Iso", "Beagle", "100", QStringLiteral("2026-02-11")),
             dog("Long", "Beagle", "50", QLocale::system().toString(day, QLocale::LongFormat)),
             dog("Odd", "Beagle", "70", QStringLiteral("31.13.2026")),
             dog("Sold odd", "Beagle", "100", QStringLiteral("someday"))});
        sell(folder->path(), more[3], QStringLiteral("250"), QDate(2026, 3, 10));
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 31));
        QCOMPARE(f.unread,
                 QStringList({QStringLiteral("File_num:%1 date '31.13.2026'").arg(more[2]),
                              QStringLiteral("File_num:%1 date 'someday'").arg(more[3])}));
        // Ada, Bo, Cy, Iso and Long: 1200 + 100 + 50 = 1350. Odd, whose date cannot be read, stays
        // out of stock.
        QCOMPARE(f.inStock, 5);
        QCOMPARE(f.stockValue, 1350.0);
        // Iso and Long join the earlier four: 6 dogs, 1150 + 100 + 50 = 1300.
        QCOMPARE(monthOf(f, 2026, 2).bought, 6);
        QCOMPARE(monthOf(f, 2026, 2).cost, 1300.0);
        const records::MonthFigures& march = monthOf(f, 2026, 3);
        // Sold odd's sale has a known day, so it counts with its cost: 1100 + 250 = 1350 revenue
        // and 450 + 100 = 550 cost.
        QCOMPARE(march.sold, 3);
        QCOMPARE(march.revenue, 1350.0);
        QCOMPARE(march.costOfSold, 550.0);

        // The purchases and sales register lists the two read in February, and the two that
        // cannot be read in every period, with the date as it is stored.
        const auto listed = [&](const QDate& from, const QDate& to) {
            QStringList rows;
            for (const records::SalesRegisterRow& row :
                 records::ReadSalesRegister(folder->path(), from, to)) {
                if (row.fileNumber >= more[0]) {
                    // An unread row's invalid acquired date prints empty, hence the double space.
                    // A read row's empty unreadDate leaves a trailing space.
                    rows << QStringLiteral("%1 %2 %3")
                                .arg(row.name, row.acquired.toString(Qt::ISODate), row.unreadDate);
                }
            }
            return rows;
        };
        QCOMPARE(listed(QDate(2026, 2, 1), QDate(2026, 2, 28)),
                 QStringList({"Iso 2026-02-11 ", "Long 2026-02-11 ", "Odd  31.13.2026",
                              "Sold odd  someday"}));
        // A period years away still lists the two unreadable rows but neither read one.
        QCOMPARE(listed(QDate(2020, 1, 1), QDate(2020, 1, 31)),
                 QStringList({"Odd  31.13.2026", "Sold odd  someday"}));
    }

    // A dog acquired on 28 November (its origin) and entered on 13 December: bought in
    // November, and in stock from then on, in both reports.
    void acquiredByItsOrigin() {
        const qint64 late =
            addDogs(folder->path(), {dog("Late", "Pug", "800", QDate(2025, 12, 13))})[0];
        records::DogDetails details;
        details.acquired = QDate(2025, 11, 28);
        // The acquired date saved with the details takes the place of the entry date in both
        // reports.
        QCOMPARE(records::SaveDogDetails(folder->path(), late, {}, details).outcome,
                 records::DetailsSaved::Saved);

        const records::StockAndProfit november =
            records::ReadStockAndProfit(folder->path(), QDate(2025, 11, 30));
        // As of 30 November 2025, Late is the only dog in stock, because the others were entered
        // in 2026.
        QCOMPARE(november.inStock, 1);
        QCOMPARE(november.stockValue, 800.0);
        QCOMPARE(monthOf(november, 2025, 11).bought, 1);
        const records::StockAndProfit december =
            records::ReadStockAndProfit(folder->path(), QDate(2025, 12, 31));
        // Read as of December, the purchase stays in November, and December has none.
        QCOMPARE(monthOf(december, 2025, 11).bought, 1);
        QCOMPARE(monthOf(december, 2025, 12).bought, 0);

        const auto names = [&](const QDate& from, const QDate& to) {
            QStringList listed;
            for (const records::SalesRegisterRow& row :
                 records::ReadSalesRegister(folder->path(), from, to)) {
                listed << row.name;
            }
            return listed;
        };
        QCOMPARE(names(QDate(2025, 11, 1), QDate(2025, 11, 30)), QStringList{"Late"});
        QVERIFY(names(QDate(2025, 12, 1), QDate(2025, 12, 31)).isEmpty());
    }

    void unreadableAmountsListed() {
        // Gus's empty cost cannot be read either. odd is Fay's file number, and Gus is expected at
        // odd + 1.
        const qint64 odd =
            addDogs(folder->path(), {dog("Fay", "Beagle", "150", QDate(2026, 2, 1)),
                                     dog("Gus", "Beagle", "", QDate(2026, 2, 1))})[0];
        sell(folder->path(), odd, QStringLiteral("9 hundred"), QDate(2026, 3, 25));
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 31));
        // Never counted as 0: the sums are those without them, and both are listed.
        QCOMPARE(f.unread, QStringList({QStringLiteral("File_num:%1 price '9 hundred'").arg(odd),
                                        QStringLiteral("File_num:%1 cost ''").arg(odd + 1)}));
        // Ada, Bo, Cy and Gus are in stock, but Gus adds no value: 300 + 400 + 500 = 1200. Fay
        // counts as sold, yet her price and her 150 cost stay out of the sums: 1100 - 450 = 650.
        QCOMPARE(f.inStock, 4);
        QCOMPARE(f.stockValue, 1200.0);
        const records::MonthFigures& march = monthOf(f, 2026, 3);
        QCOMPARE(march.sold, 3);
        QCOMPARE(march.revenue, 1100.0);
        QCOMPARE(march.profit(), 650.0);
    }
};

QTEST_MAIN(FiguresTest)
#include "tst_figures.moc"
