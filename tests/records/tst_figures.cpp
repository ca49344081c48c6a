// Stock and profit over a small register whose figures are worked out by hand: three unsold
// dogs costing 300, 400 and 500, two sold in March (bought for 200, sold for 600; bought for
// 250, sold for 500), a deleted dog, and a sale whose price cannot be read. On both stores.

#include "records/Details.h"
#include "records/DogTable.h"
#include "records/Figures.h"
#include "support/Harness.h"

#include <QtTest>

using records::DogTable;
using namespace testing_support;

namespace {

DogRow dog(const QString& name, const QString& breed, const QString& cost, const QDate& entered) {
    DogRow row = sampleDog(name);
    row[core::BreedColumn] = breed;
    row[core::BuyingCostColumn] = cost;
    row[core::EntryDateColumn] = records::ShortDateText(entered);
    return row;
}

void sell(const QString& folder, qint64 fileNumber, const QString& price, const QDate& on) {
    DogTable table;
    table.Open(folder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.SetField(core::SaleColumn, price);
    table.Update(QDateTime(on, QTime(11, 0)));
}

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
    std::unique_ptr<ProgramFolder> folder;
    std::vector<qint64> dogs;

private slots:
    void init() {
        folder = std::make_unique<ProgramFolder>();
        const QDate february(2026, 2, 10);
        dogs = addDogs(
            folder->path(),
            {dog("Ada", "Beagle", "300", february), dog("Bo", "Beagle", "400", february),
             dog("Cy", "Poodle", "500", QDate(2026, 3, 2)), dog("Dot", "Poodle", "200", february),
             dog("Eve", "Beagle", "$250", february), dog("Gone", "Poodle", "999", february)});
        sell(folder->path(), dogs[3], QStringLiteral("600"), QDate(2026, 3, 5));
        sell(folder->path(), dogs[4], QStringLiteral("500"), QDate(2026, 3, 20));
        // Sold, then deleted: it counts nowhere.
        sell(folder->path(), dogs[5], QStringLiteral("5000"), QDate(2026, 3, 21));
        removeDog(folder->path(), dogs[5]);
    }

    void cleanup() { folder.reset(); }

    void endOfMarch() {
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 31));
        QCOMPARE(f.inStock, 3);
        QCOMPARE(f.stockValue, 1200.0);
        QCOMPARE(f.months.size(), size_t(12));
        QCOMPARE(f.months.front().month, QDate(2025, 4, 1));
        QCOMPARE(f.months.back().month, QDate(2026, 3, 1));
        const records::MonthFigures& march = monthOf(f, 2026, 3);
        QCOMPARE(march.bought, 1);
        QCOMPARE(march.cost, 500.0);
        QCOMPARE(march.sold, 2);
        QCOMPARE(march.revenue, 1100.0);
        QCOMPARE(march.costOfSold, 450.0);
        QCOMPARE(march.profit(), 650.0);
        const records::MonthFigures& february = monthOf(f, 2026, 2);
        QCOMPARE(february.bought, 4);
        QCOMPARE(february.cost, 1150.0);
        QCOMPARE(february.sold, 0);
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
        QCOMPARE(f.stockValue, 1150.0);
        QCOMPARE(f.months.back().month, QDate(2026, 2, 1));
        QCOMPARE(f.months.back().sold, 0);
        QCOMPARE(f.months.back().revenue, 0.0);
    }

    void unreadableAmountsListed() {
        const qint64 odd =
            addDogs(folder->path(), {dog("Fay", "Beagle", "150", QDate(2026, 2, 1)),
                                     dog("Gus", "Beagle", "", QDate(2026, 2, 1))})[0];
        sell(folder->path(), odd, QStringLiteral("9 hundred"), QDate(2026, 3, 25));
        const records::StockAndProfit f =
            records::ReadStockAndProfit(folder->path(), QDate(2026, 3, 31));
        // Never counted as 0: the sums are those without them, and both are listed.
        QCOMPARE(f.unread, QStringList({QStringLiteral("File_num:%1 price '9 hundred'").arg(odd),
                                        QStringLiteral("File_num:%1 cost ''").arg(odd + 1)}));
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
