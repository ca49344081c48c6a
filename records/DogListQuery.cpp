#include "records/DogListQuery.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "core/Failure.h"
#include "records/DogRecord.h"
#include "records/Shop.h"
#include "store/BatchInsert.h"
#include "store/Engine.h"
#include "store/Readings.h"
#include "store/Record.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <optional>

using core::Failure;

namespace records {

using namespace store;

const QStringList& ListColumnNames() {
    static const QStringList names{
        QStringLiteral("File No."),     QStringLiteral("Name"),    QStringLiteral("Breed"),
        QStringLiteral("Sex"),          QStringLiteral("Born"),    QStringLiteral("Microchip"),
        QStringLiteral("Status"),       QStringLiteral("Cost"),    QStringLiteral("Price"),
        QStringLiteral("Asking price"), QStringLiteral("Entered"), QStringLiteral("Sold on"),
        QStringLiteral("Supplier"),     QStringLiteral("Buyer")};
    return names;
}

DogList::DogList(const QString& dataFolder)
    : m_engine(EngineFor(dataFolder)), m_connection(m_engine->acquire()) {}

DogList::~DogList() {
    m_engine->release(m_connection);
}

namespace {

const QString Reading = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog list"));

QString text(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// The most words of a search that are looked for; the rest of a longer search is left out, so
// that whatever is typed or pasted makes a statement every engine takes.
constexpr qsizetype MostSearchWords = 32;

// The query with its search as it can be looked for: NUL and lone surrogates (half of a
// character, which no stored text holds and neither engine takes) left out.
ListQuery searchable(const ListQuery& query) {
    ListQuery usable = query;
    QString& kept = usable.search;
    kept.clear();
    const QString& typed = query.search;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            kept += c;
            kept += typed[++i];
        } else if (!c.isNull() && !c.isSurrogate()) {
            kept += c;
        }
    }
    return usable;
}

// The words of a search, each as the search compares it, the first MostSearchWords of them.
// The characters LIKE reads as wildcards part words as blanks do.
QStringList searchWords(const QString& search) {
    QString plain = SearchText(search);
    plain.replace(QLatin1Char('%'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\\'), QLatin1Char(' '));
    return plain.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, MostSearchWords);
}

// The WHERE clause of a query on the search table s and the values it binds.
QString whereOf(const Engine& engine, const ListQuery& query, QVariantList& values) {
    QStringList conditions;
    if (query.shown == Shown::InStock) {
        conditions << QStringLiteral("s.sold = 0");
    } else if (query.shown == Shown::Sold) {
        conditions << QStringLiteral("s.sold <> 0");
    }
    for (const QString& word : searchWords(query.search)) {
        conditions << QLatin1Char('(') +
                          engine.searchWordCondition(TableName(SearchTable), QStringLiteral("s"),
                                                     word, values) +
                          QLatin1Char(')');
    }
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString soldOnExpression(const SearchJoin& source) {
    return QStringLiteral("(SELECT MAX(e.happened_at) FROM %1 e WHERE e.file_num = %2 AND "
                          "e.kind = '%3')")
        .arg(TableName(EventsTable), source.key, QString::fromLatin1(event::Sold));
}

QString sortExpression(const SearchJoin& source, ListColumn column) {
    switch (column) {
    case ListColumn::FileNumber:
        return source.key;
    case ListColumn::Name:
        return source.dog[NameColumn];
    case ListColumn::Breed:
        return source.dog[BreedColumn];
    case ListColumn::Sex:
        return QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Sex);
    case ListColumn::Born:
        return QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Born);
    case ListColumn::Microchip:
        return QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Microchip);
    case ListColumn::Status:
        return QStringLiteral("s.sold");
    case ListColumn::Cost:
        return QStringLiteral("s.cost");
    case ListColumn::Price:
        return QStringLiteral("s.price");
    case ListColumn::AskingPrice:
        // Kept as typed, not as a number: sorted as texts.
        return QStringLiteral("NULLIF(%1, '')")
            .arg(QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::AskingPrice));
    case ListColumn::Entered:
        return QStringLiteral("s.entered");
    case ListColumn::SoldOn:
        return soldOnExpression(source);
    case ListColumn::Supplier:
        return QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::Supplier);
    case ListColumn::Buyer:
        return QualifiedColumn(QStringLiteral("b"), BuyerColumns, BuyerColumn::Name);
    }
    return source.key;
}

} // namespace

