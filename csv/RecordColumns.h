#pragma once

// The dog's full record as CSV cells, both ways: the columns after the register's fifteen, their
// headings, the cell of each field as a file holds it, and each cell read back.

#include "core/FullRecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace csv {

// The full record's columns, in the order a file holds them after the register's fifteen.
enum class DetailsColumn {
    Sex,
    Born,
    Colour,
    Microchip,
    Registration,
    Supplier,
    SupplierAddress,
    SupplierPhone,
    SupplierLicence,
    Acquired,
    Health,
    SoldOn,
    Buyer,
    BuyerAddress,
    BuyerPhone,
    BuyerEmail,
    AskingPrice,
};
inline constexpr int DetailsColumnCount = int(DetailsColumn::AskingPrice) + 1;

// The columns' headings in plain words ("Sex", "Date of birth", ..., "Asking price"), in order.
const QStringList& DetailsColumnNames();
QString DetailsColumnName(DetailsColumn column);

// One dog's cells, in the columns' order: dates as "2026-03-14", the moment of sale as
// "2026-03-14 09:26", the health entries in one cell as HealthCell writes them.
QStringList DetailsCells(const core::DogDetails& details, const QDateTime& soldAt);

// A date as a cell holds it: "2026-03-14", the empty text for a null date.
QString DateCell(const QDate& date);

// The cells read back, each null when the text is none (blanks at the ends do not count):
// a date as DetailsCells writes it or in the system's short date format; a moment of sale as
// written, with seconds, or in ISO 8601; the sex as Male or Female in any letter case or by its
// first letter.
QDate ReadDateCell(const QString& cell);
QDateTime ReadMomentCell(const QString& cell);
QString ReadSexCell(const QString& cell);

// The health entries as one cell, and back. One entry a line:
//   <date> <kind>: <product>; given by <who>; next due <date>; <note>
// each part only when given, dates as "2026-03-14". Within the texts a backslash is written
// "\\", a semicolon "\;", a line feed "\n" and a carriage return "\r", and a note that begins
// with "given by " or "next due " has the blank after its first word written "\ ", so that no
// text is taken for a separator or a label. A product without a kind follows ": "; a note without
// a date, kind or product follows "; ". ReadHealthCell gives back what HealthCell was given for
// every entry whose kind is empty or one of core::HealthKinds (a kind the program never gives is
// read back as the start of the product). It reads as well the cells of earlier exports (written
// without escapes) and cells typed in a spreadsheet ("2025-01-10 Vaccination: DHPPi"); dates are
// read as ReadDateCell reads them, and the first text that is no date is named in *badDate.
QString HealthCell(const std::vector<core::HealthEntry>& entries);
std::vector<core::HealthEntry> ReadHealthCell(const QString& cell, QString* badDate);

} // namespace csv
