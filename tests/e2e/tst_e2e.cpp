// End to end: the built program on its own X display, driven with real pointer and key
// events, as a shop assistant would use it.
#include "support/Harness.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstddef>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using testing_support::Harness;

namespace {

// Displays held as an X server of another container on the same machine holds them: listening
// sockets in the abstract namespace under the names X servers use, with no lock file or socket
// file in /tmp that this process could see. Every number from 0 to below `to` that is free.
class HiddenDisplays {
public:
    explicit HiddenDisplays(int to) {
        for (int number = 0; number < to; ++number) {
            const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            address.sun_path[0] = '\0'; // the abstract namespace
            std::copy(name.begin(), name.end(), address.sun_path + 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                ::listen(fd, 1) == 0) {
                m_sockets.push_back(fd);
                m_numbers.insert(number);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ~HiddenDisplays() {
        for (const int fd : m_sockets) {
            ::close(fd);
        }
    }
    HiddenDisplays(const HiddenDisplays&) = delete;
    HiddenDisplays& operator=(const HiddenDisplays&) = delete;

    bool holds(int number) const { return m_numbers.count(number) > 0; }
    std::size_t count() const { return m_numbers.size(); }

private:
    std::vector<int> m_sockets;
    std::set<int> m_numbers;
};

const QString Executable = QStringLiteral(ZIDUVO_EXE);
const QString LayoutTool = QStringLiteral(ZIDUVO_LAYOUT);
const QString ScreenshotTool = QStringLiteral(ZIDUVO_SCREENSHOT);
const QString HelpDocument = QStringLiteral(ZIDUVO_HELP);
const QString ScreenshotFile = QStringLiteral(ZIDUVO_SCREENSHOT_FILE);

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void displayHeldWhereItsFilesAreHidden();
    void startShowsWindowAndExitEndsIt();
    void saveFindReportAndSell();
    void keysReachHelpMenusAndExit();
    void germanTillSpeaksGerman();
    void backupAtStartAndBackUpNow();
    void layingOutAgainKeepsWhatIsThere();
    void layingOutAgainUpdatesAnUneditedHelpDocument();

private:
    QProcessEnvironment displayEnvironment() const;
    QString xdotool(const QStringList& args, int timeoutMs = 15000);
    // Starts the program; language, when given, is the system's language it is started in
    // ("de_DE.UTF-8").
    void startProgram(const QString& language = QString());
    void waitForExit();
    QPoint centreOf(QWidget* widget) const;
    void clickAt(const QPoint& point);
    void click(QWidget* widget) { clickAt(centreOf(widget)); }
    void type(const QString& text);
    void key(const QString& keys);
    void chooseMenu(QMenu* menu, int item);
    void waitForFocusAway();
    void answerMessageBox();
    void screenshot(const QString& file, const QString& window = QString());

    testing_support::XvfbDisplay m_xvfb;
    QString m_display;
    QTemporaryDir* m_folder = nullptr;
    QProcess* m_program = nullptr;
    QString m_window;
    std::unique_ptr<Harness> m_layout; // an offscreen copy of the window, for positions
};

void EndToEndTest::initTestCase() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not installed (scripts/setup.sh installs it)")
                                .arg(QString::fromLatin1(tool))));
    }
    QString why;
    QVERIFY2(m_xvfb.start(&why), qPrintable(why));
    m_display = m_xvfb.name();

    m_layout = std::make_unique<Harness>();
    m_layout->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_layout->form));
}

void EndToEndTest::cleanupTestCase() {
    m_layout.reset();
}

void EndToEndTest::init() {
    // A program folder of its own: the executable, laid out as the build lays it out.
    m_folder = new QTemporaryDir;
    QVERIFY(m_folder->isValid());
    const QString copy = m_folder->filePath(QStringLiteral("ziduvo"));
    QVERIFY(QFile::copy(Executable, copy));
    QFile::setPermissions(copy, QFile::permissions(Executable));
    QCOMPARE(QProcess::execute(LayoutTool, {m_folder->path(), HelpDocument}), 0);
}

void EndToEndTest::cleanup() {
    if (m_program) {
        if (m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(5000);
        }
        delete m_program;
        m_program = nullptr;
    }
    delete m_folder;
    m_folder = nullptr;
}

QProcessEnvironment EndToEndTest::displayEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

QString EndToEndTest::xdotool(const QStringList& args, int timeoutMs) {
    QProcess p;
    p.setProcessEnvironment(displayEnvironment());
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void EndToEndTest::startProgram(const QString& language) {
    m_program = new QProcess;
    QProcessEnvironment env = displayEnvironment();
    if (!language.isEmpty()) {
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), language);
        env.insert(QStringLiteral("LANGUAGE"), language.section(QLatin1Char('_'), 0, 0));
    }
    m_program->setProcessEnvironment(env);
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(m_folder->filePath(QStringLiteral("ziduvo")), {});
    QVERIFY(m_program->waitForStarted());
    m_window = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Ziduvo$"}, 30000)
                   .split('\n')
                   .value(0);
    QVERIFY2(!m_window.isEmpty(), "the Ziduvo window did not appear");
    // Let the window finish its first paint before anything is pressed.
    QTest::qWait(500);
}

