#pragma once

#include "vault/CageCard.h"

class Form1;
class QFont;
class QImage;
class QPrinter;

namespace reg {

// "Print Cage Card...": for the dog whose report the browse panel shows, asks for the card's
// size (A6 or A5), then prints its cage card through the print dialog (which also offers a PDF
// file). Without a report it asks for a dog and prints nothing.
void onCageCardChosen(Form1& form);

// Paints card on one page of printer, whose page is the card's size: each line in the window's
// font, made smaller when it would not fit its width, and the photograph scaled to fit its place
// without distortion.
void PrintCageCard(const vault::CageCard& card, const QImage& photo, const QFont& font,
                   QPrinter& printer);

} // namespace reg
