// "Dog List...": the list window over the real window, on each store: search as typed over
// every name of a dog ignoring case and accents, exact names first, the stock filter, sorting by
// a header, the footer, and a row leading to the browse panel's report and its sale.

#include "support/Harness.h"
#include "support/Modal.h"

#include "core/Amount.h"
#include "doglist/DogListWindow.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Shop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace testing_support;
using doglist::DogListWindow;

namespace {

// One sample dog as the tests enter it: the cost stays as typed text, and only one dog has a
// microchip and a buyer.
struct Dog {
    QString name, breed, country, cost, microchip, buyer;
};

// The dogs are entered in this order and get file numbers 1 to 5, which later checks compare
// against. The names give two "Rex", "BERNIE" and "bern" differing in case, and an accented "Zoé".
// The breeds spell Münsterländer with and without umlauts. The costs mix notations: "1.500" and
// "250,50" are read as 1500 and 250.5, while "ask" is no amount at all.
const std::vector<Dog> Dogs{
    {"BERNIE", "Poodle", "France", "1.500", "", ""},
    {"Rex", "Bernese", "Switzerland", "250,50", "", ""},
    {"Zoé", "Kleiner Münsterländer", "Germany", "300", "276098106543210", "Anna Kowalski"},
    {"bern", "Beagle", "England", "100", "", ""},
    {"Rex", "Munsterlander", "Germany", "ask", "", ""},
};

// A PDF file's text as poppler's pdftotext gives it, every run of white space one blank.
QString pdfText(const QString& pdf) {
    QProcess process;
    // "-layout" keeps the page's columns side by side; "-" sends the text to standard output, so
    // no file is written.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A run that takes longer than sixty seconds, or that exits with a non-zero code, is thrown as
    // std::runtime_error rather than returning partial text.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        throw std::runtime_error("pdftotext failed");
    }
    // Collapsing the layout's spacing lets a phrase checked with contains() match however widely
    // pdftotext spaced its words.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// Each test function starts from a fresh harness holding the five dogs, with the list window
// already open; helpers read the list through the table's model, so checks see rows as filtered
// and sorted.
class DogListTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init() and dropped by cleanup() for every test function, so no register, shop or
    // window state carries over.
    std::unique_ptr<Harness> h;
    // Found as a child of the harness's form, so it lives only as long as that form; it is not
    // owned here.
    DogListWindow* w = nullptr;

    QString folder() const { return h->folder.path(); }

    // Adds the dogs in one call and then saves details only for those that have a microchip. This
    // relies on the file numbers coming back in the same order as Dogs.
    void addTheDogs() {
        std::vector<DogRow> rows;
        for (const Dog& dog : Dogs) {
            // Starts from the harness's sample row and overwrites three register fields: cost in
            // 4, breed in 9 and country in 11.
            DogRow row = sampleDog(dog.name);
            row[4] = dog.cost;
            row[9] = dog.breed;
            row[11] = dog.country;
            rows.push_back(row);
        }
        // One file number per row, in the order given, so numbers[i] belongs to Dogs[i].
        const std::vector<qint64> numbers = addDogs(folder(), rows);
        for (std::size_t i = 0; i < Dogs.size(); ++i) {
            // Only Zoé has a microchip, so she is the only dog that gets a microchip and a buyer.
            if (Dogs[i].microchip.isEmpty()) {
                continue;
            }
            records::DogDetails details;
            details.microchip = Dogs[i].microchip;
            details.buyer = Dogs[i].buyer;
            // A default DogDetails is passed as the earlier state, since the dog was just added;
            // askingPricesShown instead passes the details as read.
            QCOMPARE(records::SaveDogDetails(folder(), numbers[i], records::DogDetails(), details)
                         .outcome,
                     records::DetailsSaved::Saved);
        }
    }

