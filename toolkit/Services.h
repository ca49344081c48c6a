#pragma once

#include <QDate>
#include <QString>
#include <QTime>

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

// Everything outside the window that waits on a person or lies outside the program's
// control. Tests put scripted answers, a set clock and a temporary program folder here.
struct Services {
    MessageBoxes* messageBoxes = nullptr;
    FileChooser* fileChooser = nullptr;
    HelpViewer* helpViewer = nullptr;
    Clock* clock = nullptr;
    QString programFolder; // without a trailing separator
};

// The real services: Qt's message box, Qt's own file dialog, a help window, the system clock.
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
    QString Path;     // the program folder, without a trailing separator
    QString HelpFile; // the help document the Help command opens
};

} // namespace toolkit
