// Start-up before the window: the command line, the data folder and the program's icon.
#include "app/Form1.h"
#include "core/Failure.h"
#include "program/Start.h"
#include "program/Startup.h"
#include "records/DogListQuery.h"
#include "records/DogTable.h"
#include "register/Backup.h"
#include "store/RegisterFile.h"
#include "store/Schema.h"
#include "support/Harness.h"
#include "support/Modal.h"
#include "support/OrdinaryUser.h"
#include "vault/Backups.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <termios.h>
#include <unistd.h>

using program::CommandLine;
using testing_support::ProgramFolder;
using testing_support::Store;
using Action = program::CommandLine::Action;

// Registering the enum with the meta-type system lets QTest::addColumn<Action> and QFETCH carry
// CommandLine::Action values in the data tables below.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// The folder given at build time by ZIDUVO_TEMPLATE; tests link it as share/ziduvo beside a bin
// folder, and compare files copied out of it, such as dogpic/snoopy.jpg, byte for byte.
const QString Template = QStringLiteral(ZIDUVO_TEMPLATE);

// Sets an environment variable for one test and puts back what was there.
class EnvironmentVariable {
public:
    // Records whether the variable was set and its old bytes before changing it. A null QString
    // unsets the variable, while an empty but non-null one sets it to empty, so a data row can ask
    // for either case.
    EnvironmentVariable(const char* name, const QString& value) : m_name(name) {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toLocal8Bit());
        }
    }
    // m_had is needed because qgetenv gives empty bytes both for an unset variable and for one set
    // to empty; a variable the test created is unset again, so it does not leak into later tests.
    ~EnvironmentVariable() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    // Only the pointer is stored, so the name must outlive the object; every use in this file
    // passes a string literal.
    const char* m_name;
    bool m_had = false;
    QByteArray m_old;
};

// Watches the start of the program's window (program::ShowWindow): what the window held when it
// was first put on screen, and ends the start once that first frame has been drawn and whatever
// the start queued behind it has run.
class FirstFrame : public QObject {
public:
    // An application-wide filter sees the Expose events of every window, including the Form1
    // window that ShowWindow creates; the destructor removes it so later tests are not watched.
    FirstFrame() { qApp->installEventFilter(this); }
    ~FirstFrame() override { qApp->removeEventFilter(this); }

    // Public so the tests read them after ShowWindow has returned; onScreen stays null until the
    // grab has run, and other code uses that as the sign that the first frame was drawn.
    bool exposed = false;          // the window has been put on screen
    bool wholeWhenExposed = false; // its panels and menus were there when it was
    QImage onScreen;               // what its first frame put on screen
    QImage whole;                  // the window drawn whole at that same moment

protected:
    // Ends the start once what it queued behind its first frame has run: a dialog it opened is
    // answered first (it ends when answered).
    void endOnceNoDialogIsOpen() {
        // While a modal dialog is open, for example a message box the start showed after the first
        // frame, this polls again every 20 ms instead of ending the event loop under it.
        if (QApplication::activeModalWidget()) {
            QTimer::singleShot(20, this, &FirstFrame::endOnceNoDialogIsOpen);
            return;
        }
        // Ends the running event loop with 0, the value the window tests expect ShowWindow to give
        // back.
        QCoreApplication::exit(0);
    }

    // Every path returns false, so the window still handles each event itself; the filter only
    // watches.
    bool eventFilter(QObject* object, QEvent* event) override {
        // Only the first real exposure matters: once exposed is true, every later event passes
        // straight through.
        if (event->type() != QEvent::Expose || exposed) {
            return false;
        }
        // Expose events go to the native QWindow, not to the widget, so the Form1 is found by
        // comparing each top-level widget's windowHandle() with the object that received the
        // event.
        Form1* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Form1*>(widget);
                found && found->windowHandle() == object) {
                form = found;
            }
        }
        // An exposure of some other window, or one that reports the window as not exposed, is
        // ignored, so exposed stays false until the window is really on screen.
        if (!form || !form->windowHandle()->isExposed()) {
            return false;
        }
        exposed = true;
        // The signs that the window was built before it went on screen: a visible central widget,
        // at least four actions on the menu bar, and updates enabled at the moment of exposure.
        wholeWhenExposed = form->centralWidget() && form->centralWidget()->isVisible() &&
                           form->menuBar()->actions().size() >= 4 && form->updatesEnabled();
        // Once the window has handled its exposure: what it put on screen, then the end of the
        // start, after anything the start queued behind its first frame.
        QMetaObject::invokeMethod(
            this,
            [this, form] {
                // Runs queued, after the window has handled its exposure. onScreen is read back
                // from the screen through the native window id, while whole is the widget tree
                // rendered on its own; both become RGB32, so the later == compares pixels only.
                QWindow* window = form->windowHandle();
                onScreen = window->screen()
                               ->grabWindow(window->winId())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
                whole = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
                // Queued once more, so that whatever the start queued before this point runs
                // before the end is checked.
                QMetaObject::invokeMethod(this, &FirstFrame::endOnceNoDialogIsOpen,
                                          Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return false;
    }
};

// Message boxes that also note whether the window's first frame was on screen when each was shown.
class BoxesAfterFrame : public testing_support::ScriptedMessageBoxes {
public:
    // Holds a reference, so the FirstFrame must outlive this object; the test declares the frame
    // first.
    explicit BoxesAfterFrame(const FirstFrame& frame) : m_frame(frame) {}
    toolkit::Answer Show(QWidget* owner, const QString& text, toolkit::Buttons buttons) override {
        // Noted before the scripted answer is given: a box shown before the grab in FirstFrame
        // gets false, one shown after it gets true.
        afterFirstFrame.push_back(!m_frame.onScreen.isNull());
        return ScriptedMessageBoxes::Show(owner, text, buttons);
    }
    // One entry per Show call, in call order, kept beside the texts the base class records.
    std::vector<bool> afterFirstFrame;

private:
    const FirstFrame& m_frame;
};

} // namespace