void EndToEndTest::waitForExit() {
    // The program may have ended already while the test waited between key presses.
    QTRY_COMPARE_WITH_TIMEOUT(m_program->state(), QProcess::NotRunning, 15000);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

QPoint EndToEndTest::centreOf(QWidget* widget) const {
    return widget->mapTo(m_layout->form, widget->rect().center());
}

void EndToEndTest::clickAt(const QPoint& point) {
    xdotool({"mousemove", "--sync", "--window", m_window, QString::number(point.x()),
             QString::number(point.y()), "click", "1"});
    QTest::qWait(150);
}

void EndToEndTest::type(const QString& text) {
    xdotool({"type", "--delay", "30", text});
    QTest::qWait(100);
}

void EndToEndTest::key(const QString& keys) {
    xdotool({"key", "--delay", "60", keys});
    QTest::qWait(150);
}

void EndToEndTest::chooseMenu(QMenu* menu, int item) {
    QMenuBar* bar = m_layout->form->menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    clickAt(bar->mapTo(m_layout->form, title.center()));
    QTest::qWait(300);
    for (int i = 0; i <= item; ++i) {
        key(QStringLiteral("Down"));
    }
    key(QStringLiteral("Return"));
    QTest::qWait(300);
}

// Waits until a dialog of the program has taken the keyboard focus from the window.
void EndToEndTest::waitForFocusAway() {
    QTRY_VERIFY_WITH_TIMEOUT(xdotool({"getwindowfocus", "-f"}) != m_window, 15000);
    QTest::qWait(400);
}

void EndToEndTest::answerMessageBox() {
    // The box takes the keyboard focus from the window; Return presses its default button.
    waitForFocusAway();
    key(QStringLiteral("Return"));
    // Window names match without regard to case: only the main window is left.
    QTRY_COMPARE_WITH_TIMEOUT(xdotool({"search", "--onlyvisible", "--name", "^ZIDUVO$"}), m_window,
                              15000);
}

void EndToEndTest::screenshot(const QString& file, const QString& window) {
    QProcess shot;
    shot.setProcessEnvironment(displayEnvironment());
    shot.start(ScreenshotTool, window.isEmpty() ? QStringList{file} : QStringList{file, window});
    QVERIFY(shot.waitForFinished(15000));
    QCOMPARE(shot.exitCode(), 0);
}

// Another X server holds display numbers whose lock and socket files are not visible here: the
// display of its own is one nobody holds, and takes connections.
void EndToEndTest::displayHeldWhereItsFilesAreHidden() {
    const HiddenDisplays held(200);
    QVERIFY(held.count() > 0);
    testing_support::XvfbDisplay display;
    QString why;
    QVERIFY2(display.start(&why), qPrintable(why));
    const int number = display.name().mid(1).toInt();
    QVERIFY2(!held.holds(number), qPrintable(display.name()));
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.remove(QStringLiteral("XAUTHORITY"));
    client.setProcessEnvironment(env);
    client.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    QVERIFY(client.waitForFinished(15000));
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(client.readAllStandardOutput()).trimmed(),
             QStringLiteral("1024 768"));
}

void EndToEndTest::startShowsWindowAndExitEndsIt() {
    startProgram();
    screenshot(ScreenshotFile);
    const QImage picture(ScreenshotFile);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(1024, 768));
    // The window covers the top left of the screen: not the black of an empty display.
    QVERIFY(picture.pixelColor(100, 100) != QColor(Qt::black));

    chooseMenu(m_layout->form->menus().fileMenu(), 0); // File, Exit
    waitForExit();
}

