#include "support/Harness.h"

#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/PostgresAdmin.h"
#include "store/RegisterConf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <png.h>
#include <stdexcept>

namespace testing_support {

// Records every box shown, then returns the next queued answer. With the queue empty it answers Ok
// for an Ok-only box and Yes for anything else, so a question the test did not script is answered
// yes.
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

// The text of each box shown, in the order the boxes were shown.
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
    // Copied out before pop_front, because the reference front() returns would dangle once the
    // element is popped.
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    if (!answer) {
        return false;
    }
    *path = *answer;
    return true;
}

} // namespace

// The filter is recorded even when the answer is Cancel, so a test can check what was offered
// either way.
bool ScriptedChooser::ChooseFile(QWidget*, const QString& filter, QString* fileName) {
    filters << filter;
    return takeAnswer(answers, fileName);
}

bool ScriptedSaveChooser::ChooseSaveFile(QWidget*, const QString& title, const QString& filter,
                                         const QString& suggested, QString* fileName) {
    requests.push_back({title, filter, suggested});
    return takeAnswer(answers, fileName);
}

bool ScriptedTextAsker::AskText(QWidget*, const QString& title, const QString& question,
                                const QString& offered, QString* text) {
    requests.push_back({title, question, offered});
    return takeAnswer(answers, text);
}

// Returns queued answers as they stand, without checking them against the number of rows, and -1
// once the queue is empty.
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

// pdfPath needs the folder, so a dialog without one cannot be made at all.
ScriptedPrintDialog::ScriptedPrintDialog() {
    if (!m_dir.isValid()) {
        throw std::runtime_error("no temporary folder for printing");
    }
}

// For example, n = 2 gives printed-2.pdf inside the dialog's own temporary folder.
QString ScriptedPrintDialog::pdfPath(int n) const {
    return m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(n));
}

bool ScriptedPrintDialog::Print(QWidget*, QPrinter& printer) {
    // The number is taken before cancel is checked, so cancelled requests are counted too. The
    // n-th request (from 0) that goes through writes printed-n.pdf; for example, the second
    // request writes printed-1.pdf.
    const int n = requests++;
    if (cancel) {
        return false;
    }
    // The printer writes a PDF file into the temporary folder, so printed pages can be read back
    // without a printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath(n));
    return true;
}

// Keeps each list of backups offered; once the choices run out it returns a default-constructed
// BackupChoice.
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
    // Counted even when the answer is Cancel.
    ++folderRequests;
    return takeAnswer(folders, folder);
}

void RecordingHelpViewer::ShowHelp(QWidget*, const QString& helpFile,
                                   toolkit::HelpCommand command) {
    requests.push_back({helpFile, command});
}

// Each reading returns the current moment and then moves it on by stepMs. With stepMs = 1000, a
// Date() followed by a Time() reads moments one second apart.
QDate FakeClock::Date() {
    const QDate d = now.date();
    now = now.addMSecs(stepMs);
    return d;
}

// Advances the same shared moment as Date().
QTime FakeClock::Time() {
    const QTime t = now.time();
    now = now.addMSecs(stepMs);
    return t;
}

// A single-colour JPG of the given size; throws when Qt cannot save it.
void writePicture(const QString& path, const QColor& colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "JPG")) {
        throw std::runtime_error("cannot write test picture " + path.toStdString());
    }
}

