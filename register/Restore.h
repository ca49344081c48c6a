#pragma once

class Form1;
namespace records {
struct Module1;
}

namespace reg {

// "Restore Backup...": the restore dialog, the question, the check, a backup of the current
// state (when there is a register), the register and pictures, then the browse panel emptied as
// "Ok(Cancel)" empties it.
void MenRestore_Click(Form1& form, records::Module1& module);

} // namespace reg
