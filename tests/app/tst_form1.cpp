// The window as it opens, its menus, clock, help and the hover highlight of the browse
// buttons, driven on the real Form1.
#include "core/Failure.h"
#include "support/Harness.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBrowser>

using core::Failure;

using namespace toolkit;
using testing_support::Harness;

namespace {

// Gives the one text a test compares for each kind of control: the text of a box or combo, a
// label's caption, a button's text, a frame's title, or, for a list box, its item count as a
// number, so an empty list reads "0". Any other kind gives a null string. Each cast is chosen by
// kind(), so it relies on the control reporting its own kind.
QString textOf(toolkit::Control* c) {
    switch (c->kind()) {
    case Kind::TextBox:
        return dynamic_cast<TextControl*>(c)->Text();
    case Kind::ComboBox:
        return dynamic_cast<ComboBox*>(c)->Text();
    case Kind::Label:
        return dynamic_cast<Label*>(c)->Caption();
    case Kind::CommandButton:
        return dynamic_cast<CommandButton*>(c)->text();
    case Kind::Frame:
        return dynamic_cast<Frame*>(c)->title();
    case Kind::ListBox:
        return QString::number(dynamic_cast<ListBox*>(c)->ListCount());
    default:
        return QString();
    }
}

// Shows the form and waits until it is both exposed and active. A failed wait is recorded as the
// test's failure, but only this helper returns early, so the calling test goes on.
void showAndWait(Form1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// The control the user sees at the centre of widget: the topmost one there.
QWidget* seenAt(Form1& form, QWidget* widget) {
    // The centre of widget is mapped into the form's coordinates, so childAt returns whatever lies
    // topmost there: a covering sibling's child rather than widget itself when widget is hidden
    // beneath it.
    return form.childAt(widget->mapTo(&form, widget->rect().center()));
}

// A null child, as childAt gives over bare space, counts as not inside. The container itself
// counts as inside.
bool inside(QWidget* child, QWidget* container) {
    return child && (child == container || container->isAncestorOf(child));
}

} // namespace

// Most slots build their own Harness, so no form is shared between tests. Each _data slot feeds
// rows to the slot of the same name through QFETCH.
class Form1Test : public QObject {
    Q_OBJECT
private slots:
    void startUpState_data();
    void startUpState();
    void startUpStacking();
    void startUpMenus();
    void keyboardOpensMenus_data();
    void keyboardOpensMenus();
    void shortcutsReachHelpAndExit();
    void tabIndexes();
    void pickLists_data();
    void pickLists();
    void entryFieldsMakeTheRecord_data();
    void entryFieldsMakeTheRecord();
    void keyboardFollowsTabIndex();
    void captionsAreBuddies();

    void menuSwitching();
    void showBringsBackFindFrame();
    void contentSurvivesSwitching();

    void clockLabelsEmptyUntilFirstTick();
    void clockTick_data();
    void clockTick();
    void clockAtMidnight();

    void helpAskedTwice();
    void helpWindowShowsDocument();
    void helpWindowReportsMissingDocument();

    void unexpectedFailureIsReported();

    void hover_data();
    void hover();
    void hoverOverDisabledButtonLightsNothing();

    void designedLayoutAtTheFormsSize_data();
    void designedLayoutAtTheFormsSize();
    void largerWindowGivesRoomToListsAndPictures();
    void neverSmallerThanItsPanels();
    void windowOpensWhereItWasLeft();
};

// There is one row per design name, and the row name doubles as the name passed to Control. The
// list rows read "0" because textOf gives their item count.
void Form1Test::startUpState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    auto row = [](const char* name, bool enabled, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(name) << enabled << QString::fromLatin1(text);
    };
    row("Frame4", true, "Show");
    row("Frame1", true, "Add");
    row("Frame6", true, "Find");
    row("Frame7", true, "Sell_mode");
    row("Frame5", true, "Status");
    row("CmdSaveAll", true, "Save");
    row("Command8", true, "CHOICE");
    row("CmdFind", true, "Find");
    row("CmdSelall", true, "ALL");
    row("Command4", true, "Sell");
    row("Command5", true, "Delete");
    row("Command6", true, "Ok(Cancel)");
    row("CmdReS", false, "ReS");
    row("Command7", false, "New");
    row("Command1", false, "V");
    row("Command2", false, "^");
    row("Command3", false, "OK");
    row("Text5", false, "");
    row("Combo5", false, "");
    row("Label7", true, "");
    row("Label8", true, "");
    row("Label5", true, "Please Input Search word or choice All?");
    row("Label9", true, "DOG_Status");
    row("Label6", true, "Sea_Keyword:");
    row("Label10", true, "Price:");
    row("Label2", true, "DESCRPTION:");
    row("Label3", true, "PIC:");
    row("Label4", true, "");
    row("Text1", true, "");
    row("Text2", true, "");
    row("Text3", true, "");
    row("Text8", true, "");
    row("Text4", true, "");
    row("Text6", true, "");
    row("Text7", true, "");
    row("Text9", true, "");
    row("Combo1", true, "");
    row("Combo2", true, "");
    row("Combo3", true, "");
    row("Combo4", true, "");
    row("List1", true, "0");
    row("List2", true, "0");
}

void Form1Test::startUpState() {
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    Harness h;
    toolkit::Control* c = h.form->Control(name);
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(c->Enabled(), enabled);
    // isHidden reads the control's own hidden flag, not whether the window is on screen, so this
    // holds before the form is ever shown.
    QVERIFY(!c->widget()->isHidden()); // every control starts visible
    QCOMPARE(textOf(c), text);
    // Combos must also start with no item chosen.
    if (auto* combo = dynamic_cast<ComboBox*>(c)) {
        QCOMPARE(combo->ListIndex(), -1);
    }
}