// A JPG whose left half (columns below width / 2; for width 5 that is columns 0 and 1) is red and
// the rest blue. It carries an Exif orientation tag, so a reader that applies the tag turns the
// halves to a different side.
void writeTurnedPhotograph(const QString& path, int orientation, QSize stored) {
    QImage image(stored, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width() / 2; ++x) {
            image.setPixelColor(x, y, Qt::red);
        }
    }
    // Encoded in memory first so the Exif segment can be spliced in before the file is written.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 95)) {
        throw std::runtime_error("cannot make test photograph " + path.toStdString());
    }
    // An APP1 segment right after the start of the image: "Exif", then a big-endian TIFF
    // header whose first directory has one entry, the orientation (tag 0x0112, one SHORT).
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0", 32);
    // Sets the byte of the entry's value that carries the orientation; char() keeps only the low
    // eight bits of the argument.
    exif[25] = char(orientation);
    // A JPEG segment length counts its own two length bytes: 32 bytes of Exif data give 34,
    // written as 0x00 0x22.
    const int length = int(exif.size()) + 2;
    const QByteArray segment =
        QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + exif;
    // Position 2 is just after the two-byte start-of-image marker, where the segment has to go.
    jpeg.insert(2, segment);
    QFile file(path);
    // A short write counts as a failure, the same as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
        throw std::runtime_error("cannot write test photograph " + path.toStdString());
    }
}

namespace {

// Writes the rows of a one-colour RGB picture through libpng; false when anything fails.
bool writePngRows(std::FILE* file, const QColor& colour, QSize size) {
    // Either allocation failing ends here with false.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // One row of 8-bit R, G, B triples, built once and written for every line. For example, width
    // 4 gives 12 bytes.
    std::vector<png_byte> row(std::size_t(size.width()) * 3);
    for (std::size_t x = 0; x < std::size_t(size.width()); ++x) {
        row[3 * x] = png_byte(colour.red());
        row[3 * x + 1] = png_byte(colour.green());
        row[3 * x + 2] = png_byte(colour.blue());
    }
    // libpng reports a failure by jumping back here; both structs are freed and false is returned.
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
    // Finishes the image stream; the caller closes the file.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// Read from the environment on the first call only. Exactly "postgresql" selects the server; any
// other value, or none, selects SQLite.
Store testStore() {
    static const Store store =
        qEnvironmentVariable("ZIDUVO_TEST_STORE") == QLatin1String("postgresql") ? Store::Postgresql
                                                                                 : Store::Sqlite;
    return store;
}

// Created on first use, and creating it starts the server.
TestServer& TestServer::instance() {
    static TestServer server;
    return server;
}

namespace {

// Connections to the server are closed and the server stopped while Qt is still there.
void stopTestServer() {
    // Registered with qAddPostRoutine, so it runs while QCoreApplication is being destroyed,
    // before static destructors.
    TestServer::instance().shutDown();
}

} // namespace

// Writes through stdio and libpng. The file is closed even when writing failed, and a failed
// fclose also counts as a failure; any of these throws with the path.
void writeLargePicture(const QString& path, const QColor& colour, QSize size) {
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    const bool written = file && writePngRows(file, colour, size);
    if (!file || std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write test picture " + path.toStdString());
    }
}

// Runs at most once. It closes the program's idle connections, then this class's own
// "test-server-" connections, then stops the server. The destructor skips its own stop once this
// has run.
void TestServer::shutDown() noexcept {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    store::CloseIdleConnections();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String("test-server-"))) {
            {
                // Scoped so no handle is left when removeDatabase runs, since Qt expects a
                // connection to be unused when it is removed.
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
    stop();
}

TestServer::TestServer() {
    if (!m_dir.isValid()) {
        throw std::runtime_error("no temporary folder for the test server");
    }
    qAddPostRoutine(stopTestServer);
    // A port of its own per binary; the socket lives in the private folder in any case.
    m_port = 20000 + int(QCoreApplication::applicationPid() % 20000);
    start();
}

// Runs the server script with start, or with restart once the server has run, passing the folder,
// the port and this process's id. It throws with the script's error output if the script fails or
// takes longer than two minutes.
void TestServer::start() {
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(ZIDUVO_PG_TEST_SERVER),
                  m_running ? QStringLiteral("restart") : QStringLiteral("start"), m_dir.path(),
                  QString::number(m_port), QString::number(QCoreApplication::applicationPid())});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        throw std::runtime_error("the test PostgreSQL server did not start: " +
                                 script.readAllStandardError().toStdString());
    }
    m_running = true;
}

