#pragma once

#include <QString>

class Form1;

namespace reg {

// "Export to CSV...": asks for a file (Qt's save dialog, dogs-<yyyy-MM-dd>.csv in the program
// folder by default), writes every dog to it and says how many.
void onExportChosen(Form1& form);

} // namespace reg
