// The entry panel driven like the assistant drives it: breed lists, picture choice, the
// completeness check and Save, ReS, New and the chain of events clearing sets off.

#include "core/Failure.h"
#include "records/DogTable.h"
#include "support/Harness.h"
#include "support/OrdinaryUser.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace err = core::err;

using testing_support::addDogs;
using testing_support::fileBytes;
using testing_support::folderEntries;
using testing_support::Harness;
using testing_support::OrdinaryUser;
using testing_support::readRegister;
using testing_support::registerLines;
using testing_support::sampleDog;
using testing_support::setMode;
using testing_support::writeLargePicture;
using testing_support::writePicture;
using toolkit::Answer;
using toolkit::Buttons;
using toolkit::ComboBox;

// Registers Answer as a metatype, which QTest::addColumn<Answer> needs before
// nameTakenByAnotherPicture_data can use it as a column type.
Q_DECLARE_METATYPE(toolkit::Answer)

namespace {

// The whole list, in order, that the breed box must hold after size class 0 is picked. items()
// compares it entry by entry, so spelling and order must match the panel's list exactly.
const QStringList SmallBreeds = {"Chihuahua",
                                 "Maltese",
                                 "Pomeranian",
                                 "Yorkshire Terrier",
                                 "Poodle(Toy)",
                                 "Scottish Terrier",
                                 "Cavalier King Charles Spaniel",
                                 "Pekingese"};
// The breed list for size class 1. BreedIndex 6 counts from 0 to "Dalmatian", the breed that
// saveStoresThePanel expects in column 9.
const QStringList MediumBreeds = {"Welsh Corgi Pembroke",
                                  "Shetland Sheepdog",
                                  "Bearded Collie",
                                  "Shiberian Husky",
                                  "Shiba",
                                  "Chow Chow",
                                  "Dalmatian",
                                  "American Cocker Spaniel",
                                  "English Springer Spaniel",
                                  "Dachshund",
                                  "Basset Hound"};
// The breed list for size class 2. Index 7 is "Boxer", which
// sizeClassWithoutSelectionParksBreedBox picks and then expects to survive a cleared size class.
const QStringList LargeBreeds = {"Collie",
                                 "German Shepherd Dog",
                                 "Old English Shhepdog",
                                 "Golden Retriever",
                                 "Labrador Retriever",
                                 "Doberman Pinscher",
                                 "Grate Dane",
                                 "Boxer",
                                 "Rottweiler",
                                 "Great Pyrenees",
                                 "St. Bernard",
                                 "Alaskan Malamute"};

// The text of the single OK box that Save shows when any field is missing or was typed where a
// pick is needed.
const QString IncompleteMessage = QStringLiteral("Please input Data Or Check Error");
// The one filter string the picture chooser must receive on each press of CHOICE.
const QString PictureFilter = QStringLiteral("DOGPICTURE (*.JPG) |*.JPG");

// The dog the tests enter, field by field.
const QString Name = QStringLiteral("Rex");
// Each text field is typed key by key into an empty box, so the stored column must equal the
// constant exactly.
const QString Height = QStringLiteral("45cm");
const QString Weight = QStringLiteral("12kg");
const QString Cost = QStringLiteral("300");
// Typed with Return between the two parts, which become one stored description joined by "\n".
const QString DescriptionFirst = QStringLiteral("Friendly.");
const QString DescriptionSecond = QStringLiteral("Likes walks.");
// The name the outside picture file gets, and the name expected afterwards in Text5, in dogpic and
// in register column 6.
const QString PictureName = QStringLiteral("Rex.JPG");
// Each index is a position in its combo box's list. saveStoresThePanel checks the texts they stand
// for in the stored row.
constexpr int SizeIndex = 1;    // MEDIUM-DOG
constexpr int AgeIndex = 3;     // 3year old
constexpr int BreedIndex = 6;   // Dalmatian
constexpr int KindIndex = 5;    // Family-dog
constexpr int CountryIndex = 2; // England

// Copies every entry of a combo box's list in order, so whole lists can be compared with QCOMPARE.
// An empty box gives an empty list.
QStringList items(const ComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) {
        list << box->itemText(i);
    }
    return list;
}