void Form1Test::startUpStacking() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Ziduvo"));
    // Both panels and both frames are visible; the browse panel and its find frame lie on top.
    for (QWidget* w : std::initializer_list<QWidget*>{&f.entryPanel(), &f.browsePanel(),
                                                      f.browsePanel().findFrame(),
                                                      f.browsePanel().saleFrame()}) {
        QVERIFY(w->isVisible());
    }
    QCOMPARE(f.entryPanel().geometry(), f.browsePanel().geometry());
    QCOMPARE(f.browsePanel().findFrame()->geometry(), f.browsePanel().saleFrame()->geometry());
    QVERIFY(inside(seenAt(f, &f.entryPanel()), &f.browsePanel()));
    QVERIFY(inside(seenAt(f, f.entryPanel().nameBox()), &f.browsePanel()));
    QVERIFY(inside(seenAt(f, f.browsePanel().sellButton()), f.browsePanel().findFrame()));
    // No picture is loaded in either image at start, and every slot of the entry record buffer is
    // empty.
    QVERIFY(!f.entryPanel().picturePreview()->HasPicture());
    QVERIFY(!f.browsePanel().reportPicture()->HasPicture());
    for (const QString& slot : h.entry->recordBuffer()) {
        QVERIFY(slot.isEmpty());
    }
}

void Form1Test::startUpMenus() {
    Harness h;
    Form1& f = *h.form;
    const QList<QAction*> bar = f.menuBar()->actions();
    QCOMPARE(bar.size(), 5);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("F&unction"));
    QCOMPARE(bar[2]->text(), QStringLiteral("&Register"));
    QCOMPARE(bar[3]->text(), QStringLiteral("Re&ports"));
    QCOMPARE(bar[4]->text(), QStringLiteral("&Help"));
    auto itemsOf = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions()) {
            texts << a->text();
        }
        return texts;
    };
    QCOMPARE(itemsOf(f.menus().fileMenu()), QStringList({"Exit"}));
    QCOMPARE(itemsOf(f.menus().functionMenu()), QStringList({"Add", "Show"}));
    // Separator actions have empty text, so they appear here as "" entries between the groups.
    QCOMPARE(itemsOf(f.menus().registerMenu()),
             QStringList({"Dog Details...", "Dog List...", "", "Back Up Now", "Restore Backup...",
                          "", "Recover Deleted Dog...", "", "Import from CSV...",
                          "Export to CSV...", "Print Dog Sheet...", "Print Cage Card...", "",
                          "Correct Sale...", "Take Back..."}));
    QCOMPARE(itemsOf(f.menus().reportsMenu()),
             QStringList({"Sale Document...", "Purchases and Sales Register...",
                          "Stock and Profit...", "Vaccinations Due...", "", "Shop Details..."}));
    QCOMPARE(itemsOf(f.menus().helpMenu()), QStringList({"Help"}));
    QCOMPARE(f.menus().exitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(f.menus().helpAction()->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(f.menus().detailsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    QCOMPARE(f.menus().dogListAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // The two panel-switching items have no shortcut; at start only Add is checked.
    for (QAction* a : {f.menus().addPanelAction(), f.menus().showPanelAction()}) {
        QVERIFY(a->shortcut().isEmpty());
    }
    QVERIFY(f.menus().addPanelAction()->isChecked());
    QVERIFY(!f.menus().showPanelAction()->isChecked());
}

void Form1Test::keyboardOpensMenus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    // The row name gives the chord, and the menu column is the object name of the menu that chord
    // must open.
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "Menfile";
    QTest::newRow("Alt+U") << int(Qt::Key_U) << "MenFun";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "MenReports";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "MenHelp";
}

void Form1Test::keyboardOpensMenus() {
    QFETCH(int, key);
    QFETCH(QString, menu);
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    auto* opened = f.findChild<QMenu*>(menu);
    QVERIFY(opened);
    QVERIFY(!opened->isVisible());
    QTest::keyClick(&f, Qt::Key(key), Qt::AltModifier);
    // QTRY is needed because the popup opens through the event loop. Every other menu must then
    // stay closed, so the chord opened exactly one.
    QTRY_VERIFY(opened->isVisible());
    for (QMenu* other : f.findChildren<QMenu*>()) {
        if (other != opened) {
            QVERIFY2(!other->isVisible(), qPrintable(other->objectName()));
        }
    }
    // The popup is closed so it does not outlast this row.
    opened->close();
}

void Form1Test::shortcutsReachHelpAndExit() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    // F1 makes one help request, for the help file in the program folder.
    QTest::keyClick(&f, Qt::Key_F1);
    QCOMPARE(int(h.help.requests.size()), 1);
    QCOMPARE(h.help.requests[0].helpFile, h.folder.path() + QDir::separator() + "zezezereze.html");
    QVERIFY(f.isVisible());
    // Ctrl+Q closes the window, which may happen through queued events, hence QTRY. The request
    // count staying at 1 shows that closing asked for no help.
    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!f.isVisible());
    QCOMPARE(int(h.help.requests.size()), 1);
}

