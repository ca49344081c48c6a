// Round trips to the server per action: each action of the window on a register of a few
// hundred dogs, run as the window runs it, through a forwarder that counts every message after
// which the program waits for the server. A read sends the same few round trips however many
// dogs the register holds or a search finds.

#include "support/BrowseDriver.h"
#include "support/Harness.h"
#include "support/RoundTrips.h"

#include "doglist/DogList.h"
#include "doglist/DogListWindow.h"
#include "records/Details.h"
#include "records/Figures.h"
#include "records/SalesRegister.h"
#include "records/Schema.h"
#include "vault/Import.h"

#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <map>

using namespace testing_support;

namespace {

constexpr int Dogs = 300;
constexpr int EveryRex = 4;    // every fourth dog is a Rex: 75 of them
constexpr int EverySold = 7;   // every seventh dog is sold
constexpr int WithHealth = 30; // the first dogs have a vaccination falling due
const QDate Today(2026, 3, 14);

} // namespace

class RoundTripsTest : public QObject, public BrowseDriver {
    Q_OBJECT

private:
    // An action: what is done before it, uncounted (the window brought to where the action
    // starts), and the action itself.
    struct Action {
        std::function<void()> before;
        std::function<void()> act;
    };
    std::map<QString, Action> m_actions;
    std::unique_ptr<RoundTripCounter> m_counter;
    std::vector<qint64> m_numbers;

    toolkit::ListBox* results() const { return h->form->browsePanel().resultList(); }

    void findRex() {
        h->form->browsePanel().keywordBox()->SetText(QStringLiteral("Rex"));
        click(h->form->browsePanel().findButton());
    }
    void closeDogList() {
        delete h->form->findChild<doglist::DogListWindow*>(QStringLiteral("DogList"));
    }

private slots:
    void initTestCase() {
        QVERIFY(start());
        std::vector<DogRow> rows;
        for (int i = 0; i < Dogs; ++i) {
            DogRow dog = sampleDog(i % EveryRex == 0 ? QStringLiteral("Rex")
                                                     : QStringLiteral("Dog %1").arg(i));
            dog[4] = QString::number(100 + i);
            if (i % EverySold == 3) {
                dog[14] = QString::number(900 + i);
            }
            rows.push_back(dog);
        }
        m_numbers = add(rows);
        for (int i = 0; i < WithHealth; ++i) {
            const auto record = records::ReadDogRecord(folder(), m_numbers[std::size_t(i)]);
            QVERIFY(record);
            records::DogDetails details = record->details;
            details.health.push_back({Today.addYears(-1), QStringLiteral("Vaccination"),
                                      QStringLiteral("DHPPi %1").arg(i), QStringLiteral("Dr Ng"),
                                      Today.addDays(i - 10), QString()});
            QCOMPARE(records::SaveDogDetails(folder(), record->fileNumber, record->details, details)
                         .outcome,
                     records::DetailsSaved::Saved);
        }
        m_counter = std::make_unique<RoundTripCounter>();
        m_counter->route(h->folder);

        Form1& form = *h->form;
        app::BrowsePanel& panel = form.browsePanel();
        const auto warm = [this] { findRex(); };
        m_actions = {
            {QStringLiteral("ALL"), {warm, [&] { click(panel.allButton()); }}},
            {QStringLiteral("Find"), {warm, [this] { findRex(); }}},
            {QStringLiteral("report of a dog"), {warm, [this] { chooseEntry(40); }}},
            {QStringLiteral("V"),
             {[this] {
                  findRex();
                  chooseEntry(40);
              },
              [&] { click(panel.nextButton()); }}},
            {QStringLiteral("^"),
             {[this] {
                  findRex();
                  chooseEntry(40);
              },
              [&] { click(panel.previousButton()); }}},
            {QStringLiteral("Dog List, first page"),
             {[this] {
                  closeDogList();
                  findRex();
              },
              [&] { doglist::onDogListChosen(form); }}},
            {QStringLiteral("Dog List, a search keystroke"),
             {[&] {
                  closeDogList();
                  doglist::onDogListChosen(form);
              },
              [&] {
                  QTest::keyClick(form.findChild<doglist::DogListWindow*>(QStringLiteral("DogList"))
                                      ->searchBox(),
                                  Qt::Key_E);
              }}},
            {QStringLiteral("Stock and Profit"),
             {warm, [this] { records::ReadStockAndProfit(folder(), Today); }}},
            {QStringLiteral("Purchases and Sales Register"),
             {warm, [this] { records::ReadSalesRegister(folder(), Today.addYears(-1), Today); }}},
            {QStringLiteral("Vaccinations Due"),
             {warm, [this] { records::ReadVaccinationsDue(folder(), Today, 14); }}},
        };
    }

