#pragma once

#include <QDateTime>
#include <QString>

class Form1;

namespace reg {

// Checks that folder holds a backup that can be restored: a register that passes the database
// engine's integrity check and holds the table dogdata with its 15 columns, and that is not
// the register of dataFolder itself. Throws a core::Failure (BadBackup) saying why not.
void CheckBackup(const QString& folder, const QString& dataFolder);

// Replaces the data folder's register with the backup's, in place, and returns the backup by
// hand that keeps the register as it was. The engine's online backup takes the register's
// exclusive lock first, the register as it is is backed up under that lock, and then every page
// is written in one transaction: another copy of the program waits and then reads the new
// register whole, no dog it stores can fall between the backup and the replacement, and a
// crash part-way is rolled back from the journal when the register is next opened. A register
// that is missing altogether is made beside its place and renamed into it, and nothing is
// backed up first (the returned text is empty).
QString ReplaceRegister(const QString& dataFolder, const QString& backupFolder,
                        const QDateTime& now);

// Brings back the backup's pictures that are missing from the data folder's dogpic/ or differ
// there, each put in place by rename. Pictures that are not in the backup stay.
void RestorePictures(const QString& dataFolder, const QString& backupFolder);

// "Restore Backup...": the restore dialog, the question, the check, a backup of the current
// state (when there is a register), the register and pictures, then the browse panel emptied as
// "Ok(Cancel)" empties it and the entry panel's saved dog forgotten.
void onRestoreChosen(Form1& form);

} // namespace reg