// The count and the stock value read from the search table alone, which keeps every dog's cost
// as a number (or none, when it is not an amount) and whether it is sold: no dog's row of
// dogdata is read. The asking prices are kept as typed in the full record: the dogs in stock that
// have one are counted by it in a second statement (a shop asks few different prices), and each
// price is read as an amount once.
ListSummary DogList::summary(const ListQuery& typed) {
    const ListQuery query = searchable(typed);
    QVariantList values;
    const QString where = whereOf(*m_engine, query, values);
    // One statement (one round trip to a server): its first row the count, the stock's value at
    // cost and the shop's currency symbol, then a row for each asking price of the dogs in stock
    // with the number of dogs asking it, each price read as an amount once. The asking prices
    // are read from the dogs that have one (on SQLite CROSS JOIN keeps that order), so that the
    // search's condition is checked again only for those. The dog's search row is reached by
    // its file number as an expression ("+"), which SQLite does not carry over to dog_origin: a
    // word's list of dogs from the trigram index, read for the count already, would otherwise
    // be read a second time to pick the asking prices, whether any dog has one or none.
    QVariantList again;
    const QString stockWhere = whereOf(*m_engine, query, again);
    QSqlQuery read = RunStatement(
        *m_engine, m_connection,
        QStringLiteral(
            "SELECT 0 AS part, COUNT(*), SUM(CASE WHEN s.sold = 0 THEN s.cost END), "
            "SUM(CASE WHEN s.sold = 0 AND s.cost IS NULL THEN 1 ELSE 0 END), SUM(CASE WHEN "
            "s.sold = 0 THEN 1 ELSE 0 END), (SELECT currency FROM %3 WHERE id = 1) FROM %1 "
            "s%2 UNION ALL SELECT 1, COUNT(*), NULL, NULL, NULL, %6 FROM %4 o "
            "CROSS JOIN %1 s WHERE %6 <> '' AND s.file_num = +%7 AND "
            "s.sold = 0%5 GROUP BY %6 ORDER BY 1")
            .arg(TableName(SearchTable), where, TableName(ShopTable), TableName(OriginTable),
                 stockWhere.isEmpty() ? QString() : QStringLiteral(" AND ") + stockWhere.mid(7),
                 QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::AskingPrice),
                 QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::FileNumber)),
        values + again, Reading);
    ListSummary summary;
    while (read.next()) {
        if (read.value(0).toInt() == 0) {
            summary.dogs = read.value(1).toLongLong();
            summary.stockValue = read.value(2).toDouble();
            summary.unreadableCosts = read.value(3).toLongLong();
            summary.withoutAskingPrice += read.value(4).toLongLong();
            summary.currency = read.value(5).toString();
            continue;
        }
        const qint64 dogs = read.value(1).toLongLong();
        summary.withoutAskingPrice -= dogs;
        if (const std::optional<double> amount = core::ReadAmount(read.value(5).toString())) {
            summary.askingValue += *amount * double(dogs);
        } else {
            summary.unreadableAskingPrices += dogs;
        }
    }
    return summary;
}

namespace {

std::vector<ListRow> readRows(const Engine& engine, const QString& connection,
                              const SearchJoin& source, const QString& where, const QString& order,
                              const QVariantList& values, qint64 limit, qint64 offset);

} // namespace

