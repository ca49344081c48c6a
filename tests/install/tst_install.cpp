// The install: cmake --install into a folder of the test's own, the installed files checked with
// the desktop's own validators, then the installed program started with a fresh home. The
// installed tree is made read-only, and checked unchanged at the end.
#include "support/Harness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using testing_support::fileBytes;
using testing_support::folderEntries;

namespace {

// Taken from compile definitions; Version is matched against the program's --version line, the
// metainfo release entry and the manual page.
const QString BuildFolder = QStringLiteral(ZIDUVO_BUILD_DIR);
const QString CMake = QStringLiteral(ZIDUVO_CMAKE);
const QString Version = QStringLiteral(ZIDUVO_VERSION);

// The result of a process that was started and waited for: exitCode stays -1 when it crashed,
// timed out or never ran, and out and err are decoded in the local 8-bit encoding.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program with the given environment and waits up to 120 seconds. If the wait fails,
// the process is killed and reaped so it does not outlive the QProcess, and err says "did not
// finish". A program that cannot start also fails the wait, so it is reported the same way.
Ran run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ran.err = QStringLiteral("did not finish");
        return ran;
    }
    // The exit code counts only on a normal exit; a crash gives -1, so a check for 0 fails on a
    // crash as well as on an error.
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    ran.err = QString::fromLocal8Bit(process.readAllStandardError());
    return ran;
}

// Every file and folder under root with a fingerprint of its contents and its permissions.
QMap<QString, QByteArray> snapshot(const QString& root) {
    // The map is ordered by relative path, so two snapshots compare entry by entry and a listing
    // of differing keys reads in order. Hidden and System are included so dot files, links and
    // other special entries count too. Each print is the permissions in hex, plus a SHA-256 for
    // regular files only; for folders, only a change of permissions shows.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray print = QByteArray::number(int(info.permissions()), 16);
        if (info.isFile()) {
            print +=
                ' ' + QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex();
        }
        // Paths are stored relative to root, so the temporary folder's own location never enters
        // the comparison.
        files.insert(QDir(root).relativeFilePath(path), print);
    }
    return files;
}

} // namespace

// QtTest runs the slots in declaration order: the install happens once in initTestCase, each test
// function gets a fresh home from init and cleanup, and cleanupTestCase checks that none of them
// changed the installed tree.
class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void installedFiles_data();
    void installedFiles();
    void nothingElseInBin();
    void chartModuleLoadsWhereTheProgramLooks();
    void templateIsLaidOut();
    void translationsLoadWhereTheProgramLooks();
    void iconsAreDrawnAtTheirSizes_data();
    void iconsAreDrawnAtTheirSizes();
    void desktopEntryValidates();
    void metainfoValidates();
    void manualPageFormats();

    void versionNeedsNoDisplay();
    void helpNeedsNoDisplay();
    void unknownOptionIsRefused();

    void perUserFolderIsLaidOutAndKept();
    void dataFolderAsked_data();
    void dataFolderAsked();
    void existingFolderIsNeverGivenARegister();
    void folderThatCannotBeMadeIsReported_data();
    void folderThatCannotBeMadeIsReported();

private:
    // Joins a path relative to the install prefix, for example "bin" to m_prefix + "/bin".
    QString installed(const QString& relative) const { return m_prefix + '/' + relative; }
    QString executable() const { return installed(QStringLiteral("bin/ziduvo")); }
    // Reads m_home, so it may only be called inside a test function, between init and cleanup.
    QProcessEnvironment programEnvironment() const;
    // Starts the installed program; gives it time to lay out and open its window; ends it.
    Ran startAndEnd(const QStringList& arguments, const QProcessEnvironment& environment,
                    const QString& waitFor);

    // The DESTDIR of the install. It is removed when the test object goes, which needs the write
    // permission that cleanupTestCase gives back.
    QTemporaryDir m_root;
    // m_root's "usr" folder, because the install runs with prefix /usr under DESTDIR.
    QString m_prefix;
    // Taken right after the tree was made read-only, so any later change of content or permissions
    // shows against it.
    QMap<QString, QByteArray> m_installedTree;
    // Owned here: made in init, deleted in cleanup, and null outside a test function.
    QTemporaryDir* m_home = nullptr;
};

