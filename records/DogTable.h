#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <memory>
#include <vector>

namespace records {

class Engine;
class RowReader;

// The register's file name in the program folder.
inline const char* const RegisterFileName = "Rivodi.mdb";
QString RegisterPath(const QString& programFolder);
// A picture's path in the picture folder "dogpic" of the program folder, by its bare name.
QString PicturePath(const QString& programFolder, const QString& pictureName);

// A cursor over the rows of dogdata in file-number order, on a connection of its own.
// Every write (Update, Delete) is one transaction and is stored when it returns; it writes
// only when the row is still as this cursor read it, else it fails with err::RowChanged.
// Failures are thrown as core::Failure with a number and a description naming the register.
// The register lives in SQLite's file Rivodi.mdb, or on a PostgreSQL server when the program
// folder holds register.conf (see records/Engine.h).
class DogTable {
public:
    DogTable();
    ~DogTable();
    DogTable(const DogTable&) = delete;
    DogTable& operator=(const DogTable&) = delete;

    // Every column of the table, for Open's columnsRead.
    static constexpr int AllColumns = std::numeric_limits<int>::max();

    // Opens the register of the program folder; the cursor stands on the first row, or at the
    // end when the table is empty. A missing file is a failure: the register is never made here.
    // With columnsRead below the table's column count, the rows the cursor steps onto carry only
    // columns 0 to columnsRead - 1 (at least the file number), so a walk over many rows that
    // needs only those is spared reading the others; another column of such a row is a failure.
    // A row fetched on its own (MoveLast, MoveToFileNumber, after Update) carries every column.
    void Open(const QString& programFolder, int columnsRead = AllColumns);
    void Close() noexcept;
    bool IsOpen() const { return m_open; }

    bool Eof() const { return m_eof && !m_adding; }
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
    void AddNew();

    QVariant Field(int ordinal) const;    // null when the column holds no value
    QString FieldText(int ordinal) const; // a column without a value is a failure
    void SetField(int ordinal, const QString& value);
    void Update();
    void Delete();

    // The register as messages name it: the file, or the database and its server.
    const QString& path() const { return m_path; }

private:
    void requireOpen() const;
    void requireCurrentRow() const;
    void selectAfter(qint64 rowid, qint64 skip = 0);
    void fetchNext();
    void loadRow(qint64 rowid);
    void finishReading();
    QSqlQuery newQuery() const;
    void prepare(QSqlQuery& query, const QString& sql) const;
    void exec(QSqlQuery& query, const QString& what) const;
    void execSql(const QString& sql, const QString& what) const;
    qint64 writeOnce(QSqlQuery& statement, const QString& what);
    [[noreturn]] void notRead(int ordinal) const;
    void finalizeReader() noexcept;
    QVariant readerValue(int ordinal) const;
    void checkRowUnchanged(const QString& what);
    [[noreturn]] void fail(const class QSqlError& error, const QString& what) const;

    bool m_open = false;
    QString m_path;
    QString m_connection;
    QStringList m_columns; // column names by ordinal, as the table declares them
    QString m_selected;    // what the reader selects: "*", or the leading columns by name
    int m_columnsRead = 0; // how many leading columns the reader reads
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<RowReader> m_reader; // the rows after m_rowid, while they are being read
    std::vector<QVariant> m_row;         // the current row when it is not read from m_reader
    bool m_eof = true;
    bool m_deleted = false;
    qint64 m_rowid = -1; // file number of the current row
    bool m_adding = false;
    std::vector<QVariant> m_edit;
    std::vector<bool> m_dirty;
};

// The common opening and closing of the table in every record procedure.
void OpenDogTable(DogTable& table, const QString& programFolder,
                  int columnsRead = DogTable::AllColumns);
void CloseDogTable(DogTable& table) noexcept;

// Makes a new, empty register at path with its dogdata table. Used when the program folder
// is laid out, never by the running program. Returns false when a file is already there.
bool CreateRegister(const QString& path);

} // namespace records

namespace records {

struct RowRef;
struct Module1;

// Moves a freshly opened table to the row behind a listed entry: position rows forward from
// the first. True only when that row still carries the file number that was listed, so a
// register changed since the listing never leads to the wrong dog.
bool MoveToListedRow(DogTable& table, const RowRef& ref);
// The same for the result list's entry index; false also for an index the listing never gave.
bool MoveToListedEntry(DogTable& table, const Module1& module, int index);
// False when the report last shown (the detail buffer) is of the table's current dog and the
// dog's row no longer holds what the report showed; true otherwise.
bool StillAsReported(const DogTable& table, const Module1& module);
// After the current dog was sold: the report shown of it now holds the sale too.
void NoteReportedSale(const DogTable& table, Module1& module);

} // namespace records
