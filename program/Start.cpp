// Start-up before the window: the command line, the data folder, the icon.
#include "program/Start.h"

#include "core/Failure.h"
#include "core/Names.h"
#include "datafolder/DataFolder.h"
#include "records/DogTable.h"
#include "register/Backup.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/PostgresAdmin.h"
#include "store/RegisterConf.h"
#include "store/RegisterFile.h"
#include "store/Schema.h"
#include "toolkit/Services.h"
#include "vault/Backups.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <future>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace program {

namespace {

// The window system's options that Qt takes from the command line itself; the program lets
// them through untouched. Each takes a value unless marked.
struct ToolkitOption {
    const char* name;
    bool takesValue;
};
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The register of a small shop that buys and sells pet dogs."));
    // Single-dash words are whole options, as the window system's own (-platform) are.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The program's own help option: Qt's would also offer --help-all, which needs the window
    // system to list its options.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the register, the pictures and the help document in <folder> "
                       "(also: the environment variable %1). A folder that does not exist yet "
                       "is laid out with an empty register.")
            .arg(QString::fromLatin1(datafolder::DataFolderVariable)),
        QStringLiteral("folder"));
    parser.addOption(dataDir);
    const QCommandLineOption initPostgresql(
        QStringLiteral("init-postgresql"),
        QStringLiteral("Make the register's tables in the empty PostgreSQL database that "
                       "%1 in the data folder names, print what was done and end.")
            .arg(QString::fromLatin1(core::name::RegisterConf)));
    parser.addOption(initPostgresql);
    const QCommandLineOption copyToPostgresql(
        QStringLiteral("copy-register-to-postgresql"),
        QStringLiteral("Copy the data folder's %1, every dog with its file number, its "
                       "deleted dogs and its pictures into the PostgreSQL database that "
                       "%2 names (which must hold no dog yet), print what was done "
                       "and end.")
            .arg(QString::fromLatin1(core::name::RegisterFile),
                 QString::fromLatin1(core::name::RegisterConf)));
    parser.addOption(copyToPostgresql);
    for (const ToolkitOption& option : ToolkitOptions) {
        QCommandLineOption passed(QString::fromLatin1(option.name));
        if (option.takesValue) {
            passed.setValueName(QStringLiteral("value"));
        }
        passed.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(passed);
    }

    CommandLine result;
    auto refuse = [&](const QString& why) {
        result.action = CommandLine::Action::Refuse;
        result.output =
            QStringLiteral("%1: %2\n\n%3")
                .arg(QCoreApplication::applicationName().toLower(), why, parser.helpText());
        return result;
    };
    if (!parser.parse(arguments)) {
        return refuse(parser.errorText());
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::ShowVersion;
        result.output = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                      QCoreApplication::applicationVersion());
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(QStringLiteral("Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(dataDir)) {
        result.dataDir = parser.value(dataDir);
        if (result.dataDir.isEmpty()) {
            return refuse(QStringLiteral("--data-dir needs a folder."));
        }
    }
    if (parser.isSet(initPostgresql) && parser.isSet(copyToPostgresql)) {
        return refuse(QStringLiteral("--init-postgresql and --copy-register-to-postgresql "
                                     "cannot be run together."));
    }
    if (parser.isSet(initPostgresql)) {
        result.action = CommandLine::Action::InitPostgresql;
    } else if (parser.isSet(copyToPostgresql)) {
        result.action = CommandLine::Action::CopyRegisterToPostgresql;
    }
    return result;
}

QString RequestedDataFolder(const CommandLine& commandLine) {
    if (!commandLine.dataDir.isEmpty()) {
        return commandLine.dataDir;
    }
    return qEnvironmentVariable(datafolder::DataFolderVariable);
}

