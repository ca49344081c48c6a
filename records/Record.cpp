#include "records/Record.h"

namespace records {

void FillRecordBuffer(RecordBuffer& buffer, const std::vector<FieldValue>& controls) {
    buffer.fill(QString());
    for (const FieldValue& c : controls) {
        const int t = c.tabIndex;
        const bool entryField = (c.kind == FieldKind::TextBox && t >= 0 && t <= 5) ||
                                (c.kind == FieldKind::ComboBox && t >= 6 && t <= 10) ||
                                (c.kind == FieldKind::Label && t >= 11 && t <= 12);
        if (entryField) {
            buffer[std::size_t(t + 1)] = c.text;
        }
    }
}

} // namespace records
