// Laying out folders, and choosing and readying the data folder, on real folders and files.
#include "core/Failure.h"
#include "datafolder/DataFolder.h"
#include "datafolder/Layout.h"
#include "records/DogTable.h"
#include "store/Paths.h"
#include "support/Harness.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace datafolder;
using testing_support::fileBytes;
using testing_support::folderEntries;

namespace {

// Exercises LayOut, ChooseDataFolder, TemplateCandidates, FindTemplate and ReadyDataFolder against
// real temporary folders, judging each call by the entries and bytes it leaves on disk. LayOut
// fills a folder that already exists from a LayoutSources, here either a help document path with
// two empty members or SourcesIn of a template folder, and layOutTemplate builds such a template
// the same way. ReadyDataFolder lays out a missing folder from the first whole template among its
// candidates and returns true, returns false when the folder is already there, or throws a
// core::Failure that failureNumber turns into its number and description. Each slot makes its own
// QTemporaryDir, so no state passes from one test to the next.
const QString HelpDocument = QStringLiteral(ZIDUVO_HELP);

// Runs what and gives back the number of the failure it threw, or 0.
template <typename F> int failureNumber(F what, QString* description = nullptr) {
    try {
        what();
    } catch (const core::Failure& failure) {
        if (description) {
            *description = failure.description();
        }
        return failure.number();
    }
    return 0;
}

// A folder laid out as the build lays out the template.
void layOutTemplate(const QString& folder) {
    // QVERIFY returns from this helper only: if mkpath fails, LayOut is skipped and the test is
    // marked failed, but the calling slot carries on.
    QVERIFY(QDir().mkpath(folder));
    // With the second and third sources left empty, LayOut supplies the register and the default
    // picture itself, as layOutMakesEverything shows (an empty register and a 320x240 picture).
    LayOut(folder, LayoutSources{HelpDocument, {}, {}});
}

// Short-circuits on a missing path or a folder, so readRegister is only ever handed a regular
// file; true means a register with no rows.
bool isEmptyRegister(const QString& path) {
    return QFileInfo(path).isFile() && testing_support::readRegister(path).empty();
}

} // namespace

// Each private slot is one QtTest case, and a slot with a _data twin runs once for each row the
// twin adds.
class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void layOutMakesEverything();
    void layOutFromTemplateCopiesIt();
    void layOutKeepsWhatIsThere();
    void layOutNeedsTheFolder();

    void choose_data();
    void choose();
    void templateCandidatesStartBesideTheExecutable();
    void findTemplateTakesTheFirstWhole();

    void readyLaysOutAMissingFolder();
    void readyKeepsAnExistingFolder();
    void readyNeverMakesARegisterInAnExistingFolder();
    void readyBringsTheHelpUpToDate_data();
    void readyBringsTheHelpUpToDate();
    void readyFailures_data();
    void readyFailures();
    void readyLeavesNothingWhenLayingOutFails();
    void readyRefusesWhatMayNotBeWritten_data();
    void readyRefusesWhatMayNotBeWritten();
};

// Laying out into an empty folder gives exactly four entries, one of them the .laid-out file
// beside the help document, with a single default picture in dogpic.
void DataFolderTest::layOutMakesEverything() {
    QTemporaryDir dir;
    LayOut(dir.path(), LayoutSources{HelpDocument, {}, {}});
    // The whole entry list is compared, so any stray file LayOut left behind would fail the test.
    QCOMPARE(folderEntries(dir.path()),
             QStringList({"Rivodi.mdb", "dogpic", "zezezereze.html", "zezezereze.html.laid-out"}));
    QCOMPARE(folderEntries(dir.filePath("dogpic")), QStringList({"snoopy.jpg"}));
    QCOMPARE(QImage(dir.filePath("dogpic/snoopy.jpg")).size(), QSize(320, 240));
    QCOMPARE(fileBytes(dir.filePath("zezezereze.html")), fileBytes(HelpDocument));
    QVERIFY(isEmptyRegister(dir.filePath("Rivodi.mdb")));
}

