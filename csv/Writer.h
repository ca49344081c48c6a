#pragma once

// Writing a CSV file (RFC 4180) to an open device: UTF-8 with a byte-order mark, so that
// spreadsheet programs read any name right, lines ended by CR LF, each cell guarded against
// being run as a formula.

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace csv {

// A register's text as a cell holds it: without NUL characters, and with an apostrophe in front
// when it begins with '=', '+', '-', '@', a tab or a carriage return and is not a plain number,
// so that a spreadsheet shows it as text instead of running it as a formula, or when it begins
// with an apostrophe itself ("'=Rex" is written "''=Rex"). csv::RegisterText takes exactly that
// apostrophe off again.
QString CellText(const QString& value);

// Appends one field: as it is, or between double quotes with its own quotes doubled when it
// holds a quote, a comma, a CR or an LF.
void AppendField(QString& line, const QString& value);

// Rows written to a device open for writing, cell by cell, in large chunks: the byte-order mark
// first, each cell as CellText gives it and AppendField quotes it, each row ended by CR LF.
// A failed write calls failed with the system's reason (a full disk) and must not return: it
// throws the failure of what is being written.
class Writer {
public:
    using Failed = std::function<void(const QString& why)>;
    Writer(QIODevice& out, Failed failed);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The next cell of the row (an empty text: an empty field).
    void cell(const QString& value);
    // The row's cells one after another.
    void row(const QStringList& cells);
    // Ends the row.
    void endRow();
    // Writes what is gathered; the writer is done.
    void finish();

private:
    void flush();

    QIODevice& m_out;
    Failed m_failed;
    QString m_text;
    bool m_rowStarted = false;
};

// A table (its heading row first) as CSV, as Writer writes it; rows may differ in length.
void WriteTable(QIODevice& out, const QList<QStringList>& rows, const Writer::Failed& failed);

} // namespace csv