void Form1Test::tabIndexes() {
    Harness h;
    const QMap<QString, int> entryFields = {
        {"Text1", 0},   {"Text2", 1},   {"Text3", 2},  {"Text8", 3},  {"Text4", 4},
        {"Text5", 5},   {"Combo2", 6},  {"Combo1", 7}, {"Combo5", 8}, {"Combo3", 9},
        {"Combo4", 10}, {"Label7", 11}, {"Label8", 12}};
    QSet<int> seen;
    for (toolkit::Control* c : h.form->Controls()) {
        const int t = c->TabIndex();
        // Images and lines take no focus and report -1; they are left out of the uniqueness check.
        if (c->kind() == Kind::Image || c->kind() == Kind::Line) {
            QCOMPARE(t, -1);
            continue;
        }
        // Every other control needs a tab index of its own. The thirteen entry fields hold 0 to 12
        // as mapped, and everything else is 13 or more.
        QVERIFY2(!seen.contains(t), qPrintable(c->name()));
        seen.insert(t);
        if (entryFields.contains(c->name())) {
            QCOMPARE(t, entryFields.value(c->name()));
        } else {
            QVERIFY2(t >= 13, qPrintable(c->name()));
        }
    }
    // Without this, an entry field missing from the form would pass the loop above unnoticed.
    for (const QString& name : entryFields.keys()) {
        QVERIFY2(h.form->Control(name), qPrintable(name));
    }
    // The field captions.
    const QStringList captions = {"DOGNAME:", "DOGAGE:", "PHYSICAL", "KIND OF:",
                                  "COUNTRY:", "HEIGHT:", "WEIGHT:",  "CLASS",
                                  "Date:",    "Time:",   "BuyCost"};
    // This list is parallel to captions, by position: "DOGNAME:" is at 15 and "BuyCost" at 40.
    const QList<int> captionTabs = {15, 16, 17, 18, 19, 20, 21, 25, 38, 39, 40};
    QCOMPARE(h.form->entryPanel().fieldCaptions().size(), 11);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(h.form->entryPanel().fieldCaptions()[i]->Caption(), captions[i]);
        QCOMPARE(h.form->entryPanel().fieldCaptions()[i]->TabIndex(), captionTabs[i]);
    }
}

void Form1Test::pickLists_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("items");
    QStringList ages;
    // Builds 21 ages, from "0year old" to "20year old", with no space, exactly as the combo lists
    // them.
    for (int i = 0; i <= 20; ++i) {
        ages << QStringLiteral("%1year old").arg(i);
    }
    QTest::newRow("size classes") << "Combo2"
                                  << QStringList{"SMALL-DOG", "MEDIUM-DOG", "LARGE-DOG"};
    QTest::newRow("ages") << "Combo1" << ages;
    QTest::newRow("kinds") << "Combo3" << QStringList{"Sheep-dog",    "Work-dog",    "Hunting-dog",
                                                      "Birdhunt-dog", "Japan-dog",   "Family-dog",
                                                      "Fight-dog",    "Playing-dog", "Other"};
    QTest::newRow("countries") << "Combo4"
                               << QStringList{"Mexico",     "Alaskan", "England", "France",
                                              "China",      "America", "Holland", "Egypt",
                                              "Japan",      "Siberia", "Ireland", "Germany",
                                              "Yugoslavia", "Italy",   "Africa",  "Other"};
    // The breed combo starts with no items at all.
    QTest::newRow("breeds") << "Combo5" << QStringList{};
}

void Form1Test::pickLists() {
    QFETCH(QString, combo);
    QFETCH(QStringList, items);
    Harness h;
    auto* box = dynamic_cast<ComboBox*>(h.form->Control(combo));
    QVERIFY(box);
    QStringList actual;
    for (int i = 0; i < box->ListCount(); ++i) {
        actual << box->itemText(i);
    }
    QCOMPARE(actual, items);
    QCOMPARE(box->ListIndex(), -1);
    QCOMPARE(box->Text(), QString());
}

void Form1Test::keyboardFollowsTabIndex() {
    Harness h;
    Form1& f = *h.form;
    // The Add panel is shown first so the entry fields can take focus.
    f.menus().addPanelAction()->trigger();
    showAndWait(f);
    f.entryPanel().nameBox()->setFocus();
    QTRY_VERIFY(f.entryPanel().nameBox()->hasFocus());
    // Text5 is disabled at start and is passed over.
    const QList<QWidget*> order = {f.entryPanel().heightBox(),     f.entryPanel().weightBox(),
                                   f.entryPanel().buyingCostBox(), f.entryPanel().descriptionBox(),
                                   f.entryPanel().sizeClassBox(),  f.entryPanel().ageBox(),
                                   f.entryPanel().kindBox(),       f.entryPanel().countryBox()};
    // Each Tab must land on the next field. inside() accepts a child of the expected widget, such
    // as the line edit inside an editable combo.
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY2(inside(QApplication::focusWidget(), expected),
                     qPrintable(expected->objectName()));
    }
    QCOMPARE(f.entryPanel().descriptionBox()->Text(),
             QString()); // Tab in the description moved on, inserted nothing
}

void Form1Test::captionsAreBuddies() {
    Harness h;
    Form1& f = *h.form;
    // Each caption's buddy is the widget its mnemonic focuses. Captions 8 and 9 point at the date
    // and time labels, not at boxes.
    const QList<QPair<int, QWidget*>> pairs = {
        {0, f.entryPanel().nameBox()},        {1, f.entryPanel().ageBox()},
        {2, f.entryPanel().sizeClassBox()},   {3, f.entryPanel().kindBox()},
        {4, f.entryPanel().countryBox()},     {5, f.entryPanel().heightBox()},
        {6, f.entryPanel().weightBox()},      {7, f.entryPanel().breedBox()},
        {8, f.entryPanel().entryDateLabel()}, {9, f.entryPanel().entryTimeLabel()},
        {10, f.entryPanel().buyingCostBox()}};
    for (const auto& [index, field] : pairs) {
        QCOMPARE(f.entryPanel().fieldCaptions()[index]->buddy(), field);
    }
    QCOMPARE(f.entryPanel().descriptionCaption()->buddy(), f.entryPanel().descriptionBox());
    QCOMPARE(f.entryPanel().pictureCaption()->buddy(), f.entryPanel().pictureNameBox());
    QCOMPARE(f.browsePanel().keywordCaption()->buddy(), f.browsePanel().keywordBox());
    QCOMPARE(f.browsePanel().priceCaption()->buddy(), f.browsePanel().priceBox());
}

