#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace records {

// A Dog record: fifteen columns addressed by ordinal. Column 0 is the file number the store
// gives a new row, 1 to 13 the entry fields, 14 the sale column.
inline constexpr int ColumnCount = 15;
inline constexpr int FileNumberColumn = 0;
inline constexpr int NameColumn = 1;
inline constexpr int DescriptionColumn = 5;
inline constexpr int PictureColumn = 6;
inline constexpr int SaleColumn = 14;

// Fifteen text slots carrying one Dog record; slot i carries column i.
using RecordBuffer = std::array<QString, ColumnCount>;

// How an entry field presents itself when the window's controls are visited.
enum class FieldKind { TextBox, ComboBox, Label, Other };
struct FieldValue {
    FieldKind kind;
    int tabIndex;
    QString text; // a text box's text, a combo box's displayed text, a label's caption
};

// Empties the buffer, then puts each entry field into the slot of its TabIndex + 1: text
// boxes 0 to 5, combo boxes 6 to 10, labels 11 and 12. Everything else is passed over.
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
};

} // namespace records
