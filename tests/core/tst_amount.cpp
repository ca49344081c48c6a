// Amounts as the assistant types them, read as numbers by the parts that add them up.

#include "core/Amount.h"

#include <QTest>

class TestAmount : public QObject {
    Q_OBJECT

private slots:
    void readsAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        const auto row = [](const char* name, const QString& typed, bool readable, double value) {
            QTest::newRow(name) << typed << readable << value;
        };
        row("plain", QStringLiteral("1500"), true, 1500);
        row("comma thousands", QStringLiteral("1,500"), true, 1500);
        row("dot thousands", QStringLiteral("1.500"), true, 1500);
        row("dot decimal", QStringLiteral("1500.50"), true, 1500.5);
        row("comma decimal", QStringLiteral("1500,5"), true, 1500.5);
        row("dot thousands comma decimal", QStringLiteral("1.500,50"), true, 1500.5);
        row("comma thousands dot decimal", QStringLiteral("1,500.50"), true, 1500.5);
        row("millions", QStringLiteral("1.500.000"), true, 1500000);
        row("millions with decimals", QStringLiteral("1,500,000.25"), true, 1500000.25);
        row("two decimals", QStringLiteral("12.50"), true, 12.5);
        row("four digits after", QStringLiteral("1.5000"), true, 1.5);
        row("currency and blanks", QStringLiteral(" € 1 500,00 "), true, 1500);
        row("dollar", QStringLiteral("$250"), true, 250);
        row("negative", QStringLiteral("-12.5"), true, -12.5);
        row("fraction only", QStringLiteral(".5"), true, 0.5);
        row("zero", QStringLiteral("0"), true, 0);
        row("empty", QString(), false, 0);
        row("blanks only", QStringLiteral("  "), false, 0);
        row("words", QStringLiteral("ask"), false, 0);
        row("digits and words", QStringLiteral("150 pounds"), false, 0);
        row("sign only", QStringLiteral("-"), false, 0);
        row("separator only", QStringLiteral(","), false, 0);
        row("broken groups", QStringLiteral("1,50,0"), false, 0);
        row("thousands after decimals", QStringLiteral("1.50,000"), false, 0);
        row("two decimal separators", QStringLiteral("1,500.50.5"), false, 0);
    }

    void readsAmount() {
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        QFETCH(double, value);
        const std::optional<double> read = core::ReadAmount(typed);
        QCOMPARE(read.has_value(), readable);
        if (readable) {
            QCOMPARE(*read, value);
        }
    }
};

QTEST_GUILESS_MAIN(TestAmount)
#include "tst_amount.moc"
