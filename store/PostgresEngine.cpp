#include "store/Engine.h"

#include "store/RegisterConf.h"
#include "store/Schema.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <libpq-fe.h>
#include <limits>
#include <map>
#include <poll.h>
#include <type_traits>
#include <utility>
#include <vector>

using core::Failure;
namespace err = core::err;

namespace store {

namespace {

std::atomic<int> connectionCounter{0};

// The server's error codes (SQLSTATE, five characters; a class is the first two) the program
// tells apart.
namespace sqlstate {
const QLatin1String ConnectionExceptionClass("08");
const QLatin1String IntegrityConstraintClass("23");
const QLatin1String InvalidAuthorizationClass("28");
const QLatin1String InsufficientResourcesClass("53");
const QLatin1String OperatorInterventionPrefix("57P"); // the server shutting down, crashed
const QLatin1String InvalidCatalogName("3D000");       // no such database
const QLatin1String RaiseException("P0001");           // RAISE in a rule or trigger
const QLatin1String SerializationFailure("40001");
const QLatin1String DeadlockDetected("40P01");
const QLatin1String LockNotAvailable("55P03");
const QLatin1String ReadOnlySqlTransaction("25006");
const QLatin1String InsufficientPrivilege("42501");
} // namespace sqlstate

// The failure numbers they become, above err::DatabaseBase: the numbers SQLite gives the same
// conditions, so that a shop sees one number for one trouble on either store.
namespace failureNumber {
constexpr int Schema = 1;          // an error in the statement or the schema
constexpr int Busy = 5;            // another writer holds the row
constexpr int ReadOnly = 8;        // the register may only be read
constexpr int ConnectionLost = 10; // the server went away
constexpr int Full = 13;           // the server ran out of room
constexpr int NotThere = 14;       // the register cannot be reached or is not there
constexpr int Refused = 19;        // refused by a constraint or a rule of the register
constexpr int NotAllowed = 23;     // the user may not do it
} // namespace failureNumber

// Connections an action is done with, by the server settings they were made for, kept for the
// next action. Never more than a few per register.
constexpr std::size_t KeptPerRegister = 4;
QMutex poolLock;
// The connections kept, by register and by the thread that made them: a Qt SQL connection is
// used only in the thread that made it.
using PoolKey = std::pair<QString, QThread*>;
std::map<PoolKey, std::vector<QString>>& idlePool() {
    static std::map<PoolKey, std::vector<QString>> pool;
    return pool;
}

void dropConnection(const QString& connection) noexcept {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

// One option of a connection, quoted as the client library reads quoted values, so that a
// value is only ever that option's value. The driver turns ';' between options into blanks:
// no value passed this way holds one (register.conf refuses it where it could).
QString conninfoOption(const char* key, QString value) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QString::fromLatin1(key) + QStringLiteral("='") + value + QLatin1Char('\'');
}

void closeIdleAtExit() {
    CloseIdleConnections();
}

// Whether a kept connection can still be used, told without asking the server: the client
// library has not seen it break, also after taking in whatever arrived on it since (a server
// that shut down or cut the connection sends its last words and closes it while the connection
// stands idle). A connection cut without a word is found by its first statement, whose failure
// the action reports, and is not kept after it.
// The client library's functions the check needs, found in the library the Qt driver loaded
// for the connection. Linked instead, the library and those it needs (TLS, Kerberos, LDAP) would
// be loaded at every start, also by a till without a server.
struct ClientLibrary {
    decltype(&PQstatus) status = nullptr;
    decltype(&PQtransactionStatus) transactionStatus = nullptr;
    decltype(&PQsocket) socket = nullptr;
    decltype(&PQconsumeInput) consumeInput = nullptr;
    // For statements sent together as one text, each answered on its own.
    decltype(&PQsendQuery) sendQuery = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQntuples) ntuples = nullptr;
    decltype(&PQnfields) nfields = nullptr;
    decltype(&PQfname) fname = nullptr;
    decltype(&PQftype) ftype = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;
    decltype(&PQgetisnull) getisnull = nullptr;
    decltype(&PQgetlength) getlength = nullptr;
    decltype(&PQunescapeBytea) unescapeBytea = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    decltype(&PQclear) clear = nullptr;
    bool found() const { return status && transactionStatus && socket && consumeInput; }
    bool sendsBatches() const {
        return found() && sendQuery && getResult && resultStatus && resultErrorField &&
               errorMessage && ntuples && nfields && fname && ftype && getvalue && getisnull &&
               getlength && unescapeBytea && freemem && clear;
    }
};

const ClientLibrary& clientLibrary() {
    static const ClientLibrary library = [] {
        ClientLibrary found;
        QLibrary pq(QStringLiteral("pq"), 5);
        if (pq.load()) {
            found.status = reinterpret_cast<decltype(&PQstatus)>(pq.resolve("PQstatus"));
            found.transactionStatus =
                reinterpret_cast<decltype(&PQtransactionStatus)>(pq.resolve("PQtransactionStatus"));
            found.socket = reinterpret_cast<decltype(&PQsocket)>(pq.resolve("PQsocket"));
            found.consumeInput =
                reinterpret_cast<decltype(&PQconsumeInput)>(pq.resolve("PQconsumeInput"));
            const auto take = [&pq](auto& function, const char* name) {
                function =
                    reinterpret_cast<std::remove_reference_t<decltype(function)>>(pq.resolve(name));
            };
            take(found.sendQuery, "PQsendQuery");
            take(found.getResult, "PQgetResult");
            take(found.resultStatus, "PQresultStatus");
            take(found.resultErrorField, "PQresultErrorField");
            take(found.errorMessage, "PQerrorMessage");
            take(found.ntuples, "PQntuples");
            take(found.nfields, "PQnfields");
            take(found.fname, "PQfname");
            take(found.ftype, "PQftype");
            take(found.getvalue, "PQgetvalue");
            take(found.getisnull, "PQgetisnull");
            take(found.getlength, "PQgetlength");
            take(found.unescapeBytea, "PQunescapeBytea");
            take(found.freemem, "PQfreemem");
            take(found.clear, "PQclear");
        }
        return found;
    }();
    return library;
}

// The client library's connection under a Qt SQL connection; null when the driver does not
// hand one on.
PGconn* clientConnection(const QSqlDriver* driver) {
    if (!driver || !driver->isOpen()) {
        return nullptr;
    }
    const QVariant handle = driver->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) {
        return nullptr;
    }
    return *static_cast<PGconn* const*>(handle.data());
}

