// Round trips to the server per action: each action of the window on a register of a few
// hundred dogs, run as the window runs it, through a forwarder that counts every message after
// which the program waits for the server. A read sends the same few round trips however many
// dogs the register holds or a search finds. The start of the program is counted from its first
// statement after its connection is made (the login and the driver's own statements that open
// every connection) until the window is shown.

#include "support/BrowseDriver.h"
#include "support/Harness.h"
#include "support/Modal.h"
#include "support/RoundTrips.h"

#include "app/Menus.h"
#include "core/Columns.h"
#include "details/Details.h"
#include "doglist/DogList.h"
#include "doglist/DogListWindow.h"
#include "program/Start.h"
#include "program/Window.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Figures.h"
#include "records/Photos.h"
#include "records/SaleCheck.h"
#include "records/SalesRegister.h"
#include "records/Shop.h"
#include "register/Backup.h"
#include "sale/Sale.h"
#include "store/Engine.h"
#include "store/PictureStore.h"
#include "store/Schema.h"
#include "vault/Import.h"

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
    qint64 m_saved = 0;       // the file number the last counted Save gave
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
    // The program's start after its command line, as a new process makes it: the data folder,
    // the register made ready (its schema version, its shape, any migration), the window built
    // whole and wired, the day's backup check, the window shown and drawn.
    void startProgram() {
        const QString dataFolder =
            program::OpenDataFolder(folder(), toolkit::ExecutableFolder(), h->messageBoxes);
        QVERIFY(!dataFolder.isEmpty());
        QVERIFY(program::ReadyRegister(dataFolder, h->messageBoxes, h->clock));
        program::Window started(h->services);
        started.form.clockTimer().stop();
        reg::BackUpAtStart(started.form);
        started.form.show();
        started.form.repaint();
        QCoreApplication::processEvents();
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
            store::StorePicture(folder(), photo);
        }
        writePicture(picturePath(Photos[0]), QColor(200, 200, 10));
        store::StorePicture(folder(), Photos[0]);
        m_storedPhoto = pictureBytes(Photos[0]);
        QCOMPARE(records::SaveDogPhotos(folder(), m_numbers[DetailsDog], {}, Photos),
                 records::PhotosSaved::Saved);
        QVERIFY(QFile::copy(picturePath(QStringLiteral("rex.jpg")),
                            picturePath(QStringLiteral("rexcopy.jpg"))));
        store::StorePicture(folder(), QStringLiteral("rexcopy.jpg"));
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
            // A new process makes its one connection first; the start then takes it.
            {QStringLiteral("start-up"),
             {[this] {
                  closeDogList();
                  store::CloseIdleConnections();
                  m_counter->reset();
                  const auto engine = store::EngineFor(folder());
                  engine->release(engine->acquire());
                  qInfo("a new connection: %d round trips (%s)", m_counter->count(),
                        qPrintable(m_counter->sent().join(QStringLiteral("; "))));
              },
              [this] { startProgram(); }}},
            {QStringLiteral("Dog Details, open"),
             {[this] { makeFirstPhotoStale(); }, [this] { openDetails(); }}},
        };
    }

    // The import, in its own register: a few round trips a thousand rows, whatever they hold.
    // Half the rows carry a full record with two health entries, every fifth is sold, and the
    // rows keep their file numbers or take new ones.
    void importInAFewRoundTripsPerThousandRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("keptNumbers");
        QTest::addColumn<int>("limit");
        // 3 a thousand rows, and what every import costs besides: beginning the write with the
        // check of the schema's version, holding the counter of file numbers, reading it and
        // moving it, and the COMMIT with the write's mark.
        constexpr int Fixed = 5;
        QTest::newRow("1,000 new dogs") << 1000 << false << 3 + Fixed;
        QTest::newRow("1,000 dogs keeping their numbers") << 1000 << true << 3 + Fixed;
        QTest::newRow("2,500 dogs, some new") << 2500 << true << 3 * 3 + Fixed;
    }
    void importInAFewRoundTripsPerThousandRows() {
        QFETCH(int, rows);
        QFETCH(bool, keptNumbers);
        QFETCH(int, limit);
        ProgramFolder folder;
        QString text =
            QStringLiteral("%1Name,Size,Age,Breed,Kind,Country,Height,Weight,Cost,"
                           "Notes,Chip,Gender,Vaccinations,Price,Date sold\r\n")
                .arg(keptNumbers ? store::DogColumnNames().front() + QLatin1Char(',') : QString());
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
              "Vaccinations Due", "Dog Details, open"}) {
            QTest::newRow(action) << QString::fromLatin1(action) << 2;
        }
        // The schema version and the register's shape, asked together.
        QTest::newRow("start-up") << QStringLiteral("start-up") << 1;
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

    // Through the forwarder holding every message as a server 20 ms away would, the window
    // gets the same answers in the same round trips: what it holds goes on whole and in order,
    // also a statement and an answer too long to pass in one piece.
    void farServerGivesTheSameAnswers() {
        const QString path = h->folder.registerPath();
        const QString longAnswer = QStringLiteral(
            "SELECT string_agg(md5(i::text), '' ORDER BY i) FROM generate_series(1, 40000) AS i");
        const QString longStatement =
            QStringLiteral("SELECT md5('%1')").arg(QString(300000, QLatin1Char('d')));
        const auto nearAnswer = readRows(path, longAnswer);
        const auto nearStatement = readRows(path, longStatement);
        QCOMPARE(nearAnswer.at(0).at(0).toString().size(), 40000 * 32);
        app::BrowsePanel& panel = h->form->browsePanel();
        const auto entries = [](const auto* list) {
            QStringList shown;
            for (int i = 0; i < list->ListCount(); ++i) {
                shown << list->List(i);
            }
            return shown;
        };
        const auto listed = [&] { return entries(results()); };
        findRex();
        click(panel.allButton());
        const QStringList all = listed();
        m_counter->reset();
        findRex();
        const int trips = m_counter->count();
        const QStringList rex = listed();
        chooseEntry(40);
        const QStringList report = entries(panel.reportList());
        {
            RoundTripCounter far(20);
            far.route(h->folder);
            QCOMPARE(readRows(path, longAnswer), nearAnswer);
            QCOMPARE(readRows(path, longStatement), nearStatement);
            click(panel.allButton());
            QCOMPARE(listed(), all);
            far.reset();
            findRex();
            QCOMPARE(far.count(), trips);
            QCOMPARE(listed(), rex);
            chooseEntry(40);
            QCOMPARE(entries(panel.reportList()), report);
        }
        m_counter->route(h->folder);
        QCOMPARE(int(all.size()), Dogs);
        QCOMPARE(int(rex.size()), Dogs / EveryRex);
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

    // Every write, counted from the opening of the register to its closing as the window's
    // handler runs it: the write, its history row, its search row, the mark that tells a lost
    // COMMIT's outcome and the COMMIT itself.
    void writesInAFewRoundTrips_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("limit");
        for (const char* action : {"Save", "ReS", "Sell", "Delete", "Recover", "Dog Details save",
                                   "sale document's number"}) {
            QTest::newRow(action) << QString::fromLatin1(action) << 3;
        }
        // The whole menu command on the first print of a sale: the reads before the print
        // dialog (the earlier documents, the shop, the record and the dogs of its picture for
        // "Print anyway?"), the number with its COMMIT, and the document read after it.
        QTest::newRow("Sale Document, first print") << QStringLiteral("Sale Document") << 4;
    }
    void writesInAFewRoundTrips() {
        QFETCH(QString, action);
        QFETCH(int, limit);
        Form1& form = *h->form;
        app::BrowsePanel& panel = form.browsePanel();
        std::function<void()> act;
        int asked = 0; // the questions the action asks
        if (action == QLatin1String("Save") || action == QLatin1String("ReS")) {
            // What the entry panel's handlers do with the register.
            const DogRow dog = sampleDog(QStringLiteral("Counted"));
            const auto save = [dog, this](std::optional<qint64> saved) {
                records::DogTable table;
                records::OpenDogTable(table, folder());
                if (saved) {
                    QVERIFY(table.MoveToFileNumber(*saved));
                } else {
                    table.AddNew();
                }
                for (int c = store::FirstEntryColumn; c <= store::LastEntryColumn; ++c) {
                    table.SetField(c, dog[std::size_t(c)]);
                }
                if (saved) {
                    table.SetField(store::NameColumn, QStringLiteral("Counted again"));
                }
                table.Update();
                QVERIFY(!table.FieldText(store::FileNumberColumn).isEmpty());
                m_saved = table.FieldText(store::FileNumberColumn).toLongLong();
                records::CloseDogTable(table);
            };
            if (action == QLatin1String("Save")) {
                act = [save] { save(std::nullopt); };
            } else {
                save(std::nullopt);
                act = [save, this] { save(m_saved); };
            }
        } else if (action == QLatin1String("Sell") || action == QLatin1String("Delete")) {
            findRex();
            chooseEntry(action == QLatin1String("Sell") ? 50 : 51);
            act = [&, action] {
                QVERIFY(sale::SellOrDelete(form, panel, action == QLatin1String("Sell") ? 50 : 51,
                                           action == QLatin1String("Sell")
                                               ? sale::SaleAction::Sell
                                               : sale::SaleAction::Delete,
                                           QStringLiteral("1234")));
            };
        } else if (action == QLatin1String("Recover")) {
            records::DogTable table;
            records::OpenDogTable(table, folder());
            QVERIFY(table.MoveToFileNumber(m_numbers[52 * EveryRex]));
            table.Delete();
            const qint64 kept = table.DeletedDogs().at(0).archiveId;
            records::CloseDogTable(table);
            act = [this, kept] {
                records::DogTable recovering;
                records::OpenDogTable(recovering, folder());
                QVERIFY(recovering.Recover(kept) == records::DogTable::Recovery::Recovered);
                records::CloseDogTable(recovering);
            };
        } else if (action == QLatin1String("Dog Details save")) {
            const auto record = records::ReadDogRecord(folder(), m_numbers[1]);
            QVERIFY(record);
            records::DogDetails details = record->details;
            details.colour = QStringLiteral("Counted brown");
            details.health.push_back({Today, QStringLiteral("Vaccination"),
                                      QStringLiteral("Counted"), QStringLiteral("Dr Ng"),
                                      Today.addYears(1), QString()});
            act = [this, record, details] {
                QCOMPARE(
                    records::SaveDogDetails(folder(), record->fileNumber, record->details, details)
                        .outcome,
                    records::DetailsSaved::Saved);
            };
        } else if (action == QLatin1String("Sale Document")) {
            // A sold dog whose picture every dog of the register shares: the check lists them
            // and "Print anyway?" is answered Yes.
            records::SaveShopDetails(folder(), {QStringLiteral("Paws and Tails"),
                                                QStringLiteral("3 Mill Lane"), QString(), QString(),
                                                QString()});
            panel.keywordBox()->SetText(QStringLiteral("Dog 17"));
            click(panel.findButton());
            chooseEntry(0);
            QVERIFY(panel.shownDog());
            QCOMPARE(panel.shownDog()->record[core::FileNumberColumn],
                     QString::number(m_numbers[17]));
            act = [&] {
                h->messageBoxes.answers = {toolkit::Answer::Yes};
                form.menus().saleDocumentAction()->trigger();
            };
            asked = 1;
        } else {
            act = [this] {
                QVERIFY(records::SaleDocumentNumber(folder(), m_numbers[3]).has_value());
            };
        }
        // A connection kept from an action before, as a till has one: the login is not the
        // write's, also when this row runs alone.
        {
            const auto engine = store::EngineFor(folder());
            engine->release(engine->acquire());
        }
        const int shownBefore = int(h->messageBoxes.shown.size());
        const int printed = h->printDialog.requests;
        m_counter->reset();
        act();
        const int trips = m_counter->count();
        const QStringList sent = m_counter->sent();
        QCOMPARE(int(h->messageBoxes.shown.size()), shownBefore + asked);
        if (action == QLatin1String("Sale Document")) {
            // Asked what the dog lacks, the first other dogs of its picture named and how many
            // more there are, then printed with the number the register gave.
            const auto& question = h->messageBoxes.shown.back();
            QCOMPARE(question.buttons, toolkit::Buttons::YesNo);
            QVERIFY(question.text.contains(
                QStringLiteral("Photograph rex.jpg is also the photograph of File_num:%1 Rex")
                    .arg(m_numbers[0])));
            QVERIFY(!question.text.contains(
                QStringLiteral("Photograph rex.jpg is also the photograph of File_num:%1 Rex")
                    .arg(m_numbers[Dogs - EveryRex])));
            QCOMPARE(question.text.count(QStringLiteral("is also the photograph of File_num:")),
                     records::NamedSharing);
            QVERIFY(question.text.contains(
                QStringLiteral("Photograph rex.jpg is also the photograph of %1 more dog(s)")
                    .arg(Dogs - 1 - records::NamedSharing)));
            QCOMPARE(h->printDialog.requests, printed + 1);
            const std::optional<qint64> number =
                records::SaleDocumentNumber(folder(), m_numbers[17]);
            QVERIFY(number);
            QFile pdf(h->printDialog.pdfPath(printed));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.size() > 0);
        }
        qInfo("%s: %d round trips", qPrintable(action), trips);
        if (trips > limit) {
            qWarning("%s", qPrintable(sent.join(QStringLiteral("\n"))));
        }
        QVERIFY2(trips <= limit, qPrintable(QStringLiteral("%1 round trips").arg(trips)));
    }
};

QTEST_MAIN(RoundTripsTest)
#include "tst_roundtrips.moc"