    void openList() {
        // The list is reached the way a user reaches it, through the menu action with object name
        // "MenDogList".
        QAction* menuItem = h->form->findChild<QAction*>(QStringLiteral("MenDogList"));
        QVERIFY(menuItem);
        menuItem->trigger();
        // The window is looked up by its object name after the trigger. If the menu created none,
        // w stays null and QVERIFY ends the test.
        w = h->form->findChild<DogListWindow*>(QStringLiteral("DogList"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // Clears the box first with select-all and Delete, so each call searches for text alone and
    // not for text appended to the last search.
    void type(const QString& text) {
        w->searchBox()->selectAll();
        QTest::keyClick(w->searchBox(), Qt::Key_Delete);
        // One key at a time, as typed; a letter the test's keyboard has no key for comes as
        // the text of a key press.
        for (const QChar c : text) {
            // QTest can press keys only for ASCII characters; anything above 127, such as "é" or
            // "ü", is sent as a key press carrying just the text.
            if (c.unicode() < 128) {
                QTest::keyClick(w->searchBox(), c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w->searchBox(), &press);
            }
        }
    }

    // A plain number with two decimals in the default locale, with no currency sign; the footer
    // labels in opensBesideTheWindow are compared against this form.
    static QString amount(double value) { return QLocale().toString(value, 'f', 2); }
    // An amount in the locale's currency, as the list writes amounts.
    static QString money(double value) { return core::MoneyText(value, QString()); }

    // Picks the filter by its visible text. A text that is not in the box gives index -1, which
    // leaves no entry chosen.
    void show(const QString& choice) {
        QComboBox* box = w->showBox();
        box->setCurrentIndex(box->findText(choice));
    }

    // Reads every row of column c as shown, so the result follows the search, the stock filter and
    // any header sort. Rows not yet fetched are not included.
    QStringList column(int c) const {
        QStringList cells;
        QAbstractItemModel* model = w->table()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            cells << model->index(r, c).data().toString();
        }
        return cells;
    }

    // Uses the name column, so a click at its centre lands on the row's name cell.
    QRect rowRect(int row) const {
        return w->table()->visualRect(w->table()->model()->index(row, 1));
    }

    // Clicks the middle of the header section in viewport coordinates, which works even when the
    // header has been scrolled sideways.
    void clickHeader(int section) {
        QHeaderView* header = w->table()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // Harness first, then the dogs, then the list, so the list reads all five dogs when it opens.
    void init() {
        h = std::make_unique<Harness>();
        addTheDogs();
        openList();
    }
    void cleanup() {
        // w points into the harness's form, so it is cleared before the harness is destroyed and
        // can never dangle into the next test.
        w = nullptr;
        h.reset();
    }

    // A fresh list shows the "In stock" filter; no dog has been sold yet, so all five appear.
    void opensBesideTheWindow() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Dog List"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QVERIFY(w->isWindow());
        QCOMPARE(w->showBox()->currentText(), QStringLiteral("In stock"));
        QStringList headings;
        for (int c = 0; c < w->table()->model()->columnCount(); ++c) {
            headings << w->table()->model()->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(headings, (QStringList{"File No.", "Name", "Breed", "Sex", "Born", "Microchip",
                                        "Status", "Cost", "Price", "Asking price", "Entered",
                                        "Sold on", "Supplier", "Buyer"}));
        // Unsorted, the rows stay in file-number order, so "bern" (file 4) comes after "Zoé" even
        // though it is shorter.
        QCOMPARE(column(1), (QStringList{"BERNIE", "Rex", "Zoé", "bern", "Rex"}));
        // Column 6 is the status column; every dog is still unsold.
        QCOMPARE(column(6), QStringList(5, QStringLiteral("In stock")));
        QCOMPARE(w->countLabel()->text(), QStringLiteral("5 dogs"));
        // "1.500" + "250,50" + "300" + "100"; "ask" is no amount and is said so.
        QCOMPARE(
            w->valueLabel()->text(),
            QStringLiteral("stock value %1 (1 costs not read as amounts)").arg(amount(2150.5)));
        // No asking price given yet.
        QCOMPARE(w->askingValueLabel()->text(),
                 QStringLiteral("at asking price %1 (5 without an asking price)").arg(amount(0)));
    }

    // The asking prices in their column and beside the stock value the stock's value at asking
    // price, following a change when the list is read again; the list is not sorted by them.
    void askingPricesShown() {
        // Reads the dog, changes only its asking price and saves with the details as read as the
        // earlier state; the save must report Saved.
        const auto ask = [&](qint64 fileNumber, const QString& price) {
            const records::DogDetails asRead =
                records::ReadDogRecord(folder(), fileNumber)->details;
            records::DogDetails details = asRead;
            details.askingPrice = price;
            QCOMPARE(records::SaveDogDetails(folder(), fileNumber, asRead, details).outcome,
                     records::DetailsSaved::Saved);
        };
        // 2400 + 950.5 = 3350.5 at asking price; the other three dogs, files 2, 4 and 5, have
        // none.
        ask(1, QStringLiteral("2.400"));
        ask(3, QStringLiteral("950,50"));
        // The list shows no change until Refresh reads the register again.
        QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
        const int asking = int(records::ListColumn::AskingPrice);
        // Asking prices appear as money in the locale's currency, while dogs without one show an
        // empty cell.
        QCOMPARE(column(asking), (QStringList{money(2400), "", money(950.5), "", ""}));
        QCOMPARE(
            w->askingValueLabel()->text(),
            QStringLiteral("at asking price %1 (3 without an asking price)").arg(money(3350.5)));
        // The amounts in this column are right-aligned like numbers.
        QCOMPARE(w->table()->model()->index(0, asking).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        // Sold: no longer part of the stock's value.
        {
            // Writing a sale price into field 14 marks file 3 as sold, so it leaves the stock
            // view.
            records::DogTable table;
            records::OpenDogTable(table, folder());
            QVERIFY(table.MoveToFileNumber(3));
            table.SetField(14, QStringLiteral("900"));
            table.Update();
            records::CloseDogTable(table);
        }
        QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
        // Only file 1 now has an asking price, giving 2400. Files 2, 4 and 5 still have none, so
        // the count stays at 3.
        QCOMPARE(w->askingValueLabel()->text(),
                 QStringLiteral("at asking price %1 (3 without an asking price)").arg(money(2400)));
        // A click on its header leaves the list in file-number order.
        clickHeader(asking);
        // File 3, now sold, is gone from the in-stock rows. The sort indicator stays on "File
        // No.", section 0.
        QCOMPARE(column(0), (QStringList{"1", "2", "4", "5"}));
        QCOMPARE(w->table()->horizontalHeader()->sortIndicatorSection(), 0);
        clickHeader(7); // "Cost" still sorts
        // Ascending by cost read as amounts: 100, 250.5, 1500, with "ask" last because it is not
        // an amount.
        QCOMPARE(column(7), (QStringList{money(100), money(250.5), money(1500), "ask"}));
    }

    // The costs as amounts in the shop's currency, in the locale's form; a cost that is no amount
    // as typed, the typed text kept in the register. The symbol is read again with "Refresh".
    void costsInTheShopsCurrency_data() {
        // Each row gives the default locale, the shop's currency symbol (empty means none), the
        // expected cost column and the expected stock value.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QString>("value");
        // QLocale puts a no-break space between a German amount and its currency sign, so the
        // expected texts build it explicitly.
        const QString nbsp = QStringLiteral("\u00a0");
        QTest::newRow("English, the shop's pound")
            << "en_GB" << QStringLiteral("£")
            << QStringList{"£1,500.00", "£250.50", "£300.00", "£100.00", "ask"}
            << QStringLiteral("£2,150.50");
        // Appends the euro sign after a no-break space, which is the de_DE form for amounts in the
        // locale's own currency.
        const auto euros = [&](const char* amount) {
            return QString::fromLatin1(amount) + nbsp + QStringLiteral("€");
        };
        // No shop symbol here, so the amounts take the locale's currency, the euro.
        QTest::newRow("German, the locale's euro")
            << "de_DE" << QString()
            << QStringList{euros("1.500,00"), euros("250,50"), euros("300,00"), euros("100,00"),
                           "ask"}
            << euros("2.150,50");
        QTest::newRow("German, the shop's franc")
            << "de_DE" << QStringLiteral("CHF")
            << QStringList{"1.500,00" + nbsp + "CHF", "250,50" + nbsp + "CHF",
                           "300,00" + nbsp + "CHF", "100,00" + nbsp + "CHF", "ask"}
            << "2.150,50" + nbsp + "CHF";
    }

    void costsInTheShopsCurrency() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(QStringList, costs);
        QFETCH(QString, value);
        // The default locale is process-wide. The scope guard puts it back even if a QCOMPARE
        // returns early, so later tests see the locale they started with.
        const QLocale before;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale(locale));
        records::ShopDetails shop;
        shop.name = QStringLiteral("Paws and Tails");
        shop.currency = symbol;
        // The currency symbol is read from the shop's saved details, so the list must be refreshed
        // to pick it up.
        records::SaveShopDetails(folder(), shop);
        QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
        QCOMPARE(column(7), costs);
        QCOMPARE(w->valueLabel()->text(),
                 QStringLiteral("stock value %1 (1 costs not read as amounts)").arg(value));
        // Sorted by cost as amounts; the register keeps the costs as typed.
        clickHeader(7);
        // Ascending by cost read as amounts: bern 100, Rex 250.5, Zoé 300, BERNIE 1500, and the
        // unreadable "ask" last.
        QCOMPARE(column(1), (QStringList{"bern", "Rex", "Zoé", "BERNIE", "Rex"}));
        records::DogTable table;
        records::OpenDogTable(table, folder());
        QStringList typed;
        // Reads field 4 straight from the register, by file number, to show that formatting in the
        // list never rewrote the typed costs.
        for (qint64 fileNumber = 1; fileNumber <= 5; ++fileNumber) {
            QVERIFY(table.MoveToFileNumber(fileNumber));
            typed << table.FieldText(4);
        }
        records::CloseDogTable(table);
        QCOMPARE(typed, (QStringList{"1.500", "250,50", "300", "100", "ask"}));
    }

    void searchesAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // "bern" matches bern exactly, BERNIE by prefix and the first Rex by its breed "Bernese".
        // The exact name comes first.
        QTest::newRow("part, exact name first") << "bern" << QStringList{"bern", "BERNIE", "Rex"};
        QTest::newRow("capitals") << "BERN" << QStringList{"bern", "BERNIE", "Rex"};
        // The search folds accents, so the plain spelling finds Zoé's "Kleiner Münsterländer" as
        // well as Rex's "Munsterlander".
        QTest::newRow("plain letters find accents") << "munsterlander" << QStringList{"Zoé", "Rex"};
        QTest::newRow("accents find plain letters") << "Münsterländer" << QStringList{"Zoé", "Rex"};
        QTest::newRow("zoe") << "zoe" << QStringList{"Zoé"};
        // Every word must match the same dog: "bernese" and "switz" both hold only for file 2. In
        // the next row, the two words belong to different dogs, so nothing is found.
        QTest::newRow("several words") << "bernese switz" << QStringList{"Rex"};
        QTest::newRow("words in no one dog") << "bernese germany" << QStringList{};
        // Digits from the middle of Zoé's microchip are enough, so the microchip is matched as a
        // substring.
        QTest::newRow("microchip digits") << "981065" << QStringList{"Zoé"};
        QTest::newRow("buyer's surname") << "KOWALSKI" << QStringList{"Zoé"};
        QTest::newRow("nothing found") << "xyz" << QStringList{};
    }

    void searchesAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        // Typed one key at a time, so the list narrows as it would for each key press.
        type(typed);
        QCOMPARE(column(1), names);
        // The footer counts the rows found, not the whole register.
        QCOMPARE(w->countLabel()->text(), QStringLiteral("%1 dogs").arg(names.size()));
    }

