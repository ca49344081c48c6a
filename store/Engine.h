#pragma once

// What differs between the database engines a register can live in: how a connection is made,
// how the rows are walked fast, how a listed row is reached again, and how an engine's error
// becomes a failure number and description. DogTable is the same cursor over every engine.

#include "core/Failure.h"
#include "core/Names.h"
#include "store/Record.h"
#include "store/RegisterConf.h"

#include <QByteArray>
#include <QByteArrayView>

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace store {

// "<what> failed on the register <where>: <why>" in the program's language, why being the
// database's own text. what is an action name marked QT_TRANSLATE_NOOP("records", ...) where it
// is defined ("Saving", "Reading dogdata"), translated here; one already translated stays.
QString FailedOnRegister(const QString& what, const QString& where, const QString& why);

// The rows of dogdata whose file number lies above some number, in file-number order, read one
// at a time the way the engine does it fastest. Failures are thrown as core::Failure.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Steps onto the next row; false at the end.
    virtual bool next() = 0;
    // Column ordinal of the current row: null when the column holds no value.
    virtual QVariant value(int ordinal) const = 0;
    // Column ordinal of the current row as its stored UTF-8 bytes, valid until the next step
    // or the next call: null bytes when the column holds no value. An engine that can hand the
    // bytes it holds without converting them does so; the others convert the value.
    virtual QByteArrayView text(int ordinal) const;
    // Column ordinal of the current row as text; the empty text when it holds no value.
    virtual QString string(int ordinal) const { return value(ordinal).toString(); }
    // The names of the columns read, by ordinal.
    virtual QStringList columnNames() const = 0;
    // The rows after the current one are to carry only the columns named in selected: true
    // when the reader reads them so from now on, false when it cannot (then it reads on as
    // before).
    virtual bool narrow(const QString& selected) {
        (void)selected;
        return false;
    }
    // Every row after the current one is going to be read: a reader that reads the rows in
    // batches reads the rest in as few as it can.
    virtual void readRest() {}

protected:
    // The column names of a Qt SQL query's rows, for the readers that step one.
    static QStringList columnNamesOf(const QSqlQuery& query);

    mutable QByteArray m_text; // the converted value text hands on
};

// Rows read whole and kept in memory, walked as a reader.
class KeptRows : public RowReader {
public:
    bool next() override;
    QVariant value(int ordinal) const override;
    QStringList columnNames() const override { return names; }

    QStringList names;
    std::vector<std::vector<QVariant>> rows;

private:
    std::size_t m_at = std::size_t(-1);
};

class Engine {
public:
    virtual ~Engine() = default;

    // The register as the assistant's messages name it: the file, or the database and server.
    virtual QString where() const = 0;

    // A connection of its own for one opening of the table, under a name Qt SQL knows;
    // given back with release. Failures (a missing file, a server that does not answer) are
    // thrown, naming the register.
    virtual QString acquire() = 0;
    virtual void release(const QString& connection) noexcept = 0;

    // The column that holds the file number, as statements name it.
    virtual QString keyColumn() const = 0;
    // Starts reading the rows whose file number lies above `after`, passing over the first
    // `skip` of them; only the columns named in `selected` ("*" for all) are read.
    virtual std::unique_ptr<RowReader> readAfter(const QString& connection, const QString& selected,
                                                 qint64 after, qint64 skip) const = 0;
    // Runs sql on query with values bound to its placeholders ('?') in their order; a failure
    // is thrown, naming what. The statement is prepared and its values bound, or (a server
    // across a network) sent whole with each value written by the driver's own escaping, so
    // that it costs one round trip.
    virtual void execute(QSqlQuery& query, const QString& sql, const QVariantList& values,
                         const QString& what) const;

