#pragma once

// Test fixtures: scripted answers for everything that waits on a person, a set clock, a
// temporary program folder, and the real Form1 wired to its handlers.

#include "app/Form1.h"
#include "program/Window.h"
#include "toolkit/Controls.h"
#include "toolkit/Services.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

// Records every message box and answers from a queue (Ok, or Yes, when the queue is empty).
class ScriptedMessageBoxes : public toolkit::MessageBoxes {
public:
    struct Shown {
        QString text;
        toolkit::Buttons buttons;
    };
    toolkit::Answer Show(QWidget* owner, const QString& text, toolkit::Buttons buttons) override;

    std::vector<Shown> shown;
    std::deque<toolkit::Answer> answers;
    QStringList texts() const;
};

// Answers the file chooser from a queue: a path, or nullopt for Cancel.
class ScriptedChooser : public toolkit::FileChooser {
public:
    bool ChooseFile(QWidget* owner, const QString& filter, QString* fileName) override;

    std::deque<std::optional<QString>> answers;
    QStringList filters; // the filter of each request
};

// Answers the save-file dialog from a queue: a path, or nullopt for Cancel (also when empty).
class ScriptedSaveChooser : public toolkit::SaveFileChooser {
public:
    struct Request {
        QString title, filter, suggested;
    };
    bool ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter,
                        const QString& suggested, QString* fileName) override;

    std::deque<std::optional<QString>> answers;
    std::vector<Request> requests;
};

// Records every question asked and answers it from a queue: a text, or nullopt for Cancel (also
// when empty).
class ScriptedTextAsker : public toolkit::TextAsker {
public:
    struct Request {
        QString title, question, offered;
    };
    bool AskText(QWidget* owner, const QString& title, const QString& question,
                 const QString& offered, QString* text) override;

    std::deque<std::optional<QString>> answers;
    std::vector<Request> requests;
};

// Records every list shown and answers with the index of a row from a queue (-1, Cancel,
// when empty).
class ScriptedRowChooser : public toolkit::RowChooser {
public:
    struct Request {
        QString title;
        QStringList headings;
        QVector<QStringList> rows;
        QString acceptCaption;
    };
    int ChooseRow(QWidget* owner, const QString& title, const QStringList& headings,
                  const QVector<QStringList>& rows, const QString& acceptCaption) override;

    std::deque<int> answers;
    std::vector<Request> requests;
};

// Accepts the print dialog with printing to a PDF file of its own temporary folder (the n-th
// request prints to pdfPath(n)), or cancels it when cancel is set.
class ScriptedPrintDialog : public toolkit::PrintDialog {
public:
    ScriptedPrintDialog();
    bool Print(QWidget* owner, QPrinter& printer) override;
    QString pdfPath(int n) const;

    bool cancel = false;
    int requests = 0;

private:
    QTemporaryDir m_dir;
};

// Answers the restore dialog from a queue of choices (Cancel when it is empty), and its folder
// chooser from a queue of folders (nullopt, or an empty queue, for Cancel).
class ScriptedBackupChooser : public toolkit::BackupChooser {
public:
    toolkit::BackupChoice ChooseBackup(QWidget* owner,
                                       const QVector<toolkit::BackupListing>& backups) override;
    bool ChooseFolder(QWidget* owner, QString* folder) override;

    std::deque<toolkit::BackupChoice> choices;
    std::deque<std::optional<QString>> folders;
    std::vector<QVector<toolkit::BackupListing>> listings; // what each dialog listed
    int folderRequests = 0;
};

// Records the progress of every piece of long work and cancels it, when told to, once it
// reaches a given row: the way a test presses "Cancel" in the progress dialog.
class ScriptedProgressShower : public toolkit::ProgressShower {
public:
    struct Started {
        QString label;
        qint64 total = 0;
        qint64 lastDone = 0; // the last row the work told of
    };
    std::unique_ptr<toolkit::Progress> Start(QWidget* owner, const QString& label,
                                             qint64 total) override;

    std::vector<Started> started;
    // "Cancel" is pressed in the progress labelled cancelLabel once cancelAt rows are done.
    QString cancelLabel;
    qint64 cancelAt = 0;
};

class RecordingHelpViewer : public toolkit::HelpViewer {
public:
    struct Request {
        QString helpFile;
        toolkit::HelpCommand command;
    };
    void ShowHelp(QWidget* owner, const QString& helpFile, toolkit::HelpCommand command) override;
    std::vector<Request> requests;
};

// Window places kept in memory, as the account's settings would keep them between starts.
class MemoryWindowPlaces : public toolkit::WindowPlaces {
public:
    QByteArray Read(const QString& window) override { return places.value(window); }
    void Write(const QString& window, const QByteArray& state) override {
        places.insert(window, state);
    }
    QHash<QString, QByteArray> places;
};

// A clock set by the test. With step set, every reading moves it on by step milliseconds
// after reading (so a date read and a time read can fall on two sides of midnight).
class FakeClock : public toolkit::Clock {
public:
    QDate Date() override;
    QTime Time() override;
    QDateTime now{QDate(2026, 3, 14), QTime(9, 26, 53)};
    qint64 stepMs = 0;
};

// Where the tests keep their registers: ZIDUVO_TEST_STORE=postgresql runs them on a
// PostgreSQL server the test binary starts for itself; otherwise in Rivodi.mdb.
enum class Store { Sqlite, Postgresql };
Store testStore();
inline bool onServer() {
    return testStore() == Store::Postgresql;
}