// One answer of the server, given back to the client library when dropped.
class Answer {
public:
    explicit Answer(PGresult* result) : m_result(result) {}
    Answer(Answer&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}
    Answer& operator=(Answer&&) = delete;
    Answer(const Answer&) = delete;
    ~Answer() {
        if (m_result) {
            clientLibrary().clear(m_result);
        }
    }
    PGresult* get() const { return m_result; }
    bool failed() const {
        const ExecStatusType status = clientLibrary().resultStatus(m_result);
        return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK &&
               status != PGRES_EMPTY_QUERY;
    }
    // The server's error as Qt SQL gives one: its SQLSTATE and its text; no SQLSTATE when the
    // connection broke.
    QSqlError error(PGconn* connection) const {
        const ClientLibrary& pq = clientLibrary();
        const char* state = pq.resultErrorField(m_result, PG_DIAG_SQLSTATE);
        const char* primary = pq.resultErrorField(m_result, PG_DIAG_MESSAGE_PRIMARY);
        const QString text = QString::fromUtf8(primary ? primary : pq.errorMessage(connection));
        return QSqlError(QStringLiteral("Unable to run the statements"), text,
                         QSqlError::StatementError, QString::fromLatin1(state ? state : ""));
    }

private:
    PGresult* m_result;
};

// The rows of one answer.
class AnswerReader : public RowReader {
public:
    explicit AnswerReader(Answer answer)
        : m_answer(std::move(answer)), m_rows(clientLibrary().ntuples(m_answer.get())) {}
    bool next() override { return ++m_at < m_rows; }
    QVariant value(int ordinal) const override {
        const ClientLibrary& pq = clientLibrary();
        PGresult* result = m_answer.get();
        const Oid type = pq.ftype(result, ordinal);
        const char* text = pq.getvalue(result, m_at, ordinal);
        const bool null = pq.getisnull(result, m_at, ordinal);
        switch (type) {
        case 16: // bool
            return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(text[0] == 't');
        case 20: // int8
            return null ? QVariant(QMetaType::fromType<qlonglong>())
                        : QVariant(QByteArray(text).toLongLong());
        case 21: // int2
        case 23: // int4
            return null ? QVariant(QMetaType::fromType<int>()) : QVariant(QByteArray(text).toInt());
        case 700:  // float4
        case 701:  // float8
        case 1700: // numeric
            return null ? QVariant(QMetaType::fromType<double>())
                        : QVariant(QByteArray(text).toDouble());
        case 17: { // bytea
            if (null) {
                return QVariant(QMetaType::fromType<QByteArray>());
            }
            size_t length = 0;
            unsigned char* bytes =
                pq.unescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
            QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(length));
            pq.freemem(bytes);
            return value;
        }
        default:
            return null ? QVariant(QMetaType::fromType<QString>())
                        : QVariant(QString::fromUtf8(text, pq.getlength(result, m_at, ordinal)));
        }
    }
    QByteArrayView text(int ordinal) const override {
        const ClientLibrary& pq = clientLibrary();
        if (pq.getisnull(m_answer.get(), m_at, ordinal)) {
            return QByteArrayView();
        }
        if (pq.ftype(m_answer.get(), ordinal) == 16 || pq.ftype(m_answer.get(), ordinal) == 17) {
            return RowReader::text(ordinal);
        }
        return QByteArrayView(pq.getvalue(m_answer.get(), m_at, ordinal),
                              pq.getlength(m_answer.get(), m_at, ordinal));
    }
    QStringList columnNames() const override {
        QStringList names;
        const int count = clientLibrary().nfields(m_answer.get());
        for (int i = 0; i < count; ++i) {
            names << QString::fromUtf8(clientLibrary().fname(m_answer.get(), i));
        }
        return names;
    }

