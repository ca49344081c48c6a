#pragma once

// What "Dog Details" opens with, read from one state of the register in one statement: the
// dog's full record with its photographs, its history, and the dogs the Sale tab's check
// compares its picture with. On a server the till's copies of the dog's picture and photographs
// are made the register's own in the same go: their content hashes come with that statement, and
// the bytes of those whose copy differs come with a second one, so that the dialog opens in two
// round trips at most, however many dogs the register holds.

#include "records/DogRecord.h"
#include "records/History.h"
#include "records/SaleCheck.h"
#include "store/Engine.h"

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
DetailsOpening ReadDetailsOpening(const QString& dataFolder, qint64 fileNumber,
                                  const SamePicture& samePicture);

// The dog's full record alone, in one statement, on a table open for statements
// (DogTable::OpenForStatements), left open; nullopt when no dog of dogdata has the file number.
std::optional<DogRecord> ReadDogRecordIn(DogTable& t, qint64 fileNumber);

// A further read in the statement that reads a dog's record, so that both see one state of the
// register in one round trip: "SELECT number, texts... FROM from", with values bound to its
// marks in the order they come (the texts', then from's). The number is a whole number (NULL
// for none) and each of the texts, up to six, a text (cast where the column is not one).
struct AlsoRead {
    QString number;
    QStringList texts;
    QString from;
    QVariantList values;
};
// A row of such a read: its number (0 for none) and its texts, as many as were asked for.
struct ReadRow {
    qint64 number = 0;
    QStringList texts;
};
using ReadRows = std::vector<ReadRow>;

// The dog's full record, as ReadDogRecordIn reads it, with the rows of each of also in the same
// statement (in no particular order: each read sorts its own).
std::optional<DogRecord> ReadDogRecordWith(DogTable& t, qint64 fileNumber,
                                           const std::vector<AlsoRead>& also,
                                           std::vector<ReadRows>& alsoRows);

// The statement ReadDogRecordWith sends, for a caller that sends it with others (read back with a
// write's COMMIT), and the record and the further reads' rows from its rows.
struct RecordStatement {
    store::Engine::Statement statement;
    qint64 fileNumber = 0;
    bool detailsKept = false;
    std::vector<AlsoRead> also;
};
RecordStatement DogRecordStatement(const DogTable& t, qint64 fileNumber,
                                   const std::vector<AlsoRead>& also);
std::optional<DogRecord> DogRecordFrom(const RecordStatement& read, store::RowReader& rows,
                                       std::vector<ReadRows>& alsoRows);

// The record and the dogs of the dog's picture as ReadDetailsOpening reads them, without the
// history, the till's copies of the pictures left as they are, with the rows of each of also in
// the same first statement: one round trip, two when another picture holds the same bytes.
DetailsOpening ReadCheckOpening(const QString& dataFolder, qint64 fileNumber,
                                const SamePicture& samePicture, const std::vector<AlsoRead>& also,
                                std::vector<ReadRows>& alsoRows);

} // namespace records
