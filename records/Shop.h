#pragma once

// What the shop prints on its documents, kept in the register so that every till prints the
// same (schema version 5): the shop's own details, one row, and the numbers of the sale
// documents. A sale document's number is given by the register on the first print of that sale
// (the dog's file number with the moment of its "sold" event) and never given again: a reprint
// carries the same number, and a later sale of the same dog a new one.

#include "records/DogRecord.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace records {

struct ShopDetails {
    QString name;
    QString address;
    QString phone;
    QString licence;
    QString footer; // a longer text printed under the sale, e.g. the shop's health guarantee
    // The symbol amounts are written with (schema version 8); empty for the locale's own
    // (core::CurrencySymbol).
    QString currency = {};
    bool operator==(const ShopDetails&) const = default;
};

// The shop's details; all empty until they are first saved. Failures are thrown as
// core::Failure.
ShopDetails ReadShopDetails(const QString& dataFolder);
// The same on a table already open (OpenDogTable or DogTable::OpenForStatements), left open.
class DogTable;
ShopDetails ReadShopDetails(DogTable& t);
// Stores the shop's details in one write of the register; failures are thrown.
void SaveShopDetails(const QString& dataFolder, const ShopDetails& shop);

// The number of the sale document of the dog's last sale: the one given before, or a new one
// given now, with moment as the moment of the first print. nullopt when no dog of dogdata has
// that file number or the dog is not sold. Failures are thrown as core::Failure.
std::optional<qint64> SaleDocumentNumber(const QString& dataFolder, qint64 fileNumber,
                                         const QDateTime& moment = QDateTime::currentDateTime());

// What became of a sale after it, as its document says it: the moment its price was last put
// right and the moment the dog was taken back (local time, null when not), the number of the
// document of a later sale that replaced it, and the number of the one it replaced (0 when none).
struct SaleMarks {
    QDateTime correctedAt;
    QDateTime returnedAt;
    qint64 replacedBy = 0;
    qint64 replaces = 0;
    bool operator==(const SaleMarks&) const = default;
};

// What a sale document shows, read from the register: its number (given now on the first
// print), the shop, the dog with its full record, its breed and its price (the dog's salePrice
// and soldAt are those of the document's own sale), and what became of the sale since.
struct SaleDocument {
    qint64 number = 0;
    ShopDetails shop;
    DogRecord dog;
    QString breed;
    SaleMarks marks;
};
// nullopt when no dog of dogdata has that file number or the dog is not sold. Failures are
// thrown as core::Failure.
std::optional<SaleDocument>
ReadSaleDocument(const QString& dataFolder, qint64 fileNumber,
                 const QDateTime& moment = QDateTime::currentDateTime());

// The sale document numbered number as it was given, for a reprint: its own sale's date and
// price (as last corrected) even when the dog was sold again or taken back since. nullopt when
// no document has that number or its dog is no longer in dogdata. Failures are thrown.
std::optional<SaleDocument> ReadSaleDocumentNumbered(const QString& dataFolder, qint64 number);

// A sale document given for a dog: its number, the moment of its sale (local time; null for a
// sale made before sales had their moment), what became of the sale since (its replaces is left
// 0), and whether it is the document of the dog's last sale.
struct GivenSaleDocument {
    qint64 number = 0;
    QDateTime soldAt;
    SaleMarks marks;
    bool current = false;
};
// Every sale document given for the dog, by number, in one statement. Failures are thrown.
std::vector<GivenSaleDocument> ReadSaleDocumentsOf(const QString& dataFolder, qint64 fileNumber);

class DogTable;

// The text of a "corrected" event: the old and the new price.
QString CorrectionDetail(const QString& oldPrice, const QString& newPrice);
// The new price a "corrected" event's text holds.
QString CorrectedPrice(const QString& detail);

// Puts right the price of the sale of the dog table stands on: its sale column holds newPrice,
// a "corrected" event the old and the new price, and the sale is marked corrected at moment, in
// one write of the table (written as DogTable::UpdateSale writes, failures thrown likewise). Its
// sale document keeps its number. False, with nothing written, when the dog is not sold.
bool CorrectSale(DogTable& table, const QString& newPrice, const QDateTime& moment);

// Takes back the dog table stands on: its sale column emptied, a "returned" event with the amount
// refunded, and the sale marked returned at moment, in one write of the table. False, with
// nothing written, when the dog is not sold.
bool TakeBack(DogTable& table, const QString& refund, const QDateTime& moment);

} // namespace records
