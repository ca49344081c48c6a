// The Reports menu through the real window: the shop's details kept in the register, the sale
// document printed to PDF and read back, with the number the register gives on its first print
// and shows again on every reprint, the purchases and sales register, the stock and profit and
// the vaccinations due, with their printouts and CSV files read back. On both stores.

#include "support/Harness.h"
#include "support/Modal.h"

#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Photos.h"
#include "records/Shop.h"
#include "reporting/Printout.h"
#include "reports/DueWindow.h"
#include "reports/ReportOutput.h"
#include "reports/SaleDocument.h"
#include "reports/SalesRegisterWindow.h"
#include "reports/StockWindow.h"
#include "store/Schema.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "core/Names.h"
#include "store/Paths.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

using namespace testing_support;

namespace {

// Each test slot gets a fresh Harness from init, with the main window shown. It builds a register
// straight through the fixture helpers (addDogs, sell, saveDetails, SaveShopDetails), sets the
// harness clock, then triggers a Reports menu action on the real window. Modal windows are driven
// from onNextModal or onModalNamed callbacks, which run while the window's modal loop blocks the
// trigger() call. Answers for message boxes, text, row and file choosers are queued on the harness
// before the trigger. Results are read back from the register with SQL, from printed PDFs with
// pdftotext, and from CSV files with Python's csv reader. cleanup fails any test that leaves a
// modal window open.
const QString ChooseFirst = QStringLiteral("Please choose a dog first!!");
// The wording the sale document expects for a shown dog with no sale; saleChangeRefused expects
// its own, longer text for "Correct Sale..." and "Take Back...".
const QString NotSold = QStringLiteral("This dog is not sold yet!!");

// Looks for a label whose text equals caption exactly, colon included, and returns its buddy, the
// input it names. A matching label with no buddy gives null. No matching label throws, which
// enterShop and inWindow catch and report as a failed check.
QWidget* fieldOf(QWidget* dialog, const QString& caption) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == caption) {
            return label->buddy();
        }
    }
    throw std::runtime_error(("no field " + caption).toStdString());
}

void typeInto(QWidget* dialog, const QString& caption, const QString& text) {
    QWidget* field = fieldOf(dialog, caption);
    // Select all and Delete first, so that the typed text replaces what the field already shows. A
    // buddy of any other kind is not cleared, and the keys are added to whatever it holds.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    // One key at a time, as typed; a character the test's keyboard has no key for ("£", "€")
    // comes as the text of a key press.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            // Qt::Key_unknown carries no key code, so the receiving editor goes by the event's
            // text alone and inserts that one character.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
}

// An amount in the locale's currency as a PDF's text read back shows it (every blank one).
QString pdfMoney(double amount) {
    // MoneyText with an empty symbol gives the locale's form of the amount. simplified turns any
    // no-break space into an ordinary one, as pdfText does with the PDF's own text, so a check
    // like "Price: " + pdfMoney(950) matches.
    return core::MoneyText(amount, QString()).simplified();
}

QString pdfText(const QString& path) {
    // -layout keeps the cells of a printed table on one line in their order. The "-" sends the
    // text to standard output instead of a file. A run longer than a minute, or one that ends with
    // a nonzero exit, throws.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        throw std::runtime_error("pdftotext failed");
    }
    // simplified collapses every run of spaces and line breaks into one space, so the checks can
    // look for a phrase without knowing how the layout spaced or wrapped it.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Reads a CSV file the way a spreadsheet's importer would, with Python's own csv reader (strict:
// a badly quoted field is an error); the first cell of the first row starts with "BOM" when the
// file began with the UTF-8 byte-order mark.
QVector<QStringList> csvRows(const QString& path) {
    // The raw bytes are read only to see whether the file began with the byte-order mark. The
    // second read, with utf-8-sig, strips that mark before the csv module parses the rows. The
    // rows go back as one JSON array of arrays of strings.
    const char* const reader = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, strict=True))
if raw.startswith(b'\xef\xbb\xbf') and rows and rows[0]:
    rows[0][0] = 'BOM' + rows[0][0]
print(json.dumps(rows))
)";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(reader), path});
    // A failed parse, including a strict quoting error, ends with a nonzero exit. The message then
    // carries Python's error output, so the test log shows which line broke.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        throw std::runtime_error("python3 could not read the CSV file: " +
                                 python.readAllStandardError().toStdString());
    }
    QVector<QStringList> rows;
    // Every cell is a JSON string, so toString gives it unchanged, with embedded commas, quotes
    // and accents intact.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            cells << cell.toString();
        }
        rows.push_back(cells);
    }
    return rows;
}

// The texts of a table's rows, as its view shows them.
QVector<QStringList> tableRows(const QAbstractItemView* view) {
    // Reads the model's display data rather than what is painted, so rows the view has scrolled
    // out of sight are included too.
    const QAbstractItemModel* model = view->model();
    QVector<QStringList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            cells << model->index(r, c).data().toString();
        }
        rows.push_back(cells);
    }
    return rows;
}

// Whether each row of a table is in bold red, every cell of it.
QList<bool> markedRows(const QTableWidget* table) {
    QList<bool> marked;
    for (int r = 0; r < table->rowCount(); ++r) {
        // A row counts as marked only when all of its cells are bold and red. For example, a row
        // with bold red text in seven cells and a plain eighth cell gives false.
        bool all = true;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            // A missing item counts as not marked, so a row with an empty cell is false even if
            // the rest are bold red.
            all =
                all && item && item->font().bold() && item->foreground().color() == QColor(Qt::red);
        }
        marked << all;
    }
    return marked;
}

// value(c) gives an empty string for a row with fewer than c+1 cells, so a short row adds an empty
// cell instead of failing.
QStringList column(const QVector<QStringList>& rows, int c) {
    QStringList cells;
    for (const QStringList& row : rows) {
        cells << row.value(c);
    }
    return cells;
}

// Runs act on the modal widget named name once it is the active one: a dialog opened from
// another modal window, which is the active one until then.
void onModalNamed(const QString& name, std::function<void(QWidget*)> act) {
    // The dialog is opened later, from inside a modal window's own event loop, so it is not active
    // yet when this returns. Hence a 20 ms poll rather than a single check. The timer has no
    // parent. It stops and schedules its own deletion before act runs, so act runs at most once,
    // and it keeps polling until a widget with that name is the active modal one.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// The texts a chart draws (its axes' labels and titles, its legend), once laid out.
QStringList chartTexts(QChartView* view) {
    // Posted events are delivered and processed first, so the chart has laid out and created its
    // text items before the scene is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList texts;
    for (QGraphicsItem* item : view->scene()->items()) {
        // Axis labels and legend entries can be drawn by either kind of text item, so both are
        // taken. Hidden ones are skipped, for example labels left out because they would overlap.
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
            texts << text->toPlainText();
        } else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item);
                   simple && simple->isVisible()) {
            texts << simple->text();
        }
    }
    return texts;
}

} // namespace

// Each slot sets up its own register through the fixture helpers, then works the real window
// through h. The private helpers below carry the set-ups that several slots share.
class ReportsTest : public QObject {
    Q_OBJECT

private:
    // Made anew in init and destroyed in cleanup, so no window, clock setting, queued answer or
    // register is carried from one test into the next.
    std::unique_ptr<Harness> h;

    // Finds a child of the main window by its object name. It throws instead of returning null, so
    // a renamed action or widget shows up as a named error rather than a crash.
    template <typename T = QWidget> T* named(const char* name) const {
        T* found = h->form->findChild<T*>(QString::fromLatin1(name));
        if (!found) {
            throw std::runtime_error(std::string("no ") + name + " in the window");
        }
        return found;
    }
    QAction* action(const char* name) const { return named<QAction>(name); }
    // The folder that holds this test's register and picture folder. Every records:: call below is
    // given it.
    QString folder() const { return h->folder.path(); }