// A pick from the drop-down list, as the assistant makes it with the mouse.
void pick(ComboBox* box, int index) {
    // Setting the index alone is a program change. Emitting activated as well makes the call look
    // like a mouse pick, so code listening for picks runs too.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Typing into a combo box's edit field, finished with Return.
void typeInto(ComboBox* box, const QString& text) {
    // The text goes into the edit field and is not chosen from the list. The tests expect
    // ListIndex -1 afterwards, even when the text matches an item.
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Ctrl+A then Delete clears whatever the box held. The new text is typed only when there is some,
// so an empty text leaves the box cleared.
void replaceText(QWidget* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (!text.isEmpty()) {
        QTest::keyClicks(box, text);
    }
}

// A real mouse click, so a disabled button ignores it. saveStoresThePanel relies on this when it
// presses a disabled Save.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Advances the harness clock and calls onClockTick directly. The date and time labels show the
// fake clock's value only after such a tick, so they stay empty before the first one.
void tick(Harness& h, int seconds = 1) {
    h.clock.now = h.clock.now.addSecs(seconds);
    h.form->onClockTick();
}

// Sets a file's modification time far back, so that any rewrite of it shows.
QDateTime ageFile(const QString& path) {
    // Any fixed moment long before the test runs. A rewrite of the file would move its
    // modification time away from it.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    QFile file(path);
    // The file must be open to set its time, and ReadWrite opens it without truncating.
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(old, QFileDevice::FileModificationTime)) {
        // An invalid QDateTime signals failure; every caller checks isValid().
        return QDateTime();
    }
    file.close();
    // The time is read back from the file system, so later comparisons with lastModified() use the
    // same precision.
    return QFileInfo(path).lastModified();
}

// What the assistant sees of the entry panel, apart from the three buttons.
QStringList panelState(Form1& f) {
    // One line per control, holding text, list, index and enabled state. Two snapshots compare
    // equal only if nothing visible on the panel changed.
    QStringList state;
    // Adds " (disabled)" only for a disabled control, so an enabled one shows just its value.
    const auto enabled = [](QWidget* w) {
        return w->isEnabled() ? QStringLiteral("") : QStringLiteral(" (disabled)");
    };
    // The five single-line boxes, each under its own object name.
    for (toolkit::TextBox* box :
         {f.entryPanel().nameBox(), f.entryPanel().heightBox(), f.entryPanel().weightBox(),
          f.entryPanel().buyingCostBox(), f.entryPanel().pictureNameBox()}) {
        state << box->objectName() + QLatin1Char('=') + box->Text() + enabled(box);
    }
    // The description box is listed under a fixed label rather than its object name.
    state << QStringLiteral("Text4=") + f.entryPanel().descriptionBox()->Text() +
                 enabled(f.entryPanel().descriptionBox());
    for (ComboBox* box :
         {f.entryPanel().sizeClassBox(), f.entryPanel().ageBox(), f.entryPanel().breedBox(),
          f.entryPanel().kindBox(), f.entryPanel().countryBox()}) {
        // For example, after pick(size, 1) the size box gives "Combo2=MEDIUM-DOG #1 [...]". The
        // whole list is included, so a refilled breed list shows as a change.
        state << QStringLiteral("%1=%2 #%3 [%4]%5")
                     .arg(box->objectName(), box->Text())
                     .arg(box->ListIndex())
                     .arg(items(box).join(QLatin1Char(',')), enabled(box));
    }
    // The two captions that onClockTick fills and that Save stores in columns 12 and 13.
    state << QStringLiteral("Label7=") + f.entryPanel().entryDateLabel()->Caption();
    state << QStringLiteral("Label8=") + f.entryPanel().entryTimeLabel()->Caption();
    // Only the preview's pixel size is recorded, not its pixels, so the snapshot tells apart no
    // picture (0x0) from a shown one.
    state << QStringLiteral("Image1=%1x%2")
                 .arg(f.entryPanel().picturePreview()->Picture().width())
                 .arg(f.entryPanel().picturePreview()->Picture().height());
    // The CHOICE button is included here, while Save, ReS and New are reported by buttonState
    // instead.
    state << QStringLiteral("CHOICE") + enabled(f.entryPanel().chooseButton());
    return state;
}

// Reports each of the three buttons as on or off in one line, compared with Entering or Saved
// below.
QString buttonState(Form1& f) {
    const auto onOff = [](QWidget* w) {
        return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
    };
    return QStringLiteral("Save %1, ReS %2, New %3")
        .arg(onOff(f.entryPanel().saveButton()), onOff(f.entryPanel().resaveButton()),
             onOff(f.entryPanel().newButton()));
}
// While a dog is being entered, only Save can be pressed.
const QString Entering = QStringLiteral("Save on, ReS off, New off");
// After a successful Save, Save is locked and only ReS and New can be pressed.
const QString Saved = QStringLiteral("Save off, ReS on, New on");

// Rewrites one column of a stored dog with the register's own operations, as a sale does.
void setColumn(const QString& dataFolder, qint64 fileNumber, int column, const QString& v) {
    // Works through DogTable rather than SQL, so the row is found and written the way the program
    // itself does it.
    records::DogTable table;
    table.Open(dataFolder);
    // A file number that is not stored throws instead of silently writing nothing.
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.SetField(column, v);
    // Update() writes the changed field back to the row that MoveToFileNumber found.
    table.Update();
}

// Removes one stored dog by its file number through DogTable, and throws if no row has that
// number.
void deleteDog(const QString& dataFolder, qint64 fileNumber) {
    records::DogTable table;
    table.Open(dataFolder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog");
    }
    table.Delete();
}

// Every entry of a folder with a digest of its bytes, to show nothing in it changed.
QStringList folderContents(const QString& path) {
    // Each entry becomes its name followed by "<folder>" or the hex SHA-256 of its bytes. An
    // added, removed or rewritten entry therefore changes the list.
    QStringList contents;
    for (const QString& name : folderEntries(path)) {
        // folderEntries gives bare names, so the full path is rebuilt before the file is read or
        // checked for being a folder.
        const QString full = QDir(path).filePath(name);
        contents << name + QLatin1Char(' ') +
                        (QFileInfo(full).isDir()
                             ? QStringLiteral("<folder>")
                             : QString::fromLatin1(QCryptographicHash::hash(
                                                       fileBytes(full), QCryptographicHash::Sha256)
                                                       .toHex()));
    }
    return contents;
}

// The keyboard focus leaves a box, as when the assistant presses Tab.
void leave(QWidget* box) {
    // The event is sent straight to the widget, so no real focus change or active window is needed
    // for the box's focus-out handling to run.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &focusOut);
}

// The size a picture of the given size is held at to be shown in an image box.
QSize shownSize(const toolkit::Image* box, QSize picture) {
    // Scales to cover the box in device pixels while keeping the aspect ratio. For example,
    // 12000x12000 into a 200x150 box at ratio 1 gives 200x200.
    return picture.scaled(box->size() * box->devicePixelRatioF(), Qt::KeepAspectRatioByExpanding);
}

bool isReddish(const QImage& picture) {
    // Only the centre pixel is sampled, which is enough for pictures of one colour.
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // The thresholds accept Qt::red and QColor(200, 30, 30), and reject the green, blue and yellow
    // pictures used elsewhere.
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

} // namespace

// A QtTest suite. Each private slot is a test, and a slot ending in _data supplies its rows. init
// and cleanup run around every test run.
class EntryTest : public QObject {
    Q_OBJECT

private slots:
    // Gives each test an empty folder of its own for outside pictures, so names like Rex.JPG never
    // meet a file left by another test.
    void init();
    // Checks that the test left no dialog or stray window open, then deletes the outside folder.
    void cleanup();

    void incompleteEntryIsNotSaved_data();
    void incompleteEntryIsNotSaved();
    void saveStoresThePanel_data();
    void saveStoresThePanel();
    void savedDogOpensInTheReport();
    void saveThatTheRegisterRefuses_data();
    void saveThatTheRegisterRefuses();

    void breedListFollowsSizeClass_data();
    void breedListFollowsSizeClass();
    void sizeClassWithoutSelectionParksBreedBox();
    void typingSizeClassChangesNothing_data();
    void typingSizeClassChangesNothing();

    void pictureFromOutsideIsCopied();
    void pictureInsideFolderIsNotCopied();
    void choicesThatChangeNothing_data();
    void choicesThatChangeNothing();
    void nameTakenByAnotherPicture_data();
    void nameTakenByAnotherPicture();
    void samePictureAlreadyThere_data();
    void samePictureAlreadyThere();
    void largePhotograph();
    void pictureNameCannotBeEdited_data();
    void pictureNameCannotBeEdited();

    void newClearsThePanel();
    void resaveRewritesTheSavedDog_data();
    void resaveRewritesTheSavedDog();
    void resaveKeepsTheSellingPrice();
    void resaveAfterTheDogWasDeleted_data();
    void resaveAfterTheDogWasDeleted();
    void resaveWithAnotherDogAddedAfter();
    void resaveOfARowThatIsNoLongerTheSavedDog_data();
    void resaveOfARowThatIsNoLongerTheSavedDog();
    void resaveThatTheRegisterRefuses();
    void resaveAfterAFailedChoice_data();
    void resaveAfterAFailedChoice();

private:
    // Writes a one-colour picture under the given name in the outside folder and returns its path
    // with native separators.
    QString outsidePicture(const QString& name, const QColor& colour);
    // Queues a path as the chooser's answer, then presses CHOICE.
    void choosePicture(Harness& h, const QString& path);
    // Fills every field of the entry panel except the one named, as the assistant would.
    // The clock ticks once at the end unless told not to.
    void fillEntry(Harness& h, const QString& except = QString(), bool tickClock = true);
    // Saves a freshly filled panel and reads the file number out of the confirmation text.
    qint64 saveDog(Harness& h);

    // Owned by the test object. It is recreated in init and released in cleanup, which deletes the
    // folder and everything written into it.
    std::unique_ptr<QTemporaryDir> m_outside; // pictures found elsewhere on the disk
};

void EntryTest::init() {
    // A temporary folder that could not be created fails the test at once.
    m_outside = std::make_unique<QTemporaryDir>();
    QVERIFY(m_outside->isValid());
}

void EntryTest::cleanup() {
    // A modal dialog still open means a message box or chooser was not answered.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Any visible top-level widget other than the main form fails the test, and its objectName is
    // given in the failure text.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QVERIFY2(!w->isVisible() || qobject_cast<Form1*>(w), qPrintable(w->objectName()));
    }
    m_outside.reset();
}

QString EntryTest::outsidePicture(const QString& name, const QColor& colour) {
    // Native separators make the path look like one the chooser returns. choicesThatChangeNothing
    // looks for this exact string in error messages.
    const QString path = QDir::toNativeSeparators(m_outside->filePath(name));
    writePicture(path, colour);
    return path;
}

void EntryTest::choosePicture(Harness& h, const QString& path) {
    // The answer is queued before the click, because the chooser opens during the click.
    h.chooser.answers.push_back(path);
    click(h.form->entryPanel().chooseButton());
}

void EntryTest::fillEntry(Harness& h, const QString& except, bool tickClock) {
    // The add action is triggered first, so the entry panel is showing before anything is typed
    // into it.
    Form1& f = *h.form;
    f.menus().addPanelAction()->trigger();
    // except names a control by object name, the way the data rows do with "Text1", "Combo2" and
    // so on.
    const auto skip = [&](QObject* control) { return control->objectName() == except; };
    if (!skip(f.entryPanel().nameBox())) {
        QTest::keyClicks(f.entryPanel().nameBox(), Name);
    }
    if (!skip(f.entryPanel().heightBox())) {
        QTest::keyClicks(f.entryPanel().heightBox(), Height);
    }
    if (!skip(f.entryPanel().weightBox())) {
        QTest::keyClicks(f.entryPanel().weightBox(), Weight);
    }
    if (!skip(f.entryPanel().buyingCostBox())) {
        QTest::keyClicks(f.entryPanel().buyingCostBox(), Cost);
    }
    if (!skip(f.entryPanel().descriptionBox())) {
        // Return in the description box starts a second line, which is stored as "\n" between the
        // two parts.
        QTest::keyClicks(f.entryPanel().descriptionBox(), DescriptionFirst);
        QTest::keyClick(f.entryPanel().descriptionBox(), Qt::Key_Return);
        QTest::keyClicks(f.entryPanel().descriptionBox(), DescriptionSecond);
    }
    if (!skip(f.entryPanel().pictureNameBox())) {
        // A red Rex.JPG is created outside the data folder and chosen, so it is copied into
        // dogpic.
        choosePicture(h, outsidePicture(PictureName, Qt::red));
    }
    // The breed is picked only after a size class, because the size class pick is what fills and
    // enables the breed list. Skipping Combo2 therefore also leaves the breed empty.
    if (!skip(f.entryPanel().sizeClassBox())) {
        pick(f.entryPanel().sizeClassBox(), SizeIndex);
        if (!skip(f.entryPanel().breedBox())) {
            pick(f.entryPanel().breedBox(), BreedIndex);
        }
    }
    if (!skip(f.entryPanel().ageBox())) {
        pick(f.entryPanel().ageBox(), AgeIndex);
    }
    if (!skip(f.entryPanel().kindBox())) {
        pick(f.entryPanel().kindBox(), KindIndex);
    }
    if (!skip(f.entryPanel().countryBox())) {
        pick(f.entryPanel().countryBox(), CountryIndex);
    }
    // With tickClock false the date and time labels stay empty, which saveStoresThePanel uses to
    // save before the first tick.
    if (tickClock) {
        tick(h);
    }
}