// With SourcesIn, the register, the default picture and the help document are all copied byte for
// byte from the template folder.
void DataFolderTest::layOutFromTemplateCopiesIt() {
    QTemporaryDir base;
    const QString source = base.filePath("template");
    layOutTemplate(source);
    // The template's own default picture is copied, not drawn again.
    testing_support::writePicture(source + "/dogpic/snoopy.jpg", Qt::darkGreen, QSize(12, 9));
    const QString folder = base.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    // The template's picture is 12x9, while one drawn by LayOut would be 320x240, so the size
    // check below tells a copy apart from a fresh drawing.
    LayOut(folder, SourcesIn(source));
    for (const char* name : {"Rivodi.mdb", "dogpic/snoopy.jpg", "zezezereze.html"}) {
        QCOMPARE(fileBytes(folder + '/' + name), fileBytes(source + '/' + name));
    }
    QCOMPARE(QImage(folder + "/dogpic/snoopy.jpg").size(), QSize(12, 9));
    QVERIFY(isEmptyRegister(folder + "/Rivodi.mdb"));
    // A file copied from a read-only template can still be written.
    QVERIFY(QFileInfo(folder + "/Rivodi.mdb").permissions() & QFile::WriteOwner);
}

// LayOut run over a folder that already holds a register with one dog and an 8x8 red picture must
// leave both files byte for byte.
void DataFolderTest::layOutKeepsWhatIsThere() {
    QTemporaryDir dir;
    layOutTemplate(dir.path());
    testing_support::addDogs(dir.path(), {testing_support::sampleDog("Rex")});
    testing_support::writePicture(dir.filePath("dogpic/snoopy.jpg"), Qt::red, QSize(8, 8));
    const QByteArray registerBefore = fileBytes(dir.filePath("Rivodi.mdb"));
    const QByteArray pictureBefore = fileBytes(dir.filePath("dogpic/snoopy.jpg"));
    LayOut(dir.path(), LayoutSources{HelpDocument, {}, {}});
    QCOMPARE(fileBytes(dir.filePath("Rivodi.mdb")), registerBefore);
    QCOMPARE(fileBytes(dir.filePath("dogpic/snoopy.jpg")), pictureBefore);
}

// LayOut does not create the folder it is given: a missing one fails with PathNotFound.
void DataFolderTest::layOutNeedsTheFolder() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing");
    QCOMPARE(failureNumber([&] {
                 LayOut(missing, LayoutSources{HelpDocument, {}, {}});
             }),
             core::err::PathNotFound);
    // The failure must also leave nothing behind; the path is still missing afterwards.
    QVERIFY(!QFileInfo::exists(missing));
}

// The rows cover the order of choice: a requested folder first, then bin when it holds a register,
// then the per-user folder, whether or not that folder already holds a register of its own.
void DataFolderTest::choose_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("registerBesideExecutable");
    QTest::addColumn<bool>("registerInPerUserFolder");
    QTest::addColumn<QString>("chosen"); // relative to the test's folder

    QTest::newRow("requested") << "asked" << false << false << "asked";
    QTest::newRow("requested wins over a portable copy") << "asked" << true << false << "asked";
    QTest::newRow("requested with a trailing separator") << "asked/" << false << false << "asked";
    // An untidy request comes back cleaned: x/../asked/./ under the test folder gives the same
    // path as plain asked.
    QTest::newRow("requested untidy") << "x/../asked/./" << false << false << "asked";
    // When nothing is requested, a register in bin makes bin the choice; without one the per-user
    // folder is chosen, even though in that row it does not exist yet.
    QTest::newRow("portable copy") << "" << true << false << "bin";
    QTest::newRow("installed copy") << "" << false << false << "home/.local/share/Ziduvo";
    // A per-user folder that already holds a register comes last all the same.
    QTest::newRow("requested wins over a per-user register") << "asked" << false << true << "asked";
    QTest::newRow("portable copy wins over a per-user register") << "" << true << true << "bin";
    QTest::newRow("installed copy with its register")
        << "" << false << true << "home/.local/share/Ziduvo";
}