// QTest runs each private slot in declared order; a slot with a _data partner runs once for each
// row that partner adds.
class StartTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void helpNamesEveryOption();
    void requestedFolder_data();
    void requestedFolder();
    void perUserFolderIsLaidOut();
    void perUserRegisterComesLast_data();
    void perUserRegisterComesLast();
    void unwritableRegisterIsNamed();
    void failureIsOneMessageAndNoFolder();
    void icon();
    void olderRegisterMigratedAfterBackup();
    void newerRegisterRefused_data();
    void newerRegisterRefused();
    void failedMigrationEnds();
    void damagedRegisterAtStart_data();
    void damagedRegisterAtStart();
    void serverRegisterAsks_data();
    void serverRegisterAsks();
    void copyProgressOnlyOnATerminal();
    void firstFrameIsTheWholeWindow();
    void damagedRegisterToldOnceTheWindowIsDrawn();
    void searchIndexMendedOnceTheWindowIsDrawn();
    void menuBarOverflowButtonShowsTheStylesPicture();
};

void StartTest::initTestCase() {
    // As main() names the program before it reads the command line.
    QCoreApplication::setApplicationName(QStringLiteral("Ziduvo"));
    // The version row in parse_data expects exactly "Ziduvo " plus ZIDUVO_VERSION and a newline,
    // so both values must be set before any command line is parsed.
    QCoreApplication::setApplicationVersion(QStringLiteral(ZIDUVO_VERSION));
}

void StartTest::parse_data() {
    // Per row: the arguments after the program name, the expected action, the data folder taken
    // from them, and text the output must contain; for ShowVersion the output must be equal to it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("outputHas");

    const QString version = QStringLiteral("Ziduvo %1\n").arg(QStringLiteral(ZIDUVO_VERSION));
    // With no arguments the program runs with no folder named: dataDir stays empty.
    QTest::newRow("nothing") << QStringList() << Action::Run << ""
                             << "";
    QTest::newRow("data folder") << QStringList({"--data-dir", "/srv/shop"}) << Action::Run
                                 << "/srv/shop"
                                 << "";
    QTest::newRow("data folder with =")
        << QStringList({"--data-dir=/srv/shop"}) << Action::Run << "/srv/shop"
        << "";
    QTest::newRow("version") << QStringList({"--version"}) << Action::ShowVersion << "" << version;
    QTest::newRow("-v") << QStringList({"-v"}) << Action::ShowVersion << "" << version;
    QTest::newRow("help") << QStringList({"--help"}) << Action::ShowHelp << ""
                          << "Usage:";
    QTest::newRow("-h") << QStringList({"-h"}) << Action::ShowHelp << ""
                        << "--data-dir";
    // --help wins even after a complete --data-dir, and the folder is then not kept: dataDir is
    // empty.
    QTest::newRow("help wins") << QStringList({"--data-dir", "x", "--help"}) << Action::ShowHelp
                               << ""
                               << "--version";
    QTest::newRow("unknown option") << QStringList({"--colour"}) << Action::Refuse << ""
                                    << "Unknown option 'colour'";
    // Only the program's own help is offered; the toolkit's --help-all is refused as an unknown
    // option.
    QTest::newRow("help with the window system's options")
        << QStringList({"--help-all"}) << Action::Refuse << ""
        << "Unknown option 'help-all'";
    QTest::newRow("unknown short option") << QStringList({"-x"}) << Action::Refuse << ""
                                          << "Unknown option 'x'";
    QTest::newRow("folder missing") << QStringList({"--data-dir"}) << Action::Refuse << ""
                                    << "Missing value after '--data-dir'";
    QTest::newRow("folder empty") << QStringList({"--data-dir", ""}) << Action::Refuse << ""
                                  << "--data-dir needs a folder";
    QTest::newRow("stray argument") << QStringList({"Rivodi.mdb"}) << Action::Refuse << ""
                                    << "Unexpected argument 'Rivodi.mdb'";
    // A server command still takes --data-dir, which is kept for it.
    QTest::newRow("make the server register's tables")
        << QStringList({"--init-postgresql", "--data-dir", "/srv/shop"}) << Action::InitPostgresql
        << "/srv/shop"
        << "";
    QTest::newRow("copy the register to the server")
        << QStringList({"--copy-register-to-postgresql"}) << Action::CopyRegisterToPostgresql << ""
        << "";
    // The two server commands exclude each other, in either action's place.
    QTest::newRow("both server commands at once")
        << QStringList({"--init-postgresql", "--copy-register-to-postgresql"}) << Action::Refuse
        << ""
        << "cannot be run together";
    // The window system's -platform and -style take a value, -reverse takes none; all are skipped,
    // and the --data-dir after them is still read.
    QTest::newRow("window system options")
        << QStringList({"-platform", "offscreen", "-style", "Fusion", "-reverse", "--data-dir",
                        "/srv/shop"})
        << Action::Run << "/srv/shop"
        << "";
}

