// Timings of the record procedures on a register of 100,000 dogs, driven through the real
// window on the offscreen platform, and the engine's own shell (sqlite3, or psql) writing the
// same entries as "ALL" to /dev/null as the yardstick for the listing.
// ZIDUVO_BENCH_STORE=postgresql puts the register on a PostgreSQL server of the benchmark's own
// (scripts/pg-test-server.sh, with durable commits) instead of Rivodi.mdb; ZIDUVO_BENCH_RTT_MS
// then puts that server as far away as the round-trip time it gives (bench/Far.h).

#include "Details.h"
#include "Far.h"
#include "Import.h"
#include "LargeRegister.h"
#include "Reports.h"
#include "browse/Browse.h"
#include "core/Names.h"
#include "doglist/DogList.h"
#include "doglist/DogListWindow.h"
#include "entry/Entry.h"
#include "records/DogTable.h"
#include "records/SaleCheck.h"
#include "records/Shop.h"
#include "register/Backup.h"
#include "register/Export.h"
#include "sale/Sale.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/PostgresAdmin.h"
#include "store/RegisterConf.h"
#include "store/Schema.h"
#include "support/Harness.h"
#include "support/RoundTrips.h"
#include "support/XvfbDisplay.h"
#include "vault/Backups.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using testing_support::Harness;

// The shop every timing works on: the real window over a register of RegisterSize dogs.
struct Shop {
    Harness harness;
    QString registerPath;
    qint64 lastFileNumber = 0;
    Form1& form() { return *harness.form; }
};

Shop* shop = nullptr;

// Lists every dog the way "ALL" does, outside any timing, and returns the last entry's index.
int ListEverything() {
    shop->form().browsePanel().resultList()->Clear();
    browse::onAllClicked(shop->form(), shop->form().browsePanel());
    return shop->form().browsePanel().resultList()->ListCount() - 1;
}

void SqliteShellListing(benchmark::State& state) {
    const QString sql = QStringLiteral("SELECT %1 || '.' || %2 FROM dogdata ORDER BY %1")
                            .arg(bench::ColumnName(shop->registerPath, 0),
                                 bench::ColumnName(shop->registerPath, 1));
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("sqlite3"), {shop->registerPath, sql});
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
            shell.exitCode() != 0) {
            state.SkipWithError("the sqlite3 shell did not run (is the sqlite3 package there?)");
            break;
        }
    }
}

void PsqlListing(benchmark::State& state) {
    const auto settings = store::ReadRegisterConf(shop->form().App.DataFolder);
    const QString sql = QStringLiteral("SELECT file_num || '.' || dog_name FROM dogdata ORDER BY "
                                       "file_num");
    const QStringList args = {QStringLiteral("-h"),
                              settings->host,
                              QStringLiteral("-p"),
                              QString::number(settings->port),
                              QStringLiteral("-U"),
                              settings->user,
                              QStringLiteral("-d"),
                              settings->dbname,
                              QStringLiteral("-X"),
                              QStringLiteral("-A"),
                              QStringLiteral("-t"),
                              QStringLiteral("-c"),
                              sql};
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("psql"), args);
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
            shell.exitCode() != 0) {
            state.SkipWithError("psql did not run (is the postgresql package there?)");
            break;
        }
    }
}

void OpenAndCloseTable(benchmark::State& state) {
    for (auto _ : state) {
        records::DogTable table;
        records::OpenDogTable(table, shop->form().App.DataFolder);
        records::CloseDogTable(table);
    }
}

// "ALL" can be pressed again only after "Find". Between two timed presses the clock stops for
// that "Find": it searches for "Show All", the text "ALL" leaves in the keyword box, finds no
// dog of that name and leaves the result list holding "NO data!!" only.
void ShowAll(benchmark::State& state) {
    Form1& form = shop->form();
    form.browsePanel().keywordBox()->SetText(QStringLiteral("Show All"));
    for (auto _ : state) {
        state.PauseTiming();
        browse::onFindClicked(form, form.browsePanel());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        browse::onAllClicked(form, form.browsePanel());
        QCoreApplication::processEvents(); // until the list has laid out its new entries
    }
    if (form.browsePanel().resultList()->ListCount() != bench::RegisterSize) {
        state.SkipWithError("ALL did not list every dog");
    }
}