    // The import, in its own register: a few round trips a thousand rows, whatever they hold.
    // Half the rows carry a full record with two health entries, every fifth is sold, and the
    // rows keep their file numbers or take new ones.
    void importInAFewRoundTripsPerThousandRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("keptNumbers");
        QTest::addColumn<int>("limit");
        // 3 a thousand rows, and what every import costs besides: opening the register,
        // beginning the write (and checking the schema's version), holding and reading the
        // counter of file numbers and moving it, marking the write and committing it.
        constexpr int Fixed = 10;
        QTest::newRow("1,000 new dogs") << 1000 << false << 3 + Fixed;
        QTest::newRow("1,000 dogs keeping their numbers") << 1000 << true << 3 + Fixed;
        QTest::newRow("2,500 dogs, some new") << 2500 << true << 3 * 3 + Fixed;
    }
    void importInAFewRoundTripsPerThousandRows() {
        QFETCH(int, rows);
        QFETCH(bool, keptNumbers);
        QFETCH(int, limit);
        ProgramFolder folder;
        QString text = QStringLiteral("%1Name,Size,Age,Breed,Kind,Country,Height,Weight,Cost,"
                                      "Notes,Chip,Gender,Vaccinations,Price,Date sold\r\n")
                           .arg(keptNumbers ? records::DogColumnNames().front() + QLatin1Char(',')
                                            : QString());
        for (int i = 0; i < rows; ++i) {
            const bool details = i % 2 == 0;
            const bool sold = i % 5 == 0;
            if (keptNumbers) {
                // Every tenth row takes a new number, above the numbers kept.
                text += i % 10 == 9 ? QStringLiteral(",") : QStringLiteral("%1,").arg(10 + 3 * i);
            }
            text += QStringLiteral("Dog %1,BIG,2,Pug,Toy,Wales,20cm,6kg,%2,Calm,%3,%4,%5,%6,%7\r\n")
                        .arg(i)
                        .arg(100 + i)
                        .arg(details ? QString::number(985000000000000 + i) : QString())
                        .arg(details ? QStringLiteral("Female") : QString())
                        .arg(details ? QStringLiteral("\"2025-01-02 Vaccination: DHPPi\n"
                                                      "2025-02-01 Worming\"")
                                     : QString())
                        .arg(sold ? QString::number(500 + i) : QString())
                        .arg(sold ? QStringLiteral("2025-05-02 10:30") : QString());
        }
        // Planned as the window plans it, uncounted: the connection it leaves is the import's.
        m_counter->route(folder);
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(plan.ready.size(), std::size_t(rows));

        m_counter->reset();
        QVERIFY(vault::ImportDogs(folder.path(), plan));
        const int trips = m_counter->count();
        const QStringList sent = m_counter->sent();
        qInfo("import of %d rows: %d round trips", rows, trips);
        if (trips > limit) {
            for (const QString& statement : sent) {
                qWarning("%s", qPrintable(statement.left(200)));
            }
        }
        QVERIFY2(trips <= limit, qPrintable(QStringLiteral("%1 round trips").arg(trips)));

        // Every row arrived with its number, full record, sale and search row, across the
        // statements: a kept number as it was, the new dogs after the highest one kept.
        const records::AllDetails all = records::ReadAllDetails(folder.path());
        QCOMPARE(all.details.size(), std::size_t((rows + 1) / 2));
        QCOMPARE(all.soldAt.size(), std::size_t((rows + 4) / 5));
        const auto stored = readRegister(folder.registerPath());
        QCOMPARE(stored.size(), std::size_t(rows));
        qint64 highestKept = 0;
        for (int i = 0; keptNumbers && i < rows; ++i) {
            highestKept = i % 10 == 9 ? highestKept : 10 + 3 * i;
        }
        std::map<QString, qint64> numberOf;
        for (const auto& row : stored) {
            numberOf[row[1].toString()] = row[0].toLongLong();
        }
        qint64 newDogs = 0;
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("Dog %1").arg(i);
            const bool kept = keptNumbers && i % 10 != 9;
            const qint64 number = kept ? 10 + 3 * i : highestKept + ++newDogs;
            QCOMPARE(numberOf[name], number);
            QCOMPARE(all.soldAt.count(number), std::size_t(i % 5 == 0 ? 1 : 0));
            if (i % 2 == 0) {
                const records::DogDetails& d = all.details.at(number);
                QCOMPARE(d.microchip, QString::number(985000000000000 + i));
                QCOMPARE(d.health.size(), std::size_t(2));
                QCOMPARE(d.health[1].kind, QStringLiteral("Worming"));
            } else {
                QCOMPARE(all.details.count(number), std::size_t(0));
            }
        }
        records::DogList list(folder.path());
        records::ListQuery everyDog{QString(), records::Shown::All, records::ListColumn::FileNumber,
                                    false};
        QCOMPARE(list.summary(everyDog).dogs, qint64(rows));
        records::ListQuery soldDogs{QString(), records::Shown::Sold,
                                    records::ListColumn::FileNumber, false};
        QCOMPARE(list.summary(soldDogs).dogs, qint64((rows + 4) / 5));
        // The search rows hold the full records: a microchip finds its dog.
        records::ListQuery chip{QStringLiteral("985000000000042"), records::Shown::All,
                                records::ListColumn::FileNumber, false};
        const std::vector<records::ListRow> found = list.rows(chip, 0, 10);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found.front().name, QStringLiteral("Dog 42"));
    }

    void cleanupTestCase() {
        closeDogList();
        h.reset();
        m_counter.reset();
    }

    void readsInAFewRoundTrips_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("limit");
        for (const char* action :
             {"ALL", "Find", "report of a dog", "V", "^", "Dog List, first page",
              "Dog List, a search keystroke", "Stock and Profit", "Purchases and Sales Register",
              "Vaccinations Due"}) {
            QTest::newRow(action) << QString::fromLatin1(action) << 2;
        }
    }
    void readsInAFewRoundTrips() {
        QFETCH(QString, action);
        QFETCH(int, limit);
        const Action& a = m_actions.at(action);
        a.before();
        const int shownBefore = int(h->messageBoxes.shown.size());
        m_counter->reset();
        a.act();
        const int trips = m_counter->count();
        const QStringList sent = m_counter->sent();
        QCOMPARE(int(h->messageBoxes.shown.size()), shownBefore); // no failure was shown
        qInfo("%s: %d round trips", qPrintable(action), trips);
        if (trips > limit) {
            qWarning("%s", qPrintable(sent.join(QStringLiteral("\n"))));
        }
        QVERIFY2(trips <= limit, qPrintable(QStringLiteral("%1 round trips").arg(trips)));
    }

    // The actions did what they do: the counts above are of the real work.
    void actionsDidTheirWork() {
        findRex();
        QCOMPARE(results()->ListCount(), Dogs / EveryRex);
        chooseEntry(40);
        QVERIFY(h->form->browsePanel().shownDog());
        QCOMPARE(h->form->browsePanel().shownDog()->record[0],
                 QString::number(m_numbers[40 * EveryRex]));
        std::size_t due = 0; // in stock, due within 14 days
        for (int i = 0; i < WithHealth; ++i) {
            due += i - 10 <= 14 && i % EverySold != 3 ? 1 : 0;
        }
        QCOMPARE(records::ReadVaccinationsDue(folder(), Today, 14).size(), due);
    }
};

QTEST_MAIN(RoundTripsTest)
#include "tst_roundtrips.moc"
