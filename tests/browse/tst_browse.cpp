// Browse panel: "Find" and "ALL", the result list and its row positions, the report of one
// chosen dog, and stepping through the result list with "V" and "^".

#include "browse/Browse.h"
#include "records/DogTable.h"
#include "store/PictureStore.h"
#include "support/BrowseDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace testing_support;

namespace {

// Prompt captions that the tests compare against the panel's prompt label. Each one must match the
// panel's text character for character, or every comparison that uses it fails.
const QString NoMatch = QStringLiteral("Not Find Any Data!!,Check keyword");
const QString NoData = QStringLiteral("NO data!!");
const QString ShowAllPrompt = QStringLiteral("Choice Show All Data!!");
const QString DataChanged = QStringLiteral("Data changed, please search again!!");
const QString PictureProblem = QStringLiteral("Load picture promblem!!");

// The report the browse panel shows for one dog, line by line.
QStringList expectedReport(qint64 fileNumber, const DogRow& dog) {
    // Builds the 18 report lines in a fixed order, with each value read from one DogRow column.
    // The columns are 1 name, 7 physical, 8 age, 9 class, 11 country, 2 height, 3 weight, 4 cost,
    // 10 kind, 12 date and 13 time. Columns 5, 6 and 14 are left out because the panel shows them
    // in the description box, the picture and the sale label. For example, file number 7 gives the
    // first line "File_Number->[7]". The class value lands at index 7, which is why other tests
    // check List(7) or take mid(0, 8).
    return {
        QStringLiteral("File_Number->[%1]").arg(fileNumber),
        QString(7, QLatin1Char('-')) + QStringLiteral("DOG_NAME") + QString(13, QLatin1Char('-')),
        QStringLiteral("( ") + dog[1] + QStringLiteral(" )"),
        QString(27, QLatin1Char('=')) + QStringLiteral("-=="),
        QStringLiteral("PHYSICAL:=>") + dog[7],
        QStringLiteral("DOG_AGE:=>") + dog[8],
        QStringLiteral("DOG_CLASS:"),
        QStringLiteral("=>") + dog[9],
        QStringLiteral("Country=>") + dog[11],
        QStringLiteral("Height=>") + dog[2],
        QStringLiteral("Weight=>") + dog[3],
        QStringLiteral("BUY_COST=>$") + dog[4],
        QString(11, QLatin1Char('-')) + QStringLiteral("Kind_OF") + QString(13, QLatin1Char('-')),
        QStringLiteral("==>") + dog[10],
        QString(9, QLatin1Char('-')) + QStringLiteral("Login_date") + QString(12, QLatin1Char('-')),
        QStringLiteral("==>") + dog[12],
        QString(9, QLatin1Char('-')) + QStringLiteral("Login_Time") + QString(12, QLatin1Char('-')),
        QStringLiteral("==>") + dog[13]};
}

// Expected prompt after choosing an entry. The index is the zero-based list index, not the file
// number, so heading(2, "Bella") gives "YOU choice:2.\r\nBella".
QString heading(int index, const QString& name) {
    return QStringLiteral("YOU choice:%1.\r\n").arg(index) + name;
}

// A dog whose every column differs from every other, so a column shown in the wrong place
// shows up.
DogRow distinctDog(const QString& name, const QString& picture) {
    // Column 0 is never set and stays default. Only columns 1 to 14 feed the panel, so column 0
    // plays no part in any report these tests compare.
    DogRow dog;
    dog[1] = name;
    dog[2] = QStringLiteral("52cm");
    dog[3] = QStringLiteral("18kg");
    dog[4] = QStringLiteral("450");
    dog[5] = QStringLiteral("Calm and quiet.\nHouse-trained.");
    dog[6] = picture;
    dog[7] = QStringLiteral("LARGE-DOG");
    dog[8] = QStringLiteral("5year old");
    dog[9] = QStringLiteral("Collie");
    dog[10] = QStringLiteral("Sheep-dog");
    dog[11] = QStringLiteral("Ireland");
    dog[12] = QStringLiteral("3/14/26");
    dog[13] = QStringLiteral("9:26:53 AM");
    // An empty sale column is the unsold case: the saleStatus test expects "NOT SALE!" for it.
    dog[14] = QStringLiteral("");
    return dog;
}

// Samples only the centre pixel, which is enough for the solid-colour pictures these tests write.
// Strong red with little green or blue counts as reddish.
bool isReddish(const QImage& picture) {
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// Near-white means all three channels are above 230 at the centre pixel. The tests use this to
// recognise the default picture shown when a dog's own picture cannot be used.
bool isNearWhite(const QImage& picture) {
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

// The blue pictures written with QColor(20, 20, 220) pass this check: blue is above 200, and red
// and green are both below 60.
bool isBluish(const QImage& picture) {
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

} // namespace

// Each test slot runs against a fresh harness that init() prepares through BrowseDriver. The
// harness is reached through h, and its form, folder, message-box record and file chooser are used
// by the tests.
class BrowseTest : public QObject, protected BrowseDriver {
    Q_OBJECT

private:
    // Shows the form and waits until it is exposed on screen, failing the current test if that
    // never happens.
    void showWindow(Form1* form) {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

private slots:
    // A failing start() stops the test before any slot body runs against a half-built harness.
    void init() { QVERIFY(start()); }

    // Resetting the harness must close every window. The loop then fails on any top-level widget
    // still visible and names it by its objectName, so a test that leaves a window open is caught
    // here.
    void cleanup() {
        h.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    // ---- Find and ALL --------------------------------------------------------------------

    void findMatchesWholeNamesOnly_data() {
        // Each row gives a keyword, whether it is reached through the text "ALL" leaves in the
        // box, and the stored dogs it must list. The indexes also serve as expected row positions,
        // because nothing is removed in this test.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("afterShowAll");  // keyword left in the box by "ALL"
        QTest::addColumn<QList<int>>("matches"); // indexes into the stored dogs

        // Stored: Lucky, lucky, "Lucky ", Lucky Boy, Max, Lucky
        QTest::newRow("exact name") << "Lucky" << false << QList<int>{0, 5};
        // Matching is exact on the whole name: case, trailing and leading blanks all count. So
        // "lucky" finds only index 1, and "Lucky" finds only indexes 0 and 5, not "Lucky " or
        // "Lucky Boy".
        QTest::newRow("other case") << "lucky" << false << QList<int>{1};
        QTest::newRow("trailing blank") << "Lucky " << false << QList<int>{2};
        QTest::newRow("two words") << "Lucky Boy" << false << QList<int>{3};
        QTest::newRow("prefix only") << "Luck" << false << QList<int>{};
        QTest::newRow("leading blank") << " Lucky" << false << QList<int>{};
        QTest::newRow("wildcard") << "Luck*" << false << QList<int>{};
        QTest::newRow("empty keyword") << "" << false << QList<int>{};
        // After "ALL" the box holds "Show All". Pressing Find then searches for that literal name,
        // and since no stored dog has it, nothing is listed.
        QTest::newRow("Show All after ALL") << "Show All" << true << QList<int>{};
    }

    void findMatchesWholeNamesOnly() {
        QFETCH(QString, keyword);
        QFETCH(bool, afterShowAll);
        QFETCH(QList<int>, matches);

        const QStringList names = {"Lucky", "lucky", "Lucky ", "Lucky Boy", "Max", "Lucky"};
        std::vector<DogRow> dogs;
        for (const QString& name : names) {
            dogs.push_back(describedDog(name));
        }
        const std::vector<qint64> numbers = add(dogs);

        // In the "ALL" branch the keyword is not typed. Instead the test first checks that "ALL"
        // left exactly that text in the box, and then presses Find on it.
        if (afterShowAll) {
            click(h->form->browsePanel().allButton());
            QCOMPARE(h->form->browsePanel().keywordBox()->Text(), keyword);
            click(h->form->browsePanel().findButton());
        } else {
            find(keyword);
        }

        QStringList expected;
        for (int m : matches) {
            // Expected entry text is the dog's file number, a dot, then its name, for example
            // "12.Lucky" when Lucky was stored as file 12.
            expected << QString::number(numbers[std::size_t(m)]) + QLatin1Char('.') + names[m];
        }
        // With no match the list holds the single "NO data!!" entry and is disabled, the prompt
        // reports the failed search, and the panel keeps no row positions.
        if (matches.isEmpty()) {
            QCOMPARE(entriesOf(h->form->browsePanel().resultList()), QStringList{NoData});
            QVERIFY(!h->form->browsePanel().resultList()->isEnabled());
            QCOMPARE(h->form->browsePanel().promptLabel()->Caption(), NoMatch);
            QVERIFY(h->form->browsePanel().rows().empty());
        } else {
            QCOMPARE(entriesOf(h->form->browsePanel().resultList()), expected);
            QVERIFY(h->form->browsePanel().resultList()->isEnabled());
            QCOMPARE(h->form->browsePanel().rows().size(), std::size_t(matches.size()));
            for (int k = 0; k < matches.size(); ++k) {
                // Row positions are zero-based places in the register. With nothing removed they
                // equal the indexes into names, so "exact name" expects positions 0 and 5.
                QCOMPARE(h->form->browsePanel().rows()[std::size_t(k)].position,
                         qint64(matches[k]));
            }
        }
        // Neither kind of listing rewrites the keyword the search used, and no message box may
        // appear for any row.
        QCOMPARE(h->form->browsePanel().keywordBox()->Text(), keyword);
        QVERIFY(h->messageBoxes.shown.empty());
    }

    void findOfDogNamedShowAllAfterAll() {
        // Unlike the "Show All after ALL" row, a dog really named "Show All" is stored here. The
        // keyword left behind by "ALL" therefore finds it, and only it, not Rex.
        const std::vector<qint64> numbers =
            add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Show All"))});
        click(h->form->browsePanel().allButton());
        click(h->form->browsePanel().findButton());
        QCOMPARE(entriesOf(h->form->browsePanel().resultList()),
                 QStringList{QString::number(numbers[1]) + QStringLiteral(".Show All")});
    }

    // The control states each listing leaves behind.
    void statesAfterListing_data() {
        // Columns describe the starting state (action, keyword, empty register, whether "OK" was
        // enabled) and the expected state afterwards. An empty prompt means the caption must stay
        // as it was before the click.
        QTest::addColumn<QString>("action"); // "Find" or "ALL"
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("emptyRegister");
        QTest::addColumn<bool>("okBefore");
        QTest::addColumn<int>("entries"); // 0: the lone disabled "NO data!!"
        QTest::addColumn<bool>("allEnabled");
        QTest::addColumn<bool>("okAfter");
        QTest::addColumn<QString>("prompt"); // empty: unchanged
        QTest::addColumn<QString>("keywordAfter");

        // A successful Find leaves the prompt untouched and always ends with "OK" disabled, so
        // okAfter is false in all three Find rows.
        QTest::newRow("Find, match")
            << "Find"
            << "Lucky" << false << true << 1 << true << false << QString() << "Lucky";
        QTest::newRow("Find, no match")
            << "Find"
            << "Rex" << false << true << 0 << true << false << NoMatch << "Rex";
        // An empty register gives the no-match prompt on Find as well.
        QTest::newRow("Find, empty register")
            << "Find"
            << "Lucky" << true << false << 0 << true << false << NoMatch << "Lucky";
        // "ALL" disables its own button, puts "Show All" in the keyword box, and leaves "OK" in
        // whatever state it had before the click.
        QTest::newRow("ALL, dogs, OK disabled before")
            << "ALL"
            << "" << false << false << 2 << false << false << ShowAllPrompt << "Show All";
        QTest::newRow("ALL, dogs, OK enabled before")
            << "ALL"
            << "" << false << true << 2 << false << true << ShowAllPrompt << "Show All";
        QTest::newRow("ALL, empty register, OK disabled before")
            << "ALL"
            << "" << true << false << 0 << false << false << NoMatch << "Show All";
        QTest::newRow("ALL, empty register, OK enabled before")
            << "ALL"
            << "" << true << true << 0 << false << true << NoMatch << "Show All";
    }

    void statesAfterListing() {
        QFETCH(QString, action);
        QFETCH(QString, keyword);
        QFETCH(bool, emptyRegister);
        QFETCH(bool, okBefore);
        QFETCH(int, entries);
        QFETCH(bool, allEnabled);
        QFETCH(bool, okAfter);
        QFETCH(QString, prompt);
        QFETCH(QString, keywordAfter);
        Form1& f = *h->form;

        if (okBefore) {
            // Choose a dog, enter the sale frame and leave it: "OK" stays enabled, "ALL" is
            // enabled again. The dog is then taken out of the register.
            const qint64 warmup = add({describedDog(QStringLiteral("Warmup"))})[0];
            // The warm-up dog goes through a full choose, OK and cancel cycle only to put "OK"
            // into its enabled state. It is then removed so that the listing under test sees only
            // Lucky and Max, or nothing.
            click(f.browsePanel().allButton());
            chooseEntry(0);
            click(f.browsePanel().okButton());
            click(f.browsePanel().cancelButton());
            QVERIFY(f.browsePanel().okButton()->isEnabled());
            QVERIFY(f.browsePanel().allButton()->isEnabled());
            removeDog(folder(), warmup);
        }
        if (!emptyRegister) {
            add({describedDog(QStringLiteral("Lucky")), describedDog(QStringLiteral("Max"))});
        }
        if (action == QLatin1String("Find")) {
            if (!okBefore) {
                click(f.browsePanel().allButton()); // "Find" must enable "ALL" again
                QVERIFY(!f.browsePanel().allButton()->isEnabled());
            }
            // Ctrl+A followed by Delete clears whatever earlier listings left in the box, so the
            // typed keyword is the whole search text.
            QTest::keyClick(f.browsePanel().keywordBox(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(f.browsePanel().keywordBox(), Qt::Key_Delete);
            QTest::keyClicks(f.browsePanel().keywordBox(), keyword);
        }
        // Confirms the starting "OK" state before the action, so okAfter compares against a known
        // value.
        QCOMPARE(f.browsePanel().okButton()->isEnabled(), okBefore);
        const QString promptBefore = f.browsePanel().promptLabel()->Caption();

        // Captures promptBefore above this point so that rows with an empty prompt can check the
        // caption is unchanged by this click.
        click(action == QLatin1String("Find") ? f.browsePanel().findButton()
                                              : f.browsePanel().allButton());

        if (entries == 0) {
            QCOMPARE(entriesOf(f.browsePanel().resultList()), QStringList{NoData});
            QVERIFY(!f.browsePanel().resultList()->isEnabled());
            QVERIFY(!f.browsePanel().nextButton()->isEnabled());
            QVERIFY(!f.browsePanel().previousButton()->isEnabled());
        } else {
            QCOMPARE(f.browsePanel().resultList()->ListCount(), entries);
            QVERIFY(!entriesOf(f.browsePanel().resultList()).contains(NoData));
            QVERIFY(f.browsePanel().resultList()->isEnabled());
            QVERIFY(f.browsePanel().nextButton()->isEnabled());
            QVERIFY(f.browsePanel().previousButton()->isEnabled());
        }
        // Every listing leaves no entry selected, whether or not anything was found.
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), -1);
        QCOMPARE(f.browsePanel().allButton()->isEnabled(), allEnabled);
        QCOMPARE(f.browsePanel().okButton()->isEnabled(), okAfter);
        QCOMPARE(f.browsePanel().promptLabel()->Caption(),
                 prompt.isEmpty() ? promptBefore : prompt);
        QCOMPARE(f.browsePanel().keywordBox()->Text(), keywordAfter);
        QVERIFY(h->messageBoxes.shown.empty());

        // A disabled "ALL" cannot be pressed a second time.
        if (!allEnabled) {
            // A sentinel caption. If pressing the disabled "ALL" still ran the listing, the
            // caption would be overwritten and this comparison would fail.
            f.browsePanel().promptLabel()->SetCaption(QStringLiteral("before"));
            click(f.browsePanel().allButton());
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), QStringLiteral("before"));
        }
    }

    // A single match still enables both stepping buttons. The enabled state depends on something
    // being found, not on there being room to step.
    void steppingButtonsEnabledForOneMatch() {
        add({describedDog(QStringLiteral("Lucky")), describedDog(QStringLiteral("Max"))});
        find(QStringLiteral("Max"));
        QCOMPARE(h->form->browsePanel().resultList()->ListCount(), 1);
        QVERIFY(h->form->browsePanel().nextButton()->isEnabled());
        QVERIFY(h->form->browsePanel().previousButton()->isEnabled());
    }

    // Dogs of one name are all listed in row order; each entry keeps its own row's position.
    void sameNameListedWithRowPositions_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("removed"); // indexes of dogs taken out before listing
        QTest::addColumn<QList<int>>("matches"); // indexes of the dogs listed
        QTest::addColumn<QList<int>>("positions");

        // The positions column holds zero-based register places after removals, while matches
        // index into the stored dogs and so give the expected file numbers.
        QTest::newRow("positions 1 and 4") << QStringList{"Rex", "Max", "Bella", "Lucky", "Max"}
                                           << QList<int>{} << QList<int>{1, 4} << QList<int>{1, 4};
        // Worked example: ten dogs, with A (index 0) and D (index 4) removed. The remaining rows
        // are B, C, E, F, G, H plus the two Max dogs, which now sit at positions 1 and 6. Their
        // file numbers are still those of indexes 2 and 8.
        QTest::newRow("file numbers apart from positions")
            << QStringList{"A", "B", "Max", "C", "D", "E", "F", "G", "Max", "H"} << QList<int>{0, 4}
            << QList<int>{2, 8} << QList<int>{1, 6};
        QTest::newRow("first and last rows") << QStringList{"Max", "Rex", "Max"} << QList<int>{}
                                             << QList<int>{0, 2} << QList<int>{0, 2};
    }

    void sameNameListedWithRowPositions() {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, removed);
        QFETCH(QList<int>, matches);
        QFETCH(QList<int>, positions);

        std::vector<DogRow> dogs;
        for (int i = 0; i < names.size(); ++i) {
            dogs.push_back(describedDog(names[i], QStringLiteral("Dog number %1").arg(i)));
        }
        const std::vector<qint64> numbers = add(dogs);
        // Removal goes through the driver and works on the dog's file number, so later rows move
        // up while file numbers stay the same.
        for (int r : removed) {
            removeDog(folder(), numbers[std::size_t(r)]);
        }

        find(QStringLiteral("Max"));

        QStringList expected;
        for (int m : matches) {
            expected << QStringLiteral("%1.Max").arg(numbers[std::size_t(m)]);
        }
        QCOMPARE(entriesOf(h->form->browsePanel().resultList()), expected);
        QCOMPARE(h->form->browsePanel().rows().size(), std::size_t(positions.size()));
        for (int k = 0; k < positions.size(); ++k) {
            // The panel's rows() must keep one position per entry, in list order, so that equal
            // names can still be told apart.
            QCOMPARE(h->form->browsePanel().rows()[std::size_t(k)].position, qint64(positions[k]));
        }

        // Each entry opens its own row, although the entries carry the same name.
        for (int k = 0; k < matches.size(); ++k) {
            // The description "Dog number i" identifies which stored dog was opened. Both entries
            // read "Max", so only the description and file number show that entry k opened its own
            // row.
            chooseEntry(k);
            const int m = matches[k];
            QCOMPARE(h->form->browsePanel().resultList()->ListIndex(), k);
            QCOMPARE(h->form->browsePanel().reportList()->List(0),
                     QStringLiteral("File_Number->[%1]").arg(numbers[std::size_t(m)]));
            QCOMPARE(h->form->browsePanel().reportDescription()->Text(),
                     QStringLiteral("Dog number %1").arg(m));
            QCOMPARE(h->form->browsePanel().promptLabel()->Caption(),
                     heading(k, QStringLiteral("Max")));
        }
    }

    void showAllListsEveryDogSoldOrNot() {
        DogRow sold = describedDog(QStringLiteral("Bella"));
        // A non-empty sale column marks the dog as sold. "ALL" must list it anyway, and later Find
        // must find it too.
        sold[14] = QStringLiteral("250");
        const std::vector<qint64> numbers =
            add({describedDog(QStringLiteral("Rex")), sold, describedDog(QStringLiteral("")),
                 describedDog(QStringLiteral("Max"))});

        click(h->form->browsePanel().allButton());
        // A dog with an empty name is listed as its number and a bare dot, for example "9." for
        // file 9.
        QCOMPARE(entriesOf(h->form->browsePanel().resultList()),
                 (QStringList{QStringLiteral("%1.Rex").arg(numbers[0]),
                              QStringLiteral("%1.Bella").arg(numbers[1]),
                              QStringLiteral("%1.").arg(numbers[2]),
                              QStringLiteral("%1.Max").arg(numbers[3])}));
        QCOMPARE(h->form->browsePanel().rows().size(), std::size_t(4));
        for (std::size_t k = 0; k < 4; ++k) {
            QCOMPARE(h->form->browsePanel().rows()[k].position, qint64(k));
        }

        // Find after "ALL" builds a fresh listing, so only the sold Bella remains.
        find(QStringLiteral("Bella"));
        QCOMPARE(entriesOf(h->form->browsePanel().resultList()),
                 QStringList{QStringLiteral("%1.Bella").arg(numbers[1])});
    }

    void listingLeavesShownReportAlone_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Find") << "Find";
        QTest::newRow("ALL") << "ALL";
    }

