// The shop's details and the numbers of the sale documents, kept in the register: the same for
// every till, a number given on the first print of a sale and never again. On both stores.

#include "core/Amount.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "support/Harness.h"

#include <QtTest>

using records::DogTable;
using namespace testing_support;

namespace {

void sell(const QString& folder, qint64 fileNumber, const QString& price, const QDateTime& when) {
    DogTable table;
    table.Open(folder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.SetField(core::SaleColumn, price);
    table.Update(when);
}

void deleteDog(const QString& folder, qint64 fileNumber) {
    DogTable table;
    table.Open(folder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.Delete();
}

const QDateTime March(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);

} // namespace

class ShopTest : public QObject {
    Q_OBJECT

private slots:
    void shopDetailsKept() {
        ProgramFolder folder;
        QCOMPARE(records::ReadShopDetails(folder.path()), records::ShopDetails{});
        const records::ShopDetails shop{QStringLiteral("Paws & Co."),
                                        QStringLiteral("1 High Street\nLittle Town"),
                                        QStringLiteral("01234 567890"), QStringLiteral("LIC-77"),
                                        QStringLiteral("Healthy for 14 days, or we take it back.")};
        records::SaveShopDetails(folder.path(), shop);
        QCOMPARE(records::ReadShopDetails(folder.path()), shop);
        // Saved again: still one row, the new one.
        records::ShopDetails changed = shop;
        changed.phone = QStringLiteral("09876");
        records::SaveShopDetails(folder.path(), changed);
        QCOMPARE(records::ReadShopDetails(folder.path()), changed);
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
        QCOMPARE(records::SaleDocumentNumber(folder.path(), dogs[0]), std::nullopt);
        sell(folder.path(), dogs[2], QStringLiteral("450"), March.addDays(2));
        const std::optional<qint64> third = records::SaleDocumentNumber(folder.path(), dogs[2]);
        QVERIFY(third.has_value());
        QVERIFY(*third != *first && *third != *second);
    }

    void readAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("amount");
        QTest::newRow("plain") << "1500" << true << 1500.0;
        QTest::newRow("comma thousands") << "1,500" << true << 1500.0;
        QTest::newRow("dot thousands") << "1.500" << true << 1500.0;
        QTest::newRow("dot decimals") << "1500.50" << true << 1500.5;
        QTest::newRow("dot thousands, comma decimals") << "1.500,50" << true << 1500.5;
        QTest::newRow("comma thousands, dot decimals") << "1,500.50" << true << 1500.5;
        QTest::newRow("comma decimals") << "12,5" << true << 12.5;
        QTest::newRow("millions") << "1.500.000" << true << 1500000.0;
        QTest::newRow("currency and blanks") << QStringLiteral(" \u20ac 1 500 ") << true << 1500.0;
        QTest::newRow("dollar") << "$600" << true << 600.0;
        QTest::newRow("pound after") << QStringLiteral("250\u00a3") << true << 250.0;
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
            QCOMPARE(*read, amount);
        }
    }

    void amountShownWithTwoDecimals() {
        QCOMPARE(core::AmountText(1200), QLocale::system().toString(1200.0, 'f', 2));
        QVERIFY(core::AmountText(650).endsWith(QLocale::system().decimalPoint() +
                                               QStringLiteral("00")));
    }
};

QTEST_MAIN(ShopTest)
#include "tst_shop.moc"
