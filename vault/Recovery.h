#pragma once

// The recovery of deleted dogs, below the window. Failures are core::Failure.

#include "records/DogTable.h"

#include <QString>
#include <vector>

namespace vault {

// The deleted dogs kept in the register of the data folder, the newest deletion first; read on
// a connection closed again before this returns, so that no lock is held while the list waits
// on the assistant.
std::vector<records::DeletedDog> DeletedDogs(const QString& dataFolder);

// Puts the kept copy archiveId back into dogdata with its own file number.
records::DogTable::Recovery RecoverDog(const QString& dataFolder, qint64 archiveId);

} // namespace vault