    // Runs one statement that reads, with its bound values, on the connection (inside whatever
    // transaction it holds), and reads its rows forward: through Qt SQL, or the engine's own
    // statement where that saves converting every value of every row. A failure is thrown,
    // naming what.
    virtual std::unique_ptr<RowReader> readQuery(const QString& connection, const QString& sql,
                                                 const QVariantList& values,
                                                 const QString& what) const;
    // A statement of a write whose answer the write does not read (a row written, a row
    // removed). Where a statement is a call it runs at once; where it costs a round trip to a
    // server it is kept, and sent together with the next statement whose answer is read
    // (readQuery, execute) or with the COMMIT (commitBatch), in one round trip. A failure of a
    // kept statement is thrown by the statement it is sent with, naming what.
    virtual void defer(const QString& connection, const QString& sql, const QVariantList& values,
                       const QString& what) const;
    // Sends what was kept for the connection now, before a statement run on its own.
    virtual void sendDeferred(const QString& connection, const QString& what) const {
        (void)connection;
        (void)what;
    }
    // Forgets what was kept for the connection and not sent (the write is undone).
    virtual void dropDeferred(const QString& connection) const { (void)connection; }
    // Ends a write's transaction: what was kept, then the statements of commitTail (the write's
    // mark, each with its bound values), then COMMIT, then read (a statement whose rows the write
    // reads back once stored; none when empty). Where statements cost round trips all of it is
    // one round trip.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // Several statements that read, run in their order (with whatever was kept before them),
    // and the rows of each; where statements cost round trips, all of them in one.
    virtual std::vector<std::unique_ptr<RowReader>>
    readQueries(const QString& connection, const std::vector<Statement>& statements,
                const QString& what) const;
    struct CommitAnswer {
        // The answer of read, when one was asked for and read (a write stored whose row could
        // not be read back has none).
        std::unique_ptr<RowReader> rows;
        // The error that ended it: none when it was committed; whether the statement that failed
        // was the COMMIT itself (or the connection broke on the way, so that it may have
        // happened), rather than one before it, which leaves the transaction to be undone.
        std::optional<QSqlError> error;
        bool atCommit = false;
        // The first value the first statement of commitTail gave, when it gave one (the mark's
        // answer, for writeOutcome).
        QVariant mark;
    };
    virtual CommitAnswer commitBatch(const QString& connection,
                                     const std::vector<Statement>& commitTail,
                                     const Statement& read, const QString& what) const;
    // The statement run at the start of a write that fails, on its own server, when the
    // register is not of the given schema version (a failure err::SchemaVersion, as
    // RequireCurrentSchema throws it); empty where the version is read and compared by the
    // program instead (a statement is a call).
    virtual QString requireSchemaStatement(int version) const {
        (void)version;
        return QString();
    }

    // The statement that begins a read of several statements that must all see one state of
    // the register, changed by no other till meanwhile.
    virtual QString beginSnapshot() const { return QStringLiteral("BEGIN"); }
    // The statement that begins a write: it waits for, or fails on, another writer.
    virtual QString beginWrite() const = 0;
    // Text added to an INSERT so that insertedFileNumber can tell the file number given.
    virtual QString insertTail() const = 0;
    // The file number the store gave the row that statement added.
    virtual qint64 insertedFileNumber(QSqlQuery& statement) const = 0;
    // Text added to the SELECT that reads the row about to be written, inside the write's
    // transaction, so that no other writer changes it before the write is done.
    virtual QString lockRowTail() const = 0;
    // True when a listed row is best reached by its file number (then its position is checked
    // by counting the rows before it); false when the engine passes over rows cheaply.
    virtual bool reachesRowsByFileNumber() const = 0;

    // The rows whose column (quoted as statements name it) holds exactly text, letter case
    // included, in file-number order, each with its file number and its 0-based position among
    // all rows, all read from one state of the register. The rows are found through the index
    // on the column; positions are counted by the store without reading any column.
    virtual std::vector<RowRef> rowsWithText(const QString& connection, const QString& column,
                                             const QString& text) const = 0;
    // The statement that makes the index "Find" reads through on the name column when the
    // register lacks it, run at the start of every write; empty when the register's schema
    // always has it.
    virtual QString nameIndexStatement(const QString& column) const = 0;

    // The deleted dogs' table: the statement that gives one row when the table named by its one
    // bound value exists; the column that names a kept copy; the type of its file-number
    // column; and what its definition adds to dogdata's columns and the moment of deletion.
    virtual QString tableExistsStatement() const = 0;
    // The statement that gives back, of the names bound as its one value (separated by commas),
    // each one that names no table or index of the register: the whole list in one statement.
    // Empty where the register's shape is checked whole instead (store/RegisterShape.h).
    virtual QString missingRelationsStatement() const { return QString(); }
    virtual QString archiveKeyColumn() const = 0;
    virtual QString fileNumberType() const = 0;
    virtual QString archiveKeyDefinition() const = 0;
    // Text after "INSERT INTO dogdata (columns)" when the statement gives the file number itself
    // (a recovered dog keeps its own).
    virtual QString keepFileNumberClause() const = 0;
    // The counter of file numbers, for a write that gives many numbers itself (an import):
    // the statement run first in the write's transaction that keeps every other writer from
    // taking a file number until the transaction ends (empty when beginWrite does so already);
    // the statement that reads, as one value, the highest file number the register has ever
    // given (0 when none); and the statement that makes the counter stand at highest, so that
    // the next number given is above it, undone with the transaction when that is rolled
    // back (empty when the store's counter follows the numbers written by itself).
    virtual QString holdFileNumbersStatement() const = 0;
    virtual QString highestFileNumberGivenStatement() const = 0;
    virtual QString raiseFileNumbersStatement(qint64 highest) const = 0;

