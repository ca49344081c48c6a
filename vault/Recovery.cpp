/*
 * Each call opens the data folder's dog table, does one read or one recovery on it, and closes it
 * again before handing back the result.
 */
#include "vault/Recovery.h"

namespace vault {

std::vector<records::DeletedDog> DeletedDogs(const QString& dataFolder) {
    records::DogTable table;
    records::OpenDogTable(table, dataFolder);
    // The list is held in a local before the close, so it can be returned once the connection is
    // gone.
    std::vector<records::DeletedDog> dogs = table.DeletedDogs();
    records::CloseDogTable(table);
    return dogs;
}

records::DogTable::Recovery RecoverDog(const QString& dataFolder, qint64 archiveId) {
    records::DogTable table;
    records::OpenDogTable(table, dataFolder);
    const records::DogTable::Recovery result = table.Recover(archiveId);
    records::CloseDogTable(table);
    return result;
}

} // namespace vault
