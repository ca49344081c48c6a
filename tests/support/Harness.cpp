#include "support/Harness.h"

#include "browse/Browse.h"
#include "entry/Entry.h"
#include "records/DogTable.h"
#include "register/Backup.h"
#include "register/Output.h"
#include "sale/Sale.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <stdexcept>

namespace testing_support {

toolkit::Answer ScriptedMessageBoxes::Show(QWidget*, const QString& text,
                                           toolkit::Buttons buttons) {
    shown.push_back({text, buttons});
    if (!answers.empty()) {
        const toolkit::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == toolkit::Buttons::Ok ? toolkit::Answer::Ok : toolkit::Answer::Yes;
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList list;
    for (const Shown& s : shown) {
        list << s.text;
    }
    return list;
}

namespace {

// The next scripted answer of a file or folder dialog into path; false for Cancel (nullopt,
// or no answer left).
bool takeAnswer(std::deque<std::optional<QString>>& answers, QString* path) {
    if (answers.empty()) {
        return false;
    }
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    if (!answer) {
        return false;
    }
    *path = *answer;
    return true;
}

} // namespace

bool ScriptedChooser::ChooseFile(QWidget*, const QString& filter, QString* fileName) {
    filters << filter;
    return takeAnswer(answers, fileName);
}

bool ScriptedSaveChooser::ChooseSaveFile(QWidget*, const QString& title, const QString& filter,
                                         const QString& suggested, QString* fileName) {
    requests.push_back({title, filter, suggested});
    return takeAnswer(answers, fileName);
}

int ScriptedRowChooser::ChooseRow(QWidget*, const QString& title, const QStringList& headings,
                                  const QVector<QStringList>& rows, const QString& acceptCaption) {
    requests.push_back({title, headings, rows, acceptCaption});
    if (answers.empty()) {
        return -1;
    }
    const int a = answers.front();
    answers.pop_front();
    return a;
}

ScriptedPrintDialog::ScriptedPrintDialog() {
    if (!m_dir.isValid()) {
        throw std::runtime_error("no temporary folder for printing");
    }
}

QString ScriptedPrintDialog::pdfPath(int n) const {
    return m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(n));
}

bool ScriptedPrintDialog::Print(QWidget*, QPrinter& printer) {
    const int n = requests++;
    if (cancel) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath(n));
    return true;
}

toolkit::BackupChoice
ScriptedBackupChooser::ChooseBackup(QWidget*, const QVector<toolkit::BackupListing>& backups) {
    listings.push_back(backups);
    if (choices.empty()) {
        return {};
    }
    const toolkit::BackupChoice c = choices.front();
    choices.pop_front();
    return c;
}

bool ScriptedBackupChooser::ChooseFolder(QWidget*, QString* folder) {
    ++folderRequests;
    return takeAnswer(folders, folder);
}

void RecordingHelpViewer::ShowHelp(QWidget*, const QString& helpFile,
                                   toolkit::HelpCommand command) {
    requests.push_back({helpFile, command});
}

QDate FakeClock::Date() {
    const QDate d = now.date();
    now = now.addMSecs(stepMs);
    return d;
}

QTime FakeClock::Time() {
    const QTime t = now.time();
    now = now.addMSecs(stepMs);
    return t;
}

void writePicture(const QString& path, const QColor& colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "JPG")) {
        throw std::runtime_error("cannot write test picture " + path.toStdString());
    }
}

