#pragma once

#include "store/PostgresAdmin.h"
#include "store/RegisterShape.h"
#include "store/Schema.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <future>
#include <optional>
#include <vector>

namespace toolkit {
class Clock;
class MessageBoxes;
} // namespace toolkit

namespace program {

// The id the desktop entry, the AppStream metainfo and the icon share.
inline const char* const DesktopId = "org.ziduvo.Ziduvo";

// What the command line asks for.
struct CommandLine {
    enum class Action {
        Run,            // start the window
        ShowHelp,       // print output to stdout and end
        ShowVersion,    // print output to stdout and end
        Refuse,         // print output (what was wrong, then the usage) to stderr and end with 2
        InitPostgresql, // make the tables in the server database register.conf names
        CopyRegisterToPostgresql, // copy Rivodi.mdb and its pictures into that database
    };
    Action action = Action::Run;
    QString dataDir; // --data-dir, empty when not given
    QString output;
};

// Reads the program's arguments (the program's name first). The window system's own options
// (-platform, -style, ...) are let through for it. Every option the program has is declared
// here, in one place.
CommandLine ParseCommandLine(const QStringList& arguments);

// The data folder asked for: --data-dir, else the environment variable ZIDUVO_DATA_DIR, else
// an empty text (the program then picks one itself).
QString RequestedDataFolder(const CommandLine& commandLine);

// Chooses the data folder and makes it ready (laid out on first start). When that fails, the
// assistant is told why with one message box (number and description) and the program must
// end: the result is then an empty text.
QString OpenDataFolder(const QString& requested, const QString& executableFolder,
                       toolkit::MessageBoxes& messageBoxes);

// What the start does with the data folder's register before its window opens.
enum class RegisterAtStart {
    End,     // the program must end: the assistant was told why, or chose to end
    Ready,   // nothing more to do before the window takes input
    ToCheck, // of the program's version: CheckRegister still to run, once the window is drawn
};

// Before the window opens: brings the data folder's register up to the schema version this
// program writes. A Rivodi.mdb of an older version is backed up as it was (a backup kept until
// it is removed by hand, the last copy an older Ziduvo can still read), then migrated; on a
// server the assistant is asked once whether to go on, after being told to take the server's
// own backup first (No leaves the register and ends the program). A register of a newer version
// is refused. A failure is told with one message box (number and description) and leaves the
// register as it was. A register that cannot be read at all is left to its first use to report,
// as ever. A register of the program's version is only read for its version here.
// missing, when given, gets what a server register was found to lack when its version was read
// with it (for CheckRegister), else stays empty.
using MissingAtStart = std::optional<std::vector<store::MissingObject>>;
RegisterAtStart UpgradeRegister(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
                                toolkit::Clock& clock, MissingAtStart* missing = nullptr);

// The shape of the data folder's Rivodi.mdb against the program's own register, the largest part
// of CheckRegister, read on a thread of its own from the moment it is made (nothing for a
// register on a server), so that CheckRegister (given it) finds it read. Waits for it when it
// goes.
class RegisterShapeAhead {
public:
    explicit RegisterShapeAhead(const QString& dataFolder);
    ~RegisterShapeAhead();
    RegisterShapeAhead(const RegisterShapeAhead&) = delete;
    RegisterShapeAhead& operator=(const RegisterShapeAhead&) = delete;
    // What was read, once: its differences, or the failure to read it thrown again.
    std::vector<store::ShapeDifference> take();

private:
    std::future<std::vector<store::ShapeDifference>> m_differences;
};

// A register of the program's version, checked once the window is drawn and before it takes
// input (nothing at start reads the register before). A Rivodi.mdb is checked against the
// program's own register (store/RegisterShape.h): a dog list search index that is missing or
// differs is made anew from the dogs, in one transaction, after a backup of the register as it
// was (never removed by the program); anything else that is missing or differs is told in one
// message box that names it and points to Register, Restore Backup..., and the window stays open
// for that. A server register is asked for the tables and indexes it lacks
// (store::RegisterMissingObjects): a missing search index is made anew, anything else is told,
// pointing to the server's own backup. A failure is told with one message box (number and
// description) and leaves the register as it was. False when the program must end. readAhead,
// when given, is the same register's shape read ahead; missing, what UpgradeRegister found a
// server register to lack (asked again when not given).
bool CheckRegister(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
                   toolkit::Clock& clock, RegisterShapeAhead* readAhead = nullptr,
                   MissingAtStart missing = std::nullopt);

// UpgradeRegister, then CheckRegister when it is due: the register made ready at once. False
// when the program must end.
bool ReadyRegister(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
                   toolkit::Clock& clock);

// Runs InitPostgresql or CopyRegisterToPostgresql on the data folder the command line or the
// environment asks for (else the executable's folder when it holds a register, else the
// per-user one), without a window: prints what was done to stdout and gives 0, or prints the
// failure (then nothing was changed) to stderr and gives 1.
int RunRegisterCommand(const CommandLine& commandLine, const QString& executableFolder);

// The copy's progress written to stream as one line rewritten in place ("Copied 12,500 of
// 100,000 dogs"), ended once every dog is copied, when stream is a terminal; none (an empty
// function) when it is not, so that a log or a pipe gets only the closing sentence.
store::CopyProgress CopyProgressOn(std::FILE* stream);

// The program's icon for its window: the drawing the desktop shows for it, at the size window
// lists and title bars use.
inline constexpr int WindowIconSize = 48;
QIcon ProgramIcon();

} // namespace program
