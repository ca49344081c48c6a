// The window toolkit's promises: events raised by the program's own changes, message boxes,
// the file chooser, picture loading and failures.
#include "core/Failure.h"
#include "support/Harness.h"
#include "support/Modal.h"
#include "toolkit/Controls.h"
#include "toolkit/Failures.h"
#include "toolkit/Services.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using core::Failure;
namespace err = core::err;

using namespace toolkit;
using testing_support::buttonCaptioned;
using testing_support::onNextModal;

namespace {

// Returns the number of the core::Failure the action throws, or 0 when it returns normally; other
// exceptions are not caught here. Because 0 stands for "no failure", the tests compare against 0
// or against an err:: number.
int failureNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& f) {
        return f.number();
    }
    return 0;
}

// What the next message box showed: its caption, text, buttons and icon, and whether the button
// it offered as the default was Yes (or OK where there is no Yes); it is answered with press.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Defaults to Warning, so a later check for NoIcon can only pass if the handler actually ran
    // and copied the box's icon.
    QMessageBox::Icon icon = QMessageBox::Warning;
    bool expectedDefault = false;
};

// Queues a handler for the next modal that copies the box into *seen and clicks press. The pointer
// is captured by value, so seen must outlive the box; the callers keep it as a local that lives
// through the Show call that opens the box.
void answerNextBox(ShownBox* seen, QMessageBox::StandardButton press) {
    onNextModal([seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->buttons = box->standardButtons();
        seen->icon = box->icon();
        // Yes is the expected default whenever Yes is offered, otherwise OK: YesNoCancel expects
        // Yes, and Ok alone expects OK.
        const QMessageBox::StandardButton expected =
            seen->buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        seen->expectedDefault =
            box->defaultButton() != nullptr && box->defaultButton() == box->button(expected);
        // press must be one of the buttons shown; each data row presses a button that its Buttons
        // value offers.
        box->button(press)->click();
    });
}

} // namespace

// QTest runs the private slots in declaration order, and each _data slot supplies the rows for the
// slot of the same name.
class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void comboListIndexAlwaysRaisesClick_data();
    void comboListIndexAlwaysRaisesClick();
    void comboTypingNeverSelects_data();
    void comboTypingNeverSelects();
    void comboUserPickRaisesClick();
    void comboRejectsImpossibleIndex();

    void listListIndexAlwaysRaisesClick_data();
    void listListIndexAlwaysRaisesClick();
    void listUserClickRaisesClickOnce();
    void listFocusSelectsNothing();
    void listKeepsEntriesAddedOneByOneAndInBatches();

    void textChangeOnlyOnRealChange_data();
    void textChangeOnlyOnRealChange();
    void changeHandlerSettingTextSettles();
    void lostFocusIsRaised();
    void memoTabMovesFocus();

    void labelCaptionKeepsLineBreak();
    void graphicalButtonPaintsBackColor();
    void disabledButtonPassesPointerToFrame();

    void loadPicture_data();
    void loadPicture();
    void loadPictureAtShownSize_data();
    void loadPictureAtShownSize();
    void imageBoxReadsAtItsOwnSize();
    void turnedPhotographIsShownUpright_data();
    void turnedPhotographIsShownUpright();

    void messageBox_data();
    void messageBox();
    void failureShown_data();
    void failureShown();
    void chooserFilter_data();
    void chooserFilter();
    void chooserOffersBothLetterCases();
    void chooserCancel();
};

// "unchanged" (2 to 2) and "none to none" (-1 to -1) still expect one Click, and -1 expects empty
// text.
void TestToolkit::comboListIndexAlwaysRaisesClick_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    QTest::newRow("none to none") << -1 << -1 << "";
    QTest::newRow("none to first") << -1 << 0 << "SMALL-DOG";
    QTest::newRow("unchanged") << 2 << 2 << "LARGE-DOG";
    QTest::newRow("item to none") << 1 << -1 << "";
}

// The spy starts only after the start index is set, so the count covers just the second
// SetListIndex. One Click is expected even when the index does not change.
void TestToolkit::comboListIndexAlwaysRaisesClick() {
    QFETCH(int, start);
    QFETCH(int, set);
    QFETCH(QString, text);
    QWidget parent;
    ComboBox combo(QStringLiteral("Combo2"), 6, &parent);
    combo.addItems({"SMALL-DOG", "MEDIUM-DOG", "LARGE-DOG"});
    combo.SetListIndex(start);
    QSignalSpy clicks(&combo, &ComboBox::Click);
    combo.SetListIndex(set);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(combo.ListIndex(), set);
    QCOMPARE(combo.Text(), text);
}

