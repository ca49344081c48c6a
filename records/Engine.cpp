#include "records/Engine.h"

#include "records/DogTable.h"

namespace records {

std::unique_ptr<Engine> EngineFor(const QString& dataFolder) {
    return SqliteEngineFor(RegisterPath(dataFolder));
}

} // namespace records
