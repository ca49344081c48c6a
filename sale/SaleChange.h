#pragma once

class Form1;

namespace sale {

// "Correct Sale..." (Register menu): for the sold dog whose report the browse panel shows, asks
// the price it was really sold for and writes it, an amount, in place of the one stored, with its
// history; its sale document keeps its number and says it was corrected.
void onCorrectSaleChosen(Form1& form);

// "Take Back..." (Register menu): for the sold dog shown, asks the amount refunded (at first its
// price) and, once confirmed, takes the dog back: it is in stock again, its history says it was
// returned with the refund, and its sale document says it was returned.
void onTakeBackChosen(Form1& form);

} // namespace sale
