#pragma once

// Reading the same texts over and over, fast: the reports read every dog of the register, and
// most of what they read repeats (every dog of a day carries the same entry date, most costs are
// a few round sums), while reading a text in the locale's date format, or a moment in local
// time, is slow next to a hash look-up.

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace store {

// Entry dates (column 12) as EntryDateOf reads them.
class EntryDates {
public:
    QDate of(const QString& stored);

private:
    QHash<QString, QDate> m_read;
};

// The local day of a moment as the register keeps it ("2026-03-14T08:26:53.000Z", UTC); a null
// date for a text that is none. The offset from UTC is asked of the system once per hour of UTC.
class LocalDays {
public:
    QDate of(const QString& storedMoment);

private:
    QHash<qint64, int> m_offsets; // seconds east of UTC, by hours since the epoch
};

// Amounts as core::ReadAmount reads them.
class Amounts {
public:
    std::optional<double> of(const QString& text);

private:
    QHash<QString, std::optional<double>> m_read;
};

// The readings the rows of one write of search rows share (records/DogListQuery.cpp), for the
// engine that computes those rows in the statement itself (Engine::searchRowFunctions): set for
// as long as one such statement runs, so that its readings are those of the moment, as when the
// rows are computed by the program.
struct SearchReadings {
    EntryDates entryDates;
    Amounts amounts;
};
class SearchReadingsInUse {
public:
    SearchReadingsInUse();
    ~SearchReadingsInUse();
    SearchReadingsInUse(const SearchReadingsInUse&) = delete;
    SearchReadingsInUse& operator=(const SearchReadingsInUse&) = delete;
    // Those of the statement running; nullptr outside one.
    static SearchReadings* current();

private:
    SearchReadings m_readings;
    SearchReadings* m_before;
};

} // namespace store
