#pragma once

#include <QString>

class Form1;
namespace app {
class BrowsePanel;
class Listing;
} // namespace app

namespace sale {

// Handlers of "OK" (into the sale frame), "Sell", "Delete" and "Ok(Cancel)". The sale frame
// sits in the browse panel and reaches its result list and report through app::Listing.
void onOkClicked(app::BrowsePanel& panel);
void onSellClicked(Form1& form, app::BrowsePanel& panel);
void onDeleteClicked(Form1& form, app::BrowsePanel& panel);
void onCancelClicked(app::Listing& listing);

// A price passes when it is not empty and its first character is one of the digits 1 to 9.
bool PriceAccepted(const QString& price);

enum class SaleAction { Sell, Delete };

// Sells (stores price in the sale column) or deletes the dog behind the result-list entry
// index. Returns false, writing nothing, when the register changed since the listing or the
// report; the prompt line then says so.
bool SellOrDelete(Form1& form, app::BrowsePanel& panel, int index, SaleAction action,
                  const QString& price = QString());

// Connects the sale frame's events, and "OK" that leads to it, to their handlers.
void Connect(Form1& form, app::BrowsePanel& panel);

} // namespace sale
