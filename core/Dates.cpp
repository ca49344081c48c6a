#include "core/Dates.h"

#include <QLocale>

namespace core {

QString StoredDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("");
}

QDate DateFromStore(const QString& text) {
    return text.isEmpty() ? QDate() : QDate::fromString(text, Qt::ISODate);
}

namespace {

// The short date format of a locale with its year written with four digits.
QString fourDigitYears(QString format) {
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}


} // namespace

QString ShortDateFormat() {
    return fourDigitYears(QLocale::system().dateFormat(QLocale::ShortFormat));
}

QString ShortDateText(const QDate& date) {
    return date.isValid() ? QLocale::system().toString(date, ShortDateFormat()) : QString();
}

QDate ReadShortDate(const QString& text) {
    return ReadShortDate(text, QLocale::system());
}

QDate ReadShortDate(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(trimmed, fourDigitYears(shortFormat));
    if (!date.isValid() && shortFormat.contains(QStringLiteral("yy"))) {
        QString twoDigits = shortFormat;
        twoDigits.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        date = locale.toDate(trimmed, twoDigits);
        if (date.isValid() && date.year() < 2000) {
            date = date.addYears(100);
        }
    }
    return date;
}

QDate EntryDateOf(const QString& stored) {
    // The entry panel writes the date in the program's locale, which is the system's unless
    // told otherwise; its short form first, then the others a register may hold.
    const QLocale locales[] = {QLocale(), QLocale::system()};
    for (const QLocale& locale : locales) {
        const QDate date = ReadShortDate(stored, locale);
        if (date.isValid()) {
            return date;
        }
    }
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    const QDate iso = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (iso.isValid()) {
        return iso;
    }
    for (const QLocale& locale : locales) {
        const QDate date = locale.toDate(trimmed, QLocale::LongFormat);
        if (date.isValid()) {
            return date;
        }
    }
    return QDate();
}

} // namespace core
