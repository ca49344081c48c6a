#pragma once

// The search index the dog list finds a dog through by any part of any of its names (schema
// version 6): one row per dog in the table dog_search
// holding its searchable texts as one text, accent-stripped and case-folded (SearchText), with
// its cost, price and entry date read as a number and a date for sorting, and whether it is
// sold. The list's count and stock value are read from that table alone. On SQLite a plain table
// beside an FTS5 index of its text with the trigram tokenizer, on a server a table with a
// trigram index (pg_trgm). Every write of a dog refreshes its row in the same transaction
// (RefreshSearchRow).

#include "core/Failure.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

namespace store {

class Engine;

// A text as the search compares it: decomposed, without its accents, case-folded, so that
// "Münsterländer" and "MUNSTERLANDER" read the same.
QString SearchText(const QString& text);

// The search table's definition on the engine, and the migration's step to version 4: the table
// and a row for every dog of dogdata.
QStringList SearchDefinition(const Engine& engine);
void AddSearchIndex(const Engine& engine, const QString& connection);

// A statement of the definition that adds an extension to a server (pg_trgm), and its failure
// told as what the server's administrator must do.
bool MakesAnExtension(const QString& statement);
core::Failure ExtensionRefused(const Engine& engine, const core::Failure& failure);

// Inside a write's transaction: the dog's row of the search table made again from its columns
// and its full record, or removed when the dog is no longer in dogdata.
void RefreshSearchRow(const Engine& engine, const QString& connection, qint64 fileNumber,
                      const QString& what);
// What a dog's search row is made from: its columns and the texts of its full record, as stored
// (a text not given is empty).
struct SearchSource {
    qint64 fileNumber = 0;
    QString name, breed, kind, country, cost, sale, entryDate;
    QString colour, microchip, registration, supplier, buyer;
};
// The texts of the full record a dog's search row holds, as a statement reads them beside the
// dog's columns: one subquery each (colour, microchip, registration, supplier, buyer), of the dog
// whose file number key names.
QString SearchTextsSelect(const QString& key);
// A dog's search source from its columns (dogdata's, by ordinal) and those texts, in that order
// (none: a dog without a full record; a null value as the empty text).
SearchSource SearchSourceOf(qint64 fileNumber, const std::vector<QVariant>& row,
                            const std::vector<QVariant>& texts);

// Inside a write's transaction: the search rows of the dogs a write touched made again, those of
// known from the sources given (the dogs as the write leaves them), those of toRead from the dogs
// as they stand; a dog no longer in dogdata, and those of gone, lose their rows. Where a statement
// costs a round trip the rows are written with the write's COMMIT (Engine::defer), the sources of
// toRead read in one statement before.
void RefreshSearchRows(const Engine& engine, const QString& connection,
                       const std::vector<qint64>& toRead, const std::vector<SearchSource>& known,
                       const std::vector<qint64>& gone, const QString& what);
// Inside a write's transaction: the rows of dogs just added to dogdata (which have none yet),
// made from their columns and full records, many at a time (after an import).
void AddSearchRows(const Engine& engine, const QString& connection,
                   const std::vector<qint64>& fileNumbers, const QString& what);
// Inside a transaction: every dog's row made again (after a copy of a register).
void RebuildSearchIndex(const Engine& engine, const QString& connection);

// A dog's row of the search table as the program reads its texts, where the program computes
// the rows (an engine without Engine::searchRowFunctions): its texts joined and folded, its name
// folded, its cost and price read as amounts (a null double when not one), its entry date read
// as stored ("" when not one), and 1 when it is sold.
struct SearchRow {
    QString body;
    QString name;
    QVariant cost;
    QVariant price;
    QString entered;
    int sold = 0;
};
// Makes the search rows of many dogs, reading each distinct cost, price and entry date once.
class SearchRowMaker {
public:
    SearchRowMaker();
    ~SearchRowMaker();
    SearchRowMaker(const SearchRowMaker&) = delete;
    SearchRowMaker& operator=(const SearchRowMaker&) = delete;

    // texts: the dog's name, breed, kind and country, and its full record's colour, microchip,
    // registration, supplier and buyer (a null text as the empty one); then its cost, sale price
    // and entry date as dogdata holds them.
    SearchRow make(const std::array<QString, 9>& texts, const QString& cost, const QString& sale,
                   const QString& entered);

private:
    struct Readings;
    std::unique_ptr<Readings> m_readings;
};

// dogdata with its full record (and its search row, withSearch), as the list and the search rows
// read it: the tables as d, i, o, b (and s).
struct SearchJoin {
    QString key;     // dogdata's file number, qualified
    QStringList dog; // dogdata's columns by ordinal, qualified
    QString from;
};
SearchJoin SearchJoinOf(const Engine& engine, const QString& connection, bool withSearch);

} // namespace store