    // The definition of a column that numbers a table's rows itself, never giving a number
    // twice, as dogdata's file number.
    virtual QString identityKeyDefinition(const QString& column) const = 0;
    // True when the register keeps the pictures in a table of its own (a server register: every
    // till reads them from there); the type of the column that holds a picture's bytes.
    virtual bool keepsPictures() const = 0;
    virtual QString bytesType() const = 0;
    // The schema version the register carries (0 when it carries none: a register laid out
    // before versions were kept), and the statements that set it, run inside a transaction.
    virtual int storedSchemaVersion(const QString& connection) const = 0;
    virtual QStringList schemaVersionStatements(int version) const = 0;
    // The dog list's search table under that name (store/Search.h), keyed by the dog's file
    // number, file_num, with the index that finds any part of its text column body fast (an FTS5
    // trigram index beside it on SQLite, a trigram index on a server); the statements that make
    // it and those that remove it with its index.
    virtual QStringList searchTableStatements(const QString& table) const = 0;
    virtual QStringList dropSearchTableStatements(const QString& table) const = 0;
    // The statements that bring the search table's index up to the rows the table held before
    // the index was made (none where making an index reads the rows already there).
    virtual QStringList searchIndexFillStatements(const QString& table) const = 0;
    // The statements that settle a table after many of its rows were written at once, as the
    // store would on its own only some time later: a server keeps the entries of a trigram index
    // written since in a list that every search reads whole, and plans each statement from
    // statistics of the rows, until then reading the whole table where its index would do.
    // None where the store needs none.
    virtual QStringList settleTableStatements(const QString& table) const {
        (void)table;
        return {};
    }
    // The condition that the row of the search table under alias holds word (as typed, without
    // wildcards) somewhere in its body, read through that index; the values it binds are added
    // to values.
    virtual QString searchWordCondition(const QString& table, const QString& alias,
                                        const QString& word, QVariantList& values) const = 0;

    // True when every statement costs a round trip to a server: a read then takes what it can
    // in one statement (a column of another table as a subquery) rather than in two, as it
    // does where a statement is a call.
    virtual bool statementsCostRoundTrips() const { return false; }
    // True when dogdata's columns always carry the names the program lays them out with
    // (DogColumnNames), so that a statement may name them without asking the register first.
    virtual bool dogColumnsAsLaidOut() const { return false; }

    // The failure for an error the engine gave while doing `what` ("Saving", "Reading dogdata").
    virtual core::Failure failure(const QSqlError& error, const QString& what) const = 0;

    // A commit whose answer can be lost on the way (a server over a connection) marks each
    // write: the statement run in the write's transaction just before COMMIT, with the write's
    // token as its one bound value, giving back what writeOutcome needs to find the
    // transaction's end. Empty when a commit's answer always arrives (a local file).
    virtual QString writeMarkStatement() const { return QString(); }
    // Run in the write's transaction before the mark: makes the marks' table when it is missing.
    virtual QString writeMarkTableStatement() const { return QString(); }
    // How many rows a write of many rows puts in one statement: a server answers each
    // statement after a round trip, while SQLite's statements are calls, cheapest one row each.
    virtual int rowsPerStatement() const { return 1; }
    // True when a statement on the connection computes a dog's search row itself
    // (records/DogListQuery.h): it knows ziduvo_search_text(text) (SearchText), ziduvo_amount(text)
    // (the amount read, or NULL) and ziduvo_entry_day(text) (the entry date read, as stored), so
    // that the rows of every dog go in with one statement instead of through the program.
    virtual bool searchRowFunctions(const QString&) const { return false; }
    // True when error says the connection broke, so a COMMIT may have happened or not.
    virtual bool connectionLost(const QSqlError&) const { return false; }
    // Asks the register again, on a connection of its own, whether the write marked with token
    // was committed, once the transaction (mark is what the mark statement gave) has ended.
    enum class Outcome { Committed, NotCommitted, Unknown };
    virtual Outcome writeOutcome(const QString& token, const QVariant& mark) const {
        (void)token;
        (void)mark;
        return Outcome::Unknown;
    }
};

// Runs one statement on the connection with its values bound, forward only, and gives the query
// to read its rows; a statement without values is run as it stands (a server cannot prepare a
// definition). A failure is thrown, naming what.
QSqlQuery RunStatement(const Engine& engine, const QString& connection, const QString& sql,
                       const QVariantList& values, const QString& what);

// The engine of the register in a data folder: PostgreSQL when the folder holds register.conf,
// else SQLite on Rivodi.mdb.
std::unique_ptr<Engine> EngineFor(const QString& dataFolder);
std::unique_ptr<Engine> SqliteEngineFor(const QString& registerPath);
std::unique_ptr<Engine> PostgresEngineFor(const store::ServerSettings& settings);

// A server connection is kept for the next action of the same thread once an action is done
// with it (making one costs a few milliseconds); this closes every connection the calling thread
// kept that way. A thread other than the program's own that reaches a server register calls it
// before it ends.
void CloseIdleConnections() noexcept;

} // namespace store
