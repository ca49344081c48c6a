#pragma once

#include "records/Record.h"

class Form1;
class QPrinter;

namespace reg {

// "Print Dog Sheet...": prints the dog whose report the browse panel shows, through the print
// dialog (which also offers a PDF file). Without a report it asks for a dog and prints nothing.
void onPrintChosen(Form1& form, records::Module1& module);

// Paints the sheet of the dog whose report the browse panel shows on one page of printer: a
// heading with its name and file number, the report lines, the photograph scaled to fit without
// distortion, the sale status and the description, each as the panel shows it.
void PrintDogSheet(Form1& form, const records::Module1& module, QPrinter& printer);

} // namespace reg
