#pragma once

#include "store/Record.h"

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace store {

// The journal mode of every register: the engine's default, the rollback journal beside the
// file, which the program's connections never change.
inline const char* const JournalMode = "delete";

// One way a register differs from the program's own register of its version.
struct ShapeDifference {
    QString object; // the table, index or trigger it is about; empty for the register as a whole
    QString text;   // "the column 4 of dogdata is weight_kg instead of weight"
    // True when the object is part of the dog list's search index, which is made anew from the
    // dogs themselves (RemakeSearchIndex).
    bool remakable = false;
};

// How the register open on db differs from the program's own register of the version it carries
// (VersionDefinition; of versions 4 and 5 with the search index as they laid it out):
// every table, index and trigger of the register is compared with the program's whole, and every
// one of the program's must be there. A table's columns with their names, order, types, defaults,
// NOT NULL and primary key; an index's table, columns and uniqueness; and each definition word
// for word (letter case, blanks, comments and the quotes around a plain name aside), so that a
// constraint or an index's condition added or changed differs too. Only the engine's own tables
// and indexes (named sqlite_...) are allowed besides the program's; a view never is, nor a trigger
// other than the program's own. Names read from the register are only ever bound to statements,
// never put into one. A register that cannot be read is a difference. Empty when the register
// has the program's shape; the differences are in the order of the register's objects, what is
// missing last.
std::vector<ShapeDifference> RegisterShapeDifferences(sqlite3* db);
// The same, each difference as its text ("its register holds a trigger empty_on_insert on
// dogdata", "its register holds no table dog_search").
QStringList CheckRegisterShape(sqlite3* db);

// The highest number each counter of GivenNumbers has given in the register open on db,
// in that order: its counter, or a number in its table, or kept in another, that lies above it; 0
// for a counter that has never given one or whose table the register lacks. Throws a
// core::Failure when the register cannot be read.
std::vector<qint64> HighestNumbersGiven(sqlite3* db);
// The highest file number the register open on db has ever given.
qint64 HighestFileNumberGiven(sqlite3* db);

// Raises each counter of the register open on db to at least the number at its place in highest
// (GivenNumbers' order), so that the next number it gives lies above it; never lowers
// one. Throws a core::Failure.
void RaiseCounters(sqlite3* db, const std::vector<qint64>& highest);

} // namespace store