QString OpenDataFolder(const QString& requested, const QString& executableFolder,
                       toolkit::MessageBoxes& messageBoxes) {
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    try {
        const QString folder = datafolder::ChooseDataFolder({requested, executableFolder, perUser});
        datafolder::ReadyDataFolder(folder, datafolder::TemplateCandidates(executableFolder));
        return folder;
    } catch (const core::Failure& failure) {
        const QString text = QCoreApplication::translate(
                                 "program", "Error %1:\n%2\n\nZiduvo cannot start without its "
                                            "data folder.")
                                 .arg(failure.number())
                                 .arg(failure.description());
        std::fprintf(stderr, "ziduvo: error %d: %s\n", failure.number(),
                     qUtf8Printable(failure.description()));
        messageBoxes.Show(nullptr, text, toolkit::Buttons::Ok);
        return QString();
    }
}

namespace {

// Tells the assistant why the program ends, in one message box and on the error output.
void tellEnding(toolkit::MessageBoxes& messageBoxes, const core::Failure& failure) {
    std::fprintf(stderr, "ziduvo: error %d: %s\n", failure.number(),
                 qUtf8Printable(failure.description()));
    messageBoxes.Show(nullptr,
                      QCoreApplication::translate(
                          "program", "Error %1:\n%2\n\nThe register was not changed. Ziduvo "
                                     "ends.")
                          .arg(failure.number())
                          .arg(failure.description()),
                      toolkit::Buttons::Ok);
}

// Tells that the register is damaged and how, and the way back to a good copy of it.
void tellDamaged(const QString& dataFolder, const QString& where, const QStringList& texts,
                 toolkit::MessageBoxes& messageBoxes);

QDateTime now(toolkit::Clock& clock) {
    const QDate date = clock.Date();
    const QTime time = clock.Time();
    return QDateTime(date, QTime(time.hour(), time.minute(), time.second()));
}

// A Rivodi.mdb of the program's version is checked against the program's own register of that
// version. What the register's dogs alone make (the dog list's search index) is made anew, after
// a backup of the register as it is; anything else it lacks or holds otherwise is told, with the
// way back to a good backup, and the window opens so that the backup can be restored. False when
// the program must end.
bool mendRegister(const QString& dataFolder, const QString& where,
                  toolkit::MessageBoxes& messageBoxes, toolkit::Clock& clock,
                  RegisterShapeAhead* readAhead) {
    const QString path = store::RegisterPath(dataFolder);
    std::vector<store::ShapeDifference> differences;
    try {
        differences = readAhead ? readAhead->take() : store::RegisterFileShape(path);
    } catch (const core::Failure&) {
        return true; // left to its first use to report, as a register that cannot be read
    }
    if (differences.empty()) {
        return true;
    }
    const bool remakable =
        std::all_of(differences.begin(), differences.end(),
                    [](const store::ShapeDifference& difference) { return difference.remakable; });
    if (remakable) {
        try {
            vault::MakeBackup(dataFolder, now(clock), vault::BackupKind::BeforeRepair);
            store::RemakeSearchIndex(dataFolder);
            differences = store::RegisterFileShape(path);
        } catch (const core::Failure& failure) {
            tellEnding(messageBoxes, failure);
            return false;
        }
        if (differences.empty()) {
            return true;
        }
    }
    QStringList texts;
    for (const store::ShapeDifference& difference : differences) {
        texts << difference.text;
    }
    tellDamaged(dataFolder, where, texts, messageBoxes);
    return true;
}

// On a server, what the program's version has and the register lacks: the search index is made
// anew from the dogs (it holds nothing else, and the server's own backups keep the register);
// anything else is told, pointing to the server's backup, and the window opens. False when the
// program must end.
bool mendServerRegister(const QString& dataFolder, const QString& where,
                        std::optional<std::vector<store::MissingObject>> asked,
                        toolkit::MessageBoxes& messageBoxes) {
    std::vector<store::MissingObject> missing;
    try {
        // Asked with the schema version, where it was; else now.
        missing = asked ? std::move(*asked) : store::RegisterMissingObjects(dataFolder);
        const bool remakable =
            std::all_of(missing.begin(), missing.end(),
                        [](const store::MissingObject& object) { return object.remakable; });
        if (!missing.empty() && remakable) {
            store::RemakeSearchIndex(dataFolder);
            missing = store::RegisterMissingObjects(dataFolder);
        }
    } catch (const core::Failure& failure) {
        tellEnding(messageBoxes, failure);
        return false;
    }
    if (missing.empty()) {
        return true;
    }
    QStringList texts;
    for (const store::MissingObject& object : missing) {
        texts
            << QCoreApplication::translate("program", "its register holds no %1").arg(object.named);
    }
    tellDamaged(dataFolder, where, texts, messageBoxes);
    return true;
}

void tellDamaged(const QString& dataFolder, const QString& where, const QStringList& texts,
                 toolkit::MessageBoxes& messageBoxes) {
    QString restore;
    if (store::RegisterOnServer(dataFolder)) {
        restore = QCoreApplication::translate(
            "program", "Restore the server's own backup of it (pg_restore).");
    } else {
        const QString good = vault::NewestGoodBackup(dataFolder);
        restore =
            QCoreApplication::translate("program",
                                        "Restore a good backup with Register, Restore Backup...%1")
                .arg(good.isEmpty()
                         ? QCoreApplication::translate(
                               "program", " (there is no good backup in the data folder).")
                         : QCoreApplication::translate("program", ": the newest good backup is %1.")
                               .arg(good));
    }
    const core::Failure failure(
        store::DamagedRegisterFailure(),
        QCoreApplication::translate("program",
                                    "The register %1 is damaged: %2. Ziduvo did not change it. %3")
            .arg(where, texts.join(QStringLiteral("; ")), restore));
    std::fprintf(stderr, "ziduvo: error %d: %s\n", failure.number(),
                 qUtf8Printable(failure.description()));
    messageBoxes.Show(nullptr,
                      QCoreApplication::translate("program", "Error %1:\n%2")
                          .arg(failure.number())
                          .arg(failure.description()),
                      toolkit::Buttons::Ok);
}

} // namespace