void StartTest::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, dataDir);
    QFETCH(QString, outputHas);
    // The program name is put first, as argv[0] would be, so the options start at the second
    // entry.
    const CommandLine line = program::ParseCommandLine(QStringList{"ziduvo"} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.dataDir, dataDir);
    if (action == Action::ShowVersion) {
        // The version output is compared whole; every other action only needs to contain the row's
        // text.
        QCOMPARE(line.output, outputHas); // one line, nothing more
    } else {
        QVERIFY2(line.output.contains(outputHas), qPrintable(line.output));
    }
    if (action == Action::Refuse) {
        // What was wrong, then the usage.
        QVERIFY2(line.output.contains("Usage:"), qPrintable(line.output));
        // A refusal prints its reason first: the row's text must come before "Usage:" in the
        // output.
        QVERIFY(line.output.indexOf(outputHas) < line.output.indexOf("Usage:"));
    }
    // Actions that go on to do work print nothing at all.
    if (action == Action::Run || action == Action::InitPostgresql ||
        action == Action::CopyRegisterToPostgresql) {
        QCOMPARE(line.output, QString());
    }
}

void StartTest::helpNamesEveryOption() {
    // ZIDUVO_DATA_DIR and register.conf are not options, yet the help must still name them.
    const QString help = program::ParseCommandLine({"ziduvo", "--help"}).output;
    for (const char* option :
         {"--data-dir <folder>", "--help", "--version", "ZIDUVO_DATA_DIR", "--init-postgresql",
          "--copy-register-to-postgresql", "register.conf"}) {
        QVERIFY2(help.contains(QLatin1String(option)), option);
    }
    // The window system's options are let through, not offered.
    QVERIFY(!help.contains("platform"));
}

void StartTest::requestedFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    // A null string leaves the variable unset, while an empty one sets it to empty; the "empty
    // variable" row expects the same empty result as "neither".
    QTest::addColumn<QString>("variable"); // null: not set
    QTest::addColumn<QString>("requested");

    QTest::newRow("neither") << QStringList() << QString() << "";
    QTest::newRow("variable") << QStringList() << "/srv/env"
                              << "/srv/env";
    QTest::newRow("empty variable") << QStringList() << ""
                                    << "";
    QTest::newRow("option") << QStringList({"--data-dir", "/srv/opt"}) << QString() << "/srv/opt";
    QTest::newRow("option wins") << QStringList({"--data-dir", "/srv/opt"}) << "/srv/env"
                                 << "/srv/opt";
}

void StartTest::requestedFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(QString, requested);
    // Restored when the test returns, also when a failed QCOMPARE returns early, because the
    // destructor runs then too.
    EnvironmentVariable set("ZIDUVO_DATA_DIR", variable);
    const CommandLine line = program::ParseCommandLine(QStringList{"ziduvo"} + arguments);
    // The option wins over the variable: with both, the result is /srv/opt.
    QCOMPARE(program::RequestedDataFolder(line), requested);
}

void StartTest::perUserFolderIsLaidOut() {
    // An installed copy: bin/ without a register, share/ziduvo/ beside it, a fresh home.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("usr/bin")));
    QVERIFY(QDir().mkpath(dir.filePath("usr/share")));
    // A symbolic link makes share/ziduvo beside bin hold the template, as an installed copy would
    // have it.
    QVERIFY(QFile::link(Template, dir.filePath("usr/share/ziduvo")));
    QVERIFY(QDir().mkpath(dir.filePath("home")));
    EnvironmentVariable home("HOME", dir.filePath("home"));
    // With XDG_DATA_HOME unset, the per-user folder is expected under HOME, at
    // home/.local/share/Ziduvo.
    EnvironmentVariable dataHome("XDG_DATA_HOME", QString());

    testing_support::ScriptedMessageBoxes boxes;
    // No folder is named and bin holds no Rivodi.mdb, so the per-user folder is the one chosen,
    // laid out from the template without a message.
    const QString folder = program::OpenDataFolder({}, dir.filePath("usr/bin"), boxes);
    QCOMPARE(folder, dir.filePath("home/.local/share/Ziduvo"));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(QFileInfo(folder + "/Rivodi.mdb").isFile());
    QCOMPARE(testing_support::fileBytes(folder + "/dogpic/snoopy.jpg"),
             testing_support::fileBytes(Template + "/dogpic/snoopy.jpg"));
    // Nothing is written beside the executable.
    QCOMPARE(testing_support::folderEntries(dir.filePath("usr/bin")), QStringList());

    // The next start runs on the same folder and keeps its dogs.
    testing_support::addDogs(folder, {testing_support::sampleDog("Rex")});
    // The second start must not lay the folder out again over the dog just added: the register
    // still has one line.
    QCOMPARE(program::OpenDataFolder({}, dir.filePath("usr/bin"), boxes), folder);
    QCOMPARE(testing_support::registerLines(folder + "/Rivodi.mdb").size(), 1);
    QCOMPARE(boxes.texts(), QStringList());
}