    void filtersSortsAndFollowsChanges() {
        // Sell two dogs in the main window's register, then look again.
        {
            // Sells files 1, 4 and 3 with prices in different notations: "1,500" is read as 1500,
            // "90.50" as 90.5 and "250" as 250.
            records::DogTable table;
            records::OpenDogTable(table, folder());
            QVERIFY(table.MoveToFileNumber(1));
            table.SetField(14, QStringLiteral("1,500"));
            table.Update();
            QVERIFY(table.MoveToFileNumber(4));
            table.SetField(14, QStringLiteral("90.50"));
            table.Update();
            QVERIFY(table.MoveToFileNumber(3));
            table.SetField(14, QStringLiteral("250"));
            table.Update();
            records::CloseDogTable(table);
        }
        // Before Refresh, the list still shows what it read when it opened.
        QCOMPARE(column(1), (QStringList{"BERNIE", "Rex", "Zoé", "bern", "Rex"}));
        QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
        // Only files 2 and 5, both named Rex, remain in stock. Their value is 250.5 from "250,50",
        // and "ask" is the one cost that cannot be read.
        QCOMPARE(column(1), (QStringList{"Rex", "Rex"}));
        QCOMPARE(w->valueLabel()->text(),
                 QStringLiteral("stock value %1 (1 costs not read as amounts)").arg(amount(250.5)));
        show(QStringLiteral("Sold"));
        // The sold filter shows exactly the three dogs sold above, in file-number order.
        QCOMPARE(column(0), (QStringList{"1", "3", "4"}));
        QCOMPARE(column(6), QStringList(3, QStringLiteral("Sold")));
        QCOMPARE(w->countLabel()->text(), QStringLiteral("3 dogs"));
        // Sorted as amounts, 90.5 comes before 250 and 1500; sorted as text, "1,500" would come
        // before "250".
        clickHeader(8); // "Price": as amounts, not as texts
        QCOMPARE(column(8), (QStringList{money(90.5), money(250), money(1500)}));
        // A second click on the same header reverses the order.
        clickHeader(8);
        QCOMPARE(column(8), (QStringList{money(1500), money(250), money(90.5)}));
        // Switching the filter keeps the descending price sort, so the highest sale price still
        // leads across all five dogs.
        show(QStringLiteral("All"));
        QCOMPARE(column(1).size(), 5);
        QCOMPARE(column(8).first(), money(1500));
    }

