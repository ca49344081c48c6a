#pragma once

class Form1;

namespace reg {

// "Restore Backup...": the restore dialog, the question, the check, a backup of the current
// state (when there is a register), the register and pictures, then the browse panel emptied as
// "Ok(Cancel)" empties it and the entry panel's saved dog forgotten.
void onRestoreChosen(Form1& form);

} // namespace reg
