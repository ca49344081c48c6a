#pragma once

// The data work of a restore, below the window: the check of a backup, the replacement of the
// register and the return of the pictures. Failures are core::Failure.

#include <QDateTime>
#include <QString>

namespace vault {

// Checks that folder holds a backup that can be restored: a register that passes the database
// engine's integrity check and has the program's shape (store::CheckRegisterShape), and that
// is not the register of dataFolder itself. Throws a core::Failure (BadBackup) saying why not.
void CheckBackup(const QString& folder, const QString& dataFolder);

// Why the register file at path could not be restored, as CheckBackup says it ("its register is
// damaged (...)", "its register holds a trigger ..."); empty when it passes. The full check reads
// every index too; the quick one, for a backup just made and for pruning, reads the tables.
enum class RegisterCheck { Full, Quick };
QString RegisterProblems(const QString& path, RegisterCheck check);

// Replaces the data folder's register with the backup's, in place, and returns the backup made
// before the restore that keeps the register and pictures as they were. The engine's online
// backup takes the register's exclusive lock first, the register as it is is backed up under that
// lock, and then every page is written in one transaction: another copy of the program waits and
// then reads the new register whole, no dog it stores can fall between the backup and the
// replacement, and a crash part-way is rolled back from the journal when the register is next
// opened. The restored register is in the program's journal mode, and its counter of file numbers
// stands at the highest number either register ever gave, so no number is given twice. A register
// that is missing altogether is made beside its place (with the mode a new file of the account
// gets) and renamed into it; the backup made first then keeps the pictures only.
QString ReplaceRegister(const QString& dataFolder, const QString& backupFolder,
                        const QDateTime& now);

// Brings back the backup's pictures that are missing from the data folder's dogpic/ or differ
// there, each copied beside its place and put there by rename. Pictures that are not in the
// backup stay. Only regular files under a picture name are taken; the number of other entries
// of the backup's dogpic/ is returned. Pictures that could not be brought back are thrown as
// one core::Failure naming them, after every other picture was brought back.
int RestorePictures(const QString& dataFolder, const QString& backupFolder);

} // namespace vault