// Fills the panel and saves; the file number the register gave, or -1.
qint64 EntryTest::saveDog(Harness& h) {
    // fillEntry ticks the clock, so the stored date and time are never empty here.
    fillEntry(h);
    // Counts message boxes before the click, so only the one Save shows is examined.
    const auto before = h.messageBoxes.shown.size();
    click(h.form->entryPanel().saveButton());
    // No message, or more than one, counts as a failed save.
    if (h.messageBoxes.shown.size() != before + 1) {
        return -1;
    }
    const QString text = h.messageBoxes.shown.back().text;
    // A successful save reads "File_num:<number>:Have Save!", and any other text returns -1.
    if (!text.startsWith(QStringLiteral("File_num:")) || !text.endsWith(":Have Save!")) {
        return -1;
    }
    // Section 1 is the text between the first and second colons. For example, "File_num:4:Have
    // Save!" gives "4", which becomes 4.
    return text.section(QLatin1Char(':'), 1, 1).toLongLong();
}

// ---- Completeness check and Save -------------------------------------------------------

void EntryTest::incompleteEntryIsNotSaved_data() {
    // The object name of the control that is left out or typed into.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how"); // skip, type instead of picking, type over the pick
    QTest::addColumn<QString>("typed");
    // Whether Save must succeed despite the typed value.
    QTest::addColumn<bool>("complete");
    // The register column in which a successful save must hold the typed text; it is 0 in rows
    // that must fail.
    QTest::addColumn<int>("column");

    // A "skip" row leaves the named control untouched by fillEntry, so only that field is missing.
    QTest::newRow("no name") << "Text1"
                             << "skip"
                             << "" << false << 0;
    QTest::newRow("no height") << "Text2"
                               << "skip"
                               << "" << false << 0;
    QTest::newRow("no weight") << "Text3"
                               << "skip"
                               << "" << false << 0;
    QTest::newRow("no buying cost") << "Text8"
                                    << "skip"
                                    << "" << false << 0;
    QTest::newRow("no description") << "Text4"
                                    << "skip"
                                    << "" << false << 0;
    QTest::newRow("no picture chosen") << "Text5"
                                       << "skip"
                                       << "" << false << 0;
    QTest::newRow("no size class (nor breed)") << "Combo2"
                                               << "skip"
                                               << "" << false << 0;
    // The size class is picked first, then the same box is retyped with a valid item's text.
    // Typing over the pick is enough to make the entry incomplete.
    QTest::newRow("size class typed over the pick") << "Combo2"
                                                    << "type over"
                                                    << "LARGE-DOG" << false << 0;
    QTest::newRow("no age") << "Combo1"
                            << "skip"
                            << "" << false << 0;
    // The typed text matches a list item, but it was not picked, so it does not count.
    QTest::newRow("age typed, not picked") << "Combo1"
                                           << "type"
                                           << "3year old" << false << 0;
    QTest::newRow("no breed") << "Combo5"
                              << "skip"
                              << "" << false << 0;
    QTest::newRow("breed typed, not picked") << "Combo5"
                                             << "type"
                                             << "Dalmatian" << false << 0;
    QTest::newRow("no kind") << "Combo3"
                             << "skip"
                             << "" << false << 0;
    QTest::newRow("no country") << "Combo4"
                                << "skip"
                                << "" << false << 0;
    // A country that is in no list.
    QTest::newRow("country typed, not picked") << "Combo4"
                                               << "type"
                                               << "Narnia" << false << 0;
    // A single space counts as an entered name, and it is stored as typed in column 1.
    QTest::newRow("name of one space") << "Text1"
                                       << "type"
                                       << " " << true << 1;
    // A single space counts as a description too, and lands in column 5.
    QTest::newRow("description of one space") << "Text4"
                                              << "type"
                                              << " " << true << 5;
}

void EntryTest::incompleteEntryIsNotSaved() {
    QFETCH(QString, control);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(bool, complete);
    QFETCH(int, column);
    Harness h;
    Form1& f = *h.form;
    // Control() looks the control up by object name, the same name the data row gives.
    QWidget* widget = f.Control(control)->widget();

    // For "type over" nothing is skipped, so the size class is picked before it is typed over. In
    // the other rows the named control is left out of the fill.
    fillEntry(h, how == QLatin1String("type over") ? QString() : control);
    if (how == QLatin1String("type") || how == QLatin1String("type over")) {
        if (auto* box = qobject_cast<ComboBox*>(widget)) {
            // Ctrl+A selects the combo's text, so the typed text replaces it and is not appended.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            typeInto(box, typed);
            QCOMPARE(box->Text(), typed);
            // Confirms the text really is typed and not matched to a list index, since the row
            // depends on that.
            QCOMPARE(box->ListIndex(), -1);
        } else {
            // The text box was skipped by fillEntry, so after this it holds exactly the typed
            // text.
            QTest::keyClicks(widget, typed);
        }
    }
    // Taken before Save, to show that Save leaves every control as it was, whether it succeeds or
    // not.
    const QStringList panel = panelState(f);

    click(f.entryPanel().saveButton());

    if (complete) {
        // The register starts empty, so the first row gets file number 1.
        QCOMPARE(h.messageBoxes.texts(), QStringList{QStringLiteral("File_num:1:Have Save!")});
        const auto rows = readRegister(h.folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0][std::size_t(column)].toString(), typed);
        QCOMPARE(buttonState(f), Saved);
    } else {
        // Exactly one OK box with the incomplete text, and nothing written.
        QCOMPARE(h.messageBoxes.texts(), QStringList{IncompleteMessage});
        QCOMPARE(h.messageBoxes.shown.front().buttons, Buttons::Ok);
        QVERIFY(readRegister(h.folder.registerPath()).empty());
        QCOMPARE(buttonState(f), Entering);
        // A refused Save leaves every slot of the record buffer empty.
        for (const QString& slot : h.entry->recordBuffer()) {
            QVERIFY(slot.isEmpty());
        }
    }
    // Neither a refused nor an accepted Save alters what the panel shows.
    QCOMPARE(panelState(f), panel);
}

void EntryTest::saveStoresThePanel_data() {
    // Whether the clock has ticked before Save. If it has not, the date and time are stored empty.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("clock showing") << true;
    QTest::newRow("before the first tick") << false;
}

void EntryTest::saveStoresThePanel() {
    QFETCH(bool, ticked);
    Harness h;
    Form1& f = *h.form;
    // Earlier dogs, the last of them deleted: the number shown is the register's, not a count.
    const std::vector<qint64> earlier =
        addDogs(h.folder.path(), {sampleDog("Ada"), sampleDog("Bo"), sampleDog("Cy")});
    // Deleting the newest dog means a number reused from it, or derived from a count of rows,
    // would fail the check below.
    deleteDog(h.folder.path(), earlier.back());
    // The exact text of the earlier rows, which the new save must leave untouched.
    const QStringList before = registerLines(h.folder.registerPath());

    fillEntry(h, QString(), ticked);
    const QString date = f.entryPanel().entryDateLabel()->Caption();
    const QString time = f.entryPanel().entryTimeLabel()->Caption();
    // Without a tick both captions are empty; after one, both are filled.
    QCOMPARE(date.isEmpty(), !ticked);
    QCOMPARE(time.isEmpty(), !ticked);
    const QStringList panel = panelState(f);
    QCOMPARE(buttonState(f), Entering);

    click(f.entryPanel().saveButton());

    const auto rows = readRegister(h.folder.registerPath());
    // Save appends exactly one row, and the rows before it keep their exact text.
    QCOMPARE(rows.size(), before.size() + 1);
    QCOMPARE(registerLines(h.folder.registerPath()).mid(0, before.size()), before);
    const std::vector<QVariant>& row = rows.back();
    // The new number must be above the deleted dog's.
    QVERIFY(row[0].toLongLong() > earlier.back());
    QCOMPARE(h.messageBoxes.texts(),
             QStringList{QStringLiteral("File_num:%1:Have Save!").arg(row[0].toLongLong())});
    QCOMPARE(h.messageBoxes.shown.front().buttons, Buttons::Ok);

    // Columns 1 to 14 in stored order: the text fields, picture name, the five combos, date, time,
    // and an empty selling price.
    const QStringList expected = {Name,
                                  Height,
                                  Weight,
                                  Cost,
                                  DescriptionFirst + "\n" + DescriptionSecond,
                                  PictureName,
                                  "MEDIUM-DOG",
                                  "3year old",
                                  "Dalmatian",
                                  "Family-dog",
                                  "England",
                                  date,
                                  time,
                                  QString()};
    QStringList stored;
    QStringList withoutValue;
    // Column 0 is the file number and is checked separately above.
    for (int i = 1; i <= 14; ++i) {
        stored << row[std::size_t(i)].toString();
        // No column may be NULL, so even the empty selling price in column 14 must be stored as an
        // empty string.
        if (row[std::size_t(i)].isNull()) {
            withoutValue << QString::number(i);
        }
    }
    QCOMPARE(stored, expected);
    QCOMPARE(withoutValue, QStringList());

    QCOMPARE(buttonState(f), Saved);
    QCOMPARE(panelState(f), panel);
    // Buffer slots 1 to 13 mirror what was stored. Slots 0 and 14, the file number and selling
    // price, stay empty.
    for (int i = 1; i <= 13; ++i) {
        QCOMPARE(h.entry->recordBuffer()[std::size_t(i)], expected[i - 1]);
    }
    QVERIFY(h.entry->recordBuffer()[0].isEmpty());
    QVERIFY(h.entry->recordBuffer()[14].isEmpty());

    // A disabled Save cannot be pressed: one filled panel gives one row.
    click(f.entryPanel().saveButton());
    // Still only the first confirmation and the same number of rows.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));
    QCOMPARE(readRegister(h.folder.registerPath()).size(), rows.size());
}