void FindByName(benchmark::State& state) {
    Form1& form = shop->form();
    form.browsePanel().resultList()->Clear();
    form.browsePanel().keywordBox()->SetText(QString::fromLatin1(bench::SameName));
    bench::TripCount trips(state);
    for (auto _ : state) {
        trips.begin();
        browse::onFindClicked(form, form.browsePanel());
        QCoreApplication::processEvents();
        trips.end();
    }
    if (form.browsePanel().resultList()->ListCount() != bench::SameNameCount) {
        state.SkipWithError("Find did not list every dog of that name");
    }
}

void FindOneName(benchmark::State& state) {
    Form1& form = shop->form();
    form.browsePanel().resultList()->Clear();
    form.browsePanel().keywordBox()->SetText(QString::fromLatin1(bench::MiddleName));
    for (auto _ : state) {
        browse::onFindClicked(form, form.browsePanel());
        QCoreApplication::processEvents();
    }
    if (form.browsePanel().resultList()->ListCount() != 1 ||
        shop->form().browsePanel().rows().front().position != bench::RegisterSize / 2) {
        state.SkipWithError("Find did not list the one dog of that name at its place");
    }
}

// Start-up to a window shown on an X display: the whole program (command line, data folder,
// the day's backup check, the window), and a bare main window built the same way as the
// yardstick. Each iteration is one process, from its start until its window is exposed
// (bench/startup_probe.cpp).
testing_support::XvfbDisplay* display = nullptr;