private:
    Answer m_answer;
    int m_rows;
    int m_at = -1;
};

// Statements sent as one text in one round trip, and each one's answer: all of them, or those
// up to the first that failed (the server runs none after it). Empty when they could not be
// sent; the connection's error then says why.
std::vector<Answer> sendTogether(PGconn* connection, const QStringList& statements) {
    const ClientLibrary& pq = clientLibrary();
    std::vector<Answer> answers;
    const QByteArray text = statements.join(QStringLiteral(";\n")).toUtf8();
    if (!pq.sendQuery(connection, text.constData())) {
        return answers;
    }
    while (PGresult* result = pq.getResult(connection)) {
        answers.emplace_back(result);
    }
    return answers;
}

bool stillStanding(const QSqlDatabase& db) {
    if (!db.isOpen()) {
        return false;
    }
    // Without the client library's functions a kept connection is not trusted: a new one is
    // made.
    const ClientLibrary& pq = clientLibrary();
    if (!pq.found()) {
        return false;
    }
    // The client library's own connection, as the driver hands it on.
    PGconn* const connection = clientConnection(db.driver());
    if (connection == nullptr || pq.status(connection) != CONNECTION_OK) {
        return false;
    }
    const PGTransactionStatusType state = pq.transactionStatus(connection);
    if (state != PQTRANS_IDLE && state != PQTRANS_ACTIVE) {
        return false;
    }
    // The end of the last answer may still wait on the socket, read by the driver later: taken
    // in here, it stays for the driver. Anything else arriving on a connection at rest (a
    // server's last words before it closes the connection), or a closed connection, is the end
    // of it.
    for (int looks = 0; looks < 3; ++looks) {
        pollfd socket{pq.socket(connection), POLLIN, 0};
        if (socket.fd < 0 || ::poll(&socket, 1, 0) < 0) {
            return false;
        }
        if (socket.revents == 0) {
            return true;
        }
        if (state == PQTRANS_IDLE || pq.consumeInput(connection) != 1 ||
            pq.status(connection) != CONNECTION_OK) {
            return false;
        }
    }
    return false;
}

// A value as a literal of a statement, written by the driver as it writes the values of a
// prepared statement it runs. A number is written quoted, so that the server gives it the type
// its place in the statement asks for, as it does a bound value.
QString literal(const QSqlDriver& driver, const QVariant& value) {
    QSqlField field(QString(), value.metaType());
    if (value.isNull()) {
        field.clear();
    } else {
        field.setValue(value);
    }
    QString text = driver.formatValue(field);
    if (!field.isNull() && !text.startsWith(QLatin1Char('\'')) &&
        !text.startsWith(QLatin1Char('E'))) {
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            text = QLatin1Char('\'') + text + QLatin1Char('\'');
            break;
        default:
            break;
        }
    }
    return text;
}

// sql with each placeholder '?' (outside quoted text and quoted names, as Qt SQL reads them)
// replaced by its value's literal; null when the count of values does not match.
QString withValues(const QSqlDriver& driver, const QString& sql, const QVariantList& values) {
    QString text;
    text.reserve(sql.size() + 16 * values.size());
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
            text += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            text += c;
        } else if (c == QLatin1Char('?')) {
            if (next >= values.size()) {
                return QString();
            }
            text += literal(driver, values[next++]);
        } else {
            text += c;
        }
    }
    return next == values.size() ? text : QString();
}

// Rows are read in batches by file number, the first batch one row (an opening reads only the
// first dog), each next one larger, so that a walk over the whole register makes a handful of
// round trips and an opening that stops early leaves nothing unread on the connection.
constexpr qint64 FirstBatch = 1;
constexpr qint64 LargestBatch = 65536;
constexpr qint64 BatchGrowth = 64;

class PostgresEngine;

class PostgresReader : public RowReader {
public:
    PostgresReader(const PostgresEngine& engine, const QString& connection, QString selected,
                   qint64 after, qint64 skip)
        : m_engine(engine), m_query(QSqlDatabase::database(connection, false)),
          m_selected(std::move(selected)), m_after(after), m_skip(skip) {
        m_query.setForwardOnly(true);
        // The first batch is read by the first step, or when the columns are asked for: a
        // reader told first that every row is going to be read reads them in one statement.
    }

    bool next() override;
    QVariant value(int ordinal) const override { return m_query.value(ordinal); }
    QStringList columnNames() const override {
        if (m_limit == 0) {
            const_cast<PostgresReader*>(this)->startBatch();
        }
        return columnNamesOf(m_query);
    }
    bool narrow(const QString& selected) override {
        m_selected = selected;
        return true;
    }
    void readRest() override { m_readRest = true; }

private:
    void startBatch();

    const PostgresEngine& m_engine;
    QSqlQuery m_query;
    QString m_selected;
    qint64 m_after;
    qint64 m_skip;
    qint64 m_limit = 0;
    qint64 m_inBatch = 0;
    bool m_done = false;
    bool m_readRest = false;
};

