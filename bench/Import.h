#pragma once

// Timings of the import from CSV: a file of RegisterSize dogs checked for the preview, and
// written into an empty register.

#include <QString>

namespace bench {

// Registers ImportCsvPreview and ImportCsvWrite on the export of the register of shopFolder.
void RegisterImportBenchmarks(const QString& shopFolder);

} // namespace bench