void startWindow(benchmark::State& state, const QStringList& arguments,
                 bench::TripCount* trips = nullptr) {
    if (!display) {
        state.SkipWithError("no X display for the start-up timings (is Xvfb there?)");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display->name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    auto start = [&] {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.setStandardErrorFile(QProcess::nullDevice());
        probe.start(QStringLiteral(ZIDUVO_STARTUP_PROBE), arguments);
        // A start that shows a message box instead of its window would wait for ever.
        if (!probe.waitForFinished(30000)) {
            probe.kill();
            probe.waitForFinished();
            return false;
        }
        return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    };
    // Once outside the timing: a first start lays out a data folder and makes the day's backup.
    if (!start()) {
        state.SkipWithError("the window did not start");
        return;
    }
    for (auto _ : state) {
        if (trips) {
            trips->begin();
        }
        if (!start()) {
            state.SkipWithError("the window did not start");
            break;
        }
        if (trips) {
            trips->end();
        }
    }
}

void StartupBareWindow(benchmark::State& state) {
    startWindow(state, {QStringLiteral("bare")});
}

// The program on a data folder of its own, laid out as a first start lays it out: a shop's
// everyday start, the day's backup made by the start outside the timing.
void StartupProgram(benchmark::State& state) {
    const testing_support::ProgramFolder folder;
    startWindow(state, {QStringLiteral("ziduvo"), QStringLiteral("--data-dir"), folder.path()});
}

// The program started on the shop's register of RegisterSize dogs (through the forwarder when
// the server is far), from the start of its process until its window is drawn complete; the
// round trips count the login too. The first start, outside the timing, makes the day's backup.
void StartupOnRegister(benchmark::State& state) {
    bench::TripCount trips(state);
    startWindow(
        state,
        {QStringLiteral("ziduvo-drawn"), QStringLiteral("--data-dir"), shop->form().App.DataFolder},
        &trips);
}

// Anonymous memory (RssAnon, so the register's mapped pages do not count) of the whole program
// after "ALL" over the register, against a bare main window of the program's size, each a
// process of its own on the X display. One iteration; the figures are counters, in MB.
void MemoryAfterAll(benchmark::State& state) {
    if (!display) {
        state.SkipWithError("no X display for the memory figures (is Xvfb there?)");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display->name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // "[Entries <n>] RssAnon <kB> VmHWM <kB>" from the probe, or nothing when it did not get
    // there; the program's run must have listed every dog.
    auto measure = [&](const QStringList& arguments) -> std::pair<double, double> {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.setStandardErrorFile(QProcess::nullDevice());
        probe.start(QStringLiteral(ZIDUVO_STARTUP_PROBE), arguments);
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
            probe.kill();
            probe.waitForFinished();
            return {-1, -1};
        }
        QList<QByteArray> words = probe.readAllStandardOutput().simplified().split(' ');
        if (words.size() == 6) {
            if (words[0] != "Entries" || words[1].toInt() != bench::RegisterSize) {
                return {-1, -1};
            }
            words = words.mid(2);
        }
        if (words.size() != 4) {
            return {-1, -1};
        }
        return {words[1].toDouble() / 1024, words[3].toDouble() / 1024};
    };
    const QStringList program = {QStringLiteral("ziduvo-all"), QStringLiteral("--data-dir"),
                                 shop->form().App.DataFolder};
    std::pair<double, double> ours, bare;
    for (auto _ : state) {
        ours = measure(program);
        bare = measure({QStringLiteral("bare-window")});
    }
    if (ours.first < 0 || bare.first < 0) {
        state.SkipWithError("a memory probe did not finish");
        return;
    }
    state.counters["ProgramRssAnonMB"] = ours.first;
    state.counters["BareRssAnonMB"] = bare.first;
    state.counters["AboveBareMB"] = ours.first - bare.first;
    state.counters["ProgramPeakRssMB"] = ours.second;
}

void ReportOfLastDog(benchmark::State& state) {
    Form1& form = shop->form();
    const int last = ListEverything();
    bench::TripCount trips(state);
    for (auto _ : state) {
        trips.begin();
        browse::ShowDogReport(form, form.browsePanel(), last);
        QCoreApplication::processEvents();
        trips.end();
    }
    if (form.browsePanel().reportList()->ListCount() == 0 ||
        form.browsePanel().reportList()->List(0) !=
            QStringLiteral("File_Number->[%1]").arg(shop->lastFileNumber)) {
        state.SkipWithError("the report does not show the last dog");
    }
}

void SaleOfLastDog(benchmark::State& state) {
    Form1& form = shop->form();
    const int last = ListEverything();
    form.browsePanel().priceBox()->SetText(QStringLiteral("450"));
    bench::TripCount trips(state);
    for (auto _ : state) {
        trips.begin();
        if (!sale::SellOrDelete(form, form.browsePanel(), last, sale::SaleAction::Sell,
                                QStringLiteral("450"))) {
            state.SkipWithError("the last dog was not found for the sale");
            break;
        }
        trips.end();
    }
}

// A dog of its own for a timing, saved outside it, listed alone by "Find" on its name: its
// entry is the first of the result list.
void listNewDog(const QString& name, const QString& picture = QStringLiteral("rex.jpg")) {
    Form1& form = shop->form();
    testing_support::addDogs(form.App.DataFolder, {testing_support::sampleDog(name, picture)});
    form.browsePanel().keywordBox()->SetText(name);
    browse::onFindClicked(form, form.browsePanel());
    QCoreApplication::processEvents();
}

// "Delete" of a dog from the result list, confirmed: one transaction, the dog kept among the
// deleted dogs. Each iteration deletes a dog saved and listed for it outside the timing.
void DeleteOneDog(benchmark::State& state) {
    Form1& form = shop->form();
    bench::TripCount trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        listNewDog(QStringLiteral("Gone"));
        state.ResumeTiming();
        trips.begin();
        const bool deleted =
            sale::SellOrDelete(form, form.browsePanel(), 0, sale::SaleAction::Delete);
        trips.end();
        if (!deleted) {
            state.SkipWithError("the dog was not found for the deletion");
            break;
        }
    }
    shop->harness.messageBoxes.shown.clear();
    bench::ForgetDogsAfter(shop->registerPath, shop->lastFileNumber);
}

