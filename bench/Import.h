#pragma once

// Timings of the import from CSV: a file of RegisterSize dogs checked for the preview, and
// written into an empty register; and a file of a thousand new dogs written into the shop's.

#include <QString>
#include <QtGlobal>

namespace bench {

// Registers ImportCsvPreview and ImportCsvWrite on the export of the register of shopFolder,
// and ImportThousand into that register, whose last dog is lastFileNumber.
void RegisterImportBenchmarks(const QString& shopFolder, qint64 lastFileNumber);

} // namespace bench