// Rows type plain text or an item's exact text, and optionally confirm it with Return or leave the
// box by moving focus.
void TestToolkit::comboTypingNeverSelects_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("finish"); // 0 nothing, 1 Return, 2 focus moves away
    QTest::newRow("other text") << "Poodle" << 0;
    QTest::newRow("item text") << "LARGE-DOG" << 0;
    QTest::newRow("item text and Return") << "LARGE-DOG" << 1;
    QTest::newRow("item text and focus lost") << "MEDIUM-DOG" << 2;
}

// Typing into the combo's line edit must never select an item, even when it matches an item and is
// confirmed: there is no Click, ListIndex stays -1, and Text keeps what was typed.
void TestToolkit::comboTypingNeverSelects() {
    QFETCH(QString, typed);
    QFETCH(int, finish);
    QWidget parent;
    ComboBox combo(QStringLiteral("Combo2"), 6, &parent);
    // A second focusable widget, placed below the combo, for the "focus lost" row to move focus
    // to.
    QLineEdit other(&parent);
    other.move(0, 40);
    combo.addItems({"SMALL-DOG", "MEDIUM-DOG", "LARGE-DOG"});
    // The window is shown, exposed and made active so that setFocus and the key events reach the
    // combo; focus changes in a window that is not active are not delivered.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QApplication::setActiveWindow(&parent);
    combo.setFocus();
    QSignalSpy clicks(&combo, &ComboBox::Click);
    QTest::keyClicks(combo.lineEdit(), typed);
    if (finish == 1) {
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    } else if (finish == 2) {
        other.setFocus();
        QTRY_VERIFY(other.hasFocus());
    }
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(combo.Text(), typed);
}

// A Down key on the combo is expected to pick the first item and raise one Click; typing
// afterwards drops the selection without raising a further Click.
void TestToolkit::comboUserPickRaisesClick() {
    QWidget parent;
    ComboBox combo(QStringLiteral("Combo1"), 7, &parent);
    combo.addItems({"0year old", "1year old"});
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicks(&combo, &ComboBox::Click);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(combo.ListIndex(), 0);
    QCOMPARE(combo.Text(), QStringLiteral("0year old"));
    // After typing, the box no longer holds a chosen item.
    QTest::keyClicks(combo.lineEdit(), "x");
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(clicks.count(), 1);
}

// Index 2 (one past the last of two items) and -2 (below the "none" value -1) must each throw a
// Failure, raise no Click, and leave the index at -1.
void TestToolkit::comboRejectsImpossibleIndex() {
    QWidget parent;
    ComboBox combo(QStringLiteral("Combo1"), 7, &parent);
    combo.addItems({"a", "b"});
    QSignalSpy clicks(&combo, &ComboBox::Click);
    QVERIFY(failureNumber([&] { combo.SetListIndex(2); }) != 0);
    QVERIFY(failureNumber([&] { combo.SetListIndex(-2); }) != 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(combo.ListIndex(), -1);
}

void TestToolkit::listListIndexAlwaysRaisesClick_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set");
    QTest::newRow("none to none") << -1 << -1;
    QTest::newRow("none to last") << -1 << 2;
    QTest::newRow("unchanged") << 1 << 1;
    QTest::newRow("item to none") << 1 << -1;
}

// Same rule as the combo, plus Clear: clearing resets the index to -1 without raising a further
// Click.
void TestToolkit::listListIndexAlwaysRaisesClick() {
    QFETCH(int, start);
    QFETCH(int, set);
    QWidget parent;
    ListBox list(QStringLiteral("List2"), 42, &parent);
    for (const char* entry : {"1.Rex", "2.Max", "3.Lucky"}) {
        list.AddItem(QString::fromLatin1(entry));
    }
    list.SetListIndex(start);
    QSignalSpy clicks(&list, &ListBox::Click);
    list.SetListIndex(set);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.ListIndex(), set);
    list.Clear();
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.ListIndex(), -1);
}

