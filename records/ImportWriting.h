#pragma once

// Many dogs written into dogdata at once, for the import from CSV: every row in one
// transaction of the register, each with a "saved" event, so that an import is stored whole or
// not at all. Failures are thrown as core::Failure.

#include "records/DogRecord.h"
#include "store/Record.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace records {

// One dog to be written: its file number to keep (0: the register gives a new one), its
// columns 1 to 14 (column 0 is not read), its full record when it has one, and the moment it
// was sold when that is known.
struct NewDog {
    qint64 fileNumber = 0;
    store::RecordBuffer columns;
    std::optional<DogDetails> details;
    QDateTime soldAt;
};

// What an import is checked against, read from one opening of the register: every dog of
// dogdata by file number, the file numbers and names of the deleted dogs kept in deleted_dogs
// with their kept columns, every full record kept (a deleted dog's too) and which dog carries
// each microchip, the moments of sale, and the highest file number the register has ever
// given (its counter: a number at or below it was given, even when no dog holds it now).
struct RegisterDogs {
    std::map<qint64, store::RecordBuffer> dogs;
    std::set<qint64> deleted;
    std::map<qint64, QString> deletedNames;
    std::multimap<qint64, store::RecordBuffer> deletedDogs;
    std::map<qint64, DogDetails> details;
    std::map<qint64, QDateTime> soldAt; // local time
    std::map<QString, qint64> microchips;
    qint64 highestGiven = 0;
};
RegisterDogs ReadRegisterDogs(const QString& dataFolder);

// Writes every dog in one transaction: a dog with a file number keeps it, the others get new
// numbers above every number kept here and every number the register gave, in the order of
// dogs, so that no new dog takes a number a later one keeps. The register's counter of file
// numbers then stands at the highest number written, moved with the commit only: a write
// undone leaves it where it stood. Each dog's full record and its sale go in the same
// transaction, and its row of the dog list's search index.
// progress is told after each dog how many are written; when it answers false the transaction
// is undone and nothing is written, and false is returned. True when everything is stored.
bool InsertDogs(const QString& dataFolder, const std::vector<NewDog>& dogs,
                const std::function<bool(qint64 written)>& progress = {},
                const QDateTime& moment = QDateTime::currentDateTime());

} // namespace records