void Form1Test::menuSwitching() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    // Two rounds show that switching works more than once. Add shows only the entry panel and
    // checks only its item; Show shows only the browse panel, with its find frame rather than the
    // sale frame.
    for (int round = 0; round < 2; ++round) {
        f.menus().addPanelAction()->trigger();
        QVERIFY(f.entryPanel().isVisible());
        QVERIFY(!f.browsePanel().isVisible());
        QVERIFY(f.menus().addPanelAction()->isChecked());
        QVERIFY(!f.menus().showPanelAction()->isChecked());

        f.menus().showPanelAction()->trigger();
        QVERIFY(f.browsePanel().isVisible());
        QVERIFY(!f.entryPanel().isVisible());
        QVERIFY(f.browsePanel().findFrame()->isVisible());
        QVERIFY(!f.browsePanel().saleFrame()->isVisible());
        QVERIFY(f.menus().showPanelAction()->isChecked());
        QVERIFY(!f.menus().addPanelAction()->isChecked());
    }
    // The same item again applies the same settings again.
    f.menus().showPanelAction()->trigger();
    QVERIFY(f.menus().showPanelAction()->isChecked());
    QVERIFY(!f.menus().addPanelAction()->isChecked());
}

void Form1Test::showBringsBackFindFrame() {
    Harness h;
    Form1& f = *h.form;
    // One dog is added to the register in the harness folder before the form is shown, so ALL
    // lists exactly one result.
    testing_support::addDogs(h.folder.path(), {testing_support::sampleDog("Rex")});
    showAndWait(f);
    f.menus().showPanelAction()->trigger();
    QTest::mouseClick(f.browsePanel().allButton(), Qt::LeftButton);
    f.browsePanel().resultList()->SetListIndex(0);
    // Choosing row 0 and pressing OK swaps in the sale frame, with an 18-line report.
    QTest::mouseClick(f.browsePanel().okButton(), Qt::LeftButton);
    QVERIFY(f.browsePanel().saleFrame()->isVisible());
    QVERIFY(!f.browsePanel().findFrame()->isVisible());
    const QStringList report = testing_support::entriesOf(f.browsePanel().reportList());
    QCOMPARE(report.size(), 18);

    // Show, chosen again, swaps back to the find frame but keeps the result, its selection and the
    // report, resetting the status and prompt captions and enabling Sell.
    f.menus().showPanelAction()->trigger();
    QVERIFY(f.browsePanel().findFrame()->isVisible());
    QVERIFY(!f.browsePanel().saleFrame()->isVisible());
    QCOMPARE(f.browsePanel().resultList()->ListCount(), 1);
    QCOMPARE(f.browsePanel().resultList()->ListIndex(), 0);
    QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
    QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
    QCOMPARE(f.browsePanel().promptLabel()->Caption(),
             QStringLiteral("Do you want to sell or delete?"));
    QVERIFY(f.browsePanel().sellButton()->isEnabled());
}

void Form1Test::contentSurvivesSwitching() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    f.menus().addPanelAction()->trigger();
    // Typed text, a description with a line break and a chosen size class must survive a trip to
    // the browse panel and back, as must the browse keyword.
    QTest::keyClicks(f.entryPanel().nameBox(), "Rex");
    f.entryPanel().descriptionBox()->SetText("Calm\nand quiet");
    f.entryPanel().sizeClassBox()->SetListIndex(1);
    f.menus().showPanelAction()->trigger();
    QTest::keyClicks(f.browsePanel().keywordBox(), "Lucky");
    f.menus().addPanelAction()->trigger();
    QCOMPARE(f.entryPanel().nameBox()->Text(), QStringLiteral("Rex"));
    QCOMPARE(f.entryPanel().descriptionBox()->Text(), QStringLiteral("Calm\nand quiet"));
    QCOMPARE(f.entryPanel().sizeClassBox()->ListIndex(), 1);
    // The breed box, disabled at start, is enabled here once a size class has been chosen, and it
    // stays so across the switch.
    QVERIFY(f.entryPanel().breedBox()->isEnabled());
    f.menus().showPanelAction()->trigger();
    QCOMPARE(f.browsePanel().keywordBox()->Text(), QStringLiteral("Lucky"));
}

