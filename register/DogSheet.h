#pragma once

#include "app/ShownDog.h"
#include "records/DogRecord.h"
#include "records/History.h"

class Form1;
class QPrinter;

namespace reg {

// "Print Dog Sheet...": prints the dog whose report the browse panel shows, through the print
// dialog (which also offers a PDF file). Without a report it asks for a dog and prints nothing.
void onPrintChosen(Form1& form);

// The shown dog's papers as the register holds them now (records::ReadDogPapers); none for a
// dog no longer there.
records::DogPapers PapersOf(const QString& dataFolder, const app::ShownDog& dog);

// Paints the sheet of a dog on one page of printer, in the window's font: a heading with its
// name and file number, the report lines, its picture scaled to fit without distortion, under
// them the dog's full record (identity, origin, health entries) when given, its history (oldest
// first) when given, its amounts in the currency of the shop's symbol currency, the sale status and
// the description. A history too long for the page goes on to the next.
void PrintDogSheet(const app::ShownDog& dog, const QFont& font, QPrinter& printer,
                   const records::DogDetails* details = nullptr,
                   const std::vector<records::HistoryRow>* history = nullptr,
                   const QString& currency = QString());

} // namespace reg