// "Sale Document..." on the first print of a sale: the document's number given, the dog's
// record, its photographs and the shop's details read, and the document printed to PDF (the print
// dialog answered at once). Each iteration prints the document of a dog saved, sold and shown
// for it outside the timing; the sale check's "Print anyway?" is answered Yes. Its picture is
// that of every dog of the register, so the check names all of them; with ownPicture, a name of
// its own that no other dog's picture has.
void printSaleDocuments(benchmark::State& state, bool ownPicture) {
    Form1& form = shop->form();
    auto& harness = shop->harness;
    if (records::ShopIsEmpty(records::ReadShopDetails(form.App.DataFolder))) {
        records::SaveShopDetails(form.App.DataFolder,
                                 {QStringLiteral("Paws and Tails"), QStringLiteral("3 Mill Lane"),
                                  QStringLiteral("01225 000111"), QStringLiteral("BA-2026-4"),
                                  QStringLiteral("Healthy for 14 days or your money back.")});
    }
    bench::TripCount trips(state);
    int sold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++sold;
        listNewDog(QStringLiteral("Sold%1").arg(sold),
                   ownPicture ? QStringLiteral("sold%1.jpg").arg(sold) : QStringLiteral("rex.jpg"));
        const bool ready = sale::SellOrDelete(form, form.browsePanel(), 0, sale::SaleAction::Sell,
                                              QStringLiteral("450"));
        browse::ShowDogReport(form, form.browsePanel(), 0);
        harness.messageBoxes.shown.clear();
        const int printed = harness.printDialog.requests;
        state.ResumeTiming();
        trips.begin();
        form.menus().saleDocumentAction()->trigger();
        trips.end();
        state.PauseTiming();
        const bool changed =
            std::any_of(harness.messageBoxes.shown.begin(), harness.messageBoxes.shown.end(),
                        [](const auto& shown) { return shown.buttons == toolkit::Buttons::Ok; });
        if (!ready || harness.printDialog.requests != printed + 1 || changed ||
            QFileInfo(harness.printDialog.pdfPath(printed)).size() == 0) {
            state.SkipWithError("no sale document was printed");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
    }
    harness.messageBoxes.shown.clear();
    bench::ForgetDogsAfter(shop->registerPath, shop->lastFileNumber);
}

void SaleDocument(benchmark::State& state) {
    printSaleDocuments(state, false);
}

void SaleDocumentOwnPicture(benchmark::State& state) {
    printSaleDocuments(state, true);
}

void SaveOneDog(benchmark::State& state) {
    Form1& form = shop->form();
    form.entryPanel().nameBox()->SetText(QStringLiteral("Rex"));
    form.entryPanel().heightBox()->SetText(QStringLiteral("45cm"));
    form.entryPanel().weightBox()->SetText(QStringLiteral("12kg"));
    form.entryPanel().buyingCostBox()->SetText(QStringLiteral("300"));
    form.entryPanel().descriptionBox()->SetText(QStringLiteral("Friendly with children."));
    form.entryPanel().pictureNameBox()->SetText(QStringLiteral("rex.jpg"));
    bench::TripCount trips(state);
    for (auto _ : state) {
        trips.begin();
        shop->harness.entry->saveNewDog();
        trips.end();
    }
    if (form.entryPanel().savedFileNumber().value_or(0) <= shop->lastFileNumber) {
        state.SkipWithError("no dog was saved");
    }
    // The register goes back to its RegisterSize dogs for whatever runs next.
    shop->harness.messageBoxes.shown.clear();
    bench::RemoveDogsAfter(shop->registerPath, shop->lastFileNumber);
}

// "Export to CSV..." of every dog, the save dialog answered at once: reading the register,
// quoting, UTF-8 and writing the file through QSaveFile until it has replaced the last one.
void ExportAll(benchmark::State& state) {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("dogs.csv"));
    auto& harness = shop->harness;
    for (auto _ : state) {
        harness.saveChooser.answers.push_back(file);
        reg::onExportChosen(shop->form());
    }
    const QString expected =
        QStringLiteral("Exported %1 dogs to %2").arg(bench::RegisterSize).arg(file);
    if (harness.messageBoxes.shown.empty() || harness.messageBoxes.shown.back().text != expected) {
        state.SkipWithError("the export did not write every dog");
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
    harness.messageBoxes.shown.clear();
}

