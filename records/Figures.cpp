#include "records/Figures.h"

#include "core/Dates.h"
#include "records/Details.h"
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

} // namespace

StockAndProfit ReadStockAndProfit(const QString& programFolder, const QDate& asOf) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the stock and profit"));
    DogTable t;
    t.OpenForStatements(programFolder);
    // Where a statement costs a round trip, the date acquired comes with each dog's row.
    const bool acquiredWithDogs = t.engine().statementsCostRoundTrips();
    std::vector<Dog> dogs;
    std::vector<QDate> dateAcquired;
    QString currency;
    {
        // dogdata walked by the engine's own reader, which on SQLite hands the stored bytes
        // without the round of conversions of a query; in file-number order.
        const QStringList& columns = t.ColumnNames();
        const std::unique_ptr<RowReader> rows = t.engine().readAfter(
            t.database().connectionName(),
            QStringLiteral("%1, %2, %3, %4, %5")
                    .arg(QuotedName(columns.value(FileNumberColumn)),
                         QuotedName(columns.value(BuyingCostColumn)),
                         QuotedName(columns.value(BreedColumn)),
                         QuotedName(columns.value(EntryDateColumn)),
                         QuotedName(columns.value(SaleColumn))) +
                (acquiredWithDogs ? QStringLiteral(", (SELECT o.acquired FROM %1 o WHERE "
                                                   "o.file_num = dogdata.%2), (SELECT "
                                                   "o.asking_price FROM %1 o WHERE o.file_num = "
                                                   "dogdata.%2)")
                                        .arg(QString::fromLatin1(OriginTable),
                                             QuotedName(columns.value(FileNumberColumn)))
                                  : QString()),
            0, 0);
        rows->readRest();
        while (rows->next()) {
            Dog dog;
            dog.fileNumber = rows->value(0).toLongLong();
            dog.cost = QString::fromUtf8(rows->text(1));
            dog.breed = QString::fromUtf8(rows->text(2));
            dog.entryDate = QString::fromUtf8(rows->text(3));
            dog.price = QString::fromUtf8(rows->text(4));
            dog.sold = !dog.price.isEmpty();
            dogs.push_back(std::move(dog));
            if (acquiredWithDogs) {
                dateAcquired.push_back(core::DateFromStore(QString::fromUtf8(rows->text(5))));
                dogs.back().askingPrice = QString::fromUtf8(rows->text(6));
            }
        }
        const auto dogOf = [&](qint64 fileNumber) -> Dog* {
            const auto found = std::lower_bound(
                dogs.begin(), dogs.end(), fileNumber,
                [](const Dog& dog, qint64 number) { return dog.fileNumber < number; });
            return found != dogs.end() && found->fileNumber == fileNumber ? &*found : nullptr;
        };
        // The dates acquired and the asking prices of the origin details that give one.
        if (!acquiredWithDogs) {
            dateAcquired.assign(dogs.size(), QDate());
            QSqlQuery origins =
                t.Run(QStringLiteral("SELECT file_num, acquired, asking_price FROM %1 WHERE "
                                     "acquired <> '' OR asking_price <> ''")
                          .arg(QString::fromLatin1(OriginTable)),
                      {}, what);
            while (origins.next()) {
                if (Dog* dog = dogOf(origins.value(0).toLongLong())) {
                    dateAcquired[size_t(dog - dogs.data())] =
                        core::DateFromStore(origins.value(1).toString());
                    dog->askingPrice = origins.value(2).toString();
                }
            }
            origins.finish();
        }
        EntryDates entryDates;
        for (size_t i = 0; i < dogs.size(); ++i) {
            dogs[i].acquired = AcquiredOn(dateAcquired[i], entryDates.of(dogs[i].entryDate));
        }
        // Every sale, correction and return. Read as they lie, without grouping, which would
        // walk the events by their index on the file number.
        struct Happened {
            QString moment;
            qint64 order;
            QString kind;
            QString detail;
        };
        // A first row without a file number carries the shop's currency symbol, read with the
        // events.
        QSqlQuery changes = t.Run(
            QStringLiteral("SELECT NULL, NULL, NULL, NULL, (SELECT currency FROM %1 WHERE id = 1) "
                           "UNION ALL SELECT file_num, happened_at, event_id, kind, detail FROM "
                           "%2 WHERE kind IN (?, ?, ?)")
                .arg(QString::fromLatin1(ShopTable), QString::fromLatin1(EventsTable)),
            {QString::fromLatin1(event::Sold), QString::fromLatin1(event::Corrected),
             QString::fromLatin1(event::Returned)},
            what);
        std::vector<std::vector<Happened>> history(dogs.size());
        while (changes.next()) {
            if (changes.value(0).isNull()) {
                currency = changes.value(4).toString();
                continue;
            }
            if (const Dog* dog = dogOf(changes.value(0).toLongLong())) {
                history[size_t(dog - dogs.data())].push_back(
                    {changes.value(1).toString(), changes.value(2).toLongLong(),
                     changes.value(3).toString(), changes.value(4).toString()});
            }
        }
        changes.finish();
        LocalDays days;
        for (size_t i = 0; i < dogs.size(); ++i) {
            std::vector<Happened>& events = history[i];
            std::sort(events.begin(), events.end(), [](const Happened& a, const Happened& b) {
                return std::tie(a.moment, a.order) < std::tie(b.moment, b.order);
            });
            // A sale made again before the dog was taken back replaces the one before it.
            std::vector<Sale>& sales = dogs[i].sales;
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
            // The sale the dog's row holds is the one it is sold by, at the price stored; a
            // dog whose sale column was emptied otherwise counts unsold, as it stands.
            if (dogs[i].sold) {
                if (!open) {
                    sales.emplace_back();
                }
                sales.back().price = dogs[i].price;
            } else if (open) {
                sales.pop_back();
            }
        }
    }
    CloseDogTable(t);

    StockAndProfit figures;
    figures.asOf = asOf;
    figures.currency = currency;
    const QDate lastMonth(asOf.year(), asOf.month(), 1);
    const QDate firstMonth = lastMonth.addMonths(-11);
    for (int i = 0; i < 12; ++i) {
        MonthFigures month;
        month.month = firstMonth.addMonths(i);
        figures.months.push_back(month);
    }
    std::map<QString, BreedFigures> breeds;
    std::map<qint64, QStringList> unread;
    Amounts amounts;
    const auto amount = [&](const Dog& dog, const QString& kind,
                            const QString& text) -> std::optional<double> {
        const std::optional<double> read = amounts.of(text);
        if (!read) {
            const QString listed = QCoreApplication::translate("records", "File_num:%1 %2 '%3'")
                                       .arg(dog.fileNumber)
                                       .arg(kind, text);
            if (!unread[dog.fileNumber].contains(listed)) {
                unread[dog.fileNumber] << listed;
            }
        }
        return read;
    };
    const auto monthOf = [&](const QDate& date) -> MonthFigures* {
        if (!date.isValid() || date > asOf || date < firstMonth) {
            return nullptr;
        }
        return &figures.months[size_t((date.year() - firstMonth.year()) * 12 + date.month() -
                                      firstMonth.month())];
    };
    for (const Dog& dog : dogs) {
        // Sold as of asOf: by its last sale made by then, unless the dog was taken back by then.
        bool soldBy = false;
        for (const Sale& sale : dog.sales) {
            if (!sale.soldOn.isValid() || sale.soldOn <= asOf) {
                soldBy = !sale.returnedOn.isValid() || sale.returnedOn > asOf;
            }
        }
        if (!dog.acquired.isValid()) {
            // Never dropped without a word: listed. Whether it was in stock, and when it was
            // bought, cannot be told; its sale, whose day is known, counts.
            const QString listed = QCoreApplication::translate("records", "File_num:%1 date '%2'")
                                       .arg(dog.fileNumber)
                                       .arg(dog.entryDate);
            unread[dog.fileNumber] << listed;
        } else if (dog.acquired > asOf) {
            continue;
        }
        BreedFigures& breed = breeds[dog.breed];
        breed.breed = dog.breed;
        if (dog.acquired.isValid() && !soldBy) {
            ++figures.inStock;
            const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
            if (cost) {
                figures.stockValue += *cost;
            }
            if (dog.askingPrice.trimmed().isEmpty()) {
                ++figures.withoutAskingPrice;
            } else if (const auto asking =
                           amount(dog, QCoreApplication::translate("records", "asking price"),
                                  dog.askingPrice);
                       asking && cost) {
                ++figures.priced;
                figures.askingValue += *asking;
                figures.askingCost += *cost;
            }
        }
        if (MonthFigures* month = monthOf(dog.acquired)) {
            const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
            for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                ++tally->bought;
                tally->cost += cost.value_or(0);
            }
        }
        for (const Sale& sale : dog.sales) {
            if (MonthFigures* month = monthOf(sale.soldOn)) {
                const auto price =
                    amount(dog, QCoreApplication::translate("records", "price"), sale.price);
                const auto cost =
                    amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
                for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                    ++tally->sold;
                    // A sale counts towards the profit only with both its price and its cost
                    // known.
                    if (price && cost) {
                        tally->revenue += *price;
                        tally->costOfSold += *cost;
                    }
                }
            }
            // Taken back: the refund against the month's revenue, and the dog's cost no
            // longer that of a dog sold (it is in stock again).
            if (MonthFigures* month = monthOf(sale.returnedOn)) {
                const auto refund =
                    amount(dog, QCoreApplication::translate("records", "refund"), sale.refund);
                const auto cost =
                    amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
                for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                    ++tally->returned;
                    if (refund && cost) {
                        tally->revenue -= *refund;
                        tally->costOfSold -= *cost;
                    }
                }
            }
        }
    }
    for (auto& [name, breed] : breeds) {
        if (breed.bought > 0 || breed.sold > 0 || breed.returned > 0) {
            figures.breeds.push_back(breed);
        }
    }
    for (const auto& [fileNumber, texts] : unread) {
        figures.unread << texts;
    }
    return figures;
}

} // namespace records
