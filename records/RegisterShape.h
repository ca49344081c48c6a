#pragma once

#include "records/Record.h"

#include <QString>
#include <QStringList>
#include <array>

struct sqlite3;

namespace records {

// The shape of a register in the file Rivodi.mdb, as the program makes it and as a register
// brought back from a backup must have it: the table dogdata with these columns in this order,
// the file number its primary key given by the engine's counter of numbers (AUTOINCREMENT), the
// index on the name column, and the table of deleted dogs once the first dog is deleted.
struct ColumnShape {
    const char* name;
    const char* type;
};
inline constexpr std::array<ColumnShape, ColumnCount> DogDataColumns = {{
    {"file_num", "INTEGER"},
    {"dog_name", "TEXT"},
    {"height", "TEXT"},
    {"weight", "TEXT"},
    {"buy_cost", "TEXT"},
    {"description", "TEXT"},
    {"picture", "TEXT"},
    {"size_class", "TEXT"},
    {"age", "TEXT"},
    {"breed", "TEXT"},
    {"kind", "TEXT"},
    {"country", "TEXT"},
    {"entry_date", "TEXT"},
    {"entry_time", "TEXT"},
    {"sale_price", "TEXT"},
}};

// The journal mode of every register: the engine's default, the rollback journal beside the
// file, which the program's connections never change.
inline const char* const JournalMode = "delete";

// The statements that make an empty register of this shape.
QStringList CreateRegisterStatements();

// How the register open on db differs from the shape above, one text per difference ("the
// column 3 of dogdata is weight_kg instead of weight", "a trigger empty_on_insert"); empty when it
// has the shape. Only the engine's own tables and indexes (named sqlite_...) are allowed besides
// the program's; a trigger or a view never is. A register that cannot be read is a difference.
QStringList CheckRegisterShape(sqlite3* db);

// The highest file number the register open on db has ever given: the engine's counter, or a
// file number in dogdata or among the deleted dogs that lies above it. 0 for a register that
// has never given one.
qint64 HighestFileNumberGiven(sqlite3* db);

} // namespace records

namespace records {

// Raises the engine's counter of file numbers of the register open on db to at least highest,
// so the next dog saved gets a number above it; never lowers it. Throws a core::Failure.
void RaiseFileNumberCounter(sqlite3* db, qint64 highest);

} // namespace records
