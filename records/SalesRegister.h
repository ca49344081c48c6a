#pragma once

// The register of purchases and sales an inspector asks for: one row per dog acquired or sold in
// a period, deleted dogs included. A dog is acquired on the date acquired of its origin details,
// or, when none is given, on its entry date (records::AcquiredOn, the rule Stock and Profit and
// the sale document follow too). A dog whose day of acquisition cannot be read may belong to any
// period: it is listed in every one, with its entry date as stored. A dog is sold on the day of
// its last "sold" event, in local time; a dog sold before sales were recorded with their moment
// has no date of sale and is listed only for its acquisition. A dog taken back from its last
// sale is listed for that sale (its day, and its price as last corrected) and for the return,
// with the day and the refund, when either falls in the period. Both ends of the period count. A
// deleted dog is its latest kept copy in deleted_dogs, listed with the moment of its deletion,
// unless it is back in dogdata.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace records {

struct SalesRegisterRow {
    qint64 fileNumber = 0;
    QString name;
    QString breed;
    QString sex;
    QString microchip;
    QString supplier;
    QDate acquired;     // the date acquired, else the entry date; null when neither can be read
    QString unreadDate; // when acquired is null: the entry date as stored
    QString cost;       // as typed
    QDate soldOn;       // null while unsold, or for a sale made before sales had their moment
    QString buyer;
    QString buyerPhone;
    QString price;       // as typed; empty while unsold
    QDateTime deletedAt; // local time; null for a dog in dogdata
    QDate returnedOn;    // the day the dog was taken back from its last sale; null when not
    QString refund;      // the amount refunded then, as typed
};

// The rows of the period from..to (both included), in file-number order; with currency, the
// symbol the shop writes amounts with (ShopDetails::currency), read with them. Failures are
// thrown as core::Failure.
std::vector<SalesRegisterRow> ReadSalesRegister(const QString& dataFolder, const QDate& from,
                                                const QDate& to, QString* currency = nullptr);

// A health entry coming due: the dogs in stock (in dogdata, not sold), each entry whose next due
// date is at most withinDays after today (DueWithinDays unless asked otherwise), or past. Only
// the latest entry of a kind and product counts for a dog (by the date given, then the order
// entered): a vaccination given again has its earlier due date behind it.
inline constexpr int DueWithinDays = 14;

struct DueEntry {
    qint64 fileNumber = 0;
    QString name;
    QString breed;
    QDate given;
    QString kind;
    QString product;
    QDate nextDue;
};

// The entries due, soonest first (then by file number). Failures are thrown as core::Failure.
std::vector<DueEntry> ReadVaccinationsDue(const QString& dataFolder, const QDate& today,
                                          int withinDays = DueWithinDays);

} // namespace records