// The candidates are built under a fresh temporary folder, so every chosen path is compared in
// absolute, cleaned form.
void DataFolderTest::choose() {
    QFETCH(QString, requested);
    QFETCH(bool, registerBesideExecutable);
    QFETCH(bool, registerInPerUserFolder);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QDir base(dir.path());
    // bin exists in every row, so only the register inside it tells the portable case from the
    // installed one.
    QVERIFY(base.mkpath("bin"));
    if (registerBesideExecutable) {
        QVERIFY(records::CreateRegister(base.filePath("bin/Rivodi.mdb")));
    }
    if (registerInPerUserFolder) {
        QVERIFY(base.mkpath("home/.local/share/Ziduvo"));
        QVERIFY(records::CreateRegister(base.filePath("home/.local/share/Ziduvo/Rivodi.mdb")));
    }
    // An empty request is passed as a null QString, so ChooseDataFolder sees no request at all
    // rather than the test folder itself.
    const QString asked = requested.isEmpty() ? QString() : base.filePath(requested);
    const QString folder =
        ChooseDataFolder({asked, base.filePath("bin"), base.filePath("home/.local/share/Ziduvo")});
    QCOMPARE(folder, QDir::cleanPath(base.filePath(chosen)));
    // Together with the trailing-separator row, this checks that the chosen path never ends in a
    // separator.
    QVERIFY(!folder.endsWith('/'));
}

// The first candidate is the share folder one level above bin, and removeDuplicates returning 0
// shows that no candidate appears twice.
void DataFolderTest::templateCandidatesStartBesideTheExecutable() {
    QStringList candidates = TemplateCandidates("/opt/shop/bin");
    QVERIFY(!candidates.isEmpty());
    QCOMPARE(candidates.first(), QStringLiteral("/opt/shop/share/ziduvo"));
    QCOMPARE(candidates.removeDuplicates(), 0);
}

// FindTemplate skips a candidate that does not exist and one that lacks its default picture, and
// returns the first complete one; whole is chosen over second only because it comes first.
void DataFolderTest::findTemplateTakesTheFirstWhole() {
    QTemporaryDir dir;
    const QString partial = dir.filePath("partial");
    layOutTemplate(partial);
    // Removing just the default picture is enough to make partial count as incomplete.
    QVERIFY(QFile::remove(partial + "/dogpic/snoopy.jpg"));
    const QString whole = dir.filePath("whole");
    layOutTemplate(whole);
    const QString second = dir.filePath("second");
    layOutTemplate(second);
    QCOMPARE(FindTemplate({dir.filePath("none"), partial, whole, second}), whole);
    // With no complete candidate the result is an empty string, not a failure.
    QCOMPARE(FindTemplate({dir.filePath("none"), partial}), QString());
}

// The data folder's parents home/.local/share do not exist yet, so readying it also has to make
// them.
void DataFolderTest::readyLaysOutAMissingFolder() {
    QTemporaryDir dir;
    const QString source = dir.filePath("share/ziduvo");
    layOutTemplate(source);
    const QString folder = dir.filePath("home/.local/share/Ziduvo");
    // The first candidate does not exist, so the folder is laid out from source, and true reports
    // that laying out took place.
    QVERIFY(ReadyDataFolder(folder, {dir.filePath("none"), source}));
    QCOMPARE(folderEntries(folder),
             QStringList({"Rivodi.mdb", "dogpic", "zezezereze.html", "zezezereze.html.laid-out"}));
    // The picture is compared with the template's copy and the help with HelpDocument, since
    // layOutTemplate built the template from it.
    QCOMPARE(fileBytes(folder + "/dogpic/snoopy.jpg"), fileBytes(source + "/dogpic/snoopy.jpg"));
    QCOMPARE(fileBytes(folder + "/zezezereze.html"), fileBytes(HelpDocument));
    QVERIFY(isEmptyRegister(folder + "/Rivodi.mdb"));
    // Nothing is left beside it from laying it out.
    QCOMPARE(folderEntries(dir.filePath("home/.local/share")), QStringList({"Ziduvo"}));
    // The second start finds it laid out and lays out nothing.
    testing_support::addDogs(folder, {testing_support::sampleDog("Rex")});
    const QStringList before = testing_support::registerLines(folder + "/Rivodi.mdb");
    // Once the folder exists, a second start returns false and leaves the register holding its
    // single dog.
    QVERIFY(!ReadyDataFolder(folder, {source}));
    QCOMPARE(testing_support::registerLines(folder + "/Rivodi.mdb"), before);
    QCOMPARE(before.size(), 1);
}

// Even with no template candidates at all, an existing folder is left exactly as it is.
void DataFolderTest::readyKeepsAnExistingFolder() {
    QTemporaryDir dir;
    layOutTemplate(dir.path());
    testing_support::addDogs(dir.path(), {testing_support::sampleDog("Rex")});
    const QStringList entries = folderEntries(dir.path());
    const QByteArray registerBefore = fileBytes(dir.filePath("Rivodi.mdb"));
    // false: the folder was already there, so nothing was laid out and no entry or byte changes.
    QVERIFY(!ReadyDataFolder(dir.path(), {}));
    QCOMPARE(folderEntries(dir.path()), entries);
    QCOMPARE(fileBytes(dir.filePath("Rivodi.mdb")), registerBefore);
}

