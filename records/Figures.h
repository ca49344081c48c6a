#pragma once

// The shop's figures, read from one state of the register: what its stock is worth and what
// it earned. Only the dogs in dogdata count: a deleted dog counts nowhere. A dog is bought on the
// day it was acquired (records::AcquiredOn: the date acquired of its origin, else its entry
// date), and is in stock as of a date when it was acquired by then and not sold by then (its last
// "sold" event). Costs and prices are read with core::ReadAmount; a text that cannot be read is
// left out of every sum, never taken for 0, and listed. A dog whose day of acquisition cannot be
// read is listed by its entry date as stored ("File_num:7 date '31.13.2026'"), counted neither
// in stock nor among the dogs bought; its sale counts in the month it was made. A dog taken back
// ("returned" event) is in stock again from that day; the refund counts against the revenue of
// the month of the return, and the dog's cost against that month's cost of dogs sold. Each sale
// counts at its price as last corrected; a sale made again before the dog was taken back
// replaces the one before it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace records {

// What a span of dogs comes to: the dogs entered and what they cost, the dogs sold, what they
// brought and what they had cost.
struct Tally {
    int bought = 0;
    double cost = 0;
    int sold = 0;
    int returned = 0; // dogs taken back: their refunds are taken off the revenue, their costs
                      // off the cost of the dogs sold
    double revenue = 0;
    double costOfSold = 0;
    double profit() const { return revenue - costOfSold; }
};

// One month of the twelve.
struct MonthFigures : Tally {
    QDate month; // its first day
};

// The same over the twelve months, by breed, in the order of the breeds' names.
struct BreedFigures : Tally {
    QString breed;
};

struct StockAndProfit {
    QDate asOf;
    // The symbol the shop writes amounts with (ShopDetails::currency), read with the figures.
    QString currency;
    int inStock = 0;
    double stockValue = 0;
    // The margin still to make on the dogs in stock as of asOf: of those whose asking price and
    // cost are both read (priced of them), the asking prices and the costs. The dogs in stock
    // without an asking price are counted; an asking price that cannot be read is listed in
    // unread, and such a dog left out of the margin.
    int priced = 0;
    double askingValue = 0;
    double askingCost = 0;
    int withoutAskingPrice = 0;
    double margin() const { return askingValue - askingCost; }
    std::vector<MonthFigures> months; // the twelve months up to asOf, oldest first
    std::vector<BreedFigures> breeds;
    // The texts that could not be read as amounts or dates, as "File_num:7 price '9 hundred'"
    // or "File_num:7 date '31.13.2026'", by file number.
    QStringList unread;
};

// Failures are thrown as core::Failure.
StockAndProfit ReadStockAndProfit(const QString& dataFolder, const QDate& asOf);

} // namespace records
