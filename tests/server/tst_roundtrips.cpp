// Round trips to the server per action: each action of the window on a register of a few
// hundred dogs, run as the window runs it, through a forwarder that counts every message after
// which the program waits for the server. A read sends the same few round trips however many
// dogs the register holds or a search finds.

#include "support/BrowseDriver.h"
#include "support/Harness.h"
#include "support/Modal.h"
#include "support/RoundTrips.h"

#include "app/Menus.h"
#include "details/Details.h"
#include "doglist/DogList.h"
#include "doglist/DogListWindow.h"
#include "records/Details.h"
#include "records/DogTable.h"
#include "records/Figures.h"
#include "records/Photos.h"
#include "records/PictureStore.h"
#include "records/SalesRegister.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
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
// The dog "Dog Details" opens on: its picture is shared by name with every dog and by its bytes
// with the picture of another dog, and it has further photographs, one of them changed on the
// server since this till copied it.
constexpr int DetailsDog = 1;
constexpr int SameBytesDog = 2;
const QStringList Photos{QStringLiteral("one.jpg"), QStringLiteral("two.jpg")};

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
    QByteArray m_storedPhoto; // the first photograph as the server keeps it
    bool m_detailsShown = false;
    QStringList m_saleCheck; // the Sale tab's list when Dog Details last showed

    toolkit::ListBox* results() const { return h->form->browsePanel().resultList(); }

    void findRex() {
        h->form->browsePanel().keywordBox()->SetText(QStringLiteral("Rex"));
        click(h->form->browsePanel().findButton());
    }
    void closeDogList() {
        delete h->form->findChild<doglist::DogListWindow*>(QStringLiteral("DogList"));
    }
    QString picturePath(const QString& name) const {
        return h->folder.file(QStringLiteral("dogpic/") + name);
    }
    QByteArray pictureBytes(const QString& name) const {
        QFile file(picturePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The first photograph's copy in this till's picture folder as it was before the server's
    // was changed.
    void makeFirstPhotoStale() { writePicture(picturePath(Photos[0]), QColor(10, 200, 10)); }
    // Opens a report window by its menu command and closes it once it shows; false when another
    // window showed, or none.
    bool openWindow(QAction* command, const QString& window) {
        bool shown = false;
        onNextModal([&](QWidget* dialog) {
            shown = dialog->objectName() == window;
            static_cast<QDialog*>(dialog)->reject();
        });
        command->trigger();
        return shown;
    }
    // Opens "Dog Details" as the menu command does and closes it once it shows.
    void openDetails() {
        m_detailsShown = false;
        m_saleCheck.clear();
        onNextModal([this](QWidget* dialog) {
            m_detailsShown = dialog->objectName() == QStringLiteral("DogDetailsDialog");
            if (auto* list = dialog->findChild<QListWidget*>(QStringLiteral("SaleCheck"))) {
                for (int i = 0; i < list->count(); ++i) {
                    m_saleCheck << list->item(i)->text();
                }
            }
            static_cast<QDialog*>(dialog)->reject();
        });
        details::ShowDetailsOf(*h->form, m_numbers[DetailsDog]);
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
        // Dog Details' dog: further photographs kept on the server, then the first of them
        // changed there; another dog's picture holds the same bytes as its own under another
        // name.
        for (const QString& photo : Photos) {
            writePicture(picturePath(photo), QColor(10, 10, 200));
            records::StorePicture(folder(), photo);
        }
        writePicture(picturePath(Photos[0]), QColor(200, 200, 10));
        records::StorePicture(folder(), Photos[0]);
        m_storedPhoto = pictureBytes(Photos[0]);
        QCOMPARE(records::SaveDogPhotos(folder(), m_numbers[DetailsDog], {}, Photos),
                 records::PhotosSaved::Saved);
        QVERIFY(QFile::copy(picturePath(QStringLiteral("rex.jpg")),
                            picturePath(QStringLiteral("rexcopy.jpg"))));
        records::StorePicture(folder(), QStringLiteral("rexcopy.jpg"));
        {
            records::DogTable table;
            records::OpenDogTable(table, folder());
            QVERIFY(table.MoveToFileNumber(m_numbers[SameBytesDog]));
            table.SetField(6, QStringLiteral("rexcopy.jpg"));
            table.Update();
            records::CloseDogTable(table);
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
             {warm,
              [&] {
                  QVERIFY(openWindow(form.menus().stockAction(),
                                     QStringLiteral("StockAndProfitDialog")));
              }}},
            {QStringLiteral("Purchases and Sales Register"),
             {warm,
              [&] {
                  QVERIFY(openWindow(form.menus().salesRegisterAction(),
                                     QStringLiteral("SalesRegisterDialog")));
              }}},
            {QStringLiteral("Vaccinations Due"),
             {warm, [this] { records::ReadVaccinationsDue(folder(), Today, 14); }}},
            {QStringLiteral("Dog Details, open"),
             {[this] { makeFirstPhotoStale(); }, [this] { openDetails(); }}},
        };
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
              "Vaccinations Due", "Dog Details, open"}) {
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
        // Dog Details showed, with the photograph changed on the server copied anew and the
        // picture of the same bytes under another name found.
        makeFirstPhotoStale();
        QVERIFY(pictureBytes(Photos[0]) != m_storedPhoto);
        openDetails();
        QVERIFY(m_detailsShown);
        QCOMPARE(pictureBytes(Photos[0]), m_storedPhoto);
        const QString sameBytes =
            QStringLiteral("is the same picture as rexcopy.jpg of File_num:%1")
                .arg(m_numbers[SameBytesDog]);
        QVERIFY2(m_saleCheck.filter(sameBytes).size() == 1,
                 qPrintable(m_saleCheck.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(RoundTripsTest)
#include "tst_roundtrips.moc"