void Form1Test::clockLabelsEmptyUntilFirstTick() {
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScriptedChooser chooser;
    testing_support::RecordingHelpViewer help;
    testing_support::FakeClock clock;
    testing_support::ProgramFolder folder;
    // The form is built directly from hand-made services rather than through a Harness.
    Services services{&boxes, &chooser, &help, &clock, folder.path()};
    Form1 form(services);
    QVERIFY(form.clockTimer().isActive());
    QCOMPARE(form.clockTimer().interval(), 1000);
    // Both labels stay empty until the timer's first tick. The 3000 ms wait allows for at least
    // one real tick of the 1000 ms timer.
    QCOMPARE(form.entryPanel().entryDateLabel()->Caption(), QString());
    QCOMPARE(form.entryPanel().entryTimeLabel()->Caption(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!form.entryPanel().entryTimeLabel()->Caption().isEmpty(), 3000);
    QVERIFY(!form.entryPanel().entryDateLabel()->Caption().isEmpty());
}

void Form1Test::clockTick_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    const QDateTime morning(QDate(2026, 3, 14), QTime(9, 26, 53));
    const QDateTime evening(QDate(2026, 12, 1), QTime(21, 5, 7));
    // US English writes the hour without a leading zero and with AM or PM, while German writes
    // 24-hour time padded with zeros: the same evening reads "9:05:07 PM" in one and "21:05:07" in
    // the other.
    QTest::newRow("en_US morning")
        << QLocale(QLocale::English, QLocale::UnitedStates) << morning << "3/14/26"
        << "9:26:53 AM";
    QTest::newRow("en_US evening")
        << QLocale(QLocale::English, QLocale::UnitedStates) << evening << "12/1/26"
        << "9:05:07 PM";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << evening << "01.12.26"
                           << "21:05:07";
}

void Form1Test::clockTick() {
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, now);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const QLocale previous;
    // The default locale is set before the Harness builds the form, so the form formats with it.
    QLocale::setDefault(locale);
    Harness h;
    h.clock.now = now;
    h.form->onClockTick();
    // The locale is restored before the comparisons, since a failing QCOMPARE returns at once and
    // would otherwise leave the locale changed for later tests.
    QLocale::setDefault(previous);
    QCOMPARE(h.form->entryPanel().entryDateLabel()->Caption(), date);
    QCOMPARE(h.form->entryPanel().entryTimeLabel()->Caption(), time);
}

void Form1Test::clockAtMidnight() {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Harness h;
    // The date is read first, a moment before midnight; the time just after it.
    h.clock.now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    // With stepMs set to 1, each read of the clock moves it on by 1 ms. The date is read at the
    // year's last millisecond and the time 1 ms later, so the labels show the earlier day but
    // 00:00:00, which pins the order of the two reads.
    h.clock.stepMs = 1;
    h.form->onClockTick();
    QLocale::setDefault(previous);
    QCOMPARE(h.form->entryPanel().entryDateLabel()->Caption(), QStringLiteral("31.12.26"));
    QCOMPARE(h.form->entryPanel().entryTimeLabel()->Caption(), QStringLiteral("00:00:00"));
}

void Form1Test::helpAskedTwice() {
    Harness h;
    Form1& f = *h.form;
    const QString expected = h.folder.path() + QDir::separator() + "zezezereze.html";
    QCOMPARE(f.App.HelpFile, expected);
    // Two triggers must give two requests, each for the same file with the Contents command, which
    // is also checked as the raw value 3.
    f.menus().helpAction()->trigger();
    f.menus().helpAction()->trigger();
    QCOMPARE(int(h.help.requests.size()), 2);
    for (const auto& request : h.help.requests) {
        QCOMPARE(request.helpFile, expected);
        QCOMPARE(request.command, HelpCommand::Contents);
        QCOMPARE(int(request.command), 3);
    }
    // Asking for help leaves the help file on App and on the common dialog as it was.
    QCOMPARE(f.App.HelpFile, expected);
    QCOMPARE(f.commonDialog().HelpFile, expected);
}

void Form1Test::helpWindowShowsDocument() {
    testing_support::ProgramFolder folder;
    QFile doc(folder.file("zezezereze.html"));
    QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    doc.write("<html><body><h1>Entering a dog</h1><p>Press CHOICE.</p></body></html>");
    doc.close();
    QWidget owner;
    HelpWindowViewer viewer;
    // The second call with the same owner reuses the window, so only one dialog named HelpWindow
    // is a child of owner.
    viewer.ShowHelp(&owner, folder.file("zezezereze.html"), HelpCommand::Contents);
    viewer.ShowHelp(&owner, folder.file("zezezereze.html"),
                    HelpCommand::Contents); // the same window again
    const auto windows = owner.findChildren<QDialog*>(QStringLiteral("HelpWindow"));
    QCOMPARE(windows.size(), 1);
    auto* browser = windows.first()->findChild<QTextBrowser*>();
    QVERIFY(browser);
    QVERIFY(windows.first()->isVisible());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Entering a dog")));
    // The document is shown from its start.
    QCOMPARE(browser->textCursor().position(), 0);
}

void Form1Test::helpWindowReportsMissingDocument() {
    testing_support::ProgramFolder folder;
    QFile::remove(folder.file("zezezereze.html"));
    QWidget owner;
    HelpWindowViewer viewer;
    // A missing file still opens the window; the browser shows a message naming the path that was
    // not found.
    viewer.ShowHelp(&owner, folder.file("zezezereze.html"), HelpCommand::Contents);
    auto* browser = owner.findChild<QTextBrowser*>();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("could not be found")));
    QVERIFY(browser->toPlainText().contains(folder.file("zezezereze.html")));
}

void Form1Test::unexpectedFailureIsReported() {
    Harness h;
    int after = 0;
    // A Failure thrown inside Run is reported as one message box carrying its number and text,
    // with only an OK button.
    h.form->Run(
        [] { throw Failure(3014, QStringLiteral("The register /x/Rivodi.mdb was not found")); });
    // The next Run still runs its function, so a reported failure does not stop later work.
    h.form->Run([&] { ++after; });
    QCOMPARE(h.messageBoxes.texts().size(), 1);
    QVERIFY(h.messageBoxes.texts().first().contains(QStringLiteral("3014")));
    QVERIFY(h.messageBoxes.texts().first().contains(QStringLiteral("/x/Rivodi.mdb was not found")));
    QCOMPARE(h.messageBoxes.shown.front().buttons, Buttons::Ok);
    QCOMPARE(after, 1);
}

