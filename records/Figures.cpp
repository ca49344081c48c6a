#include "records/Figures.h"

#include "core/Amount.h"
#include "records/Details.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Record.h"
#include "records/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <optional>

namespace records {

namespace {

struct Dog {
    qint64 fileNumber = 0;
    QString cost;
    QString breed;
    QDate entered;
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
        const QStringList& columns = t.ColumnNames();
        QSqlQuery rows =
            run(t,
                QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6")
                    .arg(QuotedName(columns.value(FileNumberColumn)),
                         QuotedName(columns.value(BuyingCostColumn)),
                         QuotedName(columns.value(BreedColumn)),
                         QuotedName(columns.value(EntryDateColumn)),
                         QuotedName(columns.value(SaleColumn)), QString::fromLatin1(DogdataTable)),
                what);
        std::map<qint64, size_t> at;
        while (rows.next()) {
            Dog dog;
            dog.fileNumber = rows.value(0).toLongLong();
            dog.cost = rows.value(1).toString();
            dog.breed = rows.value(2).toString();
            dog.entered = EntryDateOf(rows.value(3).toString());
            dog.price = rows.value(4).toString();
            dog.sold = !dog.price.isEmpty();
            at[dog.fileNumber] = dogs.size();
            dogs.push_back(std::move(dog));
        }
        rows.finish();
        QSqlQuery sales =
            run(t,
                QStringLiteral("SELECT file_num, MAX(happened_at) FROM %1 WHERE "
                               "kind = '%2' GROUP BY file_num")
                    .arg(QString::fromLatin1(EventsTable), QString::fromLatin1(event::Sold)),
                what);
        while (sales.next()) {
            const auto found = at.find(sales.value(0).toLongLong());
            if (found != at.end()) {
                dogs[found->second].soldOn =
                    QDateTime::fromString(sales.value(1).toString(), Qt::ISODateWithMs)
                        .toLocalTime()
                        .date();
            }
        }
        sales.finish();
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
    const auto amount = [&](const Dog& dog, const QString& kind,
                            const QString& text) -> std::optional<double> {
        const std::optional<double> read = core::ReadAmount(text);
        if (!read) {
            const QString listed =
                QStringLiteral("File_num:%1 %2 '%3'").arg(dog.fileNumber).arg(kind, text);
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
        if (!dog.entered.isValid() || dog.entered > asOf) {
            continue;
        }
        const bool soldBy = dog.sold && (!dog.soldOn.isValid() || dog.soldOn <= asOf);
        if (!soldBy) {
            ++figures.inStock;
            if (const auto cost = amount(dog, QStringLiteral("cost"), dog.cost)) {
                figures.stockValue += *cost;
            }
        }
        BreedFigures& breed = breeds[dog.breed];
        breed.breed = dog.breed;
        if (MonthFigures* month = monthOf(dog.entered)) {
            const auto cost = amount(dog, QStringLiteral("cost"), dog.cost);
            for (Tally* tally : {static_cast<Tally*>(month), static_cast<Tally*>(&breed)}) {
                ++tally->bought;
                tally->cost += cost.value_or(0);
            }
        }
        if (!soldBy) {
            continue;
        }
        if (MonthFigures* month = monthOf(dog.soldOn)) {
            const auto price = amount(dog, QStringLiteral("price"), dog.price);
            const auto cost = amount(dog, QStringLiteral("cost"), dog.cost);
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