// A folder that exists but lacks its register is not repaired: ReadyDataFolder returns false, adds
// no register and copies no picture into the empty dogpic.
void DataFolderTest::readyNeverMakesARegisterInAnExistingFolder() {
    QTemporaryDir dir;
    const QString source = dir.filePath("template");
    layOutTemplate(source);
    const QString folder = dir.filePath("data");
    QVERIFY(QDir().mkpath(folder + "/dogpic"));
    QVERIFY(!ReadyDataFolder(folder, {source}));
    QCOMPARE(folderEntries(folder), QStringList({"dogpic"}));
    QCOMPARE(folderEntries(folder + "/dogpic"), QStringList());
}

// There are three cases for the help document of an existing folder: an untouched one laid out
// from an older document is replaced by the current one, one the shop rewrote is kept, and a
// missing one comes back as the current one.
void DataFolderTest::readyBringsTheHelpUpToDate_data() {
    QTest::addColumn<QString>("shopHelp"); // what the shop's folder holds; null: no document
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("expected"); // null: the program's current document

    QTest::newRow("laid out from an older program") << "<p>Older help</p>" << false << QString();
    QTest::newRow("edited by the shop") << "<p>Older help</p>" << true << "<p>Our own notes</p>";
    QTest::newRow("missing") << QString() << false << QString();
}

// The template always holds the current HelpDocument; each row only changes the help document in
// the data folder.
void DataFolderTest::readyBringsTheHelpUpToDate() {
    QFETCH(QString, shopHelp);
    QFETCH(bool, edited);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath("template");
    layOutTemplate(source);
    const QString folder = dir.filePath("data");
    const QString help = folder + "/zezezereze.html";
    QVERIFY(QDir().mkpath(folder));
    // For the missing row, the folder is laid out normally and then only its help document is
    // deleted.
    if (shopHelp.isNull()) {
        layOutTemplate(folder);
        QVERIFY(QFile::remove(help));
    } else {
        const QString older = dir.filePath("older.html");
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(shopHelp.toUtf8());
        file.close();
        // Laying out with the older document as the help source leaves that document's bytes in
        // the folder, as the next line checks.
        LayOut(folder, LayoutSources{older, {}, {}});
        QCOMPARE(fileBytes(help), shopHelp.toUtf8());
    }
    // The rewrite comes after LayOut, so the file no longer holds what was laid out.
    if (edited) {
        QFile file(help);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<p>Our own notes</p>");
        file.close();
    }
    testing_support::addDogs(folder, {testing_support::sampleDog("Rex")});
    const QByteArray registerBefore = fileBytes(folder + "/Rivodi.mdb");
    // false even when the help is replaced: the folder existed, so no laying out took place, and
    // the register with its dog must stay untouched.
    QVERIFY(!ReadyDataFolder(folder, {source}));
    // A null expected stands for the current HelpDocument's bytes; otherwise the shop's own text
    // must have survived.
    QCOMPARE(fileBytes(help), expected.isNull() ? fileBytes(HelpDocument) : expected.toUtf8());
    QCOMPARE(fileBytes(folder + "/Rivodi.mdb"), registerBefore);
}

// Every row fails without creating anything: a new folder with no template gives PathNotFound,
// while a path at or beneath the plain file named file gives PathFileAccess.
void DataFolderTest::readyFailures_data() {
    QTest::addColumn<QString>("folder"); // relative to the test's folder; a file "file" is there
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<int>("number");

    QTest::newRow("no template to lay out from") << "new" << false << core::err::PathNotFound;
    QTest::newRow("folder under a file") << "file/data" << true << core::err::PathFileAccess;
    QTest::newRow("deeper under a file") << "file/a/b" << true << core::err::PathFileAccess;
    QTest::newRow("a file, not a folder") << "file" << true << core::err::PathFileAccess;
}

