#pragma once

// Reading a CSV file: its bytes decoded, its separator found, its records split (RFC 4180), and
// a cell's text as the register keeps it.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace csv {

// A CSV file's text: UTF-16 or UTF-32 when it starts with their byte-order mark; otherwise
// UTF-8 when its bytes (after a UTF-8 byte-order mark, which is taken off) are UTF-8, else
// Windows-1252. NUL characters are left out.
QString Decode(const QByteArray& bytes);

// One record of a CSV file and the line it begins on (1 for the first).
struct Record {
    qint64 line = 0;
    QStringList fields;
};

// The separator of a CSV text: a comma, a semicolon or a tab, whichever the first line holds
// most of outside quotes (a comma when it holds none).
QChar SniffSeparator(const QString& text);

// The records of a CSV text (RFC 4180: fields in double quotes may hold the separator, line
// breaks and doubled quotes), lines ended by CR LF, LF or CR. Empty lines are skipped.
std::vector<Record> Parse(const QString& text, QChar separator);

// A file's bytes read once: decoded, its separator found and its records split. The first
// record is the heading row.
std::vector<Record> Read(const QByteArray& bytes);

// A cell back as the register's text: exactly the apostrophe csv::CellText puts in front of
// formula-like text taken off ("''=Rex" is "'=Rex", "'=Rex" is "=Rex"); an apostrophe the
// writer would not have added ("'Quoted' Bella") stays.
QString RegisterText(const QString& cell);

} // namespace csv