class PostgresEngine : public Engine {
public:
    explicit PostgresEngine(store::ServerSettings settings)
        : m_settings(std::move(settings)), m_where(m_settings.describe()),
          m_key(QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(m_settings.host)
                    .arg(m_settings.port)
                    .arg(m_settings.dbname, m_settings.user, m_settings.sslmode)) {}

    QString where() const override { return m_where; }

    QString acquire() override {
        {
            QMutexLocker lock(&poolLock);
            auto& idle = idlePool()[PoolKey(m_key, QThread::currentThread())];
            while (!idle.empty()) {
                const QString connection = idle.back();
                idle.pop_back();
                lock.unlock();
                // A kept connection may have been cut since (a restarted server): then the
                // action makes a new one.
                if (stillStanding(QSqlDatabase::database(connection, false))) {
                    return connection;
                }
                dropConnection(connection);
                lock.relock();
            }
        }
        const QString connection = QStringLiteral("ziduvo-server-%1").arg(++connectionCounter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw Failure(err::DatabaseBase + failureNumber::NotThere,
                          QCoreApplication::translate(
                              "records", "Opening failed on the register %1: the PostgreSQL "
                                         "driver of Qt SQL (QPSQL) is not installed")
                              .arg(m_where));
        }
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.dbname);
        db.setUserName(m_settings.user);
        // A server that does not answer, or a row another till holds, is waited for a few
        // seconds, as a busy Rivodi.mdb is. The server's notices (a table that is there already)
        // are not the till's business: only its warnings and errors come back.
        QStringList options = {
            conninfoOption("connect_timeout", QStringLiteral("5")),
            conninfoOption("options", QStringLiteral("-c lock_timeout=5000 -c "
                                                     "client_min_messages=warning"))};
        if (!m_settings.sslmode.isEmpty()) {
            options << conninfoOption("sslmode", m_settings.sslmode);
        }
        db.setConnectOptions(options.join(QLatin1Char(';')));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw failure(error, QStringLiteral(QT_TRANSLATE_NOOP("records", "Opening")));
        }
        static const bool cleanupAdded = [] {
            qAddPostRoutine(closeIdleAtExit);
            return true;
        }();
        (void)cleanupAdded;
        return connection;
    }

    void release(const QString& connection) noexcept override {
        bool keep = false;
        {
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            keep = db.isOpen() && !db.lastError().isValid();
        }
        if (keep) {
            QMutexLocker lock(&poolLock);
            auto& idle = idlePool()[PoolKey(m_key, QThread::currentThread())];
            if (idle.size() < KeptPerRegister) {
                idle.push_back(connection);
                return;
            }
        }
        dropConnection(connection);
    }

    QString keyColumn() const override { return QStringLiteral("file_num"); }

    std::unique_ptr<RowReader> readAfter(const QString& connection, const QString& selected,
                                         qint64 after, qint64 skip) const override {
        return std::make_unique<PostgresReader>(*this, connection, selected, after, skip);
    }

    // One round trip: the driver would prepare the statement, run it and let it go again,
    // three. The values are written as the driver writes those of a prepared statement.
    void execute(QSqlQuery& query, const QString& sql, const QVariantList& values,
                 const QString& what) const override {
        const QSqlDriver* driver = query.driver();
        const QString text = driver ? statementText(*driver, sql, values, what) : QString();
        if (driver) {
            sendKept(driver, what);
        }
        if (!query.exec(text)) {
            throw failure(query.lastError(), what);
        }
    }

    void defer(const QString& connection, const QString& sql, const QVariantList& values,
               const QString& what) const override {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        m_kept[db.driver()] << statementText(*db.driver(), sql, values, what);
    }
    void sendDeferred(const QString& connection, const QString& what) const override {
        sendKept(QSqlDatabase::database(connection, false).driver(), what);
    }
    void dropDeferred(const QString& connection) const override {
        m_kept.erase(QSqlDatabase::database(connection, false).driver());
    }

    // What was kept and the statement, in one round trip.
    std::unique_ptr<RowReader> readQuery(const QString& connection, const QString& sql,
                                         const QVariantList& values,
                                         const QString& what) const override {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        QStringList statements = m_kept[db.driver()];
        statements << statementText(*db.driver(), sql, values, what);
        std::optional<std::vector<Answer>> answers = together(db.driver(), statements, what);
        if (!answers) {
            sendKept(db.driver(), what);
            return Engine::readQuery(connection, sql, values, what);
        }
        m_kept.erase(db.driver());
        requireAll(*answers, statements.size(), db.driver(), what);
        return std::make_unique<AnswerReader>(std::move(answers->back()));
    }

    std::vector<std::unique_ptr<RowReader>> readQueries(const QString& connection,
                                                        const std::vector<Statement>& reads,
                                                        const QString& what) const override {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        QStringList statements = m_kept[db.driver()];
        for (const Statement& read : reads) {
            statements << statementText(*db.driver(), read.sql, read.values, what);
        }
        std::optional<std::vector<Answer>> answers = together(db.driver(), statements, what);
        if (!answers) {
            sendKept(db.driver(), what);
            return Engine::readQueries(connection, reads, what);
        }
        m_kept.erase(db.driver());
        requireAll(*answers, statements.size(), db.driver(), what);
        std::vector<std::unique_ptr<RowReader>> readers;
        for (std::size_t i = answers->size() - reads.size(); i < answers->size(); ++i) {
            readers.push_back(std::make_unique<AnswerReader>(std::move((*answers)[i])));
        }
        return readers;
    }

    CommitAnswer commitBatch(const QString& connection, const std::vector<Statement>& commitTail,
                             const Statement& read, const QString& what) const override {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        QStringList statements = m_kept[db.driver()];
        const qsizetype tailAt = statements.size();
        for (const Statement& statement : commitTail) {
            statements << statementText(*db.driver(), statement.sql, statement.values, what);
        }
        const qsizetype commitAt = statements.size();
        statements << QStringLiteral("COMMIT");
        const qsizetype readAt = read.sql.isEmpty() ? -1 : statements.size();
        if (readAt >= 0) {
            statements << statementText(*db.driver(), read.sql, read.values, what);
        }
        std::optional<std::vector<Answer>> answers = together(db.driver(), statements, what);
        if (!answers) {
            sendKept(db.driver(), what);
            return Engine::commitBatch(connection, commitTail, read, what);
        }
        m_kept.erase(db.driver());
        CommitAnswer answer;
        PGconn* const client = clientConnection(db.driver());
        if (!commitTail.empty() && qsizetype(answers->size()) > tailAt) {
            PGresult* const mark = (*answers)[std::size_t(tailAt)].get();
            if (clientLibrary().resultStatus(mark) == PGRES_TUPLES_OK &&
                clientLibrary().ntuples(mark) > 0) {
                answer.mark = QByteArray(clientLibrary().getvalue(mark, 0, 0)).toLongLong();
            }
        }
        for (qsizetype i = 0; i < qsizetype(answers->size()) && i <= commitAt; ++i) {
            if ((*answers)[std::size_t(i)].failed()) {
                answer.error = (*answers)[std::size_t(i)].error(client);
                // A statement before the COMMIT failed: the transaction stands, to be undone;
                // unless the connection broke, which ends it whether or not it was committed.
                answer.atCommit = i == commitAt || connectionLost(*answer.error);
                return answer;
            }
        }
        if (qsizetype(answers->size()) <= commitAt) {
            // The answers stopped short of the COMMIT's: the connection broke on the way.
            answer.error = QSqlError(QStringLiteral("Unable to run the statements"),
                                     QString::fromUtf8(clientLibrary().errorMessage(client)),
                                     QSqlError::StatementError);
            answer.atCommit = true;
            return answer;
        }
        // Committed. The row read back after it, when that was answered.
        if (readAt >= 0 && qsizetype(answers->size()) > readAt &&
            !(*answers)[std::size_t(readAt)].failed()) {
            answer.rows =
                std::make_unique<AnswerReader>(std::move((*answers)[std::size_t(readAt)]));
        }
        return answer;
    }

    // One DO block: the register's version compared on the server, and the marks' table made
    // when a register brought to version 2 by an older Ziduvo lacks it (checked before it is
    // made, so that a till that may not make tables writes as before).
    QString requireSchemaStatement(int version) const override {
        return QStringLiteral(
                   "DO $$DECLARE v integer := 1; BEGIN IF to_regclass('%1') IS NOT NULL THEN "
                   "SELECT coalesce(max(version), 0) INTO v FROM %1; END IF; IF v <> %2 THEN "
                   "RAISE EXCEPTION USING ERRCODE = '%3', MESSAGE = v::text; END IF; IF "
                   "to_regclass('%4') IS NULL THEN %5; END IF; END$$")
            .arg(QString::fromLatin1(SchemaTable))
            .arg(version)
            .arg(WrongSchemaState, QString::fromLatin1(WriteMarksTable), WriteMarksDefinition());
    }

    QString beginWrite() const override { return QStringLiteral("BEGIN"); }
    QString beginSnapshot() const override {
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    }
    QString insertTail() const override { return QStringLiteral(" RETURNING file_num"); }
    qint64 insertedFileNumber(QSqlQuery& statement) const override {
        return statement.next() ? statement.value(0).toLongLong() : -1;
    }
    QString lockRowTail() const override { return QStringLiteral(" FOR UPDATE"); }
    bool reachesRowsByFileNumber() const override { return true; }

    std::vector<RowRef> rowsWithText(const QString& connection, const QString& column,
                                     const QString& text) const override {
        const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata"));
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        // One statement, so one state of the register: the rows of that text through the index
        // on the column, each with its position among all rows, numbered by the file numbers'
        // index without reading any other column.
        execute(query,
                QStringLiteral("SELECT file_num, position FROM (SELECT file_num, row_number() "
                               "OVER (ORDER BY file_num) - 1 AS position FROM dogdata) AS numbered "
                               "WHERE file_num IN (SELECT file_num FROM dogdata WHERE %1 = ?) "
                               "ORDER BY file_num")
                    .arg(column),
                {text}, what);
        std::vector<RowRef> rows;
        while (query.next()) {
            rows.push_back({query.value(1).toLongLong(), query.value(0).toLongLong()});
        }
        if (query.lastError().isValid()) {
            throw failure(query.lastError(), what);
        }
        return rows;
    }

    // The register's schema, made by --init-postgresql, has the index.
    QString nameIndexStatement(const QString&) const override { return QString(); }

    QString tableExistsStatement() const override {
        return QStringLiteral("SELECT 1 WHERE to_regclass(?) IS NOT NULL");
    }
    QString missingRelationsStatement() const override {
        return QStringLiteral("SELECT name FROM unnest(string_to_array(?, ',')) AS name WHERE "
                              "to_regclass(quote_ident(name)) IS NULL");
    }
    // A kept copy is named by an identity column of its own.
    QString archiveKeyColumn() const override { return QStringLiteral("archive_id"); }
    QString fileNumberType() const override { return QStringLiteral("BIGINT"); }
    QString archiveKeyDefinition() const override {
        return identityKeyDefinition(QStringLiteral("archive_id"));
    }
    QString keepFileNumberClause() const override {
        return QStringLiteral(" OVERRIDING SYSTEM VALUE");
    }
    // A new dog's number comes from dogdata's sequence when its row is inserted, which needs
    // the table's ROW EXCLUSIVE lock first: this lock holds every other till's new dog back.
    QString holdFileNumbersStatement() const override {
        return QStringLiteral("LOCK TABLE dogdata IN SHARE ROW EXCLUSIVE MODE");
    }
    QString highestFileNumberGivenStatement() const override {
        return QStringLiteral("SELECT COALESCE(pg_sequence_last_value(pg_get_serial_sequence("
                              "'dogdata', 'file_num')::regclass), 0)");
    }
    // setval is never undone, while ALTER SEQUENCE ... RESTART is part of the transaction
    // (the sequence gets new storage of its own until the commit), and so is the nextval run
    // after it, which leaves the sequence as having given highest. highest is a number, not
    // text of a file.
    QString raiseFileNumbersStatement(qint64 highest) const override {
        return QStringLiteral(
                   "DO $$DECLARE s regclass := pg_get_serial_sequence('dogdata', "
                   "'file_num')::regclass; BEGIN EXECUTE format('ALTER SEQUENCE %s RESTART WITH "
                   "%s', s, %1); PERFORM nextval(s); END$$")
            .arg(highest);
    }

    QString identityKeyDefinition(const QString& column) const override {
        return column + QStringLiteral(" BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    }
    // Every till reads the pictures from the register.
    bool keepsPictures() const override { return true; }
    QString bytesType() const override { return QStringLiteral("BYTEA"); }
    // The version is the one row of ziduvo_schema; a register without that table has none.
    int storedSchemaVersion(const QString& connection) const override {
        const QString what =
            QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the schema version"));
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        execute(query, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"),
                {QString::fromLatin1(SchemaTable)}, what);
        if (!query.next()) {
            throw failure(query.lastError(), what);
        }
        if (!query.value(0).toBool()) {
            return 0;
        }
        if (!query.exec(QStringLiteral("SELECT max(version) FROM %1")
                            .arg(QString::fromLatin1(SchemaTable))) ||
            !query.next()) {
            throw failure(query.lastError(), what);
        }
        return query.value(0).toInt();
    }
    // pg_trgm's GIN index serves LIKE '%...%' on body.
    QStringList searchTableStatements(const QString& table) const override {
        return {
            QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
            QStringLiteral("CREATE TABLE %1 (file_num BIGINT PRIMARY KEY, body TEXT NOT NULL, "
                           "name TEXT NOT NULL, cost DOUBLE PRECISION, price DOUBLE "
                           "PRECISION, entered TEXT NOT NULL, sold INTEGER NOT NULL)")
                .arg(table),
            QStringLiteral("CREATE INDEX %1_body ON %1 USING gin (body gin_trgm_ops)").arg(table),
            QStringLiteral("CREATE INDEX %1_name ON %1 (name)").arg(table)};
    }
    QStringList searchIndexFillStatements(const QString&) const override { return {}; }
    // Inside the write's transaction. The pending entries of the table's GIN indexes go into
    // the indexes themselves, where the role may do that (it owns them, as the role that made
    // them does); the statistics are taken, and a role that does not own the table is only
    // warned.
    QStringList settleTableStatements(const QString& table) const override {
        return {QStringLiteral("SELECT gin_clean_pending_list(i.indexrelid) FROM pg_index i JOIN "
                               "pg_class c ON c.oid = i.indexrelid JOIN pg_am a ON a.oid = "
                               "c.relam WHERE i.indrelid = '%1'::regclass AND a.amname = 'gin' "
                               "AND pg_has_role(c.relowner, 'USAGE')")
                    .arg(table),
                QStringLiteral("ANALYZE %1").arg(table)};
    }
    QStringList dropSearchTableStatements(const QString& table) const override {
        return {QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)};
    }
    QString searchWordCondition(const QString&, const QString& alias, const QString& word,
                                QVariantList& values) const override {
        values << QLatin1Char('%') + word + QLatin1Char('%');
        return alias + QStringLiteral(".body LIKE ?");
    }
    int rowsPerStatement() const override { return 100; }
    // A server register is laid out by the program (--init-postgresql), and its shape is
    // checked when its schema version is.
    bool dogColumnsAsLaidOut() const override { return true; }
    bool statementsCostRoundTrips() const override { return true; }

    QStringList schemaVersionStatements(int version) const override {
        const QString table = QString::fromLatin1(SchemaTable);
        return {SchemaTableDefinition(), QStringLiteral("DELETE FROM %1").arg(table),
                QStringLiteral("INSERT INTO %1 (version) VALUES (%2)").arg(table).arg(version)};
    }

    Failure failure(const QSqlError& error, const QString& what) const override {
        const QString state = error.nativeErrorCode();
        if (state == WrongSchemaState) {
            return SchemaVersionFailure(m_where, error.databaseText().trimmed().toInt());
        }
        int code = failureNumber::Schema;
        if (state.isEmpty()) {
            // No answer from the server: it could not be reached, or the connection broke.
            code = error.type() == QSqlError::ConnectionError ? failureNumber::NotThere
                                                              : failureNumber::ConnectionLost;
        } else if (state == sqlstate::InvalidCatalogName) {
            code = failureNumber::NotThere; // no such database: the register is not there
        } else if (state.startsWith(sqlstate::ConnectionExceptionClass) ||
                   state.startsWith(sqlstate::OperatorInterventionPrefix)) {
            code = failureNumber::ConnectionLost;
        } else if (state.startsWith(sqlstate::IntegrityConstraintClass) ||
                   state == sqlstate::RaiseException) {
            code = failureNumber::Refused;
        } else if (state == sqlstate::SerializationFailure || state == sqlstate::DeadlockDetected ||
                   state == sqlstate::LockNotAvailable) {
            code = failureNumber::Busy;
        } else if (state == sqlstate::ReadOnlySqlTransaction) {
            code = failureNumber::ReadOnly;
        } else if (state == sqlstate::InsufficientPrivilege ||
                   state.startsWith(sqlstate::InvalidAuthorizationClass)) {
            code = failureNumber::NotAllowed;
        } else if (state.startsWith(sqlstate::InsufficientResourcesClass)) {
            code = failureNumber::Full;
        }
        QString text = error.databaseText();
        if (text.isEmpty()) {
            text = error.driverText();
        }
        return Failure(err::DatabaseBase + code, FailedOnRegister(what, m_where, text.trimmed()));
    }

    // The marks live in a small table of their own (store/Schema.h), written in the write's
    // transaction and kept a week.
    QString writeMarkStatement() const override {
        return QStringLiteral(
                   "WITH kept AS (DELETE FROM %1 WHERE written_at < now() - interval '7 days') "
                   "INSERT INTO %1 (token) VALUES (?) RETURNING pg_backend_pid()")
            .arg(QString::fromLatin1(WriteMarksTable));
    }
    // Every register of the program's version has the table; one brought to version 2 by a
    // Ziduvo that still made it at the first write lacks it, and gets it here. Checked before
    // it is made, so that a till that may not make tables writes as before.
    QString writeMarkTableStatement() const override {
        return QStringLiteral("DO $$ BEGIN IF to_regclass('%1') IS NULL THEN %2; END IF; END $$")
            .arg(QString::fromLatin1(WriteMarksTable), WriteMarksDefinition());
    }

    bool connectionLost(const QSqlError& error) const override {
        const QString state = error.nativeErrorCode();
        return state.isEmpty() || state.startsWith(sqlstate::ConnectionExceptionClass) ||
               state.startsWith(sqlstate::OperatorInterventionPrefix);
    }

    Outcome writeOutcome(const QString& token, const QVariant& mark) const override {
        // A connection of its own, taken as any action takes one.
        auto& self = const_cast<PostgresEngine&>(*this);
        QString connection;
        try {
            connection = self.acquire();
        } catch (const Failure&) {
            return Outcome::Unknown;
        }
        Outcome outcome = Outcome::Unknown;
        {
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.setForwardOnly(true);
            // The server ends the transaction of a broken connection on its own: committed, if
            // the COMMIT reached it, else undone. Only once that server process is gone does
            // the mark tell which.
            bool ended = false;
            for (int tries = 0; tries < 300 && !ended; ++tries) {
                query.prepare(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"));
                query.addBindValue(mark);
                if (!query.exec()) {
                    break;
                }
                ended = !query.next();
                query.finish();
                if (!ended) {
                    QThread::msleep(20);
                }
            }
            // A marks' table that is not there was made by the very transaction, undone.
            if (ended && query.exec(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL")
                                        .arg(QString::fromLatin1(WriteMarksTable)))) {
                const bool marked = query.next() && query.value(0).toBool();
                query.finish();
                if (!marked) {
                    outcome = Outcome::NotCommitted;
                } else {
                    query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE token = ?")
                                      .arg(QString::fromLatin1(WriteMarksTable)));
                    query.addBindValue(token);
                    if (query.exec()) {
                        outcome = query.next() ? Outcome::Committed : Outcome::NotCommitted;
                    }
                }
            }
        }
        self.release(connection);
        return outcome;
    }

private:
    // The SQLSTATE the schema check raises, with the register's version as its message.
    static inline const QString WrongSchemaState = QStringLiteral("ZV001");

    // sql with its values written in; a count of values that does not match is the program's
    // own fault.
    QString statementText(const QSqlDriver& driver, const QString& sql, const QVariantList& values,
                          const QString& what) const {
        const QString text = withValues(driver, sql, values);
        if (text.isNull()) {
            throw Failure(err::Internal, QStringLiteral("%1: %2 values for the statement %3")
                                             .arg(what)
                                             .arg(values.size())
                                             .arg(sql));
        }
        return text;
    }

    // Sends statements as one text; nullopt when that cannot be done here (the client library's
    // functions not found, or the connection busy with a statement still being read), so that
    // the caller runs them one by one through the driver.
    std::optional<std::vector<Answer>>
    together(const QSqlDriver* driver, const QStringList& statements, const QString& what) const {
        PGconn* const client = clientConnection(driver);
        if (!client || !clientLibrary().sendsBatches() ||
            clientLibrary().transactionStatus(client) == PQTRANS_ACTIVE) {
            return std::nullopt;
        }
        std::vector<Answer> answers = sendTogether(client, statements);
        if (answers.empty()) {
            // Nothing was sent: the connection is not usable.
            throw failure(QSqlError(QStringLiteral("Unable to send the statements"),
                                    QString::fromUtf8(clientLibrary().errorMessage(client)),
                                    QSqlError::StatementError),
                          what);
        }
        return answers;
    }

    // Throws the first failure among the answers, or the broken connection's when they stopped
    // short of count.
    void requireAll(const std::vector<Answer>& answers, qsizetype count, const QSqlDriver* driver,
                    const QString& what) const {
        PGconn* const client = clientConnection(driver);
        for (const Answer& answer : answers) {
            if (answer.failed()) {
                throw failure(answer.error(client), what);
            }
        }
        if (qsizetype(answers.size()) < count) {
            throw failure(QSqlError(QStringLiteral("Unable to run the statements"),
                                    QString::fromUtf8(clientLibrary().errorMessage(client)),
                                    QSqlError::StatementError),
                          what);
        }
    }

    // Sends what was kept for the connection of driver, before a statement run on its own.
    void sendKept(const QSqlDriver* driver, const QString& what) const {
        const auto kept = m_kept.find(driver);
        if (kept == m_kept.end()) {
            return;
        }
        const QStringList statements = std::move(kept->second);
        m_kept.erase(kept);
        if (statements.isEmpty()) {
            return;
        }
        std::optional<std::vector<Answer>> answers = together(driver, statements, what);
        if (answers) {
            requireAll(*answers, statements.size(), driver, what);
            return;
        }
        for (const QString& statement : statements) {
            QSqlQuery query(driver->createResult());
            if (!query.exec(statement)) {
                throw failure(query.lastError(), what);
            }
        }
    }

    store::ServerSettings m_settings;
    QString m_where;
    QString m_key;
    // The statements of a write kept to be sent with the next one, by the connection's driver.
    mutable std::map<const QSqlDriver*, QStringList> m_kept;
};

