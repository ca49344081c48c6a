#pragma once

#include "records/Record.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace records {

// The journal mode of every register: the engine's default, the rollback journal beside the
// file, which the program's connections never change.
inline const char* const JournalMode = "delete";

// How the register open on db differs from the shape of the program's own register of its
// version (records/Schema.h) or an older one, one text per difference ("the
// column 3 of dogdata is weight_kg instead of weight", "a trigger empty_on_insert"); empty when it
// has the shape. Only the engine's own tables and indexes (named sqlite_...) are allowed besides
// the program's; a view never is, nor a trigger other than the program's own, word for word. A
// register that cannot be read is a difference.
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
