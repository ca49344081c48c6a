#include "records/DogList.h"

#include "core/Amount.h"
#include "core/Failure.h"
#include "records/BatchInsert.h"
#include "records/Details.h"
#include "records/Engine.h"
#include "records/Readings.h"
#include "records/Record.h"
#include "records/Schema.h"
#include "records/Shop.h"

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

QString SearchText(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            kept += c;
        }
    }
    return kept.toCaseFolded();
}

QStringList SearchDefinition(const Engine& engine) {
    return engine.searchTableStatements(QString::fromLatin1(SearchTable));
}

const QStringList& ListColumnNames() {
    static const QStringList names{
        QStringLiteral("File No."),     QStringLiteral("Name"),    QStringLiteral("Breed"),
        QStringLiteral("Sex"),          QStringLiteral("Born"),    QStringLiteral("Microchip"),
        QStringLiteral("Status"),       QStringLiteral("Cost"),    QStringLiteral("Price"),
        QStringLiteral("Asking price"), QStringLiteral("Entered"), QStringLiteral("Sold on"),
        QStringLiteral("Supplier"),     QStringLiteral("Buyer")};
    return names;
}

// Most dogs written together share their entry day with others, and their costs and prices
// with many: each text is read once.
struct SearchRowMaker::Readings {
    EntryDates entryDates;
    Amounts amounts;
};

SearchRowMaker::SearchRowMaker() : m_readings(std::make_unique<Readings>()) {}
SearchRowMaker::~SearchRowMaker() = default;

SearchRow SearchRowMaker::make(const std::array<QString, 9>& texts, const QString& cost,
                               const QString& sale, const QString& entered) {
    const auto amount = [this](const QString& stored) {
        const std::optional<double> value = m_readings->amounts.of(stored);
        return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
    };
    QString joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            joined += QLatin1Char('\n');
        }
        joined += texts[i];
    }
    return {SearchText(joined),
            SearchText(texts[0]),
            amount(cost),
            amount(sale),
            StoredDate(m_readings->entryDates.of(entered)),
            sale.isEmpty() ? 0 : 1};
}

namespace {

QSqlQuery run(const Engine& engine, const QString& connection, const QString& sql,
              const QVariantList& values, const QString& what) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    // A statement without values is run as it is: a server cannot prepare a definition.
    if (values.isEmpty()) {
        if (!query.exec(sql)) {
            throw engine.failure(query.lastError(), what);
        }
        return query;
    }
    engine.execute(query, sql, values, what);
    return query;
}

// dogdata with its full record and its search row, as the list and the index read it: d, i, o,
// b and s.
struct Source {
    QString key;     // dogdata's file number, qualified
    QStringList dog; // dogdata's columns by ordinal, qualified
    QString from;
};

Source sourceOf(const Engine& engine, const QString& connection, bool withSearch) {
    Source source;
    if (!engine.dogColumnsAsLaidOut()) {
        const QSqlRecord record =
            QSqlDatabase::database(connection, false).record(TableName(DogdataTable));
        for (int i = 0; i < record.count(); ++i) {
            source.dog << QStringLiteral("d.") + QuotedName(record.fieldName(i));
        }
    }
    if (source.dog.size() != ColumnCount) {
        source.dog = QStringList();
        for (const QString& name : DogColumnNames()) {
            source.dog << QStringLiteral("d.") + QuotedName(name);
        }
    }
    source.key = QStringLiteral("d.") + engine.keyColumn();
    source.from = QStringLiteral("%1 d").arg(TableName(DogdataTable));
    if (withSearch) {
        source.from +=
            QStringLiteral(" JOIN %1 s ON s.file_num = %2").arg(TableName(SearchTable), source.key);
    }
    source.from += QStringLiteral(" LEFT JOIN %1 i ON i.file_num = %4 LEFT JOIN %2 o ON "
                                  "o.file_num = %4 LEFT JOIN %3 b ON b.file_num = %4")
                       .arg(TableName(IdentityTable), TableName(OriginTable), TableName(BuyerTable),
                            source.key);
    return source;
}

// The columns of the full record the search text is made of after dogdata's (SearchSource's
// colour, microchip, registration, supplier and buyer), as sourceOf's aliases qualify them.
QStringList searchedDetails() {
    return {QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Colour),
            QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Microchip),
            QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Registration),
            QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::Supplier),
            QualifiedColumn(QStringLiteral("b"), BuyerColumns, BuyerColumn::Name)};
}