// The folder is quoted for the shell. std::system waits for the script, and its result is ignored.
void TestServer::stop() {
    std::system(QStringLiteral("bash '%1' stop '%2'")
                    .arg(QStringLiteral(ZIDUVO_PG_TEST_SERVER), m_dir.path())
                    .toLocal8Bit()
                    .constData());
}

TestServer::~TestServer() {
    if (!m_shutDown) {
        stop();
    }
}

// Keeps one named connection per database ("test-server-" plus the database name), made on first
// use and reused. It connects through the socket folder host() as postgres, and returns an empty
// string on success or the error text otherwise.
QString TestServer::exec(const QString& dbname, const QString& sql) {
    const QString name = QStringLiteral("test-server-") + dbname;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(host());
        db.setPort(m_port);
        db.setDatabaseName(dbname);
        db.setUserName(QStringLiteral("postgres"));
    }
    if (!db.isOpen() && !db.open()) {
        return db.lastError().text();
    }
    QSqlQuery query(db);
    if (query.exec(sql)) {
        return QString();
    }
    const QString why = query.lastError().text();
    // When even SELECT 1 fails, the connection itself is broken, as after a restart, so it is
    // closed and the next exec reopens it. A statement that fails only on its own SQL keeps the
    // connection.
    if (!query.exec(QStringLiteral("SELECT 1"))) {
        db.close(); // cut off (a restarted server): the next statement connects again
    }
    return why;
}

// Names are register_1, register_2 and so on, from a counter shared with newRegister, so they do
// not repeat within one process. template0 gives an empty database.
QString TestServer::newDatabase() {
    const QString name = QStringLiteral("register_%1").arg(++m_databases);
    const QString error = exec(QStringLiteral("postgres"),
                               QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
    if (!error.isEmpty()) {
        throw std::runtime_error("cannot make a test database: " + error.toStdString());
    }
    return name;
}

QString TestServer::newRegister() {
    // The template is built only on the first call: a database is set up as a register through a
    // throwaway register.conf. The idle connections are then closed, because PostgreSQL refuses to
    // copy a template that other sessions are connected to.
    static const QString templateName = [this] {
        const QString name = newDatabase();
        QTemporaryDir folder;
        store::WriteRegisterConf(
            folder.path(),
            store::ServerSettings{host(), m_port, name, QStringLiteral("postgres"), QString()});
        store::InitPostgresRegister(folder.path());
        store::CloseIdleConnections();
        return name;
    }();
    // Each register after that is a copy of the template, named from the same counter.
    const QString name = QStringLiteral("register_%1").arg(++m_databases);
    const QString error =
        exec(QStringLiteral("postgres"),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName));
    if (!error.isEmpty()) {
        throw std::runtime_error("cannot make a test register: " + error.toStdString());
    }
    return name;
}

