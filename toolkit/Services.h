#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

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

// Shows a help document at its start.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowHelp(QWidget* owner, const QString& helpFile, int command) = 0;
};

// The date and time of day, each read on its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate Date() = 0;
    virtual QTime Time() = 0;
};

// One backup as the restore dialog lists it.
struct BackupListing {
    QDateTime madeAt;
    qint64 dogs = -1; // -1 when its register cannot be read
    bool automatic = false;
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

// Everything outside the window that waits on a person or lies outside the program's
// control. Tests put scripted answers, a set clock and a temporary program folder here.
struct Services {
    MessageBoxes* messageBoxes = nullptr;
    FileChooser* fileChooser = nullptr;
    HelpViewer* helpViewer = nullptr;
    Clock* clock = nullptr;
    QString programFolder; // without a trailing separator
    BackupChooser* backupChooser = nullptr;
};

// The real services: Qt's message box, Qt's own file dialog, a help window, the system clock,
// Qt's own restore dialogs.
class QtMessageBoxes : public MessageBoxes {
public:
    Answer Show(QWidget* owner, const QString& text, Buttons buttons) override;
};

class QtFileChooser : public FileChooser {
public:
    bool ChooseFile(QWidget* owner, const QString& filter, QString* fileName) override;
};

class HelpWindowViewer : public HelpViewer {
public:
    void ShowHelp(QWidget* owner, const QString& helpFile, int command) override;
};

// Qt's own dialogs, never the desktop's: a list of backups, and the folder chooser.
class QtBackupChooser : public BackupChooser {
public:
    BackupChoice ChooseBackup(QWidget* owner, const QVector<BackupListing>& backups) override;
    bool ChooseFolder(QWidget* owner, QString* folder) override;
};

class SystemClock : public Clock {
public:
    QDate Date() override { return QDate::currentDate(); }
    QTime Time() override { return QTime::currentTime(); }
};

// Turns a filter of the form "description|pattern[|description|pattern...]" into Qt's
// "description (pattern)" entries joined by ";;".
QString QtFilterFrom(const QString& filter);

// The program folder as the platform reports it, without a trailing separator.
QString ExecutableFolder();

} // namespace toolkit

namespace toolkit {

// Properties of the running program: its folder and its help file path.
struct AppProperties {
    QString Path;     // the program folder, without a trailing separator
    QString HelpFile; // the help document the Help command opens
};

} // namespace toolkit