QString text(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// The columns of a source read by searchSourceSelect, in SearchSource's order.
template <typename Row> SearchSource sourceFrom(const Row& dogs) {
    SearchSource source;
    source.fileNumber = dogs.value(0).toLongLong();
    QString* const texts[] = {&source.name,         &source.breed,    &source.kind,
                              &source.country,      &source.cost,     &source.sale,
                              &source.entryDate,    &source.colour,   &source.microchip,
                              &source.registration, &source.supplier, &source.buyer};
    for (int c = 0; c < 12; ++c) {
        *texts[c] = text(dogs.value(c + 1));
    }
    return source;
}

// The statement that reads the sources of the dogs condition picks, in SearchSource's order.
QString searchSourceSelect(const Source& source, const QString& condition) {
    return QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7,%8,%9 FROM %10 %11")
        .arg(source.key, source.dog[NameColumn], source.dog[BreedColumn], source.dog[KindColumn],
             source.dog[CountryColumn], source.dog[BuyingCostColumn], source.dog[SaleColumn],
             source.dog[EntryDateColumn], searchedDetails().join(QLatin1Char(',')))
        .arg(source.from, condition);
}

// A dog's search row from its source, as the values of a statement's row: file_num, body, name,
// cost, price, entered, sold.
QVariantList searchRowValues(SearchRowMaker& maker, const SearchSource& s) {
    const SearchRow row = maker.make({s.name, s.breed, s.kind, s.country, s.colour, s.microchip,
                                      s.registration, s.supplier, s.buyer},
                                     s.cost, s.sale, s.entryDate);
    return {s.fileNumber, row.body, row.name, row.cost, row.price, row.entered, row.sold};
}

// Writes the search rows of the dogs the condition on dogdata picks (one with a file number
// bound, those of a list of numbers, or all without a condition), rowsPerInsert a statement.
void writeSearchRows(const Engine& engine, const QString& connection, const QString& condition,
                     const QVariantList& values, const QString& what, qsizetype rowsPerInsert) {
    const Source source = sourceOf(engine, connection, false);
    if (engine.searchRowFunctions(connection)) {
        // The same rows, computed by the statement: the texts joined as below, a NULL as "".
        QStringList texts;
        for (const QString& column :
             QStringList{source.dog[NameColumn], source.dog[BreedColumn], source.dog[KindColumn],
                         source.dog[CountryColumn]} +
                 searchedDetails()) {
            texts << QStringLiteral("coalesce(%1, '')").arg(column);
        }
        const SearchReadingsInUse readings;
        run(engine, connection,
            QStringLiteral("INSERT INTO %1 (%12) "
                           "SELECT %2, ziduvo_search_text(%3), ziduvo_search_text(coalesce(%4, "
                           "'')), ziduvo_amount(coalesce(%5, '')), ziduvo_amount(coalesce(%6, "
                           "'')), ziduvo_entry_day(coalesce(%7, '')), CASE WHEN coalesce(%6, '') "
                           "= '' THEN 0 ELSE 1 END FROM %8 %9")
                .arg(TableName(SearchTable), source.key,
                     texts.join(QStringLiteral(" || char(10) || ")), source.dog[NameColumn],
                     source.dog[BuyingCostColumn], source.dog[SaleColumn],
                     source.dog[EntryDateColumn], source.from, condition,
                     ColumnList(SearchColumns)),
            values, what);
        return;
    }
    QSqlQuery dogs = run(engine, connection, searchSourceSelect(source, condition), values, what);
    std::vector<QVariantList> rows;
    SearchRowMaker maker;
    while (dogs.next()) {
        rows.push_back(searchRowValues(maker, sourceFrom(dogs)));
    }
    dogs.finish();
    if (rows.empty()) {
        return;
    }
    BatchInsert insert(QSqlDatabase::database(connection, false), TableName(SearchTable),
                       ColumnNames(SearchColumns), rowsPerInsert,
                       [&](const QSqlError& error) { return engine.failure(error, what); });
    for (const QVariantList& row : rows) {
        insert.add(row);
    }
    insert.flush();
}

// After the search table was filled whole: a server's trigram index takes in what it was
// handed and its planner learns what the table holds, so that the list's searches go through
// the index from the first keystroke on.
void settle(const Engine& engine, const QString& connection, const QString& what) {
    for (const QString& statement : engine.settleTableStatements(TableName(SearchTable))) {
        run(engine, connection, statement, {}, what);
    }
}

} // namespace

bool MakesAnExtension(const QString& statement) {
    return statement.startsWith(QStringLiteral("CREATE EXTENSION"));
}