    // Opens the search with Menshow, selects all through CmdSelall and clicks the centre of
    // EntryRect(index) in the List2 results. The tests then treat that entry's dog as the one the
    // sale document and the sale changes act on. Index 0 is the first dog added and 1 the second.
    void showReport(int index) {
        action("Menshow")->trigger();
        QTest::mouseClick(named("CmdSelall"), Qt::LeftButton);
        auto* results = named<toolkit::ListBox>("List2");
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->EntryRect(index).center());
    }

    // Writes a sale straight to the register, bypassing the window. The price text goes into the
    // sale column as given, and Update stores it with moment as the time of the sale. If the file
    // number cannot be found, QVERIFY fails the test and returns before anything is written.
    void sell(qint64 fileNumber, const QString& price, const QDateTime& moment) {
        records::DogTable table;
        table.Open(folder());
        QVERIFY(table.MoveToFileNumber(fileNumber));
        table.SetField(store::SaleColumn, price);
        table.Update(moment);
    }

    // Types the shop's details into "Shop Details..." and takes them with "OK".
    void enterShop(const records::ShopDetails& shop) {
        // The callback runs while "Shop Details..." is open. A missing field throws, is caught,
        // logged and turns opened false, so the QVERIFY after trigger() fails instead of the
        // exception leaving the modal loop.
        bool opened = false;
        onNextModal([&](QWidget* d) {
            opened = d->objectName() == QStringLiteral("ShopDetailsDialog");
            try {
                typeInto(d, QStringLiteral("Shop name:"), shop.name);
                typeInto(d, QStringLiteral("Address:"), shop.address);
                typeInto(d, QStringLiteral("Phone:"), shop.phone);
                typeInto(d, QStringLiteral("Licence number:"), shop.licence);
                typeInto(d, QStringLiteral("Sale document footer:"), shop.footer);
                typeInto(d, QStringLiteral("Currency symbol:"), shop.currency);
                QTest::mouseClick(buttonCaptioned(d, QStringLiteral("OK")), Qt::LeftButton);
            } catch (const std::exception& e) {
                qWarning("%s", e.what());
                opened = false;
            }
            // OK normally closes the dialog. One still visible, for example after a field was not
            // found, is rejected so the modal loop ends and trigger() returns.
            if (d->isVisible()) {
                static_cast<QDialog*>(d)->reject();
            }
        });
        action("MenShop")->trigger();
        QVERIFY(opened);
    }

    // Opens a window of the Reports menu, runs act on it and closes it; fails the test when the
    // window did not open or act threw.
    void inWindow(const char* actionName, const QString& dialogName,
                  const std::function<void(QDialog*)>& act) {
        // act runs inside the modal window's loop, so its exceptions are caught there and carried
        // out in failure. They are reported only after trigger() has returned and the window is
        // closed.
        bool opened = false;
        QString failure;
        onNextModal([&](QWidget* d) {
            opened = d->objectName() == dialogName;
            try {
                act(static_cast<QDialog*>(d));
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
            // A window act left open is rejected, so trigger() returns and cleanup finds no modal
            // window left.
            if (d->isVisible()) {
                static_cast<QDialog*>(d)->reject();
            }
        });
        action(actionName)->trigger();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(opened);
    }

    // Dogs entered on the days given (by their entry date, the fixture's), each with its cost.
    std::vector<qint64> dogsEntered(const std::vector<std::pair<QString, QDate>>& dogs) {
        // Each dog starts from the fixture's sampleDog row, with only its entry date written in
        // ShortDateText form. The tests index the file numbers returned in the order the list was
        // given.
        std::vector<DogRow> rows;
        for (const auto& [name, entered] : dogs) {
            DogRow row = sampleDog(name);
            row[core::EntryDateColumn] = core::ShortDateText(entered);
            rows.push_back(row);
        }
        return addDogs(folder(), rows);
    }

    void saveDetails(qint64 fileNumber, const records::DogDetails& details) {
        // {} is passed as the details the change starts from, so the whole of details is written.
        // The save must report Saved, or the test fails.
        QCOMPARE(records::SaveDogDetails(folder(), fileNumber, {}, details).outcome,
                 records::DetailsSaved::Saved);
    }

    // Dogs in stock, each with a rabies vaccination given on 2025-03-01 and due the days given
    // from today (past for days below 0); by file number.
    std::vector<qint64> dueIn(const QDate& today, const std::vector<std::pair<QString, int>>& due) {
        // Every dog is entered on 2025-03-01, and its single entry is a Rabies vaccination given
        // that day. For example, with today 2026-03-15 and days -12, the entry is due on
        // 2026-03-03, which is 12 days overdue.
        std::vector<std::pair<QString, QDate>> entered;
        for (const auto& [name, days] : due) {
            entered.emplace_back(name, QDate(2025, 3, 1));
        }
        // The names are kept and the days are used next, so dogs[i] and due[i] stay paired by
        // position.
        const std::vector<qint64> dogs = dogsEntered(entered);
        for (size_t i = 0; i < due.size(); ++i) {
            records::DogDetails d;
            d.health.push_back({QDate(2025, 3, 1), QStringLiteral("Vaccination"),
                                QStringLiteral("Rabies"), QStringLiteral("Dr Moss"),
                                today.addDays(due[i].second), QString()});
            saveDetails(dogs[i], d);
        }
        return dogs;
    }

    // Rex in stock and Bella sold for 1500 with all a buyer's record needs, a vaccination due
    // next year and a photograph of her own; then change takes something away or adds it.
    // Returns Bella's file number.
    qint64 bellaSold(const QString& change) {
        // Rex is added first and Bella second, so the returned dogs[1] is Bella. The picture names
        // are set before addDogs, so a "change" about pictures is in the register from the start.
        DogRow rex = sampleDog(QStringLiteral("Rex"), QStringLiteral("rex.jpg"));
        DogRow bella = sampleDog(QStringLiteral("Bella"), QStringLiteral("bella.jpg"));
        const QString pictures = store::PictureFolder(folder());
        if (change == QStringLiteral("same picture name")) {
            bella[core::PictureColumn] = QStringLiteral("rex.jpg");
        } else if (change == QStringLiteral("same picture bytes")) {
            writePicture(pictures + QStringLiteral("/rex.jpg"), QColor(200, 120, 40));
            writePicture(pictures + QStringLiteral("/bella.jpg"), QColor(200, 120, 40));
        } else if (change == QStringLiteral("other picture bytes")) {
            writePicture(pictures + QStringLiteral("/rex.jpg"), QColor(200, 120, 40));
            writePicture(pictures + QStringLiteral("/bella.jpg"), QColor(40, 120, 200));
        } else if (change == QStringLiteral("both the default picture")) {
            // Both dogs on the program's default picture: sharing it is not listed as a shared
            // photograph (see saleDocumentCheckedFirst_data).
            rex[core::PictureColumn] = QString::fromLatin1(core::name::DefaultPicture);
            bella[core::PictureColumn] = QString::fromLatin1(core::name::DefaultPicture);
        }
        const std::vector<qint64> dogs = addDogs(folder(), {rex, bella});
        sell(dogs[1], QStringLiteral("1500"), QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
        records::DogDetails d;
        // Each missing field is made empty only for its own change, so one run leaves exactly one
        // thing lacking.
        d.sex = change == QStringLiteral("no sex") ? QString() : QStringLiteral("Female");
        d.born = change == QStringLiteral("no date of birth") ? QDate() : QDate(2025, 11, 2);
        d.microchip = change == QStringLiteral("no microchip") ? QString()
                                                               : QStringLiteral("985112003456789");
        d.buyer = change == QStringLiteral("no buyer") ? QString() : QStringLiteral("Cara Lee");
        // Two spaces rather than an empty string: a blank address counts as missing, just as an
        // empty one would.
        d.buyerAddress = change == QStringLiteral("no buyer's address")
                             ? QStringLiteral("  ")
                             : QStringLiteral("2 Low Street, York");
        // Builds one health entry of the given kind: a Rabies product, a vet's name, no note.
        const auto entry = [](const char* kind, const QDate& given, const QDate& due) {
            return records::HealthEntry{given,
                                        QString::fromLatin1(kind),
                                        QStringLiteral("Rabies"),
                                        QStringLiteral("Dr Moss"),
                                        due,
                                        QString()};
        };
        // The register's clock says 2026-03-14.
        if (change == QStringLiteral("vaccination overdue")) {
            // Due on 2026-03-13, one day before the register's clock, so it is overdue by then.
            d.health.push_back(entry("Vaccination", QDate(2025, 3, 1), QDate(2026, 3, 13)));
        } else if (change == QStringLiteral("vaccination given again")) {
            // The first entry fell due on 2026-03-01, but the same vaccination was given again on
            // 2026-03-02 and is due in 2027, so the older entry no longer counts as overdue.
            d.health.push_back(entry("Vaccination", QDate(2025, 3, 1), QDate(2026, 3, 1)));
            d.health.push_back(entry("Vaccination", QDate(2026, 3, 2), QDate(2027, 3, 2)));
        } else if (change == QStringLiteral("vaccination due today")) {
            // Due on the clock's own day, 2026-03-14, which does not count as overdue.
            d.health.push_back(entry("Vaccination", QDate(2025, 3, 14), QDate(2026, 3, 14)));
        } else if (change == QStringLiteral("worming overdue")) {
            // A worming past due: the data expects nothing listed for it, so only vaccinations
            // hold the document back.
            d.health.push_back(entry("Worming", QDate(2025, 3, 1), QDate(2026, 3, 1)));
        } else {
            // The default: a vaccination given 2026-03-01 and due 2027-03-01, well ahead of the
            // clock, so nothing is lacking.
            d.health.push_back(entry("Vaccination", QDate(2026, 3, 1), QDate(2027, 3, 1)));
        }
        saveDetails(dogs[1], d);
        return dogs[1];
    }

    // One row per sale document number given, with the dog it was given for. The tests count these
    // rows to see whether a print gave a new number.
    std::vector<std::vector<QVariant>> numbers() const {
        return readRows(h->folder.registerPath(),
                        QStringLiteral("SELECT document_no, file_num FROM sale_documents"));
    }

    // A register of awkward values, as of 2026-03-31 in a shop that writes amounts in euros:
    // Zoë, "the bold" (a comma, quotes and accents, a supplier likewise, a vaccination 11 days
    // overdue with a product named with a sign) in stock; Rex, whose cost cannot be read, sold
    // and taken back in March; Bella sold in March. By file number.
    std::vector<qint64> awkwardRegister() {
        // Only the currency symbol is set besides the name. The registers of this test then show
        // amounts in euros, while its CSV files keep plain numbers.
        records::SaveShopDetails(folder(), {QStringLiteral("Zoë's"), QString(), QString(),
                                            QString(), QString(), QStringLiteral("€")});
        std::vector<DogRow> rows{sampleDog(QStringLiteral("Zoë, \"the bold\"")),
                                 sampleDog(QStringLiteral("Rex")),
                                 sampleDog(QStringLiteral("Bella"))};
        rows[0][core::BreedColumn] = QStringLiteral("Épagneul Breton");
        rows[0][core::BuyingCostColumn] = QStringLiteral("450");
        // A cost that cannot be read as an amount. The reports must list it, not count it.
        rows[1][core::BuyingCostColumn] = QStringLiteral("9 hundred");
        for (DogRow& row : rows) {
            // All three are entered on 2026-03-10, so they fall inside March, the month the clock
            // is set to below.
            row[core::EntryDateColumn] = core::ShortDateText(QDate(2026, 3, 10));
        }
        const std::vector<qint64> dogs = addDogs(folder(), rows);
        records::DogDetails zoe;
        zoe.sex = QStringLiteral("Female");
        zoe.supplier = QStringLiteral("Hôtel, \"Canin\" <Nord>");
        // Due on 2026-03-20. With the clock set to 2026-03-31 further down, it is 11 days overdue,
        // and Zoë is still in stock, so the vaccinations due list shows her.
        zoe.health.push_back({QDate(2025, 3, 20), QStringLiteral("Vaccination"),
                              QStringLiteral("Nobivac® L4"), QStringLiteral("Dr Müller"),
                              QDate(2026, 3, 20), QString()});
        saveDetails(dogs[0], zoe);
        records::DogDetails rex;
        rex.buyer = QStringLiteral("Åsa Öberg");
        rex.health.push_back({QDate(2025, 4, 5), QStringLiteral("Worming"),
                              QStringLiteral("Drontal"), QString(), QDate(2026, 4, 5), QString()});
        saveDetails(dogs[1], rex);
        // A price with a grouping comma and decimals: it is read as 1250.50.
        sell(dogs[1], QStringLiteral("1,250.50"), QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
        {
            records::DogTable table;
            table.Open(folder());
            // QVERIFY expands to a plain return on failure, which cannot stand in a function that
            // returns a vector. Each check is therefore wrapped in a void lambda: a failure is
            // recorded, and awkwardRegister goes on.
            [&] { QVERIFY(table.MoveToFileNumber(dogs[1])); }();
            [&] {
                QVERIFY(records::TakeBack(table, QStringLiteral("1,000"),
                                          QDateTime(QDate(2026, 3, 20), QTime(15, 0))));
            }();
        }
        // Sold after Rex's return was written. Bella's March sale stands, while Rex is back in
        // stock with his unreadable cost.
        sell(dogs[2], QStringLiteral("800"), QDateTime(QDate(2026, 3, 15), QTime(11, 0)));
        // Moved to the end of March only after every write, so the sales and the return above keep
        // the moments given to them.
        h->clock.now = QDateTime(QDate(2026, 3, 31), QTime(18, 0));
        return dogs;
    }

private slots:
    // The window must be exposed before any test clicks or types into it, since the key and mouse
    // events go through it.
    void init() {
        h = std::make_unique<Harness>();
        h->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
    }

    // Destroying the harness closes the window. Then no modal window may still be active, which
    // catches a test whose dialog was left open.
    void cleanup() {
        h.reset();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void shopDetailsKeptInTheRegister() {
        // Five values: the currency symbol is left at its default, so the locale's is used.
        const records::ShopDetails shop{"Paws and Tails", "3 Mill Lane, Bath", "01225 000111",
                                        "BA-2026-4", "Healthy for 14 days or your money back."};
        enterShop(shop);
        QCOMPARE(records::ReadShopDetails(folder()), shop);
        // Opened again, it shows what is kept; Cancel keeps it.
        QStringList shown;
        // Cancel must leave the kept details untouched; the second ReadShopDetails check below
        // shows that.
        onNextModal([&](QWidget* d) {
            shown << qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Shop name:")))->text()
                  << qobject_cast<QPlainTextEdit*>(
                         fieldOf(d, QStringLiteral("Sale document footer:")))
                         ->toPlainText();
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action("MenShop")->trigger();
        QCOMPARE(shown, QStringList({shop.name, shop.footer}));
        QCOMPARE(records::ReadShopDetails(folder()), shop);
    }

    // The currency symbol: the locale's at first, kept empty while left so (every till then
    // writing its own locale's), the shop's own once typed.
    void shopCurrencySymbol() {
        // The default locale is global to the process. The scope guard restores it however the
        // test ends, so later tests are not run in German.
        const QLocale before;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // typed null leaves the symbol field untouched. The shop name is typed every time, so the
        // details are never empty when OK is clicked. Returns what the field showed when the
        // dialog opened.
        const auto shownSymbol = [&](const QString& typed) {
            QString shown;
            onNextModal([&](QWidget* d) {
                auto* field =
                    qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Currency symbol:")));
                shown = field ? field->text() : QStringLiteral("no field");
                // A null QString means do not touch the field. An empty but non-null one clears it
                // (see the last call), which is how the test tells "left as shown" from "emptied".
                if (!typed.isNull()) {
                    typeInto(d, QStringLiteral("Currency symbol:"), typed);
                }
                typeInto(d, QStringLiteral("Shop name:"), QStringLiteral("Paws and Tails"));
                QTest::mouseClick(buttonCaptioned(d, QStringLiteral("OK")), Qt::LeftButton);
            });
            action("MenShop")->trigger();
            return shown;
        };
        // Nothing stored yet: the field shows the locale's euro, and OK with it untouched stores
        // nothing.
        QCOMPARE(shownSymbol(QString()), QStringLiteral("€"));
        QCOMPARE(records::ReadShopDetails(folder()).currency, QString());
        // Typed over the euro shown: the pound is stored, while the field had shown the locale's
        // symbol.
        QCOMPARE(shownSymbol(QStringLiteral("£")), QStringLiteral("€"));
        QCOMPARE(records::ReadShopDetails(folder()).currency, QStringLiteral("£"));
        // The shop's own symbol is kept even when it is the locale's.
        QCOMPARE(shownSymbol(QStringLiteral("€")), QStringLiteral("£"));
        // The euro typed over a stored pound is kept, although it equals the locale's own symbol.
        // The next call, leaving it untouched, shows it is still kept.
        QCOMPARE(records::ReadShopDetails(folder()).currency, QStringLiteral("€"));
        QCOMPARE(shownSymbol(QString()), QStringLiteral("€"));
        QCOMPARE(records::ReadShopDetails(folder()).currency, QStringLiteral("€"));
        // Emptied: the locale's again.
        QCOMPARE(shownSymbol(QStringLiteral("")), QStringLiteral("€"));
        // The field cleared: nothing is stored, so the shop falls back to the locale's symbol.
        QCOMPARE(records::ReadShopDetails(folder()).currency, QString());
    }

    // Amounts in the shop's currency in the locale's form: the sale document, the purchases
    // and sales register and the stock and profit; their CSV files keep plain numbers.
    void amountsInTheShopsCurrency_data() {
        // Each row sets the locale, may type a symbol, and names the exact texts the window must
        // show for Bella's price and for a cost.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol"); // typed into Shop Details
        QTest::addColumn<QString>("stored"); // left at the locale's: none
        QTest::addColumn<QString>("price");  // Bella's "1500"
        QTest::addColumn<QString>("cost");   // every dog's "300"
        // The German and letter-symbol forms separate the number and the symbol with a no-break
        // space, so the expected texts must carry it.
        const QString nbsp = QStringLiteral("\u00a0");
        // The locale's own symbol typed into a field that already shows it stores nothing, hence
        // stored is empty, and amounts come out as £1,500.00.
        QTest::newRow("English, the shop's pound")
            << "en_GB" << QStringLiteral("£") << QString() << QStringLiteral("£1,500.00")
            << QStringLiteral("£300.00");
        // No symbol typed in German: the euro follows the number, after a no-break space, with the
        // locale's separators.
        QTest::newRow("German, the locale's euro")
            << "de_DE" << QString() << QString()
            << QStringLiteral("1.500,00") + nbsp + QStringLiteral("€")
            << QStringLiteral("300,00") + nbsp + QStringLiteral("€");
        // A symbol of letters is kept as typed, and American English puts it before the number,
        // with a no-break space in between.
        QTest::newRow("American English, a symbol of letters")
            << "en_US" << QStringLiteral("CHF") << QStringLiteral("CHF")
            << QStringLiteral("CHF") + nbsp + "1,500.00" << QStringLiteral("CHF") + nbsp + "300.00";
    }

    void amountsInTheShopsCurrency() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(QString, stored);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        const QLocale before;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale(locale));
        records::ShopDetails shop{"Paws and Tails", "3 Mill Lane, Bath", "01225 000111",
                                  "BA-2026-4", "Healthy for 14 days or your money back."};
        shop.currency = symbol;
        enterShop(shop);
        // The symbol kept in the register, empty when the locale's own is in use.
        QCOMPARE(records::ReadShopDetails(folder()).currency, stored);
        // The default, complete sale: Rex in stock, Bella sold for 1500 on 2026-03-12, everything
        // a sale document needs filled in.
        const qint64 bella = bellaSold(QString());
        // Both acquired on the 1st of March by their origin, whatever the locale reads of the
        // fixture's entry dates.
        for (const qint64 dog : {bella - 1, bella}) {
            // The loop takes Rex's file number to be the one just below Bella's, since bellaSold
            // adds him immediately before her.
            const std::optional<records::DogRecord> record = records::ReadDogRecord(folder(), dog);
            QVERIFY(record);
            records::DogDetails details = record->details;
            details.acquired = QDate(2026, 3, 1);
            QCOMPARE(records::SaveDogDetails(folder(), dog, record->details, details).outcome,
                     records::DetailsSaved::Saved);
        }

        // Bella is the second entry of the results, so the sale document is hers.
        showReport(1);
        h->messageBoxes.shown.clear();
        action("MenSaleDocument")->trigger();
        // Bella lacks nothing, so no message box may appear. If one does, its texts are shown in
        // the failure.
        QVERIFY2(h->messageBoxes.shown.empty(), qPrintable(h->messageBoxes.texts().join('|')));
        QCOMPARE(h->printDialog.requests, 1);
        // Index 0 is the first printout the harness print dialog wrote.
        const QString document = pdfText(h->printDialog.pdfPath(0));
        // simplified turns the expected no-break space into an ordinary one, as pdfText did to the
        // PDF's text.
        QVERIFY2(document.contains(QStringLiteral("Price: ") + price.simplified()),
                 qPrintable(document));

        // The file chooser's answer is queued before the window opens, so "Export CSV..." writes
        // here without asking.
        const QString csv = folder() + QStringLiteral("/march.csv");
        h->saveChooser.answers.push_back(csv);
        QVector<QStringList> listed;
        inWindow("MenSalesRegister", QStringLiteral("SalesRegisterDialog"), [&](QDialog* d) {
            listed = tableRows(d->findChild<QTableView*>(QStringLiteral("Rows")));
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Print...")), Qt::LeftButton);
        });
        // Finds a row by its first cell, the file number. The register may list Rex too, and his
        // row must not be taken for Bella's.
        const auto rowOf = [&](const QVector<QStringList>& rows) {
            for (const QStringList& row : rows) {
                if (row.value(0) == QString::number(bella)) {
                    return row;
                }
            }
            return QStringList();
        };
        // The register's columns are: 0 file number, 1 name, 2 breed, 3 sex, 4 microchip, 5
        // supplier, 6 acquired on, 7 cost, 8 sold on, 9 buyer, 10 buyer phone, 11 price, 12
        // remarks. Cost and price are shown in the shop's currency.
        QCOMPARE(rowOf(listed).value(7), cost);
        QCOMPARE(rowOf(listed).value(11), price);
        const QVector<QStringList> file = csvRows(csv);
        // The CSV keeps plain numbers, two decimals and no symbol or grouping, whatever the
        // locale, so a spreadsheet reads them as numbers.
        QCOMPARE(rowOf(file).value(7), QStringLiteral("300.00"));
        QCOMPARE(rowOf(file).value(11), QStringLiteral("1500.00"));
        // The register printout is the second print of this test, after the sale document.
        QCOMPARE(h->printDialog.requests, 2);
        const QString printed = pdfText(h->printDialog.pdfPath(1));
        // The printed register shows the price in the same currency form as the window.
        QVERIFY2(printed.contains(price.simplified()), qPrintable(printed));

        // The stock value is Rex's cost of 300. March's revenue is Bella's 1500, and her cost of
        // 300 is the month's cost of dogs sold.
        QStringList stock;
        inWindow("MenStock", QStringLiteral("StockAndProfitDialog"), [&](QDialog* d) {
            auto* months = d->findChild<QTableWidget*>(QStringLiteral("Months"));
            // The months table ends with the current month, so its last row is March. Column 3 is
            // revenue and column 4 the cost of the dogs sold.
            const int march = months->rowCount() - 1;
            stock << d->findChild<QLabel*>(QStringLiteral("StockValue"))->text()
                  << months->item(march, 3)->text() << months->item(march, 4)->text();
        });
        // Rex in stock; Bella sold in March.
        QCOMPARE(stock, QStringList({QStringLiteral("Stock value: ") + cost, price, cost}));
    }

    void saleDocumentRefused_data() {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("message");
        // Nothing chosen through the search, so there is no dog for the sale document.
        QTest::newRow("no report") << false << ChooseFirst;
        // Rex is shown but has no sale.
        QTest::newRow("not sold") << true << NotSold;
    }

    void saleDocumentRefused() {
        QFETCH(bool, report);
        QFETCH(QString, message);
        // One unsold dog, so "not sold" is the only way a shown dog can be refused.
        addDogs(folder(), {sampleDog("Rex")});
        // The search window is opened even for the "no report" row, so the refusal comes from no
        // entry being chosen and not from the search never having run.
        action("Menshow")->trigger();
        if (report) {
            showReport(0);
        }
        h->messageBoxes.shown.clear();
        // Trigger the sale document with the refusal expected.
        action("MenSaleDocument")->trigger();
        QCOMPARE(h->messageBoxes.texts(), QStringList{message});
        QCOMPARE(h->printDialog.requests, 0);
        // A refused document gives no number: sale_documents stays empty.
        QVERIFY(numbers().empty());
    }

    void saleDocumentPrintedAndReprinted() {
        // Entered through the dialog, so the document's header comes from what the window stored.
        enterShop({"Paws and Tails", "3 Mill Lane, Bath", "01225 000111", "BA-2026-4",
                   "Healthy for 14 days or your money back."});
        // A photograph of its own: nothing is asked before the document.
        DogRow bella = sampleDog("Bella", QStringLiteral("bella.jpg"));
        // The entry date in ISO form, which the program reads as a date. The document's "Acquired
        // on" below depends on that.
        bella[core::EntryDateColumn] = QStringLiteral("2026-03-12");
        const std::vector<qint64> dogs = addDogs(folder(), {sampleDog("Rex"), bella});
        // Another sale numbered first, so the document's number is not simply 1.
        sell(dogs[0], QStringLiteral("900"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // Rex's sale must have a document number before Bella's print. The check below then shows
        // that her number is a different one.
        QVERIFY(records::SaleDocumentNumber(folder(), dogs[0]).has_value());
        // Bella is sold on 2026-03-15 for "1,500", and the document shows that text with its
        // grouping comma.
        sell(dogs[1], QStringLiteral("1,500"), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        records::DogDetails details;
        details.sex = QStringLiteral("Female");
        details.born = QDate(2025, 11, 2);
        details.microchip = QStringLiteral("985112003456789");
        details.supplier = QStringLiteral("Hill Farm Kennels");
        details.buyer = QStringLiteral("Cara Lee");
        details.buyerAddress = QStringLiteral("2 Low Street, York");
        details.buyerPhone = QStringLiteral("01904 000000");
        details.health.push_back({QDate(2026, 2, 1), QStringLiteral("Vaccination"),
                                  QStringLiteral("Nobivac DHPPi"), QStringLiteral("Dr Moss"),
                                  QDate(2027, 2, 1), QString()});
        QCOMPARE(records::SaveDogDetails(folder(), dogs[1], {}, details).outcome,
                 records::DetailsSaved::Saved);
        // Bella is the second entry; she has a photograph of her own and all her details, so
        // nothing is asked.
        showReport(1);
        h->messageBoxes.shown.clear();
        action("MenSaleDocument")->trigger();
        QVERIFY(h->messageBoxes.shown.empty());
        QCOMPARE(h->printDialog.requests, 1);
        // Two numbers: Rex's, given above, and the one given on this print, which the test expects
        // in the second row.
        const auto given = numbers();
        QCOMPARE(given.size(), size_t(2));
        // The number printed as "Sale Document No." must be the one the register recorded for
        // Bella.
        const qint64 number = given[1][0].toLongLong();
        QCOMPARE(given[1][1].toLongLong(), dogs[1]);
        // Two sales must never share a number.
        QVERIFY(number != given[0][0].toLongLong());
        // Kept to compare with the reprint, which must read the same word for word.
        const QString first = pdfText(h->printDialog.pdfPath(0));
        // Every detail the document carries: shop, licence, dog, microchip, supplier, health
        // entry, price, buyer, footer, the date of sale and the date acquired.
        for (const QString& shown :
             {QStringLiteral("Sale Document No. %1").arg(number), QStringLiteral("Paws and Tails"),
              QStringLiteral("Licence number: BA-2026-4"), QStringLiteral("Bella"),
              QStringLiteral("985112003456789"), QStringLiteral("Hill Farm Kennels"),
              QStringLiteral("Nobivac DHPPi"), QStringLiteral("1,500"), QStringLiteral("Cara Lee"),
              QStringLiteral("2 Low Street, York"), QStringLiteral("01904 000000"),
              QStringLiteral("Healthy for 14 days or your money back."),
              QStringLiteral("Date of sale: ") + core::ShortDateText(QDate(2026, 3, 15)),
              // Without a date acquired of its origin, the dog was acquired on its entry date,
              // as the reports count it.
              QStringLiteral("Acquired on: ") + core::ShortDateText(QDate(2026, 3, 12))}) {
            QVERIFY2(first.contains(shown), qPrintable(shown + QStringLiteral(" in ") + first));
        }

        // Printed again: the same number, the same content, no new number given.
        action("MenSaleDocument")->trigger();
        // The reprint is a second request to the print dialog, but numbers() must be unchanged, so
        // no row was added for it.
        QCOMPARE(h->printDialog.requests, 2);
        QCOMPARE(numbers(), given);
        // The reprint's text, number included, is identical to the first print.
        QCOMPARE(pdfText(h->printDialog.pdfPath(1)), first);
    }

    // The sale document shows the dog's picture and then its first further photographs, three
    // in all, in the order Dog Details gives them, and still fits one page.
    void saleDocumentShowsThreePhotos_data() {
        // The further photographs are written at distinct sizes, 41x31, 42x32 and 43x33, so the
        // sizes pdfimages lists show which file was drawn.
        QTest::addColumn<int>("further");       // further photographs the dog has
        QTest::addColumn<QStringList>("drawn"); // the images of the PDF, width x height
        // The picture is 40x30, and without further photographs it is the only image.
        QTest::newRow("the picture alone") << 0 << QStringList{"40x30"};
        // The picture and then bella1.jpg, which is 41x31.
        QTest::newRow("one further") << 1 << QStringList{"40x30", "41x31"};
        // Three further photographs, saved in the order bella2, bella1, bella3, so the document
        // draws 40x30, 42x32 and 41x31 and leaves the third out.
        QTest::newRow("three further, two shown") << 3 << QStringList{"40x30", "42x32", "41x31"};
    }

    void saleDocumentShowsThreePhotos() {
        QFETCH(int, further);
        QFETCH(QStringList, drawn);
        enterShop({"Paws and Tails", "3 Mill Lane, Bath", "01225 000111", "BA-2026-4",
                   "Healthy for 14 days or your money back."});
        const QString pictures = store::PictureFolder(folder());
        // The main picture in red at 40x30, distinct from every further photograph by its size.
        writePicture(pictures + QStringLiteral("/bella.jpg"), Qt::red, QSize(40, 30));
        const std::vector<qint64> dogs =
            addDogs(folder(), {sampleDog("Bella", QStringLiteral("bella.jpg"))});
        QStringList photos;
        // Photograph i is 40+i wide and 30+i high, so each one's size names it.
        for (int i = 1; i <= further; ++i) {
            photos << QStringLiteral("bella%1.jpg").arg(i);
            writePicture(pictures + QLatin1Char('/') + photos.last(), QColor(40 * i, 200, 40),
                         QSize(40 + i, 30 + i));
        }
        // Put in order with the second first.
        if (photos.size() > 2) {
            // The order saved is not the order of the names, so the document must follow the saved
            // order and not sort the names.
            photos.swapItemsAt(0, 1);
        }
        // {} is passed as the photographs the change starts from, so the whole list is saved.
        QCOMPARE(records::SaveDogPhotos(folder(), dogs[0], {}, photos),
                 records::PhotosSaved::Saved);
        sell(dogs[0], QStringLiteral("1,500"), QDateTime(QDate(2026, 3, 12), QTime(10, 30)));
        records::DogDetails details;
        details.sex = QStringLiteral("Female");
        details.born = QDate(2025, 11, 2);
        details.microchip = QStringLiteral("985112003456789");
        details.buyer = QStringLiteral("Cara Lee");
        details.buyerAddress = QStringLiteral("2 Low Street, York");
        // Four health entries on 2026-02-01 to 02-04, so the document carries a health table
        // beside the photographs and must still fit one page.
        for (int i = 0; i < 4; ++i) {
            details.health.push_back({QDate(2026, 2, 1 + i), QStringLiteral("Vaccination"),
                                      QStringLiteral("Nobivac DHPPi"), QStringLiteral("Dr Moss"),
                                      QDate(2027, 2, 1), QString()});
        }
        saveDetails(dogs[0], details);
        // Bella is the only dog, so entry 0.
        showReport(0);
        h->messageBoxes.shown.clear();
        action("MenSaleDocument")->trigger();
        QCOMPARE(h->messageBoxes.texts(), QStringList());
        QCOMPARE(h->printDialog.requests, 1);
        const QString pdf = h->printDialog.pdfPath(0);
        QProcess info;
        // pdfinfo reports a "Pages:" line, and the regular expression demands exactly 1.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput())
                     .contains(QRegularExpression(QStringLiteral("\\nPages:\\s+1\\n"))),
                 "more than one page");
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(images.waitForFinished(60000));
        QStringList sizes;
        // The first two lines of pdfimages -list are the header and its rule, so they are skipped.
        const QStringList lines =
            QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The code reads the third column as the image's type and the fourth and fifth as its
        // width and height. Rows of other types, such as masks, are ignored.
        for (const QString& line : lines.mid(2)) {
            const QStringList cells = line.simplified().split(' ');
            if (cells.size() > 4 && cells[2] == QStringLiteral("image")) {
                sizes << cells[3] + "x" + cells[4];
            }
        }
        // Compared as a list, so both the images drawn and their order count.
        QCOMPARE(sizes, drawn);
        // The health table is still printed alongside the photographs.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Nobivac DHPPi")));
    }

    // Before its number is given, the sale document says what the dog lacks and asks whether
    // to print anyway; No prints nothing and gives no number.
    void saleDocumentCheckedFirst_data() {
        // change is handed to bellaSold to take one thing away or add it. listed is the one line
        // the question must list.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("listed"); // empty: nothing is asked
        // Nothing missing: printed without a question.
        QTest::newRow("complete") << ""
                                  << "";
        // The required fields missing one at a time, each naming its own line in the question.
        QTest::newRow("no sex") << "no sex"
                                << "No sex given";
        QTest::newRow("no date of birth") << "no date of birth"
                                          << "No date of birth given";
        QTest::newRow("no microchip") << "no microchip"
                                      << "No microchip given";
        QTest::newRow("no buyer") << "no buyer"
                                  << "No buyer's name given";
        // The buyer's address of two spaces is listed, as an empty one would be.
        QTest::newRow("blank buyer's address") << "no buyer's address"
                                               << "No buyer's address given";
        QTest::newRow("vaccination overdue")
            << "vaccination overdue"
            << "Vaccination Rabies overdue since " + core::ShortDateText(QDate(2026, 3, 13));
        // Given again on 2026-03-02: the overdue earlier entry is superseded and not listed.
        QTest::newRow("vaccination given again") << "vaccination given again"
                                                 << "";
        // Due on the clock's day is not overdue.
        QTest::newRow("vaccination due today") << "vaccination due today"
                                               << "";
        // A worming past due does not hold the sale document back.
        QTest::newRow("worming overdue") << "worming overdue"
                                         << "";
        // Bella's picture column names rex.jpg, the same file as Rex's, and the question names Rex
        // by file number.
        QTest::newRow("same picture name")
            << "same picture name"
            << "Photograph rex.jpg is also the photograph of File_num:1 Rex";
        // Different names but files of identical content, written with the same colour: listed as
        // the same picture.
        QTest::newRow("same picture bytes")
            << "same picture bytes"
            << "Photograph bella.jpg is the same picture as rex.jpg of File_num:1 Rex";
        // Different names and different content: not listed.
        QTest::newRow("other picture bytes") << "other picture bytes"
                                             << "";
        // Both dogs on the default picture: sharing it is not listed.
        QTest::newRow("both the default picture") << "both the default picture"
                                                  << "";
    }

    void saleDocumentCheckedFirst() {
        QFETCH(QString, change);
        QFETCH(QString, listed);
        // The shop has a name and an address, so the sale document does not ask for the shop's
        // details first.
        records::SaveShopDetails(folder(), {"Paws and Tails", "3 Mill Lane, Bath", "", "", ""});
        const qint64 bella = bellaSold(change);
        showReport(1);
        h->messageBoxes.shown.clear();
        // No is queued before the trigger, so a question, if asked, is answered No and nothing is
        // printed.
        h->messageBoxes.answers = {toolkit::Answer::No};
        action("MenSaleDocument")->trigger();
        // Nothing lacking: printed straight away, with exactly one number given.
        if (listed.isEmpty()) {
            QVERIFY2(h->messageBoxes.shown.empty(),
                     qPrintable(h->messageBoxes.texts().join(QLatin1Char('|'))));
            QCOMPARE(h->printDialog.requests, 1);
            QCOMPARE(numbers().size(), size_t(1));
            return;
        }
        // Exactly one question, with Yes and No buttons, and its whole text checked, including the
        // file number, the layout and the final "Print anyway?".
        QCOMPARE(h->messageBoxes.shown.size(), size_t(1));
        QCOMPARE(h->messageBoxes.shown[0].buttons, toolkit::Buttons::YesNo);
        QCOMPARE(h->messageBoxes.shown[0].text,
                 QStringLiteral("The sale document of File_num:%1 Bella would be printed "
                                "without:\n\n- %2\n\nPrint anyway?")
                     .arg(bella)
                     .arg(listed));
        // Answered No: no print and no number.
        QCOMPARE(h->printDialog.requests, 0);
        QVERIFY(numbers().empty());
    }

    // Answered Yes, the document is printed with its number; every thing lacking was listed, in
    // order.
    void saleDocumentPrintedAnyway() {
        // Only the shop's name, which is enough to pass the shop check, while the dog lacks every
        // other field.
        records::SaveShopDetails(folder(), {"Paws and Tails", "", "", "", ""});
        // Two sampleDog dogs with no picture argument, so Bella's sale is checked against Rex's
        // record.
        const std::vector<qint64> dogs = addDogs(
            folder(), {sampleDog(QStringLiteral("Rex")), sampleDog(QStringLiteral("Bella"))});
        sell(dogs[1], QStringLiteral("1500"), QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
        showReport(1);
        h->messageBoxes.shown.clear();
        // Yes is queued, so the document is printed after the question.
        h->messageBoxes.answers = {toolkit::Answer::Yes};
        action("MenSaleDocument")->trigger();
        // The lines come in a fixed order: sex, date of birth, microchip, buyer's name, buyer's
        // address, then the shared photograph. Bella is expected as file number 2 of a fresh
        // register.
        QCOMPARE(h->messageBoxes.texts(),
                 QStringList{QStringLiteral(
                     "The sale document of File_num:2 Bella would be printed without:"
                     "\n\n- No sex given\n- No date of birth given\n- No microchip "
                     "given\n- No buyer's name given\n- No buyer's address given\n- "
                     "Photograph rex.jpg is also the photograph of File_num:1 Rex\n"
                     "\nPrint anyway?")});
        // Printed after Yes, with one number given, and it is Bella's.
        QCOMPARE(h->printDialog.requests, 1);
        const auto given = numbers();
        QCOMPARE(given.size(), size_t(1));
        // The number's row names Bella's file number.
        QCOMPARE(given[0][1].toLongLong(), dogs[1]);
        const QString text = pdfText(h->printDialog.pdfPath(0));
        QVERIFY2(
            text.contains(QStringLiteral("Sale Document No. %1").arg(given[0][0].toLongLong())),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Bella")), qPrintable(text));
    }

    // A shop without details is told so and shown Shop Details first; the document follows
    // only when they were filled in.
    void saleDocumentAsksForTheShopFirst_data() {
        // Whether the Shop Details dialog is filled in or cancelled.
        QTest::addColumn<bool>("filledIn");
        QTest::newRow("filled in") << true;
        QTest::newRow("cancelled") << false;
    }

    void saleDocumentAsksForTheShopFirst() {
        QFETCH(bool, filledIn);
        // The complete sale from bellaSold, but no shop details saved, so the shop check is the
        // only thing that stops the print.
        bellaSold(QString());
        showReport(1);
        h->messageBoxes.shown.clear();
        bool opened = false;
        // Opened after the message box, which the harness records and answers itself, so the first
        // real modal is Shop Details.
        onNextModal([&](QWidget* d) {
            opened = d->objectName() == QStringLiteral("ShopDetailsDialog");
            try {
                if (filledIn) {
                    typeInto(d, QStringLiteral("Shop name:"), QStringLiteral("Paws and Tails"));
                    QTest::mouseClick(buttonCaptioned(d, QStringLiteral("OK")), Qt::LeftButton);
                } else {
                    // Cancelled: no details are stored, so the document must not follow.
                    QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Cancel")), Qt::LeftButton);
                }
            } catch (const std::exception& e) {
                qWarning("%s", e.what());
                opened = false;
            }
            // A dialog still open after a thrown exception is rejected, so the trigger returns.
            if (d->isVisible()) {
                static_cast<QDialog*>(d)->reject();
            }
        });
        // One trigger does it all: the message, the Shop Details dialog and, if filled in, the
        // printed document.
        action("MenSaleDocument")->trigger();
        QVERIFY(opened);
        // The message is shown whether or not the details are then filled in.
        QCOMPARE(h->messageBoxes.texts(),
                 QStringList{QStringLiteral("The shop's details are empty: a sale document names "
                                            "the shop that sells the dog. Please fill them in "
                                            "first.")});
        // Printed and numbered only when the details were filled in.
        QCOMPARE(h->printDialog.requests, filledIn ? 1 : 0);
        QCOMPARE(numbers().size(), size_t(filledIn ? 1 : 0));
        if (filledIn) {
            QVERIFY(pdfText(h->printDialog.pdfPath(0)).contains(QStringLiteral("Paws and Tails")));
        }
    }

    // "Correct Sale..." and "Take Back..." on a dog shown that is not sold, or with no dog shown,
    // ask nothing and write nothing.
    void saleChangeRefused_data() {
        // menu is the object name of the action triggered.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("message");
        // The message for a shown dog with no sale, common to both actions.
        const QString notSold =
            QStringLiteral("This dog is not sold: there is no sale to correct or take back.");
        // Two rows per action, named with addRow's printf-style pattern.
        for (const char* menu : {"MenCorrectSale", "MenTakeBack"}) {
            QTest::addRow("%s: no report", menu) << menu << false << ChooseFirst;
            QTest::addRow("%s: not sold", menu) << menu << true << notSold;
        }
    }

    void saleChangeRefused() {
        QFETCH(QString, menu);
        QFETCH(bool, report);
        QFETCH(QString, message);
        // One unsold dog, as in saleDocumentRefused.
        addDogs(folder(), {sampleDog("Rex")});
        action("Menshow")->trigger();
        if (report) {
            showReport(0);
        }
        // The whole register, compared afterwards, so any write at all fails the test.
        const auto before = readRegister(h->folder.registerPath());
        h->messageBoxes.shown.clear();
        // An answer is queued in case the action asks for an amount. The check below then requires
        // that it was never asked for.
        h->textAsker.answers.push_back(QStringLiteral("500"));
        // The action is found by the object name held in the data row.
        action(menu.toLatin1().constData())->trigger();
        QCOMPARE(h->messageBoxes.texts(), QStringList{message});
        // Refused before any amount is asked for.
        QVERIFY(h->textAsker.requests.empty());
        // The register is unchanged by the refusal.
        QCOMPARE(readRegister(h->folder.registerPath()), before);
    }

    // A sale put right through "Correct Sale...", the dog sold again, then taken back through
    // "Take Back...": each sale document printed to PDF and read back says what became of it.
    void saleDocumentCorrectedReplacedReturned() {
        // A shop and a dog with all a sale document asks for, so that it is printed unasked.
        records::SaveShopDetails(folder(), {"Paws and Tails", "3 Mill Lane, Bath", "", "", ""});
        // Bo has a picture of his own, so Rex's photograph is not shared and the sale document is
        // printed without a question.
        const qint64 rex =
            addDogs(folder(), {sampleDog("Rex"), sampleDog("Bo", QStringLiteral("bo.jpg"))})
                .front();
        // Everything the sale document checks for, so no question is asked at any print below.
        records::DogDetails complete;
        complete.sex = QStringLiteral("Male");
        complete.born = QDate(2025, 11, 2);
        complete.microchip = QStringLiteral("985112003456789");
        complete.buyer = QStringLiteral("Cara Lee");
        complete.buyerAddress = QStringLiteral("2 Low Street, York");
        QCOMPARE(records::SaveDogDetails(folder(), rex, {}, complete).outcome,
                 records::DetailsSaved::Saved);
        // A price typed in a form that mixes separators. It is stored as typed and offered back as
        // such by "Correct Sale..." below.
        sell(rex, QStringLiteral("18501.600,00"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        showReport(0);
        action("MenSaleDocument")->trigger();
        QCOMPARE(h->printDialog.requests, 1);
        // The number of the first sale's document, which every later document must refer to.
        const qint64 first = numbers().at(0).at(0).toLongLong();

        // An unreadable price is refused: nothing written.
        const auto sold = readRegister(h->folder.registerPath());
        h->messageBoxes.shown.clear();
        // Not an amount: refused after the text asker was answered, with nothing written.
        h->textAsker.answers.push_back(QStringLiteral("185 euros"));
        action("MenCorrectSale")->trigger();
        QCOMPARE(h->textAsker.requests.size(), size_t(1));
        // The text asker offers the stored price text unchanged.
        QCOMPARE(h->textAsker.requests[0].offered, QStringLiteral("18501.600,00"));
        QCOMPARE(
            h->messageBoxes.texts(),
            QStringList{QStringLiteral("\"185 euros\" is not an amount. Nothing was written.")});
        QCOMPARE(readRegister(h->folder.registerPath()), sold);

        // The correction happens on 2026-03-12, the date the document then says it was corrected
        // on.
        h->clock.now = QDateTime(QDate(2026, 3, 12), QTime(11, 0));
        h->messageBoxes.shown.clear();
        // A price in German form, which is kept as typed in the sale column.
        h->textAsker.answers.push_back(QStringLiteral("18.501,60"));
        action("MenCorrectSale")->trigger();
        QVERIFY(h->messageBoxes.shown.empty());
        // The sale column holds the new text exactly as typed.
        QCOMPARE(
            readRows(h->folder.registerPath(),
                     QStringLiteral("SELECT sale_price FROM dogdata WHERE file_num = %1").arg(rex)),
            (std::vector<std::vector<QVariant>>{{QStringLiteral("18.501,60")}}));
        // A "corrected" event records the change as old text, an arrow (U+2192) and new text.
        QCOMPARE(
            readRows(
                h->folder.registerPath(),
                QStringLiteral("SELECT kind, detail FROM dog_events WHERE kind = 'corrected'")),
            (std::vector<std::vector<QVariant>>{
                {QStringLiteral("corrected"), QStringLiteral("18501.600,00 \u2192 18.501,60")}}));
        // Printed after the correction: the same sale, so the same number and no new one.
        action("MenSaleDocument")->trigger();
        // Still only one number.
        QCOMPARE(numbers().size(), size_t(1));
        // The second printout of this test, index 1.
        const QString corrected = pdfText(h->printDialog.pdfPath(1));
        for (const QString& shown :
             {QStringLiteral("Sale Document No. %1").arg(first),
              QStringLiteral("Corrected on ") + core::ShortDateText(QDate(2026, 3, 12)),
              QStringLiteral("Price: ") + pdfMoney(18501.6)}) {
            QVERIFY2(corrected.contains(shown),
                     qPrintable(shown + QStringLiteral(" in ") + corrected));
        }

        // Sold again through "Sell": a new document that replaces the first.
        sell(rex, QStringLiteral("950"), QDateTime(QDate(2026, 3, 13), QTime(9, 0)));
        // showReport(1) then showReport(0) chooses another entry and then Rex again, so the window
        // shows Rex's new sale.
        showReport(1); // the report read anew
        // Rex is the first entry again.
        showReport(0);
        // The earlier sale's document is offered too: this sale's is chosen.
        h->rowChooser.answers.push_back(0);
        // Index 0 of the row chooser is this sale, so its document is printed and numbered.
        action("MenSaleDocument")->trigger();
        // Two sales to choose from, so the row chooser was asked.
        QCOMPARE(h->rowChooser.requests.size(), size_t(1));
        QCOMPARE(numbers().size(), size_t(2));
        // The new number, the second row of sale_documents.
        const qint64 second = numbers().at(1).at(0).toLongLong();
        // The third printout, index 2.
        const QString replacing = pdfText(h->printDialog.pdfPath(2));
        for (const QString& shown : {QStringLiteral("Sale Document No. %1").arg(second),
                                     QStringLiteral("Replaces Sale Document No. %1").arg(first),
                                     QStringLiteral("Price: ") + pdfMoney(950)}) {
            QVERIFY2(replacing.contains(shown),
                     qPrintable(shown + QStringLiteral(" in ") + replacing));
        }

        // Taken back: the refund asked, offered as the price, and confirmed.
        h->clock.now = QDateTime(QDate(2026, 3, 20), QTime(15, 0));
        // Clear the message boxes left from the prints above.
        h->messageBoxes.shown.clear();
        // Yes confirms the take-back question.
        h->messageBoxes.answers.push_back(toolkit::Answer::Yes);
        // The refund asked for.
        h->textAsker.answers.push_back(QStringLiteral("900"));
        action("MenTakeBack")->trigger();
        // The refund offered is the current sale's price text, 950.
        QCOMPARE(h->textAsker.requests.back().offered, QStringLiteral("950"));
        // The confirmation names the dog and the refund.
        QCOMPARE(h->messageBoxes.texts(),
                 QStringList{
                     QStringLiteral("Take Rex back and refund 900? The dog is in stock again.")});
        // After the return the sale column is empty, so Rex is in stock again.
        QCOMPARE(
            readRows(h->folder.registerPath(),
                     QStringLiteral("SELECT sale_price FROM dogdata WHERE file_num = %1").arg(rex)),
            (std::vector<std::vector<QVariant>>{{QString()}}));
        // A "returned" event records the refund and the clock's moment, in the register's own
        // stored form.
        QCOMPARE(
            readRows(h->folder.registerPath(),
                     QStringLiteral("SELECT kind, detail, happened_at FROM dog_events WHERE kind = "
                                    "'returned'")),
            (std::vector<std::vector<QVariant>>{
                {QStringLiteral("returned"), QStringLiteral("900"),
                 store::StoredMoment(QDateTime(QDate(2026, 3, 20), QTime(15, 0)))}}));

        // The purchases and sales register of March lists the sale taken back, and the return.
        QVector<QStringList> listed;
        // The chooser's answer is queued, so "Export CSV..." writes here.
        const QString csv = folder() + QStringLiteral("/returns.csv");
        h->saveChooser.answers.push_back(csv);
        inWindow("MenSalesRegister", QStringLiteral("SalesRegisterDialog"), [&](QDialog* d) {
            listed = tableRows(d->findChild<QTableView*>(QStringLiteral("Rows")));
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
        });
        // Rex's row, found by file number in both the window's rows and the file's.
        const auto rowOfRex = [&](const QVector<QStringList>& rows) {
            for (const QStringList& row : rows) {
                if (row.value(0) == QString::number(rex)) {
                    return row;
                }
            }
            return QStringList();
        };
        // The register still lists the sale it took back.
        const QStringList rexRow = rowOfRex(listed);
        // Column 8 is the date of the sale, 2026-03-13, and column 11 the price.
        QCOMPARE(rexRow.value(8), core::ShortDateText(QDate(2026, 3, 13)));
        QCOMPARE(rexRow.value(11), core::AmountText(950));
        // Column 12 writes the return as one remark in the window.
        QCOMPARE(rexRow.value(12),
                 QStringLiteral("Returned %1, %2 refunded")
                     .arg(core::ShortDateText(QDate(2026, 3, 20)), core::AmountText(900)));
        // The CSV file holds the return in columns of its own, the deletion's left empty.
        const QVector<QStringList> file = csvRows(csv);
        // The CSV columns from 12 on: Deleted, Returned on and Refund.
        QCOMPARE(file.value(0).mid(12), QStringList({"Deleted", "Returned on", "Refund"}));
        // From column 8: sold on, buyer, buyer's phone (none), price, deleted (empty), returned on
        // and refund, with ISO dates and plain numbers.
        QCOMPARE(rowOfRex(file).mid(8),
                 QStringList({QStringLiteral("2026-03-13"), QStringLiteral("Cara Lee"), QString(),
                              QStringLiteral("950.00"), QString(), QStringLiteral("2026-03-20"),
                              QStringLiteral("900.00")}));

        // Each document reprinted by its number.
        const auto reprinted = [&](qint64 number) {
            // Reads a document back by its number alone and prints it without a picture. Returns
            // an empty string when no document has that number, so a missing one fails the checks
            // that follow.
            const std::optional<records::SaleDocument> document =
                records::ReadSaleDocumentNumbered(folder(), number);
            if (!document) {
                return QString();
            }
            // HighResolution and PDF, the same kind of printer the reports use.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            // Files 100 and up, apart from indices 0 to 2 of the print dialog's own printouts in
            // this test.
            const QString path = h->printDialog.pdfPath(100 + int(number));
            printer.setOutputFileName(path);
            // An empty QImage: the text is checked, not the picture.
            reports::PrintSaleDocument(*document, QImage(), printer);
            return pdfText(path);
        };
        // The first sale's document, read back by its number.
        const QString earlier = reprinted(first);
        for (const QString& shown :
             {QStringLiteral("Sale Document No. %1").arg(first),
              QStringLiteral("Corrected on ") + core::ShortDateText(QDate(2026, 3, 12)),
              QStringLiteral("Replaced by Sale Document No. %1").arg(second),
              QStringLiteral("Price: ") + pdfMoney(18501.6),
              QStringLiteral("Date of sale: ") + core::ShortDateText(QDate(2026, 3, 10))}) {
            QVERIFY2(earlier.contains(shown), qPrintable(shown + QStringLiteral(" in ") + earlier));
        }
        // The second document: its own number, the one it replaces, the return and its own price.
        const QString returned = reprinted(second);
        for (const QString& shown :
             {QStringLiteral("Sale Document No. %1").arg(second),
              QStringLiteral("Replaces Sale Document No. %1").arg(first),
              QStringLiteral("Returned on ") + core::ShortDateText(QDate(2026, 3, 20)),
              QStringLiteral("Price: ") + pdfMoney(950)}) {
            QVERIFY2(returned.contains(shown),
                     qPrintable(shown + QStringLiteral(" in ") + returned));
        }
        // The correction belongs to the first sale and must not appear on the second sale's
        // document.
        QVERIFY(!returned.contains(QStringLiteral("Corrected on")));
        // Not sold any more: no new document.
        h->messageBoxes.shown.clear();
        // Rex is back in stock.
        action("MenSaleDocument")->trigger();
        // Rex is in stock, so the document is refused as not sold.
        QCOMPARE(h->messageBoxes.texts(), QStringList{NotSold});
        // The refusal gives no number: still two.
        QCOMPARE(numbers().size(), size_t(2));
    }

    // A dog sold again has the documents of its earlier sales offered beside its current sale's;
    // an earlier one is reprinted as it was given, marked replaced, and no number is given.
    void earlierSaleDocumentReprinted() {
        // The same set-up as the last test: a complete Rex and a Bo with his own picture, so
        // nothing is asked.
        records::SaveShopDetails(folder(), {"Paws and Tails", "3 Mill Lane, Bath", "", "", ""});
        const qint64 rex =
            addDogs(folder(), {sampleDog("Rex"), sampleDog("Bo", QStringLiteral("bo.jpg"))})
                .front();
        records::DogDetails complete;
        complete.sex = QStringLiteral("Male");
        complete.born = QDate(2025, 11, 2);
        complete.microchip = QStringLiteral("985112003456789");
        complete.buyer = QStringLiteral("Cara Lee");
        complete.buyerAddress = QStringLiteral("2 Low Street, York");
        saveDetails(rex, complete);
        // Short forms of the two sale dates, as the row chooser shows them.
        const QString march10 = core::ShortDateText(QDate(2026, 3, 10));
        const QString march13 = core::ShortDateText(QDate(2026, 3, 13));
        // The first sale.
        sell(rex, QStringLiteral("900"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // Rex is the first entry.
        showReport(0);
        // One sale, one document: nothing to choose.
        action("MenSaleDocument")->trigger();
        // One sale and one document: the row chooser is not asked.
        QVERIFY(h->rowChooser.requests.empty());
        QCOMPARE(h->printDialog.requests, 1);
        // The number given to the first sale's document.
        const qint64 first = numbers().at(0).at(0).toLongLong();

        // Rex sold again, which replaces the first sale.
        sell(rex, QStringLiteral("950"), QDateTime(QDate(2026, 3, 13), QTime(9, 0)));
        // The window is made to read the register again, as in the last test.
        showReport(1);
        showReport(0);
        // Cancelled: nothing printed, no number given.
        action("MenSaleDocument")->trigger();
        // No answer is queued for this request, so the row chooser cancels it.
        QCOMPARE(h->rowChooser.requests.size(), size_t(1));
        // Before its print, this sale has no number yet, and its date and remark cells are empty.
        // The earlier sale is listed by its number and date.
        QCOMPARE(h->rowChooser.requests[0].rows,
                 QVector<QStringList>(
                     {{QStringLiteral("This sale (numbered on print)"), QString(), QString()},
                      {QStringLiteral("No. %1").arg(first), march10, QString()}}));
        // The chooser's accept button is captioned "Print".
        QCOMPARE(h->rowChooser.requests[0].acceptCaption, QStringLiteral("Print"));
        // Nothing printed after the cancel, and no number given.
        QCOMPARE(h->printDialog.requests, 1);
        QCOMPARE(numbers().size(), size_t(1));
        // This sale's document: a new number, replacing the first.
        h->rowChooser.answers.push_back(0);
        // Row 0, this sale: printed and given a number.
        action("MenSaleDocument")->trigger();
        // The second print.
        QCOMPARE(h->printDialog.requests, 2);
        QCOMPARE(numbers().size(), size_t(2));
        // The second number.
        const qint64 second = numbers().at(1).at(0).toLongLong();
        // The first again, chosen by its number.
        h->rowChooser.answers.push_back(1);
        // Row 1, the earlier sale.
        action("MenSaleDocument")->trigger();
        // The third request, index 2.
        QCOMPARE(h->rowChooser.requests.size(), size_t(3));
        // Now this sale's row carries its number, and the earlier one is marked as replaced by it.
        QCOMPARE(h->rowChooser.requests[2].rows,
                 QVector<QStringList>(
                     {{QStringLiteral("No. %1, this sale").arg(second), march13, QString()},
                      {QStringLiteral("No. %1").arg(first), march10,
                       QStringLiteral("Replaced by Sale Document No. %1").arg(second)}}));
        QCOMPARE(h->printDialog.requests, 3);
        QCOMPARE(numbers().size(), size_t(2));
        // The third print of this test, index 2.
        const QString reprinted = pdfText(h->printDialog.pdfPath(2));
        for (const QString& shown : {QStringLiteral("Sale Document No. %1").arg(first),
                                     QStringLiteral("Replaced by Sale Document No. %1").arg(second),
                                     QStringLiteral("Date of sale: ") + march10,
                                     QStringLiteral("Price: ") + pdfMoney(900)}) {
            QVERIFY2(reprinted.contains(shown),
                     qPrintable(shown + QStringLiteral(" in ") + reprinted));
        }
        // The earlier sale's document shows its own price, 900, and not the later 950.
        QVERIFY(!reprinted.contains(pdfMoney(950)));
    }

    // The hand-worked register: three unsold dogs costing 300, 400 and 500, two sold in March
    // (bought for 200, sold for 600; bought for 250, sold for 500), one sold and deleted.
    void stockAndProfitWindow() {
        // All six are entered in February, so none of them is bought in March.
        const QDate february(2026, 2, 10);
        std::vector<DogRow> rows;
        // Costs 300, 400 and 500 stay in stock. 200 and 250 are sold in March. 999 is sold and
        // deleted.
        for (const char* cost : {"300", "400", "500", "200", "250", "999"}) {
            DogRow row = sampleDog(QStringLiteral("Dog ") + cost);
            row[core::BuyingCostColumn] = cost;
            row[core::EntryDateColumn] = core::ShortDateText(february);
            rows.push_back(row);
        }
        // dogs[3] to dogs[5] are the ones sold below.
        const std::vector<qint64> dogs = addDogs(folder(), rows);
        sell(dogs[3], QStringLiteral("600"), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        sell(dogs[4], QStringLiteral("500"), QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        // The price cannot be read, and the dog is deleted next. Neither its price nor its cost of
        // 999 may reach any figure.
        sell(dogs[5], QStringLiteral("9 hundred"), QDateTime(QDate(2026, 3, 21), QTime(10, 0)));
        // Deleted after its sale, so it is neither in stock nor among March's sales.
        removeDog(folder(), dogs[5]);
        // The window is "as of" this moment, so March is the last month of its table.
        h->clock.now = QDateTime(QDate(2026, 3, 31), QTime(18, 0));
        QStringList shown;
        bool opened = false;
        // Everything is read inside the dialog before it closes.
        onNextModal([&](QWidget* d) {
            opened = d->objectName() == QStringLiteral("StockAndProfitDialog");
            const auto text = [d](const char* name) {
                return d->findChild<QLabel*>(QString::fromLatin1(name))->text();
            };
            auto* months = d->findChild<QTableWidget*>(QStringLiteral("Months"));
            // The last row is the current month, March.
            const int march = months->rowCount() - 1;
            shown << text("InStock") << text("StockValue") << months->item(march, 3)->text()
                  << months->item(march, 4)->text() << months->item(march, 5)->text();
            // The months chart: one bar set per figure.
            auto* chart = d->findChild<QChartView*>(QStringLiteral("MonthsChart"))->chart();
            auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
            // The series holds three bar sets, so 3.
            shown << QString::number(series ? series->count() : 0);
            // Dated back to 2026-02-28, before any of the March sales, so the stock figures
            // change.
            d->findChild<QDateEdit*>(QStringLiteral("AsOf"))->setDate(QDate(2026, 2, 28));
            shown << text("InStock") << text("StockValue");
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Close")), Qt::LeftButton);
        });
        action("MenStock")->trigger();
        QVERIFY(opened);
        // In stock: 300+400+500 = 1200. March: revenue 600+500 = 1100, cost of dogs sold 200+250 =
        // 450, profit 650. On 2026-02-28, all five undeleted dogs were in stock,
        // 300+400+500+200+250 = 1650.
        QCOMPARE(shown,
                 QStringList({QStringLiteral("Dogs in stock: 3"),
                              "Stock value: " + core::AmountText(1200), core::AmountText(1100),
                              core::AmountText(450), core::AmountText(650), QStringLiteral("3"),
                              QStringLiteral("Dogs in stock: 5"),
                              "Stock value: " + core::AmountText(1650)}));
    }

    // The chart of the twelve months shows each month's revenue, the cost of the dogs sold in it
    // and its profit, the profit being the revenue less that cost (not less what was bought);
    // the amounts' axis runs in round steps over them all; the months' names are written whole;
    // the tables take the window's width.
    void stockAndProfitChart_data() {
        // Each column of costs and prices is per dog, paired by position.
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QStringList>("prices"); // empty: not sold
        QTest::addColumn<double>("revenue");     // March's
        QTest::addColumn<double>("costOfSold");
        // Sold for 600 and 500: revenue 1100, the cost of the sold 200+250 = 450, profit 650.
        QTest::newRow("profit") << QStringList{"300", "400", "200", "250"}
                                << QStringList{"", "", "600", "500"} << 1100.0 << 450.0;
        // 1,250 plus 99.50 of revenue against costs of 1,800 and 120 gives a loss of 570.5.
        QTest::newRow("loss") << QStringList{"1,800", "950", "120"}
                              << QStringList{"1,250", "", "99.50"} << 1349.5 << 1920.0;
        // Nothing sold: March's bars are all 0.
        QTest::newRow("nothing sold") << QStringList{"300"} << QStringList{""} << 0.0 << 0.0;
    }

    void stockAndProfitChart() {
        QFETCH(QStringList, costs);
        QFETCH(QStringList, prices);
        QFETCH(double, revenue);
        QFETCH(double, costOfSold);
        // Every dog entered on 2026-02-10.
        std::vector<DogRow> rows;
        for (const QString& cost : costs) {
            DogRow row = sampleDog(QStringLiteral("Dog ") + cost);
            row[core::BuyingCostColumn] = cost;
            row[core::EntryDateColumn] = core::ShortDateText(QDate(2026, 2, 10));
            rows.push_back(row);
        }
        const std::vector<qint64> dogs = addDogs(folder(), rows);
        for (size_t i = 0; i < dogs.size(); ++i) {
            // An empty price means the dog is not sold.
            if (!prices[int(i)].isEmpty()) {
                sell(dogs[i], prices[int(i)], QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
            }
        }
        // The clock is set to the end of March, so March is the chart's last month.
        h->clock.now = QDateTime(QDate(2026, 3, 31), QTime(18, 0));
        QStringList names;
        QList<QList<double>> values;
        QStringList categories;
        QString categoriesTitle;
        // The amounts' axis, its lowest and highest value and its tick count.
        double low = 0;
        double high = 0;
        int ticks = 0;
        QStringList texts;
        QList<int> unfilled; // per table: the width its columns leave empty
        // Read in the dialog before it closes.
        inWindow("MenStock", QStringLiteral("StockAndProfitDialog"), [&](QDialog* d) {
            auto* view = d->findChild<QChartView*>(QStringLiteral("MonthsChart"));
            auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
            // The three bar sets in their order, with each value of each.
            for (QBarSet* set : series->barSets()) {
                names << set->label();
                QList<double> shown;
                for (int i = 0; i < set->count(); ++i) {
                    shown << set->at(i);
                }
                values << shown;
            }
            auto* months =
                qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
            // The months' names as the axis holds them, and its title.
            categories = months->categories();
            categoriesTitle = months->titleText();
            // The vertical axis is the amounts' axis.
            auto* amounts = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
            low = amounts->min();
            high = amounts->max();
            ticks = amounts->tickCount();
            // The texts the chart draws once laid out, used below for the labels.
            texts = chartTexts(view);
            for (const char* name : {"Months", "Breeds"}) {
                auto* table = d->findChild<QTableWidget*>(QString::fromLatin1(name));
                // The width the table's columns leave empty in its viewport. 0 means the columns
                // take the whole width.
                unfilled << table->viewport()->width() - table->horizontalHeader()->length();
            }
        });
        // The three figures in this order.
        QCOMPARE(names, QStringList({QStringLiteral("Revenue"), QStringLiteral("Cost of dogs sold"),
                                     QStringLiteral("Profit")}));
        // Twelve months each.
        QCOMPARE(values.size(), 3);
        for (const QList<double>& set : values) {
            QCOMPARE(set.size(), 12);
        }
        // March, the last month; February, when the dogs were bought, sold none.
        QCOMPARE(values[0][11], revenue);
        // March: revenue, then the cost of the dogs sold, then their difference.
        QCOMPARE(values[1][11], costOfSold);
        QCOMPARE(values[2][11], revenue - costOfSold);
        // February, when the dogs were bought: the purchases are not counted as a cost of that
        // month.
        QCOMPARE(values[0][10], 0.0);
        QCOMPARE(values[1][10], 0.0);
        QCOMPARE(values[2][10], 0.0);
        // Each month's profit is its revenue less its cost of dogs sold.
        for (int m = 0; m < 12; ++m) {
            QCOMPARE(values[2][m], values[0][m] - values[1][m]);
        }

        // Round steps: 1, 2 or 5 times a power of ten, from a multiple of the step below every
        // bar to one above, with whole labels.
        QVERIFY(ticks >= 3);
        // The step between ticks. For example, low -1000, high 1500 and 6 ticks give 500.
        const double step = (high - low) / (ticks - 1);
        // The power of ten just below the step. The 1e-9 keeps floor from falling to the lower
        // power when log10 of an exact power of ten comes out slightly under its integer.
        const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        // 500 over a power of 100 gives 5, which passes.
        const double times = step / power;
        QVERIFY2(qFuzzyCompare(times, 1.0) || qFuzzyCompare(times, 2.0) ||
                     qFuzzyCompare(times, 5.0),
                 qPrintable(QString::number(step)));
        // The ends of the axis are multiples of the step.
        QCOMPARE(std::round(low / step) * step, low);
        QCOMPARE(std::round(high / step) * step, high);
        // Low reaches below the loss as well as 0, for the loss row down to -570.5.
        QVERIFY(low <= std::min(0.0, revenue - costOfSold));
        // High reaches the larger of revenue and cost.
        QVERIFY(high >= std::max(revenue, costOfSold));
        // The axis does not overshoot: high stays under twice the largest bar plus a step. In the
        // profit row, high must be below 2200 plus one step.
        QVERIFY2(high < 2 * std::max({1.0, revenue, costOfSold}) + step,
                 qPrintable(QString::number(high)));
        // The labels shown (those that would overlap are left out) are ticks, written whole,
        // the lowest among them.
        const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
        // The values of the labels that read as numbers.
        QList<double> labelled;
        for (const QString& text : texts) {
            bool number = false;
            // Parsed in the locale, so grouping and decimal signs are the locale's. Month names
            // and titles fail to parse and are skipped.
            const double value = QLocale().toDouble(text, &number);
            if (number) {
                // The label is written with exactly the step's decimals: 0 for a step of 1 or
                // more, 1 for a step of 0.5.
                QCOMPARE(text, QLocale().toString(value, 'f', decimals));
                QCOMPARE(std::round(value / step) * step, value);
                labelled << value;
            }
        }
        // At least two labels, the lowest tick among them.
        QVERIFY2(labelled.size() >= 2 && labelled.contains(low),
                 qPrintable(texts.join(QLatin1Char('|'))));

        // The months' names, whole: the twelve months from April 2025 to March 2026.
        QStringList expected;
        // The twelve months from April 2025 to March 2026, in the locale's short stand-alone
        // names.
        for (int m = 0; m < 12; ++m) {
            expected << QLocale().standaloneMonthName(QDate(2025, 4, 1).addMonths(m).month(),
                                                      QLocale::ShortFormat);
        }
        // The axis's categories are exactly those names.
        QCOMPARE(categories, expected);
        // The title carries both years, since the names alone do not.
        QVERIFY2(categoriesTitle.contains(QStringLiteral("2025")) &&
                     categoriesTitle.contains(QStringLiteral("2026")),
                 qPrintable(categoriesTitle));
        // Each name is drawn, not only held by the axis.
        for (const QString& category : categories) {
            QVERIFY2(texts.contains(category),
                     qPrintable(category + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));
        }
        // No drawn text is cut short with three dots or an ellipsis sign.
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(QStringLiteral("...")) && !text.contains(QChar(0x2026)),
                     qPrintable(text));
        }
        // Both tables' columns fill their viewports exactly.
        QCOMPARE(unfilled, QList<int>({0, 0}));
    }

    // The purchases and sales register of March 2026: acquired by the date acquired of the
    // origin details when given, else by the entry date; sold by the day of the sale in local
    // time; both ends of the period included; a deleted dog listed and marked.
    void salesRegister() {
        const QDate feb10(2026, 2, 10);
        // The comments give each dog's part. The names are the dogs' names, and the dates are
        // their entry dates.
        const std::vector<qint64> dogs = dogsEntered({
            {"Acquired first day", feb10},            // 0: acquired 2026-03-01 by its origin
            {"Entered last day", QDate(2026, 3, 31)}, // 1: no origin: its entry date
            {"Sold last evening", feb10},             // 2: sold 2026-03-31 23:30
            {"Sold in April", feb10},                 // 3: sold 2026-04-01 00:10
            {"Entered before", QDate(2026, 2, 28)},   // 4: unsold, entered in February
            {"Sold and deleted", feb10},              // 5: sold 2026-03-05, then deleted
            {"Acquired before", QDate(2026, 3, 5)},   // 6: acquired 2026-02-28 by its origin
            {"Sold at midnight", feb10},              // 7: sold 2026-03-01 00:00
            {"Acquired after", feb10},                // 8: acquired 2026-04-01 by its origin
        });
        // A date acquired in the origin details overrides the entry date.
        records::DogDetails acquiredFirstDay;
        acquiredFirstDay.acquired = QDate(2026, 3, 1);
        acquiredFirstDay.supplier = QStringLiteral("Hill Farm Kennels");
        saveDetails(dogs[0], acquiredFirstDay);
        // The sale that dogs[2] carries in the register: a supplier with a comma and quotes.
        records::DogDetails sold;
        sold.sex = QStringLiteral("Female");
        sold.microchip = QStringLiteral("985112003456789");
        sold.supplier = QStringLiteral("Moor, Kennels \"North\"");
        sold.buyer = QStringLiteral("Cara Lee");
        sold.buyerPhone = QStringLiteral("01904 000000");
        saveDetails(dogs[2], sold);
        // Acquired before March by its origin, although entered in March.
        records::DogDetails before;
        before.acquired = QDate(2026, 2, 28);
        saveDetails(dogs[6], before);
        // Acquired after March by its origin, though entered in February.
        records::DogDetails after;
        after.acquired = QDate(2026, 4, 1);
        saveDetails(dogs[8], after);
        // 23:30 on the last day, still inside March.
        sell(dogs[2], QStringLiteral("1,500"), QDateTime(QDate(2026, 3, 31), QTime(23, 30)));
        sell(dogs[3], QStringLiteral("700"), QDateTime(QDate(2026, 4, 1), QTime(0, 10)));
        // An unreadable price that a spreadsheet would treat as a formula.
        sell(dogs[5], QStringLiteral("=1+2"), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        sell(dogs[7], QStringLiteral("650"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // Deleted after its March sale: listed, but marked.
        removeDog(folder(), dogs[5]);
        // The clock is in mid-March, so the window opens on March.
        h->clock.now = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
        // The chooser's answer is queued before the window opens.
        const QString csv = folder() + QStringLiteral("/march.csv");
        h->saveChooser.answers.push_back(csv);

        // File numbers as the register shows them.
        const auto n = [](qint64 fileNumber) { return QString::number(fileNumber); };
        QVector<QStringList> shown;
        QStringList period;
        inWindow("MenSalesRegister", QStringLiteral("SalesRegisterDialog"), [&](QDialog* d) {
            // This month at first.
            for (const char* name : {"From", "To"}) {
                // The period the window opens with, in ISO form.
                period << d->findChild<QDateEdit*>(QString::fromLatin1(name))
                              ->date()
                              .toString(Qt::ISODate);
            }
            // The rows the window lists, then the export and the print.
            shown = tableRows(d->findChild<QTableView*>(QStringLiteral("Rows")));
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Print...")), Qt::LeftButton);
        });
        // This month, both ends included.
        QCOMPARE(period, QStringList({QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")}));
        // Five rows: acquired on 03-01 by origin, entered on 03-31, sold on 03-31 at 23:30, sold
        // and deleted, and sold at midnight on 03-01. Left out are the April sale, the February
        // entry, and the dogs acquired in February and in April by their origin.
        QCOMPARE(column(shown, 0),
                 QStringList({n(dogs[0]), n(dogs[1]), n(dogs[2]), n(dogs[5]), n(dogs[7])}));
        // Row 2, dogs[2], in every column.
        const QStringList soldRow = shown.value(2);
        QCOMPARE(soldRow,
                 QStringList({n(dogs[2]), QStringLiteral("Sold last evening"),
                              QStringLiteral("Dalmatian"), QStringLiteral("Female"),
                              QStringLiteral("985112003456789"),
                              QStringLiteral("Moor, Kennels \"North\""), core::ShortDateText(feb10),
                              core::AmountText(300), core::ShortDateText(QDate(2026, 3, 31)),
                              QStringLiteral("Cara Lee"), QStringLiteral("01904 000000"),
                              core::AmountText(1500), QString()}));
        // Column 6 is the date acquired: the origin's for row 0 and the entry date for row 1.
        QCOMPARE(shown.value(0).value(6), core::ShortDateText(QDate(2026, 3, 1)));
        // The entry date, 03-31, as the date acquired.
        QCOMPARE(shown.value(1).value(6), core::ShortDateText(QDate(2026, 3, 31)));
        // Only the deleted dog is marked; its unreadable price is shown as typed.
        QCOMPARE(column(shown, 12).filter(QStringLiteral("Deleted")).size(), 1);
        // The deleted dog's remark begins "Deleted ".
        QVERIFY(shown.value(3).value(12).startsWith(QStringLiteral("Deleted ")));
        // Its unreadable price is shown as typed.
        QCOMPARE(shown.value(3).value(11), QStringLiteral("=1+2"));

        // The CSV file, read back as a spreadsheet would.
        QCOMPARE(h->saveChooser.requests.size(), size_t(1));
        // The file name suggested carries the period.
        QVERIFY(h->saveChooser.requests[0].suggested.endsWith(
            QStringLiteral("register-2026-03-01-2026-03-31.csv")));
        // Read back as a spreadsheet would read it.
        const QVector<QStringList> file = csvRows(csv);
        // The header and the five rows.
        QCOMPARE(file.size(), 6);
        // The header, with the byte-order mark at the start of the file, then the return's own
        // columns.
        QCOMPARE(file[0],
                 QStringList({QStringLiteral("BOMFile No."), "Name", "Breed", "Sex", "Microchip",
                              "Supplier", "Acquired on", "Cost", "Sold on", "Buyer", "Buyer phone",
                              "Price", "Deleted", "Returned on", "Refund"}));
        // The same five dogs in the same order.
        QCOMPARE(column(file.mid(1), 0),
                 QStringList({n(dogs[0]), n(dogs[1]), n(dogs[2]), n(dogs[5]), n(dogs[7])}));
        // The sold dog's row with ISO dates and plain numbers, and empty Deleted, Returned on and
        // Refund cells.
        QCOMPARE(file[3],
                 QStringList(
                     {n(dogs[2]), QStringLiteral("Sold last evening"), QStringLiteral("Dalmatian"),
                      QStringLiteral("Female"), QStringLiteral("985112003456789"),
                      QStringLiteral("Moor, Kennels \"North\""), QStringLiteral("2026-02-10"),
                      QStringLiteral("300.00"), QStringLiteral("2026-03-31"),
                      QStringLiteral("Cara Lee"), QStringLiteral("01904 000000"),
                      QStringLiteral("1500.00"), QString(), QString(), QString()}));
        // A price that a spreadsheet would run as a formula is kept as text.
        QCOMPARE(file[4][11], QStringLiteral("'=1+2"));
        // The deleted dog's Deleted cell holds the moment in yyyy-MM-dd HH:mm form.
        QVERIFY(QDateTime::fromString(file[4][12], QStringLiteral("yyyy-MM-dd HH:mm")).isValid());

        // The printout.
        QCOMPARE(h->printDialog.requests, 1);
        // The only print of this test.
        const QString printed = pdfText(h->printDialog.pdfPath(0));
        for (const QString& text :
             {QStringLiteral("Purchases and Sales Register"),
              QStringLiteral("Dogs acquired or sold: 5"), QStringLiteral("Cara Lee"),
              core::AmountText(1500), core::AmountText(650), QStringLiteral("Deleted")}) {
            QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" in ") + printed));
        }
        // The April sale of 700 is not in March's printout.
        QVERIFY(!printed.contains(core::AmountText(700)));
    }

    // Another period typed into "From:" and "To:" reads the register again.
    void salesRegisterOtherPeriod() {
        // "March" is entered on 03-10, "April" on 04-02.
        const std::vector<qint64> dogs =
            dogsEntered({{"March", QDate(2026, 3, 10)}, {"April", QDate(2026, 4, 2)}});
        // March's dog is sold in April.
        sell(dogs[0], QStringLiteral("500"), QDateTime(QDate(2026, 4, 30), QTime(17, 0)));
        // The clock is in March, so the window opens on March.
        h->clock.now = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
        QVector<QStringList> march;
        QVector<QStringList> april;
        inWindow("MenSalesRegister", QStringLiteral("SalesRegisterDialog"), [&](QDialog* d) {
            auto* rows = d->findChild<QTableView*>(QStringLiteral("Rows"));
            // The rows for March.
            march = tableRows(rows);
            // To is set first, so the period never has From after To while it changes.
            d->findChild<QDateEdit*>(QStringLiteral("To"))->setDate(QDate(2026, 4, 30));
            // April.
            d->findChild<QDateEdit*>(QStringLiteral("From"))->setDate(QDate(2026, 4, 1));
            april = tableRows(rows);
        });
        // Only the dog entered in March.
        QCOMPARE(column(march, 1), QStringList{QStringLiteral("March")});
        // A row shows the dog's acquisition and its sale, whichever of them is in the period.
        QCOMPARE(column(march, 8), QStringList{core::ShortDateText(QDate(2026, 4, 30))});
        // In April, March's dog for its sale and April's for its entry.
        QCOMPARE(column(april, 1), QStringList({QStringLiteral("March"), QStringLiteral("April")}));
        // The sale date of 04-30.
        QCOMPARE(april.value(0).value(8), core::ShortDateText(QDate(2026, 4, 30)));
    }

    // A period that cannot be read leaves the window as it was: "Print..." and "Export CSV..."
    // give the rows it lists under their own period, not under the one typed since.
    void periodNotReadKeepsWhatIsListed() {
        // The same two dogs, neither of them sold.
        dogsEntered({{"March", QDate(2026, 3, 10)}, {"April", QDate(2026, 4, 2)}});
        // The window opens on March.
        h->clock.now = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
        // The chooser's answer is queued.
        const QString csv = folder() + QStringLiteral("/register.csv");
        h->saveChooser.answers.push_back(csv);
        QVector<QStringList> before;
        QVector<QStringList> after;
        QString count;
        // Read, break and restore are all done inside the open window.
        inWindow("MenSalesRegister", QStringLiteral("SalesRegisterDialog"), [&](QDialog* d) {
            auto* rows = d->findChild<QTableView*>(QStringLiteral("Rows"));
            // The rows listed for March.
            before = tableRows(rows);
            // The register cannot be read while April is asked for.
            runOnRegister(h->folder.registerPath(),
                          QStringLiteral("ALTER TABLE dog_events RENAME TO dog_events_away"));
            // The period changes while the table is renamed, so reading the register fails.
            d->findChild<QDateEdit*>(QStringLiteral("To"))->setDate(QDate(2026, 4, 30));
            // Restored before the export and the print, so those could read the register again if
            // they tried.
            runOnRegister(h->folder.registerPath(),
                          QStringLiteral("ALTER TABLE dog_events_away RENAME TO dog_events"));
            // Still the rows for March.
            after = tableRows(rows);
            count = d->findChild<QLabel*>(QStringLiteral("Count"))->text();
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Print...")), Qt::LeftButton);
        });
        // A single error message.
        QCOMPARE(h->messageBoxes.texts().size(), 1);
        // It starts with "Unexpected error ".
        QVERIFY2(h->messageBoxes.texts()[0].startsWith(QStringLiteral("Unexpected error ")),
                 qPrintable(h->messageBoxes.texts()[0]));
        // March lists only its own dog.
        QCOMPARE(column(before, 1), QStringList{QStringLiteral("March")});
        // The failed read left the rows as they were.
        QCOMPARE(after, before);
        // The count under them is still March's, 1.
        QCOMPARE(count, QStringLiteral("Dogs acquired or sold: 1"));

        // The export asks once.
        QCOMPARE(h->saveChooser.requests.size(), size_t(1));
        // The file name suggested still carries March's period.
        QVERIFY2(h->saveChooser.requests[0].suggested.endsWith(
                     QStringLiteral("register-2026-03-01-2026-03-31.csv")),
                 qPrintable(h->saveChooser.requests[0].suggested));
        // The exported rows are March's.
        QCOMPARE(column(csvRows(csv).mid(1), 1), QStringList{QStringLiteral("March")});
        QCOMPARE(h->printDialog.requests, 1);
        const QString printed = pdfText(h->printDialog.pdfPath(0));
        // The printed period line for March.
        const QString march = QStringLiteral("From %1 to %2")
                                  .arg(core::ShortDateText(QDate(2026, 3, 1)),
                                       core::ShortDateText(QDate(2026, 3, 31)));
        QVERIFY2(printed.contains(march), qPrintable(march + QStringLiteral(" in ") + printed));
        // The To date typed, 04-30, does not appear in the print.
        QVERIFY2(!printed.contains(core::ShortDateText(QDate(2026, 4, 30))), qPrintable(printed));
    }

    // A dog whose entry date cannot be read is listed in every period with the date as stored,
    // and named under the count; one entered as "2026-03-12" is read.
    void salesRegisterWithEntryDatesOfOtherForms() {
        // Two dogs, one entry date that cannot be read and one in ISO form.
        DogRow odd = sampleDog(QStringLiteral("Odd"));
        // Month 13 makes this no date.
        odd[core::EntryDateColumn] = QStringLiteral("31.13.2026");
        DogRow iso = sampleDog(QStringLiteral("Iso"));
        // An ISO date, which is read.
        iso[core::EntryDateColumn] = QStringLiteral("2026-03-12");
        const std::vector<qint64> dogs = addDogs(folder(), {odd, iso});
        // The window opens on March.
        h->clock.now = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
        const QString csv = folder() + QStringLiteral("/march.csv");
        h->saveChooser.answers.push_back(csv);
        QVector<QStringList> march;
        QVector<QStringList> may;
        QString unread;
        inWindow("MenSalesRegister", QStringLiteral("SalesRegisterDialog"), [&](QDialog* d) {
            auto* rows = d->findChild<QTableView*>(QStringLiteral("Rows"));
            march = tableRows(rows);
            // The label that names the dogs whose dates could not be read.
            unread = d->findChild<QLabel*>(QStringLiteral("Unread"))->text();
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            // To first, so From never comes after To.
            d->findChild<QDateEdit*>(QStringLiteral("To"))->setDate(QDate(2026, 5, 31));
            d->findChild<QDateEdit*>(QStringLiteral("From"))->setDate(QDate(2026, 5, 1));
            may = tableRows(rows);
        });
        // Both dogs are in March's list: Odd because it is listed in every period, Iso because it
        // was entered on 03-12.
        QCOMPARE(column(march, 1), QStringList({QStringLiteral("Odd"), QStringLiteral("Iso")}));
        // Odd's acquired cell is the stored text, and Iso's date is shown in the short form.
        QCOMPARE(column(march, 6), QStringList({QStringLiteral("31.13.2026"),
                                                core::ShortDateText(QDate(2026, 3, 12))}));
        // The unread label names the file number and the date as stored.
        QVERIFY2(unread.contains(QStringLiteral("File_num:%1 date '31.13.2026'").arg(dogs[0])),
                 qPrintable(unread));
        // May lists only Odd.
        QCOMPARE(column(may, 1), QStringList{QStringLiteral("Odd")});
        const QVector<QStringList> file = csvRows(csv);
        // In the CSV, Odd keeps its stored text and Iso is written in ISO form.
        QCOMPARE(column(file.mid(1), 6),
                 QStringList({QStringLiteral("31.13.2026"), QStringLiteral("2026-03-12")}));
    }

    // The dogs in stock with a treatment due within 14 days or past, soonest first; not one due
    // in 15 days, nor a sold or deleted dog's, nor an entry given again since.
    void vaccinationsDue() {
        // The clock and the dates below are counted from this day.
        const QDate today(2026, 3, 15);
        // Six dogs, each entered today, one case each.
        const std::vector<qint64> dogs = dogsEntered({{"In two weeks", today},
                                                      {"Overdue", today},
                                                      {"Fifteen days", today},
                                                      {"Sold", today},
                                                      {"Given again", today},
                                                      {"Deleted", today}});
        // Builds an entry of the kind and product given, with its given and due dates.
        const auto entry = [](const char* kind, const char* product, const QDate& given,
                              const QDate& due) {
            return records::HealthEntry{given,
                                        QString::fromLatin1(kind),
                                        QString::fromLatin1(product),
                                        QStringLiteral("Dr Moss"),
                                        due,
                                        QString()};
        };
        // The date every entry was given, unless one says otherwise.
        const QDate lastYear(2025, 3, 1);
        // Saves only these health entries for the dog.
        const auto healthOf = [&](qint64 fileNumber, std::vector<records::HealthEntry> health) {
            records::DogDetails d;
            d.health = std::move(health);
            saveDetails(fileNumber, d);
        };
        // Due in 14 days: the edge of the window.
        healthOf(dogs[0], {entry("Vaccination", "Rabies", lastYear, today.addDays(14))});
        // A worming 5 days overdue: listed, with 5 in the overdue column.
        healthOf(dogs[1], {entry("Worming", "Drontal", lastYear, today.addDays(-5))});
        // Due in 15 days: outside.
        healthOf(dogs[2], {entry("Vaccination", "Rabies", lastYear, today.addDays(15))});
        // The sold dog.
        healthOf(dogs[3], {entry("Vaccination", "Rabies", lastYear, today.addDays(1))});
        // A DHPP entry due on 03-01 was given again on 03-02 as "dhpp", a product of the same name
        // in another case, so the old entry is not listed. The flea treatment, due in 5 days, is.
        healthOf(dogs[4], {entry("Vaccination", "DHPP", lastYear, QDate(2026, 3, 1)),
                           entry("Flea treatment", "Frontline", lastYear, today.addDays(5)),
                           entry("Vaccination", "dhpp", QDate(2026, 3, 2), QDate(2027, 3, 2))});
        // The deleted dog.
        healthOf(dogs[5], {entry("Vaccination", "Rabies", lastYear, today.addDays(2))});
        // Sold, so out of stock.
        sell(dogs[3], QStringLiteral("600"), QDateTime(today, QTime(10, 0)));
        // Deleted.
        removeDog(folder(), dogs[5]);
        // The clock, this morning.
        h->clock.now = QDateTime(today, QTime(9, 0));
        QVector<QStringList> shown;
        QList<bool> boldRed;
        int within = 0;
        // The table, its markings and the window's number of days.
        inWindow("MenDue", QStringLiteral("VaccinationsDueDialog"), [&](QDialog* d) {
            auto* table = d->findChild<QTableWidget*>(QStringLiteral("Due"));
            shown = tableRows(table);
            boldRed = markedRows(table);
            within = d->findChild<QSpinBox*>(QStringLiteral("WithinDays"))->value();
        });
        // One expected row: the due date, the days overdue, the file number, name, breed, kind,
        // product and date given.
        const auto row = [](const QDate& due, const char* overdue, qint64 fileNumber,
                            const char* name, const char* kind, const char* product) {
            return QStringList{
                core::ShortDateText(due),     QString::fromLatin1(overdue),
                QString::number(fileNumber),  QString::fromLatin1(name),
                QStringLiteral("Dalmatian"),  QString::fromLatin1(kind),
                QString::fromLatin1(product), core::ShortDateText(QDate(2025, 3, 1))};
        };
        // The window opens at 14 days.
        QCOMPARE(within, 14);
        // Three rows, soonest first: 5 days overdue, due in 5 days, due in 14.
        QCOMPARE(
            shown,
            QVector<QStringList>(
                {row(today.addDays(-5), "5", dogs[1], "Overdue", "Worming", "Drontal"),
                 row(today.addDays(5), "", dogs[4], "Given again", "Flea treatment", "Frontline"),
                 row(today.addDays(14), "", dogs[0], "In two weeks", "Vaccination", "Rabies")}));
        // Only the overdue entry is in bold red, all its cells.
        QCOMPARE(boldRed, QList<bool>({true, false, false}));
    }

    // "Due within (days):" lists the entries due by that many days from today, and every entry
    // past due, with the days it is overdue; one due today is not overdue.
    void vaccinationsDueWithin_data() {
        // days typed into the spin box, and the dogs expected, in order.
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("names");
        // Past due by a year and by a day: listed whatever the days.
        const QStringList overdue{QStringLiteral("A year over"), QStringLiteral("A day over")};
        // 0 days: only today and the overdue.
        QTest::newRow("none ahead") << 0 << overdue + QStringList{"Today"};
        // 7 days: today and in a week.
        QTest::newRow("a week") << 7 << overdue + QStringList{"Today", "In a week"};
        // 14 days adds nothing: the next is due in 15.
        QTest::newRow("two weeks") << 14 << overdue + QStringList{"Today", "In a week"};
        // 30 days: in 15 and in 30 days, both ends included.
        QTest::newRow("a month") << 30
                                 << overdue + QStringList{"Today", "In a week", "In 15 days",
                                                          "In 30 days"};
        // 366 days: 200 days ahead as well.
        QTest::newRow("a year") << 366
                                << overdue + QStringList{"Today", "In a week", "In 15 days",
                                                         "In 30 days", "In 200 days"};
    }

    // Seven dogs from dueIn, each with one vaccination due as named.
    void vaccinationsDueWithin() {
        QFETCH(int, days);
        QFETCH(QStringList, names);
        const QDate today(2026, 3, 15);
        // Listed in another order than the one expected, so the window must sort by due date.
        const std::vector<qint64> dogs = dueIn(today, {{"In 30 days", 30},
                                                       {"A year over", -366},
                                                       {"Today", 0},
                                                       {"In 200 days", 200},
                                                       {"In a week", 7},
                                                       {"A day over", -1},
                                                       {"In 15 days", 15}});
        // The clock, this morning.
        h->clock.now = QDateTime(today, QTime(9, 0));
        QVector<QStringList> shown;
        QList<bool> boldRed;
        QString count;
        inWindow("MenDue", QStringLiteral("VaccinationsDueDialog"), [&](QDialog* d) {
            auto* spin = d->findChild<QSpinBox*>(QStringLiteral("WithinDays"));
            // The focus and a full selection, so that typing replaces the value.
            spin->setFocus();
            spin->selectAll();
            // Typed key by key, as a user would.
            QTest::keyClicks(spin, QString::number(days));
            // Tab commits the typed value.
            QTest::keyClick(spin, Qt::Key_Tab);
            QCOMPARE(spin->value(), days);
            auto* table = d->findChild<QTableWidget*>(QStringLiteral("Due"));
            shown = tableRows(table);
            boldRed = markedRows(table);
            count = d->findChild<QLabel*>(QStringLiteral("Count"))->text();
        });
        // Names in due order, overdue first.
        QCOMPARE(column(shown, 3), names);
        // The overdue days for the first three: 366, 1 and none for today.
        QCOMPARE(column(shown, 1).mid(0, 3),
                 QStringList({QStringLiteral("366"), QStringLiteral("1"), QString()}));
        // The two overdue are in bold red, today's entry is not.
        QCOMPARE(boldRed.mid(0, 3), QList<bool>({true, true, false}));
        // Nothing from the third row on is marked.
        QVERIFY(!boldRed.mid(2).contains(true));
        // The count line carries the last day covered and the number listed.
        QCOMPARE(count, QStringLiteral("Due by %1 or past: %2")
                            .arg(core::ShortDateText(today.addDays(days)))
                            .arg(names.size()));
    }

    // "Export CSV..." and "Print..." of the vaccinations due write what the window lists.
    void vaccinationsDueExportedAndPrinted() {
        // Today's date for the dates due below.
        const QDate today(2026, 3, 15);
        // Bella is 12 days overdue, Rex due in 3 days with a comma and quotes in his name, Later
        // due in 40.
        const std::vector<qint64> dogs =
            dueIn(today, {{"Bella", -12}, {"Rex, \"the brave\"", 3}, {"Later", 40}});
        h->clock.now = QDateTime(today, QTime(9, 0));
        const QString csv = folder() + QStringLiteral("/due.csv");
        h->saveChooser.answers.push_back(csv);
        inWindow("MenDue", QStringLiteral("VaccinationsDueDialog"), [&](QDialog* d) {
            // 21 days: Bella and Rex, not Later.
            d->findChild<QSpinBox*>(QStringLiteral("WithinDays"))->setValue(21);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Print...")), Qt::LeftButton);
        });
        QCOMPARE(h->saveChooser.requests.size(), size_t(1));
        // The file name suggested carries today's date.
        QVERIFY(h->saveChooser.requests[0].suggested.endsWith(
            QStringLiteral("vaccinations-due-2026-03-15.csv")));
        const auto n = [](qint64 fileNumber) { return QString::number(fileNumber); };
        // The header with the mark, then Bella and Rex with ISO dates. Rex's name survives its
        // comma and quotes.
        QCOMPARE(csvRows(csv),
                 QVector<QStringList>({{QStringLiteral("BOMNext due"), "Days overdue", "File No.",
                                        "Name", "Breed", "Kind", "Product", "Given on"},
                                       {"2026-03-03", "12", n(dogs[0]), "Bella", "Dalmatian",
                                        "Vaccination", "Rabies", "2025-03-01"},
                                       {"2026-03-18", "", n(dogs[1]), "Rex, \"the brave\"",
                                        "Dalmatian", "Vaccination", "Rabies", "2025-03-01"}}));

        // A single print.
        QCOMPARE(h->printDialog.requests, 1);
        const QString printed = pdfText(h->printDialog.pdfPath(0));
        // The title, the date, the count, the overdue column, then each row's first cells in
        // order.
        for (const QString& text :
             {QStringLiteral("Vaccinations Due"),
              QStringLiteral("As of: ") + core::ShortDateText(today),
              QStringLiteral("Due by %1 or past: 2").arg(core::ShortDateText(today.addDays(21))),
              QStringLiteral("overdue"),
              core::ShortDateText(QDate(2026, 3, 3)) + QStringLiteral(" 12 ") + n(dogs[0]) +
                  QStringLiteral(" Bella"),
              core::ShortDateText(QDate(2026, 3, 18)) + QStringLiteral(" ") + n(dogs[1]) +
                  QStringLiteral(" Rex,")}) {
            QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" in ") + printed));
        }
        // Later, due in 40 days, is not printed.
        QVERIFY(!printed.contains(QStringLiteral("Later")));
    }

    // A double click on an entry opens the dog's details on the Health tab; the list is read
    // again when they close.
    void vaccinationsDueOpensHealthTab() {
        const QDate today(2026, 3, 15);
        // Bella is 2 days overdue and Rex due in 3, so Rex is row 1.
        const std::vector<qint64> dogs = dueIn(today, {{"Bella", -2}, {"Rex", 3}});
        h->clock.now = QDateTime(today, QTime(9, 0));
        QString heading;
        QString tab;
        std::optional<records::DetailsSaved::Outcome> saved;
        QVector<QStringList> after;
        inWindow("MenDue", QStringLiteral("VaccinationsDueDialog"), [&](QDialog* d) {
            auto* table = d->findChild<QTableWidget*>(QStringLiteral("Due"));
            // Set before the double click, since the details window opens from inside the due
            // window.
            onModalNamed(QStringLiteral("DogDetailsDialog"), [&](QWidget* details) {
                {
                    // The heading names Rex by his file number.
                    heading = details->findChild<QLabel*>(QStringLiteral("DetailsHeading"))->text();
                    auto* tabs = details->findChild<QTabWidget*>(QStringLiteral("DetailsTabs"));
                    tab = tabs->tabText(tabs->currentIndex());
                    // Given again while the details are open (at another till).
                    const records::DogDetails asRead =
                        records::ReadDogRecord(folder(), dogs[1])->details;
                    // The same details with a new vaccination given today, written while the
                    // window is open.
                    records::DogDetails given = asRead;
                    given.health.push_back({today, QStringLiteral("Vaccination"),
                                            QStringLiteral("Rabies"), QStringLiteral("Dr Moss"),
                                            today.addYears(1), QString()});
                    // The details as read are passed as the starting point; Saved shows that no
                    // conflict was found.
                    saved = records::SaveDogDetails(folder(), dogs[1], asRead, given).outcome;
                }
                // Closed with no change made through the window.
                static_cast<QDialog*>(details)->reject();
            });
            // A double click: the first click, then the second, which QTest sends as the double.
            const QPoint at = table->visualItemRect(table->item(1, 3)).center();
            // Row 1, Rex, at column 3.
            QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            // Read after the details window closes.
            after = tableRows(table);
        });
        // Rex's details opened.
        QCOMPARE(heading, QStringLiteral("File_num:%1 Rex").arg(dogs[1]));
        QCOMPARE(tab, QStringLiteral("Health"));
        QCOMPARE(saved, std::optional(records::DetailsSaved::Saved));
        // Rex's entry was given again, so only Bella is left.
        QCOMPARE(column(after, 3), QStringList{QStringLiteral("Bella")});
    }

    // "Export CSV..." and "Print..." of the stock and profit: the figures, the amount that could
    // not be read, the twelve months and the breeds.
    void stockAndProfitExportedAndPrinted() {
        const QDate february(2026, 2, 10);
        std::vector<DogRow> rows;
        // "9 hundred" cannot be read as a cost.
        for (const char* cost : {"300", "400", "500", "200", "250", "9 hundred"}) {
            DogRow row = sampleDog(QStringLiteral("Dog ") + cost);
            row[core::BuyingCostColumn] = cost;
            row[core::EntryDateColumn] = core::ShortDateText(february);
            rows.push_back(row);
        }
        // One Beagle, so the breeds table has two rows.
        rows[0][core::BreedColumn] = QStringLiteral("Beagle");
        // Every dog is entered on 2026-02-10.
        const std::vector<qint64> dogs = addDogs(folder(), rows);
        // dogs[3] and dogs[4] are sold in March for 600 and 500.
        sell(dogs[3], QStringLiteral("600"), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        sell(dogs[4], QStringLiteral("500"), QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        // Asking prices for two of the four dogs in stock: the margin still to make on them.
        for (const auto& [dog, asking] : {std::pair{dogs[0], "450"}, std::pair{dogs[1], "1.000"}}) {
            // Only the asking price is given.
            records::DogDetails details;
            // "1.000" is expected to count as 1000 in the 1450 below.
            details.askingPrice = QString::fromLatin1(asking);
            QCOMPARE(records::SaveDogDetails(folder(), dog, {}, details).outcome,
                     records::DetailsSaved::Saved);
        }
        // The clock, the end of March.
        h->clock.now = QDateTime(QDate(2026, 3, 31), QTime(18, 0));
        const QString csv = folder() + QStringLiteral("/stock.csv");
        h->saveChooser.answers.push_back(csv);
        inWindow("MenStock", QStringLiteral("StockAndProfitDialog"), [&](QDialog* d) {
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Print...")), Qt::LeftButton);
        });
        // Read back as a spreadsheet would read it.
        const QVector<QStringList> file = csvRows(csv);
        // The first row whose first cell is first, or an empty row if there is none.
        const auto rowOf = [&](const QString& first) {
            for (const QStringList& row : file) {
                if (row.value(0) == first) {
                    return row;
                }
            }
            return QStringList{};
        };
        // The first row: the date, with the mark at the start of the file.
        QCOMPARE(file.value(0), QStringList({QStringLiteral("BOMAs of"), "2026-03-31"}));
        // Four undeleted dogs are in stock, counting the one with the unreadable cost.
        QCOMPARE(rowOf("Dogs in stock"), QStringList({"Dogs in stock", "4"}));
        // 300+400+500 = 1200, without the cost that cannot be read.
        QCOMPARE(rowOf("Stock value"), QStringList({"Stock value", "1200.00"}));
        // Two with an asking price.
        QCOMPARE(rowOf("Dogs in stock with an asking price"),
                 QStringList({"Dogs in stock with an asking price", "2"}));
        // 450 + 1000 = 1450.
        QCOMPARE(rowOf("Their asking prices"), QStringList({"Their asking prices", "1450.00"}));
        // Their costs, 300+400 = 700.
        QCOMPARE(rowOf("Their costs"), QStringList({"Their costs", "700.00"}));
        // 1450 - 700 = 750.
        QCOMPARE(rowOf("Margin still to make"), QStringList({"Margin still to make", "750.00"}));
        // The other two: 500 and the unreadable one.
        QCOMPARE(rowOf("Dogs in stock without an asking price"),
                 QStringList({"Dogs in stock without an asking price", "2"}));
        // One amount that could not be read.
        QCOMPARE(rowOf("Amounts and dates that could not be read"),
                 QStringList({"Amounts and dates that could not be read", "1"}));
        // Listed on its own row with an empty first cell.
        QVERIFY(file.contains(
            QStringList({QString(), QStringLiteral("File_num:%1 cost '9 hundred'").arg(dogs[5])})));
        // The months table's header.
        QCOMPARE(rowOf("Month"), QStringList({"Month", "Bought", "Cost", "Sold", "Revenue",
                                              "Cost of dogs sold", "Profit"}));
        // February: 6 bought for 300+400+500+200+250 = 1650.
        QCOMPARE(rowOf("2026-02"),
                 QStringList({"2026-02", "6", "1650.00", "0", "0.00", "0.00", "0.00"}));
        // March: 2 sold for 600+500 = 1100, at a cost of 200+250 = 450, profit 650.
        QCOMPARE(rowOf("2026-03"),
                 QStringList({"2026-03", "0", "0.00", "2", "1100.00", "450.00", "650.00"}));
        // The first of the twelve months, empty.
        QCOMPARE(rowOf("2025-04"),
                 QStringList({"2025-04", "0", "0.00", "0", "0.00", "0.00", "0.00"}));
        QCOMPARE(rowOf("Breed"), QStringList({"Breed", "Bought", "Cost", "Sold", "Revenue",
                                              "Cost of dogs sold", "Profit"}));
        // Beagle: 1 dog for 300, none sold.
        QCOMPARE(rowOf("Beagle"),
                 QStringList({"Beagle", "1", "300.00", "0", "0.00", "0.00", "0.00"}));
        // The Dalmatians: 5 dogs, 400+500+200+250 = 1350, and the same March sales.
        QCOMPARE(rowOf("Dalmatian"),
                 QStringList({"Dalmatian", "5", "1350.00", "2", "1100.00", "450.00", "650.00"}));

        // A single print.
        QCOMPARE(h->printDialog.requests, 1);
        const QString printed = pdfText(h->printDialog.pdfPath(0));
        // The printed figures, with the margin written out, the unread cost and the breeds.
        for (const QString& text :
             {QStringLiteral("As of: ") + core::ShortDateText(QDate(2026, 3, 31)),
              QStringLiteral("Dogs in stock: 4"),
              QStringLiteral("Stock value: ") + core::AmountText(1200),
              QStringLiteral("Margin still to make: %1 (asking prices %2 less costs %3 of 2 dogs)")
                  .arg(core::AmountText(750), core::AmountText(1450), core::AmountText(700)),
              QStringLiteral("Dogs in stock without an asking price: 2"),
              QStringLiteral("File_num:%1 cost '9 hundred'").arg(dogs[5]),
              QStringLiteral("By breed"), QStringLiteral("Beagle"), core::AmountText(650)}) {
            QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" in ") + printed));
        }
    }

    // What each window of the menu shows, prints and exports is one value, for the awkward values
    // of a register: the window's tables are the printed tables, its lines are printed, the
    // printout is that value's and the CSV file, read back as a spreadsheet would, its rows.
    void printedAndExportedAsShown_data() {
        // The menu action, the window it opens and the awkward texts it must show.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("awkward"); // texts the window shows, printed and exported
        // Zoë, her supplier, Rex's unreadable cost, his return with the €1000 refund and his
        // buyer.
        QTest::newRow("purchases and sales register")
            << "MenSalesRegister"
            << "SalesRegisterDialog"
            << QStringList{QStringLiteral("Zoë, \"the bold\""),
                           QStringLiteral("Hôtel, \"Canin\" <Nord>"), QStringLiteral("9 hundred"),
                           QStringLiteral("Returned %1, %2 refunded")
                               .arg(core::ShortDateText(QDate(2026, 3, 20)),
                                    core::MoneyText(1000, QStringLiteral("€"))),
                           QStringLiteral("Åsa Öberg")};
        // The breed, the unread cost, and the stock value: 450, Zoë's cost, since Rex's cannot be
        // read.
        QTest::newRow("stock and profit")
            << "MenStock"
            << "StockAndProfitDialog"
            << QStringList{QStringLiteral("Épagneul Breton"), QStringLiteral("cost '9 hundred'"),
                           core::MoneyText(450, QStringLiteral("€"))};
        // Zoë's overdue vaccination, its product and her breed.
        QTest::newRow("vaccinations due")
            << "MenDue"
            << "VaccinationsDueDialog"
            << QStringList{QStringLiteral("Zoë, \"the bold\""), QStringLiteral("Nobivac® L4"),
                           QStringLiteral("Épagneul Breton")};
    }
    // A window, its printout and its CSV compared.
    void printedAndExportedAsShown() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QStringList, awkward);
        // The register of awkward values.
        awkwardRegister();
        const QString csv = folder() + QStringLiteral("/report.csv");
        h->saveChooser.answers.push_back(csv);
        // Each table read in the window.
        std::vector<QVector<QStringList>> shown; // each table of the window, row headers first
        std::vector<QStringList> headings;       // each table's, after the row headers
        QStringList lines;                       // the lines the window shows over its tables
        // The value the report gives its print.
        reporting::Printout printout;
        QList<QStringList> csvValue;
        // An object name for action().
        const QByteArray name = action.toLatin1();
        inWindow(name.constData(), dialog, [&](QDialog* d) {
            // Every table view of the window.
            for (QTableView* view : d->findChildren<QTableView*>()) {
                QVector<QStringList> rows = tableRows(view);
                // When the row headers are visible, they become each row's first cell, as the
                // printed table has them.
                if (!view->verticalHeader()->isHidden()) {
                    for (int r = 0; r < rows.size(); ++r) {
                        rows[r].prepend(view->model()->headerData(r, Qt::Vertical).toString());
                    }
                }
                shown.push_back(rows);
                QStringList columns;
                // The headings of the columns.
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    columns << view->model()->headerData(c, Qt::Horizontal).toString();
                }
                headings.push_back(columns);
            }
            // Labels without a buddy that are visible and not empty: the window's lines.
            for (QLabel* label : d->findChildren<QLabel*>()) {
                // A label with a buddy is a field's caption, not a line.
                if (label->isVisibleTo(d) && !label->buddy() && !label->text().isEmpty()) {
                    lines << label->text();
                }
            }
            // The texts of the list widgets.
            for (QListWidget* list : d->findChildren<QListWidget*>()) {
                for (int i = 0; i < list->count(); ++i) {
                    lines << list->item(i)->text();
                }
            }
            // The report value of the window's own kind.
            if (auto* w = dynamic_cast<reports::SalesRegisterWindow*>(d)) {
                printout = w->report().printout();
                csvValue = w->report().csvRows();
            } else if (auto* w = dynamic_cast<reports::StockWindow*>(d)) {
                printout = w->report().printout();
                csvValue = w->report().csvRows();
            } else if (auto* w = dynamic_cast<reports::DueWindow*>(d)) {
                printout = w->report().printout();
                csvValue = w->report().csvRows();
            }
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Export CSV...")), Qt::LeftButton);
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Print...")), Qt::LeftButton);
        });

        // The printed tables are the window's, their headings too; its lines are printed.
        QCOMPARE(int(shown.size()), int(printout.tables.size()));
        // As many tables printed as shown, each with its rows.
        for (size_t t = 0; t < shown.size(); ++t) {
            QVERIFY(!shown[t].isEmpty());
            // The rows are compared cell for cell.
            QCOMPARE(QList<QStringList>(shown[t].begin(), shown[t].end()), printout.tables[t].rows);
            const QStringList& columns = printout.tables[t].columns;
            // A heading for each cell of the row.
            QCOMPARE(columns.size(), shown[t].value(0).size());
            // The last headings, after the row header's, are the window's.
            QCOMPARE(columns.mid(columns.size() - headings[t].size()), headings[t]);
        }
        // Every line is printed.
        for (const QString& line : lines) {
            QVERIFY2(printout.lines.contains(line), qPrintable(line));
        }
        // Everything the window shows, joined.
        QString texts = lines.join(QLatin1Char('\n'));
        for (const QVector<QStringList>& rows : shown) {
            for (const QStringList& row : rows) {
                texts += QLatin1Char('\n') + row.join(QLatin1Char('\n'));
            }
        }
        // Each awkward text is shown.
        for (const QString& text : awkward) {
            QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" in ") + texts));
        }

        // What was printed is that printout.
        QCOMPARE(h->printDialog.requests, 1);
        // A printer set up like the report's own.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(printout.title);
        // The printout's orientation.
        printer.setPageOrientation(printout.landscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString expected = h->printDialog.pdfPath(100);
        printer.setOutputFileName(expected);
        // The printout printed again.
        reports::PrintReport(reporting::PrintedHtml(printout), printer);
        // The window's printout.
        const QString printed = pdfText(h->printDialog.pdfPath(0));
        // Their texts are identical.
        QCOMPARE(printed, pdfText(expected));
        QVERIFY(!printed.isEmpty());

        // The CSV file holds the value's rows, the awkward texts whole in their cells.
        QVector<QStringList> file = csvRows(csv);
        // The file starts with the mark.
        QVERIFY(!file.isEmpty() && file[0].value(0).startsWith(QStringLiteral("BOM")));
        // Drops the three-letter marker.
        file[0][0] = file[0][0].mid(3);
        // The file is the value's rows.
        QCOMPARE(QList<QStringList>(file.begin(), file.end()), csvValue);
        // Each awkward text is whole in one cell.
        for (const QString& text : awkward) {
            // Any cell of any row.
            const bool inCell = std::any_of(file.begin(), file.end(), [&](const QStringList& row) {
                return std::any_of(row.begin(), row.end(),
                                   [&](const QString& cell) { return cell.contains(text); });
            });
            // Amounts are written as plain numbers, and the return in columns of its own.
            if (!text.contains(QStringLiteral("€")) &&
                !text.startsWith(QStringLiteral("Returned"))) {
                // Checked for the texts without euro and not about the return.
                QVERIFY2(inCell, qPrintable(text));
            }
        }
    }

    // Each window of the menu opens at a size that lays its table out to the window's width,
    // with nothing to scroll sideways; closed at another size, it opens at that size again.
    void windowsFitTheirTablesAndKeepTheirSize_data() {
        // The table to measure, or empty for none.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("place");
        // The register's rows.
        QTest::newRow("purchases and sales register") << "MenSalesRegister"
                                                      << "SalesRegisterDialog"
                                                      << "Rows"
                                                      << "salesregister";
        // The months table.
        QTest::newRow("stock and profit by month") << "MenStock"
                                                   << "StockAndProfitDialog"
                                                   << "Months"
                                                   << "stock";
        // The breeds table.
        QTest::newRow("stock and profit by breed") << "MenStock"
                                                   << "StockAndProfitDialog"
                                                   << "Breeds"
                                                   << "stock";
        QTest::newRow("vaccinations due") << "MenDue"
                                          << "VaccinationsDueDialog"
                                          << "Due"
                                          << "due";
        // No table to measure.
        QTest::newRow("shop details") << "MenShop"
                                      << "ShopDetailsDialog" << QString() << "shop";
    }
    // A window's size, opened, resized and opened again.
    void windowsFitTheirTablesAndKeepTheirSize() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QString, table);
        QFETCH(QString, place);
        const QDate today(2026, 3, 15);
        // Three dogs: Bartholomew with a long name, Rex sold, Bella.
        const std::vector<qint64> dogs = dogsEntered(
            {{"Bartholomew", today.addDays(-3)}, {"Rex", today.addDays(-40)}, {"Bella", today}});
        // Long values to widen the columns.
        records::DogDetails details;
        details.supplier = QStringLiteral("Meadowbank Kennels");
        details.microchip = QStringLiteral("276098106543210");
        details.health = {{QDate(2025, 3, 1), QStringLiteral("Vaccination"),
                           QStringLiteral("Nobivac DHPPi"), QStringLiteral("Dr Moss"),
                           today.addDays(3), QString()}};
        saveDetails(dogs[0], details);
        // Rex sold today.
        sell(dogs[1], QStringLiteral("600"), QDateTime(today, QTime(10, 0)));
        // The clock, this morning.
        h->clock.now = QDateTime(today, QTime(9, 0));

        // An object name for action().
        const QByteArray name = action.toLatin1();
        // The size it opens at.
        QSize opened;
        int length = -1;
        // Different start values, so the check fails if they are not read.
        int room = -2;
        bool scrolls = true;
        inWindow(name.constData(), dialog, [&](QDialog* d) {
            // Laid out first.
            QCoreApplication::processEvents();
            opened = d->size();
            // The table's width against its viewport's.
            if (!table.isEmpty()) {
                auto* view = d->findChild<QTableView*>(table);
                QVERIFY(view);
                length = view->horizontalHeader()->length();
                room = view->viewport()->width();
                scrolls = view->horizontalScrollBar()->isVisible();
            }
            // Resized before closing.
            d->resize(opened + QSize(-30, 20));
            QCoreApplication::processEvents();
        });
        // Only for windows with a table.
        if (!table.isEmpty()) {
            // The columns fill the viewport exactly.
            QCOMPARE(length, room);
            QVERIFY(!scrolls);
        }
        // The window's place was recorded under its key.
        QVERIFY(h->windowPlaces.places.contains(place));
        QSize again;
        // Opened again.
        inWindow(name.constData(), dialog, [&](QDialog* d) { again = d->size(); });
        // It opens at the size it was closed at.
        QCOMPARE(again, opened + QSize(-30, 20));
    }
};

// Runs every slot in order.
QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"