void EntryTest::savedDogOpensInTheReport() {
    Harness h;
    Form1& f = *h.form;
    // A positive number means the confirmation was shown and parsed.
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);

    // Switches to the browse panel, where the "all" button lists every stored dog.
    f.menus().showPanelAction()->trigger();
    click(f.browsePanel().allButton());
    QCOMPARE(f.browsePanel().resultList()->ListCount(), 1);
    // Each result entry is "<number>.<name>", for example "1.Rex".
    QCOMPARE(f.browsePanel().resultList()->List(0), QStringLiteral("%1.%2").arg(number).arg(Name));
    // Selecting the entry fills the report list and the sale label.
    f.browsePanel().resultList()->SetListIndex(0);

    // The report of one dog runs to 18 lines, the first being its file number.
    QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
    QCOMPARE(f.browsePanel().reportList()->List(0),
             QStringLiteral("File_Number->[%1]").arg(number));
    // The dog was saved with no selling price, and the report shows it as not sold.
    QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), QStringLiteral("NOT SALE!"));
}

void EntryTest::saveThatTheRegisterRefuses_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("number");
    // The message must start with these error numbers: one for a missing register, one for a
    // register that rejects the insert.
    QTest::newRow("register missing") << "missing" << core::err::DatabaseBase + 14;
    QTest::newRow("register refuses the row") << "refusing" << core::err::DatabaseBase + 19;
}

void EntryTest::saveThatTheRegisterRefuses() {
    QFETCH(QString, problem);
    QFETCH(int, number);
    // The harness gets false only for the missing case, after which no register may exist.
    Harness h(problem != QLatin1String("missing"));
    Form1& f = *h.form;
    // On the database server, the refusal comes from a plpgsql trigger that raises an exception
    // before every insert into dogdata.
    if (problem == QLatin1String("refusing") && testing_support::onServer()) {
        testing_support::TestServer& server = testing_support::TestServer::instance();
        QCOMPARE(server.exec(h.folder.database(),
                             QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE "
                                            "plpgsql AS $$ BEGIN RAISE EXCEPTION 'register full'; "
                                            "END $$")),
                 QString());
        QCOMPARE(server.exec(h.folder.database(),
                             QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON dogdata FOR "
                                            "EACH ROW EXECUTE FUNCTION refuse()")),
                 QString());
    } else if (problem == QLatin1String("refusing")) {
        // Otherwise the register is a SQLite file, and a trigger aborts every insert into dogdata.
        const QString connection = QStringLiteral("entry-trigger");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(h.folder.registerPath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON dogdata "
                                              "BEGIN SELECT RAISE(ABORT, 'register full'); END")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    fillEntry(h);
    const QStringList panel = panelState(f);

    click(f.entryPanel().saveButton());

    // Exactly one message, the error, and no confirmation.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));
    const QString message = h.messageBoxes.shown.front().text;
    // The message must begin with "Unexpected error" and the expected number.
    QVERIFY2(message.startsWith(QStringLiteral("Unexpected error %1").arg(number)),
             qPrintable(message));
    // The message names the register: "Rivodi.mdb" when it is missing, otherwise the register's
    // file name.
    QVERIFY2(message.contains(problem == QLatin1String("missing")
                                  ? QStringLiteral("Rivodi.mdb")
                                  : QFileInfo(h.folder.registerName()).fileName()),
             qPrintable(message));
    // A failed save leaves the buttons in the entry state, so Save can be pressed again.
    QCOMPARE(buttonState(f), Entering);
    QCOMPARE(panelState(f), panel);
    if (problem == QLatin1String("missing")) {
        // Save must not create a register that was missing.
        QVERIFY(!h.folder.registerExists());
    } else {
        // The trigger stopped the insert, so the register stays empty.
        QVERIFY(readRegister(h.folder.registerPath()).empty());
    }
}

// ---- Breed lists -----------------------------------------------------------------------

void EntryTest::breedListFollowsSizeClass_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("breeds");
    QTest::newRow("SMALL-DOG") << 0 << SmallBreeds;
    QTest::newRow("MEDIUM-DOG") << 1 << MediumBreeds;
    QTest::newRow("LARGE-DOG") << 2 << LargeBreeds;
}

void EntryTest::breedListFollowsSizeClass() {
    QFETCH(int, size);
    QFETCH(QStringList, breeds);
    Harness h;
    Form1& f = *h.form;
    // Before any size class is picked, the breed box is disabled and holds no list.
    QVERIFY(!f.entryPanel().breedBox()->isEnabled());
    QCOMPARE(f.entryPanel().breedBox()->count(), 0);

    pick(f.entryPanel().sizeClassBox(), size);
    QCOMPARE(f.entryPanel().sizeClassBox()->ListIndex(), size);
    QVERIFY(f.entryPanel().breedBox()->isEnabled());
    QCOMPARE(items(f.entryPanel().breedBox()), breeds);
    // The breed list is filled but nothing is preselected.
    QCOMPARE(f.entryPanel().breedBox()->Text(), QString());
    QCOMPARE(f.entryPanel().breedBox()->ListIndex(), -1);

    // From another size class, with a breed picked and one typed over it, the list is
    // replaced whole and the breed emptied; setting the index from the program does the same.
    const int other = (size + 1) % 3;
    pick(f.entryPanel().sizeClassBox(), other);
    // A breed picked from the other list and then typed over, so both a pick and typed text must
    // be cleared.
    pick(f.entryPanel().breedBox(), 2);
    QTest::keyClicks(f.entryPanel().breedBox(), QStringLiteral("x"));
    // SetListIndex from the program must refill the breed list just as a mouse pick does.
    f.entryPanel().sizeClassBox()->SetListIndex(size);
    QVERIFY(f.entryPanel().breedBox()->isEnabled());
    QCOMPARE(items(f.entryPanel().breedBox()), breeds);
    QCOMPARE(f.entryPanel().breedBox()->Text(), QString());
    QCOMPARE(f.entryPanel().breedBox()->ListIndex(), -1);

    // Picking the same size class again refills the list and empties the breed.
    pick(f.entryPanel().breedBox(), breeds.size() - 1);
    QCOMPARE(f.entryPanel().breedBox()->Text(), breeds.last());
    pick(f.entryPanel().sizeClassBox(), size);
    QCOMPARE(items(f.entryPanel().breedBox()), breeds);
    QCOMPARE(f.entryPanel().breedBox()->Text(), QString());
    // No message is shown at any point while size classes and breeds are picked.
    QVERIFY(h.messageBoxes.shown.empty());
}

void EntryTest::sizeClassWithoutSelectionParksBreedBox() {
    Harness h;
    Form1& f = *h.form;
    // LARGE-DOG, then the eighth large breed, "Boxer".
    pick(f.entryPanel().sizeClassBox(), 2);
    pick(f.entryPanel().breedBox(), 7);
    QCOMPARE(f.entryPanel().breedBox()->Text(), QStringLiteral("Boxer"));

    // Clearing the size class from the program disables the breed box but keeps its list, text and
    // index.
    f.entryPanel().sizeClassBox()->SetListIndex(-1);
    QCOMPARE(f.entryPanel().sizeClassBox()->Text(), QString());
    QVERIFY(!f.entryPanel().breedBox()->isEnabled());
    QCOMPARE(items(f.entryPanel().breedBox()), LargeBreeds);
    QCOMPARE(f.entryPanel().breedBox()->Text(), QStringLiteral("Boxer"));
    QCOMPARE(f.entryPanel().breedBox()->ListIndex(), 7);

    // A new pick enables the box again, replaces the list with the small breeds and empties the
    // breed.
    pick(f.entryPanel().sizeClassBox(), 0);
    QVERIFY(f.entryPanel().breedBox()->isEnabled());
    QCOMPARE(items(f.entryPanel().breedBox()), SmallBreeds);
    QCOMPARE(f.entryPanel().breedBox()->Text(), QString());
}

void EntryTest::typingSizeClassChangesNothing_data() {
    // -1 means nothing is picked before typing.
    QTest::addColumn<int>("picked"); // the size class picked before typing, or -1
    QTest::newRow("before any pick") << -1;
    QTest::newRow("after MEDIUM-DOG was picked") << 1;
}

