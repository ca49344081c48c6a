#pragma once

#include "records/Record.h"

#include <QString>

class Form1;

namespace sale {

// Handlers of "OK", "Sell", "Delete" and "Ok(Cancel)".
void onOkClicked(Form1& form);
void onSellClicked(Form1& form, records::Module1& module);
void onDeleteClicked(Form1& form, records::Module1& module);
void onCancelClicked(Form1& form);

// A price passes when it is not empty and its first character is one of the digits 1 to 9.
bool PriceAccepted(const QString& price);

enum class SaleAction { Sell, Delete };

// Sells (stores the price box's text in the sale column) or deletes the dog behind the
// result-list entry index. Returns false, writing nothing, when the register changed since
// the listing; the prompt line then says so.
bool SellOrDelete(Form1& form, records::Module1& module, int index, SaleAction action);

void Connect(Form1& form, records::Module1& module);

} // namespace sale
