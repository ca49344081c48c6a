#pragma once

#include "core/Names.h"
#include "records/DogListQuery.h"
#include "store/Engine.h"
#include "store/Record.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <QByteArrayView>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace records {

// One kept copy of a deleted dog, as the recovery list shows it.
struct DeletedDog {
    qint64 archiveId = 0; // the kept copy's own number in deleted_dogs
    qint64 fileNumber = 0;
    QString name;
    QDateTime deletedAt; // local time
};

// A cursor over the rows of dogdata in file-number order, on a connection of its own.
// Every write (Update, Delete) is one transaction and is stored when it returns; it writes
// only when the row is still as this cursor read it, else it fails with err::RowChanged (the
// row was rewritten since) or err::NoCurrentRow (it was removed since).
// Failures are thrown as core::Failure with a number and a description naming the register.
// The register lives in SQLite's file Rivodi.mdb, or on a PostgreSQL server when the program
// folder holds register.conf (see store/Engine.h).
class DogTable {
public:
    DogTable();
    ~DogTable();
    DogTable(const DogTable&) = delete;
    DogTable& operator=(const DogTable&) = delete;

    // Every column of the table, for Open's columnsRead.
    static constexpr int AllColumns = std::numeric_limits<int>::max();

    // Opens the register of the data folder; the cursor stands on the first row, or at the
    // end when the table is empty. A missing file is a failure: the register is never made here.
    // With columnsRead below the table's column count, the rows the cursor steps onto carry only
    // columns 0 to columnsRead - 1 (at least the file number), so a walk over many rows that
    // needs only those is spared reading the others; another column of such a row is a failure.
    // A row fetched on its own (MoveLast, MoveToFileNumber, after Update) carries every column.
    void Open(const QString& dataFolder, int columnsRead = AllColumns);
    // Opens the register of the data folder on the row behind a listed entry, as Open and
    // then MoveToListedRow do: true only when that row still carries the listed file number at
    // the listed position, and the cursor stands on it; false, with the cursor on that row,
    // elsewhere or at the end, otherwise.
    bool OpenAtListedRow(const QString& dataFolder, const store::RowRef& ref);
    // Opens the register of the data folder for statements of the caller's own (Run,
    // engine(), database()), not for its rows: the cursor stands anywhere. ColumnNames gives
    // dogdata's columns, read from the register only where the engine does not vouch for the
    // names the program lays out.
    void OpenForStatements(const QString& dataFolder);
    void Close() noexcept;
    bool IsOpen() const { return m_open; }

    bool Eof() const {
        readFirst();
        return m_eof && !m_adding;
    }
    void MoveNext();
    void Move(qint64 count); // count rows forward from the current row
    // Steps count rows forward from the current row without reading the rows in between;
    // false, and at the end, when fewer than count rows follow it.
    bool MoveForward(qint64 count);
    void MoveLast();
    bool MoveToFileNumber(qint64 fileNumber); // false, and at the end, when no row has it
    // Moves position rows forward from the current row, to the row that carried fileNumber
    // when it was listed; false when that row is no longer there at that position.
    bool MoveToListedPosition(qint64 position, qint64 fileNumber);
    // Moves a freshly opened table to the row behind a listed entry: position rows forward from
    // the first. True only when that row still carries the file number that was listed.
    bool MoveToListedRow(const store::RowRef& ref);
    void AddNew();

    // Walks from the current row past the last one, handing visit each row's file number and
    // the stored UTF-8 bytes of column ordinal (bytes null when the column holds no value),
    // read straight from the store. For walks over many rows where a QVariant per value
    // would cost more than the walk itself.
    template <typename Visit> void Walk(int ordinal, Visit&& visit) {
        readRest();
        while (!Eof()) {
            visit(m_rowid, textOf(ordinal));
            MoveNext();
        }
    }

    // The rows whose column ordinal holds exactly text, in file-number order, each with its
    // file number and its 0-based position among all rows. Reads through the register's index
    // on that column when there is one; never moves the cursor.
    std::vector<store::RowRef> RowsWithText(int ordinal, const QString& text);

    QVariant Field(int ordinal) const;    // null when the column holds no value
    QString FieldText(int ordinal) const; // a column without a value is a failure
    void SetField(int ordinal, const QString& value);
    // Stores the row, and records in dog_events, in the same transaction, that the dog was
    // saved (a new row), sold (the sale column written, with its text) or re-saved, at moment.
    void Update(const QDateTime& moment = QDateTime::currentDateTime());
    // Removes the current row and keeps a copy of it, with the moment of deletion, in the
    // table deleted_dogs of the same register, in one transaction: the row is never gone
    // without its copy, nor copied without being gone. A register without deleted_dogs gets it
    // here, on its first deletion (and only on a deletion, never on a read). The deletion is
    // recorded in dog_events in the same transaction.
    void Delete(const QDateTime& moment = QDateTime::currentDateTime());
    // Writes the sale column of the current dog alone as a change to its sale rather than a
    // sale (a price put right, a dog taken back): recorded in dog_events as kind with detail,
    // with alsoWrite run inside the same transaction before the row is written. Written as
    // Update writes: only while the row is as this cursor read it, and stored when it returns.
    void UpdateSale(const QString& sale, const char* kind, const QString& detail,
                    const QDateTime& moment,
                    const std::function<void(store::Transaction&)>& alsoWrite = {});