// The test binary's own PostgreSQL server (scripts/pg-test-server.sh): started on first use,
// stopped when the binary ends. Every register is a database of its own on it.
class TestServer {
public:
    static TestServer& instance();
    QString host() const { return m_dir.path(); } // the socket folder
    int port() const { return m_port; }
    // A new, empty register: a database with the register's tables; returns its name.
    QString newRegister();
    // A new database without any table; returns its name.
    QString newDatabase();
    void dropDatabase(const QString& name) noexcept;
    // Runs one statement on the database name as the server's superuser; the error text, or
    // the empty text when it went through.
    QString exec(const QString& dbname, const QString& sql);
    // Stops and starts the server again (for tests of a server that goes away).
    void stop();
    void start();
    // Closes every connection to the server and stops it; at the latest when Qt ends.
    void shutDown() noexcept;
    ~TestServer();

private:
    TestServer();
    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_running = false;
    bool m_shutDown = false;
    int m_databases = 0;
};

// A temporary program folder: dogpic/ with the default picture, an empty register and the
// help document, laid out as the build lays out the real one. On the server store the
// register is a fresh database, named by register.conf in the folder.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withRegister = true);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    QString path() const; // native separators, no trailing separator
    QString file(const QString& relative) const;
    QString registerPath() const;
    QString pictureFolder() const { return file(QStringLiteral("dogpic")); }
    // The register's database on the test server; empty on the SQLite store.
    const QString& database() const { return m_database; }
    // Points this folder's register.conf at the database dbname of the test server.
    void useDatabase(const QString& dbname);
    // How failures name the register: its file, or its database on the server.
    QString registerName() const;
    // Takes the register away behind the program's back (the file removed, or the database
    // dropped with its connections cut, as a register that went away); true when it was there.
    bool removeRegister();
    bool registerExists() const;

private:
    QTemporaryDir m_dir;
    QString m_database;
    bool m_ownsDatabase = false;
};

// Writes a small JPEG picture of one colour, for pictures the tests choose.
void writePicture(const QString& path, const QColor& colour, QSize size = QSize(40, 30));
// Writes a JPEG photograph as a phone stores it: its pixels as stored (the left half red, the
// right half blue), with the EXIF orientation tag (1 to 8) that says how to turn it upright.
void writeTurnedPhotograph(const QString& path, int orientation, QSize stored);
// Writes a true-colour PNG picture of one colour, row by row, so that a picture of any size
// (a 12,000 x 12,000 photograph) is made without holding its pixels; it compresses small.
void writeLargePicture(const QString& path, const QColor& colour, QSize size);

// The real window, wired to every handler by the program's own wiring, on a temporary program
// folder and scripted services.
struct Harness {
    explicit Harness(bool withRegister = true);
    ~Harness();

    ScriptedMessageBoxes messageBoxes;
    ScriptedChooser chooser;
    RecordingHelpViewer help;
    ScriptedSaveChooser saveChooser;
    ScriptedRowChooser rowChooser;
    ScriptedTextAsker textAsker;
    ScriptedPrintDialog printDialog;
    FakeClock clock;
    ScriptedBackupChooser backupChooser;
    ScriptedProgressShower progress;
    MemoryWindowPlaces windowPlaces;
    ProgramFolder folder;
    toolkit::Services services;
    std::unique_ptr<program::Window> window;
    Form1* form = nullptr;                // the window's
    entry::EntryHandler* entry = nullptr; // its entry handler
};

// One dog as the tests write it with the table directly: columns 1 to 14; unsold, so its
// sale column holds the empty text.
using DogRow = std::array<QString, 15>;
DogRow sampleDog(const QString& name, const QString& picture = QStringLiteral("rex.jpg"));
// Appends dogs with the register's own table operations; returns their file numbers.
std::vector<qint64> addDogs(const QString& dataFolder, const std::vector<DogRow>& dogs);
// Removes a dog behind the window's back, with the register's own table operations.
void removeDog(const QString& dataFolder, qint64 fileNumber);
// Lays out in the folder (made without a register) a register as the program left it before
// schema versions were kept (version 1): the fixture file records/fixtures/version1.mdb, made by
// that program, or on the test server the tables --init-postgresql made then, holding the same
// dogs (Rex, Bella sold, Olafur), one deleted dog (Max, file number 3) and two pictures.
void layOutVersion1Register(ProgramFolder& folder, Store store = testStore());
// Reads every row of the register with a separate connection, in file-number order. The
// register is the file at registerPath, or the server database its folder's register.conf names.
std::vector<std::vector<QVariant>> readRegister(const QString& registerPath);

// Every row a query gives on the register, read with a separate connection.
std::vector<std::vector<QVariant>> readRows(const QString& registerPath, const QString& sql);
// Runs statements on the register behind the window's back, with a separate connection.
void runOnRegister(const QString& registerPath, const QString& sql);
// Whether the register has a table of that name.
bool hasTable(const QString& registerPath, const QString& table);

// Every row of the register as one line of text, cells joined by '|', no value as "<null>".
QStringList registerLines(const QString& registerPath);
// The entries of a list box, top to bottom.
QStringList entriesOf(const toolkit::ListBox* list);

// A file's bytes, to show it was left exactly as it was.
QByteArray fileBytes(const QString& path);
// The names in a folder, hidden ones included, sorted.
QStringList folderEntries(const QString& path);

} // namespace testing_support