void EndToEndTest::saveFindReportAndSell() {
    Form1& f = *m_layout->form;
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("rex.jpg"));
    testing_support::writePicture(picture, QColor(200, 120, 40), QSize(120, 90));

    startProgram();
    chooseMenu(f.menus().functionMenu(), 0); // Function, Add

    click(f.entryPanel().nameBox());
    type(QStringLiteral("Rex"));
    click(f.entryPanel().heightBox());
    type(QStringLiteral("50cm"));
    click(f.entryPanel().weightBox());
    type(QStringLiteral("20kg"));
    click(f.entryPanel().buyingCostBox());
    type(QStringLiteral("400"));
    click(f.entryPanel().descriptionBox());
    type(QStringLiteral("Calm old dog"));
    for (QWidget* combo : {static_cast<QWidget*>(f.entryPanel().sizeClassBox()),
                           static_cast<QWidget*>(f.entryPanel().ageBox())}) {
        click(combo);
        key(QStringLiteral("Down"));
    }
    click(f.entryPanel().breedBox()); // filled once the size class was picked
    key(QStringLiteral("Down"));
    for (QWidget* combo : {static_cast<QWidget*>(f.entryPanel().kindBox()),
                           static_cast<QWidget*>(f.entryPanel().countryBox())}) {
        click(combo);
        key(QStringLiteral("Down"));
    }

    click(f.entryPanel().chooseButton()); // CHOICE: the real file dialog
    waitForFocusAway();
    type(picture);
    key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(m_folder->filePath(QStringLiteral("dogpic/rex.jpg"))), 10000);

    click(f.entryPanel().saveButton());
    answerMessageBox(); // "File_num:1:Have Save!"
    const QString registerPath = m_folder->filePath(QStringLiteral("Rivodi.mdb"));
    QTRY_COMPARE_WITH_TIMEOUT(int(testing_support::readRegister(registerPath).size()), 1, 10000);
    {
        const auto rows = testing_support::readRegister(registerPath);
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Rex"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("50cm"));
        QCOMPARE(rows[0][6].toString(), QStringLiteral("rex.jpg"));
        QCOMPARE(rows[0][7].toString(), QStringLiteral("SMALL-DOG"));
        QCOMPARE(rows[0][9].toString(), QStringLiteral("Chihuahua"));
        QCOMPARE(rows[0][14].toString(), QString());
    }

    chooseMenu(f.menus().functionMenu(), 1); // Function, Show
    click(f.browsePanel().keywordBox());
    type(QStringLiteral("Rex"));
    click(f.browsePanel().findButton());
    clickAt(f.browsePanel().resultList()->viewport()->mapTo(
        &f, QPoint(30, 8))); // the first entry: its report
    screenshot(QFileInfo(ScreenshotFile).dir().filePath(QStringLiteral("ziduvo-report.png")),
               m_window);
    click(f.browsePanel().okButton()); // OK
    click(f.browsePanel().priceBox());
    type(QStringLiteral("950"));
    click(f.browsePanel().sellButton()); // Sell
    QTRY_COMPARE_WITH_TIMEOUT(testing_support::readRegister(registerPath).at(0).at(14).toString(),
                              QStringLiteral("950"), 10000);

    chooseMenu(f.menus().fileMenu(), 0); // File, Exit
    waitForExit();
    const auto rows = testing_support::readRegister(registerPath);
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0][14].toString(), QStringLiteral("950"));
}

void EndToEndTest::keysReachHelpMenusAndExit() {
    startProgram();
    // No window manager gives the window the keyboard: give it the focus as a click would.
    xdotool({"windowfocus", "--sync", m_window});
    key(QStringLiteral("F1")); // Help, Help
    QTRY_VERIFY_WITH_TIMEOUT(
        !xdotool({"search", "--onlyvisible", "--name", "^Ziduvo Help$"}).isEmpty(), 15000);
    key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(
        xdotool({"search", "--onlyvisible", "--name", "^Ziduvo Help$"}).isEmpty(), 15000);
    // Alt+U opens the Function menu: one more window of the program is shown, its popup.
    xdotool({"windowfocus", "--sync", m_window});
    auto shownWindows = [this] {
        return int(
            xdotool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())})
                .split('\n', Qt::SkipEmptyParts)
                .size());
    };
    const int before = shownWindows();
    QVERIFY(before >= 1);
    key(QStringLiteral("alt+u"));
    QTRY_COMPARE_WITH_TIMEOUT(shownWindows(), before + 1, 15000);
    key(QStringLiteral("Escape"));
    key(QStringLiteral("Escape"));
    QTRY_COMPARE_WITH_TIMEOUT(shownWindows(), before, 15000);
    key(QStringLiteral("ctrl+q")); // File, Exit
    waitForExit();
}

void EndToEndTest::germanTillSpeaksGerman() {
    // The translations beside the program, as the build lays them out.
    const QDir built(QFileInfo(Executable).dir().filePath(QStringLiteral("translations")));
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("translations")));
    for (const QString& name : built.entryList(QDir::Files)) {
        QVERIFY(QFile::copy(built.filePath(name),
                            m_folder->filePath(QStringLiteral("translations/") + name)));
    }
    startProgram(QStringLiteral("de_DE.UTF-8"));
    xdotool({"windowfocus", "--sync", m_window});
    auto shown = [this](const char* title) {
        return !xdotool({"search", "--onlyvisible", "--name", QString::fromUtf8(title)}).isEmpty();
    };
    // The help window and the Dog List open with their German titles.
    key(QStringLiteral("F1"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("^Hilfe zu Ziduvo$"), 15000);
    QVERIFY(!shown("^Ziduvo Help$"));
    key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown("^Hilfe zu Ziduvo$"), 15000);
    xdotool({"windowfocus", "--sync", m_window});
    key(QStringLiteral("ctrl+l"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("^Hundeliste$"), 15000);
    QVERIFY(!shown("^Dog List$"));
    // The program ends with the list open.
    xdotool({"windowfocus", "--sync", m_window});
    key(QStringLiteral("ctrl+q"));
    waitForExit();
}

