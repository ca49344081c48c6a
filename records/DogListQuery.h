#pragma once

// Every dog of dogdata as the dog list shows it, found by any part of any of its names through
// the search table (store/Search.h).

#include "core/Failure.h"
#include "store/Engine.h"
#include "store/Search.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace records {

// The list's columns, in order.
enum class ListColumn {
    FileNumber,
    Name,
    Breed,
    Sex,
    Born,
    Microchip,
    Status,
    Cost,
    Price,
    AskingPrice,
    Entered,
    SoldOn,
    Supplier,
    Buyer,
};
inline constexpr int ListColumnCount = 14;
const QStringList& ListColumnNames();

enum class Shown { InStock, Sold, All };

// What the list shows: the dogs whose texts hold every word of search (any part of a name,
// ignoring case and accents; its first 32 words, NUL and halves of characters left out), of the
// stock shown, sorted by a column. Dogs whose name is the search text come first. Whatever the
// search holds, it finds dogs or none.
struct ListQuery {
    QString search;
    Shown shown = Shown::InStock;
    ListColumn sortBy = ListColumn::FileNumber;
    bool descending = false;
};

struct ListRow {
    qint64 fileNumber = 0;
    QString name;
    QString breed;
    QString sex;
    QDate born;
    QString microchip;
    bool sold = false;
    QString cost;        // as stored
    QString price;       // as stored; empty while in stock
    QString askingPrice; // as stored; empty when none is given
    QDate entered;
    QDateTime soldOn; // local time; null when no sale is recorded
    QString supplier;
    QString buyer;
};

// The count of the dogs a query shows and the summed cost of those of them in stock; costs that
// cannot be read as an amount are left out of the sum and counted. Beside it the summed asking
// prices of the same dogs in stock: those without an asking price, and those whose asking price
// cannot be read as an amount, are left out of that sum and counted.
struct ListSummary {
    qint64 dogs = 0;
    double stockValue = 0;
    qint64 unreadableCosts = 0;
    double askingValue = 0;
    qint64 withoutAskingPrice = 0;
    qint64 unreadableAskingPrices = 0;
    QString currency; // the shop's currency symbol as its details hold it (empty: the locale's)
};

// The dog list on the register of a program folder, on a connection of its own, kept while it
// lives. Failures are thrown as core::Failure.
class DogList {
public:
    explicit DogList(const QString& dataFolder);
    ~DogList();
    DogList(const DogList&) = delete;
    DogList& operator=(const DogList&) = delete;

    ListSummary summary(const ListQuery& query);
    // Up to limit rows of the query from offset on.
    std::vector<ListRow> rows(const ListQuery& query, qint64 offset, qint64 limit);

private:
    std::unique_ptr<store::Engine> m_engine;
    QString m_connection;
};

} // namespace records