// "Back Up Now" through the window: the register copied with the engine's online backup and
// the pictures hard-linked into a new backup folder. The folder is removed again between two
// timed presses, outside the timing.
void BackUpNow(benchmark::State& state) {
    Form1& form = shop->form();
    auto& shown = shop->harness.messageBoxes.shown;
    for (auto _ : state) {
        shown.clear();
        form.menus().backUpAction()->trigger();
        state.PauseTiming();
        const QString prefix = QStringLiteral("Backup made: ");
        if (shown.size() != 1 || !shown.front().text.startsWith(prefix)) {
            state.SkipWithError("no backup was made");
            state.ResumeTiming();
            break;
        }
        const QString made = shown.front().text.mid(prefix.size());
        if (QDir(made + QLatin1Char('/') + QString::fromLatin1(core::name::PictureFolder))
                .count() != bench::PictureCount + 3) {
            state.SkipWithError("the backup does not hold every picture");
        }
        QDir(made).removeRecursively();
        state.ResumeTiming();
    }
    shown.clear();
}

// The register's part of a backup on its own: the engine's online backup into a new file.
void CopyRegister(benchmark::State& state) {
    const QString copy = shop->harness.folder.file(QStringLiteral("copy.mdb"));
    for (auto _ : state) {
        vault::CopyRegister(shop->registerPath, copy);
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}

// --copy-register-to-postgresql on the shop's Rivodi.mdb: its 100,000 dogs copied into a new
// database of the benchmark's own PostgreSQL server, in batches, one transaction. The database
// is made before and dropped after each copy, outside the timing. The pictures are left out
// (a folder holding only Rivodi.mdb and register.conf): their copy is a row each.
void CopyRegisterToServer(benchmark::State& state) {
    QTemporaryDir folder;
    vault::CopyRegister(shop->registerPath, store::RegisterPath(folder.path()));
    testing_support::TestServer& server = testing_support::TestServer::instance();
    const QString expected = QStringLiteral("Copied %1 dogs").arg(bench::RegisterSize);
    for (auto _ : state) {
        state.PauseTiming();
        const QString dbname = server.newDatabase();
        store::WriteRegisterConf(folder.path(),
                                 store::ServerSettings{server.host(), server.port(), dbname,
                                                       QStringLiteral("postgres"), QString()});
        state.ResumeTiming();
        const QString said = store::CopyRegisterToPostgres(folder.path());
        state.PauseTiming();
        if (!said.startsWith(expected)) {
            state.SkipWithError(qPrintable(said));
        }
        store::CloseIdleConnections();
        server.dropDatabase(dbname);
        state.ResumeTiming();
    }
}

// Bringing a register of 100,000 dogs from version 1 up to date at start: the program's own
// migrations and one more of the kind the coming ones are (a new table, and an index over
// dogdata's 100,000 rows), in their one transaction. The register is a copy of the shop's taken
// back to version 1, made afresh for each run outside the timing.
void MigrateRegister(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = store::RegisterPath(folder.path());
    const QString version1 = folder.filePath(QStringLiteral("version1.mdb"));
    vault::CopyRegister(shop->registerPath, path);
    {
        const auto engine = store::EngineFor(folder.path());
        const QString connection = engine->acquire();
        for (const char* statement :
             {"DROP TABLE dog_events", "DROP TABLE dog_identity", "DROP TABLE dog_origin",
              "DROP TABLE dog_health", "DROP TABLE dog_buyer", "DROP TABLE dog_search_text",
              "DROP TABLE dog_search", "DROP TABLE sale_documents", "DROP TABLE shop_details",
              "DROP TABLE sale_marks", "DROP TABLE dog_photos", "PRAGMA user_version = 0"}) {
            QSqlQuery query(QSqlDatabase::database(connection, false));
            if (!query.exec(QString::fromLatin1(statement))) {
                state.SkipWithError("cannot take the register back to version 1");
            }
        }
        engine->release(connection);
    }
    QFile::rename(path, version1);
    std::vector<store::Migration> migrations = store::Migrations();
    migrations.push_back({store::SchemaVersion + 1, [](store::SchemaWork& work) {
                              work.exec(QStringLiteral("CREATE TABLE dog_microchips (file_num "
                                                       "INTEGER NOT NULL, chip TEXT NOT NULL)"));
                              work.exec(QStringLiteral("CREATE INDEX dogdata_breed ON dogdata "
                                                       "(breed)"));
                          }});
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(version1, path);
        const auto engine = store::EngineFor(folder.path());
        const QString connection = engine->acquire();
        state.ResumeTiming();
        if (store::MigrateSchema(*engine, connection, migrations) != 1) {
            state.SkipWithError("the register was not of version 1");
        }
        state.PauseTiming();
        engine->release(connection);
        state.ResumeTiming();
    }
}

