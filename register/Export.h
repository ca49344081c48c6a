#pragma once

#include <QString>

class Form1;

namespace reg {

// "Export to CSV...": asks for a file (Qt's save dialog, dogs-<yyyy-MM-dd>.csv in the program
// folder by default), writes every dog to it and says how many.
void onExportChosen(Form1& form);

// Writes every dog of the register in the program folder to fileName as CSV (RFC 4180): a
// header row with the column names, then one row per dog in file-number order, all columns,
// UTF-8 with a byte-order mark, lines ended by CR LF. Written to a temporary file that replaces
// fileName only once complete, so a failed export leaves no half file and an earlier file at
// that place as it was. Returns the number of dogs written; failures are core::Failure.
qint64 ExportDogs(const QString& programFolder, const QString& fileName);

// Appends one CSV field: as it is, or between double quotes with its own quotes doubled when
// it holds a quote, a comma, a CR or an LF.
void AppendCsvField(QString& line, const QString& value);

} // namespace reg