    // The deleted dogs kept in deleted_dogs, the newest deletion first; none when the register
    // has no such table yet.
    std::vector<DeletedDog> DeletedDogs();
    // Puts the deleted dog kept under archiveId back into dogdata with its own file number and
    // every column as it was, and removes it from deleted_dogs, in one transaction. When a row
    // with that file number is in dogdata already (a restored backup), or the kept copy is no
    // longer there, nothing changes.
    enum class Recovery { Recovered, NumberTaken, NotKept };
    Recovery Recover(qint64 archiveId, const QDateTime& moment = QDateTime::currentDateTime());

    // The column names of dogdata, by ordinal.
    const QStringList& ColumnNames() const { return m_columns; }

    // The register as messages name it: the file, or the database and its server.
    const QString& path() const { return m_path; }

    // For the tables kept beside dogdata (records/DogRecord.h): the engine and the connection of
    // this opening, and a write made as every write of the table is: one transaction, on a
    // register of the program's schema version, whose commit is asked after when its answer is
    // lost. body runs inside it and returns false to write nothing.
    const store::Engine& engine() const { return *m_engine; }
    QSqlDatabase database() const;
    // Runs one statement with its bound values on this opening's connection (inside whatever
    // transaction it holds) and hands back the query to read; a failure is thrown, naming what.
    QSqlQuery Run(const QString& sql, const QVariantList& values, const QString& what) const;
    bool Write(const QString& what, const std::function<bool()>& body);
    // The same, body writing through the write's transaction (store/Transaction.h): its
    // statements go together, and the history and search rows of the dogs it records are
    // written with its commit.
    bool Write(const QString& what, const std::function<bool(store::Transaction&)>& body);

private:
    QByteArrayView textOf(int ordinal) const;
    void readRest();
    void ensureNameIndex();
    void requireOpen() const;
    void requireCurrentRow() const;
    void selectAfter(qint64 rowid, qint64 skip = 0);
    void fetchNext();
    void loadRow(qint64 rowid);
    bool takeRow(QSqlQuery& query, qint64 rowid, int columns);
    bool loadRowCounting(qint64 from, qint64 fileNumber, qint64 position);
    void finishReading();
    QSqlQuery newQuery() const;
    void prepare(QSqlQuery& query, const QString& sql) const;
    void exec(QSqlQuery& query, const QString& what) const;
    void execSql(const QString& sql, const QString& what) const;
    void run(QSqlQuery& query, const QString& sql, const QVariantList& values,
             const QString& what) const;
    // What happened to a dog, as dog_events records it.
    struct Event {
        const char* kind;
        QString detail;
        QDateTime moment;
    };
    enum class Written { Not, Stored, StoredUnread };
    Written inTransaction(const QString& what, const std::function<bool(store::Transaction&)>& body,
                          store::Engine::Statement& readBack);
    void keepWrittenRow(qint64 rowid, std::vector<QVariant> row);
    void writeOnce(const QString& sql, const QVariantList& values, const QString& what,
                   const Event& happened,
                   const std::function<void(store::Transaction&)>& before = {}, bool gone = false);
    qint64 insertRow(store::Transaction& w, const QString& sql, const QVariantList& values,
                     const QString& what);
    QString quotedColumns() const;
    bool hasDeletedDogsTable() const;
    [[noreturn]] void notRead(int ordinal) const;
    void finalizeReader() noexcept;
    QVariant readerValue(int ordinal) const;
    void readFirst() const;
    std::vector<QVariant> checkRowUnchanged(store::Transaction& w, const QString& what, bool texts);
    [[noreturn]] void fail(const class QSqlError& error, const QString& what) const;

    bool m_open = false;
    bool m_firstUnread = false; // opened on the first row, not read yet
    QString m_path;
    QString m_connection;
    QStringList m_columns; // column names by ordinal, as the table declares them
    QString m_selected;    // what the reader selects: "*", or the leading columns by name
    int m_columnsRead = 0; // how many leading columns the reader reads
    std::unique_ptr<store::Engine> m_engine;
    std::unique_ptr<store::RowReader> m_reader; // the rows after m_rowid, while they are being read
    std::vector<QVariant> m_row;                // the current row when it is not read from m_reader
    bool m_eof = true;
    bool m_deleted = false;
    qint64 m_rowid = -1; // file number of the current row
    bool m_adding = false;
    std::vector<QVariant> m_edit;
    std::vector<bool> m_dirty;
    mutable QByteArray m_text; // a value of a row held in memory, as Walk hands it on
};

// Every read of an opening of the register from the snapshot's making to its end() sees one state
// of the register: what other tills write meanwhile is not seen. One that ends without end() (a
// failure thrown) is let go. Failures are thrown as core::Failure.
class Snapshot {
public:
    explicit Snapshot(DogTable& table);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    void end();

private:
    std::unique_ptr<store::Transaction> m_transaction;
};

// A text bound for a TEXT NOT NULL column: a null QString would be bound as no value.
QVariant BoundText(const QString& value);

// The common opening and closing of the table in every record procedure.
void OpenDogTable(DogTable& table, const QString& dataFolder,
                  int columnsRead = DogTable::AllColumns);
void CloseDogTable(DogTable& table) noexcept;

// Makes a new, empty register at path with its tables, at the newest schema version. Used when
// the program folder is laid out, never by the running program. Returns false when a file is
// already there.
bool CreateRegister(const QString& path);

} // namespace records

namespace records {

// Moves a freshly opened table to the row behind a listed entry: position rows forward from
// the first. True only when that row still carries the file number that was listed, so a
// register changed since the listing never leads to the wrong dog.
bool MoveToListedRow(DogTable& table, const store::RowRef& ref);
// False when shown (the record a report showed) is of the table's current dog and the dog's
// row no longer holds what the report showed; true otherwise.
bool StillAsReported(const DogTable& table, const store::RecordBuffer& shown);

} // namespace records
