#pragma once

// What to look at before a sale document is printed: what a buyer's record usually needs and
// the dog lacks (its sex, date of birth and microchip, the buyer's name and address), a
// vaccination past its due date, and a photograph that is the same picture as another dog's
// (the entry panel keeps the last chosen picture after "New", so a dog saved without choosing
// its own carries the one before). The check itself reads nothing: the register's picture names
// are read once (ReadPictureNames) and the pictures' bytes compared through SamePicture.

#include "records/DogRecord.h"
#include "records/Shop.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace records {

// How many dogs of each kind of line (the same picture name, the same bytes under another name)
// SaleCheck names; of those past them it says only how many there are.
constexpr int NamedSharing = 10;

// A dog of dogdata with its picture name (column 6 as stored).
struct PictureOf {
    qint64 fileNumber = 0;
    QString name;
    QString picture;
    // Further dogs of the same kind as this one for the check (this dog's picture name, or
    // another name of the same bytes) that were counted but not read: a reading that names only
    // the first of many dogs of a picture gives the rest as this number.
    qint64 unread = 0;
};
// Every dog of dogdata with its picture name, by file number, in one statement. Failures are
// thrown as core::Failure.
std::vector<PictureOf> ReadPictureNames(const QString& dataFolder);

// Whether the pictures named a and b (bare names, different) hold the same bytes.
using SamePicture = std::function<bool(const QString& a, const QString& b)>;

// Of ReadPictureNames's dogs only those SaleCheck can name for the dog with that file number: the
// dog itself and every dog whose picture has its picture's name or (by samePicture) its bytes,
// by file number, in three statements however many dogs the register holds (each picture name
// is compared once). SaleCheck gives the same for them as for every dog. Empty when no dog has
// that file number. Failures are thrown as core::Failure.
std::vector<PictureOf> ReadPicturesSharedWith(const QString& dataFolder, qint64 fileNumber,
                                              const SamePicture& samePicture);
// The pictures of a picture folder compared by their files: by size first, then by their bytes;
// a name that is no bare file name, or a file that cannot be read, is the same as nothing.
SamePicture SamePictureFiles(const QString& pictureFolder);

// What the dog with that record lacks before its sale document, one translated line each, in
// this order: its sex, date of birth and microchip, the buyer's name and address, each
// vaccination whose next due date is before today (of the vaccinations of one product only the
// latest given counts), and each other dog of pictures whose picture is the dog's own: the same
// name, or (when samePicture is given) the same bytes, by file number: of each of the two kinds
// the first NamedSharing dogs, and after them one line with how many more dogs (with those
// counted as unread) share the picture, so that a picture entered for many dogs asks a question
// that fits a screen. The default picture is no photograph of the dog's own and is never counted
// as shared, nor is a dog's picture that is no bare file name. Empty when nothing is missing.
QStringList SaleCheck(const DogRecord& record, const QDate& today,
                      const std::vector<PictureOf>& pictures, const SamePicture& samePicture = {});

// What "Sale Document..." reads before its print dialog, from one state of the register in one
// round trip (two when another picture holds the same bytes as the dog's): every document given
// for the dog as ReadSaleDocumentsOf gives them, the shop's details, the dog's full record
// (nullopt when no dog of dogdata has the file number) and the dogs SaleCheck compares its
// picture with: the dog itself, and of the dogs of its picture's name and of those of each
// other name of the same bytes, the first that SaleCheck names, by file number, with the others
// counted as unread. Failures are thrown as core::Failure.
struct SaleDocumentOpening {
    std::vector<GivenSaleDocument> documents;
    ShopDetails shop;
    std::optional<DogRecord> record;
    std::vector<PictureOf> pictures;
};
SaleDocumentOpening ReadSaleDocumentOpening(const QString& dataFolder, qint64 fileNumber,
                                            const SamePicture& samePicture);

// Whether the shop's details are empty: nothing in any of them (blanks are nothing).
bool ShopIsEmpty(const ShopDetails& shop);

} // namespace records
