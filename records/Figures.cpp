#include "records/Figures.h"

#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "store/Engine.h"
#include "store/Readings.h"
#include "store/Record.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace records {

using namespace store;

namespace {

// One sale of a dog: the day it was made (null for a sale made before sales were recorded with
// their moment), its price as last corrected, and the day the dog was taken back with the refund
// (null while it was not).
struct Sale {
    QDate soldOn;
    QString price;
    QDate returnedOn;
    QString refund;
};

struct Dog {
    qint64 fileNumber = 0;
    QString cost;
    QString breed;
    QString entryDate; // column 12 as stored
    QDate acquired;    // AcquiredOn: null when it cannot be read
    QString askingPrice;
    QString price;
    bool sold = false;
    std::vector<Sale> sales; // in the order made; the last is open while the dog is sold
};

// The stock's dogs in file-number order, each with its cost, breed, entry date and price as
// stored, and where a statement costs a round trip its date acquired (in dateAcquired, by the
// dog's place) and its asking price with its row.
std::vector<Dog> readDogs(DogTable& t, bool acquiredWithDogs, std::vector<QDate>& dateAcquired) {
    // dogdata walked by the engine's own reader, which on SQLite hands the stored bytes without
    // the round of conversions of a query.
    const QStringList& columns = t.ColumnNames();
    const QString key = QuotedName(columns.value(FileNumberColumn));
    SelectList select;
    const int number = select.add(key);
    const int cost = select.add(QuotedName(columns.value(BuyingCostColumn)));
    const int breed = select.add(QuotedName(columns.value(BreedColumn)));
    const int entered = select.add(QuotedName(columns.value(EntryDateColumn)));
    const int price = select.add(QuotedName(columns.value(SaleColumn)));
    int acquired = -1;
    int asking = -1;
    if (acquiredWithDogs) {
        const auto ofOrigin = [&](int column) {
            return QStringLiteral("(SELECT o.%1 FROM %2 o WHERE o.%3 = %4.%5)")
                .arg(QualifiedColumn(QString(), OriginColumns, column), TableName(OriginTable),
                     QualifiedColumn(QString(), OriginColumns, OriginColumn::FileNumber),
                     TableName(DogdataTable), key);
        };
        acquired = select.add(ofOrigin(OriginColumn::Acquired));
        asking = select.add(ofOrigin(OriginColumn::AskingPrice));
    }
    const std::unique_ptr<RowReader> rows =
        t.engine().readAfter(t.database().connectionName(), select.text(), 0, 0);
    rows->readRest();
    std::vector<Dog> dogs;
    while (rows->next()) {
        Dog dog;
        dog.fileNumber = rows->value(number).toLongLong();
        dog.cost = QString::fromUtf8(rows->text(cost));
        dog.breed = QString::fromUtf8(rows->text(breed));
        dog.entryDate = QString::fromUtf8(rows->text(entered));
        dog.price = QString::fromUtf8(rows->text(price));
        dog.sold = !dog.price.isEmpty();
        if (acquiredWithDogs) {
            dateAcquired.push_back(core::DateFromStore(QString::fromUtf8(rows->text(acquired))));
            dog.askingPrice = QString::fromUtf8(rows->text(asking));
        }
        dogs.push_back(std::move(dog));
    }
    return dogs;
}

// The dog of that file number among dogs (in file-number order); null when none has it.
Dog* dogOf(std::vector<Dog>& dogs, qint64 fileNumber) {
    const auto found =
        std::lower_bound(dogs.begin(), dogs.end(), fileNumber,
                         [](const Dog& dog, qint64 number) { return dog.fileNumber < number; });
    return found != dogs.end() && found->fileNumber == fileNumber ? &*found : nullptr;
}

// The dates acquired and the asking prices of the origin details that give one, read apart
// from the dogs.
void readOrigins(DogTable& t, std::vector<Dog>& dogs, std::vector<QDate>& dateAcquired,
                 const QString& what) {
    dateAcquired.assign(dogs.size(), QDate());
    SelectList select;
    const int number =
        select.add(QualifiedColumn(QString(), OriginColumns, OriginColumn::FileNumber));
    const int acquired =
        select.add(QualifiedColumn(QString(), OriginColumns, OriginColumn::Acquired));
    const int asking =
        select.add(QualifiedColumn(QString(), OriginColumns, OriginColumn::AskingPrice));
    QSqlQuery origins =
        t.Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> '' OR %4 <> ''")
                  .arg(select.text(), TableName(OriginTable),
                       QualifiedColumn(QString(), OriginColumns, OriginColumn::Acquired),
                       QualifiedColumn(QString(), OriginColumns, OriginColumn::AskingPrice)),
              {}, what);
    while (origins.next()) {
        if (Dog* dog = dogOf(dogs, origins.value(number).toLongLong())) {
            dateAcquired[size_t(dog - dogs.data())] =
                core::DateFromStore(origins.value(acquired).toString());
            dog->askingPrice = origins.value(asking).toString();
        }
    }
    origins.finish();
}

