// The sale frame: "OK", "Sell" with its price check, "Delete" with its confirmation and
// "Ok(Cancel)", and what each leaves in the register and on the browse panel.

#include "records/DogTable.h"
#include "sale/Sale.h"
#include "support/BrowseDriver.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace testing_support;
using Register = std::vector<std::vector<QVariant>>;

namespace {

// The expected prompt and message texts, compared verbatim against captions and message boxes, so
// each must match the form's text character for character, spelling and punctuation included.
const QString SellOrDeletePrompt = QStringLiteral("Do you want to sell or delete?");
const QString BadPrice = QStringLiteral("Please Input Price Or Number!!!");
const QString DeleteMode = QStringLiteral("Delete Mode");
const QString SavePrice = QStringLiteral("Save Price");
const QString ChooseFirst = QStringLiteral("Please choose a dog first!!");
const QString DataChanged = QStringLiteral("Data changed, please search again!!");
const QString SureToDelete = QStringLiteral("Ary you sure to delete?");

// The register as it should read after a sale of the row at index.
Register withSale(Register rows, std::size_t index, const QString& price) {
    // Column 14 of a register row holds the sale price text, stored exactly as typed. Rows arrive
    // by value, so the caller's snapshot stays intact and only that one cell differs:
    // withSale(before, 1, "1500") equals before except that rows[1][14] is "1500".
    rows[index][14] = QVariant(price);
    return rows;
}

// The register as it should read after deleting the row at index: that row is erased and every row
// behind it moves up one place. Rows arrive by value like withSale, and index must be below
// rows.size().
Register without(Register rows, std::size_t index) {
    rows.erase(rows.begin() + qsizetype(index));
    return rows;
}

// Everything the browse panel shows, for comparing before and after an action.
struct PanelState {
    // Result list entries, compared as text.
    QStringList results;
    // ListIndex of the result list, which is -1 when no entry is chosen.
    int selected;
    QStringList report;
    QString description;
    QString status;
    QString keyword;
    QString prompt;
    QString price;
    bool hasPicture;
    // Enabled flags in the order stateOf fills them; down is the next button and up is the
    // previous button.
    bool allEnabled, okEnabled, downEnabled, upEnabled, sellEnabled, deleteEnabled, listEnabled;
};

// Fills PanelState by aggregate initialization, so the expressions must stay in the field order.
// Two swapped expressions of the same type would still compile and would silently compare the
// wrong widgets.
PanelState stateOf(const Form1& f) {
    return {
        entriesOf(f.browsePanel().resultList()),       f.browsePanel().resultList()->ListIndex(),
        entriesOf(f.browsePanel().reportList()),       f.browsePanel().reportDescription()->Text(),
        f.browsePanel().saleStatusLabel()->Caption(),  f.browsePanel().keywordBox()->Text(),
        f.browsePanel().promptLabel()->Caption(),      f.browsePanel().priceBox()->Text(),
        f.browsePanel().reportPicture()->HasPicture(), f.browsePanel().allButton()->isEnabled(),
        f.browsePanel().okButton()->isEnabled(),       f.browsePanel().nextButton()->isEnabled(),
        f.browsePanel().previousButton()->isEnabled(), f.browsePanel().sellButton()->isEnabled(),
        f.browsePanel().deleteButton()->isEnabled(),   f.browsePanel().resultList()->isEnabled()};
}

} // namespace

// Drives the form only through BrowseDriver helpers (start, add, click, retype, chooseEntry, find)
// and the harness h, which holds the form, the data folder and the scripted message boxes. Every
// test slot gets a fresh harness from init and loses it in cleanup.
class SaleTest : public QObject, protected BrowseDriver {
    Q_OBJECT

private:
    // Reads the register file from disk on each call, so a comparison sees what the form actually
    // wrote rather than anything it keeps in memory.
    Register stored() const { return readRegister(h->folder.registerPath()); }

