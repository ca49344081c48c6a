#pragma once

// A register file as a whole (Rivodi.mdb, or a copy of it in a backup): copied with the
// database engine's online backup, checked, counted, put into the program's journal mode,
// brought up to date, and put in place of the live register. The engine is reached only here.

#include "store/RegisterShape.h"

#include <QString>
#include <functional>
#include <vector>

namespace store {

// Copies the register at from into a new file at to with the engine's online backup: one
// consistent state even while another copy of the program writes. Throws a core::Failure.
void CopyRegisterFile(const QString& from, const QString& to);

// The same for the live register while this process's ReplaceRegisterFile holds it locked: it
// is read past that lock (nothing has been written under it yet).
void CopyRegisterFilePastLock(const QString& live, const QString& to);

// Why the register file at path could not be restored ("its register is damaged (...)", "its
// register holds a trigger ..."); empty when it passes. The full check reads every index too
// (the engine's integrity check); the quick one reads the tables. The shape is checked against
// the program's own register of the version it carries (store/RegisterShape.h); a register
// made by a newer Ziduvo fails.
enum class FileCheck { Full, Quick };
QString RegisterFileProblems(const QString& path, FileCheck check);

// How the register file at path differs from the program's own register of its version
// (store/RegisterShape.h), without the engine's integrity check; empty when it has that shape.
// A file that cannot be opened is thrown as a core::Failure.
std::vector<ShapeDifference> RegisterFileShape(const QString& path);

// The failure number of a register that looks damaged: the engine's own code for it.
int DamagedRegisterFailure();

// The number of dogs in the register file at path, -1 when it cannot be read.
qint64 DogsInRegisterFile(const QString& path);

// The schema version the register file at path keeps (store/Schema.h), read by the engine
// alone; -1 when the file cannot be read so (missing, locked, or with a change to roll back).
int RegisterFileSchemaVersion(const QString& path);

// Puts the register file at path into the journal mode every connection of the program finds a
// register in (JournalMode); what begins a failure's description.
void UseProgramsJournalMode(const QString& path, const QString& what);

// Brings the register file at path up to the program's schema version (store/Schema.h), in
// one transaction; returns the version it had.
int MigrateRegisterFile(const QString& path);

// Replaces the live register with the register file prepared, in place. The engine's online
// backup first takes the live register's exclusive lock (waiting for another copy of the
// program to end its read or write); keepLive then runs under that lock, copies the live
// register as it is (CopyRegisterFilePastLock) and returns the path of that copy. Each counter
// of the prepared register (GivenNumbers: file numbers, sale documents' numbers) is
// raised to the highest number either register ever gave, and every page is written in one
// transaction: a crash part-way is rolled back from the journal. A failure (thrown) leaves the live
// register as it was.
void ReplaceRegisterFile(const QString& prepared, const QString& live, const QString& what,
                         const std::function<QString()>& keepLive);

} // namespace store
