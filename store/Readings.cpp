/*
 * Memoizes slow readings of register texts: entry dates and amounts in hashes keyed by the text,
 * local days through a hash of UTC offsets keyed by the hour. Each reader stores its result on a
 * miss and answers repeats from the hash. SearchReadingsInUse makes its own readings the thread's
 * current ones while it lives and restores the previous ones on destruction, so nested uses unwind
 * in order.
 */
#include "store/Readings.h"

#include "core/Amount.h"
#include "core/Dates.h"

#include <QDateTime>
#include <QTimeZone>

namespace store {

QDate EntryDates::of(const QString& stored) {
    const auto found = m_read.constFind(stored);
    if (found != m_read.constEnd()) {
        return *found;
    }
    return *m_read.insert(stored, core::EntryDateOf(stored));
}

namespace {

// The digits of text from at, count of them; -1 when any is no digit.
int digits(const QString& text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDate LocalDays::of(const QString& storedMoment) {
    // yyyy-MM-ddTHH:mm:ss.zzzZ
    const QString& s = storedMoment;
    // Any other shape, or out-of-range fields below, falls back to Qt's ISO parser; text it cannot
    // read gives a null date.
    if (s.size() != 24 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') ||
        s[10] != QLatin1Char('T') || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':') ||
        s[23] != QLatin1Char('Z')) {
        return QDateTime::fromString(s, Qt::ISODateWithMs).toLocalTime().date();
    }
    const QDate day(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
    const int hour = digits(s, 11, 2);
    const int minute = digits(s, 14, 2);
    const int second = digits(s, 17, 2);
    if (!day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 60) {
        return QDateTime::fromString(s, Qt::ISODateWithMs).toLocalTime().date();
    }
    // The key counts hours from Julian day zero, so each UTC hour asks the system for its offset
    // only once.
    const qint64 hours = day.toJulianDay() * 24 + hour;
    auto offset = m_offsets.constFind(hours);
    if (offset == m_offsets.constEnd()) {
        const QDateTime utc(day, QTime(hour, 0), QTimeZone::utc());
        offset = m_offsets.insert(hours, utc.toLocalTime().offsetFromUtc());
    }
    const int local = hour * 3600 + minute * 60 + second + *offset;
    // Floor division: 00:30 UTC at offset -3600 gives -1800 seconds and -1 - 1799/86400 = -1, the
    // previous day.
    return day.addDays(local < 0 ? -1 - (-local - 1) / 86400 : local / 86400);
}

std::optional<double> Amounts::of(const QString& text) {
    const auto found = m_read.constFind(text);
    if (found != m_read.constEnd()) {
        return *found;
    }
    // An unreadable amount's empty optional is cached too, so it is not read again.
    return *m_read.insert(text, core::ReadAmount(text));
}

namespace {

thread_local SearchReadings* searchReadings = nullptr;

} // namespace

SearchReadingsInUse::SearchReadingsInUse() : m_before(searchReadings) {
    searchReadings = &m_readings;
}

SearchReadingsInUse::~SearchReadingsInUse() {
    searchReadings = m_before;
}

SearchReadings* SearchReadingsInUse::current() {
    return searchReadings;
}

} // namespace store