void EntryTest::typingSizeClassChangesNothing() {
    QFETCH(int, picked);
    Harness h;
    Form1& f = *h.form;
    if (picked >= 0) {
        pick(f.entryPanel().sizeClassBox(), picked);
        // A breed is also picked, so a change to the breed's text would show.
        pick(f.entryPanel().breedBox(), 0);
    }
    // A snapshot of the breed box before the size class is typed over.
    const bool enabled = f.entryPanel().breedBox()->isEnabled();
    const QStringList list = items(f.entryPanel().breedBox());
    const QString breed = f.entryPanel().breedBox()->Text();

    // Ctrl+A, Return and a focus-out each give the box a chance to act on the typed text.
    QTest::keyClick(f.entryPanel().sizeClassBox(), Qt::Key_A, Qt::ControlModifier);
    typeInto(f.entryPanel().sizeClassBox(), QStringLiteral("LARGE-DOG"));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.entryPanel().sizeClassBox(), &focusOut);

    // The typed text stays but matches no index, and the breed box is left as it was.
    QCOMPARE(f.entryPanel().sizeClassBox()->Text(), QStringLiteral("LARGE-DOG"));
    QCOMPARE(f.entryPanel().sizeClassBox()->ListIndex(), -1);
    QCOMPARE(f.entryPanel().breedBox()->isEnabled(), enabled);
    QCOMPARE(items(f.entryPanel().breedBox()), list);
    QCOMPARE(f.entryPanel().breedBox()->Text(), breed);
    // The breed box is enabled only when a size class was picked.
    QCOMPARE(enabled, picked >= 0);
}

// ---- Picture choice --------------------------------------------------------------------

void EntryTest::pictureFromOutsideIsCopied() {
    Harness h;
    Form1& f = *h.form;
    const QString source = outsidePicture(PictureName, Qt::red);
    // Text5 is disabled until a picture has been chosen.
    QVERIFY(!f.entryPanel().pictureNameBox()->isEnabled());

    choosePicture(h, source);

    // The chooser opened once, with the picture filter.
    QCOMPARE(h.chooser.filters, QStringList{PictureFilter});
    QVERIFY(f.entryPanel().picturePreview()->HasPicture());
    // The preview shows the chosen picture.
    QCOMPARE(f.entryPanel().picturePreview()->Picture(), QImage(source));
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), PictureName);
    QVERIFY(f.entryPanel().pictureNameBox()->isEnabled());
    // The copy in dogpic must be byte-identical to the source.
    const QString copy = h.folder.file(QStringLiteral("dogpic/") + PictureName);
    QCOMPARE(fileBytes(copy), fileBytes(source));
    // dogpic now holds the copy beside snoopy.jpg, which was there before this test, and nothing
    // else.
    QCOMPARE(folderEntries(h.folder.pictureFolder()),
             (QStringList{PictureName, QStringLiteral("snoopy.jpg")}));
    // The source is copied, not moved.
    QVERIFY(QFileInfo::exists(source));
    QVERIFY(h.messageBoxes.shown.empty());
}

void EntryTest::pictureInsideFolderIsNotCopied() {
    Harness h;
    Form1& f = *h.form;
    // A picture that already sits in dogpic, the folder copies are made into.
    const QString inside = h.folder.file(QStringLiteral("dogpic/inside.jpg"));
    writePicture(inside, Qt::blue);
    // Aged so that any rewrite, even with the same bytes, changes its modification time.
    const QDateTime written = ageFile(inside);
    QVERIFY(written.isValid());
    const QByteArray bytes = fileBytes(inside);
    const QStringList entries = folderEntries(h.folder.pictureFolder());

    choosePicture(h, inside);

    // Only the bare file name appears in Text5, and the file is neither rewritten nor joined by
    // another entry.
    QCOMPARE(f.entryPanel().picturePreview()->Picture(), QImage(inside));
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), QStringLiteral("inside.jpg"));
    QCOMPARE(QFileInfo(inside).lastModified(), written);
    QCOMPARE(fileBytes(inside), bytes);
    QCOMPARE(folderEntries(h.folder.pictureFolder()), entries);
    QVERIFY(h.messageBoxes.shown.empty());
}

void EntryTest::choicesThatChangeNothing_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("chosenBefore");
    // The error number must appear in the one OK box; 0 means the case shows no message at all.
    QTest::addColumn<int>("failure"); // the number the message shows; 0: no message
    // Each case runs twice: once as the first choice, once after a successful choice of old.JPG.
    for (const bool before : {false, true}) {
        const char* when = before ? "after a choice" : "first choice";
        // Cancelling, or choosing a file that is not a picture, changes nothing and shows no
        // message.
        QTest::addRow("cancelled, %s", when) << "cancel" << before << 0;
        QTest::addRow("text file named .JPG, %s", when) << "text" << before << 0;
        QTest::addRow("zero-byte file, %s", when) << "empty" << before << 0;
        QTest::addRow("picture folder missing, %s", when)
            << "no folder" << before << int(err::PathNotFound);
        QTest::addRow("picture folder not writable, %s", when)
            << "locked folder" << before << int(err::PathFileAccess);
        QTest::addRow("read-only different picture of that name, %s", when)
            << "read-only namesake" << before << int(err::PathFileAccess);
        QTest::addRow("a folder of that name, %s", when)
            << "folder namesake" << before << int(err::PathFileAccess);
        // Written through, the copy would land outside the data folder.
        QTest::addRow("a symbolic link of that name, %s", when)
            << "link namesake" << before << int(err::PathFileAccess);
        // A file name with a backslash is one here, but not a bare name on every till.
        QTest::addRow("a name that is not a picture's, %s", when)
            << "backslash" << before << int(err::PathFileAccess);
    }
}

// Whatever goes wrong, the previous choice stands: in Text5, also after it is edited or left,
// in the preview, in the picture folder and in what Save stores.
void EntryTest::choicesThatChangeNothing() {
    QFETCH(QString, choice);
    QFETCH(bool, chosenBefore);
    QFETCH(int, failure);
    Harness h;
    Form1& f = *h.form;
    // Everything but the picture is filled, so Save later succeeds only if an earlier choice
    // exists.
    fillEntry(h, QStringLiteral("Text5"));
    if (chosenBefore) {
        // A green picture chosen successfully first, whose name and preview must survive the
        // failed choice.
        choosePicture(h, outsidePicture(QStringLiteral("old.JPG"), Qt::green));
        QCOMPARE(f.entryPanel().pictureNameBox()->Text(), QStringLiteral("old.JPG"));
    }
    // The state that the failed choice must leave untouched.
    const QImage preview = f.entryPanel().picturePreview()->Picture();
    const QString text5 = f.entryPanel().pictureNameBox()->Text();
    const QString pictures = h.folder.pictureFolder();
    const QString namesake = h.folder.file(QStringLiteral("dogpic/") + PictureName);
    // Set only in the cases that take write permission away through file modes.
    bool asOrdinaryUser = false;
    if (choice == QLatin1String("no folder")) {
        QVERIFY(QDir(pictures).removeRecursively());
    } else if (choice == QLatin1String("locked folder")) {
        // The folder can be read but not written, so no copy can be made in it.
        QVERIFY(setMode(pictures, 0555));
        asOrdinaryUser = true;
    } else if (choice == QLatin1String("read-only namesake")) {
        // A blue picture already under the chosen name, unwritable in a writable folder, so only
        // the file itself blocks the copy.
        writePicture(namesake, Qt::blue);
        QVERIFY(setMode(namesake, 0444));
        QVERIFY(setMode(pictures, 0777));
        asOrdinaryUser = true;
    } else if (choice == QLatin1String("folder namesake")) {
        // A folder takes the chosen name, so no file of that name can be written.
        QVERIFY(QDir().mkpath(namesake));
    } else if (choice == QLatin1String("link namesake")) {
        writePicture(m_outside->filePath(QStringLiteral("elsewhere.jpg")), Qt::blue);
        // The name in dogpic is a link to a picture outside the data folder.
        QVERIFY(QFile::link(m_outside->filePath(QStringLiteral("elsewhere.jpg")), namesake));
    }
    // Compared at the end, to show that the link's target was not written through.
    const QByteArray elsewhere = fileBytes(m_outside->filePath(QStringLiteral("elsewhere.jpg")));
    const QStringList folder = folderContents(pictures);
    // Messages from the earlier steps are cleared, so only those caused by this choice are
    // counted.
    h.messageBoxes.shown.clear();

    // In the backslash case the chosen file's own name contains a backslash, so it is one file in
    // the outside folder.
    QString source = QDir::toNativeSeparators(m_outside->filePath(
        choice == QLatin1String("backslash") ? QStringLiteral("a\\b.JPG") : PictureName));
    if (choice == QLatin1String("cancel")) {
        // The chooser returns no path, as when the dialog is cancelled.
        h.chooser.answers.push_back(std::nullopt);
        click(f.entryPanel().chooseButton());
    } else {
        // Both cases name the file notes.JPG: "text" puts one line of text in it, and "empty"
        // leaves it with zero bytes.
        if (choice == QLatin1String("text") || choice == QLatin1String("empty")) {
            source = QDir::toNativeSeparators(m_outside->filePath("notes.JPG"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (choice == QLatin1String("text")) {
                file.write("Rex: vaccinated 2026-01-10\n");
            }
        } else {
            writePicture(source, Qt::red);
        }
        // Both folders are opened to other users, so the chosen file can be reached when the
        // choice runs as an ordinary user.
        QVERIFY(setMode(h.folder.path(), 0755));
        QVERIFY(setMode(m_outside->path(), 0755));
        // Only the press of CHOICE runs inside this object's scope.
        OrdinaryUser user(asOrdinaryUser);
        QVERIFY(user.ok());
        choosePicture(h, source);
    }
    setMode(pictures, 0755); // lets the folder be cleared away again

    // The chooser opened once for each press of CHOICE, twice when old.JPG was chosen first.
    QCOMPARE(h.chooser.filters.size(), chosenBefore ? 2 : 1);
    // Text5 is enabled after this press even when no picture had been chosen before.
    QVERIFY(f.entryPanel().pictureNameBox()->isEnabled());
    // A picture that cannot be replaced is not offered for replacing: no question comes.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(failure ? 1 : 0));
    if (failure) {
        // The message has only OK, and names the error number, the chosen file and the picture
        // folder.
        const auto& message = h.messageBoxes.shown.back();
        QCOMPARE(message.buttons, Buttons::Ok);
        QVERIFY2(message.text.contains(QString::number(failure)), qPrintable(message.text));
        QVERIFY2(message.text.contains(source), qPrintable(message.text));
        QVERIFY2(message.text.contains(pictures), qPrintable(message.text));
    }
    // Text5, preview and picture folder are exactly as they were before the failed choice.
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), text5);
    QCOMPARE(f.entryPanel().picturePreview()->Picture(), preview);
    QCOMPARE(f.entryPanel().picturePreview()->HasPicture(), chosenBefore);
    QCOMPARE(folderContents(pictures), folder);
    QCOMPARE(fileBytes(m_outside->filePath(QStringLiteral("elsewhere.jpg"))), elsewhere);

    // Editing the box and leaving it bring back the previous name, not the failed one.
    QTest::keyClicks(f.entryPanel().pictureNameBox(), QStringLiteral("x"));
    // Typing is undone at once, and Text5 keeps the old name.
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), text5);
    leave(f.entryPanel().pictureNameBox());
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), text5);

    // Messages so far are cleared, so the list holds only Save's answer.
    h.messageBoxes.shown.clear();
    click(f.entryPanel().saveButton());
    if (chosenBefore) {
        // Save stores old.JPG, the last successful choice.
        QCOMPARE(h.messageBoxes.texts(), QStringList{QStringLiteral("File_num:1:Have Save!")});
        const auto rows = readRegister(h.folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.front()[6].toString(), QStringLiteral("old.JPG"));
    } else {
        // Without an earlier choice the panel has no picture, so Save refuses.
        QCOMPARE(h.messageBoxes.texts(), QStringList{IncompleteMessage});
        QVERIFY(readRegister(h.folder.registerPath()).empty());
    }
}