// A plain file named file is made first, so that the rows can place the data folder at or beneath
// it.
void DataFolderTest::readyFailures() {
    QFETCH(QString, folder);
    QFETCH(bool, withTemplate);
    QFETCH(int, number);
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString source = dir.filePath("template");
    if (withTemplate) {
        layOutTemplate(source);
    }
    // The test folder's entries are taken before the call, so a half-made folder left by the
    // failure would show up as a difference.
    const QStringList before = folderEntries(dir.path());
    const QString path = dir.filePath(folder);
    QString description;
    QCOMPARE(failureNumber([&] { ReadyDataFolder(path, {source}); }, &description), number);
    // Whatever the failure number, its description names the requested path in native separators.
    QVERIFY2(description.contains(QDir::toNativeSeparators(path)), qPrintable(description));
    // Nothing may have been added to the test folder, template included.
    QCOMPARE(folderEntries(dir.path()), before);
}

// A template whose help document is empty makes laying out fail with FileNotFound and a
// description naming the help document; afterwards neither the new folder nor anything made for it
// is left under home.
void DataFolderTest::readyLeavesNothingWhenLayingOutFails() {
    QTemporaryDir dir;
    const QString source = dir.filePath("template");
    layOutTemplate(source);
    QFile help(source + "/zezezereze.html");
    QVERIFY(help.open(QIODevice::WriteOnly | QIODevice::Truncate)); // an empty help document
    help.close();
    const QString folder = dir.filePath("home/Ziduvo");
    QString description;
    // The folder's parent home does not exist beforehand, so this also covers parents made for a
    // laying out that then fails.
    QCOMPARE(failureNumber([&] { ReadyDataFolder(folder, {source}); }, &description),
             core::err::FileNotFound);
    QVERIFY2(description.contains("help document"), qPrintable(description));
    // The folder is gone, not left half laid out.
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(folderEntries(dir.filePath("home")), QStringList());
}

// The modes are octal: 0555 takes write permission from everyone on the folder, and 0444 does the
// same on the register. When the folder cannot be written, the message names the folder even if
// the register cannot be written either.
void DataFolderTest::readyRefusesWhatMayNotBeWritten_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("registerMode");
    QTest::addColumn<QString>("named"); // what the failure says may not be written

    QTest::newRow("folder") << 0555 << 0666 << "The data folder %1 may not";
    QTest::newRow("folder and register") << 0555 << 0444 << "The data folder %1 may not";
    QTest::newRow("register only") << 0777 << 0444 << "The register %1/Rivodi.mdb may not";
}

// The start is refused before the assistant's first save would fail, and the message names
// what cannot be written: the folder, or the register file in it.
void DataFolderTest::readyRefusesWhatMayNotBeWritten() {
    // The folder is first laid out from the template and then made unwritable, so the refusal is
    // met on a second start.
    QFETCH(int, folderMode);
    QFETCH(int, registerMode);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    const QString source = dir.filePath("template");
    layOutTemplate(source);
    QVERIFY(ReadyDataFolder(folder, {source}));
    // store::RegisterPath gives the register's full path inside folder; the register-only row
    // expects it to end in /Rivodi.mdb.
    const QString registerPath = store::RegisterPath(folder);
    const QByteArray registerBefore = fileBytes(registerPath);
    // All three modes are set before the user changes, while the test's own user still owns every
    // path.
    QVERIFY(testing_support::setMode(dir.path(), 0755));
    QVERIFY(testing_support::setMode(registerPath, mode_t(registerMode)));
    QVERIFY(testing_support::setMode(folder, mode_t(folderMode)));
    const QStringList before = folderEntries(folder);

    QString description;
    int number = 0;
    {
        // ReadyDataFolder runs only inside this block, after user.ok() has been checked, and the
        // block ends before the folder's mode is restored.
        testing_support::OrdinaryUser user(true);
        QVERIFY(user.ok());
        number = failureNumber([&] { ReadyDataFolder(folder, {source}); }, &description);
    }
    // The folder is made writable again before any comparison, because a failed QCOMPARE returns
    // at once and a 0555 folder would keep QTemporaryDir from removing its entries.
    QVERIFY(testing_support::setMode(folder, 0755));

    QCOMPARE(number, core::err::PathFileAccess);
    // named holds %1 for the folder in native separators; with the folder at 0777, the row expects
    // the message to name the register's path instead.
    QVERIFY2(description.startsWith(named.arg(QDir::toNativeSeparators(folder))),
             qPrintable(description));
    QCOMPARE(folderEntries(folder), before);
    QCOMPARE(fileBytes(registerPath), registerBefore);
}

QTEST_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