void StartTest::perUserRegisterComesLast_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable"); // null: not set
    QTest::addColumn<bool>("portable");    // a register beside the executable
    // "@" in arguments and variable stands for the test's temporary folder, filled in before
    // parsing.
    QTest::addColumn<QString>("chosen");   // relative to the test's folder

    QTest::newRow("--data-dir") << QStringList({"--data-dir", "@/shop"}) << QString() << false
                                << "shop";
    QTest::newRow("ZIDUVO_DATA_DIR") << QStringList() << "@/shop" << false << "shop";
    QTest::newRow("portable copy") << QStringList() << QString() << true << "bin";
    QTest::newRow("nothing else") << QStringList() << QString() << false
                                  << "home/.local/share/Ziduvo";
}

// The account's own data folder, even with a register in it, is taken only when no folder was
// named and the executable's folder holds no register.
void StartTest::perUserRegisterComesLast() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(bool, portable);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QDir base(dir.path());
    // The per-user folder and shop always hold a register; bin holds one only in the portable row.
    // So the per-user register loses even though it exists.
    for (const char* folder : {"bin", "shop", "home/.local/share/Ziduvo"}) {
        QVERIFY(base.mkpath(folder));
        // Comparing with a string_view compares the text, not the pointers.
        if (folder != std::string_view("bin") || portable) {
            QVERIFY(records::CreateRegister(base.filePath(folder) + "/Rivodi.mdb"));
        }
    }
    arguments.replaceInStrings("@", dir.path());
    EnvironmentVariable home("HOME", dir.filePath("home"));
    EnvironmentVariable dataHome("XDG_DATA_HOME", QString());
    // A null variable is passed on as it is, so the rows without one unset ZIDUVO_DATA_DIR instead
    // of setting it to empty.
    EnvironmentVariable set("ZIDUVO_DATA_DIR",
                            variable.isNull() ? variable : variable.replace("@", dir.path()));
    const CommandLine line = program::ParseCommandLine(QStringList{"ziduvo"} + arguments);
    testing_support::ScriptedMessageBoxes boxes;

    // The order shown by the rows: a named folder (option, then variable), then bin if it holds a
    // register, then the per-user folder.
    QCOMPARE(
        program::OpenDataFolder(program::RequestedDataFolder(line), base.filePath("bin"), boxes),
        base.filePath(chosen));
    QCOMPARE(boxes.texts(), QStringList());
}

// A register file that may not be written refuses the start and is named, not its folder.
void StartTest::unwritableRegisterIsNamed() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("shop")));
    const QString registerPath = dir.filePath("shop/Rivodi.mdb");
    QVERIFY(records::CreateRegister(registerPath));
    // The parent and shop stay writable while only the register file is read-only, so the start
    // can fail only on the file itself.
    QVERIFY(testing_support::setMode(dir.path(), 0755));
    QVERIFY(testing_support::setMode(dir.filePath("shop"), 0777));
    QVERIFY(testing_support::setMode(registerPath, 0444));
    testing_support::ScriptedMessageBoxes boxes;
    QString folder;
    {
        // Only the OpenDataFolder call runs while user is alive; the block closes before the
        // checks.
        testing_support::OrdinaryUser user(true);
        QVERIFY(user.ok());
        folder = program::OpenDataFolder(dir.filePath("shop"), dir.filePath("bin"), boxes);
    }
    // An empty folder name means the start was refused.
    QCOMPARE(folder, QString());
    QCOMPARE(int(boxes.shown.size()), 1);
    const QString text = boxes.shown[0].text;
    QVERIFY2(text.startsWith("Error 75:\nThe register " + registerPath + " may not be written"),
             qPrintable(text));
    QVERIFY2(!text.contains("data folder " + dir.filePath("shop")), qPrintable(text));
}

void StartTest::failureIsOneMessageAndNoFolder() {
    QTemporaryDir dir;
    // A plain file named "file", so the asked folder file/data can never be made under it.
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    QVERIFY(QDir().mkpath(dir.filePath("share")));
    // A template is at hand beside bin, yet the asked folder's failure must still end the start
    // rather than fall back.
    QVERIFY(QFile::link(Template, dir.filePath("share/ziduvo")));
    testing_support::ScriptedMessageBoxes boxes;
    const QString asked = dir.filePath("file/data");
    // One OK-only box and an empty result: one message, and no folder to go on with.
    QCOMPARE(program::OpenDataFolder(asked, dir.filePath("bin"), boxes), QString());
    QCOMPARE(int(boxes.shown.size()), 1);
    QCOMPARE(boxes.shown[0].buttons, toolkit::Buttons::Ok);
    const QString text = boxes.shown[0].text;
    QVERIFY2(text.startsWith("Error 75:\n"), qPrintable(text));
    QVERIFY2(text.contains(asked), qPrintable(text));
    // Nothing new appears in the test's folder, and nothing is made beside the executable.
    QCOMPARE(testing_support::folderEntries(dir.path()), QStringList({"bin", "file", "share"}));
    QCOMPARE(testing_support::folderEntries(dir.filePath("bin")), QStringList());
}

void StartTest::icon() {
    const QIcon icon = program::ProgramIcon();
    QVERIFY(!icon.isNull());
    const int size = program::WindowIconSize;
    // The icon carries exactly one size, WindowIconSize square.
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(size, size)}));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // Drawn, not empty: the corner is clear and the middle is not.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(size / 2, size / 2).alpha(), 255);
}