void EntryTest::nameTakenByAnotherPicture_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("replace it") << Answer::Yes;
    QTest::newRow("keep it") << Answer::No;
}

void EntryTest::nameTakenByAnotherPicture() {
    QFETCH(Answer, answer);
    Harness h;
    Form1& f = *h.form;
    // old.JPG is chosen first, to show what a "No" leaves standing.
    choosePicture(h, outsidePicture(QStringLiteral("old.JPG"), Qt::green));
    const QImage oldPreview = f.entryPanel().picturePreview()->Picture();
    const QString taken = h.folder.file(QStringLiteral("dogpic/") + PictureName);
    // A different blue picture already in dogpic under the name about to be chosen.
    writePicture(taken, Qt::blue);
    const QByteArray takenBytes = fileBytes(taken);
    const QString source = outsidePicture(PictureName, Qt::red);
    // The bytes differ, so the question cannot be skipped as for an identical file.
    QVERIFY(fileBytes(source) != takenBytes);

    // The answer the Yes/No question will get.
    h.messageBoxes.answers.push_back(answer);
    choosePicture(h, source);

    // Exactly one question, with Yes and No buttons, naming the file.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));
    QCOMPARE(h.messageBoxes.shown.front().buttons, Buttons::YesNo);
    QVERIFY(h.messageBoxes.shown.front().text.contains(PictureName));
    // Either answer leaves the same three names in dogpic, with no extra copy under another name.
    QCOMPARE(folderEntries(h.folder.pictureFolder()),
             (QStringList{PictureName, QStringLiteral("old.JPG"), QStringLiteral("snoopy.jpg")}));
    if (answer == Answer::Yes) {
        // Yes overwrites the file and makes the new picture the chosen one.
        QCOMPARE(fileBytes(taken), fileBytes(source));
        QCOMPARE(f.entryPanel().pictureNameBox()->Text(), PictureName);
        QCOMPARE(f.entryPanel().picturePreview()->Picture(), QImage(source));
    } else {
        // No keeps the file's bytes, the old name and the old preview.
        QCOMPARE(fileBytes(taken), takenBytes);
        QCOMPARE(f.entryPanel().pictureNameBox()->Text(), QStringLiteral("old.JPG"));
        QCOMPARE(f.entryPanel().picturePreview()->Picture(), oldPreview);
        // The chosen name is still the old one: editing the box brings it back.
        QTest::keyClicks(f.entryPanel().pictureNameBox(), QStringLiteral("x"));
        QCOMPARE(f.entryPanel().pictureNameBox()->Text(), QStringLiteral("old.JPG"));
    }
}

void EntryTest::samePictureAlreadyThere_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("writable") << false;
    QTest::newRow("read-only") << true;
}

void EntryTest::samePictureAlreadyThere() {
    QFETCH(bool, readOnly);
    Harness h;
    Form1& f = *h.form;
    const QString source = outsidePicture(PictureName, Qt::red);
    const QString there = h.folder.file(QStringLiteral("dogpic/") + PictureName);
    // A byte-identical copy is put in dogpic under the same name before the choice.
    QVERIFY(QFile::copy(source, there));
    // Aged so that a rewrite would show even though the bytes are the same.
    const QDateTime written = ageFile(there);
    QVERIFY(written.isValid());
    // In the read-only case, the file and folder cannot be written, so any attempt to rewrite them
    // would fail with a message.
    if (readOnly) {
        QVERIFY(setMode(there, 0444));
        QVERIFY(setMode(h.folder.pictureFolder(), 0555));
        QVERIFY(setMode(h.folder.path(), 0755));
        QVERIFY(setMode(m_outside->path(), 0755));
    }

    {
        OrdinaryUser user(readOnly);
        QVERIFY(user.ok());
        choosePicture(h, source);
    }
    // Gives the folder its write permission back so that the temporary data folder can be removed.
    setMode(h.folder.pictureFolder(), 0755);

    // An identical file raises no question and no error, and is left as it was.
    QVERIFY(h.messageBoxes.shown.empty());
    QCOMPARE(QFileInfo(there).lastModified(), written);
    QCOMPARE(fileBytes(there), fileBytes(source));
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), PictureName);
    QCOMPARE(f.entryPanel().picturePreview()->Picture(), QImage(source));
}

// A photograph of 12,000 x 12,000 pixels is taken like any other: copied byte for byte,
// previewed, stored by Save and shown in the report, each read at the size it is shown.
void EntryTest::largePhotograph() {
    Harness h;
    Form1& f = *h.form;
    fillEntry(h, QStringLiteral("Text5"));
    // A .png name is accepted and kept as it is.
    const QString name = QStringLiteral("Rex.png");
    const QString source = QDir::toNativeSeparators(m_outside->filePath(name));
    // A 12000x12000 picture in one reddish colour.
    writeLargePicture(source, QColor(200, 30, 30), QSize(12000, 12000));

    choosePicture(h, source);

    QVERIFY(h.messageBoxes.shown.empty());
    // The name stays in Text5, also after the box loses the focus.
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), name);
    leave(f.entryPanel().pictureNameBox());
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), name);
    const QString copy = h.folder.file(QStringLiteral("dogpic/") + name);
    QCOMPARE(fileBytes(copy), fileBytes(source));
    QVERIFY(f.entryPanel().picturePreview()->HasPicture());
    // The preview holds the picture at the size the box shows it, not at 12000x12000. For example,
    // a 200x150 box at ratio 1 gives 200x200.
    QCOMPARE(f.entryPanel().picturePreview()->Picture().size(),
             shownSize(f.entryPanel().picturePreview(), QSize(12000, 12000)));
    // A scaled-down copy still has the picture's colour at its centre.
    QVERIFY(isReddish(f.entryPanel().picturePreview()->Picture()));

    click(f.entryPanel().saveButton());
    QCOMPARE(h.messageBoxes.texts(), QStringList{QStringLiteral("File_num:1:Have Save!")});
    // Save stores the .png name in column 6.
    QCOMPARE(readRegister(h.folder.registerPath()).front()[6].toString(), name);

    f.menus().showPanelAction()->trigger();
    click(f.browsePanel().allButton());
    // The first and only stored dog is selected, which fills the report and its picture.
    f.browsePanel().resultList()->SetListIndex(0);
    QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
    // The prompt reads "YOU choice:0." then a line break and the name of the selected dog.
    QCOMPARE(f.browsePanel().promptLabel()->Caption(), QStringLiteral("YOU choice:0.\r\n") + Name);
    QVERIFY(f.browsePanel().reportPicture()->HasPicture());
    QVERIFY(isReddish(f.browsePanel().reportPicture()->Picture()));
    // The report's picture is also held at its own box's shown size.
    QCOMPARE(f.browsePanel().reportPicture()->Picture().size(),
             shownSize(f.browsePanel().reportPicture(), QSize(12000, 12000)));
}

