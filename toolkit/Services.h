#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <memory>

class QPrinter;
class QWidget;

namespace toolkit {

// The program title every message box carries as its caption.
inline const char* const ProgramTitle = "ZIDUVO";

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// Modal message boxes: one text, the program title as caption, no icon; Yes is the default.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual Answer Show(QWidget* owner, const QString& text, Buttons buttons) = 0;
};

// The modal open-file dialog. Returns false when the assistant cancels.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual bool ChooseFile(QWidget* owner, const QString& filter, QString* fileName) = 0;
};

// What the help launcher asks of the help viewer; the numbers are the launcher's own.
enum class HelpCommand : int {
    None = 0,
    Contents = 3, // the document at its start
};

// Shows a help document at its start.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowHelp(QWidget* owner, const QString& helpFile, HelpCommand command) = 0;
};

// The date and time of day, each read on its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate Date() = 0;
    virtual QTime Time() = 0;
};

// The modal save-file dialog, opened on suggested (a full path). Returns false when the
// assistant cancels.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    virtual bool ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter,
                                const QString& suggested, QString* fileName) = 0;
};

// A modal list to pick one row from: a title, the column headings, the rows (each as many
// texts as there are headings) and the caption of the button that accepts. Returns the index
// of the chosen row, or -1 when the assistant cancels.
class RowChooser {
public:
    virtual ~RowChooser() = default;
    virtual int ChooseRow(QWidget* owner, const QString& title, const QStringList& headings,
                          const QVector<QStringList>& rows, const QString& acceptCaption) = 0;
};

// A modal question answered with one line of text: a title, the question and the text offered
// at first. Returns false when the assistant cancels.
class TextAsker {
public:
    virtual ~TextAsker() = default;
    virtual bool AskText(QWidget* owner, const QString& title, const QString& question,
                         const QString& offered, QString* text) = 0;
};

// The modal print dialog over printer: the assistant picks a printer (or a PDF file) and the
// page setup. Returns false when the assistant cancels.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    virtual bool Print(QWidget* owner, QPrinter& printer) = 0;
};

// One backup as the restore dialog lists it.
struct BackupListing {
    QDateTime madeAt;
    qint64 dogs = -1; // -1 when its register cannot be read
    bool automatic = false;
    bool beforeRestore = false; // made by a restore, of the register as it was
    bool future = false;        // dated after now: made while the clock was wrong
};

// A backup's moment as the restore dialog and its question show it: "2026-03-14 09:26:53".
QString BackupMomentText(const QDateTime& madeAt);

// What the assistant did in the restore dialog.
struct BackupChoice {
    enum Kind { Cancelled, Listed, OtherFolder } kind = Cancelled;
    int index = -1; // the chosen listing, for Listed
};

// The dialogs of "Restore Backup...": the list of backups with its "Other Folder..." button,
// and the folder chooser that button leads to.
class BackupChooser {
public:
    virtual ~BackupChooser() = default;
    // Shows the backups in the order given; the assistant picks one, asks for another
    // folder, or cancels.
    virtual BackupChoice ChooseBackup(QWidget* owner, const QVector<BackupListing>& backups) = 0;
    // The folder chooser; returns false when the assistant cancels.
    virtual bool ChooseFolder(QWidget* owner, QString* folder) = 0;
};

// The progress of one long piece of work (rows done of rows to do), with "Cancel". Step is told
// how far the work is and lets the window answer; it gives false once the assistant cancelled.
class Progress {
public:
    virtual ~Progress() = default;
    virtual bool Step(qint64 done, qint64 total) = 0;
};

// Shows the progress of long work over owner, labelled, once it has taken longer than half a
// second; the returned progress lives as long as the work.
class ProgressShower {
public:
    virtual ~ProgressShower() = default;
    virtual std::unique_ptr<Progress> Start(QWidget* owner, const QString& label, qint64 total) = 0;
};

// Where the assistant last left each window (its size and place, as QWidget::saveGeometry gives
// them), kept for the account from one start to the next. Read gives an empty state for a window
// never left.
class WindowPlaces {
public:
    virtual ~WindowPlaces() = default;
    virtual QByteArray Read(const QString& window) = 0;
    virtual void Write(const QString& window, const QByteArray& state) = 0;
};

