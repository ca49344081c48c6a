/*
 * Builds the purchases and sales register for a period and the list of vaccinations due.
 * ReadSalesRegister first reads every sale, correction and return event, together with the shop's
 * currency, and reduces them to each dog's last sale. It then selects the dogs of dogdata and,
 * when that table exists, the latest kept copy in deleted_dogs of each dog not back in dogdata. It
 * decides period membership in code and returns the rows in file number order. ReadVaccinationsDue
 * keeps the latest health entry per dog, kind and product among unsold dogs, and returns those due
 * by a given number of days from today, ordered by due date.
 */
#include "records/SalesRegister.h"

#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "store/Engine.h"
#include "store/Readings.h"
#include "store/Record.h"
#include "store/Schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace records {

using namespace store;

namespace {

// True when the engine's table-exists statement returns a row for that table name.
bool hasTable(const DogTable& t, const char* name, const QString& what) {
    QSqlQuery query = t.Run(t.engine().tableExistsStatement(), {TableName(name)}, what);
    return query.next();
}

} // namespace

// currency may be null, in which case the shop's currency is not handed back.
std::vector<SalesRegisterRow> ReadSalesRegister(const QString& dataFolder, const QDate& from,
                                                const QDate& to, QString* currency) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the purchases and sales register"));
    DogTable t;
    t.OpenForStatements(dataFolder);
    // Where a statement costs a round trip, the statements are few: whether deleted dogs are
    // kept is asked with the sales, and the dogs and the deleted dogs are read together.
    const bool askTogether = t.engine().statementsCostRoundTrips();
    // Stays unset unless it is asked with the sales. In that case it is filled by hasTable further
    // on.
    std::optional<bool> keepsDeleted;
    // Every dog's last sale (its day and its price as last corrected) and whether the dog was
    // taken back from it (the day and the refund).
    struct LastSale {
        QString soldAt;
        QString price;
        QString returnedAt;
        QString refund;
    };
    std::map<qint64, LastSale> lastSales;
    {
        struct Happened {
            QString moment;
            qint64 order;
            QString kind;
            QString detail;
        };
        // Read as they lie, without grouping, which would walk the events by their index on
        // the file number. A first row without a file number carries the shop's currency
        // symbol and, where a statement costs a round trip, says whether the register keeps
        // deleted dogs.
        QVariantList values;
        // With "NULL", column 5 of the first row is always null. Otherwise it holds the
        // table-exists subquery, which is non-null when deleted_dogs is found.
        QString keeps = QStringLiteral("NULL");
        if (askTogether) {
            keeps = QStringLiteral("(%1)").arg(t.engine().tableExistsStatement());
            values << TableName(DeletedDogsTable);
        }
        // The table name is bound first because the subquery's placeholder comes before the IN
        // list in the statement text.
        values << QString::fromLatin1(event::Sold) << QString::fromLatin1(event::Corrected)
               << QString::fromLatin1(event::Returned);
        // The first SELECT gives the single row without a file number, and its currency comes from
        // the shop row with id 1. The second gives one row per event.
        QSqlQuery changes =
            t.Run(QStringLiteral("SELECT NULL, NULL, NULL, NULL, NULL, %1, (SELECT currency FROM "
                                 "%2 WHERE id = 1) UNION ALL SELECT file_num, happened_at, "
                                 "event_id, kind, detail, NULL, NULL FROM %3 WHERE kind IN "
                                 "(?, ?, ?)")
                      .arg(keeps, TableName(ShopTable), TableName(EventsTable)),
                  values, what);
        std::map<qint64, std::vector<Happened>> history;
        while (changes.next()) {
            if (changes.value(0).isNull()) {
                if (askTogether) {
                    keepsDeleted = !changes.value(5).isNull();
                }
                if (currency) {
                    *currency = changes.value(6).toString();
                }
                continue;
            }
            history[changes.value(0).toLongLong()].push_back(
                {changes.value(1).toString(), changes.value(2).toLongLong(),
                 changes.value(3).toString(), changes.value(4).toString()});
        }
        changes.finish();
        for (auto& [fileNumber, events] : history) {
            // Each dog's events are put in order by moment, and events at the same moment by event
            // id.
            std::sort(events.begin(), events.end(), [](const Happened& a, const Happened& b) {
                return std::tie(a.moment, a.order) < std::tie(b.moment, b.order);
            });
            LastSale last;
            for (const Happened& happened : events) {
                // A new sale starts over and drops an earlier return. A correction replaces the
                // price through CorrectedPrice. A return counts only after a sale. For example,
                // Sold 1 Mar for 500, Corrected to 450, then Returned 10 Mar with a refund gives
                // soldAt 1 Mar, price 450 and returnedAt 10 Mar.
                if (happened.kind == QLatin1String(event::Sold)) {
                    last = LastSale{happened.moment, happened.detail, QString(), QString()};
                } else if (happened.kind == QLatin1String(event::Corrected)) {
                    last.price = CorrectedPrice(happened.detail);
                } else if (!last.soldAt.isEmpty()) {
                    last.returnedAt = happened.moment;
                    last.refund = happened.detail;
                }
            }
            if (!last.soldAt.isEmpty()) {
                // history is walked in ascending file number order, so each new entry goes at the
                // end.
                lastSales.emplace_hint(lastSales.end(), fileNumber, std::move(last));
            }
        }
    }
    LocalDays days;
    // The period's events fall in the half-open range [from 00:00, to+1 00:00). For example, from
    // = to = 5 May gives [5 May 00:00, 6 May 00:00).
    const QString firstMoment = StoredMoment(QDateTime(from, QTime(0, 0)));
    const QString afterMoment = StoredMoment(QDateTime(to.addDays(1), QTime(0, 0)));

    const QStringList& columns = t.ColumnNames();
    const QString key = QuotedName(columns.value(FileNumberColumn));
    // The columns read of each dog, by their places in the statement.
    SelectList picks;
    const auto dog = [&](int column) {
        return picks.add(QStringLiteral("d.") + QuotedName(columns.value(column)));
    };
    const auto of = [&](const char* alias, Columns list, int column) {
        return picks.add(QualifiedColumn(QString::fromLatin1(alias), list, column));
    };
    const int fileNumber = dog(FileNumberColumn);
    const int name = dog(NameColumn);
    const int breed = dog(BreedColumn);
    const int cost = dog(BuyingCostColumn);
    const int entered = dog(EntryDateColumn);
    const int price = dog(SaleColumn);
    const int acquired = of("o", OriginColumns, OriginColumn::Acquired);
    const int sex = of("i", IdentityColumns, IdentityColumn::Sex);
    const int microchip = of("i", IdentityColumns, IdentityColumn::Microchip);
    const int supplier = of("o", OriginColumns, OriginColumn::Supplier);
    const int buyer = of("b", BuyerColumns, BuyerColumn::Name);
    const int buyerPhone = of("b", BuyerColumns, BuyerColumn::Phone);
    const QString fileNum = ColumnNames(OriginColumns)[OriginColumn::FileNumber];
    const QString acquiredOn =
        QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::Acquired);
    // The moment of deletion after them: the kept copies' own, NULL for the dogs of dogdata.
    const int deletedAtPick = picks.size();
    // The dogs of one table (dogdata, or the kept copies of deleted_dogs) that can belong to the
    // period: acquired in it by their origin details, without a date acquired (their entry date
    // is read below), or sold in it. The rest is decided here.
    const auto select = [&](const QString& dogs, const QString& deletedAt, const QString& extra) {
        // The first arg fills %1 to %9 and the second fills %10. The six placeholders are the
        // acquired bounds, the two event kinds and the two moments. A dog without a date acquired
        // always passes, so its entry date can be judged in code.
        return QStringLiteral("SELECT %1, %2 FROM %3 d "
                              "LEFT JOIN %4 o ON o.%5 = d.%6 "
                              "LEFT JOIN %7 i ON i.%5 = d.%6 "
                              "LEFT JOIN %8 b ON b.%5 = d.%6 "
                              "WHERE (%9 IS NULL OR %9 = '' OR "
                              "(%9 >= ? AND %9 <= ?) OR d.%6 IN (SELECT %5 FROM %10 "
                              "WHERE kind IN (?, ?) AND happened_at >= ? AND happened_at < ?))")
                   .arg(picks.text(), deletedAt, dogs, TableName(OriginTable), fileNum, key,
                        TableName(IdentityTable), TableName(BuyerTable), acquiredOn)
                   .arg(TableName(EventsTable)) +
               extra;
    };
    // The values are in the order of the placeholders. The UNION binds them twice.
    const QVariantList period{core::StoredDate(from),
                              core::StoredDate(to),
                              QString::fromLatin1(event::Sold),
                              QString::fromLatin1(event::Returned),
                              firstMoment,
                              afterMoment};
    EntryDates entryDates;
    std::map<qint64, SalesRegisterRow> rows;
    const auto read = [&](RowReader& query, bool deleted) {
        while (query.next()) {
            SalesRegisterRow row;
            row.fileNumber = query.value(fileNumber).toLongLong();
            const QString entryDate = query.string(entered);
            row.acquired =
                AcquiredOn(core::DateFromStore(query.string(acquired)), entryDates.of(entryDate));
            row.price = query.string(price);
            const auto sale = lastSales.find(row.fileNumber);
            if (sale != lastSales.end()) {
                // A price in dogdata means the dog is sold now. With no price but a return, the
                // returned sale is shown. With neither, there is no sale date.
                if (!row.price.isEmpty()) {
                    row.soldOn = days.of(sale->second.soldAt);
                } else if (!sale->second.returnedAt.isEmpty()) {
                    // Taken back: the sale it was, and its return.
                    row.soldOn = days.of(sale->second.soldAt);
                    row.price = sale->second.price;
                    row.returnedOn = days.of(sale->second.returnedAt);
                    row.refund = sale->second.refund;
                }
            }
            const auto within = [&](const QDate& date) {
                return date.isValid() && date >= from && date <= to;
            };
            // A dog with no readable acquired date is kept whatever the period, with its raw entry
            // date in unreadDate. Any other dog is kept only if its acquisition, sale or return
            // falls within the period. For example, for April, a dog acquired 15 Mar and sold 2
            // Apr is kept.
            if (!row.acquired.isValid()) {
                row.unreadDate = entryDate;
            } else if (!within(row.acquired) && !within(row.soldOn) && !within(row.returnedOn)) {
                continue;
            }
            row.name = query.string(name);
            row.breed = query.string(breed);
            row.cost = query.string(cost);
            row.sex = query.string(sex);
            row.microchip = query.string(microchip);
            row.supplier = query.string(supplier);
            row.buyer = query.string(buyer);
            row.buyerPhone = query.string(buyerPhone);
            // In the UNION statement the deleted copies are told apart by their non-null deletion
            // moment.
            if (deleted || !query.value(deletedAtPick).isNull()) {
                row.deletedAt = MomentFromStore(query.string(deletedAtPick));
            }
            // Rows are keyed by file number, so a later row with the same number replaces the
            // earlier one. This is why the deleted copies are ordered by deletion moment, so that
            // the latest comes last.
            rows[row.fileNumber] = std::move(row);
        }
    };
    const QString here = select(TableName(DogdataTable), QStringLiteral("NULL"), QString());
    // The latest kept copy of each dog not back in dogdata, the latest deletion last.
    const QString deletedAt = QuotedName(TableName(DeletedAtColumn));
    // Only copies whose number is not in dogdata, and only the copy with the greatest deletion
    // moment for each number, are selected.
    const QString kept = select(
        QuotedName(TableName(DeletedDogsTable)), QStringLiteral("d.") + deletedAt,
        QStringLiteral(" AND d.%1 NOT IN (SELECT %1 FROM %2) AND d.%3 = (SELECT "
                       "MAX(x.%3) FROM %4 x WHERE x.%1 = d.%1)")
            .arg(key, TableName(DogdataTable), deletedAt, QuotedName(TableName(DeletedDogsTable))));
    // When the table was not asked about with the sales, it is checked now. The deleted copies
    // then need a statement of their own.
    if (!keepsDeleted) {
        keepsDeleted = hasTable(t, DeletedDogsTable, what);
        const std::unique_ptr<RowReader> dogs =
            t.engine().readQuery(t.database().connectionName(), here, period, what);
        read(*dogs, false);
        if (*keepsDeleted) {
            const std::unique_ptr<RowReader> deleted = t.engine().readQuery(
                t.database().connectionName(), kept + QStringLiteral(" ORDER BY d.") + deletedAt,
                period, what);
            read(*deleted, true);
        }
    } else if (*keepsDeleted) {
        // The dogs of dogdata (no moment of deletion) and the kept copies in one statement; the
        // two never hold the same file number.
        const std::unique_ptr<RowReader> both = t.engine().readQuery(
            t.database().connectionName(),
            here + QStringLiteral(" UNION ALL ") + kept + QStringLiteral(" ORDER BY 13"),
            period + period, what);
        read(*both, false);
    } else {
        const std::unique_ptr<RowReader> dogs =
            t.engine().readQuery(t.database().connectionName(), here, period, what);
        read(*dogs, false);
    }
    CloseDogTable(t);
    // The rows come out of the std::map, so they are in ascending file number order.
    std::vector<SalesRegisterRow> listed;
    listed.reserve(rows.size());
    for (auto& [fileNumber, row] : rows) {
        listed.push_back(std::move(row));
    }
    return listed;
}