namespace {

// What a register holds: the file's bytes, or every row and table of a server register.
QByteArray stateOf(const ProgramFolder& folder) {
    // An empty database name marks a file register, compared by its exact bytes. For a server
    // register the value is its dog lines followed by the public table names in name order, so
    // adding or dropping a table changes it.
    if (folder.database().isEmpty()) {
        return testing_support::fileBytes(folder.registerPath());
    }
    QStringList lines = testing_support::registerLines(folder.registerPath());
    for (const auto& row : testing_support::readRows(
             folder.registerPath(), QStringLiteral("SELECT table_name FROM "
                                                   "information_schema.tables WHERE "
                                                   "table_schema = 'public' ORDER BY 1"))) {
        lines << row.at(0).toString();
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

void StartTest::olderRegisterMigratedAfterBackup() {
    ProgramFolder folder(false);
    // A version 1 SQLite register that also has one row in deleted_dogs, so the backup can be
    // checked for more than the dogs.
    testing_support::layOutVersion1Register(folder, Store::Sqlite);
    const auto deleted = testing_support::readRows(folder.registerPath(),
                                                   QStringLiteral("SELECT * FROM deleted_dogs"));
    QCOMPARE(deleted.size(), std::size_t(1));
    const QStringList dogs = testing_support::registerLines(folder.registerPath());
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock;

    // An older file register is brought up to date without asking: true, and no box shown.
    QVERIFY(program::ReadyRegister(folder.path(), boxes, clock));

    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(store::RegisterSchemaVersion(folder.path()), store::SchemaVersion);
    QCOMPARE(testing_support::registerLines(folder.registerPath()), dogs);
    // The register as it was, in a backup the program never removes.
    const std::vector<vault::Backup> backups = vault::ListBackups(folder.path());
    QCOMPARE(backups.size(), std::size_t(1));
    QVERIFY(!backups[0].automatic);
    // Compared to the second, which works because the clock passed in is a FakeClock, not the wall
    // clock.
    QCOMPARE(backups[0].madeAt, QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    const QString copy = backups[0].folder + QStringLiteral("/Rivodi.mdb");
    QCOMPARE(testing_support::registerLines(copy), dogs);
    QCOMPARE(testing_support::readRows(copy, QStringLiteral("SELECT * FROM deleted_dogs")),
             deleted);
    QCOMPARE(testing_support::readRows(copy, QStringLiteral("PRAGMA user_version")).at(0).at(0),
             QVariant(0));

    // The next start finds it up to date: no second backup.
    QVERIFY(program::ReadyRegister(folder.path(), boxes, clock));
    QCOMPARE(vault::ListBackups(folder.path()).size(), std::size_t(1));
    QCOMPARE(boxes.texts(), QStringList());
}

void StartTest::newerRegisterRefused_data() {
    QTest::addColumn<bool>("server");
    QTest::newRow("Rivodi.mdb") << false;
    QTest::newRow("on a server") << true;
}

void StartTest::newerRegisterRefused() {
    QFETCH(bool, server);
    ProgramFolder folder(false);
    testing_support::layOutVersion1Register(folder, server ? Store::Postgresql : Store::Sqlite);
    store::MigrateRegister(folder.path());
    testing_support::runOnRegister(folder.registerPath(),
                                   (server ? QStringLiteral("UPDATE ziduvo_schema SET version = %1")
                                           : QStringLiteral("PRAGMA user_version = %1"))
                                       .arg(store::SchemaVersion + 1));
    const QByteArray before = stateOf(folder);
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock;

    // A register newer than the program is refused: false and one OK-only box.
    QVERIFY(!program::ReadyRegister(folder.path(), boxes, clock));

    QCOMPARE(int(boxes.shown.size()), 1);
    QCOMPARE(boxes.shown[0].buttons, toolkit::Buttons::Ok);
    const QString text = boxes.shown[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("Error %1:\n").arg(core::err::SchemaVersion)),
             qPrintable(text));
    // Both numbers are named: with SchemaVersion at N, the text reads "schema version N+1 ...
    // knows schema version N".
    QVERIFY2(text.contains(QStringLiteral("made by a newer Ziduvo: it is of schema version %1, "
                                          "and this Ziduvo knows schema version %2")
                               .arg(store::SchemaVersion + 1)
                               .arg(store::SchemaVersion)),
             qPrintable(text));
    // Refused before anything is touched: the same state as before, and no backup made.
    QCOMPARE(stateOf(folder), before);
    QVERIFY(vault::ListBackups(folder.path()).empty());
}

void StartTest::failedMigrationEnds() {
    ProgramFolder folder(false);
    testing_support::layOutVersion1Register(folder, Store::Sqlite);
    testing_support::runOnRegister(folder.registerPath(),
                                   QStringLiteral("DROP INDEX dogdata_dog_name"));
    // A view named dog_events is put in the migration's way, so bringing the register up to date
    // fails.
    testing_support::runOnRegister(folder.registerPath(),
                                   QStringLiteral("CREATE VIEW dog_events AS SELECT 1 AS x"));
    const QByteArray before = stateOf(folder);
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock;

    QVERIFY(!program::ReadyRegister(folder.path(), boxes, clock));

    QCOMPARE(int(boxes.shown.size()), 1);
    const QString text = boxes.shown[0].text;
    // Any four-digit error number starting with 3, followed by the name of the object in the way.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^Error 3\\d\\d\\d:\n"))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("dog_events")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("The register was not changed")), qPrintable(text));
    // The failed migration leaves every byte as it was, and the register still reports version 1.
    QCOMPARE(stateOf(folder), before);
    QCOMPARE(store::RegisterSchemaVersion(folder.path()), 1);
}

void StartTest::damagedRegisterAtStart_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("damage"); // done to a register of the program's version
    // An empty "missing" means the start mends the damage in silence; otherwise the text must
    // contain it.
    QTest::addColumn<QString>("missing"); // what the start says; empty when it mends the register
    QTest::newRow("no search table") << false << QStringList{"DROP TABLE dog_search"} << "";
    QTest::newRow("no search trigger")
        << false << QStringList{"DROP TRIGGER dog_search_added"} << "";
    QTest::newRow("no index of the search table's names")
        << false << QStringList{"DROP INDEX dog_search_name"} << "";
    QTest::newRow("no full-text search table")
        << false << QStringList{"DROP TABLE dog_search_text"} << "";
    QTest::newRow("a search trigger that does nothing")
        << false
        << QStringList{"DROP TRIGGER dog_search_added",
                       "CREATE TRIGGER dog_search_added AFTER INSERT ON dog_search BEGIN SELECT 1; "
                       "END"}
        << "";
    QTest::newRow("no table of the dogs' identities")
        << false << QStringList{"DROP TABLE dog_identity"}
        << "its register holds no table dog_identity";
    QTest::newRow("no index of the events")
        << false << QStringList{"DROP INDEX dog_events_file_num"}
        << "its register holds no index dog_events_file_num";
    QTest::newRow("a foreign trigger on the search table")
        << false
        << QStringList{"CREATE TRIGGER forget AFTER INSERT ON dog_search BEGIN DELETE FROM "
                       "dog_search; END"}
        << "its register holds a trigger forget on dog_search";
    QTest::newRow("on a server: no search table")
        << true << QStringList{"DROP TABLE dog_search"} << "";
    QTest::newRow("on a server: no index of the search table's texts")
        << true << QStringList{"DROP INDEX dog_search_body"} << "";
    QTest::newRow("on a server: no table of the dogs' identities")
        << true << QStringList{"DROP TABLE dog_identity"}
        << "its register holds no table dog_identity";
}

void StartTest::damagedRegisterAtStart() {
    QFETCH(bool, server);
    QFETCH(QStringList, damage);
    QFETCH(QString, missing);
    ProgramFolder folder(!server);
    if (server) {
        testing_support::layOutVersion1Register(folder, Store::Postgresql);
        // A server register is laid out at version 1 and migrated first, so the damage is done to
        // a register of the program's version, as the column says.
        store::MigrateRegister(folder.path());
    }
    testing_support::addDogs(folder.path(), {testing_support::sampleDog(QStringLiteral("Quincy")),
                                             testing_support::sampleDog(QStringLiteral("Wilbur"))});
    // The count of dogs before the damage, compared later with the list after one more dog is
    // added.
    const qint64 dogs = testing_support::registerLines(folder.registerPath()).size();
    for (const QString& statement : damage) {
        testing_support::runOnRegister(folder.registerPath(), statement);
    }
    // Every schema object of an SQLite file, read from the damaged file and later from its backup
    // to show that the backup holds the register as it was.
    const QString objects = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                           "ORDER BY type, name");
    const auto damaged = server ? std::vector<std::vector<QVariant>>()
                                : testing_support::readRows(folder.registerPath(), objects);
    const QByteArray before = stateOf(folder);
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock;

    // The window opens either way: on a register it cannot mend, for "Restore Backup...".
    QVERIFY(program::ReadyRegister(folder.path(), boxes, clock));

    if (!missing.isEmpty()) {
        QCOMPARE(int(boxes.shown.size()), 1);
        QCOMPARE(boxes.shown[0].buttons, toolkit::Buttons::Ok);
        const QString text = boxes.shown[0].text;
        // The text starts with DamagedRegisterFailure's number and the register's name, then " is
        // damaged: " and what is missing.
        QVERIFY2(text.startsWith(QStringLiteral("Error %1:\nThe register %2")
                                     .arg(store::DamagedRegisterFailure())
                                     .arg(folder.registerName())),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" is damaged: ") + missing + QLatin1Char('.')),
                 qPrintable(text));
        QVERIFY2(text.contains(missing), qPrintable(text));
        // The advice differs: a server register is restored with the server's own backup, a file
        // register through the program's menu.
        QVERIFY2(text.contains(QStringLiteral("Ziduvo did not change it. ") +
                               (server ? QStringLiteral("Restore the server's own backup of it")
                                       : QStringLiteral("Restore a good backup with Register, "
                                                        "Restore Backup..."))),
                 qPrintable(text));
        // Damage that cannot be mended is left exactly as found, with no backup made.
        QCOMPARE(stateOf(folder), before);
        QVERIFY(vault::ListBackups(folder.path()).empty());
        return;
    }
    QCOMPARE(boxes.texts(), QStringList());
    if (!server) {
        // After mending, a full check of a file register finds no problem at all.
        QCOMPARE(store::RegisterFileProblems(folder.registerPath(), store::FileCheck::Full),
                 QString());
    }
    // Every dog is found again, and so is one saved after the start.
    testing_support::addDogs(folder.path(), {testing_support::sampleDog(QStringLiteral("Zorro"))});
    records::DogList list(folder.path());
    for (const char* name : {"quincy", "wilbur", "zorro"}) {
        QVERIFY2(list.summary(records::ListQuery{QString::fromLatin1(name)}).dogs == 1, name);
    }
    // With every dog shown, the list holds the earlier count plus the one just added.
    QCOMPARE(list.summary(records::ListQuery{QString(), records::Shown::All}).dogs, dogs + 1);
    // The register as it was, in a backup the program never removes; a server's register is
    // the server's to back up.
    const std::vector<vault::Backup> backups = vault::ListBackups(folder.path());
    // One manual backup for a file register, none for a server register.
    QCOMPARE(backups.size(), std::size_t(server ? 0 : 1));
    if (!server) {
        QVERIFY(!backups[0].automatic);
        QCOMPARE(
            testing_support::readRows(backups[0].folder + QStringLiteral("/Rivodi.mdb"), objects),
            damaged);
    }
    // The next start finds nothing to mend.
    QVERIFY(program::ReadyRegister(folder.path(), boxes, clock));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(vault::ListBackups(folder.path()).size(), backups.size());
}

