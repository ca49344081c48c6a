#pragma once

// The export of the register to CSV, below the window. Failures are core::Failure.

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace vault {

// Writes every dog of the register in the data folder to out as CSV (RFC 4180): a header row
// with the column names, then one row per dog in file-number order, all columns followed by the
// dog's full record (records/Details.h: DetailsColumnNames, DetailsCells), UTF-8 with a
// byte-order mark, lines ended by CR LF, each cell as CsvCellText gives it. out is open for
// writing; target names it in the description of a failure. Returns the number of dogs written.
qint64 WriteDogs(const QString& dataFolder, QIODevice& out, const QString& target);

// WriteDogs to the file fileName, through a temporary file that replaces fileName only once
// complete, so a failed export leaves no half file and an earlier file at that place as it was.
qint64 ExportDogs(const QString& dataFolder, const QString& fileName);

// Writes a table (its heading row first) to out as CSV the way WriteDogs writes: UTF-8 with a
// byte-order mark, CR LF, each cell as CsvCellText gives it; rows may differ in length. target
// names it in the description of a failure.
void WriteCsvTable(QIODevice& out, const QList<QStringList>& rows, const QString& target);
// WriteCsvTable to the file fileName, through a temporary file as ExportDogs writes.
void ExportCsvTable(const QString& fileName, const QList<QStringList>& rows);

// A register's text as an export's cell holds it: without NUL characters, and with an apostrophe
// in front when it begins with '=', '+', '-', '@', a tab or a carriage return and is not a plain
// number, so that a spreadsheet shows it as text instead of running it as a formula, or when it
// begins with an apostrophe itself ("'=Rex" is written "''=Rex"). vault::RegisterText takes
// exactly that apostrophe off again.
QString CsvCellText(const QString& value);

// Appends one CSV field: as it is, or between double quotes with its own quotes doubled when
// it holds a quote, a comma, a CR or an LF.
void AppendCsvField(QString& line, const QString& value);

} // namespace vault
