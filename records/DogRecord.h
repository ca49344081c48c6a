#pragma once

// The dog's full record beside its fifteen columns: who it is (sex, date of birth, colour,
// microchip, registration number), where it came from (the supplier and the date acquired), its
// vaccinations and treatments, and who bought it. Kept in tables of their own keyed by the file
// number, in the same register (schema version 3), so that a deleted dog keeps them with its
// kept copy and gets them back when it is recovered. The moment of sale is the dog's "sold"
// event in dog_events.

#include "core/Dates.h"
#include "core/FullRecord.h"
#include "store/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace records {

// The full record's values, named here as the register's.
using core::DogDetails;
using core::Female;
using core::HealthEntry;
using core::HealthKinds;
using core::Male;

// A dog of dogdata with its full record, as the details dialog opens it.
struct DogRecord {
    qint64 fileNumber = 0;
    QString name;
    QString entryDate;       // column 12 as stored
    QString salePrice;       // column 14 as stored: empty while unsold
    QDateTime soldAt;        // the last sale recorded in dog_events, local time; null when none
    bool originKept = false; // false: no origin stored yet (the date acquired is to be offered)
    DogDetails details;
    QString picture;    // column 6 as stored: the dog's picture, its first photograph
    QStringList photos; // its further photographs in order (records/Photos.h)
};

// The full record as the rows of its tables (records/Schema.h). Each row is read through at, the
// text stored in the column of that index in its table's list; DetailsRows gives a dog's rows
// to be written, each row's values in the order of its table's InsertedColumns (the file number
// first): its identity, its origin, a row per health entry in their order, its buyer.
using StoredText = std::function<QString(int column)>;
void IdentityFromRow(const StoredText& at, DogDetails& details);
void OriginFromRow(const StoredText& at, DogDetails& details);
HealthEntry HealthFromRow(const StoredText& at);
void BuyerFromRow(const StoredText& at, DogDetails& details);
struct StoredRow {
    const char* table;
    store::Columns columns;
    QVariantList values;
};
std::vector<StoredRow> DetailsRows(qint64 fileNumber, const DogDetails& details);

// A typed microchip number with its blanks taken out; IsMicrochipNumber tells whether that is a
// number a chip carries: 9 to 15 digits.
QString MicrochipDigits(const QString& typed);
bool IsMicrochipNumber(const QString& digits);

// Reads the dog with that file number and its full record; nullopt when no dog of dogdata has
// it. Failures are thrown as core::Failure.
std::optional<DogRecord> ReadDogRecord(const QString& dataFolder, qint64 fileNumber);
// The same on a table already open for statements (DogTable::OpenForStatements), left open.
class DogTable;
std::optional<DogRecord> ReadDogRecord(DogTable& t, qint64 fileNumber);

// What became of a save.
struct DetailsSaved {
    enum Outcome { Saved, Changed, Gone, MicrochipTaken } outcome = Saved;
    // For MicrochipTaken: the dog that carries the number (in dogdata or among the deleted).
    qint64 otherFileNumber = 0;
    QString otherName;
};

// Stores details as the dog's full record in one transaction of the register, with a "details"
// event in dog_events (its detail holds the old and the new asking price when that changed,
// AskingPriceDetail), unless another till changed the record since asRead was read (Changed),
// the dog is no longer in dogdata (Gone), or another dog, kept or deleted, carries the microchip
// (MicrochipTaken): then nothing is written. A microchip must be a microchip number or empty,
// an asking price an amount or empty (IsAskingPrice). Failures are thrown as core::Failure, and
// nothing is written.
// With photos, the dog's further photographs are written in the same transaction
// (records::WriteDogPhotos), a change of them made since asRead being Changed too.
struct PhotosChange {
    QStringList asRead;
    QStringList photos;
};
DetailsSaved SaveDogDetails(const QString& dataFolder, qint64 fileNumber, const DogDetails& asRead,
                            const DogDetails& details,
                            const QDateTime& moment = QDateTime::currentDateTime(),
                            const PhotosChange* photos = nullptr);

// Whether a typed asking price can be stored: the empty text (none given) or an amount
// core::ReadAmount reads. The price is stored as typed, blanks at its ends taken off.
bool IsAskingPrice(const QString& typed);

// The detail of a "details" event whose asking price changed: the old and the new price as
// stored ("asking price: 900 → 1,200", a price not given written as nothing); the empty text when
// it did not change. AskingPriceChange reads the two prices back from such a detail (nullopt for
// any other detail), and HistoryDetailText shows it in the language shown.
QString AskingPriceDetail(const QString& oldPrice, const QString& newPrice);
std::optional<std::pair<QString, QString>> AskingPriceChange(const QString& detail);

// Every dog's full record that holds anything, by file number, and the moment of every sale,
// read from one state of the register (for the export).
struct AllDetails {
    std::map<qint64, DogDetails> details;
    std::map<qint64, QDateTime> soldAt; // local time
};
AllDetails ReadAllDetails(const QString& dataFolder);
// The same through an opening of the register, inside whatever transaction it holds.
AllDetails ReadAllDetails(DogTable& t);

// The full record as the printed dog sheet shows it under the report: identity, origin and the
// health entries, each a heading and its lines, dates in the system's short date format.
struct SheetSection {
    QString heading;
    QStringList lines;
};
std::vector<SheetSection> SheetSections(const DogDetails& details);

// The day a dog was acquired, as every report and the sale document count it: the date acquired
// of its origin details when one is given, else its entry date (column 12 as EntryDateOf reads
// it). Null when neither is given or can be read.
QDate AcquiredOn(const QDate& dateAcquired, const QDate& entered);

} // namespace records