void StartTest::serverRegisterAsks_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes: brought up to date") << true;
    QTest::newRow("No: left, and the program ends") << false;
}

void StartTest::serverRegisterAsks() {
    QFETCH(bool, yes);
    ProgramFolder folder(false);
    testing_support::layOutVersion1Register(folder, Store::Postgresql);
    const QStringList dogs = testing_support::registerLines(folder.registerPath());
    const QByteArray before = stateOf(folder);
    testing_support::ScriptedMessageBoxes boxes;
    // The one scripted answer, given to the Yes/No question the start asks.
    boxes.answers.push_back(yes ? toolkit::Answer::Yes : toolkit::Answer::No);
    testing_support::FakeClock clock;

    // The answer decides the result: Yes lets the start go on, No ends it.
    QCOMPARE(program::ReadyRegister(folder.path(), boxes, clock), yes);

    QCOMPARE(int(boxes.shown.size()), 1);
    QCOMPARE(boxes.shown[0].buttons, toolkit::Buttons::YesNo);
    const QString text = boxes.shown[0].text;
    // The question names pg_dump, the register's database and its current schema version 1.
    QVERIFY2(text.contains(QStringLiteral("pg_dump")) && text.contains(folder.database()) &&
                 text.contains(QStringLiteral("schema version 1")),
             qPrintable(text));
    // Yes brings the register to SchemaVersion and No leaves it at 1; the dogs are the same either
    // way.
    QCOMPARE(store::RegisterSchemaVersion(folder.path()), yes ? store::SchemaVersion : 1);
    QCOMPARE(testing_support::registerLines(folder.registerPath()), dogs);
    if (!yes) {
        QCOMPARE(stateOf(folder), before);
    }
    // A server register is backed up with the server's own tools, never into the data folder.
    QVERIFY(vault::ListBackups(folder.path()).empty());
}

