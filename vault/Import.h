#pragma once

// The import of dogs from a CSV file, below the window: the file read and its columns matched
// to the register's, every row checked against the register, and the ready rows written in one
// transaction. Reads the program's own export back as well as a shop's own spreadsheet.
// Failures are core::Failure.

#include "csv/Reader.h"
#include "records/ImportWriting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace vault {

// The fields an import fills: the register's fifteen columns by their ordinal, then the dog's
// full record from FirstDetailsField on, in the order of the export's columns
// (csv::DetailsColumn).
inline constexpr int FirstDetailsField = 15;
int FieldCount();

// The field a heading of a file stands for, or -1 when none: the export's own headings, and
// other headings compared without letter case, blanks and accents, with plain synonyms
// ("Dog name", "Price paid", "Chip", ...).
int FieldOfHeading(const QString& heading);
// A field in plain words ("Name", "Buying cost", "Date of birth"), as the window lists it and
// the errors name it.
QString FieldName(int field);

// The values the import fills in, by field, for a field a file lacks or leaves empty in a row.
using FillValues = std::map<int, QString>;
// Whether the import may fill a field: one the entry panel asks for, the name excepted.
bool IsFillable(int field);
// What a field may be filled with: the entry panel's pick list, empty for a field typed as text.
QStringList FillChoices(int field);
// Why a value cannot fill a field ("Kind cannot be filled with 'Cat': ..."), null when it can.
QString FillRefusal(int field, const QString& value);

// A file read and checked against the register, before anything is written.
struct ImportPlan {
    QStringList headings;               // the file's column headings
    std::vector<int> fields;            // each heading's field, -1 for none
    std::vector<records::NewDog> ready; // the rows to write, in the file's order
    std::vector<qint64> readyLines;     // the line of each ready row
    qint64 withErrors = 0;              // rows not to be written
    qint64 alreadyIn = 0;               // rows identical to a dog of the register
    QStringList errors;                 // refused fill values, then "Line 7: ...", in line order
    std::vector<int> toFill;            // fields lacking in the file or empty in a row, fillable
    std::vector<std::vector<int>> readyFilled; // the fields filled in each ready row
    // The first rows that are dogs of the register already, as the preview shows them: each
    // with the file number of the register's dog it is, and its line.
    static constexpr std::size_t AlreadyInShown = 20;
    std::vector<records::NewDog> alreadyInRows;
    std::vector<qint64> alreadyInLines;
};

// Checks each row of a file read once (csv::Read: the heading row first) against the register
// of the data folder, read once: each row on its own, as one pure check of the row, the
// register's dogs and the rows before it. fields, when not empty, replaces the match made from
// the headings (one entry per column of the file). fills gives the value of each fillable field
// a row leaves empty; a row's own value stays. A fill value that is refused (FillRefusal) is
// named in the errors and fills nothing. progress is told how many rows are checked out of how
// many; answering false stops the work and returns an empty plan.
ImportPlan PlanImport(const QString& dataFolder, const std::vector<csv::Record>& file,
                      const std::vector<int>& fields = {}, const FillValues& fills = {},
                      const std::function<bool(qint64, qint64)>& progress = {});
// The same against the register's dogs as read (records::ReadRegisterDogs): reads nothing.
ImportPlan PlanRows(const records::RegisterDogs& registered, const std::vector<csv::Record>& file,
                    const std::vector<int>& fields = {}, const FillValues& fills = {},
                    const std::function<bool(qint64, qint64)>& progress = {});
// The same for the file's bytes.
ImportPlan PlanImport(const QString& dataFolder, const QByteArray& bytes,
                      const std::vector<int>& fields = {}, const FillValues& fills = {},
                      const std::function<bool(qint64, qint64)>& progress = {});
// "<n> dogs ready, <m> with errors, <k> already in the register", and when fields were filled
// in, "; <f> of them with fields filled in"
QString PlanSummary(const ImportPlan& plan);

// Writes the plan's ready rows in one transaction; returns false, with nothing written, when
// progress (told how many are written) answers false.
bool ImportDogs(const QString& dataFolder, const ImportPlan& plan,
                const std::function<bool(qint64)>& progress = {});

} // namespace vault
