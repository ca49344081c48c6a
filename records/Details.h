#pragma once

// The dog's full record beside its fifteen columns: who it is (sex, date of birth, colour,
// microchip, registration number), where it came from (the supplier and the date acquired), its
// vaccinations and treatments, and who bought it. Kept in tables of their own keyed by the file
// number, in the same register (schema version 3), so that a deleted dog keeps them with its
// kept copy and gets them back when it is recovered. The moment of sale is the dog's "sold"
// event in dog_events.

#include "records/Schema.h"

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

inline const char* const IdentityTable = "dog_identity";
inline const char* const MicrochipIndex = "dog_identity_microchip";
inline const char* const OriginTable = "dog_origin";
inline const char* const HealthTable = "dog_health";
inline const char* const HealthIndex = "dog_health_file_num";
inline const char* const BuyerTable = "dog_buyer";

// The sexes a dog is given; the empty text is "not given".
inline const char* const Male = "Male";
inline const char* const Female = "Female";
// The kinds of health entry.
const QStringList& HealthKinds();

// One vaccination, worming, flea treatment, vet check or treatment. A date not given is a null
// QDate.
struct HealthEntry {
    QDate date;
    QString kind;
    QString product;
    QString givenBy;
    QDate nextDue;
    QString note;
    bool operator==(const HealthEntry&) const = default;
};

// What the assistant keeps of a dog besides its fifteen columns. Texts not given are empty,
// dates not given null; the microchip holds its digits only.
struct DogDetails {
    QString sex;
    QDate born;
    QString colour;
    QString microchip;
    QString registration;

    QString supplier;
    QString supplierAddress;
    QString supplierPhone;
    QString supplierLicence;
    QDate acquired;
    // The price the shop asks for the dog, as typed (an amount core::ReadAmount reads); empty
    // when none is given.
    QString askingPrice;

    std::vector<HealthEntry> health; // in the order entered

    QString buyer;
    QString buyerAddress;
    QString buyerPhone;
    QString buyerEmail;

    bool operator==(const DogDetails&) const = default;
};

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
    Columns columns;
    QVariantList values;
};
std::vector<StoredRow> DetailsRows(qint64 fileNumber, const DogDetails& details);

// A typed microchip number with its blanks taken out; IsMicrochipNumber tells whether that is a
// number a chip carries: 9 to 15 digits.
QString MicrochipDigits(const QString& typed);
bool IsMicrochipNumber(const QString& digits);

// Reads the dog with that file number and its full record; nullopt when no dog of dogdata has
// it. Failures are thrown as core::Failure.
std::optional<DogRecord> ReadDogRecord(const QString& programFolder, qint64 fileNumber);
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
DetailsSaved SaveDogDetails(const QString& programFolder, qint64 fileNumber,
                            const DogDetails& asRead, const DogDetails& details,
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
AllDetails ReadAllDetails(const QString& programFolder);
// The same through an opening of the register, inside whatever transaction it holds.
AllDetails ReadAllDetails(DogTable& t);

// The full record as the export's columns after dogdata's fifteen: their headings in plain
// words, and one dog's cells (dates as "2026-03-14", the moment of sale as "2026-03-14 09:26",
// the health entries in one cell as HealthCell writes them).
const QStringList& DetailsColumnNames();
QStringList DetailsCells(const DogDetails& details, const QDateTime& soldAt);

// The health entries as one cell of the export, and back. One entry a line:
//   <date> <kind>: <product>; given by <who>; next due <date>; <note>
// each part only when given, dates as "2026-03-14". Within the texts a backslash is written
// "\\", a semicolon "\;", a line feed "\n" and a carriage return "\r", and a note that begins
// with "given by " or "next due " has the blank after its first word written "\ ", so that no
// text is taken for a separator or a label. A product without a kind follows ": "; a note without
// a date, kind or product follows "; ". ReadHealthCell gives back what HealthCell was given for
// every entry whose kind is empty or one of HealthKinds (a kind the program never gives is read
// back as the start of the product). It reads as well the cells of earlier exports (written
// without escapes) and cells typed in a spreadsheet ("2025-01-10 Vaccination: DHPPi"); dates are
// read as "2026-03-14" or in the system's short date format, and the first text that is no date
// is named in *badDate.
QString HealthCell(const std::vector<HealthEntry>& entries);
std::vector<HealthEntry> ReadHealthCell(const QString& cell, QString* badDate);

// The full record as the printed dog sheet shows it under the report: identity, origin and the
// health entries, each a heading and its lines, dates in the system's short date format.
struct SheetSection {
    QString heading;
    QStringList lines;
};
std::vector<SheetSection> SheetSections(const DogDetails& details);

// A date as the register keeps it ("2026-03-14"), the empty text for a null date; and back,
// a null date for a text that is none.
QString StoredDate(const QDate& date);
QDate DateFromStore(const QString& text);

// Dates as the assistant types and reads them: the system's short date format, its year always
// written with four digits (a year typed with two is read as one of 2000 to 2099, so that
// "3/14/26" is not a date in 1926). ReadShortDate gives a null date for a text that is no date.
QString ShortDateFormat();
QString ShortDateText(const QDate& date);
QDate ReadShortDate(const QString& text);

// The dog's entry date (column 12) as a date; null when the text cannot be read as one. The
// entry panel writes it in the program's locale's short date format; a register written by a
// till with another language, or an imported file, may hold it in the system's short date
// format, in either locale's long date format, or as "2026-03-14". Each of these is read.
QDate EntryDateOf(const QString& stored);

// The day a dog was acquired, as every report and the sale document count it: the date acquired
// of its origin details when one is given, else its entry date (column 12 as EntryDateOf reads
// it). Null when neither is given or can be read.
QDate AcquiredOn(const QDate& dateAcquired, const QDate& entered);

} // namespace records