    // A list longer than the first page: scrolled to its end, it shows every dog once, the
    // 201st included, and as many as its count says.
    void scrolledToTheEndShowsEveryDog() {
        // 250 more dogs bring the total to 255, more than the list loads at first.
        std::vector<DogRow> more;
        for (int i = 0; i < 250; ++i) {
            more.push_back(sampleDog(QStringLiteral("Dog %1").arg(i)));
        }
        addDogs(folder(), more);
        const int dogs = int(Dogs.size() + more.size());
        QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
        QCOMPARE(w->countLabel()->text(), QStringLiteral("%1 dogs").arg(dogs));
        QAbstractItemModel* model = w->table()->model();
        QVERIFY(model->rowCount() < dogs); // the rest comes as the list is scrolled
        QScrollBar* bar = w->table()->verticalScrollBar();
        // Starts at -1 so the loop always runs at least once. It stops when a pass brings no new
        // rows, or after ten pages as a cap.
        int shown = -1;
        for (int page = 0; page < 10 && shown != model->rowCount(); ++page) {
            shown = model->rowCount();
            QApplication::processEvents(); // the view lays out the rows it has
            // Scrolling to the bottom lets the view ask the model for the next batch of rows.
            bar->setValue(bar->maximum());
        }
        QStringList expected;
        for (int number = 1; number <= dogs; ++number) {
            expected << QString::number(number);
        }
        QCOMPARE(column(0), expected);
        // Row 200 is file 201. The first five files are the sample dogs, so it holds "Dog 195".
        QCOMPARE(model->index(200, 1).data().toString(), QStringLiteral("Dog 195"));
        QCOMPARE(column(1).last(), QStringLiteral("Dog 249"));
        // The last dog's row is actually scrolled into view, not just present in the model.
        QVERIFY(w->table()->viewport()->rect().intersects(
            w->table()->visualRect(model->index(dogs - 1, 1))));
        QCOMPARE(w->countLabel()->text(), QStringLiteral("%1 dogs").arg(dogs));
    }