// Removes this class's connection to the database first, then WITH (FORCE) ends any other sessions
// on it. Errors are ignored, as noexcept requires.
void TestServer::dropDatabase(const QString& name) noexcept {
    const QString connection = QStringLiteral("test-server-") + name;
    if (QSqlDatabase::contains(connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    exec(QStringLiteral("postgres"),
         QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// Points the folder's register.conf at dbname. A database the folder owned is dropped when it
// switches to a different one, after the program's idle connections are closed. The new database
// is not owned unless the caller marks it.
void ProgramFolder::useDatabase(const QString& dbname) {
    TestServer& server = TestServer::instance();
    if (m_ownsDatabase && dbname != m_database) {
        store::CloseIdleConnections();
        server.dropDatabase(m_database);
        m_ownsDatabase = false;
    }
    store::WriteRegisterConf(m_dir.path(),
                             store::ServerSettings{server.host(), server.port(), dbname,
                                                   QStringLiteral("postgres"), QString()});
    m_database = dbname;
}

// The database name for a server register, otherwise the path of the register file.
QString ProgramFolder::registerName() const {
    return m_database.isEmpty() ? registerPath() : m_database;
}

// For a server register, returns false when the database is already gone, and otherwise reports
// whether the drop made it unreachable.
bool ProgramFolder::removeRegister() {
    if (m_database.isEmpty()) {
        return QFile::remove(registerPath());
    }
    if (!registerExists()) {
        return false;
    }
    TestServer::instance().dropDatabase(m_database);
    return !registerExists();
}

// A server register counts as present when a connection to it can run SELECT 1.
bool ProgramFolder::registerExists() const {
    if (m_database.isEmpty()) {
        return QFileInfo::exists(registerPath());
    }
    return TestServer::instance().exec(m_database, QStringLiteral("SELECT 1")).isEmpty();
}

ProgramFolder::~ProgramFolder() {
    if (m_ownsDatabase) {
        store::CloseIdleConnections();
        TestServer::instance().dropDatabase(m_database);
    }
}

// Each folder holds dogpic/snoopy.jpg in near-white and a small help page; a failure to write the
// page is ignored. The register, when one is asked for, is a fresh server database or a new SQLite
// file, depending on onServer().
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
        if (onServer()) {
            useDatabase(TestServer::instance().newRegister());
            // Owned only from here on, so the destructor and a later useDatabase will drop it.
            m_ownsDatabase = true;
        } else {
            records::CreateRegister(registerPath());
        }
    }
}

QString ProgramFolder::path() const {
    return QDir::toNativeSeparators(m_dir.path());
}

namespace {

// Holds an index into the shower's started list rather than a reference to its entry, so the entry
// can still be found after later Start calls add more.
class ScriptedProgress : public toolkit::Progress {
public:
    ScriptedProgress(ScriptedProgressShower& shower, std::size_t index)
        : m_shower(shower), m_index(index) {}
    // Keeps the last done value, and keeps total only when it is positive, so a Step with total 0
    // leaves the earlier total. It cancels once the label matches cancelLabel and done reaches
    // cancelAt; with cancelAt = 3, steps 1 and 2 go on and step 3 cancels.
    bool Step(qint64 done, qint64 total) override {
        ScriptedProgressShower::Started& started = m_shower.started[m_index];
        started.lastDone = done;
        if (total > 0) {
            started.total = total;
        }
        return !(started.label == m_shower.cancelLabel && done >= m_shower.cancelAt);
    }

private:
    ScriptedProgressShower& m_shower;
    std::size_t m_index;
};

} // namespace

// Each run gets an entry with done set to 0; its Progress then updates that entry.
std::unique_ptr<toolkit::Progress> ScriptedProgressShower::Start(QWidget*, const QString& label,
                                                                 qint64 total) {
    started.push_back({label, total, 0});
    return std::make_unique<ScriptedProgress>(*this, started.size() - 1);
}

QString ProgramFolder::file(const QString& relative) const {
    return QDir::toNativeSeparators(m_dir.filePath(relative));
}

QString ProgramFolder::registerPath() const {
    return store::RegisterPath(path());
}

Harness::Harness(bool withRegister) : folder(withRegister) {
    services = toolkit::Services{&messageBoxes, &chooser, &help, &clock, folder.path()};
    services.saveChooser = &saveChooser;
    services.rowChooser = &rowChooser;
    services.textAsker = &textAsker;
    services.printDialog = &printDialog;
    services.backupChooser = &backupChooser;
    services.progress = &progress;
    services.windowPlaces = &windowPlaces;
    window = std::make_unique<program::Window>(services);
    form = &window->form;
    entry = &*window->entry;
    form->clockTimer().stop(); // tests tick the clock themselves
}

Harness::~Harness() = default;

// Index 0 is left empty, for the file number the table assigns; fields 1 to 14 are filled, and the
// sale price is empty.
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

// Adds the dogs in order and returns the file number each one got, read from field 0 after Update.
std::vector<qint64> addDogs(const QString& dataFolder, const std::vector<DogRow>& dogs) {
    std::vector<qint64> numbers;
    records::DogTable table;
    table.Open(dataFolder);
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

// Throws when no dog has that file number.
void removeDog(const QString& dataFolder, qint64 fileNumber) {
    records::DogTable table;
    table.Open(dataFolder);
    if (!table.MoveToFileNumber(fileNumber)) {
        throw std::runtime_error("no such dog to remove");
    }
    table.Delete();
    table.Close();
}

// One line per register row, its values joined with '|' and nulls shown as <null>. For example, a
// row holding 1, Rex and a null gives "1|Rex|<null>".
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

// Returns a marker instead of throwing, so a comparison on an unreadable file fails and shows the
// marker.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden entries are included, . and .. are left out, and the names are sorted.
QStringList folderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

namespace {

// Every row a query gives, each as its column values.
std::vector<std::vector<QVariant>> rowsOf(QSqlDatabase db, const QString& sql) {
    // Throws with the SQL text when the query fails.
    std::vector<std::vector<QVariant>> rows;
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
    return rows;
}

} // namespace
namespace {

// Runs work on a connection of its own to the server register of the folder the register path
// lies in; false, without running it, when the folder keeps its register in Rivodi.mdb.
bool onServerRegister(const QString& registerPath, const std::function<void(QSqlDatabase)>& work) {
    // The connection is borrowed from the engine and handed back by the scope guard, even when
    // work throws.
    const QString folder = QFileInfo(registerPath).absolutePath();
    if (!store::ReadRegisterConf(folder)) {
        return false;
    }
    const auto engine = store::EngineFor(folder);
    const QString connection = engine->acquire();
    const auto release = qScopeGuard([&] { engine->release(connection); });
    work(QSqlDatabase::database(connection, false));
    return true;
}

} // namespace

std::vector<std::vector<QVariant>> readRows(const QString& registerPath, const QString& sql) {
    std::vector<std::vector<QVariant>> rows;
    // A server register is read through the engine; otherwise the register is opened as a SQLite
    // file under a connection of its own.
    if (onServerRegister(registerPath, [&](QSqlDatabase db) { rows = rowsOf(db, sql); })) {
        return rows;
    }
    const QString name = QStringLiteral("test-rows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(registerPath);
        if (!db.open()) {
            throw std::runtime_error("cannot open register for reading");
        }
        rows = rowsOf(db, sql);
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void runOnRegister(const QString& registerPath, const QString& sql) {
    const QString name = QStringLiteral("test-writer");
    // The error is kept and thrown only after the SQLite connection is removed, so a failing
    // statement does not leave the connection registered.
    QString failure;
    const bool served = onServerRegister(registerPath, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            failure = q.lastError().text();
        }
    });
    if (!served) {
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
    // register.conf decides the store. On the server, to_regclass is NULL for a table that does
    // not exist; in SQLite, the table is looked up in sqlite_master.
    if (store::ReadRegisterConf(QFileInfo(registerPath).absolutePath())) {
        return readRows(registerPath,
                        QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(table))
            .front()
            .front()
            .toBool();
    }
    return !readRows(registerPath,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='%1'")
                         .arg(table))
                .empty();
}

namespace {

// A server register as the program laid it out before versions were kept: the statements
// --init-postgresql ran then, and the dogs of the fixture file.
const char* const Version1ServerSchema[] = {
    "CREATE TABLE dogdata ("
    " file_num BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " dog_name TEXT, height TEXT, weight TEXT, buy_cost TEXT, description TEXT,"
    " picture TEXT, size_class TEXT, age TEXT, breed TEXT, kind TEXT, country TEXT,"
    " entry_date TEXT, entry_time TEXT, sale_price TEXT)",
    "CREATE TABLE dogpictures ("
    " name TEXT PRIMARY KEY, bytes BYTEA NOT NULL, hash TEXT NOT NULL)",
    "CREATE TABLE deleted_dogs ("
    " file_num BIGINT,"
    " dog_name TEXT, height TEXT, weight TEXT, buy_cost TEXT, description TEXT,"
    " picture TEXT, size_class TEXT, age TEXT, breed TEXT, kind TEXT, country TEXT,"
    " entry_date TEXT, entry_time TEXT, sale_price TEXT,"
    " deleted_at TEXT NOT NULL,"
    " archive_id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY)",
    "CREATE INDEX dogdata_dog_name ON dogdata (dog_name)",
};

void serverStatement(const QString& database, const QString& sql) {
    const QString error = TestServer::instance().exec(database, sql);
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString() + " in " + sql.toStdString());
    }
}

} // namespace

// For SQLite, the fixture file is copied in and made readable and writable by its owner. For the
// server, the old layout is built in a new database that the folder does not own, so its
// destructor leaves it in place.
void layOutVersion1Register(ProgramFolder& folder, Store store) {
    if (store == Store::Sqlite) {
        const QString fixture = QStringLiteral(ZIDUVO_FIXTURES "/version1.mdb");
        if (!QFile::copy(fixture, folder.registerPath()) ||
            !QFile::setPermissions(folder.registerPath(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            throw std::runtime_error("cannot copy the version-1 register");
        }
        return;
    }
    const QString database = TestServer::instance().newDatabase();
    folder.useDatabase(database);
    for (const char* statement : Version1ServerSchema) {
        serverStatement(database, QString::fromLatin1(statement));
    }
    // %1 is the picture and %2 the sale price. E'' turns \n into a newline, matching the
    // description in sampleDog.
    const QString dog =
        QStringLiteral("'45cm','12kg','300',E'Friendly with children.\\nLikes long walks.',"
                       "'%1','MEDIUM-DOG','3year old','Dalmatian','Family-dog','England',"
                       "'3/14/26','9:26:53 AM','%2'");
    const QString columns = QStringLiteral(
        "dog_name,height,weight,buy_cost,description,picture,size_class,age,breed,kind,country,"
        "entry_date,entry_time,sale_price");
    // On a new table the identity gives Rex 1, Bella 2, Max 3 and Ólafur 4; only Bella has a sale
    // price.
    serverStatement(database,
                    QStringLiteral("INSERT INTO dogdata (%1) VALUES ('Rex',%2),('Bella',%3),"
                                   "('Max',%4),('Ólafur',%5)")
                        .arg(columns, dog.arg("rex.jpg", ""), dog.arg("bella.jpg", "450"),
                             dog.arg("max.jpg", ""), dog.arg("snoopy.jpg", "")));
    // Max (file number 3) is archived with a fixed deleted_at before being deleted below.
    serverStatement(database,
                    QStringLiteral("INSERT INTO deleted_dogs (file_num,%1,deleted_at) SELECT "
                                   "file_num,%1,'2026-03-14T10:00:05.250Z' FROM dogdata WHERE "
                                   "file_num = 3")
                        .arg(columns));
    serverStatement(database, QStringLiteral("DELETE FROM dogdata WHERE file_num = 3"));
    // Two pictures with short bytea values and hashes.
    serverStatement(database, QStringLiteral("INSERT INTO dogpictures VALUES ('rex.jpg', "
                                             "'\\x0102ff'::bytea, 'a1b2'), ('snoopy.jpg', "
                                             "'\\xffd8'::bytea, 'c3d4')"));
}

// Every dogdata row, ordered by the first column, the file number.
std::vector<std::vector<QVariant>> readRegister(const QString& registerPath) {
    return readRows(registerPath, QStringLiteral("SELECT * FROM dogdata ORDER BY 1"));
}

} // namespace testing_support