void PostgresReader::startBatch() {
    // A reader that has not read yet has no limit (0).
    m_limit = m_limit == 0 ? FirstBatch : std::min(m_limit * BatchGrowth, LargestBatch);
    // Every row that is left, in one statement, when all of them are going to be read: no
    // limit (LIMIT NULL).
    QVariant limit = m_limit;
    if (m_readRest) {
        m_limit = std::numeric_limits<qint64>::max();
        limit = QVariant();
    }
    m_inBatch = 0;
    m_engine.execute(m_query,
                     QStringLiteral("SELECT %1 FROM dogdata WHERE file_num > ? ORDER BY file_num "
                                    "LIMIT ? OFFSET ?")
                         .arg(m_selected),
                     {m_after, limit, m_skip},
                     QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")));
    m_skip = 0;
}

bool PostgresReader::next() {
    for (;;) {
        if (m_query.next()) {
            ++m_inBatch;
            m_after = m_query.value(0).toLongLong();
            return true;
        }
        if (m_query.lastError().isValid()) {
            throw m_engine.failure(m_query.lastError(),
                                   QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading dogdata")));
        }
        if (m_done || m_inBatch < m_limit) {
            m_done = true;
            return false; // a short batch: no rows after it
        }
        startBatch();
    }
}

} // namespace

std::unique_ptr<Engine> PostgresEngineFor(const store::ServerSettings& settings) {
    return std::make_unique<PostgresEngine>(settings);
}

void CloseIdleConnections() noexcept {
    std::vector<QString> connections;
    {
        QMutexLocker lock(&poolLock);
        auto& pool = idlePool();
        for (auto kept = pool.begin(); kept != pool.end();) {
            if (kept->first.second == QThread::currentThread()) {
                connections.insert(connections.end(), kept->second.begin(), kept->second.end());
                kept = pool.erase(kept);
            } else {
                ++kept;
            }
        }
    }
    for (const QString& connection : connections) {
        dropConnection(connection);
    }
}

} // namespace store
