/*
 * Decides which window controls are entry fields and copies their texts into a record buffer, the
 * control at TabIndex t going to column t + 1.
 */
#include "records/Record.h"

namespace records {

bool IsEntryField(FieldKind kind, int tabIndex) {
    switch (kind) {
    case FieldKind::TextBox:
        // The three ranges give 6 + 5 + 2 = 13 entry fields, filling columns 1 to 13.
        return tabIndex >= 0 && tabIndex <= 5;
    case FieldKind::ComboBox:
        return tabIndex >= 6 && tabIndex <= 10;
    case FieldKind::Label:
        return tabIndex >= 11 && tabIndex <= 12;
    case FieldKind::Other:
        break;
    }
    return false;
}

void FillRecordBuffer(RecordBuffer& buffer, const std::vector<FieldValue>& controls) {
    // Emptied first, so columns 0 and 14 and any field absent from controls end up empty.
    buffer.fill(QString());
    for (const FieldValue& c : controls) {
        if (IsEntryField(c.kind, c.tabIndex)) {
            buffer[std::size_t(ColumnOfEntryField(c.tabIndex))] = c.text;
        }
    }
}

} // namespace records
