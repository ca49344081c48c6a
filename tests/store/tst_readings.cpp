// Reading the texts the reports meet again and again: the local day of a moment kept in UTC,
// asked of the system once per hour of UTC, must be the day the system's own conversion gives,
// in zones ahead of and behind UTC, with half hours, and across the changes of summer time.

#include "core/Dates.h"
#include "records/DogRecord.h"
#include "store/Readings.h"

#include <QDateTime>
#include <QtTest>
#include <ctime>

namespace {

void useZone(const QByteArray& zone) {
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class ReadingsTest : public QObject {
    Q_OBJECT

private:
    QByteArray m_zone;

private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void cleanupTestCase() {
        if (m_zone.isNull()) {
            qunsetenv("TZ");
            tzset();
        } else {
            useZone(m_zone);
        }
    }

    void localDays_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QDate>("day");
        // A half hour ahead: the day turns at 18:30 UTC.
        QTest::newRow("Kolkata before midnight")
            << QByteArray("Asia/Kolkata") << "2026-03-14T18:29:59.999Z" << QDate(2026, 3, 14);
        QTest::newRow("Kolkata at midnight")
            << QByteArray("Asia/Kolkata") << "2026-03-14T18:30:00.000Z" << QDate(2026, 3, 15);
        // Behind UTC: the local day is the one before until 11:00 UTC.
        QTest::newRow("Pago Pago morning UTC")
            << QByteArray("Pacific/Pago_Pago") << "2026-03-14T05:00:00.000Z" << QDate(2026, 3, 13);
        QTest::newRow("Pago Pago noon UTC")
            << QByteArray("Pacific/Pago_Pago") << "2026-03-14T11:00:00.000Z" << QDate(2026, 3, 14);
        QTest::newRow("Kiritimati late UTC")
            << QByteArray("Pacific/Kiritimati") << "2026-03-14T10:00:00.000Z" << QDate(2026, 3, 15);
        // London: GMT in March before the change, BST after it.
        QTest::newRow("London winter evening")
            << QByteArray("Europe/London") << "2026-03-28T23:30:00.000Z" << QDate(2026, 3, 28);
        QTest::newRow("London summer evening")
            << QByteArray("Europe/London") << "2026-10-24T23:30:00.000Z" << QDate(2026, 10, 25);
        QTest::newRow("London on the change")
            << QByteArray("Europe/London") << "2026-03-29T00:59:59.000Z" << QDate(2026, 3, 29);
        // Half an hour behind, with summer time: Newfoundland.
        QTest::newRow("St John's summer")
            << QByteArray("America/St_Johns") << "2026-07-01T02:29:00.000Z" << QDate(2026, 6, 30);
        QTest::newRow("St John's summer midnight")
            << QByteArray("America/St_Johns") << "2026-07-01T02:30:00.000Z" << QDate(2026, 7, 1);
        QTest::newRow("St John's winter")
            << QByteArray("America/St_Johns") << "2026-01-01T03:29:00.000Z" << QDate(2025, 12, 31);
        QTest::newRow("UTC new year")
            << QByteArray("UTC") << "2025-12-31T23:59:59.999Z" << QDate(2025, 12, 31);
        // A moment not in the register's own form is read as ISO 8601 all the same.
        QTest::newRow("without milliseconds")
            << QByteArray("Asia/Kolkata") << "2026-03-14T18:30:00Z" << QDate(2026, 3, 15);
        QTest::newRow("no moment") << QByteArray("UTC") << "not a moment" << QDate();
    }

    void localDays() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(QDate, day);
        useZone(zone);
        store::LocalDays days;
        QCOMPARE(days.of(moment), day);
        // Asked again, from what it remembers of that hour.
        QCOMPARE(days.of(moment), day);
        QCOMPARE(days.of(moment),
                 QDateTime::fromString(moment, Qt::ISODateWithMs).toLocalTime().date());
    }

    void amountsAndEntryDatesRemembered() {
        store::Amounts amounts;
        QCOMPARE(amounts.of(QStringLiteral("1,500")), std::optional<double>(1500));
        QCOMPARE(amounts.of(QStringLiteral("1,500")), std::optional<double>(1500));
        QCOMPARE(amounts.of(QStringLiteral("9 hundred")), std::optional<double>());
        store::EntryDates dates;
        const QString entered = core::ShortDateText(QDate(2026, 3, 14));
        QCOMPARE(dates.of(entered), QDate(2026, 3, 14));
        QCOMPARE(dates.of(entered), QDate(2026, 3, 14));
        QCOMPARE(dates.of(QStringLiteral("no date")), QDate());
    }
};

QTEST_MAIN(ReadingsTest)
#include "tst_readings.moc"