    void doubleClickShowsTheDogFoundAndSellWorks() {
        // Two dogs named Rex: row 0 is file 2, row 1 is file 5.
        type(QStringLiteral("Rex"));
        QCOMPARE(column(0), (QStringList{"2", "5"}));
        // A double click: the first click, then the second, which QTest sends as the double.
        const QPoint at = rowRect(1).center();
        QTest::mousePress(w->table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(w->table()->viewport(), Qt::LeftButton, {}, at);
        // The press and release before mouseDClick make the sequence a real double click on row 1,
        // file 5.
        QTest::mouseDClick(w->table()->viewport(), Qt::LeftButton, {}, at);

        Form1& f = *h->form;
        QVERIFY(!f.browsePanel().isHidden());
        QVERIFY(f.entryPanel().isHidden());
        // The browse panel is filled as if the user had searched for "Rex" there, with file 5
        // chosen as the second entry.
        QCOMPARE(f.browsePanel().keywordBox()->Text(), QStringLiteral("Rex"));
        QCOMPARE(entriesOf(f.browsePanel().resultList()), (QStringList{"2.Rex", "5.Rex"}));
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), 1);
        QVERIFY(f.browsePanel().shownDog());
        QCOMPARE(f.browsePanel().shownDog()->record[0], QStringLiteral("5"));
        // The report is file 5's, whose breed is "Munsterlander".
        QVERIFY(entriesOf(f.browsePanel().reportList()).join('\n').contains("Munsterlander"));