// A pointer path: the names of the widgets it passes over, "Frame6:" and "Frame7:" meaning
// the bare surface of that frame, then the buttons expected green afterwards. The buttons the
// load step disables are enabled first where a row names them.
void Form1Test::hover_data() {
    // The columns are the path, the buttons expected green at the end, whether the sale frame
    // replaces the find frame, and the buttons to enable first. For example, "find then over its
    // frame" lights CmdFind and then clears it on Frame6's bare surface, while "find then keyword
    // box" leaves CmdFind green, because only a frame's surface clears it.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("green");
    QTest::addColumn<bool>("saleFrame");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("find, surface, all")
        << QStringList{"CmdFind"} << QStringList{"CmdFind"} << false << QStringList{};
    QTest::newRow("find then over its frame")
        << QStringList{"CmdFind", "Frame6:"} << QStringList{} << false << QStringList{};
    QTest::newRow("find, frame, all") << QStringList{"CmdFind", "Frame6:", "CmdSelall"}
                                      << QStringList{"CmdSelall"} << false << QStringList{};
    QTest::newRow("find straight to all")
        << QStringList{"CmdFind", "CmdSelall"} << QStringList{"CmdFind", "CmdSelall"} << false
        << QStringList{};
    QTest::newRow("find then keyword box")
        << QStringList{"CmdFind", "Text7"} << QStringList{"CmdFind"} << false << QStringList{};
    QTest::newRow("find then result list")
        << QStringList{"CmdFind", "List2"} << QStringList{"CmdFind"} << false << QStringList{};
    QTest::newRow("find then status frame")
        << QStringList{"CmdFind", "Frame5:"} << QStringList{"CmdFind"} << false << QStringList{};
    QTest::newRow("sell, delete, own frame")
        << QStringList{"Command4", "Command5", "Frame7:"} << QStringList{} << true << QStringList{};
    QTest::newRow("sell then price box") << QStringList{"Command4", "Text9", "Label10"}
                                         << QStringList{"Command4"} << true << QStringList{};
    QTest::newRow("cancel button")
        << QStringList{"Command6"} << QStringList{"Command6"} << true << QStringList{};
    // V, ^ and OK start disabled, so these rows enable them to test the highlight on each.
    const QStringList stepping{"Command1", "Command2", "Command3"};
    QTest::newRow("enabled OK") << QStringList{"Command3"} << QStringList{"Command3"} << false
                                << stepping;
    QTest::newRow("enabled OK then over its frame")
        << QStringList{"Command3", "Frame6:"} << QStringList{} << false << stepping;
    QTest::newRow("enabled V, ^ and OK, then over their frame")
        << QStringList{"Command1", "Command2", "Command3", "Frame6:"} << QStringList{} << false
        << stepping;
    QTest::newRow("enabled OK then result list")
        << QStringList{"Command3", "List2"} << QStringList{"Command3"} << false << stepping;
}

void Form1Test::hover() {
    QFETCH(QStringList, path);
    QFETCH(QStringList, green);
    QFETCH(bool, saleFrame);
    QFETCH(QStringList, enabled);
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    f.menus().showPanelAction()->trigger();
    // The sale frame is swapped in by hand, without a sale, so its buttons can be hovered.
    if (saleFrame) {
        f.browsePanel().findFrame()->hide();
        f.browsePanel().saleFrame()->show();
    }
    for (const QString& name : enabled) {
        f.Control(name)->widget()->setEnabled(true);
    }
    // The pointer starts off the buttons and frames: where the row before left it, a first
    // move to the same point would deliver nothing.
    QTest::mouseMove(f.menuBar(), QPoint(1, 1));
    QTest::qWait(10);
    int step = 0;
    for (const QString& stop : path) {
        // A new point every time: the same point twice delivers no move.
        const int nudge = (step++ % 3) + 2;
        if (stop.endsWith(':')) {
            QWidget* frame = f.Control(stop.chopped(1))->widget();
            QTest::mouseMove(frame,
                             QPoint(frame->width() - 4 - nudge, frame->height() - 4 - nudge));
        } else {
            QWidget* w = f.Control(stop)->widget();
            QTest::mouseMove(w, QPoint(w->width() / 2 + nudge, w->height() / 2));
        }
        QTest::qWait(10);
    }
    // All eight browse buttons are checked, so any button left lit that the row does not name
    // fails too.
    for (CommandButton* b : {f.browsePanel().findButton(), f.browsePanel().allButton(),
                             f.browsePanel().nextButton(), f.browsePanel().previousButton(),
                             f.browsePanel().okButton(), f.browsePanel().sellButton(),
                             f.browsePanel().deleteButton(), f.browsePanel().cancelButton()}) {
        const ColorCode expected = green.contains(b->objectName()) ? Green : ButtonFace;
        QVERIFY2(b->BackColor() == expected, qPrintable(b->objectName()));
    }
}

void Form1Test::hoverOverDisabledButtonLightsNothing() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    f.menus().showPanelAction()->trigger();
    QTest::mouseMove(f.browsePanel().findButton(), QPoint(5, 5));
    QTRY_COMPARE(f.browsePanel().findButton()->BackColor(), Green);
    // "OK" is disabled before any search: over it counts as over the find frame's surface.
    QTest::mouseMove(f.browsePanel().okButton(), QPoint(20, 10));
    QTRY_COMPARE(f.browsePanel().findButton()->BackColor(), ButtonFace);
    QCOMPARE(f.browsePanel().okButton()->BackColor(), ButtonFace);
}