// The console table, followed by the ratios of "ALL" to the engine's shell (sqlite3, or psql)
// and of the start-up to a bare window, of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                const std::string name = run.run_name.function_name;
                if (median || !m_medians.count(name)) {
                    m_seconds[name] =
                        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                }
                if (median) {
                    m_medians[name] = true;
                }
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("ALL / sqlite3 shell", "ShowAll", "SqliteShellListing");
        ratio("ALL / psql", "ShowAll", "PsqlListing");
        ratio("Start-up / bare window", "StartupProgram", "StartupBareWindow");
    }

private:
    void ratio(const char* title, const char* timed, const char* yardstick) {
        const auto a = m_seconds.find(timed);
        const auto b = m_seconds.find(yardstick);
        if (a != m_seconds.end() && b != m_seconds.end() && b->second > 0) {
            std::printf("%s: %.2f (%.1f ms / %.1f ms)\n", title, a->second / b->second,
                        a->second * 1e3, b->second * 1e3);
        }
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, bool> m_medians;
};

} // namespace

// "Dog List..." over the register: from the menu command to the window with its first rows,
// closed again outside the timing.
void DogListOpen(benchmark::State& state) {
    Form1& form = shop->form();
    for (auto _ : state) {
        doglist::DogListWindow* window = doglist::onDogListChosen(form);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (window->model()->rowCount() == 0) {
            state.SkipWithError("the list showed no dog");
        }
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// "bern" typed into "Search:" one character at a time; each iteration is one keystroke's
// results, shown.
void DogListSearch(benchmark::State& state) {
    Form1& form = shop->form();
    doglist::DogListWindow* window = doglist::onDogListChosen(form);
    window->showBox()->setCurrentIndex(2); // "All"
    const QString typed = QStringLiteral("bern");
    int at = 0;
    for (auto _ : state) {
        if (at == typed.size()) {
            state.PauseTiming();
            window->searchBox()->clear();
            at = 0;
            state.ResumeTiming();
        }
        window->searchBox()->insert(typed.mid(at++, 1));
        QCoreApplication::processEvents();
    }
    delete window;
}

// The process's anonymous resident memory (RssAnon in /proc/self/status), in MB: the heap and
// whatever else is not a mapped file. 0 where the system does not say.
double AnonymousMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:")) {
            return line.mid(8).simplified().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

// The menu command opening the list over every dog, the memory measured before and after: the
// counters say what the program held before the list was first opened, the most it held after
// an opening, and the difference (what the list added: its first page and whatever it keeps).
// The heap's free memory is given back to the system before each opening (malloc_trim), so that
// what earlier work freed is not reused unseen.
void DogListMemory(benchmark::State& state) {
    Form1& form = shop->form();
    malloc_trim(0);
    static const double before = AnonymousMegabytes();
    double most = before;
    for (auto _ : state) {
        doglist::DogListWindow* window = doglist::onDogListChosen(form);
        QCoreApplication::processEvents();
        state.PauseTiming();
        most = std::max(most, AnonymousMegabytes());
        if (window->model()->rowCount() == 0) {
            state.SkipWithError("the list showed no dog");
        }
        delete window;
        QCoreApplication::processEvents();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["before_MB"] = before;
    state.counters["after_MB"] = most;
    state.counters["added_MB"] = most - before;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool onServer = qEnvironmentVariable("ZIDUVO_BENCH_STORE") == QLatin1String("postgresql");
    if (onServer) {
        // The shop's register on a server of its own, committing to disk as a shop's would.
        qputenv("ZIDUVO_TEST_STORE", "postgresql");
        qputenv("PG_TEST_DURABLE", "1");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    auto owned = std::make_unique<Shop>();
    shop = owned.get();
    shop->registerPath = shop->harness.folder.registerPath();
    bench::FillRegister(shop->registerPath);
    shop->lastFileNumber = bench::LastFileNumber(shop->registerPath);
    bench::FillPictures(shop->harness.folder.pictureFolder());
    // The server far away: the register, made, is reached through the forwarder from here on.
    bool farGiven = false;
    const int roundTripMs = qEnvironmentVariableIntValue("ZIDUVO_BENCH_RTT_MS", &farGiven);
    std::unique_ptr<testing_support::RoundTripCounter> far;
    if (farGiven) {
        if (!onServer) {
            std::fprintf(stderr, "ZIDUVO_BENCH_RTT_MS needs ZIDUVO_BENCH_STORE=postgresql\n");
            return 2;
        }
        far = std::make_unique<testing_support::RoundTripCounter>(roundTripMs);
        far->route(shop->harness.folder);
        bench::farServer = far.get();
        // What a statement takes through it, once connected.
        QElapsedTimer timer;
        for (int i = 0; i < 2; ++i) {
            timer.start();
            bench::withRegister(shop->registerPath, [](QSqlDatabase& db) {
                QSqlQuery(db).exec(QStringLiteral("SELECT 1"));
            });
        }
        std::printf("The server %d ms away: a statement took %.1f ms\n", roundTripMs,
                    double(timer.nsecsElapsed()) / 1e6);
    }
    shop->form().show();
    QCoreApplication::processEvents();
    testing_support::XvfbDisplay xvfb;
    QString why;
    if (xvfb.start(&why)) {
        display = &xvfb;
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(why));
    }

    const auto ms = benchmark::kMillisecond;
    if (onServer) {
        benchmark::RegisterBenchmark("PsqlListing", PsqlListing)->Unit(ms)->UseRealTime();
    } else {
        benchmark::RegisterBenchmark("SqliteShellListing", SqliteShellListing)
            ->Unit(ms)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("ShowAll", ShowAll)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("FindByName", FindByName)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("FindOneName", FindOneName)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("StartupBareWindow", StartupBareWindow)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("StartupProgram", StartupProgram)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("StartupOnRegister", StartupOnRegister)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("MemoryAfterAll", MemoryAfterAll)
        ->Unit(ms)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("ReportOfLastDog", ReportOfLastDog)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("SaleOfLastDog", SaleOfLastDog)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("SaveOneDog", SaveOneDog)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("DeleteOneDog", DeleteOneDog)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("SaleDocument", SaleDocument)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("SaleDocumentOwnPicture", SaleDocumentOwnPicture)
        ->Unit(ms)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ExportAll", ExportAll)->Unit(ms)->UseRealTime();
    // First of the three, so that what it finds before is the program before any list.
    benchmark::RegisterBenchmark("DogListMemory", DogListMemory)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("DogListOpen", DogListOpen)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("DogListSearch", DogListSearch)->Unit(ms)->UseRealTime();
    bench::RegisterImportBenchmarks(shop->form().App.DataFolder, shop->lastFileNumber);
    if (!onServer) {
        // Backups are of Rivodi.mdb; a server register is backed up with the server's tools.
        benchmark::RegisterBenchmark("BackUpNow", BackUpNow)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("CopyRegister", CopyRegister)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("CopyRegisterToServer", CopyRegisterToServer)
            ->Unit(ms)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark("MigrateRegister", MigrateRegister)->Unit(ms)->UseRealTime();
    }
    benchmark::RegisterBenchmark("OpenAndCloseTable", OpenAndCloseTable)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    bench::RegisterDetailsBenchmarks(shop->form(), shop->registerPath, shop->lastFileNumber);
    // Last: they add sales to the register, which the timings above do not expect.
    bench::RegisterReportBenchmarks(shop->form(), shop->registerPath);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    owned.reset();
    bench::farServer = nullptr;
    return 0;
}