std::vector<ListRow> DogList::rows(const ListQuery& typed, qint64 offset, qint64 limit) {
    const ListQuery query = searchable(typed);
    SearchJoin source = SearchJoinOf(*m_engine, m_connection, true);
    QVariantList values;
    const QString where = whereOf(*m_engine, query, values);
    QString order;
    const QString name = SearchText(query.search).simplified();
    if (query.sortBy == ListColumn::FileNumber) {
        // In the order of the file number (the list's own) the page's dogs are picked from the
        // search table alone, and only those are read with their details: a search that finds
        // thousands of dogs reads 200. Dogs whose name is the search text come first: they are
        // found through the index of the names, and the others are read in the order of the
        // file number until the page is full, so that a search of one letter, found in nearly
        // every dog, does not sort them all.
        const QString direction = query.descending ? QStringLiteral(" DESC") : QString();
        QString pick;
        if (name.isEmpty()) {
            pick = QStringLiteral("SELECT 1 AS exact, s.file_num FROM %1 s%2 ORDER BY 2%3")
                       .arg(TableName(SearchTable), where, direction);
        } else {
            QVariantList again;
            const QString rest = whereOf(*m_engine, query, again);
            const auto also = [](const QString& condition) {
                return condition.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
            };
            values << name << again << name;
            pick =
                QStringLiteral("SELECT * FROM (SELECT 0 AS exact, s.file_num FROM %1 s%2%3s.name "
                               "= ? ORDER BY 2%6 LIMIT %7) e UNION ALL SELECT * FROM (SELECT 1 "
                               "AS exact, s.file_num FROM %1 s%4%5s.name <> ? ORDER BY 2%6 "
                               "LIMIT %7) o ORDER BY 1, 2%6")
                    .arg(TableName(SearchTable), where, also(where), rest, also(rest), direction,
                         QString::number(offset + limit));
        }
        const SearchJoin details = SearchJoinOf(*m_engine, m_connection, false);
        source.from = QStringLiteral("(%1 LIMIT %2 OFFSET %3) p, %4")
                          .arg(pick)
                          .arg(limit)
                          .arg(offset)
                          .arg(details.from);
        return readRows(*m_engine, m_connection, source,
                        QStringLiteral(" WHERE p.file_num = ") + source.key,
                        QStringLiteral("p.exact, p.file_num") + direction, values, -1, 0);
    }
    if (!name.isEmpty()) {
        order = QStringLiteral("CASE WHEN s.name = ? THEN 0 ELSE 1 END, ");
        values << name;
    }
    // Rows without a value (a price not yet given, or no amount) come last either way, on
    // every engine. The file number and the sale state always have one: sorted by them alone,
    // the engine reads the first page in the key's order and stops there.
    const QString sortBy = sortExpression(source, query.sortBy);
    const bool alwaysThere =
        query.sortBy == ListColumn::FileNumber || query.sortBy == ListColumn::Status;
    if (!alwaysThere) {
        order += QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, ").arg(sortBy);
    }
    order += sortBy + (query.descending ? QStringLiteral(" DESC") : QString());
    if (query.sortBy != ListColumn::FileNumber) {
        order += QStringLiteral(", ") + source.key;
    }
    return readRows(*m_engine, m_connection, source, where, order, values, limit, offset);
}

namespace {

// The list's rows from source, in that order; a page of them, or all when limit is negative.
std::vector<ListRow> readRows(const Engine& engine, const QString& connection,
                              const SearchJoin& source, const QString& where, const QString& order,
                              const QVariantList& values, qint64 limit, qint64 offset) {
    const QString page =
        limit < 0 ? QString() : QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    SelectList picks;
    const auto of = [&](const char* alias, Columns columns, int column) {
        return picks.add(QualifiedColumn(QString::fromLatin1(alias), columns, column));
    };
    const int fileNumber = picks.add(source.key);
    const int name = picks.add(source.dog[NameColumn]);
    const int breed = picks.add(source.dog[BreedColumn]);
    const int sex = of("i", IdentityColumns, IdentityColumn::Sex);
    const int born = of("i", IdentityColumns, IdentityColumn::Born);
    const int microchip = of("i", IdentityColumns, IdentityColumn::Microchip);
    const int price = picks.add(source.dog[SaleColumn]);
    const int cost = picks.add(source.dog[BuyingCostColumn]);
    const int entered = picks.add(source.dog[EntryDateColumn]);
    const int soldOnAt = picks.add(soldOnExpression(source));
    const int supplier = of("o", OriginColumns, OriginColumn::Supplier);
    const int buyer = of("b", BuyerColumns, BuyerColumn::Name);
    const int asking = of("o", OriginColumns, OriginColumn::AskingPrice);
    QSqlQuery read = RunStatement(engine, connection,
                                  QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4%5")
                                      .arg(picks.text(), source.from, where, order, page),
                                  values, Reading);
    std::vector<ListRow> rows;
    // A page's dogs mostly share their entry dates: each is read in the locale's formats once.
    EntryDates entryDates;
    while (read.next()) {
        ListRow row;
        row.fileNumber = read.value(fileNumber).toLongLong();
        row.name = text(read.value(name));
        row.breed = text(read.value(breed));
        row.sex = text(read.value(sex));
        row.born = core::DateFromStore(text(read.value(born)));
        row.microchip = text(read.value(microchip));
        row.price = text(read.value(price));
        row.sold = !row.price.isEmpty();
        row.cost = text(read.value(cost));
        row.entered = entryDates.of(text(read.value(entered)));
        const QString soldOn = text(read.value(soldOnAt));
        if (!soldOn.isEmpty()) {
            row.soldOn = QDateTime::fromString(soldOn, Qt::ISODateWithMs).toLocalTime();
        }
        row.supplier = text(read.value(supplier));
        row.buyer = text(read.value(buyer));
        row.askingPrice = text(read.value(asking));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

} // namespace records