    void listingLeavesShownReportAlone() {
        QFETCH(QString, action);
        // The description "Shown before" marks the report opened before the second listing.
        add({describedDog(QStringLiteral("Rex"), QStringLiteral("Shown before"))});
        find(QStringLiteral("Rex"));
        chooseEntry(0);
        // 18 is the length of a full report, as built by expectedReport.
        const QStringList report = entriesOf(h->form->browsePanel().reportList());
        QCOMPARE(report.size(), 18);

        // Find on a name nobody has gives an empty listing, while "ALL" gives a full one. The
        // shown report must survive both.
        if (action == QLatin1String("Find")) {
            find(QStringLiteral("Nobody"));
        } else {
            click(h->form->browsePanel().allButton());
        }

        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), report);
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(),
                 QStringLiteral("Shown before"));
        // The report's picture and sale label must stay as they were, as well as its text.
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
        QVERIFY(h->form->browsePanel().reportPicture()->HasPicture());
        QVERIFY(isReddish(h->form->browsePanel().reportPicture()->Picture()));
    }

    // Listings beyond 1001 dogs are whole, and their last entry opens.
    void listingBeyondThousandAndOneDogs_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("ALL") << "ALL";
        QTest::newRow("Find") << "Find";
    }

    void listingBeyondThousandAndOneDogs() {
        QFETCH(QString, action);
        // 1500 dogs take both listings past entry 1001, and List(1001) checks an entry beyond that
        // point as well as the last one.
        const int count = 1500;
        std::vector<DogRow> dogs;
        for (int i = 0; i < count; ++i) {
            dogs.push_back(
                describedDog(QStringLiteral("Max"), QStringLiteral("Dog number %1").arg(i)));
        }
        const std::vector<qint64> numbers = add(dogs);

        if (action == QLatin1String("ALL")) {
            click(h->form->browsePanel().allButton());
        } else {
            find(QStringLiteral("Max"));
        }
        QCOMPARE(h->form->browsePanel().resultList()->ListCount(), count);
        QCOMPARE(h->form->browsePanel().resultList()->List(count - 1),
                 QStringLiteral("%1.Max").arg(numbers.back()));
        // numbers[1001] is the 1002nd stored dog. Nothing is removed, so entry 1001 belongs to it.
        QCOMPARE(h->form->browsePanel().resultList()->List(1001),
                 QStringLiteral("%1.Max").arg(numbers[1001]));

        chooseEntry(count - 1);
        QCOMPARE(h->form->browsePanel().resultList()->ListIndex(), count - 1);
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()),
                 expectedReport(numbers.back(), dogs.back()));
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(),
                 QStringLiteral("Dog number %1").arg(count - 1));
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(),
                 heading(count - 1, QStringLiteral("Max")));
        QVERIFY(h->form->browsePanel().okButton()->isEnabled());

        // Setting the list index directly, with no click, opens that entry's report as well: the
        // description switches to dog 1001.
        h->form->browsePanel().resultList()->SetListIndex(1001);
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(),
                 QStringLiteral("Dog number 1001"));
    }

    // ---- The report ----------------------------------------------------------------------

    void reportOfOneDogInFull() {
        // The picture goes into dogpic/ under the bare name stored in column 6. A blue centre
        // later shows it was loaded from there.
        writePicture(h->folder.file(QStringLiteral("dogpic/bella.jpg")), QColor(20, 20, 220));
        const DogRow bella = distinctDog(QStringLiteral("Bella"), QStringLiteral("bella.jpg"));
        const std::vector<qint64> numbers =
            add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max")), bella});
        click(h->form->browsePanel().allButton());
        // "ALL" on a fresh panel leaves "OK" disabled. The later check shows that choosing an
        // entry is what enables it.
        QVERIFY(!h->form->browsePanel().okButton()->isEnabled());

        chooseEntry(2);

        // Entry 2 is Bella's, so the report must carry Bella's file number and every distinct
        // column in its own place.
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(numbers[2], bella));
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(), bella[5]);
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(),
                 QStringLiteral("YOU choice:2.\r\nBella"));
        QVERIFY(h->form->browsePanel().reportPicture()->HasPicture());
        // The picture must be Bella's own blue file, not the near-white default.
        QVERIFY(isBluish(h->form->browsePanel().reportPicture()->Picture()));
        QVERIFY(h->form->browsePanel().okButton()->isEnabled());
        // The choice changes neither the list nor its row positions.
        QCOMPARE(h->form->browsePanel().resultList()->ListCount(), 3);
        QCOMPARE(h->form->browsePanel().resultList()->ListIndex(), 2);
        QCOMPARE(h->form->browsePanel().rows().size(), std::size_t(3));
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // The whole road: a dog saved on the entry panel is listed and opens with its report.
    void dogSavedOnEntryPanelOpens() {
        Form1& f = *h->form;
        // Drives the entry panel the way a user would. The picture is chosen through the harness's
        // file chooser, which returns the queued path.
        f.menus().addPanelAction()->trigger();
        QTest::keyClicks(f.entryPanel().nameBox(), QStringLiteral("Buddy"));
        QTest::keyClicks(f.entryPanel().heightBox(), QStringLiteral("40cm"));
        QTest::keyClicks(f.entryPanel().weightBox(), QStringLiteral("10kg"));
        QTest::keyClicks(f.entryPanel().buyingCostBox(), QStringLiteral("200"));
        QTest::keyClicks(f.entryPanel().descriptionBox(), QStringLiteral("Playful"));
        f.entryPanel().sizeClassBox()->SetListIndex(0);
        f.entryPanel().breedBox()->SetListIndex(1);
        f.entryPanel().ageBox()->SetListIndex(2);
        f.entryPanel().kindBox()->SetListIndex(3);
        f.entryPanel().countryBox()->SetListIndex(4);
        // Runs the form's clock tick handler once before saving.
        f.onClockTick();
        const QString source = h->folder.file(QStringLiteral("buddy.jpg"));
        writePicture(source, QColor(20, 20, 220));
        // The queued answer is what the choose button receives, and only its file name appears in
        // the picture-name box.
        h->chooser.answers.push_back(source);
        click(f.entryPanel().chooseButton());
        QCOMPARE(f.entryPanel().pictureNameBox()->Text(), QStringLiteral("buddy.jpg"));
        click(f.entryPanel().saveButton());
        // The first save in an empty register is reported as file number 1, which is why the
        // listing below expects "1.Buddy".
        QCOMPARE(h->messageBoxes.texts(), QStringList{QStringLiteral("File_num:1:Have Save!")});

        f.menus().showPanelAction()->trigger();
        click(f.browsePanel().allButton());
        QCOMPARE(entriesOf(f.browsePanel().resultList()), QStringList{QStringLiteral("1.Buddy")});
        chooseEntry(0);

        QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
        QCOMPARE(f.browsePanel().reportList()->List(0), QStringLiteral("File_Number->[1]"));
        QCOMPARE(f.browsePanel().reportList()->List(7), QStringLiteral("=>Maltese"));
        QCOMPARE(f.browsePanel().reportDescription()->Text(), QStringLiteral("Playful"));
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), heading(0, QStringLiteral("Buddy")));
        QVERIFY(isBluish(f.browsePanel().reportPicture()->Picture()));
    }

    void saleStatus_data() {
        QTest::addColumn<QString>("saleColumn");
        QTest::addColumn<QString>("status");
        // The sale column is shown as typed after "Have Sell:$", with no number parsing. An empty
        // column is the only unsold case in these rows.
        QTest::newRow("unsold") << ""
                                << "NOT SALE!";
        QTest::newRow("sold for 250") << "250"
                                      << "Have Sell:$250";
        QTest::newRow("sold, price as typed") << "5 dollars"
                                              << "Have Sell:$5 dollars";
    }

    void saleStatus() {
        QFETCH(QString, saleColumn);
        QFETCH(QString, status);
        DogRow dog = describedDog(QStringLiteral("Rex"));
        // Only column 14 changes, and the full report comparison below checks that the sale column
        // never leaks into the report lines.
        dog[14] = saleColumn;
        const qint64 number = add({dog})[0];
        click(h->form->browsePanel().allButton());
        chooseEntry(0);
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(), status);
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(number, dog));
    }

    void sameEntryTwiceShowsOneReport() {
        const DogRow dog = describedDog(QStringLiteral("Rex"));
        const qint64 number = add({dog})[0];
        click(h->form->browsePanel().allButton());
        // Setting the same index twice must leave one report of 18 lines. A second fill must not
        // add to the first.
        h->form->browsePanel().resultList()->SetListIndex(0);
        h->form->browsePanel().resultList()->SetListIndex(0);
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(number, dog));
    }

    void otherEntryReplacesReport() {
        const DogRow rex = describedDog(QStringLiteral("Rex"), QStringLiteral("First"));
        DogRow max = describedDog(QStringLiteral("Max"), QStringLiteral("Second"));
        // Max is sold, so choosing Rex after Max must also reset the sale label to "NOT SALE!".
        max[14] = QStringLiteral("99");
        const std::vector<qint64> numbers = add({rex, max});
        click(h->form->browsePanel().allButton());
        chooseEntry(1);
        chooseEntry(0);
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(numbers[0], rex));
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(), QStringLiteral("First"));
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(),
                 heading(0, QStringLiteral("Rex")));
    }

    void missingPictureShowsDefault() {
        DogRow dog = describedDog(QStringLiteral("Rex"));
        // No file named gone.jpg is written, so loading this dog's picture must fail.
        dog[6] = QStringLiteral("gone.jpg");
        dog[14] = QStringLiteral("250");
        const qint64 number = add({dog})[0];
        click(h->form->browsePanel().allButton());
        chooseEntry(0);

        // On a picture failure the problem prompt replaces the heading. The text report,
        // description and sale label are still filled, "OK" is enabled, and no message box
        // appears.
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(), PictureProblem);
        QVERIFY(h->form->browsePanel().reportPicture()->HasPicture());
        QVERIFY(isNearWhite(h->form->browsePanel().reportPicture()->Picture()));
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(number, dog));
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(), dog[5]);
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(),
                 QStringLiteral("Have Sell:$250"));
        QVERIFY(h->form->browsePanel().okButton()->isEnabled());
        QVERIFY(h->messageBoxes.shown.empty());
    }

    void missingDefaultPictureToo() {
        DogRow dog = describedDog(QStringLiteral("Max"));
        dog[6] = QStringLiteral("gone.jpg");
        const std::vector<qint64> numbers = add({describedDog(QStringLiteral("Rex")), dog});
        // Deletes the default picture, so a failed load has no fallback. QVERIFY also confirms the
        // default existed in the test folder.
        QVERIFY(QFile::remove(h->folder.file(QStringLiteral("dogpic/snoopy.jpg"))));
        click(h->form->browsePanel().allButton());
        chooseEntry(0);
        // Rex's own picture is loaded first, so the check below shows that a failed load clears
        // the picture already on screen.
        QVERIFY(h->form->browsePanel().reportPicture()->HasPicture()); // Rex's own picture

        chooseEntry(1);

        // With both the dog's picture and the default missing, no picture is shown at all, while
        // the text report is still filled.
        QVERIFY(!h->form->browsePanel().reportPicture()->HasPicture());
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(), PictureProblem);
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(numbers[1], dog));
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
        QVERIFY(h->form->browsePanel().okButton()->isEnabled());
        QVERIFY(h->messageBoxes.shown.empty());
    }

    void pictureNameReachingOutside_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("up"); // how many folders above dogpic/ the name reaches
        // %1 is replaced by a tag. "up" counts folders above dogpic/, and only 0, a name inside a
        // subfolder, needs that folder removed afterwards.
        QTest::newRow("into the data folder") << QStringLiteral("../%1.jpg") << 1;
        QTest::newRow("beside the data folder") << QStringLiteral("../../%1.jpg") << 2;
        QTest::newRow("into a folder") << QStringLiteral("%1/x.jpg") << 0;
    }
    // A picture name that is not a bare file name (anyone who may write the register can store
    // one) is a missing picture: the default is shown, and nothing is read or written where the
    // name points, also when the server's picture table holds a picture under that name.
    void pictureNameReachingOutside() {
        QFETCH(QString, name);
        QFETCH(int, up);
        // The tag includes this test folder's own name, so the file written outside belongs to
        // this run of the test.
        const QString tag =
            QStringLiteral("ziduvo-outside-") + QFileInfo(h->folder.path()).fileName();
        name = name.arg(tag);
        const QString pictures = h->folder.pictureFolder();
        // cleanPath resolves the ".." parts, giving the real file the name would reach if it were
        // followed.
        const QString reached =
            QDir::cleanPath(pictures + QDir::separator() + name); // where following would go
        QVERIFY(QDir().mkpath(QFileInfo(reached).absolutePath()));
        writePicture(reached, Qt::red);
        // Runs on every exit from the test, including a failed check. It deletes the file that was
        // planted and, for the subfolder row, the subfolder too.
        const auto removeReached = qScopeGuard([&] {
            QFile::remove(reached);
            if (up == 0) {
                QDir(QFileInfo(reached).absolutePath()).removeRecursively();
            }
        });
        // The planted file's bytes are kept so the end of the test can show that the panel neither
        // changed nor replaced it.
        const QByteArray there = fileBytes(reached);
        // On a database server, a blue picture is stored under the very same name. Showing the
        // near-white default then proves the server copy was not used either.
        if (onServer()) {
            const QString other = h->folder.file(QStringLiteral("blue.jpg"));
            writePicture(other, Qt::blue);
            const QByteArray bytes = fileBytes(other);
            // exec is expected to return an empty string when the insert succeeds. The picture
            // bytes travel as hex and are decoded by the server.
            QCOMPARE(
                TestServer::instance().exec(
                    h->folder.database(),
                    QStringLiteral("INSERT INTO dogpictures (name, bytes, hash) VALUES "
                                   "('%1', decode('%2', 'hex'), '%3')")
                        .arg(name, QString::fromLatin1(bytes.toHex()), store::PictureHash(bytes))),
                QString());
        }
        const DogRow dog = distinctDog(QStringLiteral("Rex"), name);
        const qint64 number = add({dog})[0];
        click(h->form->browsePanel().allButton());
        chooseEntry(0);

        // The outcome matches a missing picture: the problem prompt, the near-white default and a
        // full text report.
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(), PictureProblem);
        QVERIFY(h->form->browsePanel().reportPicture()->HasPicture());
        QVERIFY(isNearWhite(h->form->browsePanel().reportPicture()->Picture()));
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()), expectedReport(number, dog));
        // The file at the reached path is byte for byte what was written before the dog was
        // chosen.
        QCOMPARE(fileBytes(reached), there);
        QVERIFY(h->messageBoxes.shown.empty());
    }

    void pictureFileThatIsNoPicture() {
        QFile bad(h->folder.file(QStringLiteral("dogpic/bad.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // A file with the picture's name exists, but its contents are not an image.
        bad.write("this is a shopping list, not a photograph");
        bad.close();
        DogRow sold = describedDog(QStringLiteral("Rex"), QStringLiteral("Rex's description"));
        sold[14] = QStringLiteral("250");
        const DogRow broken = distinctDog(QStringLiteral("Bella"), QStringLiteral("bad.jpg"));
        const std::vector<qint64> numbers = add({sold, broken});
        click(h->form->browsePanel().allButton());
        chooseEntry(0);
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(),
                 QStringLiteral("Have Sell:$250"));
        // Disabling "OK" by hand after the sold Rex is chosen lets the test see whether choosing
        // Bella enables it again.
        h->form->browsePanel().okButton()->setEnabled(
            false); // shows that choosing enables it again

        chooseEntry(1);

        // For this dog the test expects the report to stop after the class line, 8 lines in all.
        // The sale label and picture remain the ones shown for Rex before.
        QCOMPARE(entriesOf(h->form->browsePanel().reportList()),
                 expectedReport(numbers[1], broken).mid(0, 8));
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(), broken[5]);
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(),
                 heading(1, QStringLiteral("Bella")));
        // The sale label still shows Rex's price even though Bella's sale column is empty.
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(),
                 QStringLiteral("Have Sell:$250"));
        QVERIFY(h->form->browsePanel().reportPicture()->HasPicture());
        QVERIFY(isReddish(h->form->browsePanel().reportPicture()->Picture()));
        QVERIFY(h->form->browsePanel().okButton()->isEnabled());
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // ---- Stepping ------------------------------------------------------------------------

    void stepping_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected"); // -1: no entry selected
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("reports"); // reports shown by the presses

        // From index 0 one "V" moves to 1 and opens one report. On the last entry "V" neither
        // moves nor emits a report.
        QTest::newRow("V from first") << 3 << 0 << "V" << 1 << 1 << 1;
        QTest::newRow("V on last does nothing") << 3 << 2 << "V" << 1 << 2 << 0;
        QTest::newRow("^ from last") << 3 << 2 << "^" << 1 << 1 << 1;
        QTest::newRow("^ on first does nothing") << 3 << 0 << "^" << 1 << 0 << 0;
        // With nothing selected, "V" selects the first entry and opens it, while "^" leaves the
        // index at -1 and opens nothing.
        QTest::newRow("V without selection") << 3 << -1 << "V" << 1 << 0 << 1;
        QTest::newRow("^ without selection") << 3 << -1 << "^" << 1 << -1 << 0;
        // Five presses on three entries from 0: two moves reach index 2, and the other three
        // presses do nothing, so two reports are shown.
        QTest::newRow("V five times on three") << 3 << 0 << "V" << 5 << 2 << 2;
        QTest::newRow("^ five times on three") << 3 << 2 << "^" << 5 << 0 << 2;
        // With a single entry, "V" can only select it when nothing is chosen yet. Once it is
        // chosen, "V" does nothing.
        QTest::newRow("V on single entry") << 1 << 0 << "V" << 1 << 0 << 0;
        QTest::newRow("V selects single entry") << 1 << -1 << "V" << 1 << 0 << 1;
    }

    void stepping() {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(int, expected);
        QFETCH(int, reports);
        Form1& f = *h->form;

        std::vector<DogRow> dogs;
        for (int i = 0; i < count; ++i) {
            dogs.push_back(describedDog(QStringLiteral("Dog%1").arg(i)));
        }
        const std::vector<qint64> numbers = add(dogs);
        click(f.browsePanel().allButton());
        if (selected >= 0) {
            chooseEntry(selected);
            QCOMPARE(f.browsePanel().resultList()->ListIndex(), selected);
        }
        // The spy is created after the initial choice, so it counts only the Click emissions
        // caused by the presses, one per report opened.
        QSignalSpy shown(f.browsePanel().resultList(), &toolkit::ListBox::Click);

        for (int i = 0; i < presses; ++i) {
            click(button == QLatin1String("V") ? f.browsePanel().nextButton()
                                               : f.browsePanel().previousButton());
        }

        QCOMPARE(f.browsePanel().resultList()->ListIndex(), expected);
        QCOMPARE(shown.count(), reports);
        QVERIFY(h->messageBoxes.shown.empty());
        // Wherever the presses end, the report, heading and "OK" must belong to that entry.
        if (expected >= 0) {
            const std::size_t e = std::size_t(expected);
            QCOMPARE(entriesOf(f.browsePanel().reportList()), expectedReport(numbers[e], dogs[e]));
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), heading(expected, dogs[e][1]));
            QVERIFY(f.browsePanel().okButton()->isEnabled());
        } else {
            QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
            QVERIFY(!f.browsePanel().okButton()->isEnabled());
        }
    }

    // After leaving the sale frame the result list is empty, and both buttons do nothing.
    void steppingOnEmptiedList() {
        add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        Form1& f = *h->form;
        click(f.browsePanel().allButton());
        chooseEntry(0);
        click(f.browsePanel().okButton());
        click(f.browsePanel().cancelButton());
        // After leaving the sale frame the list is emptied, yet "V" and "^" stay enabled. The
        // presses below must still neither select nor report anything.
        QCOMPARE(f.browsePanel().resultList()->ListCount(), 0);
        QVERIFY(f.browsePanel().nextButton()->isEnabled());
        QVERIFY(f.browsePanel().previousButton()->isEnabled());
        QSignalSpy shown(f.browsePanel().resultList(), &toolkit::ListBox::Click);

        click(f.browsePanel().nextButton());
        click(f.browsePanel().previousButton());

        QCOMPARE(shown.count(), 0);
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), -1);
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
        QVERIFY(h->messageBoxes.shown.empty());
    }

    void steppingDisabledWhenNothingFound() {
        add({describedDog(QStringLiteral("Rex"))});
        // A failed search disables both stepping buttons, so the clicks below emit nothing and
        // leave the no-match prompt in place.
        find(QStringLiteral("Nobody"));
        QSignalSpy shown(h->form->browsePanel().resultList(), &toolkit::ListBox::Click);
        click(h->form->browsePanel().nextButton());
        click(h->form->browsePanel().previousButton());
        QCOMPARE(shown.count(), 0);
        QCOMPARE(h->form->browsePanel().reportList()->ListCount(), 0);
        QCOMPARE(h->form->browsePanel().promptLabel()->Caption(), NoMatch);
        QVERIFY(!h->form->browsePanel().okButton()->isEnabled());
    }

    // A list that holds the focus when the window first appears shows no report by itself.
    void focusedListOnFirstShowShowsNoReport() {
        // Uses its own harness instead of h so that the form is listed and focused before it is
        // ever shown. This test works on a harness of its own, not the one init() prepared.
        Harness fresh;
        Form1& f = *fresh.form;
        addDogs(fresh.folder.path(),
                {describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        QTest::mouseClick(f.browsePanel().allButton(), Qt::LeftButton);
        QCOMPARE(f.browsePanel().resultList()->ListCount(), 2);
        // The focus is placed on the list before the first show. Showing and activating the window
        // must not turn that focus into a choice.
        f.browsePanel().resultList()->setFocus();

        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCoreApplication::processEvents();

        QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
        QCOMPARE(f.browsePanel().resultList()->ListIndex(), -1);
        QVERIFY(!f.browsePanel().okButton()->isEnabled());
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), ShowAllPrompt);
        // Closes the window so that the visibility check in cleanup() does not fail on this form.
        f.close();
    }

    // ---- The register changed since the listing ------------------------------------------

    void registerChangedSinceListing_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("change"); // "remove" or "add"
        QTest::addColumn<int>("removed");    // index of the dog removed
        QTest::addColumn<bool>("stale");

        // Rex, Max and Bella sit at positions 0, 1 and 2. Removing Rex moves Max to 0 and Bella to
        // 1, so entry 1 now reaches Bella, not Max, and the choice is stale.
        QTest::newRow("row ahead removed, next dog moves up") << 1 << "remove" << 0 << true;
        QTest::newRow("row ahead removed, position past the end") << 2 << "remove" << 0 << true;
        // Removing the chosen dog itself is stale as well, whether or not it was the last row.
        QTest::newRow("chosen row removed") << 1 << "remove" << 1 << true;
        QTest::newRow("chosen last row removed") << 2 << "remove" << 2 << true;
        // Removing a row after the chosen one leaves the chosen row's position unchanged, so Rex
        // still opens normally.
        QTest::newRow("row behind removed") << 0 << "remove" << 2 << false;
        // An added dog takes a later row, so the listed positions still lead to their own dogs.
        QTest::newRow("row added") << 1 << "add" << -1 << false;
    }

    void registerChangedSinceListing() {
        QFETCH(int, chosen);
        QFETCH(QString, change);
        QFETCH(int, removed);
        QFETCH(bool, stale);
        Form1& f = *h->form;

        const std::vector<DogRow> dogs = {
            describedDog(QStringLiteral("Rex"), QStringLiteral("d0")),
            describedDog(QStringLiteral("Max"), QStringLiteral("d1")),
            describedDog(QStringLiteral("Bella"), QStringLiteral("d2"))};
        const std::vector<qint64> numbers = add(dogs);
        click(f.browsePanel().allButton());

        if (change == QLatin1String("remove")) {
            removeDog(folder(), numbers[std::size_t(removed)]);
        } else {
            add({describedDog(QStringLiteral("Newcomer"))});
        }
        // Taken before the choice, so the stale branch can check that description and sale label
        // are left as they were.
        const QString descriptionBefore = f.browsePanel().reportDescription()->Text();
        const QString statusBefore = f.browsePanel().saleStatusLabel()->Caption();

        chooseEntry(chosen);

        QVERIFY(f.browsePanel().okButton()->isEnabled());
        QVERIFY(h->messageBoxes.shown.empty());
        // A stale choice empties the text report, clears the picture and shows the data-changed
        // prompt. "OK" is still enabled and no message box appears.
        if (stale) {
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), DataChanged);
            QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
            QCOMPARE(f.browsePanel().reportDescription()->Text(), descriptionBefore);
            QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), statusBefore);
            QVERIFY(!f.browsePanel().reportPicture()->HasPicture());
        } else {
            const std::size_t c = std::size_t(chosen);
            QCOMPARE(entriesOf(f.browsePanel().reportList()), expectedReport(numbers[c], dogs[c]));
            QCOMPARE(f.browsePanel().promptLabel()->Caption(), heading(chosen, dogs[c][1]));
        }
        // The choice never rebuilds the listing, so the three entries remain in every case.
        QCOMPARE(f.browsePanel().resultList()->ListCount(), 3);
    }

    // A report on screen is taken down when its entry no longer leads to its row.
    void staleChoiceTakesDownShownReport() {
        const std::vector<qint64> numbers =
            add({describedDog(QStringLiteral("Rex")), describedDog(QStringLiteral("Max"))});
        Form1& f = *h->form;
        click(f.browsePanel().allButton());
        chooseEntry(1);
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
        // Removing Rex makes entry 1 lead to position 1, which no longer holds Max.
        removeDog(folder(), numbers[0]);

        // Setting the same index again still re-checks the row: the report already on screen is
        // removed and the data-changed prompt is shown.
        f.browsePanel().resultList()->SetListIndex(1);

        QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);
        QCOMPARE(f.browsePanel().promptLabel()->Caption(), DataChanged);
    }
};

// QTEST_MAIN supplies main(): it creates the application object and runs every private slot of
// BrowseTest, calling init() before and cleanup() after each one, once per data row.
QTEST_MAIN(BrowseTest)
#include "tst_browse.moc"
