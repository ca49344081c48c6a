#pragma once

// A dog's history as the register keeps it in dog_events: every save, re-save, change of its
// details, sale, deletion and recovery (and whatever else a write records), with its moment.

#include "records/DogRecord.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace records {

struct HistoryRow {
    QDateTime moment; // local time
    QString kind;     // as stored ("saved", "sold", ...)
    QString detail;   // as stored: the price of a sale, old and new where a row has them
};

// Every history row of the dog with that file number, oldest first (rows of one moment in the
// order written), read in one statement. Failures are thrown as core::Failure.
std::vector<HistoryRow> ReadDogHistory(const QString& dataFolder, qint64 fileNumber);

// What the dog's printed papers (the dog sheet, the cage card) show besides the shown dog, read
// in one opening of the register: its full record (nullopt when no dog has that file number, and
// then nothing else is read), its history and the shop's currency symbol.
struct DogPapers {
    std::optional<DogRecord> record;
    std::vector<HistoryRow> history;
    QString currency;
};
DogPapers ReadDogPapers(const QString& dataFolder, qint64 fileNumber);

// What a row's kind says, in the language shown ("Saved", "Sold", "Details changed"); a kind
// this program does not know is shown as stored.
QString HistoryKindText(const QString& kind);

// What a row's detail says, in the language shown: a change of the asking price as "Asking
// price: 900 → 1,200" (a price not given as "none"); any other detail as stored.
QString HistoryDetailText(const HistoryRow& row);

// A row as one line of text, as the dog sheet prints it: its moment in the system's short date
// format with hours and minutes, what happened and its detail when it has one, the amounts of a
// sale, a correction and a return in the currency of the shop's symbol (core::MoneyText; a text
// that is no amount as stored).
QString HistoryLine(const HistoryRow& row, const QString& currency);
// The moment of a row as the history shows it.
QString HistoryMomentText(const QDateTime& moment);

} // namespace records