// A sale, correction or return of a dog, as its event keeps it.
struct Happened {
    QString moment;
    qint64 order;
    QString kind;
    QString detail;
};

// Every sale, correction and return by the dog's place, and the shop's currency symbol. Read
// as they lie, without grouping, which would walk the events by their index on the file number.
std::vector<std::vector<Happened>> readHistory(DogTable& t, std::vector<Dog>& dogs,
                                               QString& currency, const QString& what) {
    const auto ofEvent = [](int column) {
        return QualifiedColumn(QString(), EventColumns, column);
    };
    // A first row without a file number carries the shop's currency symbol, read with the
    // events.
    QSqlQuery changes = t.Run(
        QStringLiteral("SELECT NULL, NULL, NULL, NULL, (SELECT %1 FROM %2 WHERE %3 = 1) "
                       "UNION ALL SELECT %4, %5, %6, %7, %8 FROM %9 WHERE %7 IN (?, ?, ?)")
            .arg(QualifiedColumn(QString(), ShopColumns, ShopColumn::Currency),
                 TableName(ShopTable), QualifiedColumn(QString(), ShopColumns, ShopColumn::Id),
                 ofEvent(EventColumn::FileNumber), ofEvent(EventColumn::HappenedAt),
                 ofEvent(EventColumn::Event), ofEvent(EventColumn::Kind),
                 ofEvent(EventColumn::Detail), TableName(EventsTable)),
        {QString::fromLatin1(event::Sold), QString::fromLatin1(event::Corrected),
         QString::fromLatin1(event::Returned)},
        what);
    // The places of the statement's columns.
    enum : int { FileNumber, Moment, Order, Kind, Detail, Currency = Detail };
    std::vector<std::vector<Happened>> history(dogs.size());
    while (changes.next()) {
        if (changes.value(FileNumber).isNull()) {
            currency = changes.value(Currency).toString();
            continue;
        }
        if (const Dog* dog = dogOf(dogs, changes.value(FileNumber).toLongLong())) {
            history[size_t(dog - dogs.data())].push_back(
                {changes.value(Moment).toString(), changes.value(Order).toLongLong(),
                 changes.value(Kind).toString(), changes.value(Detail).toString()});
        }
    }
    changes.finish();
    return history;
}

// The dog's sales from its events, oldest first. A sale made again before the dog was taken
// back replaces the one before it. The sale the dog's row holds is the one it is sold by, at the
// price stored; a dog whose sale column was emptied otherwise counts unsold, as it stands.
void settleSales(Dog& dog, std::vector<Happened>& events, LocalDays& days) {
    std::sort(events.begin(), events.end(), [](const Happened& a, const Happened& b) {
        return std::tie(a.moment, a.order) < std::tie(b.moment, b.order);
    });
    std::vector<Sale>& sales = dog.sales;
    bool open = false;
    for (const Happened& happened : events) {
        if (happened.kind == QLatin1String(event::Sold)) {
            if (!open) {
                sales.emplace_back();
            }
            sales.back().soldOn = days.of(happened.moment);
            sales.back().price = happened.detail;
            open = true;
        } else if (open && happened.kind == QLatin1String(event::Corrected)) {
            sales.back().price = CorrectedPrice(happened.detail);
        } else if (open && happened.kind == QLatin1String(event::Returned)) {
            sales.back().returnedOn = days.of(happened.moment);
            sales.back().refund = happened.detail;
            open = false;
        }
    }
    if (dog.sold) {
        if (!open) {
            sales.emplace_back();
        }
        sales.back().price = dog.price;
    } else if (open) {
        sales.pop_back();
    }
}

// The stock's dogs with their days acquired and their sales, and the shop's currency symbol,
// from one opening of the register.
std::vector<Dog> readStock(const QString& dataFolder, QString& currency) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the stock and profit"));
    DogTable t;
    t.OpenForStatements(dataFolder);
    // Where a statement costs a round trip, the date acquired comes with each dog's row.
    const bool acquiredWithDogs = t.engine().statementsCostRoundTrips();
    std::vector<QDate> dateAcquired;
    std::vector<Dog> dogs = readDogs(t, acquiredWithDogs, dateAcquired);
    if (!acquiredWithDogs) {
        readOrigins(t, dogs, dateAcquired, what);
    }
    EntryDates entryDates;
    for (size_t i = 0; i < dogs.size(); ++i) {
        dogs[i].acquired = AcquiredOn(dateAcquired[i], entryDates.of(dogs[i].entryDate));
    }
    std::vector<std::vector<Happened>> history = readHistory(t, dogs, currency, what);
    LocalDays days;
    for (size_t i = 0; i < dogs.size(); ++i) {
        settleSales(dogs[i], history[i], days);
    }
    CloseDogTable(t);
    return dogs;
}

// The figures counted dog by dog: the twelve months up to asOf's, the breeds, and the amounts
// that could not be read, each listed once per dog.
class Counting {
public:
    explicit Counting(const QDate& asOf)
        : m_firstMonth(QDate(asOf.year(), asOf.month(), 1).addMonths(-11)) {
        m_figures.asOf = asOf;
        for (int i = 0; i < 12; ++i) {
            MonthFigures month;
            month.month = m_firstMonth.addMonths(i);
            m_figures.months.push_back(month);
        }
    }

