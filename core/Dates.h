#pragma once

// Dates as the register keeps them and as the assistant types and reads them.

#include <QDate>
#include <QLocale>
#include <QString>

namespace core {

// A date as the register keeps it ("2026-03-14"), the empty text for a null date; and back,
// a null date for a text that is none.
QString StoredDate(const QDate& date);
QDate DateFromStore(const QString& text);

// Dates as the assistant types and reads them: the system's short date format, its year always
// written with four digits (a year typed with two is read as one of 2000 to 2099, so that
// "3/14/26" is not a date in 1926). ReadShortDate gives a null date for a text that is no date;
// with a locale it reads that locale's short date format instead of the system's.
QString ShortDateFormat();
QString ShortDateText(const QDate& date);
QDate ReadShortDate(const QString& text);
QDate ReadShortDate(const QString& text, const QLocale& locale);

// The dog's entry date (the entry date column) as a date; null when the text cannot be read as one.
// The entry panel writes it in the program's locale's short date format; a register written by a
// till with another language, or an imported file, may hold it in the system's short date
// format, in either locale's long date format, or as "2026-03-14". Each of these is read.
QDate EntryDateOf(const QString& stored);

} // namespace core