RegisterAtStart UpgradeRegister(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
                                toolkit::Clock& clock, MissingAtStart* missingOut) {
    int version = 0;
    QString where;
    bool onServer = false;
    std::optional<std::vector<store::MissingObject>> missing;
    try {
        where = store::EngineFor(dataFolder)->where();
        onServer = store::RegisterOnServer(dataFolder);
        store::RegisterState state = store::ReadRegisterState(dataFolder);
        version = state.version;
        missing = std::move(state.missing);
    } catch (const core::Failure&) {
        return RegisterAtStart::Ready;
    }
    if (version == store::SchemaVersion) {
        if (missingOut) {
            *missingOut = std::move(missing);
        }
        return RegisterAtStart::ToCheck;
    }
    if (version > store::SchemaVersion) {
        tellEnding(messageBoxes, core::Failure(core::err::SchemaVersion,
                                               store::NewerRegisterText(where, version)));
        return RegisterAtStart::End;
    }
    try {
        if (onServer) {
            const QString question =
                QCoreApplication::translate(
                    "program", "The register %1 is of schema version %2, and this Ziduvo needs "
                               "schema version %3: it brings the register up to date before it "
                               "starts. Take the server's own backup of the register first "
                               "(pg_dump).\n\nBring the register up to date now? No leaves "
                               "the register as it is, and Ziduvo ends.")
                    .arg(where)
                    .arg(version)
                    .arg(store::SchemaVersion);
            if (messageBoxes.Show(nullptr, question, toolkit::Buttons::YesNo) !=
                toolkit::Answer::Yes) {
                return RegisterAtStart::End;
            }
        } else {
            vault::MakeBackup(dataFolder, now(clock), vault::BackupKind::ByHand);
        }
        store::MigrateRegister(dataFolder);
    } catch (const core::Failure& failure) {
        tellEnding(messageBoxes, failure);
        return RegisterAtStart::End;
    }
    return RegisterAtStart::Ready;
}

