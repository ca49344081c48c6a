// Amounts as the assistant types them, read as numbers by the parts that add them up.

#include "core/Amount.h"

#include <QTest>

// Each *_data slot fills a table, and the slot of the same name without _data runs once per row.
// QFETCH reads the columns by the names and types given to addColumn, so a row must stream its
// values in the same order and with those exact types.
class TestAmount : public QObject {
    Q_OBJECT

private slots:
    void readsAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        // The lambda takes value as a double, so whole-number literals such as 1500 are converted
        // before they are streamed. QTest checks each streamed value against its column's type,
        // and a bare int streamed into the double column would fail that check.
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
        // Surrounding blanks, the currency sign and the blank between digit groups are all
        // dropped. The comma followed by two digits is then the decimal point, so the value is
        // 1500.
        row("currency and blanks", QStringLiteral(" € 1 500,00 "), true, 1500);
        row("dollar", QStringLiteral("$250"), true, 250);
        row("negative", QStringLiteral("-12.5"), true, -12.5);
        row("fraction only", QStringLiteral(".5"), true, 0.5);
        row("zero", QStringLiteral("0"), true, 0);
        // Rejected rows carry 0 as their value, but readsAmount only compares the value when
        // readable is true.
        row("empty", QString(), false, 0);
        row("blanks only", QStringLiteral("  "), false, 0);
        row("words", QStringLiteral("ask"), false, 0);
        row("digits and words", QStringLiteral("150 pounds"), false, 0);
        row("sign only", QStringLiteral("-"), false, 0);
        row("separator only", QStringLiteral(","), false, 0);
        // Digit groups of two or one after a separator ("50", "0") make the whole text unreadable
        // rather than being joined into a number.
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
            // The optional is dereferenced only after the readable check, because an unreadable
            // text yields an empty optional.
            QCOMPARE(*read, value);
        }
    }

    // An amount in the shop's currency: the shop's symbol, else the locale's, in the locale's
    // form.
    void writesMoney_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("written");
        // In the locales checked below, the number and the symbol are separated by a no-break
        // space, not a plain blank, so the expected texts add it explicitly.
        const QString nbsp = QStringLiteral("\u00a0");
        const auto row = [](const char* name, double amount, const char* locale,
                            const QString& symbol, const QString& written) {
            // The locale name is passed as a C string and converted with fromLatin1, so it matches
            // the column's QString type.
            QTest::newRow(name) << amount << QString::fromLatin1(locale) << symbol << written;
        };
        row("English pounds", 1250, "en_GB", QStringLiteral("£"), QStringLiteral("£1,250.00"));
        row("English, the locale's symbol", 1250, "en_GB", QString(), QStringLiteral("£1,250.00"));
        row("English, the shop's euro", 1250, "en_GB", QStringLiteral("€"),
            QStringLiteral("€1,250.00"));
        row("American dollars", 1250.5, "en_US", QStringLiteral("$"), QStringLiteral("$1,250.50"));
        row("Germany's German", 1250, "de_DE", QStringLiteral("€"),
            QStringLiteral("1.250,00") + nbsp + QStringLiteral("€"));
        row("Germany's German, the locale's symbol", 1250, "de_DE", QString(),
            QStringLiteral("1.250,00") + nbsp + QStringLiteral("€"));
        row("Switzerland's German, the locale's franc", 1250, "de_CH", QString(),
            QStringLiteral("1’250.00") + nbsp + QStringLiteral("CHF"));
        row("French euros", 1250, "fr_FR", QStringLiteral("€"),
            QStringLiteral("1\u202f250,00") + nbsp + QStringLiteral("€"));
        row("Germany's German, the shop's pound", 1250, "de_DE", QStringLiteral("£"),
            QStringLiteral("1.250,00") + nbsp + QStringLiteral("£"));
        // The shop's symbol is trimmed before use, so " £ " writes the same as "£".
        row("symbol in blanks", 1250, "en_GB", QStringLiteral(" £ "), QStringLiteral("£1,250.00"));
        // A symbol made of letters gets a no-break space between it and the number. It stays on
        // the side the locale puts currency on: before the number for en_GB, after it for de_DE.
        row("a symbol of letters before the number", 1250, "en_GB", QStringLiteral("CHF"),
            QStringLiteral("CHF") + nbsp + QStringLiteral("1,250.00"));
        row("a symbol of letters after the number", 1250, "de_DE", QStringLiteral("CHF"),
            QStringLiteral("1.250,00") + nbsp + QStringLiteral("CHF"));
        row("millions", 1500000.25, "en_GB", QStringLiteral("£"), QStringLiteral("£1,500,000.25"));
        row("rounded to cents", 12.345, "en_GB", QStringLiteral("£"), QStringLiteral("£12.35"));
        row("zero", 0, "de_DE", QStringLiteral("€"),
            QStringLiteral("0,00") + nbsp + QStringLiteral("€"));
        // A loss as English accounts write it.
        row("negative, English", -12.5, "en_GB", QStringLiteral("£"), QStringLiteral("(£12.50)"));
        // For the same loss, de_DE writes a leading minus where en_GB uses parentheses.
        row("negative, German", -12.5, "de_DE", QStringLiteral("€"),
            QStringLiteral("-12,50") + nbsp + QStringLiteral("€"));
    }

    void writesMoney() {
        QFETCH(double, amount);
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(QString, written);
        QCOMPARE(core::MoneyText(amount, symbol, QLocale(locale)), written);
    }

    // A typed cost or price: written as money when it reads as an amount, else as typed.
    void writesTypedMoney_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "1500" << QStringLiteral("£1,500.00");
        QTest::newRow("German form") << "1.500,50" << QStringLiteral("£1,500.50");
        QTest::newRow("with a sign") << QStringLiteral("€ 900") << QStringLiteral("£900.00");
        // Text that ReadAmount cannot read, including the empty string, is returned unchanged.
        QTest::newRow("words") << "9 hundred"
                               << "9 hundred";
        QTest::newRow("empty") << ""
                               << "";
    }

    void writesTypedMoney() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QCOMPARE(core::MoneyText(typed, QStringLiteral("£"), QLocale(QStringLiteral("en_GB"))),
                 written);
    }

    // Without a symbol of the shop's, the one of the locale amounts are written in.
    void currencySymbolOfTheLocale() {
        QCOMPARE(core::CurrencySymbol(QString(), QLocale(QStringLiteral("de_DE"))),
                 QStringLiteral("€"));
        QCOMPARE(core::CurrencySymbol(QString(), QLocale(QStringLiteral("en_GB"))),
                 QStringLiteral("£"));
        QCOMPARE(core::CurrencySymbol(QStringLiteral("Fr."), QLocale(QStringLiteral("de_DE"))),
                 QStringLiteral("Fr."));
        // A default-constructed QLocale holds the current default. Capturing it here lets the
        // default be restored before the comparison, so a failing QCOMPARE, which leaves the slot
        // at once, cannot leave en_GB as the default for later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        const QString shown = core::CurrencySymbol(QString());
        QLocale::setDefault(before);
        QCOMPARE(shown, QStringLiteral("£"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAmount)
#include "tst_amount.moc"