Failure ExtensionRefused(const Engine& engine, const Failure& failure) {
    return Failure(failure.number(),
                   QCoreApplication::translate(
                       "records", "The server of the register %1 did not add the extension "
                                  "pg_trgm, which the dog list's search needs: the register's "
                                  "role may not add extensions. Ask the server's administrator "
                                  "to run \"CREATE EXTENSION pg_trgm\" as a superuser in the "
                                  "register's database, then try again. The register was not "
                                  "changed.\n%2")
                       .arg(engine.where(), failure.description()));
}

void AddSearchIndex(const Engine& engine, const QString& connection) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the dog list's search index"));
    const auto runDefinition = [&](const QString& statement) {
        try {
            run(engine, connection, statement, {}, what);
        } catch (const Failure& failure) {
            if (!MakesAnExtension(statement)) {
                throw;
            }
            throw ExtensionRefused(engine, failure);
        }
    };
    // The table is filled before its index and triggers are made: building an index over rows
    // already there is several times faster than keeping it row by row.
    const QStringList definition = SearchDefinition(engine);
    qsizetype at = 0;
    while (at < definition.size()) {
        const bool table = definition[at].startsWith(QStringLiteral("CREATE TABLE"));
        runDefinition(definition[at++]);
        if (table) {
            break;
        }
    }
    // No index is kept yet: as many rows a statement as suits the engine.
    writeSearchRows(engine, connection, QString(), {}, what, engine.rowsPerStatement());
    for (; at < definition.size(); ++at) {
        runDefinition(definition[at]);
    }
    for (const QString& statement :
         engine.searchIndexFillStatements(QString::fromLatin1(SearchTable))) {
        run(engine, connection, statement, {}, what);
    }
    settle(engine, connection, what);
}

void RebuildSearchIndex(const Engine& engine, const QString& connection) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the dog list's search index"));
    run(engine, connection, QStringLiteral("DELETE FROM %1").arg(TableName(SearchTable)), {}, what);
    writeSearchRows(engine, connection, QString(), {}, what, KeptSearchRowsPerInsert);
    settle(engine, connection, what);
}

void RefreshSearchRow(const Engine& engine, const QString& connection, qint64 fileNumber,
                      const QString& what) {
    run(engine, connection,
        QStringLiteral("DELETE FROM %1 WHERE file_num = ?").arg(TableName(SearchTable)),
        {fileNumber}, what);
    writeSearchRows(engine, connection, QStringLiteral("WHERE d.%1 = ?").arg(engine.keyColumn()),
                    {fileNumber}, what, 1);
}

QString SearchTextsSelect(const QString& key) {
    const QString fileNum = ColumnNames(IdentityColumns)[IdentityColumn::FileNumber];
    const std::pair<const char*, QString> texts[] = {
        {IdentityTable, QualifiedColumn(QString(), IdentityColumns, IdentityColumn::Colour)},
        {IdentityTable, QualifiedColumn(QString(), IdentityColumns, IdentityColumn::Microchip)},
        {IdentityTable, QualifiedColumn(QString(), IdentityColumns, IdentityColumn::Registration)},
        {OriginTable, QualifiedColumn(QString(), OriginColumns, OriginColumn::Supplier)},
        {BuyerTable, QualifiedColumn(QString(), BuyerColumns, BuyerColumn::Name)}};
    QStringList selects;
    for (const auto& [table, column] : texts) {
        selects << QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = %4)")
                       .arg(column, QString::fromLatin1(table), fileNum, key);
    }
    return selects.join(QLatin1Char(','));
}

SearchSource SearchSourceOf(qint64 fileNumber, const std::vector<QVariant>& row,
                            const std::vector<QVariant>& texts) {
    const auto at = [&row](int ordinal) {
        return std::size_t(ordinal) < row.size() && !row[std::size_t(ordinal)].isNull()
                   ? row[std::size_t(ordinal)].toString()
                   : QString();
    };
    const auto text = [&texts](std::size_t i) {
        return i < texts.size() && !texts[i].isNull() ? texts[i].toString() : QString();
    };
    SearchSource source;
    source.fileNumber = fileNumber;
    source.name = at(NameColumn);
    source.breed = at(BreedColumn);
    source.kind = at(KindColumn);
    source.country = at(CountryColumn);
    source.cost = at(BuyingCostColumn);
    source.sale = at(SaleColumn);
    source.entryDate = at(EntryDateColumn);
    source.colour = text(0);
    source.microchip = text(1);
    source.registration = text(2);
    source.supplier = text(3);
    source.buyer = text(4);
    return source;
}

