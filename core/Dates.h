#pragma once

// Dates as the assistant types and reads them: the system's short date format, its year always
// written with four digits (a year typed with two is read as one of 2000 to 2099, so that
// "3/14/26" is not a date in 1926). ReadShortDate gives a null date for a text that is no date;
// with a locale it reads that locale's short date format instead of the system's.

#include <QDate>
#include <QLocale>
#include <QString>

namespace core {

QString ShortDateFormat();
QString ShortDateText(const QDate& date);
QDate ReadShortDate(const QString& text);
QDate ReadShortDate(const QString& text, const QLocale& locale);

} // namespace core