void Form1Test::entryFieldsMakeTheRecord_data() {
    // What is entered, as "design name=text", and the record the entry panel reads from it.
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QStringList>("expected");

    // The column each entry field carries, by its design name.
    const QStringList byColumn = {"",       "Text1",  "Text2",  "Text3",  "Text8",
                                  "Text4",  "Text5",  "Combo2", "Combo1", "Combo5",
                                  "Combo3", "Combo4", "Label7", "Label8", ""};
    QStringList entry;
    QStringList filled;
    // Each named field gets "value of" plus its own name, such as "Text1=value of Text1", and the
    // record expects that text in the field's column.
    for (const QString& name : byColumn) {
        if (!name.isEmpty()) {
            entry << name + "=value of " + name;
        }
        filled << (name.isEmpty() ? QString() : "value of " + name);
    }
    QTest::newRow("the thirteen entry fields") << entry << filled;

    const QStringList others = {"Text7=keyword",   "Text9=price",    "Text6=report text",
                                "Label5=prompt",   "Label4=status",  "Label9=caption",
                                "Label2=caption",  "Label3=caption", "Label1_0=caption",
                                "Label10=caption", "Label6=caption", "Frame1=caption"};
    // Controls outside the thirteen leave every column empty, whether they are entered alone or
    // mixed with the entry fields.
    const QStringList empty(core::ColumnCount, QString());
    QTest::newRow("other controls are passed over") << others << empty;
    QTest::newRow("among other controls") << others + entry << filled;
    QTest::newRow("nothing entered") << QStringList() << empty;

    // A lone space and a line break come back exactly. Combo2 and Label7, set to empty text, leave
    // their columns empty as well.
    QStringList kept = empty;
    kept[1] = " ";
    kept[5] = "line\nbreak";
    QTest::newRow("texts kept exactly")
        << QStringList{"Text1= ", "Text4=line\nbreak", "Combo2=", "Label7="} << kept;
}

void Form1Test::entryFieldsMakeTheRecord() {
    QFETCH(QStringList, entered);
    QFETCH(QStringList, expected);
    Harness h;
    for (const QString& item : entered) {
        // The name is what comes before the first '='. The text is everything after it, including
        // any later '=' or nothing at all.
        const QString name = item.section('=', 0, 0);
        const QString text = item.section('=', 1);
        toolkit::Control* c = h.form->Control(name);
        QVERIFY2(c, qPrintable(name));
        // One-line boxes are set as they stand, without the picture name box's own rule.
        const QSignalBlocker quiet(dynamic_cast<TextBox*>(c));
        // Multi-line and one-line boxes both take SetText; the other kinds get the setter that
        // matches how textOf reads them.
        if (auto* box = dynamic_cast<TextControl*>(c)) {
            box->SetText(text);
        } else if (auto* combo = dynamic_cast<ComboBox*>(c)) {
            combo->setEditText(text);
        } else if (auto* label = dynamic_cast<Label*>(c)) {
            label->SetCaption(text);
        } else if (auto* frame = dynamic_cast<Frame*>(c)) {
            frame->setTitle(text);
        }
    }
    const core::RecordBuffer record = h.form->entryPanel().record();
    // The record buffer is compared slot by slot as a string list.
    QCOMPARE(QStringList(record.begin(), record.end()), expected);
}

namespace {

// Every control's geometry in its parent, by design name.
QHash<QString, QRect> layoutOf(const Form1& f) {
    QHash<QString, QRect> layout;
    for (toolkit::Control* c : f.Controls()) {
        layout.insert(c->widget()->objectName(), c->widget()->geometry());
    }
    return layout;
}

// The window's client area (below the menu bar) at the form's design size.
constexpr QSize DesignedClientArea{770, 530};

void resizeClientArea(Form1& f, QSize size) {
    // The menu bar's height is added so the central widget gets exactly the size asked for.
    // processEvents lets the resize be applied before the check.
    f.resize(size.width(), size.height() + f.menuBar()->height());
    QCoreApplication::processEvents();
    QCOMPARE(f.centralWidget()->size(), size);
}

} // namespace

void Form1Test::designedLayoutAtTheFormsSize_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("designed");
    // The window at its design size looks as it always has: the panels, the frames and the
    // controls that grow in a larger window stand where they were designed.
    QTest::newRow("browse panel") << "Frame4" << QRect(5, 5, 760, 520);
    QTest::newRow("entry panel") << "Frame1" << QRect(5, 5, 760, 520);
    QTest::newRow("find frame") << "Frame6" << QRect(8, 66, 194, 446);
    QTest::newRow("result list") << "List2" << QRect(10, 116, 174, 246);
    QTest::newRow("OK") << "Command3" << QRect(10, 406, 174, 32);
    QTest::newRow("report frame") << "Frame5" << QRect(210, 18, 542, 494);
    QTest::newRow("report list") << "List1" << QRect(10, 42, 300, 442);
    QTest::newRow("report description") << "Text6" << QRect(320, 20, 212, 120);
    QTest::newRow("report picture") << "Image2" << QRect(320, 150, 212, 280);
    QTest::newRow("sale status") << "Label4" << QRect(320, 440, 212, 44);
    QTest::newRow("entry fields") << "Frame2" << QRect(8, 18, 340, 494);
    QTest::newRow("entry actions") << "Frame3" << QRect(354, 18, 398, 494);
    QTest::newRow("description") << "Text4" << QRect(10, 76, 378, 112);
    QTest::newRow("picture name") << "Text5" << QRect(52, 212, 226, 28);
    QTest::newRow("CHOICE") << "Command8" << QRect(288, 210, 100, 32);
    QTest::newRow("preview") << "Image1" << QRect(10, 250, 378, 234);
}

