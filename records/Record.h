#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace records {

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

// The columns the entry panel fills: the name to the entry time.
inline constexpr int FirstEntryColumn = NameColumn;
inline constexpr int LastEntryColumn = EntryTimeColumn;

// Fifteen text slots carrying one Dog record; slot i carries column i.
using RecordBuffer = std::array<QString, ColumnCount>;

// How an entry field presents itself when the window's controls are visited.
enum class FieldKind { TextBox, ComboBox, Label, Other };
struct FieldValue {
    FieldKind kind;
    int tabIndex;
    QString text; // a text box's text, a combo box's displayed text, a label's caption
};

// The one place that says which controls are entry fields: text boxes at TabIndex 0 to 5,
// combo boxes at 6 to 10 and labels at 11 and 12. An entry field at TabIndex t carries column
// t + 1; the text boxes and combo boxes are the eleven fields a Save needs filled.
bool IsEntryField(FieldKind kind, int tabIndex);
inline int ColumnOfEntryField(int tabIndex) {
    return tabIndex + 1;
}
inline constexpr int RequiredEntryFields = 11;

// Empties the buffer, then puts each entry field into the slot of its column. Everything else
// is passed over.
void FillRecordBuffer(RecordBuffer& buffer, const std::vector<FieldValue>& controls);

// Where a listed dog's row lies: its 0-based position in the table's row order, and the
// file number that row carried when it was listed.
struct RowRef {
    qint64 position;
    qint64 fileNumber;
};

// The record procedures' state that outlives one action.
struct Module1 {
    RecordBuffer recordBuffer;
    RecordBuffer detailBuffer;
    std::vector<RowRef> rowPositions;      // one per entry of the result list
    std::optional<qint64> savedFileNumber; // the row the entry panel's last Save added
    // That row's file number and entry columns as its last Save or "ReS" stored them: "ReS"
    // rewrites the row only while it still holds them, so never another dog that has come to
    // carry the number.
    RecordBuffer savedColumns;
};

} // namespace records
