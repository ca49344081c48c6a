#include "core/Dates.h"

namespace core {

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

} // namespace core
