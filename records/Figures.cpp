#include "records/Figures.h"

#include "records/Details.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Readings.h"
#include "records/Record.h"
#include "records/Schema.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace records {

namespace {

struct Dog {
    qint64 fileNumber = 0;
    QString cost;
    QString breed;
    QString entryDate; // column 12 as stored
    QDate acquired;    // AcquiredOn: null when it cannot be read
    QString price;
    bool sold = false;
    QDate soldOn; // null for a sale made before sales were recorded with their moment
};

QSqlQuery run(const DogTable& table, const QString& sql, const QString& what) {
    QSqlQuery query(table.database());
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        throw table.engine().failure(query.lastError(), what);
    }
    return query;
}

} // namespace

StockAndProfit ReadStockAndProfit(const QString& programFolder, const QDate& asOf) {
    const QString what = QStringLiteral("Reading the stock and profit");
    DogTable t;
    OpenDogTable(t, programFolder, 1);
    std::vector<Dog> dogs;
    {
        // dogdata walked by the engine's own reader, which on SQLite hands the stored bytes
        // without the round of conversions of a query; in file-number order.
        const QStringList& columns = t.ColumnNames();
        const std::unique_ptr<RowReader> rows =
            t.engine().readAfter(t.database().connectionName(),
                                 QStringLiteral("%1, %2, %3, %4, %5")
                                     .arg(QuotedName(columns.value(FileNumberColumn)),
                                          QuotedName(columns.value(BuyingCostColumn)),
                                          QuotedName(columns.value(BreedColumn)),
                                          QuotedName(columns.value(EntryDateColumn)),
                                          QuotedName(columns.value(SaleColumn))),
                                 0, 0);
        while (rows->next()) {
            Dog dog;
            dog.fileNumber = rows->value(0).toLongLong();
            dog.cost = QString::fromUtf8(rows->text(1));
            dog.breed = QString::fromUtf8(rows->text(2));
            dog.entryDate = QString::fromUtf8(rows->text(3));
            dog.price = QString::fromUtf8(rows->text(4));
            dog.sold = !dog.price.isEmpty();
            dogs.push_back(std::move(dog));
        }
        const auto dogOf = [&](qint64 fileNumber) -> Dog* {
            const auto found = std::lower_bound(
                dogs.begin(), dogs.end(), fileNumber,
                [](const Dog& dog, qint64 number) { return dog.fileNumber < number; });
            return found != dogs.end() && found->fileNumber == fileNumber ? &*found : nullptr;
        };
        // The dates acquired of the origin details that give one.
        std::vector<QDate> dateAcquired(dogs.size());
        QSqlQuery origins =
            t.Run(QStringLiteral("SELECT file_num, acquired FROM %1 WHERE acquired <> ''")
                      .arg(QString::fromLatin1(OriginTable)),
                  {}, what);
        while (origins.next()) {
            if (const Dog* dog = dogOf(origins.value(0).toLongLong())) {
                dateAcquired[size_t(dog - dogs.data())] =
                    DateFromStore(origins.value(1).toString());
            }
        }
        origins.finish();
        EntryDates entryDates;
        for (size_t i = 0; i < dogs.size(); ++i) {
            dogs[i].acquired = AcquiredOn(dateAcquired[i], entryDates.of(dogs[i].entryDate));
        }
        // Every sale; the last of a dog's counts. Read as they lie, without grouping, which
        // would walk the events by their index on the file number.
        QSqlQuery sales =
            run(t,
                QStringLiteral("SELECT file_num, happened_at FROM %1 WHERE kind = '%2'")
                    .arg(QString::fromLatin1(EventsTable), QString::fromLatin1(event::Sold)),
                what);
        LocalDays days;
        std::vector<QString> lastSale(dogs.size());
        while (sales.next()) {
            if (const Dog* dog = dogOf(sales.value(0).toLongLong())) {
                QString& last = lastSale[size_t(dog - dogs.data())];
                const QString moment = sales.value(1).toString();
                if (moment > last) {
                    last = moment;
                }
            }
        }
        sales.finish();
        for (size_t i = 0; i < dogs.size(); ++i) {
            if (!lastSale[i].isEmpty()) {
                dogs[i].soldOn = days.of(lastSale[i]);
            }
        }
    }
    CloseDogTable(t);

    StockAndProfit figures;
    figures.asOf = asOf;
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
        const bool soldBy = dog.sold && (!dog.soldOn.isValid() || dog.soldOn <= asOf);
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
            if (const auto cost =
                    amount(dog, QCoreApplication::translate("records", "cost"), dog.cost)) {
                figures.stockValue += *cost;
            }
        }
        if (MonthFigures* month = monthOf(dog.acquired)) {
            const auto cost = amount(dog, QCoreApplication::translate("records", "cost"), dog.cost);
            for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                ++tally->bought;
                tally->cost += cost.value_or(0);
            }
        }
        if (!soldBy) {
            continue;
        }
        if (MonthFigures* month = monthOf(dog.soldOn)) {
            const auto price =
                amount(dog, QCoreApplication::translate("records", "price"), dog.price);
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
    }
    for (auto& [name, breed] : breeds) {
        if (breed.bought > 0 || breed.sold > 0) {
            figures.breeds.push_back(breed);
        }
    }
    for (const auto& [fileNumber, texts] : unread) {
        figures.unread << texts;
    }
    return figures;
}

} // namespace records
