#pragma once

// What "Dog Details" opens with, read from one state of the register in one statement: the
// dog's full record with its photographs, its history, and the dogs the Sale tab's check
// compares its picture with. On a server the till's copies of the dog's picture and photographs
// are made the register's own in the same go: their content hashes come with that statement, and
// the bytes of those whose copy differs come with a second one, so that the dialog opens in two
// round trips at most, however many dogs the register holds.

#include "records/Details.h"
#include "records/History.h"
#include "records/SaleCheck.h"

#include <optional>
#include <vector>

namespace records {

class DogTable;

struct DetailsOpening {
    // nullopt when no dog of dogdata has the file number: then the rest is empty.
    std::optional<DogRecord> record;
    std::vector<HistoryRow> history; // oldest first, as ReadDogHistory gives it
    // As ReadPicturesSharedWith gives them: the dog itself and every dog whose picture has its
    // picture's name or (by samePicture) its bytes, by file number.
    std::vector<PictureOf> pictures;
};

// Reads what Dog Details opens with; samePicture compares the register's picture names with the
// dog's own before the till's copies are refreshed, as ReadPicturesSharedWith does. Failures are
// thrown as core::Failure; a picture that cannot be copied keeps the till's own copy.
DetailsOpening ReadDetailsOpening(const QString& programFolder, qint64 fileNumber,
                                  const SamePicture& samePicture);

// The dog's full record alone, in one statement, on a table open for statements
// (DogTable::OpenForStatements), left open; nullopt when no dog of dogdata has the file number.
std::optional<DogRecord> ReadDogRecordIn(DogTable& t, qint64 fileNumber);

} // namespace records