// A mouse click at the centre of entry 1 and then a Down key must each raise exactly one Click.
// The click goes to the viewport because item views receive mouse input there, and the 200x200
// geometry keeps all three entries inside it.
void TestToolkit::listUserClickRaisesClickOnce() {
    QWidget parent;
    parent.resize(200, 200);
    ListBox list(QStringLiteral("List2"), 42, &parent);
    list.setGeometry(0, 0, 200, 200);
    for (const char* entry : {"1.Rex", "2.Max", "3.Lucky"}) {
        list.AddItem(QString::fromLatin1(entry));
    }
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicks(&list, &ListBox::Click);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.EntryRect(1).center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.ListIndex(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(list.ListIndex(), 2);
}

// Giving the list focus must not select its first entry: no Click, and the index stays -1.
// QTRY_VERIFY waits because focus arrives through the event loop.
void TestToolkit::listFocusSelectsNothing() {
    QWidget parent;
    ListBox list(QStringLiteral("List2"), 42, &parent);
    list.AddItem(QStringLiteral("1.Rex"));
    QSignalSpy clicks(&list, &ListBox::Click);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QApplication::setActiveWindow(&parent);
    list.setFocus();
    QTRY_VERIFY(list.hasFocus());
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(list.ListIndex(), -1);
}

// Entries added alone and in batches, empty and non-Latin ones among them, read back in order
// through the list box and through what the view shows.
void TestToolkit::listKeepsEntriesAddedOneByOneAndInBatches() {
    QWidget parent;
    ListBox list(QStringLiteral("List2"), 42, &parent);
    // The empty QString at index 2 checks that an empty entry keeps its place instead of being
    // dropped.
    const QStringList expected = {
        QStringLiteral("1.Rex"),   QStringLiteral("2.Zoé"),    QString(),
        QStringLiteral("4.Шарик"), QStringLiteral("5.ハチ公"), QStringLiteral("6.Max")};
    list.AddItem(expected[0]);
    ListEntries batch;
    batch.add(expected[1]);
    batch.add(expected[2]);
    // The fourth entry goes in as UTF-8 bytes; since it must read back equal to the QString, the
    // bytes are expected to be decoded as UTF-8.
    batch.add(QByteArrayView(expected[3].toUtf8()));
    list.AddItems(std::move(batch));
    // A batch moved into AddItems is expected to be left empty.
    QVERIFY(batch.isEmpty());
    ListEntries second;
    second.add(expected[4]);
    list.AddItems(std::move(second));
    list.AddItem(expected[5]);
    // An empty batch adds nothing, so the count stays at six.
    list.AddItems(ListEntries());

    QCOMPARE(list.ListCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(list.List(i), expected[i]);
        QCOMPARE(list.model()->index(i, 0).data().toString(), expected[i]);
    }
    // Indexes past either end return an empty string rather than throwing.
    QCOMPARE(list.List(expected.size()), QString());
    QCOMPARE(list.List(-1), QString());
    // The last index (5) can be selected; Clear then empties the list and resets the index, and
    // the list can be filled again afterwards.
    list.SetListIndex(5);
    QCOMPARE(list.ListIndex(), 5);
    list.Clear();
    QCOMPARE(list.ListCount(), 0);
    QCOMPARE(list.ListIndex(), -1);
    list.AddItem(QStringLiteral("1.Rex"));
    QCOMPARE(list.List(0), QStringLiteral("1.Rex"));
}

// changes counts Change over both SetText calls on a fresh, empty box: the first, non-empty text
// always counts, and the second counts only when it differs. "Rex" then "Rex" gives 1, and "Rex"
// then "" gives 2.
void TestToolkit::textChangeOnlyOnRealChange_data() {
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("changes");
    QTest::newRow("text box, new text") << false << "Rex"
                                        << "Max" << 2;
    QTest::newRow("text box, same text") << false << "Rex"
                                         << "Rex" << 1;
    QTest::newRow("text box, emptied") << false << "Rex"
                                       << "" << 2;
    QTest::newRow("multi-line, new text") << true << "a\nb"
                                          << "a\nc" << 2;
    QTest::newRow("multi-line, same text") << true << "a\nb"
                                           << "a\nb" << 1;
}

void TestToolkit::textChangeOnlyOnRealChange() {
    QFETCH(bool, multiLine);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, changes);
    QWidget parent;
    TextBox line(QStringLiteral("Text1"), 0, &parent);
    MemoBox memo(QStringLiteral("Text4"), 4, &parent);
    // Both kinds of box are driven through the TextControl reference, so SetText and Text must
    // behave the same through it.
    TextControl& box = multiLine ? static_cast<TextControl&>(memo) : line;
    // The conditional yields a temporary QSignalSpy that initialises spy directly; QSignalSpy is a
    // QObject and cannot be copied, and C++17 elides the copy.
    QSignalSpy spy =
        multiLine ? QSignalSpy(&memo, &MemoBox::Change) : QSignalSpy(&line, &TextBox::Change);
    box.SetText(first);
    box.SetText(second);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(box.Text(), second);
}