// Everything outside the window that waits on a person or lies outside the program's
// control. Tests put scripted answers, a set clock and a temporary program folder here.
struct Services {
    MessageBoxes* messageBoxes = nullptr;
    FileChooser* fileChooser = nullptr;
    HelpViewer* helpViewer = nullptr;
    Clock* clock = nullptr;
    QString dataFolder; // without a trailing separator
    // The Register menu's dialogs for recovery, export and printing, and for restoring.
    SaveFileChooser* saveChooser = nullptr;
    RowChooser* rowChooser = nullptr;
    PrintDialog* printDialog = nullptr;
    BackupChooser* backupChooser = nullptr;
    // The progress of long work (reading and writing an import).
    ProgressShower* progress = nullptr;
    // Where the windows were left; none kept when null.
    WindowPlaces* windowPlaces = nullptr;
    // The questions answered with a line of text (the price of a sale put right, a refund).
    TextAsker* textAsker = nullptr;
};

// The real services: Qt's message box, Qt's own file dialogs, a help window, the system clock,
// a list dialog, Qt's print dialog and Qt's own restore dialogs.
class QtMessageBoxes : public MessageBoxes {
public:
    Answer Show(QWidget* owner, const QString& text, Buttons buttons) override;
};

class QtFileChooser : public FileChooser {
public:
    bool ChooseFile(QWidget* owner, const QString& filter, QString* fileName) override;
};

class QtSaveFileChooser : public SaveFileChooser {
public:
    bool ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter,
                        const QString& suggested, QString* fileName) override;
};

class QtTextAsker : public TextAsker {
public:
    bool AskText(QWidget* owner, const QString& title, const QString& question,
                 const QString& offered, QString* text) override;
};

class QtRowChooser : public RowChooser {
public:
    int ChooseRow(QWidget* owner, const QString& title, const QStringList& headings,
                  const QVector<QStringList>& rows, const QString& acceptCaption) override;
};

class QtPrintDialog : public PrintDialog {
public:
    bool Print(QWidget* owner, QPrinter& printer) override;
};

class HelpWindowViewer : public HelpViewer {
public:
    void ShowHelp(QWidget* owner, const QString& helpFile, HelpCommand command) override;
};

// Qt's own dialogs, never the desktop's: a list of backups, and the folder chooser.
class QtBackupChooser : public BackupChooser {
public:
    // The list keeps its size in places (none kept when null).
    explicit QtBackupChooser(WindowPlaces* places = nullptr) : m_places(places) {}
    BackupChoice ChooseBackup(QWidget* owner, const QVector<BackupListing>& backups) override;
    bool ChooseFolder(QWidget* owner, QString* folder) override;

private:
    WindowPlaces* m_places;
};

// Qt's progress dialog, captioned with the program title, window-modal, shown after half a
// second of work.
class QtProgressShower : public ProgressShower {
public:
    std::unique_ptr<Progress> Start(QWidget* owner, const QString& label, qint64 total) override;
};

// The places kept in the account's settings of the program (QSettings: on Linux
// ~/.config/Ziduvo/Ziduvo.conf, or under $XDG_CONFIG_HOME), one key per window.
class SettingsWindowPlaces : public WindowPlaces {
public:
    QByteArray Read(const QString& window) override;
    void Write(const QString& window, const QByteArray& state) override;
};

class SystemClock : public Clock {
public:
    QDate Date() override { return QDate::currentDate(); }
    QTime Time() override { return QTime::currentTime(); }
};

// Turns a filter of the form "description|pattern[|description|pattern...]" into Qt's
// "description (pattern)" entries joined by ";;", showing each pattern once.
QString QtFilterFrom(const QString& filter);

// The program folder as the platform reports it, without a trailing separator.
QString ExecutableFolder();

} // namespace toolkit

namespace toolkit {

// Properties of the running program: its folder and its help file path.
struct AppProperties {
    QString DataFolder; // without a trailing separator
    QString HelpFile;   // the help document the Help command opens
};

} // namespace toolkit