// Only dogs with an empty or null sale column are read. The rows are ordered by file number and
// then by the health entry column.
std::vector<DueEntry> ReadVaccinationsDue(const QString& dataFolder, const QDate& today,
                                          int withinDays) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the vaccinations due"));
    DogTable t;
    t.OpenForStatements(dataFolder);
    const QStringList& columns = t.ColumnNames();
    const QString key = QuotedName(columns.value(FileNumberColumn));
    const QString sale = QuotedName(columns.value(SaleColumn));
    const auto ofHealth = [](int column) {
        return QualifiedColumn(QStringLiteral("h"), HealthColumns, column);
    };
    SelectList picks;
    const int fileNumber = picks.add(ofHealth(HealthColumn::FileNumber));
    const int name = picks.add(QStringLiteral("d.") + QuotedName(columns.value(NameColumn)));
    const int breed = picks.add(QStringLiteral("d.") + QuotedName(columns.value(BreedColumn)));
    const int given = picks.add(ofHealth(HealthColumn::GivenOn));
    const int kind = picks.add(ofHealth(HealthColumn::Kind));
    const int product = picks.add(ofHealth(HealthColumn::Product));
    const int nextDue = picks.add(ofHealth(HealthColumn::NextDue));
    QSqlQuery health =
        t.Run(QStringLiteral("SELECT %1 FROM %2 h JOIN %3 d ON d.%4 = %5 "
                             "WHERE (d.%6 IS NULL OR d.%6 = '') ORDER BY %5, %7")
                  .arg(picks.text(), TableName(HealthTable), TableName(DogdataTable), key,
                       ofHealth(HealthColumn::FileNumber), sale, ofHealth(HealthColumn::Entry)),
              {}, what);
    // The latest entry of each dog's kind and product, by the date given and then the order
    // entered (the rows come in that order).
    std::map<std::tuple<qint64, QString, QString>, DueEntry> latest;
    while (health.next()) {
        DueEntry entry;
        entry.fileNumber = health.value(fileNumber).toLongLong();
        entry.name = health.value(name).toString();
        entry.breed = health.value(breed).toString();
        entry.given = core::DateFromStore(health.value(given).toString());
        entry.kind = health.value(kind).toString();
        entry.product = health.value(product).toString();
        entry.nextDue = core::DateFromStore(health.value(nextDue).toString());
        // The key uses the case-folded kind and the trimmed, case-folded product. A later row
        // replaces the kept one unless its date given is earlier, so on equal dates the later row
        // wins.
        auto [at, added] = latest.try_emplace(
            {entry.fileNumber, entry.kind.toCaseFolded(), entry.product.trimmed().toCaseFolded()},
            entry);
        if (!added && !(entry.given < at->second.given)) {
            at->second = std::move(entry);
        }
    }
    health.finish();
    CloseDogTable(t);
    // The limit is inclusive and overdue entries are included too. For example, today 1 Jun with
    // withinDays 14 lists everything due up to and including 15 Jun, including May dates.
    const QDate last = today.addDays(withinDays);
    std::vector<DueEntry> due;
    for (auto& [which, entry] : latest) {
        if (entry.nextDue.isValid() && entry.nextDue <= last) {
            due.push_back(std::move(entry));
        }
    }
    // The sort is stable, so entries with the same due date and file number keep the map's order
    // of kind and product.
    std::stable_sort(due.begin(), due.end(), [](const DueEntry& a, const DueEntry& b) {
        return std::tie(a.nextDue, a.fileNumber) < std::tie(b.nextDue, b.fileNumber);
    });
    return due;
}

} // namespace records