void EntryTest::pictureNameCannotBeEdited_data() {
    QTest::addColumn<QString>("edit");
    // Each row changes Text5 in a different way; all of them must end with the chosen name back in
    // the box.
    QTest::newRow("typing a letter") << "type";
    QTest::newRow("deleting a letter") << "backspace";
    QTest::newRow("emptying the box") << "empty";
    QTest::newRow("pasting over it") << "paste";
    QTest::newRow("the program writing a name") << "program";
    QTest::newRow("leaving the box") << "focus";
}

void EntryTest::pictureNameCannotBeEdited() {
    QFETCH(QString, edit);
    Harness h;
    Form1& f = *h.form;
    // Two choices in a row, so the kept name is the second one and not the first.
    choosePicture(h, outsidePicture(QStringLiteral("old.JPG"), Qt::green));
    choosePicture(h, outsidePicture(PictureName, Qt::red));
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), PictureName);
    QVERIFY(f.entryPanel().pictureNameBox()->isEnabled());

    if (edit == QLatin1String("type")) {
        QTest::keyClicks(f.entryPanel().pictureNameBox(), QStringLiteral("s"));
    } else if (edit == QLatin1String("backspace")) {
        QTest::keyClick(f.entryPanel().pictureNameBox(), Qt::Key_End);
        QTest::keyClick(f.entryPanel().pictureNameBox(), Qt::Key_Backspace);
    } else if (edit == QLatin1String("empty")) {
        replaceText(f.entryPanel().pictureNameBox(), QString());
    } else if (edit == QLatin1String("paste")) {
        QTest::keyClick(f.entryPanel().pictureNameBox(), Qt::Key_A, Qt::ControlModifier);
        // insert() replaces the selected text, as pasting would.
        f.entryPanel().pictureNameBox()->insert(QStringLiteral("other.jpg"));
    } else if (edit == QLatin1String("program")) {
        // A text set by the program is undone like a typed one.
        f.entryPanel().pictureNameBox()->SetText(QStringLiteral("other.jpg"));
    } else {
        {
            // A text put there without a change event; losing the focus still corrects it.
            const QSignalBlocker quiet(f.entryPanel().pictureNameBox());
            f.entryPanel().pictureNameBox()->setText(QStringLiteral("other.jpg"));
        }
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.entryPanel().pictureNameBox(), &focusOut);
    }
    // Every kind of edit ends with the chosen name back in Text5 and no message.
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), PictureName);
    QVERIFY(h.messageBoxes.shown.empty());
}

// ---- New, ReS --------------------------------------------------------------------------

void EntryTest::newClearsThePanel() {
    Harness h;
    Form1& f = *h.form;
    const qint64 first = saveDog(h);
    QVERIFY(first > 0);
    // A later choice in the saved state is the picture the next dog gets.
    choosePicture(h, outsidePicture(QStringLiteral("Max.JPG"), Qt::yellow));
    // New must leave the register exactly as it is.
    const QStringList stored = registerLines(h.folder.registerPath());

    // New clears the entry fields but keeps the last chosen picture name for the next dog.
    click(f.entryPanel().newButton());

    // After New, only Save can be pressed again.
    QCOMPARE(buttonState(f), Entering);
    for (toolkit::TextBox* box : {f.entryPanel().nameBox(), f.entryPanel().heightBox(),
                                  f.entryPanel().weightBox(), f.entryPanel().buyingCostBox()}) {
        QCOMPARE(box->Text(), QString());
    }
    QCOMPARE(f.entryPanel().descriptionBox()->Text(), QString());
    // Text5 keeps "Max.JPG" but is disabled again.
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), QStringLiteral("Max.JPG"));
    QVERIFY(!f.entryPanel().pictureNameBox()->isEnabled());
    for (ComboBox* box :
         {f.entryPanel().sizeClassBox(), f.entryPanel().ageBox(), f.entryPanel().breedBox(),
          f.entryPanel().kindBox(), f.entryPanel().countryBox()}) {
        QCOMPARE(box->ListIndex(), -1);
        QCOMPARE(box->Text(), QString());
    }
    QVERIFY(!f.entryPanel().breedBox()->isEnabled());
    // The breed box is disabled but still holds the medium list from the saved dog.
    QCOMPARE(items(f.entryPanel().breedBox()), MediumBreeds);
    QCOMPARE(f.entryPanel().entryDateLabel()->Caption(), QString());
    QCOMPARE(f.entryPanel().entryTimeLabel()->Caption(), QString());
    // The preview is cleared, although the picture name is kept.
    QVERIFY(!f.entryPanel().picturePreview()->HasPicture());
    // The record buffer is emptied too.
    for (const QString& slot : h.entry->recordBuffer()) {
        QVERIFY(slot.isEmpty());
    }
    QCOMPARE(registerLines(h.folder.registerPath()), stored);
    // Still only the first save's confirmation: New shows no message.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));

    // A tick after New fills the date and time labels again.
    tick(h);
    QVERIFY(!f.entryPanel().entryDateLabel()->Caption().isEmpty());
    QVERIFY(!f.entryPanel().entryTimeLabel()->Caption().isEmpty());

    // The next dog, entered without a new choice, is saved with the last chosen picture.
    QTest::keyClicks(f.entryPanel().nameBox(), QStringLiteral("Bella"));
    QTest::keyClicks(f.entryPanel().heightBox(), Height);
    QTest::keyClicks(f.entryPanel().weightBox(), Weight);
    QTest::keyClicks(f.entryPanel().buyingCostBox(), Cost);
    QTest::keyClicks(f.entryPanel().descriptionBox(), DescriptionFirst);
    // SMALL-DOG, then breed 1, "Maltese".
    pick(f.entryPanel().sizeClassBox(), 0);
    QVERIFY(f.entryPanel().breedBox()->isEnabled());
    pick(f.entryPanel().breedBox(), 1);
    pick(f.entryPanel().ageBox(), 0);
    pick(f.entryPanel().kindBox(), 0);
    pick(f.entryPanel().countryBox(), 0);
    click(f.entryPanel().saveButton());
    QCOMPARE(buttonState(f), Saved);
    const auto rows = readRegister(h.folder.registerPath());
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[1][1].toString(), QStringLiteral("Bella"));
    // The new row carries the picture chosen after the first save.
    QCOMPARE(rows[1][6].toString(), QStringLiteral("Max.JPG"));
    QCOMPARE(rows[1][9].toString(), QStringLiteral("Maltese"));
    QCOMPARE(h.messageBoxes.texts().last(),
             QStringLiteral("File_num:%1:Have Save!").arg(rows[1][0].toLongLong()));
}

void EntryTest::resaveRewritesTheSavedDog_data() {
    QTest::addColumn<QString>("change");
    // Parallel lists: each column in columns gets the value at the same position in values.
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("new weight") << "weight" << QList<int>{3} << QStringList{"13kg"};
    // ReS stores an emptied name, although Save's check would refuse it.
    QTest::newRow("emptied name") << "name" << QList<int>{1} << QStringList{""};
    // ReS stores a typed country, although Save would refuse it.
    QTest::newRow("country typed, not picked")
        << "country" << QList<int>{11} << QStringList{"Narnia"};
    // Another size class empties the breed, so column 9 becomes empty.
    QTest::newRow("another size class")
        << "size" << QList<int>{7, 9} << QStringList{"LARGE-DOG", ""};
}