void EndToEndTest::backupAtStartAndBackUpNow() {
    testing_support::addDogs(m_folder->path(), {testing_support::sampleDog(QStringLiteral("Rex"))});
    const QString backups = m_folder->filePath(QStringLiteral("backups"));
    auto made = [&backups] {
        return QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QDate firstDay = QDate::currentDate();
    startProgram();
    // The day's first start backed up before the window took input: the backup is there as
    // soon as the window is.
    const QStringList atStart = made();
    QCOMPARE(atStart.size(), 1);
    const QString automatic = backups + QDir::separator() + atStart[0];
    QVERIFY(QFileInfo::exists(automatic + QStringLiteral("/automatic")));
    QCOMPARE(int(testing_support::readRegister(automatic + QStringLiteral("/Rivodi.mdb")).size()),
             1);

    chooseMenu(m_layout->form->menus().registerMenu(), 2); // Register, Back Up Now
    answerMessageBox();                                    // "Backup made: <folder>"
    QStringList now = made();
    QCOMPARE(now.size(), 2);
    now.removeOne(atStart[0]);
    const QString byHand = backups + QDir::separator() + now[0];
    QVERIFY(!QFileInfo::exists(byHand + QStringLiteral("/automatic")));
    QCOMPARE(testing_support::registerLines(byHand + QStringLiteral("/Rivodi.mdb")),
             testing_support::registerLines(m_folder->filePath(QStringLiteral("Rivodi.mdb"))));
    chooseMenu(m_layout->form->menus().fileMenu(), 0); // File, Exit
    waitForExit();

    // Started again the same day: no further backup.
    delete m_program;
    m_program = nullptr;
    startProgram();
    if (QDate::currentDate() == firstDay) {
        QCOMPARE(made().size(), 2);
    }
    chooseMenu(m_layout->form->menus().fileMenu(), 0);
    waitForExit();
}

void EndToEndTest::layingOutAgainKeepsWhatIsThere() {
    // init() laid out the folder once. The shop then stores a dog, replaces the default
    // picture and edits the help document; laying out again must change none of it.
    const QString folder = m_folder->path();
    testing_support::addDogs(folder, {testing_support::sampleDog(QStringLiteral("Rex"))});
    const QString snoopy = m_folder->filePath(QStringLiteral("dogpic/snoopy.jpg"));
    QVERIFY(QImage(snoopy).size().isValid());
    testing_support::writePicture(snoopy, Qt::darkGreen, QSize(10, 10));
    QFile help(m_folder->filePath(QStringLiteral("zezezereze.html")));
    QVERIFY(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    help.write("<p>Our own notes</p>");
    help.close();
    auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray registerBefore = contents(m_folder->filePath(QStringLiteral("Rivodi.mdb")));
    const QByteArray snoopyBefore = contents(snoopy);

    QCOMPARE(QProcess::execute(LayoutTool, {folder, HelpDocument}), 0);

    QCOMPARE(contents(m_folder->filePath(QStringLiteral("Rivodi.mdb"))), registerBefore);
    QCOMPARE(contents(snoopy), snoopyBefore);
    QCOMPARE(contents(m_folder->filePath(QStringLiteral("zezezereze.html"))),
             QByteArray("<p>Our own notes</p>"));
    QCOMPARE(
        int(testing_support::readRegister(m_folder->filePath(QStringLiteral("Rivodi.mdb"))).size()),
        1);
}

void EndToEndTest::layingOutAgainUpdatesAnUneditedHelpDocument() {
    QTemporaryDir older;
    const QString olderHelp = older.filePath(QStringLiteral("zezezereze.html"));
    QFile file(olderHelp);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<p>An older help document</p>");
    file.close();
    QTemporaryDir folder;
    QCOMPARE(QProcess::execute(LayoutTool, {folder.path(), olderHelp}), 0);
    const QString installed = folder.filePath(QStringLiteral("zezezereze.html"));
    QCOMPARE(testing_support::fileBytes(installed), QByteArray("<p>An older help document</p>"));

    QCOMPARE(QProcess::execute(LayoutTool, {folder.path(), HelpDocument}), 0);
    QCOMPARE(testing_support::fileBytes(installed), testing_support::fileBytes(HelpDocument));
}

QTEST_MAIN(EndToEndTest)
#include "tst_e2e.moc"