RegisterShapeAhead::RegisterShapeAhead(const QString& dataFolder) {
    if (store::RegisterOnServer(dataFolder)) {
        return;
    }
    m_differences = std::async(std::launch::async, [path = store::RegisterPath(dataFolder)] {
        // Not wanted before the window is drawn: the window's own work goes first on a busy
        // machine (the nice value is the thread's own).
        setpriority(PRIO_PROCESS, 0, 19);
        return store::RegisterFileShape(path);
    });
}

RegisterShapeAhead::~RegisterShapeAhead() {
    if (m_differences.valid()) {
        m_differences.wait();
    }
}

std::vector<store::ShapeDifference> RegisterShapeAhead::take() {
    if (!m_differences.valid()) {
        throw core::Failure(
            core::err::Internal,
            QCoreApplication::translate("program", "The register's shape was not read ahead"));
    }
    return m_differences.get();
}

bool CheckRegister(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
                   toolkit::Clock& clock, RegisterShapeAhead* readAhead, MissingAtStart missing) {
    QString where;
    bool onServer = false;
    try {
        where = store::EngineFor(dataFolder)->where();
        onServer = store::RegisterOnServer(dataFolder);
    } catch (const core::Failure&) {
        return true; // left to its first use to report, as a register that cannot be read
    }
    return onServer ? mendServerRegister(dataFolder, where, std::move(missing), messageBoxes)
                    : mendRegister(dataFolder, where, messageBoxes, clock, readAhead);
}

bool ReadyRegister(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
                   toolkit::Clock& clock) {
    MissingAtStart missing;
    switch (UpgradeRegister(dataFolder, messageBoxes, clock, &missing)) {
    case RegisterAtStart::End:
        return false;
    case RegisterAtStart::Ready:
        return true;
    case RegisterAtStart::ToCheck:
        break;
    }
    return CheckRegister(dataFolder, messageBoxes, clock, nullptr, std::move(missing));
}

int RunRegisterCommand(const CommandLine& commandLine, const QString& executableFolder) {
    try {
        // The folder is used as it is: a register command never lays out a new data folder.
        const QString folder = datafolder::ChooseDataFolder(
            {RequestedDataFolder(commandLine), executableFolder,
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
        const QString done = commandLine.action == CommandLine::Action::InitPostgresql
                                 ? store::InitPostgresRegister(folder)
                                 : store::CopyRegisterToPostgres(folder, CopyProgressOn(stderr));
        std::printf("%s\n", qUtf8Printable(done));
        std::fflush(stdout);
        return 0;
    } catch (const core::Failure& failure) {
        std::fprintf(stderr, "ziduvo: error %d: %s\nNothing was changed.\n", failure.number(),
                     qUtf8Printable(failure.description()));
        return 1;
    }
}

store::CopyProgress CopyProgressOn(std::FILE* stream) {
    if (!isatty(fileno(stream))) {
        return {};
    }
    return [stream](qint64 copied, qint64 total) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        std::fprintf(stream, "\rCopied %s of %s dogs%s", qUtf8Printable(english.toString(copied)),
                     qUtf8Printable(english.toString(total)), copied >= total ? "\n" : "");
        std::fflush(stream);
    };
}

QIcon ProgramIcon() {
    // The window carries the 48 pixel drawing only, kept as its bare pixels: the desktop's own
    // menus and lists take the larger ones from the installed icon theme, and decoding a
    // picture format (and finding the reader for it) would lengthen every start.
    QFile file(
        QStringLiteral(":/icons/%1/%2.argb").arg(WindowIconSize).arg(QLatin1String(DesktopId)));
    if (!file.open(QIODevice::ReadOnly)) {
        return QIcon();
    }
    const QByteArray pixels = file.readAll();
    const int size = WindowIconSize;
    if (pixels.size() != qsizetype(size) * size * 4) {
        return QIcon();
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size, size * 4,
                       QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(image.copy()));
}

} // namespace program