void Form1Test::designedLayoutAtTheFormsSize() {
    QFETCH(QString, control);
    QFETCH(QRect, designed);
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    QCOMPARE(f.centralWidget()->size(), DesignedClientArea);
    QWidget* w = f.findChild<QWidget*>(control);
    QVERIFY(w);
    // The control must stand where it was designed at the design size.
    QCOMPARE(w->geometry(), designed);
    // Made larger and brought back, the window is laid out exactly as before.
    const QHash<QString, QRect> before = layoutOf(f);
    resizeClientArea(f, QSize(1200, 900));
    resizeClientArea(f, DesignedClientArea);
    // A round trip through a larger size must restore every geometry, so the layout has to follow
    // the current size and not build on earlier resizes.
    QCOMPARE(layoutOf(f), before);
}

void Form1Test::largerWindowGivesRoomToListsAndPictures() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    const QHash<QString, QRect> designed = layoutOf(f);
    resizeClientArea(f, QSize(1280, 900));
    const QHash<QString, QRect> grown = layoutOf(f);

    // The lists, the descriptions and the pictures grow; every other control keeps its size.
    const QStringList growing = {
        QStringLiteral("Frame1"), QStringLiteral("Frame2"), QStringLiteral("Frame3"),
        QStringLiteral("Frame4"), QStringLiteral("Frame5"), QStringLiteral("Frame6"),
        QStringLiteral("Frame7"), QStringLiteral("List1"),  QStringLiteral("List2"),
        QStringLiteral("Text4"),  QStringLiteral("Text5"),  QStringLiteral("Text6"),
        QStringLiteral("Image1"), QStringLiteral("Image2"), QStringLiteral("Label4"),
        QStringLiteral("Line1"),  QStringLiteral("Line2")};
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        const QRect now = grown.value(it.key());
        if (growing.contains(it.key())) {
            // A growing control may not shrink in either direction and must change size. Every
            // other control keeps its size but may move.
            QVERIFY2(now.width() >= it->width() && now.height() >= it->height() &&
                         now.size() != it->size(),
                     qPrintable(it.key()));
        } else {
            QVERIFY2(now.size() == it->size(), qPrintable(it.key()));
        }
    }
    // The lists, pictures and text areas must gain height. The result list is left out of the
    // width check below.
    for (const char* name : {"List1", "List2", "Image1", "Image2", "Text4", "Text6"}) {
        const QRect before = designed.value(QLatin1String(name));
        const QRect after = grown.value(QLatin1String(name));
        QVERIFY2(after.height() > before.height(), name);
    }
    for (const char* name : {"List1", "Image1", "Image2", "Text4", "Text6"}) {
        QVERIFY2(grown.value(QLatin1String(name)).width() >
                     designed.value(QLatin1String(name)).width(),
                 name);
    }

    // Nothing is cut: every control lies inside its parent, and controls that stood apart as
    // designed stand apart still.
    for (toolkit::Control* c : f.Controls()) {
        QWidget* w = c->widget();
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
    const QVector<toolkit::Control*>& controls = f.Controls();
    // Every pair of siblings is compared, each pair twice. Only pairs that stood apart as designed
    // must still not overlap after growing.
    for (toolkit::Control* a : controls) {
        for (toolkit::Control* b : controls) {
            QWidget* wa = a->widget();
            QWidget* wb = b->widget();
            if (wa == wb || wa->parentWidget() != wb->parentWidget()) {
                continue;
            }
            const QString na = wa->objectName();
            const QString nb = wb->objectName();
            if (!designed.value(na).intersects(designed.value(nb))) {
                QVERIFY2(!grown.value(na).intersects(grown.value(nb)),
                         qPrintable(na + QLatin1String(" and ") + nb));
            }
        }
    }
}

void Form1Test::neverSmallerThanItsPanels() {
    Harness h;
    Form1& f = *h.form;
    showAndWait(f);
    // Asking for 400 by 300 is held at the design client size at least, and the browse panel keeps
    // its design size.
    f.resize(400, 300);
    QCoreApplication::processEvents();
    QVERIFY(f.centralWidget()->width() >= DesignedClientArea.width());
    QVERIFY(f.centralWidget()->height() >= DesignedClientArea.height());
    QCOMPARE(f.browsePanel().size(), QSize(760, 520));
}

void Form1Test::windowOpensWhereItWasLeft() {
    Harness h;
    {
        Form1& f = *h.form;
        showAndWait(f);
        resizeClientArea(f, QSize(1000, 700));
        // Exit, inside this scope, saves the window's place under "main".
        f.menus().exitAction()->trigger();
    }
    QVERIFY(h.windowPlaces.places.contains(QStringLiteral("main")));

    // The next start on the same account's settings opens the window at that size, laid out
    // for it.
    program::Window next(h.services);
    // The clock timer is stopped so it cannot tick during the test.
    next.form.clockTimer().stop();
    next.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next.form));
    QCOMPARE(next.form.centralWidget()->size(), QSize(1000, 700));
    QCOMPARE(next.form.browsePanel().size(), QSize(990, 690));
    QVERIFY(next.form.browsePanel().resultList()->height() > 246);
    next.form.close();

    // A window never left opens at its design size.
    Harness fresh;
    fresh.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(fresh.form));
    QCOMPARE(fresh.form->centralWidget()->size(), DesignedClientArea);
    fresh.form->close();
}
QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