// The first SetText raises Change (call 1), and the handler sets rex.jpg, raising Change again
// (call 2). The handler then sees rex.jpg and stops. Setting rex.jpg once more changes nothing, so
// calls stays at 2; the recursion settles only because Change is raised on real changes alone.
void TestToolkit::changeHandlerSettingTextSettles() {
    QWidget parent;
    TextBox box(QStringLiteral("Text5"), 5, &parent);
    int calls = 0;
    QObject::connect(&box, &TextBox::Change, [&] {
        ++calls;
        if (box.Text() != QStringLiteral("rex.jpg")) {
            box.SetText(QStringLiteral("rex.jpg"));
        }
    });
    box.SetText(QStringLiteral("typed"));
    QCOMPARE(box.Text(), QStringLiteral("rex.jpg"));
    QCOMPARE(calls, 2);
    box.SetText(QStringLiteral("rex.jpg"));
    QCOMPARE(calls, 2);
}

// LostFocus must be raised once when focus moves to another widget; QTRY_COMPARE waits because the
// focus-out event arrives asynchronously.
void TestToolkit::lostFocusIsRaised() {
    QWidget parent;
    TextBox box(QStringLiteral("Text5"), 5, &parent);
    QLineEdit other(&parent);
    other.move(0, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QApplication::setActiveWindow(&parent);
    box.setFocus();
    QTRY_VERIFY(box.hasFocus());
    QSignalSpy lost(&box, &TextBox::LostFocus);
    other.setFocus();
    QTRY_COMPARE(lost.count(), 1);
}

// Tab in the multi-line box must move focus to the next widget in the tab order instead of
// inserting a tab, so the text stays empty.
void TestToolkit::memoTabMovesFocus() {
    QWidget parent;
    MemoBox memo(QStringLiteral("Text4"), 4, &parent);
    QLineEdit next(&parent);
    next.move(0, 120);
    QWidget::setTabOrder(&memo, &next);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QApplication::setActiveWindow(&parent);
    memo.setFocus();
    QTRY_VERIFY(memo.hasFocus());
    QTest::keyClick(&memo, Qt::Key_Tab);
    QTRY_VERIFY(next.hasFocus());
    QCOMPARE(memo.Text(), QString());
}

// Caption keeps the \r\n exactly as given, while the QLabel underneath shows only \n.
void TestToolkit::labelCaptionKeepsLineBreak() {
    QWidget parent;
    Label label(QStringLiteral("Label5"), 31, QString(), &parent);
    label.SetCaption(QStringLiteral("YOU choice:2.\r\nRex"));
    QCOMPARE(label.Caption(), QStringLiteral("YOU choice:2.\r\nRex"));
    QCOMPARE(label.text(), QStringLiteral("YOU choice:2.\nRex"));
}

// Colour numbers are laid out as 0x00BBGGRR: Green shows as (0,255,0), and ButtonFace restores the
// palette's original button colour. ToQColor(0x00FF0000) gives blue because the highest of the
// three bytes is blue.
void TestToolkit::graphicalButtonPaintsBackColor() {
    QWidget parent;
    CommandButton button(QStringLiteral("CmdFind"), 34, QStringLiteral("Find"), true, &parent);
    // Recorded before any change, so that the return to ButtonFace can be compared against it.
    const QColor face = button.palette().color(QPalette::Button);
    button.SetBackColor(Green);
    QCOMPARE(button.BackColor(), Green);
    QCOMPARE(button.palette().color(QPalette::Button), QColor(0, 255, 0));
    button.SetBackColor(ButtonFace);
    QCOMPARE(button.palette().color(QPalette::Button), face);
    QCOMPARE(ToQColor(0x00FF0000u), QColor(0, 0, 255)); // 0x00BBGGRR
}

// While the button is enabled, a move over it is raised by the button alone. Once it is disabled,
// a move over its area must be raised by the frame instead.
void TestToolkit::disabledButtonPassesPointerToFrame() {
    QWidget window;
    window.resize(300, 200);
    Frame frame(QStringLiteral("Frame6"), 32, QStringLiteral("Find"), &window);
    frame.setGeometry(0, 0, 300, 200);
    CommandButton button(QStringLiteral("Command3"), 46, QStringLiteral("OK"), true, &frame);
    button.setGeometry(50, 50, 100, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy buttonMoves(&button, &CommandButton::MouseMove);
    QSignalSpy frameMoves(&frame, &Frame::MouseMove);

    // (10,10) is in the button's own coordinates.
    QTest::mouseMove(&button, QPoint(10, 10));
    QTRY_COMPARE(buttonMoves.count(), 1);
    QCOMPARE(frameMoves.count(), 0);

    button.setEnabled(false);
    // Frame point (70,65) lies inside the button's rectangle, which spans x 50 to 150 and y 50 to
    // 90.
    QTest::mouseMove(&frame, QPoint(70, 65)); // over the disabled button
    QTRY_COMPARE(frameMoves.count(), 1);
    QCOMPARE(buttonMoves.count(), 1);
}

void TestToolkit::loadPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failure"); // 0: loads (or gives no picture for an empty path)
    QTest::addColumn<bool>("picture");
    QTest::newRow("empty path") << "" << 0 << false;
    QTest::newRow("a picture") << "dog.jpg" << 0 << true;
    QTest::newRow("missing file") << "gone.jpg" << int(err::FileNotFound) << false;
    QTest::newRow("not a picture") << "notes.jpg" << int(err::InvalidPicture) << false;
    QTest::newRow("a folder") << "folder.jpg" << int(err::PathFileAccess) << false;
}

// The folder holds a real picture, a text file named .jpg, and a folder named .jpg, and each row
// picks one. An empty name becomes a null path rather than the folder's path.
void TestToolkit::loadPicture() {
    QFETCH(QString, name);
    QFETCH(int, failure);
    QFETCH(bool, picture);
    QTemporaryDir dir;
    testing_support::writePicture(dir.filePath("dog.jpg"), Qt::red);
    QFile notes(dir.filePath("notes.jpg"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list: collars, leads");
    notes.close();
    QDir(dir.path()).mkdir("folder.jpg");

    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    QImage loaded;
    // The loaded picture is assigned only when LoadPicture returns, so a throwing row leaves it
    // null and picture must be false.
    QCOMPARE(failureNumber([&] { loaded = LoadPicture(path); }), failure);
    QCOMPARE(!loaded.isNull(), picture);
}

// In these rows a picture is scaled only when both of its sides exceed the box, and then it is
// scaled to cover the box with its aspect kept. For example, 2000x1000 into 200x200 gives 400x200,
// and 12000x12000 into 378x234 gives 378x378; 500x100 is left as it is because its height fits.
void TestToolkit::loadPictureAtShownSize_data() {
    QTest::addColumn<QString>("file"); // jpg, png, or cut: a JPEG cut short after a third
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("fitTo");
    QTest::addColumn<QSize>("loaded");
    QTest::newRow("smaller than the box: as it is")
        << "jpg" << QSize(40, 30) << QSize(378, 234) << QSize(40, 30);
    QTest::newRow("no box: as it is") << "jpg" << QSize(800, 600) << QSize() << QSize(800, 600);
    QTest::newRow("wider than the box")
        << "jpg" << QSize(2000, 1000) << QSize(200, 200) << QSize(400, 200);
    QTest::newRow("taller than the box")
        << "png" << QSize(300, 1200) << QSize(200, 200) << QSize(200, 800);
    QTest::newRow("one side larger only")
        << "png" << QSize(500, 100) << QSize(378, 234) << QSize(500, 100);
    QTest::newRow("cut short, padded with grey")
        << "cut" << QSize(1600, 1200) << QSize(200, 150) << QSize(200, 150);
    // More pixels than any picture may be decoded with at full size.
    QTest::newRow("12,000 x 12,000 photograph")
        << "png" << QSize(12000, 12000) << QSize(378, 234) << QSize(378, 378);
}

// PNG rows are written with writeLargePicture, and the others as JPEG; "cut" then shortens the
// file to a third of its bytes.
void TestToolkit::loadPictureAtShownSize() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QSize, fitTo);
    QFETCH(QSize, loaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dog.") + file);
    const QColor colour(200, 30, 30);
    if (file == QLatin1String("png")) {
        testing_support::writeLargePicture(path, colour, size);
    } else {
        testing_support::writePicture(path, colour, size);
    }
    if (file == QLatin1String("cut")) {
        QFile cut(path);
        QVERIFY(cut.resize(cut.size() / 3));
    }

    const QImage picture = LoadPicture(path, fitTo);

    QCOMPARE(picture.size(), loaded);
    const QColor corner = picture.pixelColor(0, 0);
    // A tolerance of 12 per channel allows for JPEG compression shifting the colour.
    QVERIFY2(qAbs(corner.red() - colour.red()) < 12 && qAbs(corner.green() - colour.green()) < 12,
             qPrintable(corner.name()));
    if (file == QLatin1String("cut")) {
        // The part that was cut off is grey, not a failure.
        const QColor end = picture.pixelColor(loaded.width() - 1, loaded.height() - 1);
        // Equal red and green mark grey, unlike the source colour (200,30,30), so the cut-off part
        // was padded rather than failing.
        QCOMPARE(end.red(), end.green());
    }
}

// The box reads pictures to cover its own size in device pixels; ReadPicture returns a picture
// without changing the one shown, and a picture smaller than the box is kept as stored.
void TestToolkit::imageBoxReadsAtItsOwnSize() {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.png"));
    testing_support::writeLargePicture(big, Qt::blue, QSize(4000, 3000));
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    testing_support::writePicture(small, Qt::red);
    QWidget window;
    Image box(QStringLiteral("Image1"), &window);
    box.setGeometry(10, 10, 212, 280);

    box.LoadPicture(big);
    // The box's size in device pixels, e.g. 424x560 at a ratio of 2.
    const QSize shown = QSize(212, 280) * box.devicePixelRatioF();
    // At a ratio of 1, the 4000x3000 picture covers 212x280 with a height of 280 and a width that
    // follows its 4:3 shape.
    QCOMPARE(box.Picture().size(), QSize(4000, 3000).scaled(shown, Qt::KeepAspectRatioByExpanding));
    QVERIFY(box.HasPicture());

    const QImage read = box.ReadPicture(small);
    QCOMPARE(read, QImage(small));
    QCOMPARE(box.Picture().size().height(), shown.height()); // reading does not show it

    box.LoadPicture(small);
    QCOMPARE(box.Picture(), QImage(small));
}

// The values are EXIF orientation tags: 1 as stored, 3 half a turn, 6 and 8 quarter turns, which
// swap the 80x40 stored picture to 40x80.
void TestToolkit::turnedPhotographIsShownUpright_data() {
    QTest::addColumn<int>("orientation"); // the EXIF tag
    QTest::addColumn<QSize>("fitTo");
    QTest::addColumn<QSize>("loaded");
    QTest::addColumn<QString>("red"); // where the stored picture's left half ends up
    const QSize any;
    QTest::newRow("upright as stored") << 1 << any << QSize(80, 40) << "left";
    QTest::newRow("turned half round") << 3 << any << QSize(80, 40) << "right";
    QTest::newRow("turned right (phone held upright)") << 6 << any << QSize(40, 80) << "top";
    QTest::newRow("turned left") << 8 << any << QSize(40, 80) << "bottom";
    // Read smaller for a place shown upright: the quarter turn swaps the place's sides.
    QTest::newRow("turned right, read at a smaller size")
        << 6 << QSize(10, 20) << QSize(10, 20) << "top";
}

// A phone's photograph shows upright wherever a picture is read (the preview, the report, and
// the dog sheet, which prints the report's picture).
void TestToolkit::turnedPhotographIsShownUpright() {
    QFETCH(int, orientation);
    QFETCH(QSize, fitTo);
    QFETCH(QSize, loaded);
    QFETCH(QString, red);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phone.jpg"));
    testing_support::writeTurnedPhotograph(path, orientation, QSize(80, 40));

    const QImage picture = LoadPicture(path, fitTo);

    QCOMPARE(picture.size(), loaded);
    // The loose thresholds (red above 150, blue below 100) allow for JPEG shifting the colours.
    const auto isRed = [&picture](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > 150 && c.blue() < 100;
    };
    const int w = picture.width();
    const int h = picture.height();
    // The probe sits an eighth of the way in from the named side, centred on the other axis, and
    // its mirror through the centre must not be red; for 40x80 "top" that is (20,10) against
    // (19,69).
    const QPoint where = red == QLatin1String("left")    ? QPoint(w / 8, h / 2)
                         : red == QLatin1String("right") ? QPoint(w - 1 - w / 8, h / 2)
                         : red == QLatin1String("top")   ? QPoint(w / 2, h / 8)
                                                         : QPoint(w / 2, h - 1 - h / 8);
    const QPoint opposite(w - 1 - where.x(), h - 1 - where.y());
    QVERIFY2(isRed(where.x(), where.y()), qPrintable(red));
    QVERIFY(!isRed(opposite.x(), opposite.y()));

    // The picture box, larger than the photograph, reads it upright at its full size.
    QWidget window;
    Image box(QStringLiteral("Image2"), &window);
    box.setGeometry(0, 0, 400, 400);
    box.LoadPicture(path);
    // Tags from 5 up involve a quarter turn and swap the sides; the 400x400 box is larger than the
    // photograph, so the photograph is read at full size.
    QCOMPARE(box.Picture().size(), orientation >= 5 ? QSize(40, 80) : QSize(80, 40));
}

void TestToolkit::messageBox_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(Buttons::Ok) << int(QMessageBox::Ok) << int(Answer::Ok);
    QTest::newRow("yes") << int(Buttons::YesNoCancel) << int(QMessageBox::Yes) << int(Answer::Yes);
    QTest::newRow("no") << int(Buttons::YesNoCancel) << int(QMessageBox::No) << int(Answer::No);
    QTest::newRow("cancel") << int(Buttons::YesNoCancel) << int(QMessageBox::Cancel)
                            << int(Answer::Cancel);
    QTest::newRow("yes/no, no") << int(Buttons::YesNo) << int(QMessageBox::No) << int(Answer::No);
}

// Show must return the Answer for the pressed button, with the fixed caption, no icon, Yes or OK
// as the default, and the QMessageBox buttons that match the Buttons value.
void TestToolkit::messageBox() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QWidget owner;
    ShownBox seen;
    answerNextBox(&seen, QMessageBox::StandardButton(press));
    QtMessageBoxes boxes;
    const Answer got =
        boxes.Show(&owner, QStringLiteral("Ary you sure to delete?"), Buttons(buttons));
    QCOMPARE(int(got), answer);
    QCOMPARE(seen.title, QStringLiteral("ZIDUVO"));
    QCOMPARE(seen.text, QStringLiteral("Ary you sure to delete?"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(seen.expectedDefault);
    const QMessageBox::StandardButtons expected =
        buttons == int(Buttons::Ok) ? QMessageBox::StandardButtons(QMessageBox::Ok)
        : buttons == int(Buttons::YesNo)
            ? (QMessageBox::Yes | QMessageBox::No)
            : (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.buttons, expected);
}

// A failure a window cannot deal with itself, in the program's message box: "ZIDUVO", its number
// and description, and what became of the action when the window says so.
void TestToolkit::failureShown_data() {
    // The box text is expected to read "Unexpected error N:", a line break and the description,
    // followed by a line break and the outcome when there is one. Exceptions that are not a
    // core::Failure are shown with 9999.
    QTest::addColumn<int>("number"); // 0: an exception that is no core::Failure
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("failure") << 75 << QStringLiteral("C:\\dogpic\\rex.jpg cannot be written")
                             << QString()
                             << QStringLiteral("Unexpected error 75:\nC:\\dogpic\\rex.jpg "
                                               "cannot be written");
    QTest::newRow("failure and what became of the action")
        << 3013 << QStringLiteral("database or disk is full")
        << QStringLiteral("Nothing was imported.")
        << QStringLiteral("Unexpected error 3013:\ndatabase or disk is full\nNothing was "
                          "imported.");
    QTest::newRow("other exception") << 0 << QStringLiteral("bad_alloc, Müller's") << QString()
                                     << QStringLiteral("Unexpected error 9999:\nbad_alloc, "
                                                       "Müller's");
}

void TestToolkit::failureShown() {
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, outcome);
    QFETCH(QString, expected);
    QWidget owner;
    ShownBox seen;
    answerNextBox(&seen, QMessageBox::Ok);
    QtMessageBoxes boxes;
    // Checks that FailureText plus the appended outcome equals the expected text, which must also
    // be the text the box showed.
    const auto show = [&](const std::exception& e) {
        toolkit::ShowFailure(boxes, &owner, e, outcome);
        QCOMPARE(toolkit::FailureText(e) + (outcome.isEmpty() ? QString() : "\n" + outcome),
                 expected);
    };
    if (number != 0) {
        show(core::Failure(number, description));
    } else {
        // toStdString encodes the non-ASCII description as UTF-8, and the expected text shows it
        // intact.
        show(std::runtime_error(description.toStdString()));
    }
    QCOMPARE(seen.title, QStringLiteral("ZIDUVO"));
    QCOMPARE(seen.text, expected);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(seen.expectedDefault);
}

// Each "description|pattern" pair becomes a Qt name filter. Patterns separated by ";" are put in
// parentheses, separated by spaces, unless the description already holds that pattern in any
// letter case; pairs are joined with ";;". The space before "|" in the first row is dropped.
void TestToolkit::chooserFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("picture chooser") << "DOGPICTURE (*.JPG) |*.JPG"
                                     << "DOGPICTURE (*.JPG)";
    QTest::newRow("pattern in other letter case") << "Pictures (*.jpg)|*.JPG"
                                                  << "Pictures (*.jpg)";
    QTest::newRow("description without pattern") << "Pictures|*.jpg"
                                                 << "Pictures (*.jpg)";
    QTest::newRow("several patterns") << "Pictures|*.jpg;*.png"
                                      << "Pictures (*.jpg *.png)";
    QTest::newRow("other pattern in description") << "Old (*.bmp)|*.jpg"
                                                  << "Old (*.bmp) (*.jpg)";
    QTest::newRow("two entries") << "DOGPICTURE (*.JPG) |*.JPG|All|*"
                                 << "DOGPICTURE (*.JPG);;All (*)";
}