void RefreshSearchRows(const Engine& engine, const QString& connection,
                       const std::vector<qint64>& toRead, const std::vector<SearchSource>& known,
                       const std::vector<qint64>& gone, const QString& what) {
    if (toRead.empty() && known.empty() && gone.empty()) {
        return;
    }
    if (engine.searchRowFunctions(connection)) {
        // The statement computes each row from the dog as it stands.
        for (const qint64 fileNumber : gone) {
            RefreshSearchRow(engine, connection, fileNumber, what);
        }
        for (const qint64 fileNumber : toRead) {
            RefreshSearchRow(engine, connection, fileNumber, what);
        }
        for (const SearchSource& source : known) {
            RefreshSearchRow(engine, connection, source.fileNumber, what);
        }
        return;
    }
    // The numbers are numbers, not texts a person typed: written into the statements.
    const auto listOf = [](const auto& numbers, auto number) {
        QStringList list;
        for (const auto& n : numbers) {
            list << QString::number(number(n));
        }
        return list.join(QLatin1Char(','));
    };
    std::vector<SearchSource> sources = known;
    if (!toRead.empty()) {
        const std::unique_ptr<RowReader> dogs = engine.readQuery(
            connection,
            searchSourceSelect(
                sourceOf(engine, connection, false),
                QStringLiteral("WHERE d.%1 IN (%2)")
                    .arg(engine.keyColumn(), listOf(toRead, [](qint64 n) { return n; }))),
            {}, what);
        while (dogs->next()) {
            sources.push_back(sourceFrom(*dogs));
        }
    }
    QStringList every = {listOf(toRead, [](qint64 n) { return n; }),
                         listOf(gone, [](qint64 n) { return n; })};
    if (!known.empty()) {
        every << listOf(known, [](const SearchSource& s) { return s.fileNumber; });
    }
    every.removeAll(QString());
    engine.defer(connection,
                 QStringLiteral("DELETE FROM %1 WHERE file_num IN (%2)")
                     .arg(TableName(SearchTable), every.join(QLatin1Char(','))),
                 {}, what);
    if (sources.empty()) {
        return; // every dog touched is gone from dogdata
    }
    SearchRowMaker maker;
    QVariantList values;
    for (const SearchSource& source : sources) {
        values << searchRowValues(maker, source);
    }
    engine.defer(connection,
                 MultiRowInsert(TableName(SearchTable), ColumnNames(SearchColumns),
                                qsizetype(sources.size())),
                 values, what);
}

void AddSearchRows(const Engine& engine, const QString& connection,
                   const std::vector<qint64>& fileNumbers, const QString& what) {
    // The numbers are written into the statement (they are numbers, not texts a person typed):
    // binding a value costs more than reading the row it picks.
    constexpr std::size_t Batch = FileNumbersPerStatement;
    for (std::size_t first = 0; first < fileNumbers.size(); first += Batch) {
        QStringList list;
        for (std::size_t i = first; i < std::min(fileNumbers.size(), first + Batch); ++i) {
            list << QString::number(fileNumbers[i]);
        }
        writeSearchRows(engine, connection,
                        QStringLiteral("WHERE d.%1 IN (%2)")
                            .arg(engine.keyColumn(), list.join(QLatin1Char(','))),
                        {}, what, KeptSearchRowsPerInsert);
    }
}

DogList::DogList(const QString& programFolder)
    : m_engine(EngineFor(programFolder)), m_connection(m_engine->acquire()) {}

DogList::~DogList() {
    m_engine->release(m_connection);
}

namespace {

const QString Reading = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog list"));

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

QString soldOnExpression(const Source& source) {
    return QStringLiteral("(SELECT MAX(e.happened_at) FROM %1 e WHERE e.file_num = %2 AND "
                          "e.kind = '%3')")
        .arg(TableName(EventsTable), source.key, QString::fromLatin1(event::Sold));
}

QString sortExpression(const Source& source, ListColumn column) {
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
    QSqlQuery read =
        run(*m_engine, m_connection,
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

std::vector<ListRow> readRows(const Engine& engine, const QString& connection, const Source& source,
                              const QString& where, const QString& order,
                              const QVariantList& values, qint64 limit, qint64 offset);

} // namespace

std::vector<ListRow> DogList::rows(const ListQuery& typed, qint64 offset, qint64 limit) {
    const ListQuery query = searchable(typed);
    Source source = sourceOf(*m_engine, m_connection, true);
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
        const Source details = sourceOf(*m_engine, m_connection, false);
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
std::vector<ListRow> readRows(const Engine& engine, const QString& connection, const Source& source,
                              const QString& where, const QString& order,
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
    QSqlQuery read = run(engine, connection,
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
        row.born = DateFromStore(text(read.value(born)));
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