void EntryTest::resaveRewritesTheSavedDog() {
    QFETCH(QString, change);
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, values);
    Harness h;
    Form1& f = *h.form;
    // One earlier dog, so the saved dog is the second row and not the only one.
    addDogs(h.folder.path(), {sampleDog("Ada")});
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);
    auto rows = readRegister(h.folder.registerPath());
    const QStringList lines = registerLines(h.folder.registerPath());
    // The saved row as stored, used as the base of what ReS must write.
    std::vector<QVariant> expected = rows.back();
    // A snapshot of the panel after Save, used at the end to show the change reached the panel.
    const QStringList panel = panelState(f);

    if (change == QLatin1String("weight")) {
        replaceText(f.entryPanel().weightBox(), values[0]);
    } else if (change == QLatin1String("name")) {
        replaceText(f.entryPanel().nameBox(), QString());
    } else if (change == QLatin1String("country")) {
        QTest::keyClick(f.entryPanel().countryBox(), Qt::Key_A, Qt::ControlModifier);
        typeInto(f.entryPanel().countryBox(), values[0]);
    } else {
        pick(f.entryPanel().sizeClassBox(), 2);
    }
    // 3661 seconds, one hour, one minute and one second, so the time caption must differ from the
    // one stored.
    tick(h, 3600 + 61);
    QVERIFY(f.entryPanel().entryTimeLabel()->Caption() != expected[13].toString());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        expected[std::size_t(columns[i])] = values[i];
    }
    // ReS stores the date and time shown at the moment it is pressed.
    expected[12] = f.entryPanel().entryDateLabel()->Caption();
    expected[13] = f.entryPanel().entryTimeLabel()->Caption();

    click(f.entryPanel().resaveButton());
    click(f.entryPanel().resaveButton()); // as often as the assistant likes, always the same dog

    // ReS shows no message; the only one is Save's.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));
    QCOMPARE(buttonState(f), Saved);
    rows = readRegister(h.folder.registerPath());
    QCOMPARE(rows.size(), std::size_t(2));
    // The earlier dog's row keeps its exact text.
    QCOMPARE(registerLines(h.folder.registerPath()).front(), lines.front());
    // The rewritten row keeps its file number.
    QCOMPARE(rows.back()[0].toLongLong(), number);
    for (int i = 1; i <= 14; ++i) {
        QCOMPARE(rows.back()[std::size_t(i)].toString(), expected[std::size_t(i)].toString());
    }
    // The change made above shows on the panel.
    QVERIFY(panelState(f) != panel);
}

void EntryTest::resaveKeepsTheSellingPrice() {
    Harness h;
    Form1& f = *h.form;
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);
    // A selling price written after the save, as a sale writes it, which the panel knows nothing
    // of.
    setColumn(h.folder.path(), number, store::SaleColumn, QStringLiteral("450"));

    replaceText(f.entryPanel().weightBox(), QStringLiteral("13kg"));
    click(f.entryPanel().resaveButton());

    const auto rows = readRegister(h.folder.registerPath());
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0][0].toLongLong(), number);
    QCOMPARE(rows[0][3].toString(), QStringLiteral("13kg"));
    // ReS leaves the stored selling price in place instead of emptying it.
    QCOMPARE(rows[0][14].toString(), QStringLiteral("450"));
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));
}

void EntryTest::resaveAfterTheDogWasDeleted_data() {
    QTest::addColumn<int>("others");
    QTest::newRow("other dogs stored") << 2;
    // With no other dogs, deleting the saved one leaves the register empty.
    QTest::newRow("register left empty") << 0;
}

void EntryTest::resaveAfterTheDogWasDeleted() {
    QFETCH(int, others);
    Harness h;
    Form1& f = *h.form;
    std::vector<testing_support::DogRow> dogs;
    for (int i = 0; i < others; ++i) {
        dogs.push_back(sampleDog(QStringLiteral("Other%1").arg(i)));
    }
    addDogs(h.folder.path(), dogs);
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);
    deleteDog(h.folder.path(), number);
    const QStringList before = registerLines(h.folder.registerPath());
    // Only the other dogs remain.
    QCOMPARE(before.size(), others);

    replaceText(f.entryPanel().weightBox(), QStringLiteral("13kg"));
    click(f.entryPanel().resaveButton());

    // The message names the file number and says nothing was written.
    QCOMPARE(h.messageBoxes.texts().last(),
             QStringLiteral("File_num:%1:Not found, nothing saved!").arg(number));
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(2));
    // ReS does not bring the deleted row back.
    QCOMPARE(registerLines(h.folder.registerPath()), before);
    // The buttons stay in the saved state after the refusal.
    QCOMPARE(buttonState(f), Saved);
}

void EntryTest::resaveWithAnotherDogAddedAfter() {
    Harness h;
    Form1& f = *h.form;
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);
    // A dog added after the save gets a higher number, so the saved dog is no longer the last row.
    const qint64 later = addDogs(h.folder.path(), {sampleDog("Bo")}).front();
    QVERIFY(later > number);
    const QString laterLine = registerLines(h.folder.registerPath()).last();

    replaceText(f.entryPanel().weightBox(), QStringLiteral("13kg"));
    // ReS must find its row by file number and not take the last row.
    click(f.entryPanel().resaveButton());

    const auto rows = readRegister(h.folder.registerPath());
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0][0].toLongLong(), number);
    QCOMPARE(rows[0][1].toString(), Name);
    QCOMPARE(rows[0][3].toString(), QStringLiteral("13kg"));
    // The later dog's row keeps its exact text.
    QCOMPARE(registerLines(h.folder.registerPath()).last(), laterLine);
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(1));
}

void EntryTest::resaveOfARowThatIsNoLongerTheSavedDog_data() {
    QTest::addColumn<QString>("change"); // what another copy wrote over the saved dog's row
    // A backup restored in another copy of the program put an older dog under the number.
    QTest::newRow("another dog under its number")
        << "dog_name='Bo', weight='31kg', breed='Boxer', entry_time='08:00:00'";
    // A change to one entry column is enough for ReS to refuse.
    QTest::newRow("one entry column rewritten") << "entry_time='23:59:59'";
}

// "ReS" rewrites the row of its file number only while it still holds the dog this panel
// saved; otherwise it says so and writes nothing.
void EntryTest::resaveOfARowThatIsNoLongerTheSavedDog() {
    QFETCH(QString, change);
    Harness h;
    Form1& f = *h.form;
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);
    // Changes the row directly with SQL, outside the program's own operations.
    testing_support::runOnRegister(
        h.folder.registerPath(),
        QStringLiteral("UPDATE dogdata SET %1 WHERE file_num=%2").arg(change).arg(number));
    const QStringList before = registerLines(h.folder.registerPath());

    replaceText(f.entryPanel().weightBox(), QStringLiteral("13kg"));
    click(f.entryPanel().resaveButton());

    // ReS answers with the "search again" message and writes nothing.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(2));
    QCOMPARE(h.messageBoxes.texts().last(), QStringLiteral("Data changed, please search again!!"));
    QCOMPARE(registerLines(h.folder.registerPath()), before);
    QCOMPARE(buttonState(f), Saved);
}

void EntryTest::resaveThatTheRegisterRefuses() {
    Harness h;
    Form1& f = *h.form;
    QVERIFY(saveDog(h) > 0);
    // The register file is removed after the save.
    QVERIFY(h.folder.removeRegister());

    click(f.entryPanel().resaveButton());

    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(2));
    const QString message = h.messageBoxes.shown.back().text;
    // The same error number as a Save with the register missing.
    QVERIFY2(
        message.startsWith(QStringLiteral("Unexpected error %1").arg(core::err::DatabaseBase + 14)),
        qPrintable(message));
    QVERIFY2(message.contains(QFileInfo(h.folder.registerName()).fileName()), qPrintable(message));
    // The buttons stay as they were, and no register is created.
    QCOMPARE(buttonState(f), Saved);
    QVERIFY(!h.folder.registerExists());
}

void EntryTest::resaveAfterAFailedChoice_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("failure");
    // A file named like a picture that holds text gives no message; a missing picture folder gives
    // the path error.
    QTest::newRow("not a picture") << "text" << 0;
    QTest::newRow("picture folder missing") << "no folder" << int(err::PathNotFound);
}

// "ReS" after a choice that failed rewrites the saved dog with the picture it had.
void EntryTest::resaveAfterAFailedChoice() {
    QFETCH(QString, choice);
    QFETCH(int, failure);
    Harness h;
    Form1& f = *h.form;
    const qint64 number = saveDog(h);
    QVERIFY(number > 0);
    h.messageBoxes.shown.clear();
    // Max.JPG is first written as a picture; in the text case it is then truncated and filled with
    // text.
    QString source = outsidePicture(QStringLiteral("Max.JPG"), Qt::yellow);
    if (choice == QLatin1String("text")) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Max: collar size M\n");
    } else {
        // Removes dogpic, so the copy cannot be made.
        QVERIFY(QDir(h.folder.pictureFolder()).removeRecursively());
    }

    choosePicture(h, source);
    // Leaving Text5 must not bring in the failed name.
    leave(f.entryPanel().pictureNameBox());
    click(f.entryPanel().resaveButton());

    // A message appears only for the missing folder.
    QCOMPARE(h.messageBoxes.shown.size(), std::size_t(failure ? 1 : 0));
    if (failure) {
        QVERIFY(h.messageBoxes.shown.front().text.contains(QString::number(failure)));
    }
    // Text5 still shows the picture that was saved.
    QCOMPARE(f.entryPanel().pictureNameBox()->Text(), PictureName);
    const auto rows = readRegister(h.folder.registerPath());
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows.front()[0].toLongLong(), number);
    // ReS rewrites the only row, under its own number, with the picture it had.
    QCOMPARE(rows.front()[6].toString(), PictureName);
}

// Creates the QApplication the widget tests need and runs every test slot.
QTEST_MAIN(EntryTest)
#include "tst_entry.moc"