    void count(const Dog& dog) {
        if (!dog.acquired.isValid()) {
            // Never dropped without a word: listed. Whether it was in stock, and when it was
            // bought, cannot be told; its sale, whose day is known, counts.
            m_unread[dog.fileNumber]
                << QCoreApplication::translate("records", "File_num:%1 date '%2'")
                       .arg(dog.fileNumber)
                       .arg(dog.entryDate);
        } else if (dog.acquired > m_figures.asOf) {
            return;
        }
        BreedFigures& breed = m_breeds[dog.breed];
        breed.breed = dog.breed;
        if (dog.acquired.isValid() && !soldBy(dog)) {
            inStock(dog);
        }
        if (MonthFigures* month = monthOf(dog.acquired)) {
            const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
            for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                ++tally->bought;
                tally->cost += cost.value_or(0);
            }
        }
        for (const Sale& sale : dog.sales) {
            sold(dog, sale, breed);
        }
    }

    StockAndProfit figures(const QString& currency) {
        m_figures.currency = currency;
        for (auto& [name, breed] : m_breeds) {
            if (breed.bought > 0 || breed.sold > 0 || breed.returned > 0) {
                m_figures.breeds.push_back(breed);
            }
        }
        for (const auto& [fileNumber, texts] : m_unread) {
            m_figures.unread << texts;
        }
        return m_figures;
    }

private:
    // Sold as of asOf: by its last sale made by then, unless the dog was taken back by then.
    bool soldBy(const Dog& dog) const {
        bool soldBy = false;
        for (const Sale& sale : dog.sales) {
            if (!sale.soldOn.isValid() || sale.soldOn <= m_figures.asOf) {
                soldBy = !sale.returnedOn.isValid() || sale.returnedOn > m_figures.asOf;
            }
        }
        return soldBy;
    }

    // A dog in stock: its cost in the stock's value, its asking price in the margin.
    void inStock(const Dog& dog) {
        ++m_figures.inStock;
        const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
        if (cost) {
            m_figures.stockValue += *cost;
        }
        if (dog.askingPrice.trimmed().isEmpty()) {
            ++m_figures.withoutAskingPrice;
        } else if (const auto asking =
                       amount(dog, QCoreApplication::translate("records", "asking price"),
                              dog.askingPrice);
                   asking && cost) {
            ++m_figures.priced;
            m_figures.askingValue += *asking;
            m_figures.askingCost += *cost;
        }
    }

    // A sale in the month it was made, and its return in the month the dog was taken back.
    void sold(const Dog& dog, const Sale& sale, BreedFigures& breed) {
        if (MonthFigures* month = monthOf(sale.soldOn)) {
            const auto price =
                amount(dog, QCoreApplication::translate("records", "price"), sale.price);
            const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
            for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                ++tally->sold;
                // A sale counts towards the profit only with both its price and its cost known.
                if (price && cost) {
                    tally->revenue += *price;
                    tally->costOfSold += *cost;
                }
            }
        }
        // Taken back: the refund against the month's revenue, and the dog's cost no longer that
        // of a dog sold (it is in stock again).
        if (MonthFigures* month = monthOf(sale.returnedOn)) {
            const auto refund =
                amount(dog, QCoreApplication::translate("records", "refund"), sale.refund);
            const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
            for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                ++tally->returned;
                if (refund && cost) {
                    tally->revenue -= *refund;
                    tally->costOfSold -= *cost;
                }
            }
        }
    }

    std::optional<double> amount(const Dog& dog, const QString& kind, const QString& text) {
        const std::optional<double> read = m_amounts.of(text);
        if (!read) {
            const QString listed = QCoreApplication::translate("records", "File_num:%1 %2 '%3'")
                                       .arg(dog.fileNumber)
                                       .arg(kind, text);
            if (!m_unread[dog.fileNumber].contains(listed)) {
                m_unread[dog.fileNumber] << listed;
            }
        }
        return read;
    }

    MonthFigures* monthOf(const QDate& date) {
        if (!date.isValid() || date > m_figures.asOf || date < m_firstMonth) {
            return nullptr;
        }
        return &m_figures.months[size_t((date.year() - m_firstMonth.year()) * 12 + date.month() -
                                        m_firstMonth.month())];
    }

    StockAndProfit m_figures;
    QDate m_firstMonth;
    std::map<QString, BreedFigures> m_breeds;
    std::map<qint64, QStringList> m_unread;
    Amounts m_amounts;
};

} // namespace

StockAndProfit ReadStockAndProfit(const QString& dataFolder, const QDate& asOf) {
    QString currency;
    const std::vector<Dog> dogs = readStock(dataFolder, currency);
    Counting counting(asOf);
    for (const Dog& dog : dogs) {
        counting.count(dog);
    }
    return counting.figures(currency);
}

} // namespace records
