// The cage card's layout, made without a window: what it says of the dog, in which order, and
// that every part lies on the page, inside its margins, without overlapping another, on A6 and
// A5.

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "vault/CageCard.h"

#include <QtTest>

using vault::CageCard;
using vault::CardItem;
using vault::CardSize;

namespace {

records::HealthEntry vaccination(const QDate& given, const QString& product) {
    return {given,
            QStringLiteral("Vaccination"),
            product,
            QStringLiteral("Dr Moss"),
            given.addYears(1),
            QString()};
}

// The dog of most cases: everything the card shows, and a worming that it does not.
records::DogDetails bella() {
    records::DogDetails d;
    d.sex = QStringLiteral("Female");
    d.born = QDate(2025, 11, 2);
    d.microchip = QStringLiteral("985112003456789");
    d.supplier = QStringLiteral("Hill Farm Kennels");
    d.askingPrice = QStringLiteral("1.250");
    d.health = {
        vaccination(QDate(2026, 1, 10), QStringLiteral("Nobivac DHPPi")),
        {QDate(2026, 1, 20), QStringLiteral("Worming"), QStringLiteral("Drontal"), {}, {}, {}},
        vaccination(QDate(2026, 2, 10), QStringLiteral("Nobivac L4"))};
    return d;
}

// Whether every part lies on the page inside a margin of at least 5 mm, none overlapping
// another; the first part that does not is named in *wrong.
bool laidOutWell(const CageCard& card, QString* wrong) {
    const QRectF inside(5, 5, card.page.width() - 10, card.page.height() - 10);
    for (std::size_t i = 0; i < card.items.size(); ++i) {
        const CardItem& item = card.items[i];
        if (!inside.contains(item.box) || item.box.isEmpty()) {
            *wrong = QStringLiteral("off the page: ") + item.text;
            return false;
        }
        for (std::size_t j = i + 1; j < card.items.size(); ++j) {
            if (item.box.intersected(card.items[j].box).height() > 1e-6) {
                *wrong = item.text + QStringLiteral(" over ") + card.items[j].text;
                return false;
            }
        }
    }
    return true;
}

} // namespace

class CageCardTest : public QObject {
    Q_OBJECT

private slots:
    void saysWhatTheKennelShows_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("A6") << int(CardSize::A6) << QSizeF(105, 148);
        QTest::newRow("A5") << int(CardSize::A5) << QSizeF(148, 210);
    }

    void saysWhatTheKennelShows() {
        QFETCH(int, size);
        QFETCH(QSizeF, page);
        const CageCard card = vault::LayOutCageCard(
            QStringLiteral("Bella"), QStringLiteral("Beagle"), bella(), CardSize(size));
        QCOMPARE(card.page, page);
        QCOMPARE(
            card.texts(),
            (QStringList{"Bella", "Breed: Beagle", "Sex: Female",
                         "Born: " + core::ShortDateText(QDate(2025, 11, 2)),
                         "Microchip: 985112003456789", "Price: " + core::MoneyText(1250, QString()),
                         "Vaccinations",
                         core::ShortDateText(QDate(2026, 2, 10)) + " Nobivac L4; next due " +
                             core::ShortDateText(QDate(2027, 2, 10)),
                         core::ShortDateText(QDate(2026, 1, 10)) + " Nobivac DHPPi; next due " +
                             core::ShortDateText(QDate(2027, 1, 10))}));
        // The photograph under the name, as wide as the lines.
        const auto photo =
            std::find_if(card.items.begin(), card.items.end(),
                         [](const CardItem& i) { return i.kind == CardItem::Photo; });
        QVERIFY(photo != card.items.end());
        QCOMPARE(photo - card.items.begin(), 1);
        QCOMPARE(photo->box.width(), card.items[0].box.width());
        QVERIFY(photo->box.height() > page.height() / 4);
        QString wrong;
        QVERIFY2(laidOutWell(card, &wrong), qPrintable(wrong));
    }

    // A5 is A6 grown: every part in the same place relative to the page, its letters larger.
    void a5IsA6Grown() {
        const CageCard a6 = vault::LayOutCageCard(QStringLiteral("Bella"), QStringLiteral("Beagle"),
                                                  bella(), CardSize::A6);
        const CageCard a5 = vault::LayOutCageCard(QStringLiteral("Bella"), QStringLiteral("Beagle"),
                                                  bella(), CardSize::A5);
        QCOMPARE(a5.items.size(), a6.items.size());
        for (std::size_t i = 0; i < a6.items.size(); ++i) {
            QVERIFY(a5.items[i].points >= a6.items[i].points);
            QVERIFY(a5.items[i].box.width() > a6.items[i].box.width());
        }
        QVERIFY(a5.items[0].points > a6.items[0].points);
    }

    // What the card has no value for: the price on request, no vaccination recorded, the sex
    // and date of birth left blank.
    void withoutAPriceOrVaccinations_data() {
        QTest::addColumn<QString>("asking");
        QTest::addColumn<QString>("priceLine");
        QTest::newRow("none given") << ""
                                    << "Price on request";
        QTest::newRow("no amount") << "ask me"
                                   << "Price on request";
        QTest::newRow("with decimals")
            << "990,50" << QString("Price: " + core::MoneyText(990.5, QString()));
    }

    void withoutAPriceOrVaccinations() {
        QFETCH(QString, asking);
        QFETCH(QString, priceLine);
        records::DogDetails d;
        d.askingPrice = asking;
        const CageCard card =
            vault::LayOutCageCard(QStringLiteral("Rex"), QStringLiteral("Pug"), d, CardSize::A6);
        QCOMPARE(card.texts(), (QStringList{"Rex", "Breed: Pug", "Sex: ", "Born: ", "Microchip: ",
                                            priceLine, "Vaccinations", "None recorded"}));
    }

    // More vaccinations than the page holds: the newest that fit (several), then how many
    // earlier ones were left out, still on the page.
    void manyVaccinations() {
        records::DogDetails d = bella();
        d.health.clear();
        for (int i = 0; i < 40; ++i) {
            d.health.push_back(
                vaccination(QDate(2020, 1, 1).addDays(30 * i), QStringLiteral("Dose %1").arg(i)));
        }
        for (const CardSize size : {CardSize::A6, CardSize::A5}) {
            const CageCard card =
                vault::LayOutCageCard(QStringLiteral("Bella"), QStringLiteral("Beagle"), d, size);
            const QStringList texts = card.texts();
            const qsizetype first = texts.indexOf(QStringLiteral("Vaccinations")) + 1;
            const QStringList listed = texts.mid(first, texts.size() - first - 1);
            QVERIFY(!listed.isEmpty());
            QVERIFY2(listed.first().contains(QStringLiteral("Dose 39")),
                     qPrintable(listed.first()));
            for (qsizetype i = 0; i < listed.size(); ++i) {
                QVERIFY(listed[i].contains(QStringLiteral("Dose %1").arg(39 - i)));
            }
            QCOMPARE(texts.last(), QStringLiteral("and %1 earlier").arg(40 - listed.size()));
            QVERIFY(listed.size() >= 5);
            QString wrong;
            QVERIFY2(laidOutWell(card, &wrong), qPrintable(wrong));
        }
    }
};

QTEST_MAIN(CageCardTest)
#include "tst_cagecard.moc"