void StartTest::copyProgressOnlyOnATerminal() {
    // Not a terminal (a pipe, as a log or a script reads it): nothing.
    int ends[2];
    QCOMPARE(pipe(ends), 0);
    // A pipe's writing end: not a terminal, so no progress callable is given.
    std::FILE* piped = fdopen(ends[1], "w");
    QVERIFY(piped);
    QVERIFY(!program::CopyProgressOn(piped));
    // fclose also closes ends[1], since the FILE owns that descriptor.
    std::fclose(piped);
    close(ends[0]);

    // A terminal: one line, rewritten, ended when every dog is copied.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QCOMPARE(grantpt(master), 0);
    QCOMPARE(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    termios raw{};
    QCOMPARE(tcgetattr(slave, &raw), 0);
    // Raw mode turns off output processing, so "\n" arrives as itself rather than as "\r\n" and
    // the bytes compare exactly.
    cfmakeraw(&raw);
    QCOMPARE(tcsetattr(slave, TCSANOW, &raw), 0);
    std::FILE* terminal = fdopen(slave, "w");
    QVERIFY(terminal);
    const store::CopyProgress progress = program::CopyProgressOn(terminal);
    QVERIFY(progress);
    // Counts get thousands separators: 12500 becomes "12,500". Each call rewrites the line with
    // "\r", and the call where the copied count equals the total ends it with "\n".
    progress(500, 100000);
    progress(12500, 100000);
    progress(100000, 100000);
    const QByteArray expected("\rCopied 500 of 100,000 dogs\rCopied 12,500 of 100,000 dogs"
                              "\rCopied 100,000 of 100,000 dogs\n");
    QByteArray shown;
    // read on the master blocks until output arrives and may return it in pieces, so reading goes
    // on until there are as many bytes as expected.
    while (shown.size() < expected.size()) {
        char bytes[256];
        const ssize_t got = read(master, bytes, sizeof bytes);
        QVERIFY(got > 0);
        shown.append(bytes, got);
    }
    QCOMPARE(shown, expected);
    std::fclose(terminal);
    close(master);
}

void StartTest::firstFrameIsTheWholeWindow() {
    ProgramFolder folder;
    testing_support::addDogs(folder.path(), {testing_support::sampleDog(QStringLiteral("Rex"))});
    FirstFrame frame;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock;

    // Returns once FirstFrame ends the event loop after the first frame and whatever was queued
    // behind it.
    QCOMPARE(program::ShowWindow(folder.path(), boxes, clock), 0);

    // The window went on screen built, and its first frame is the whole window: no empty or
    // half-drawn frame before it.
    QVERIFY(frame.exposed);
    QVERIFY(frame.wholeWhenExposed);
    QVERIFY(!frame.onScreen.isNull());
    // The sizes are compared first, so a mismatch is reported plainly before the pixel comparison.
    QCOMPARE(frame.onScreen.size(), frame.whole.size());
    QVERIFY(frame.onScreen == frame.whole);
    QCOMPARE(boxes.texts(), QStringList());
    // The day's first start still backed up the register before the window took input.
    const std::vector<vault::Backup> backups = vault::ListBackups(folder.path());
    QCOMPARE(backups.size(), std::size_t(1));
    // The day's first start makes one automatic backup.
    QVERIFY(backups[0].automatic);
}

void StartTest::damagedRegisterToldOnceTheWindowIsDrawn() {
    ProgramFolder folder;
    testing_support::addDogs(folder.path(), {testing_support::sampleDog(QStringLiteral("Rex"))});
    testing_support::runOnRegister(folder.registerPath(),
                                   QStringLiteral("DROP INDEX dog_events_file_num"));
    FirstFrame frame;
    // Scripted boxes that also note whether each one came after the window's first frame.
    BoxesAfterFrame boxes(frame);
    testing_support::FakeClock clock;
    // The day's backup of the damaged register fails its check, and the window says so.
    QString backupTold;
    bool backupToldAfterFirstFrame = false;
    // The failed backup is told through a real QMessageBox rather than the scripted boxes; this
    // catches the next modal, keeps its text and closes it, which also lets endOnceNoDialogIsOpen
    // end the start.
    testing_support::onNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            backupTold = box->text();
            backupToldAfterFirstFrame = !frame.onScreen.isNull();
        }
        modal->close();
    });

    // The window opens whole, for "Restore Backup...", and the damage is told over it.
    QCOMPARE(program::ShowWindow(folder.path(), boxes, clock), 0);

    QVERIFY(frame.wholeWhenExposed);
    // Exactly one scripted box: the one about the damage.
    QCOMPARE(int(boxes.shown.size()), 1);
    QVERIFY2(boxes.shown[0].text.contains(
                 QStringLiteral("its register holds no index dog_events_file_num")),
             qPrintable(boxes.shown[0].text));
    // That one box came only after the first frame was on screen.
    QCOMPARE(boxes.afterFirstFrame, std::vector<bool>{true});
    QVERIFY2(!backupTold.isEmpty(), "the failed backup was not told");
    // The failed backup's message also came after the first frame.
    QVERIFY(backupToldAfterFirstFrame);
}

