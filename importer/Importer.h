#pragma once

class Form1;

namespace importer {

// "Import from CSV...": a CSV file chosen, then the window "Import Dogs" on it.
void onImportChosen(Form1& form);

// Wires "Import from CSV..." into the window.
void Connect(Form1& form);

} // namespace importer
