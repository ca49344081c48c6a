#pragma once

#include <QString>
#include <array>

// The register's columns, which the store and the window both speak of: the store reads and
// writes them, the entry panel says which of its controls carries which.
namespace core {

// A Dog record: fifteen columns addressed by ordinal. Column 0 is the file number the store
// gives a new row, 1 to 13 the entry fields, 14 the sale column. Every place that needs a
// column names it here.
inline constexpr int FileNumberColumn = 0;
inline constexpr int NameColumn = 1;
inline constexpr int HeightColumn = 2;
inline constexpr int WeightColumn = 3;
inline constexpr int BuyingCostColumn = 4;
inline constexpr int DescriptionColumn = 5;
inline constexpr int PictureColumn = 6;
inline constexpr int SizeClassColumn = 7;
inline constexpr int AgeColumn = 8;
inline constexpr int BreedColumn = 9;
inline constexpr int KindColumn = 10;
inline constexpr int CountryColumn = 11;
inline constexpr int EntryDateColumn = 12;
inline constexpr int EntryTimeColumn = 13;
inline constexpr int SaleColumn = 14;
inline constexpr int ColumnCount = 15;

// The columns a dog's entry fills: the name to the entry time.
inline constexpr int FirstEntryColumn = NameColumn;
inline constexpr int LastEntryColumn = EntryTimeColumn;

// Fifteen text slots carrying one Dog record; slot i carries column i.
using RecordBuffer = std::array<QString, ColumnCount>;

// Where a listed dog's row lies: its 0-based position in the table's row order, and the
// file number that row carried when it was listed.
struct RowRef {
    qint64 position;
    qint64 fileNumber;
};

} // namespace core
