#pragma once

// The export of the register to CSV, below the window. Failures are core::Failure.

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace vault {

// Writes every dog of the register in the data folder to out as CSV (csv::Writer): a header row
// with the column names, then one row per dog in file-number order, all columns followed by the
// dog's full record (csv/FullRecord.h: DetailsColumnNames, DetailsCells), all read from one
// state of the register. out is open for writing; target names it in the description of a
// failure. Returns the number of dogs written.
qint64 WriteDogs(const QString& dataFolder, QIODevice& out, const QString& target);

// WriteDogs to the file fileName, through a temporary file that replaces fileName only once
// complete, so a failed export leaves no half file and an earlier file at that place as it was.
qint64 ExportDogs(const QString& dataFolder, const QString& fileName);

// Writes a table (its heading row first) to out as CSV the way WriteDogs writes
// (csv::WriteTable); rows may differ in length. target names it in the description of a
// failure.
void WriteCsvTable(QIODevice& out, const QList<QStringList>& rows, const QString& target);
// WriteCsvTable to the file fileName, through a temporary file as ExportDogs writes.
void ExportCsvTable(const QString& fileName, const QList<QStringList>& rows);

} // namespace vault