        // OK leaves the report, then the price box is cleared and 700 typed before Sell.
        QTest::mouseClick(f.browsePanel().okButton(), Qt::LeftButton);
        f.browsePanel().priceBox()->selectAll();
        QTest::keyClick(f.browsePanel().priceBox(), Qt::Key_Delete);
        QTest::keyClicks(f.browsePanel().priceBox(), QStringLiteral("700"));
        QTest::mouseClick(f.browsePanel().sellButton(), Qt::LeftButton);
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("Sell price:$700"));
        // Reads the sale prices straight from the register, to check that the sale was stored as
        // well as shown.
        const auto stored = readRows(h->folder.registerPath(),
                                     QStringLiteral("SELECT sale_price FROM dogdata ORDER BY 1"));
        QStringList prices;
        for (const auto& row : stored) {
            prices << row[0].toString();
        }
        QVERIFY(prices.contains(QStringLiteral("700")));
        // The sale went through without any message box.
        QVERIFY(h->messageBoxes.shown.empty());

        // The list follows when it is searched again: the dog sold is no longer in stock.
        type(QStringLiteral("Rex"));
        // Searching again rereads the list: file 5 is now sold, so only file 2 remains.
        QCOMPARE(column(0), QStringList{"2"});
    }

    void enterShowsTheDogAndTheMenuOpensItsDetails() {
        // Only Zoé matches "zoe"; she is made current before Return.
        type(QStringLiteral("zoe"));
        w->table()->setCurrentIndex(w->table()->model()->index(0, 1));
        QTest::keyClick(w->table(), Qt::Key_Return);
        QCOMPARE(h->form->browsePanel().shownDog()->record[0], QStringLiteral("3"));

        QVERIFY(w->table()->actions().contains(w->detailsAction()));
        QCOMPARE(w->detailsAction()->text(), QStringLiteral("Dog Details..."));
        QString microchip;
        // Answers the details dialog that the action opens. It records any line edit showing Zoé's
        // microchip, then rejects the dialog so nothing is saved.
        onNextModal([&](QWidget* dialog) {
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                if (edit->text().contains(QStringLiteral("276098106543210"))) {
                    microchip = edit->text();
                }
            }
            static_cast<QDialog*>(dialog)->reject();
        });
        w->detailsAction()->trigger();
        // The dialog opened with Zoé's own details, since her microchip was shown.
        QVERIFY(!microchip.isEmpty());
    }

    // Every dog's row across the window: the names take what the other columns leave, and
    // nothing needs scrolling sideways.
    void columnsFillTheWindowsWidth() {
        QTableView* table = w->table();
        // Lets the pending layout run before widths are measured.
        QCoreApplication::processEvents();
        // The header's total length equals the viewport's width: columns neither overflow nor
        // leave a gap.
        QCOMPARE(table->horizontalHeader()->length(), table->viewport()->width());
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            // Every column is at least as wide as its content hint, unless it is the stretching
            // column that takes up the remaining room.
            QVERIFY2(table->columnWidth(c) >= table->horizontalHeader()->sectionSizeHint(c) ||
                         table->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch,
                     qPrintable(QString::number(c)));
        }
        // Made wider, the names take the room.
        const int nameWidth = table->columnWidth(1);
        // 120 pixels wider. The header still fills the width, and the names column is what grows.
        w->resize(w->width() + 120, w->height());
        QCoreApplication::processEvents();
        QCOMPARE(table->horizontalHeader()->length(), table->viewport()->width());
        QVERIFY(table->columnWidth(1) > nameWidth);
    }

    // Closed at another size, the list opens at that size at the next start.
    void opensAtTheSizeItWasLeftAt() {
        // A size 40 by 60 smaller than the one the window opened at. The check after it makes sure
        // the resize really changes something.
        const QSize left = w->size() - QSize(40, 60);
        QVERIFY(left != w->size());
        w->resize(left);
        QCoreApplication::processEvents();
        // Closing stores the size under the "doglist" key among the harness's window places.
        w->close();
        QVERIFY(h->windowPlaces.places.contains(QStringLiteral("doglist")));

        // A second program window built from the same services reads those places, so its list
        // opens at the stored size.
        program::Window next(h->services);
        next.form.clockTimer().stop();
        next.form.findChild<QAction*>(QStringLiteral("MenDogList"))->trigger();
        auto* again = next.form.findChild<DogListWindow*>(QStringLiteral("DogList"));
        QVERIFY(again);
        QVERIFY(QTest::qWaitForWindowExposed(again));
        QCOMPARE(again->size(), left);
    }

    // Left open when the program ends, its size is kept all the same.
    void keptWhenTheProgramEndsWithItOpen() {
        const QSize left = w->size() - QSize(30, 20);
        w->resize(left);
        QCoreApplication::processEvents();
        // Destroying the program window with the list still open must store the list's size as
        // well. w is cleared because the list goes away with the window.
        h->window.reset();
        w = nullptr;
        // The harness's services outlive the destroyed window, so the new window sees the size
        // stored when the old one ended.
        program::Window next(h->services);
        next.form.clockTimer().stop();
        next.form.findChild<QAction*>(QStringLiteral("MenDogList"))->trigger();
        auto* again = next.form.findChild<DogListWindow*>(QStringLiteral("DogList"));
        QVERIFY(again);
        QCOMPARE(again->size(), left);
    }

    // Down from the search box moves into the table at its first row; Enter there shows the dog.
    void downFromTheSearchBoxThenEnterShowsTheDog() {
        type(QStringLiteral("bern"));
        // The exact name "bern" (file 4) comes first, then BERNIE (file 1), then Rex (file 2)
        // through its breed.
        QCOMPARE(column(0), (QStringList{"4", "1", "2"}));
        w->searchBox()->setFocus();
        // Down moves the focus into the table, making row 0 current and selected.
        QTest::keyClick(w->searchBox(), Qt::Key_Down);
        QCOMPARE(w->table()->currentIndex().row(), 0);
        QVERIFY(w->table()->selectionModel()->isRowSelected(0, QModelIndex()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->table()));
        QTest::keyClick(w->table(), Qt::Key_Down);
        QCOMPARE(w->table()->currentIndex().row(), 1);
        // Row 1 is file 1, so Return shows BERNIE on the browse panel.
        QTest::keyClick(w->table(), Qt::Key_Return);
        QVERIFY(h->form->browsePanel().shownDog());
        QCOMPARE(h->form->browsePanel().shownDog()->record[0], QStringLiteral("1"));
        QVERIFY(h->messageBoxes.shown.empty());

        // Nothing found: Down leaves the search box as it is.
        type(QStringLiteral("xyz"));
        w->searchBox()->setFocus();
        QTest::keyClick(w->searchBox(), Qt::Key_Down);
        QVERIFY(!w->table()->currentIndex().isValid());
        QCOMPARE(w->searchBox()->text(), QStringLiteral("xyz"));
    }

    void theMenuPrintsTheRowsDog_data() {
        // Each row gives the stock filter, the search, the object name of the menu action, the one
        // file number expected and phrases that must appear in the printed PDF.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fileNumber");
        QTest::addColumn<QStringList>("printed");
        // "switz" finds only file 2, which is in stock; its sheet carries its breed.
        QTest::newRow("dog sheet of a dog in stock")
            << "In stock"
            << "switz"
            << "printSheetAction"
            << "2" << QStringList{"Dog Sheet: Rex (File_Number 2)", "Bernese"};
        // "zoe" under the sold filter finds file 3, which this test sells before searching; her
        // sheet carries her microchip.
        QTest::newRow("dog sheet of a sold dog")
            << "Sold"
            << "zoe"
            << "printSheetAction"
            << "3" << QStringList{"Dog Sheet: Zoé (File_Number 3)", "276098106543210"};
        // File 2 has no asking price, so its cage card prints "Price on request".
        QTest::newRow("cage card of a dog in stock")
            << "In stock"
            << "switz"
            << "printCageCardAction"
            << "2" << QStringList{"Rex", "Breed: Bernese", "Price on request"};
        // The sale document carries the shop's name, Zoé's microchip and her buyer, and her sale
        // price read from "1.250". Simplified because the money text may hold a no-break space.
        QTest::newRow("sale document of a sold dog")
            << "Sold"
            << "zoe"
            << "saleDocumentAction"
            << "3"
            << QStringList{"Sale Document No. 1", "Paws and Tails", "Zoé", "276098106543210",
                           "Anna Kowalski",
                           // The price typed "1.250", as an amount in the currency.
                           core::MoneyText(1250.0, QString()).simplified()};
    }

    // "Print Dog Sheet..." and, for a sold dog, "Sale Document..." from a row's context menu:
    // the row's dog shown on the browse panel and printed as the menus print the dog shown.
    void theMenuPrintsTheRowsDog() {
        QFETCH(QString, shown);
        QFETCH(QString, search);
        QFETCH(QString, action);
        QFETCH(QString, fileNumber);
        QFETCH(QStringList, printed);
        {
            records::DogTable table;
            records::OpenDogTable(table, folder());
            QVERIFY(table.MoveToFileNumber(3));
            // Sells file 3 for "1.250", which is read as 1250, so she appears under the "Sold"
            // filter.
            table.SetField(14, QStringLiteral("1.250"));
            // A photograph of its own, not the other dogs' one.
            table.SetField(6, QStringLiteral("zoe.jpg"));
            table.Update();
            records::CloseDogTable(table);
        }
        {
            // All a buyer's record needs, so that the sale document is printed without a question.
            const std::optional<records::DogRecord> zoe = records::ReadDogRecord(folder(), 3);
            QVERIFY(zoe);
            records::DogDetails details = zoe->details;
            details.sex = QStringLiteral("Female");
            details.born = QDate(2025, 6, 1);
            details.buyerAddress = QStringLiteral("Lange Straße 4, Bremen");
            // The saved sex, birth date and buyer's address are needed so that the sale document
            // prints without asking.
            QCOMPARE(records::SaveDogDetails(folder(), 3, zoe->details, details).outcome,
                     records::DetailsSaved::Saved);
        }
        records::ShopDetails shop;
        shop.name = QStringLiteral("Paws and Tails");
        shop.address = QStringLiteral("3 Mill Lane, Bath");
        // The shop's name and address go onto the printed sale document.
        records::SaveShopDetails(folder(), shop);
        show(shown);
        type(search);
        // Filter and search leave exactly the one dog this row is about.
        QCOMPARE(column(0), QStringList{fileNumber});
        // Before any row is current, the sale document entry is hidden.
        QVERIFY(!w->saleDocumentAction()->isVisible()); // no row current yet
        w->table()->setCurrentIndex(w->table()->model()->index(0, 1));
        QVERIFY(w->table()->actions().contains(w->printSheetAction()));
        QVERIFY(w->table()->actions().contains(w->saleDocumentAction()));
        QCOMPARE(w->printSheetAction()->text(), QStringLiteral("Print Dog Sheet..."));
        QCOMPARE(w->saleDocumentAction()->text(), QStringLiteral("Sale Document..."));
        // The sale document is offered only for a sold dog.
        QCOMPARE(w->saleDocumentAction()->isVisible(), shown == QStringLiteral("Sold"));
        QVERIFY(w->table()->actions().contains(w->printCageCardAction()));
        QCOMPARE(w->printCageCardAction()->text(), QStringLiteral("Print Cage Card..."));
        if (action == QStringLiteral("printCageCardAction")) {
            // Queues the answer for the row chooser that the cage card asks, choosing its first
            // row.
            h->rowChooser.answers.push_back(0); // A6
        }

        // Found by object name, so each data row picks its action through the table's context menu
        // actions.
        w->findChild<QAction*>(action)->trigger();

        // On failure, the texts of any message boxes shown become the failure message.
        QVERIFY2(h->messageBoxes.shown.empty(), qPrintable(h->messageBoxes.texts().join('|')));
        QVERIFY(h->form->browsePanel().shownDog());
        QCOMPARE(h->form->browsePanel().shownDog()->record[0], fileNumber);
        // Exactly one print request. Its PDF is read back as text and searched for every expected
        // phrase.
        QCOMPARE(h->printDialog.requests, 1);
        const QString text = pdfText(h->printDialog.pdfPath(0));
        for (const QString& words : printed) {
            QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" not in: ") + text));
        }
    }

    // A dog in stock has no sale document to offer; should it be asked for all the same, nothing
    // is printed.
    void noSaleDocumentForADogInStock() {
        type(QStringLiteral("switz"));
        w->table()->setCurrentIndex(w->table()->model()->index(0, 1));
        // File 2 is in stock, so the entry is hidden; triggering it anyway must neither print nor
        // show a message.
        QVERIFY(!w->saleDocumentAction()->isVisible());
        w->saleDocumentAction()->trigger();
        QCOMPARE(h->printDialog.requests, 0);
        QVERIFY(h->messageBoxes.shown.empty());
    }
};

// Supplies main(), which creates the application and runs every private slot as a test, with
// init() before and cleanup() after each.
QTEST_MAIN(DogListTest)
#include "tst_doglist.moc"