void StartTest::searchIndexMendedOnceTheWindowIsDrawn() {
    ProgramFolder folder;
    testing_support::addDogs(folder.path(), {testing_support::sampleDog(QStringLiteral("Rex"))});
    // Dropping the search table is damage the start can mend, as the damagedRegisterAtStart rows
    // show.
    testing_support::runOnRegister(folder.registerPath(), QStringLiteral("DROP TABLE dog_search"));
    FirstFrame frame;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock;

    QCOMPARE(program::ShowWindow(folder.path(), boxes, clock), 0);

    // The shape read while the window was built found the search index missing: it was made
    // anew once the window was drawn, after a backup of the register as it was, without a word.
    QVERIFY(frame.wholeWhenExposed);
    QCOMPARE(boxes.texts(), QStringList());
    // An empty shape list: after the mend the file has nothing wrong in its layout.
    QVERIFY(store::RegisterFileShape(folder.registerPath()).empty());
    records::DogList list(folder.path());
    // The search finds the dog again, so the rebuilt index holds the rows saved before the damage.
    QCOMPARE(list.summary(records::ListQuery{QStringLiteral("rex")}).dogs, qint64(1));
    const std::vector<vault::Backup> backups = vault::ListBackups(folder.path());
    // There may also be the day's automatic backup, so only one non-automatic backup, taken before
    // the mend, is looked for.
    QVERIFY(std::any_of(backups.begin(), backups.end(),
                        [](const vault::Backup& backup) { return !backup.automatic; }));
}

void StartTest::menuBarOverflowButtonShowsTheStylesPicture() {
    // Sets up the application as the program does, before the menu bar's extension button is made.
    program::SetUpApplication(*qApp);
    QMainWindow window;
    // The menu bar's overflow button, which is a QToolButton child of the bar.
    auto* button = window.menuBar()->findChild<QToolButton*>();
    QVERIFY(button);
    // The picture is read when it is first asked for, and is the Fusion style's own.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon expected = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!button->icon().isNull());
    // Compared at two sizes, first the size each icon gives and then its pixels.
    for (const int size : {16, 32}) {
        QCOMPARE(button->icon().actualSize(QSize(size, size)),
                 expected.actualSize(QSize(size, size)));
        QCOMPARE(button->icon().pixmap(size).toImage(), expected.pixmap(size).toImage());
    }
}

// Makes the QApplication and runs every slot; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(StartTest)
#include "tst_start.moc"