// DESTDIR makes cmake --install put every file under m_root, prefixed by /usr, instead of into the
// real /usr. A failed check here ends the whole test case, since nothing after it has an install
// to look at.
void InstallTest::initTestCase() {
    QVERIFY(m_root.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_root.path());
    const Ran install = run(CMake, {"--install", BuildFolder, "--prefix", "/usr"}, environment);
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    m_prefix = m_root.filePath(QStringLiteral("usr"));
    QVERIFY(QFileInfo(executable()).isExecutable());
    // Read-only, as under /usr for an account: the program must never write there.
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {"-R", "a-w", m_root.path()}), 0);
    // The snapshot is taken after chmod, so the read-only permissions are part of every print.
    m_installedTree = snapshot(m_root.path());
    QVERIFY(!m_installedTree.isEmpty());
}

void InstallTest::cleanupTestCase() {
    // The snapshot comes before the chmod below, which changes every permission print; write
    // permission is then given back so QTemporaryDir can remove the tree.
    const QMap<QString, QByteArray> after = snapshot(m_root.path());
    QProcess::execute(QStringLiteral("chmod"), {"-R", "u+w", m_root.path()});
    // The keys are compared first so a failure names the paths that appeared or vanished; the full
    // map then catches a change of content or permissions.
    QCOMPARE(after.keys(), m_installedTree.keys());
    QVERIFY(after == m_installedTree);
}

void InstallTest::init() {
    // A new, empty home for each test, so a folder one start made cannot satisfy the next test's
    // checks.
    m_home = new QTemporaryDir;
    QVERIFY(m_home->isValid());
}

void InstallTest::cleanup() {
    delete m_home;
    m_home = nullptr;
}

// HOME points to the test's home, and the XDG and ZIDUVO_DATA_DIR variables are removed, so the
// data folder is whatever the program derives from HOME unless a test sets one itself. The
// offscreen platform lets the window come up without a display.
QProcessEnvironment InstallTest::programEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home->path());
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "ZIDUVO_DATA_DIR"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Waits up to 30 seconds for waitFor to exist. If it appears, the program gets 1.5 seconds more;
// otherwise it is checked at once. A program still running is reported with exitCode -2, apart
// from run's -1, and is then terminated, or killed after 10 seconds. The output is read only after
// it has ended, so it is complete.
Ran InstallTest::startAndEnd(const QStringList& arguments, const QProcessEnvironment& environment,
                             const QString& waitFor) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(executable(), arguments);
    Ran ran;
    if (!process.waitForStarted()) {
        // A program that does not start is returned with exitCode -1 and empty output.
        return ran;
    }
    const bool appeared = QTest::qWaitFor([&] { return QFileInfo::exists(waitFor); }, 30000);
    // Give the window time to come up, or the program time to end on a failure.
    process.waitForFinished(appeared ? 1500 : 0);
    // The code is read before the program is ended here, so a terminate's own exit status is never
    // reported.
    ran.exitCode = process.state() == QProcess::Running ? -2 : process.exitCode();
    if (process.state() == QProcess::Running) {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    ran.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    ran.err = QString::fromLocal8Bit(process.readAllStandardError());
    return ran;
}

// Each row is a path under the prefix that the install must have put in place.
void InstallTest::installedFiles_data() {
    QTest::addColumn<QString>("file");
    for (const char* file :
         {"bin/ziduvo", "share/ziduvo/Rivodi.mdb", "share/ziduvo/dogpic/snoopy.jpg",
          "share/ziduvo/zezezereze.html", "share/applications/org.ziduvo.Ziduvo.desktop",
          "share/metainfo/org.ziduvo.Ziduvo.metainfo.xml",
          "share/icons/hicolor/scalable/apps/org.ziduvo.Ziduvo.svg",
          "share/icons/hicolor/48x48/apps/org.ziduvo.Ziduvo.png",
          "share/icons/hicolor/256x256/apps/org.ziduvo.Ziduvo.png", "share/man/man1/ziduvo.1.gz"}) {
        QTest::newRow(file) << QString::fromLatin1(file);
    }
}

// Every listed file must be a regular, non-empty file that other accounts can read, as files under
// /usr are for every user.
void InstallTest::installedFiles() {
    QFETCH(QString, file);
    const QFileInfo info(installed(file));
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
    QVERIFY(info.permissions() & QFile::ReadOther);
}