namespace {

// Writes the rows of a one-colour RGB picture through libpng; false when anything fails.
bool writePngRows(std::FILE* file, const QColor& colour, QSize size) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(std::size_t(size.width()) * 3);
    for (std::size_t x = 0; x < std::size_t(size.width()); ++x) {
        row[3 * x] = png_byte(colour.red());
        row[3 * x + 1] = png_byte(colour.green());
        row[3 * x + 2] = png_byte(colour.blue());
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Every row equals the one above it: the "up" filter turns it into zeros.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < size.height(); ++y) {
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void writeLargePicture(const QString& path, const QColor& colour, QSize size) {
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    const bool written = file && writePngRows(file, colour, size);
    if (!file || std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write test picture " + path.toStdString());
    }
}

ProgramFolder::ProgramFolder(bool withRegister) {
    if (!m_dir.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("dogpic"));
    writePicture(file(QStringLiteral("dogpic/snoopy.jpg")), QColor(250, 250, 250));
    QFile help(file(QStringLiteral("zezezereze.html")));
    if (help.open(QIODevice::WriteOnly)) {
        help.write("<html><body><h1>Help</h1></body></html>");
    }
    if (withRegister) {
        records::CreateRegister(registerPath());
    }
}

QString ProgramFolder::path() const {
    return QDir::toNativeSeparators(m_dir.path());
}

QString ProgramFolder::file(const QString& relative) const {
    return QDir::toNativeSeparators(m_dir.filePath(relative));
}

QString ProgramFolder::registerPath() const {
    return records::RegisterPath(path());
}

Harness::Harness(bool withRegister) : folder(withRegister) {
    services = toolkit::Services{&messageBoxes, &chooser, &help, &clock, folder.path()};
    services.saveChooser = &saveChooser;
    services.rowChooser = &rowChooser;
    services.printDialog = &printDialog;
    services.backupChooser = &backupChooser;
    form = std::make_unique<Form1>(services);
    form->Timer1->stop(); // tests tick the clock themselves
    entry::Connect(*form, module);
    browse::Connect(*form, module);
    sale::Connect(*form, module);
    reg::ConnectOutput(*form, module);
    reg::ConnectBackups(*form, module);
}

Harness::~Harness() = default;

DogRow sampleDog(const QString& name, const QString& picture) {
    DogRow row;
    row[1] = name;
    row[2] = QStringLiteral("45cm");
    row[3] = QStringLiteral("12kg");
    row[4] = QStringLiteral("300");
    row[5] = QStringLiteral("Friendly with children.\nLikes long walks.");
    row[6] = picture;
    row[7] = QStringLiteral("MEDIUM-DOG");
    row[8] = QStringLiteral("3year old");
    row[9] = QStringLiteral("Dalmatian");
    row[10] = QStringLiteral("Family-dog");
    row[11] = QStringLiteral("England");
    row[12] = QStringLiteral("3/14/26");
    row[13] = QStringLiteral("9:26:53 AM");
    row[14] = QStringLiteral("");
    return row;
}

std::vector<qint64> addDogs(const QString& programFolder, const std::vector<DogRow>& dogs) {
    std::vector<qint64> numbers;
    records::DogTable table;
    table.Open(programFolder);
    for (const DogRow& dog : dogs) {
        table.AddNew();
        for (int i = 1; i <= 14; ++i) {
            table.SetField(i, dog[std::size_t(i)]);
        }
        table.Update();
        numbers.push_back(table.Field(0).toLongLong());
    }
    table.Close();
    return numbers;
}

void removeDog(const QString& programFolder, qint64 fileNumber) {
    records::DogTable table;
    table.Open(programFolder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog to remove");
    }
    table.Delete();
    table.Close();
}

QStringList registerLines(const QString& registerPath) {
    QStringList lines;
    for (const std::vector<QVariant>& row : readRegister(registerPath)) {
        QStringList cells;
        for (const QVariant& v : row) {
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList entriesOf(const toolkit::ListBox* list) {
    QStringList entries;
    for (int i = 0; i < list->ListCount(); ++i) {
        entries << list->List(i);
    }
    return entries;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList folderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

std::vector<std::vector<QVariant>> readRows(const QString& registerPath, const QString& sql) {
    std::vector<std::vector<QVariant>> rows;
    const QString name = QStringLiteral("test-rows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(registerPath);
        if (!db.open()) {
            throw std::runtime_error("cannot open register for reading");
        }
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            throw std::runtime_error("cannot read register: " + sql.toStdString());
        }
        while (q.next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < q.record().count(); ++i) {
                row.push_back(q.value(i));
            }
            rows.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void runOnRegister(const QString& registerPath, const QString& sql) {
    const QString name = QStringLiteral("test-writer");
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(registerPath);
        if (!db.open()) {
            failure = QStringLiteral("cannot open register for writing");
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                failure = q.lastError().text();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty()) {
        throw std::runtime_error("cannot run " + sql.toStdString() + ": " + failure.toStdString());
    }
}

bool hasTable(const QString& registerPath, const QString& table) {
    return !readRows(registerPath,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='%1'")
                         .arg(table))
                .empty();
}

std::vector<std::vector<QVariant>> readRegister(const QString& registerPath) {
    std::vector<std::vector<QVariant>> rows;
    const QString name = QStringLiteral("test-reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(registerPath);
        if (!db.open()) {
            throw std::runtime_error("cannot open register for reading");
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM dogdata ORDER BY 1"))) {
            throw std::runtime_error("cannot read register");
        }
        while (q.next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < q.record().count(); ++i) {
                row.push_back(q.value(i));
            }
            rows.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace testing_support
