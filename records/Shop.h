#pragma once

// What the shop prints on its documents, kept in the register so that every till prints the
// same (schema version 5): the shop's own details, one row, and the numbers of the sale
// documents. A sale document's number is given by the register on the first print of that sale
// (the dog's file number with the moment of its "sold" event) and never given again: a reprint
// carries the same number, and a later sale of the same dog a new one.

#include "records/Details.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace records {

inline const char* const ShopTable = "shop_details";
inline const char* const SaleDocumentsTable = "sale_documents";
// What became of a sale after it (schema version 7): the moment of its last correction, of its
// return, and the number of the document of the later sale that replaced its document.
inline const char* const SaleMarksTable = "sale_marks";

struct ShopDetails {
    QString name;
    QString address;
    QString phone;
    QString licence;
    QString footer; // a longer text printed under the sale, e.g. the shop's health guarantee
    bool operator==(const ShopDetails&) const = default;
};

// The shop's details; all empty until they are first saved. Failures are thrown as
// core::Failure.
ShopDetails ReadShopDetails(const QString& programFolder);
// Stores the shop's details in one write of the register; failures are thrown.
void SaveShopDetails(const QString& programFolder, const ShopDetails& shop);

// The number of the sale document of the dog's last sale: the one given before, or a new one
// given now, with moment as the moment of the first print. nullopt when no dog of dogdata has
// that file number or the dog is not sold. Failures are thrown as core::Failure.
std::optional<qint64> SaleDocumentNumber(const QString& programFolder, qint64 fileNumber,
                                         const QDateTime& moment = QDateTime::currentDateTime());

// What a sale document shows, read from the register: its number (given now on the first
// print), the shop, the dog with its full record, its breed and its price.
struct SaleDocument {
    qint64 number = 0;
    ShopDetails shop;
    DogRecord dog;
    QString breed;
};
// nullopt when no dog of dogdata has that file number or the dog is not sold. Failures are
// thrown as core::Failure.
std::optional<SaleDocument>
ReadSaleDocument(const QString& programFolder, qint64 fileNumber,
                 const QDateTime& moment = QDateTime::currentDateTime());

} // namespace records