void InstallTest::nothingElseInBin() {
    // No test or benchmark executable, no register beside the installed program.
    QCOMPARE(folderEntries(installed("bin")), QStringList({"ziduvo"}));
}

void InstallTest::chartModuleLoadsWhereTheProgramLooks() {
    // The program loads the reports' chart from this folder, seen from its own; a module
    // installed elsewhere would leave "Stock and Profit" without its chart.
    QLibrary module(QDir(installed("bin"))
                        .filePath(QStringLiteral(ZIDUVO_MODULE_FROM_PROGRAM "/ziduvo_barchart")));
    // QLibrary tries the platform's library suffixes on the bare name; errorString tells why
    // loading failed.
    QVERIFY2(module.load(), qPrintable(module.errorString()));
    // Both symbols must resolve, or a module of the right name that lacks them would still pass.
    QVERIFY(module.resolve("ziduvo_make_bar_chart"));
    QVERIFY(module.resolve("ziduvo_show_bars"));
}

void InstallTest::templateIsLaidOut() {
    // The installed template must hold exactly these entries, so a file left over from the build,
    // or a missing one, fails the check.
    const QString folder = installed("share/ziduvo");
    QCOMPARE(folderEntries(folder),
             QStringList({"Rivodi.mdb", "dogpic", "translations", "zezezereze.html"}));
    QCOMPARE(folderEntries(folder + "/dogpic"), QStringList({"snoopy.jpg"}));
    // A picture that QImage cannot read has an invalid size.
    QVERIFY(QImage(folder + "/dogpic/snoopy.jpg").size().isValid());
    QVERIFY(fileBytes(folder + "/zezezereze.html").contains("Ziduvo help"));
    // An empty register with its table (read from a copy: the install is never written).
    QTemporaryDir copy;
    QVERIFY(QFile::copy(folder + "/Rivodi.mdb", copy.filePath("Rivodi.mdb")));
    // Gives the copy owner read and write, whatever permissions it took from the read-only source,
    // so the register can be opened on it.
    QFile::setPermissions(copy.filePath("Rivodi.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(testing_support::registerLines(copy.filePath("Rivodi.mdb")), QStringList());
}

void InstallTest::translationsLoadWhereTheProgramLooks() {
    // The program looks for its translations in this folder, seen from its own; translations
    // installed elsewhere would leave a German shop with an English program.
    const QDir translations(
        QDir(installed("bin")).filePath(QStringLiteral(ZIDUVO_TRANSLATIONS_FROM_PROGRAM)));
    // cleanPath resolves any ".." in the relative path, so the folder compares against the plain
    // installed path.
    QCOMPARE(QDir::cleanPath(translations.path()), installed("share/ziduvo/translations"));
    QTranslator german;
    QVERIFY(german.load(translations.filePath(QStringLiteral("ziduvo_de.qm"))));
    // A menu text from the German file shows that the file loads and has content, not only that it
    // exists.
    QCOMPARE(german.translate("Menus", "&File"), QStringLiteral("&Datei"));
    QVERIFY(fileBytes(translations.filePath(QStringLiteral("zezezereze_de.html")))
                .contains("Hilfe zu Ziduvo"));
}

void InstallTest::iconsAreDrawnAtTheirSizes_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

// Each row loads the PNG of its size, which must be exactly size by size, with a transparent
// corner and an opaque centre: for 48, pixel (0, 0) has alpha 0 and pixel (24, 24) has alpha 255.
void InstallTest::iconsAreDrawnAtTheirSizes() {
    QFETCH(int, size);
    const QImage icon(installed(
        QStringLiteral("share/icons/hicolor/%1x%1/apps/org.ziduvo.Ziduvo.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
    QVERIFY(fileBytes(installed("share/icons/hicolor/scalable/apps/org.ziduvo.Ziduvo.svg"))
                .contains("<svg"));
}

void InstallTest::desktopEntryValidates() {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test rather than skipping it.
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate is not installed (scripts/setup.sh)");
    const QString entry = installed("share/applications/org.ziduvo.Ziduvo.desktop");
    const Ran ran = run(validator, {entry});
    // Any printed line, warnings included, fails the check, not only a nonzero exit.
    QVERIFY2(ran.exitCode == 0 && ran.out.isEmpty() && ran.err.isEmpty(),
             qPrintable(ran.out + ran.err));
    const QByteArray text = fileBytes(entry);
    // The newlines on both sides match whole lines, so an Exec line with arguments or a full path
    // does not pass.
    QVERIFY(text.contains("\nExec=ziduvo\n"));
    QVERIFY(text.contains("\nIcon=org.ziduvo.Ziduvo\n"));
}

void InstallTest::metainfoValidates() {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    QVERIFY2(!validator.isEmpty(), "appstreamcli is not installed (scripts/setup.sh)");
    const QString metainfo = installed("share/metainfo/org.ziduvo.Ziduvo.metainfo.xml");
    // --no-net keeps the validation offline; only the exit code is checked, so printed hints do
    // not fail it.
    const Ran ran = run(validator, {"validate", "--no-net", metainfo});
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.out + ran.err));
    const QByteArray text = fileBytes(metainfo);
    QVERIFY(text.contains("<id>org.ziduvo.Ziduvo</id>"));
    QVERIFY(
        text.contains("<launchable type=\"desktop-id\">org.ziduvo.Ziduvo.desktop</launchable>"));
    // The release entry must carry the version being built.
    QVERIFY(text.contains(QStringLiteral("<release version=\"%1\"").arg(Version).toUtf8()));
}

// The page is unpacked with gzip to standard output, written to a temporary file and formatted by
// groff for an 80-column terminal with all warnings enabled (-ww). Anything groff prints on
// standard error fails the test.
void InstallTest::manualPageFormats() {
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    QVERIFY2(!groff.isEmpty(), "groff is not installed (scripts/setup.sh)");
    QTemporaryDir dir;
    const Ran unpacked =
        run(QStringLiteral("gzip"), {"-dc", installed("share/man/man1/ziduvo.1.gz")});
    QCOMPARE(unpacked.exitCode, 0);
    QFile source(dir.filePath("ziduvo.1"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(unpacked.out.toUtf8());
    source.close();
    const Ran ran = run(groff, {"-man", "-Tutf8", "-ww", "-rLL=80n", source.fileName()});
    // An error output that is not empty fails the test, even when groff exits with 0.
    QVERIFY2(ran.exitCode == 0 && ran.err.isEmpty(), qPrintable(ran.err));
    QString page = ran.out;
    page.remove(QRegularExpression(QStringLiteral(".\b"))); // overstriking for bold and underline
    page.replace(QRegularExpression(QStringLiteral("\u2010\\n\\s*")), QString()); // hyphenation
    // All remaining runs of whitespace become one space, so a phrase broken across lines still
    // matches.
    page.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    // Every option, the Register menu, the data folder and the backups, as the README has them.
    for (const QString& text :
         {QStringLiteral("--data-dir"), QStringLiteral("ZIDUVO_DATA_DIR"),
          QStringLiteral("~/.local/share/Ziduvo"), QStringLiteral("Ziduvo %1").arg(Version),
          QStringLiteral("--init-postgresql"), QStringLiteral("--copy-register-to-postgresql"),
          QStringLiteral("register.conf"), QStringLiteral("PGPASSFILE"),
          QStringLiteral("Back Up Now"), QStringLiteral("Restore Backup..."),
          QStringLiteral("Recover Deleted Dog..."), QStringLiteral("Import from CSV..."),
          QStringLiteral("Export to CSV..."), QStringLiteral("Print Dog Sheet..."),
          QStringLiteral("backups/"), QStringLiteral("apostrophe")}) {
        // The phrase itself is the failure message, naming what the page lacks.
        QVERIFY2(page.contains(text), qPrintable(text));
    }
    // Backups are the program's own work, not a copy made by hand.
    QVERIFY2(!page.contains(QStringLiteral("by copying Rivodi.mdb")), qPrintable(page));
}

// The display variables and the platform name are removed, so only a program that answers
// --version before it needs a display passes. An empty home shows that the answer made no data
// folder.
void InstallTest::versionNeedsNoDisplay() {
    QProcessEnvironment environment = programEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    const Ran ran = run(executable(), {"--version"}, environment);
    QCOMPARE(ran.exitCode, 0);
    QCOMPARE(ran.out, QStringLiteral("Ziduvo %1\n").arg(Version));
    QCOMPARE(ran.err, QString());
    QCOMPARE(folderEntries(m_home->path()), QStringList()); // no data folder for it
}

// The same as for --version, without a display; the help must show the --data-dir option with its
// argument.
void InstallTest::helpNeedsNoDisplay() {
    QProcessEnvironment environment = programEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Ran ran = run(executable(), {"--help"}, environment);
    QCOMPARE(ran.exitCode, 0);
    QVERIFY2(ran.out.contains("--data-dir <folder>"), qPrintable(ran.out));
    QCOMPARE(ran.err, QString());
}

void InstallTest::unknownOptionIsRefused() {
    QProcessEnvironment environment = programEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Ran ran = run(executable(), {"--frobnicate"}, environment);
    // An unknown option ends with exit code 2, nothing on standard output, and a message and the
    // usage on standard error.
    QCOMPARE(ran.exitCode, 2);
    QCOMPARE(ran.out, QString());
    QVERIFY2(ran.err.contains("Unknown option 'frobnicate'"), qPrintable(ran.err));
    QVERIFY2(ran.err.contains("Usage:"), qPrintable(ran.err));
    // A refused start makes no data folder.
    QCOMPARE(folderEntries(m_home->path()), QStringList());
}

// With no XDG_DATA_HOME, the data folder is .local/share/Ziduvo in the home. The first start waits
// for the register to appear; exitCode -2 shows the program was still running with its window up.
void InstallTest::perUserFolderIsLaidOutAndKept() {
    const QString folder = m_home->filePath(".local/share/Ziduvo");
    const QString registerPath = folder + "/Rivodi.mdb";
    Ran ran = startAndEnd({}, programEnvironment(), registerPath);
    QVERIFY2(ran.exitCode == -2, qPrintable(ran.err)); // still running: the window was up
    QVERIFY2(!ran.err.contains("ziduvo: error"), qPrintable(ran.err));
    // The template is copied into the folder beside a backups folder and a
    // "zezezereze.html.laid-out" entry.
    QCOMPARE(folderEntries(folder), QStringList({"Rivodi.mdb", "backups", "dogpic",
                                                 "zezezereze.html", "zezezereze.html.laid-out"}));
    QCOMPARE(fileBytes(folder + "/dogpic/snoopy.jpg"),
             fileBytes(installed("share/ziduvo/dogpic/snoopy.jpg")));
    QCOMPARE(fileBytes(folder + "/zezezereze.html"),
             fileBytes(installed("share/ziduvo/zezezereze.html")));
    // The copied register must be writable, though its installed source is read-only.
    QVERIFY(QFileInfo(registerPath).permissions() & QFile::WriteOwner);

    // A dog saved there is there at the next start, and after it.
    testing_support::addDogs(folder, {testing_support::sampleDog("Rex")});
    const QStringList dogs = testing_support::registerLines(registerPath);
    QCOMPARE(dogs.size(), 1);
    const QByteArray registerBefore = fileBytes(registerPath);
    // The register already exists at this second start, so the wait returns at once and the
    // program gets the 1.5 seconds. It must leave the register byte for byte as it was.
    ran = startAndEnd({}, programEnvironment(), registerPath);
    QVERIFY2(ran.exitCode == -2, qPrintable(ran.err));
    QVERIFY2(!ran.err.contains("ziduvo: error"), qPrintable(ran.err));
    QCOMPARE(fileBytes(registerPath), registerBefore);
    QCOMPARE(testing_support::registerLines(registerPath), dogs);
    // Nothing but the program's own folder is made under .local/share.
    QCOMPARE(folderEntries(m_home->path() + "/.local/share"), QStringList({"Ziduvo"}));
}

// option and variable are paths relative to home, empty for not given; chosen is where the
// register must appear, and notMade must not exist afterwards. With both given, "option wins"
// expects shop to be made and other not; "deeper folder" expects the missing parent folders to be
// made.
void InstallTest::dataFolderAsked_data() {
    QTest::addColumn<QString>("option");   // --data-dir, relative to home; empty: not given
    QTest::addColumn<QString>("variable"); // ZIDUVO_DATA_DIR, relative to home; empty: not set
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("notMade");

    QTest::newRow("option") << "shop"
                            << ""
                            << "shop"
                            << ".local";
    QTest::newRow("variable") << ""
                              << "shop"
                              << "shop"
                              << ".local";
    QTest::newRow("option wins") << "shop"
                                 << "other"
                                 << "shop"
                                 << "other";
    QTest::newRow("deeper folder") << "srv/ziduvo/shop"
                                   << ""
                                   << "srv/ziduvo/shop"
                                   << ".local";
}

void InstallTest::dataFolderAsked() {
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, chosen);
    QFETCH(QString, notMade);
    QProcessEnvironment environment = programEnvironment();
    // ZIDUVO_DATA_DIR is set only for rows that ask for it, since programEnvironment removed it.
    if (!variable.isEmpty()) {
        environment.insert("ZIDUVO_DATA_DIR", m_home->filePath(variable));
    }
    const QStringList arguments =
        option.isEmpty() ? QStringList() : QStringList({"--data-dir", m_home->filePath(option)});
    const QString folder = m_home->filePath(chosen);
    const Ran ran = startAndEnd(arguments, environment, folder + "/Rivodi.mdb");
    QVERIFY2(ran.exitCode == -2, qPrintable(ran.err));
    QCOMPARE(folderEntries(folder), QStringList({"Rivodi.mdb", "backups", "dogpic",
                                                 "zezezereze.html", "zezezereze.html.laid-out"}));
    // Shows that neither the default folder nor the folder the variable named was made.
    QVERIFY(!QFileInfo::exists(m_home->filePath(notMade)));
}

void InstallTest::existingFolderIsNeverGivenARegister() {
    const QString folder = m_home->filePath("shop");
    QVERIFY(QDir().mkpath(folder));
    // waitFor "x" never appears, so startAndEnd waits its full 30 seconds and then checks without
    // waiting; exitCode -2 means the program was still running.
    const Ran ran = startAndEnd({"--data-dir", folder}, programEnvironment(), folder + "/x");
    QVERIFY2(ran.exitCode == -2, qPrintable(ran.err)); // the window is up; saving will say why
    // The existing empty folder stays empty: no register, backups or pictures are put in it.
    QCOMPARE(folderEntries(folder), QStringList());
    QCOMPARE(folderEntries(m_home->path()), QStringList({"shop"}));
}

// language sets LANGUAGE and LANG, with LANG as language + "_DE.UTF-8", for example "de_DE.UTF-8";
// reported is filled with the folder's path before it is compared.
void InstallTest::folderThatCannotBeMadeIsReported_data() {
    QTest::addColumn<QString>("language"); // LANGUAGE and LANG; empty: the test's own
    QTest::addColumn<QString>("reported"); // %1: the folder
    QTest::newRow("English") << QString() << "ziduvo: error 75: Cannot make the data folder %1";
    // In German, as the installed program finds its translations.
    QTest::newRow("German") << "de"
                            << "ziduvo: error 75: Der Datenordner %1 kann nicht angelegt werden";
}

void InstallTest::folderThatCannotBeMadeIsReported() {
    QFETCH(QString, language);
    QFETCH(QString, reported);
    // A regular file named "file" makes "file/shop" impossible to make, since its parent is not a
    // folder.
    QFile file(m_home->filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = m_home->filePath("file/shop");
    QProcessEnvironment environment = programEnvironment();
    if (!language.isEmpty()) {
        // LC_ALL and LC_MESSAGES are removed so that LANGUAGE and LANG decide the language.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.insert(QStringLiteral("LANG"), language + "_DE.UTF-8");
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(executable(), {"--data-dir", folder});
    QVERIFY(process.waitForStarted());
    // The reason is printed as well as shown in its message box, which waits for the assistant.
    QString err;
    // The program stays open on its message box, so it never ends by itself: standard error is
    // read again on every retry, added to err, until the folder's path shows, for up to 30
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += QString::fromLocal8Bit(process.readAllStandardError())).contains(folder), 30000);
    QVERIFY2(err.contains(reported.arg(folder)), qPrintable(err));
    // The program is killed because the message box would keep it running.
    process.kill();
    process.waitForFinished();
    // Only the test's own file is left in the home; the failed start made nothing.
    QCOMPARE(folderEntries(m_home->path()), QStringList({"file"}));
}

QTEST_MAIN(InstallTest)
#include "tst_install.moc"