    // Lists every dog, chooses entry i and enters the sale frame.
    void chooseForSale(int i) {
        // ALL lists every dog in register order, so entry i is the i-th added dog; the deletion
        // test relies on this to map entry 6 to file number 7.
        click(h->form->browsePanel().allButton());
        chooseEntry(i);
        // Guards the setup: if the choice did not take, every later check would compare against
        // the wrong row.
        QCOMPARE(h->form->browsePanel().resultList()->ListIndex(), i);
        // OK swaps the find frame for the sale frame.
        click(h->form->browsePanel().okButton());
    }
    // The two frames are expected to be mutually exclusive, so each check asserts one visible and
    // the other hidden.
    void verifySaleFrame() {
        QVERIFY(h->form->browsePanel().saleFrame()->isVisible());
        QVERIFY(!h->form->browsePanel().findFrame()->isVisible());
    }
    void verifyFindFrame() {
        QVERIFY(h->form->browsePanel().findFrame()->isVisible());
        QVERIFY(!h->form->browsePanel().saleFrame()->isVisible());
    }

private slots:
    // Builds a fresh form and data folder before each test; QVERIFY aborts the test if that fails.
    void init() { QVERIFY(start()); }

    void cleanup() {
        // Destroys the form and harness first, so the loop below can catch any window or message
        // box left open; the offending widget's object name becomes the failure message.
        h.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    // ---- "OK" ----------------------------------------------------------------------------

    void okEntersSaleFrame() {
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        // The price is typed before the sale frame is entered, which shows that OK leaves the
        // price box as it is.
        retype(f.browsePanel().priceBox(), QStringLiteral("777"));
        click(f.browsePanel().allButton());
        // After ALL but before an entry is chosen, OK is disabled; choosing an entry enables it.
        QVERIFY(!f.browsePanel().okButton()->isEnabled());
        chooseEntry(1);
        // Taken after choosing, so the snapshot already holds entry 1's report and status.
        const PanelState before = stateOf(f);

        click(f.browsePanel().okButton());

        verifySaleFrame();
        QVERIFY(f.browsePanel().sellButton()->isEnabled());
        QVERIFY(f.browsePanel().deleteButton()->isEnabled());
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), SellOrDeletePrompt);
        QCOMPARE(f.browsePanel().priceBox()->Text(), QStringLiteral("777"));
        QCOMPARE(entriesOf(f.browsePanel().resultList()), before.results);
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), 1);
        QCOMPARE(entriesOf(f.browsePanel().reportList()), before.report);
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), before.status);
        // Entering the sale frame raises no message box.
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // ---- "Sell" --------------------------------------------------------------------------

    void priceCheck_data() {
        // These rows fix the acceptance rule the test expects: only the first character decides. A
        // digit 1 to 9 accepts the whole text, trailing letters, commas and blanks included, while
        // empty text, a leading 0, blank, minus, point or dollar sign refuses it. For example,
        // "0500" is refused, "500" is accepted and "800 " is stored with its blank.
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("leading zero") << "0500" << false;
        QTest::newRow("leading blank") << " 500" << false;
        QTest::newRow("minus") << "-5" << false;
        QTest::newRow("point first") << ".5" << false;
        QTest::newRow("dollar first") << "$500" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("plain") << "500" << true;
        QTest::newRow("one digit 9") << "9" << true;
        QTest::newRow("decimal") << "1.5" << true;
        QTest::newRow("thousands comma") << "1,000" << true;
        QTest::newRow("digits then letters") << "12abc" << true;
        QTest::newRow("words") << "5 dollars" << true;
        QTest::newRow("trailing blank kept") << "800 " << true;
    }

    void priceCheck() {
        QFETCH(QString, price);
        QFETCH(bool, accepted);
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        chooseForSale(1);
        retype(f.browsePanel().priceBox(), price);
        // Confirms that retype set the text unchanged, since the leading and trailing blanks are
        // exactly what some rows test.
        QCOMPARE(f.browsePanel().priceBox()->Text(), price);
        const Register before = stored();
        const PanelState panel = stateOf(f);

        click(f.browsePanel().sellButton());

        // Neither outcome shows a message box; a refusal is reported only through the prompt.
        QVERIFY(h->messageBoxes.shown.empty());
        QCOMPARE(entriesOf(f.browsePanel().resultList()), panel.results);
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), 1);
        QCOMPARE(entriesOf(f.browsePanel().reportList()), panel.report);
        if (accepted) {
            // An accepted price changes only column 14 of row 1; every other cell and row must
            // read as before.
            QCOMPARE(stored(), withSale(before, 1, price));
            QCOMPARE(stored()[1][14].toString(), price);
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), SavePrice);
            // The status joins "Sell price:$" with the price as typed, so "1,000" shows as "Sell
            // price:$1,000".
            QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(),
                     QStringLiteral("Sell price:$") + price);
            // After a sale both buttons are disabled, allowing one sale per visit to the sale
            // frame.
            QVERIFY(!f.browsePanel().sellButton()->isEnabled());
            QVERIFY(!f.browsePanel().deleteButton()->isEnabled());
        } else {
            // A refused price writes nothing and sets the status to "NOT SALE!" whatever it showed
            // before.
            QCOMPARE(stored(), before);
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), BadPrice);
            QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
            // The buttons stay enabled so the user can correct the price and try again.
            QVERIFY(f.browsePanel().sellButton()->isEnabled());
            QVERIFY(f.browsePanel().deleteButton()->isEnabled());
        }
        verifySaleFrame();
    }

    void saleAt1500AndReportAfterwards() {
        Form1& f = *h->form;
        // add returns the file numbers given to the dogs, in the order added; numbers[1] is
        // checked against the report header below.
        const std::vector<qint64> numbers =
            add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max")),
                 describedDog(QStringLiteral("Bella"))});
        chooseForSale(1);
        retype(f.browsePanel().priceBox(), QStringLiteral("1500"));
        const Register before = stored();
        const PanelState panel = stateOf(f);

        click(f.browsePanel().sellButton());

        // The sale writes only the price cell of the chosen row.
        QCOMPARE(stored(), withSale(before, 1, QStringLiteral("1500")));
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("Sell price:$1500"));
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), SavePrice);
        QVERIFY(!f.browsePanel().sellButton()->isEnabled());
        QVERIFY(!f.browsePanel().deleteButton()->isEnabled());
        // The rest of the panel stays as it was; the report is not read again.
        QCOMPARE(entriesOf(f.browsePanel().resultList()), panel.results);
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), 1);
        QCOMPARE(entriesOf(f.browsePanel().reportList()), panel.report);
        QCOMPARE(f.browsePanel().reportDescription()->Text(), panel.description);
        QVERIFY(f.browsePanel().reportPicture()->HasPicture());

        // A disabled "Sell" cannot sell again.
        retype(f.browsePanel().priceBox(), QStringLiteral("3000"));
        // A click on the disabled button does nothing, so the stored price and the prompt keep
        // their values from the first sale.
        click(f.browsePanel().sellButton());
        QCOMPARE(stored()[1][14].toString(), QStringLiteral("1500"));
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), SavePrice);

        // Back in the find frame, the sold dog's report tells its price.
        f.menus().showPanelAction()->trigger();
        // Entry 0 was never sold and reads "NOT SALE!"; entry 1's report is read again from the
        // register and shows the stored price as "Have Sell:$1500".
        chooseEntry(0);
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
        chooseEntry(1);
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("Have Sell:$1500"));
        // The first report line carries the dog's file number in brackets.
        QCOMPARE(f.browsePanel().reportList()->List(0),
                 QStringLiteral("File_Number->[%1]").arg(numbers[1]));
        // A full report has 18 lines.
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
    }

    void sellingSoldDogAgainOverwritesPrice() {
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        chooseForSale(1);
        retype(f.browsePanel().priceBox(), QStringLiteral("1500"));
        click(f.browsePanel().sellButton());
        // Ok(Cancel) empties the result list, so the dog has to be found again.
        click(f.browsePanel().cancelButton());

        // Searching for "Max" yields one entry at index 0, which maps to register row 1.
        find(QStringLiteral("Max"));
        chooseEntry(0);
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("Have Sell:$1500"));
        click(f.browsePanel().okButton());
        // A sold dog can enter the sale frame again with both buttons enabled.
        QVERIFY(f.browsePanel().sellButton()->isEnabled());
        QVERIFY(f.browsePanel().deleteButton()->isEnabled());
        retype(f.browsePanel().priceBox(), QStringLiteral("2000"));
        click(f.browsePanel().sellButton());

        const Register rows = stored();
        // The second sale overwrites the first price, and the unsold row keeps an empty price
        // cell.
        QCOMPARE(rows[1][14].toString(), QStringLiteral("2000"));
        QCOMPARE(rows[0][14].toString(), QString());
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("Sell price:$2000"));
    }

    // The row is found by the entry's row position, not by its text or index.
    void sellsTheRowOfTheChosenEntry() {
        Form1& f = *h->form;
        std::vector<DogRow> dogs;
        // Three dogs share the name "Max" at rows 2, 5 and 9, so the entries differ only in their
        // file numbers.
        for (int i = 0; i < 10; ++i) {
            dogs.push_back(describedDog(i == 2 || i == 5 || i == 9
                                            ? QStringLiteral("Max")
                                            : QStringLiteral("Dog%1").arg(i)));
        }
        const std::vector<qint64> numbers = add(dogs);
        find(QStringLiteral("Max"));
        QCOMPARE(entriesOf(f.browsePanel().resultList()),
                 (QStringList{QStringLiteral("%1.Max").arg(numbers[2]),
                              QStringLiteral("%1.Max").arg(numbers[5]),
                              QStringLiteral("%1.Max").arg(numbers[9])}));
        // Entry 1 of the three is the second "Max", which is register row 5; the expected register
        // below checks that the sale lands there and not at row 1.
        chooseEntry(1);
        click(f.browsePanel().okButton());
        retype(f.browsePanel().priceBox(), QStringLiteral("700"));
        const Register before = stored();

        click(f.browsePanel().sellButton());

        QCOMPARE(stored(), withSale(before, 5, QStringLiteral("700")));
    }

    // ---- "Delete" ------------------------------------------------------------------------

    void deleteConfirmation_data() {
        // All three answers are tried; the checks below expect only Yes to delete.
        QTest::addColumn<toolkit::Answer>("answer");
        QTest::newRow("Yes") << toolkit::Answer::Yes;
        QTest::newRow("No") << toolkit::Answer::No;
        QTest::newRow("Cancel") << toolkit::Answer::Cancel;
    }

    void deleteConfirmation() {
        QFETCH(toolkit::Answer, answer);
        Form1& f = *h->form;
        std::vector<DogRow> dogs;
        for (int i = 0; i < 8; ++i) {
            // The distinct descriptions "About i" show which row a report came from once the rows
            // have shifted.
            dogs.push_back(
                describedDog(QStringLiteral("Dog%1").arg(i), QStringLiteral("About %1").arg(i)));
        }
        const std::vector<qint64> numbers = add(dogs);
        // A fresh register numbers dogs from 1, so entry 6 has file number 7, the number that
        // appears in the expected prompt "File:7Have Delete!!!".
        QCOMPARE(numbers[6], qint64(7));
        chooseForSale(6);
        const Register before = stored();
        const PanelState panel = stateOf(f);
        // The answer is queued before the click; the confirmation box takes it from the harness.
        h->messageBoxes.answers.push_back(answer);

        click(f.browsePanel().deleteButton());

        // Exactly one box is shown: the question, with Yes, No and Cancel buttons.
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        QCOMPARE(h->messageBoxes.shown[0].text, SureToDelete);
        QVERIFY(h->messageBoxes.shown[0].buttons == toolkit::Buttons::YesNoCancel);
        verifySaleFrame();
        if (answer == toolkit::Answer::Yes) {
            // Yes puts the file number in the prompt, removes the row and clears the whole panel.
            // Both buttons are disabled, so nothing further can happen on the cleared panel.
            QCOMPARE(f.browsePanel().promptLabel()->Caption(),
                     QStringLiteral("File:7Have Delete!!!"));
            QCOMPARE(stored(), without(before, 6));
            QCOMPARE(f.browsePanel().resultList()->ListCount(), 0);
            QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
            QCOMPARE(f.browsePanel().reportDescription()->Text(), QString());
            QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QString());
            QVERIFY(!f.browsePanel().reportPicture()->HasPicture());
            QVERIFY(!f.browsePanel().sellButton()->isEnabled());
            QVERIFY(!f.browsePanel().deleteButton()->isEnabled());

            // A new listing finds the dogs behind the deleted one one place higher.
            click(f.browsePanel().cancelButton());
            // After relisting, entry 6 is the former row 7, so its report shows file number 8 and
            // the description "About 7".
            chooseForSale(6);
            QCOMPARE(f.browsePanel().reportList()->List(0), QStringLiteral("File_Number->[8]"));
            QCOMPARE(f.browsePanel().reportDescription()->Text(), QStringLiteral("About 7"));
        } else {
            // No and Cancel behave alike: the prompt becomes "Delete Mode" and the register,
            // lists, report and buttons stay as they were.
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), DeleteMode);
            QCOMPARE(stored(), before);
            QVERIFY(f.browsePanel().sellButton()->isEnabled());
            QVERIFY(f.browsePanel().deleteButton()->isEnabled());
            QCOMPARE(entriesOf(f.browsePanel().resultList()), panel.results);
            QCOMPARE(f.browsePanel().resultList()->ListIndex(), 6);
            QCOMPARE(entriesOf(f.browsePanel().reportList()), panel.report);
            QCOMPARE(f.browsePanel().reportDescription()->Text(), QStringLiteral("About 6"));
            QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
            QVERIFY(f.browsePanel().reportPicture()->HasPicture());
        }
    }

    // ---- "Ok(Cancel)" --------------------------------------------------------------------

    void okCancelReturnsToFindFrame_data() {
        // Each row leaves the sale frame in a different state before Ok(Cancel) is pressed.
        QTest::addColumn<QString>("before"); // what happened in the sale frame
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("price refused") << "refused";
        QTest::newRow("sold") << "sold";
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("deletion declined") << "declined";
    }

    void okCancelReturnsToFindFrame() {
        QFETCH(QString, before);
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max")),
             describedDog(QStringLiteral("Bella"))});
        chooseForSale(1);
        // "0500" is refused by the price rule and "650" is accepted. The prices 42 and 43 in the
        // delete rows are typed only to check that Ok(Cancel) keeps the price box.
        if (before == QLatin1String("refused")) {
            retype(f.browsePanel().priceBox(), QStringLiteral("0500"));
            click(f.browsePanel().sellButton());
        } else if (before == QLatin1String("sold")) {
            retype(f.browsePanel().priceBox(), QStringLiteral("650"));
            click(f.browsePanel().sellButton());
        } else if (before == QLatin1String("deleted")) {
            retype(f.browsePanel().priceBox(), QStringLiteral("42"));
            h->messageBoxes.answers.push_back(toolkit::Answer::Yes);
            click(f.browsePanel().deleteButton());
        } else if (before == QLatin1String("declined")) {
            retype(f.browsePanel().priceBox(), QStringLiteral("43"));
            h->messageBoxes.answers.push_back(toolkit::Answer::No);
            click(f.browsePanel().deleteButton());
        }
        // ALL is disabled while the sale frame is shown, in every row.
        QVERIFY(!f.browsePanel().allButton()->isEnabled());
        // Snapshot of the prompt, price and button states that Ok(Cancel) is expected to keep.
        const PanelState was = stateOf(f);
        const Register register_ = stored();

        click(f.browsePanel().cancelButton());

        verifyFindFrame();
        // Ok(Cancel) clears the lists, description, keyword, status and picture and re-enables
        // ALL, whatever happened in the sale frame.
        QCOMPARE(f.browsePanel().resultList()->ListCount(), 0);
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
        QCOMPARE(f.browsePanel().reportDescription()->Text(), QString());
        QCOMPARE(f.browsePanel().keywordBox()->Text(), QString());
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QString());
        QVERIFY(!f.browsePanel().reportPicture()->HasPicture());
        QVERIFY(f.browsePanel().allButton()->isEnabled());
        // Kept as they were.
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), was.prompt);
        QCOMPARE(f.browsePanel().priceBox()->Text(), was.price);
        QCOMPARE(f.browsePanel().okButton()->isEnabled(), was.okEnabled);
        // OK stays enabled even though the result list is now empty.
        QVERIFY(f.browsePanel().okButton()->isEnabled());
        QCOMPARE(f.browsePanel().nextButton()->isEnabled(), was.downEnabled);
        QCOMPARE(f.browsePanel().previousButton()->isEnabled(), was.upEnabled);
        QCOMPARE(f.browsePanel().sellButton()->isEnabled(), was.sellEnabled);
        QCOMPARE(f.browsePanel().deleteButton()->isEnabled(), was.deleteEnabled);
        QCOMPARE(f.browsePanel().resultList()->isEnabled(), was.listEnabled);
        // Ok(Cancel) itself writes nothing to the register.
        QCOMPARE(stored(), register_);
    }

    // ---- No entry chosen -----------------------------------------------------------------

    void sellOrDeleteWithoutChosenDog_data() {
        // Both routes end with entries, or none, listed but no entry chosen.
        QTest::addColumn<QString>("route"); // how the list lost its selection
        QTest::addColumn<QString>("button");
        QTest::newRow("Sell after Ok(Cancel)") << "Ok(Cancel)"
                                               << "Sell";
        QTest::newRow("Delete after Ok(Cancel)") << "Ok(Cancel)"
                                                 << "Delete";
        QTest::newRow("Sell after ALL") << "ALL"
                                        << "Sell";
        QTest::newRow("Delete after ALL") << "ALL"
                                          << "Delete";
    }

    void sellOrDeleteWithoutChosenDog() {
        QFETCH(QString, route);
        QFETCH(QString, button);
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        // Entering and leaving the sale frame clears the list; the ALL route then lists the dogs
        // again without choosing one.
        chooseForSale(0);
        click(f.browsePanel().cancelButton());
        if (route == QLatin1String("ALL")) {
            click(f.browsePanel().allButton());
            QCOMPARE(f.browsePanel().resultList()->ListCount(), 2);
        }
        // Either way nothing is chosen, yet OK is enabled, so the sale frame can be opened with no
        // dog.
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), -1);
        QVERIFY(f.browsePanel().okButton()->isEnabled());
        click(f.browsePanel().okButton());
        verifySaleFrame();
        retype(f.browsePanel().priceBox(), QStringLiteral("500"));
        const Register before = stored();
        const PanelState panel = stateOf(f);

        click(button == QLatin1String("Sell") ? f.browsePanel().sellButton()
                                              : f.browsePanel().deleteButton());

        // Sell and Delete both answer with the prompt alone: Delete asks no confirmation here, and
        // the register, status and buttons stay unchanged.
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), ChooseFirst);
        QCOMPARE(stored(), before);
        QVERIFY(h->messageBoxes.shown.empty());
        QVERIFY(f.browsePanel().sellButton()->isEnabled());
        QVERIFY(f.browsePanel().deleteButton()->isEnabled());
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), panel.status);
        QCOMPARE(entriesOf(f.browsePanel().resultList()), panel.results);
    }

    // ---- The register changed since the listing ------------------------------------------

    void registerChangedSinceListing_data() {
        QTest::addColumn<QString>("button");
        // Index 0 is the row ahead of the chosen entry and index 1 is the chosen dog itself.
        QTest::addColumn<int>("removed"); // index of the dog removed behind the window's back
        QTest::newRow("Sell, row ahead removed") << "Sell" << 0;
        QTest::newRow("Sell, chosen row removed") << "Sell" << 1;
        QTest::newRow("Delete, row ahead removed") << "Delete" << 0;
        QTest::newRow("Delete, chosen row removed") << "Delete" << 1;
    }

    void registerChangedSinceListing() {
        QFETCH(QString, button);
        QFETCH(int, removed);
        Form1& f = *h->form;
        const std::vector<qint64> numbers =
            add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max")),
                 describedDog(QStringLiteral("Bella"))});
        chooseForSale(1);
        // removeDog edits the register file directly after the listing, so the listed row
        // positions no longer match. Removing row 0 moves the chosen dog from position 1 to 0;
        // removing row 1 deletes the chosen dog.
        removeDog(folder(), numbers[std::size_t(removed)]);
        retype(f.browsePanel().priceBox(), QStringLiteral("900"));
        const Register before = stored();
        const PanelState panel = stateOf(f);

        click(button == QLatin1String("Sell") ? f.browsePanel().sellButton()
                                              : f.browsePanel().deleteButton());

        // Both cases are reported as changed data, and nothing is written.
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), DataChanged);
        QCOMPARE(stored(), before);
        // In both rows Bella now sits at position 1, where the chosen entry pointed, and she must
        // still be unsold.
        QCOMPARE(before.back()[0].toLongLong(), numbers[2]);
        QCOMPARE(before.back()[14].toString(), QString());
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), panel.status);
        // Sell detects the change without any box, while Delete first asks its confirmation
        // question and then reports the change, leaving the result list as it was.
        if (button == QLatin1String("Sell")) {
            QVERIFY(h->messageBoxes.shown.empty());
        } else {
            QCOMPARE(h->messageBoxes.texts(), QStringList{SureToDelete});
            QCOMPARE(entriesOf(f.browsePanel().resultList()), panel.results);
        }
    }

    // ---- The register fails ----------------------------------------------------------------

    void storeFailureIsReportedOnce_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Sell") << "Sell";
        QTest::newRow("Delete") << "Delete";
    }

    void storeFailureIsReportedOnce() {
        QFETCH(QString, button);
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        chooseForSale(1);
        retype(f.browsePanel().priceBox(), QStringLiteral("500"));
        // Removing the register file makes the next access fail.
        QVERIFY(h->folder.removeRegister());
        const PanelState panel = stateOf(f);
        const bool sell = button == QLatin1String("Sell");

        click(sell ? f.browsePanel().sellButton() : f.browsePanel().deleteButton());

        // Delete shows its confirmation before the error, while Sell shows only the error, so the
        // error is always the last box.
        const std::size_t confirmations = sell ? 0 : 1;
        QCOMPARE(h->messageBoxes.shown.size(), confirmations + 1);
        if (!sell) {
            QCOMPARE(h->messageBoxes.shown[0].text, SureToDelete);
        }
        const auto& error = h->messageBoxes.shown.back();
        QVERIFY(error.buttons == toolkit::Buttons::Ok);
        // The folder path is stripped first so that digits in it cannot satisfy the check; what
        // remains must contain a standalone number.
        QString text = error.text;
        text.remove(folder());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b\\d+\\b"))),
                 qPrintable(error.text));

        // The failure does not create the register again.
        QVERIFY(!h->folder.registerExists());
        // The prompt reads as it does at the start of a sale or deletion, and the rest of the
        // panel and both buttons stay as they were, so the action can be retried.
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), sell ? SavePrice : DeleteMode);
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), panel.status);
        QCOMPARE(entriesOf(f.browsePanel().resultList()), panel.results);
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), panel.selected);
        QCOMPARE(entriesOf(f.browsePanel().reportList()), panel.report);
        QCOMPARE(f.browsePanel().reportDescription()->Text(), panel.description);
        QVERIFY(f.browsePanel().reportPicture()->HasPicture());
        QVERIFY(f.browsePanel().sellButton()->isEnabled());
        QVERIFY(f.browsePanel().deleteButton()->isEnabled());
        verifySaleFrame();
    }

    // ---- Function, Show ------------------------------------------------------------------

    void menuShowBringsBackFindFrame_data() {
        // Show is tried both while choosing and after a sale.
        QTest::addColumn<bool>("sold");
        QTest::newRow("choosing") << false;
        QTest::newRow("sold") << true;
    }

    void menuShowBringsBackFindFrame() {
        QFETCH(bool, sold);
        Form1& f = *h->form;
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        chooseForSale(1);
        retype(f.browsePanel().priceBox(), QStringLiteral("1500"));
        if (sold) {
            click(f.browsePanel().sellButton());
            QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(),
                     QStringLiteral("Sell price:$1500"));
        }
        const PanelState was = stateOf(f);

        // Unlike Ok(Cancel), the Show menu action returns to the find frame without clearing
        // anything.
        f.menus().showPanelAction()->trigger();

        verifyFindFrame();
        const PanelState now = stateOf(f);
        // Compared field by field; the next, previous and list enabled flags are left out of this
        // comparison.
        QCOMPARE(now.results, was.results);
        QCOMPARE(now.selected, was.selected);
        QCOMPARE(now.report, was.report);
        QCOMPARE(now.description, was.description);
        QCOMPARE(now.status, was.status);
        QCOMPARE(now.keyword, was.keyword);
        QCOMPARE(now.prompt, was.prompt);
        QCOMPARE(now.price, was.price);
        QCOMPARE(now.hasPicture, was.hasPicture);
        QCOMPARE(now.allEnabled, was.allEnabled);
        QCOMPARE(now.okEnabled, was.okEnabled);
        QCOMPARE(now.sellEnabled, was.sellEnabled);
        QCOMPARE(now.deleteEnabled, was.deleteEnabled);
    }
};

// Creates the application object and runs each private slot, feeding each test the rows from its
// _data slot.
QTEST_MAIN(SaleTest)
#include "tst_sale.moc"