void TestToolkit::chooserFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    QCOMPARE(QtFilterFrom(filter), shown);
}

// The folder holds rex.jpg, Max.JPG and notes.txt; the *.JPG filter must offer both pictures
// whatever their letter case, and hide the text file.
void TestToolkit::chooserOffersBothLetterCases() {
    QTemporaryDir dir;
    testing_support::writePicture(dir.filePath("rex.jpg"), Qt::red);
    testing_support::writePicture(dir.filePath("Max.JPG"), Qt::blue);
    QFile other(dir.filePath("notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    QStringList offered;
    QStringList shownFilters;
    bool nonNative = false;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Whatever is seen, the dialog is closed, so the chooser returns.
        const auto close = qScopeGuard([&] { static_cast<QDialog*>(modal)->accept(); });
        if (!dialog) {
            return;
        }
        nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        shownFilters = dialog->nameFilters();
        // The chooser is opened without a folder, so the handler points the dialog at the
        // temporary one.
        dialog->setDirectory(dir.path());
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (!view) {
            return;
        }
        // The folder is read in the background; wait until the text file has been seen
        // (or not) and the pictures are there.
        const bool listed =
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; });
        Q_UNUSED(listed);
        QTest::qWait(200);
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            offered << view->model()->index(r, 0, view->rootIndex()).data().toString();
        }
        // The assistant types the name and confirms.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // The name is typed here, and the guard's accept then returns it as the chosen path.
            name->setText(QStringLiteral("Max.JPG"));
        }
    });
    QtFileChooser chooser;
    QString chosen;
    QVERIFY(chooser.ChooseFile(nullptr, QStringLiteral("DOGPICTURE (*.JPG) |*.JPG"), &chosen));
    QVERIFY(nonNative);
    QCOMPARE(shownFilters, QStringList({"DOGPICTURE (*.JPG)"}));
    offered.sort();
    QCOMPARE(offered, QStringList({"Max.JPG", "rex.jpg"}));
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("Max.JPG"));
}

// Cancelling must make ChooseFile return false and leave chosen untouched.
void TestToolkit::chooserCancel() {
    onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QtFileChooser chooser;
    QString chosen = QStringLiteral("untouched");
    QVERIFY(!chooser.ChooseFile(nullptr, QStringLiteral("DOGPICTURE (*.JPG) |*.JPG"), &chosen));
    QCOMPARE(chosen, QStringLiteral("untouched"));
}

// Supplies main, which creates the application object and runs the slots declared above in order.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
