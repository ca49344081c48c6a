/*
 * Keeps a table of folded search texts, one row per dog, in step with the dog data and its
 * identity, origin and buyer tables. Each row holds a body made of nine texts joined by newlines,
 * decomposed, stripped of non-spacing marks and case-folded, plus the folded name, the parsed cost
 * and price, a stored entry day and a sold flag. Rows are built in one of two ways. If the engine
 * reports search-row functions on the connection, one INSERT ... SELECT builds them on the server.
 * Otherwise SearchRowMaker builds them in C++ from rows read through SearchJoinOf's join.
 * AddSearchIndex creates and fills the table, RebuildSearchIndex refills it, and the Refresh and
 * Add functions update single dogs or lists of dogs.
 */
#include "store/Search.h"

#include "core/Dates.h"
#include "core/Failure.h"
#include "store/BatchInsert.h"
#include "store/Engine.h"
#include "store/Readings.h"
#include "store/Record.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <optional>

using core::Failure;

namespace store {

// Folds a text so that accents, case and compatibility forms don't matter to a search. For
// example, "Élan" decomposes to "E", a combining acute accent and "lan"; the accent is dropped as
// a non-spacing mark, and folding gives "elan".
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

// Builds the FROM clause and the "d."-qualified dog columns that searchSourceSelect and
// writeSearchRows read through.
SearchJoin SearchJoinOf(const Engine& engine, const QString& connection, bool withSearch) {
    SearchJoin source;
    // When the engine doesn't promise the standard layout, the dog table's actual field names are
    // read from the connection, so the select follows the table as it stands.
    if (!engine.dogColumnsAsLaidOut()) {
        const QSqlRecord record =
            QSqlDatabase::database(connection, false).record(TableName(DogdataTable));
        for (int i = 0; i < record.count(); ++i) {
            source.dog << QStringLiteral("d.") + QuotedName(record.fieldName(i));
        }
    }
    // The standard names are used instead when that read yields a count other than ColumnCount.
    // This also covers an empty list, which is always the case when the layout is promised. Either
    // way the list can be indexed by the column constants.
    if (source.dog.size() != ColumnCount) {
        source.dog = QStringList();
        for (const QString& name : DogColumnNames()) {
            source.dog << QStringLiteral("d.") + QuotedName(name);
        }
    }
    source.key = QStringLiteral("d.") + engine.keyColumn();
    source.from = QStringLiteral("%1 d").arg(TableName(DogdataTable));
    // The inner join to the search table keeps only dogs that already have a search row.
    if (withSearch) {
        source.from +=
            QStringLiteral(" JOIN %1 s ON s.file_num = %2").arg(TableName(SearchTable), source.key);
    }
    // Left joins keep a dog whose identity, origin or buyer row is missing; those columns then
    // come back NULL. Each %4 is filled with the dog's key.
    source.from += QStringLiteral(" LEFT JOIN %1 i ON i.file_num = %4 LEFT JOIN %2 o ON "
                                  "o.file_num = %4 LEFT JOIN %3 b ON b.file_num = %4")
                       .arg(TableName(IdentityTable), TableName(OriginTable), TableName(BuyerTable),
                            source.key);
    return source;
}

// Most dogs written together share their entry day with others, and their costs and prices
// with many: each text is read once.
struct SearchRowMaker::Readings {
    EntryDates entryDates;
    Amounts amounts;
};

// The caches in Readings are made once per maker, so they last over every make call of one write.
SearchRowMaker::SearchRowMaker() : m_readings(std::make_unique<Readings>()) {}
SearchRowMaker::~SearchRowMaker() = default;

// The nine texts are joined with a newline between each, the same separator the server-side
// statement in writeSearchRows uses (char(10)), so both paths give the same body.
SearchRow SearchRowMaker::make(const std::array<QString, 9>& texts, const QString& cost,
                               const QString& sale, const QString& entered) {
    const auto amount = [this](const QString& stored) {
        const std::optional<double> value = m_readings->amounts.of(stored);
        // An empty or unreadable amount becomes a NULL typed as double, not zero.
        return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
    };
    QString joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            joined += QLatin1Char('\n');
        }
        joined += texts[i];
    }
    // The order must follow SearchRow: body, name, cost, price, entered, sold. Sold is 1 exactly
    // when the sale text is non-empty.
    return {SearchText(joined),
            SearchText(texts[0]),
            amount(cost),
            amount(sale),
            core::StoredDate(m_readings->entryDates.of(entered)),
            sale.isEmpty() ? 0 : 1};
}

namespace {

// The columns of the full record the search text is made of after dogdata's (SearchSource's
// colour, microchip, registration, supplier and buyer), as SearchJoinOf's aliases qualify them.
QStringList searchedDetails() {
    return {QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Colour),
            QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Microchip),
            QualifiedColumn(QStringLiteral("i"), IdentityColumns, IdentityColumn::Registration),
            QualifiedColumn(QStringLiteral("o"), OriginColumns, OriginColumn::Supplier),
            QualifiedColumn(QStringLiteral("b"), BuyerColumns, BuyerColumn::Name)};
}

QString text(const QVariant& value) {
    // NULLs from the left joins become empty texts.
    return value.isNull() ? QString() : value.toString();
}

// The columns of a source read by searchSourceSelect, in SearchSource's order.
template <typename Row> SearchSource sourceFrom(const Row& dogs) {
    SearchSource source;
    // Column 0 is the key. Columns 1 to 12 fill the twelve texts in this array's order, which must
    // stay in step with searchSourceSelect's select list.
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
QString searchSourceSelect(const SearchJoin& source, const QString& condition) {
    // Selects thirteen columns: the key, seven dog columns, then the five details. The first arg
    // call fills %1 to %9, and the second fills the lowest placeholders left, %10 and %11.
    return QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7,%8,%9 FROM %10 %11")
        .arg(source.key, source.dog[NameColumn], source.dog[BreedColumn], source.dog[KindColumn],
             source.dog[CountryColumn], source.dog[BuyingCostColumn], source.dog[SaleColumn],
             source.dog[EntryDateColumn], searchedDetails().join(QLatin1Char(',')))
        .arg(source.from, condition);
}

// A dog's search row from its source, as the values of a statement's row: file_num, body, name,
// cost, price, entered, sold.
QVariantList searchRowValues(SearchRowMaker& maker, const SearchSource& s) {
    // The name comes first because make also folds texts[0] on its own into the row's name.
    const SearchRow row = maker.make({s.name, s.breed, s.kind, s.country, s.colour, s.microchip,
                                      s.registration, s.supplier, s.buyer},
                                     s.cost, s.sale, s.entryDate);
    // This order must match SearchColumns, since both BatchInsert and MultiRowInsert take values
    // by position.
    return {s.fileNumber, row.body, row.name, row.cost, row.price, row.entered, row.sold};
}

// Writes the search rows of the dogs the condition on dogdata picks (one with a file number
// bound, those of a list of numbers, or all without a condition), rowsPerInsert a statement.
void writeSearchRows(const Engine& engine, const QString& connection, const QString& condition,
                     const QVariantList& values, const QString& what, qsizetype rowsPerInsert) {
    const SearchJoin source = SearchJoinOf(engine, connection, false);
    // With search-row functions, one statement builds every row on the server, and nothing is read
    // back.
    if (engine.searchRowFunctions(connection)) {
        // The same rows, computed by the statement: the texts joined as below, a NULL as "".
        QStringList texts;
        for (const QString& column :
             QStringList{source.dog[NameColumn], source.dog[BreedColumn], source.dog[KindColumn],
                         source.dog[CountryColumn]} +
                 searchedDetails()) {
            // Without coalesce, a single NULL column would make the whole concatenation NULL.
            texts << QStringLiteral("coalesce(%1, '')").arg(column);
        }
        // Lives until the return below, so it spans the statement.
        const SearchReadingsInUse readings;
        // The CASE mirrors make's sale.isEmpty() for the sold flag. %12 receives the column list,
        // which is the last argument.
        RunStatement(
            engine, connection,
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
    // Otherwise each picked dog's sources are read, and its row is made in C++.
    QSqlQuery dogs =
        RunStatement(engine, connection, searchSourceSelect(source, condition), values, what);
    // All rows are gathered and the query is finished before BatchInsert starts writing on the
    // same connection.
    std::vector<QVariantList> rows;
    SearchRowMaker maker;
    while (dogs.next()) {
        rows.push_back(searchRowValues(maker, sourceFrom(dogs)));
    }
    dogs.finish();
    // If no dog was picked, nothing is inserted and no BatchInsert is made.
    if (rows.empty()) {
        return;
    }
    // Errors from any batch become the engine's failure for this step. The flush below writes the
    // last, partly filled batch.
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
    // Each settling statement the engine gives runs in turn.
    for (const QString& statement : engine.settleTableStatements(TableName(SearchTable))) {
        RunStatement(engine, connection, statement, {}, what);
    }
}

} // namespace

bool MakesAnExtension(const QString& statement) {
    // Recognised by its leading words alone, exactly as the definition writes them.
    return statement.startsWith(QStringLiteral("CREATE EXTENSION"));
}

Failure ExtensionRefused(const Engine& engine, const Failure& failure) {
    // Keeps the failure's number. The message names the register through engine.where() and
    // appends the server's own description after a newline.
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
    // Only a failed CREATE EXTENSION is rewritten into the advice message; any other failure
    // propagates unchanged.
    const auto runDefinition = [&](const QString& statement) {
        try {
            RunStatement(engine, connection, statement, {}, what);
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
    // at stops just past the first CREATE TABLE. For example, with [extension, table, index,
    // trigger], at is 2. If there is no CREATE TABLE, every statement runs before filling and the
    // later loop does nothing.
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
    // The statements after the table then run over the filled rows.
    for (; at < definition.size(); ++at) {
        runDefinition(definition[at]);
    }
    // The engine's fill statements for the search table, followed by settling, finish the build.
    for (const QString& statement :
         engine.searchIndexFillStatements(QString::fromLatin1(SearchTable))) {
        RunStatement(engine, connection, statement, {}, what);
    }
    settle(engine, connection, what);
}

void RebuildSearchIndex(const Engine& engine, const QString& connection) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Making the dog list's search index"));
    // Every row is removed first, so the rewrite starts from an empty table. The index remains,
    // hence KeptSearchRowsPerInsert rather than the engine's full count.
    RunStatement(engine, connection, QStringLiteral("DELETE FROM %1").arg(TableName(SearchTable)),
                 {}, what);
    writeSearchRows(engine, connection, QString(), {}, what, KeptSearchRowsPerInsert);
    settle(engine, connection, what);
}

void RefreshSearchRow(const Engine& engine, const QString& connection, qint64 fileNumber,
                      const QString& what) {
    // A dog no longer in dogdata loses its row and gets none back, while one still there gets
    // exactly one fresh row. The key is bound, with one row per insert.
    RunStatement(engine, connection,
                 QStringLiteral("DELETE FROM %1 WHERE file_num = ?").arg(TableName(SearchTable)),
                 {fileNumber}, what);
    writeSearchRows(engine, connection, QStringLiteral("WHERE d.%1 = ?").arg(engine.keyColumn()),
                    {fileNumber}, what, 1);
}

QString SearchTextsSelect(const QString& key) {
    // The identity table's file number column name serves as the link column in the subqueries for
    // all three tables.
    const QString fileNum = ColumnNames(IdentityColumns)[IdentityColumn::FileNumber];
    const std::pair<const char*, QString> texts[] = {
        {IdentityTable, QualifiedColumn(QString(), IdentityColumns, IdentityColumn::Colour)},
        {IdentityTable, QualifiedColumn(QString(), IdentityColumns, IdentityColumn::Microchip)},
        {IdentityTable, QualifiedColumn(QString(), IdentityColumns, IdentityColumn::Registration)},
        {OriginTable, QualifiedColumn(QString(), OriginColumns, OriginColumn::Supplier)},
        {BuyerTable, QualifiedColumn(QString(), BuyerColumns, BuyerColumn::Name)}};
    // Each text is a scalar subquery, NULL when the dog has no row in that table. The order
    // colour, microchip, registration, supplier, buyer matches the indices SearchSourceOf reads.
    // key is spliced in as the caller gives it.
    QStringList selects;
    for (const auto& [table, column] : texts) {
        selects << QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = %4)")
                       .arg(column, QString::fromLatin1(table), fileNum, key);
    }
    return selects.join(QLatin1Char(','));
}

SearchSource SearchSourceOf(qint64 fileNumber, const std::vector<QVariant>& row,
                            const std::vector<QVariant>& texts) {
    // A column past the row's end, or a NULL, reads as an empty text.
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
    // With nothing touched, no statement runs.
    if (toRead.empty() && known.empty() && gone.empty()) {
        return;
    }
    // This path refreshes each number straight away through RefreshSearchRow instead of deferring.
    // Only the numbers of known are used, not its texts.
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
    // Sources in known are used as given; those in toRead are read below in one IN query and
    // appended.
    std::vector<SearchSource> sources = known;
    if (!toRead.empty()) {
        const std::unique_ptr<RowReader> dogs = engine.readQuery(
            connection,
            searchSourceSelect(
                SearchJoinOf(engine, connection, false),
                QStringLiteral("WHERE d.%1 IN (%2)")
                    .arg(engine.keyColumn(), listOf(toRead, [](qint64 n) { return n; }))),
            {}, what);
        while (dogs->next()) {
            sources.push_back(sourceFrom(*dogs));
        }
    }
    // listOf gives an empty string for an empty vector, and removeAll drops it. Since the early
    // return ensures one list is non-empty, the IN list is never empty. For example, toRead {4,7},
    // gone {} and known {9} give "4,7,9".
    QStringList every = {listOf(toRead, [](qint64 n) { return n; }),
                         listOf(gone, [](qint64 n) { return n; })};
    if (!known.empty()) {
        every << listOf(known, [](const SearchSource& s) { return s.fileNumber; });
    }
    every.removeAll(QString());
    // The delete is handed to defer before the insert, covering gone dogs and every dog whose row
    // is rewritten.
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
        // Seven values per dog, one dog after another, for an insert of sources.size() rows.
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
    // Each pass takes up to Batch numbers. A list one and a half batches long gives two
    // statements, the second half full.
    for (std::size_t first = 0; first < fileNumbers.size(); first += Batch) {
        QStringList list;
        for (std::size_t i = first; i < std::min(fileNumbers.size(), first + Batch); ++i) {
            list << QString::number(fileNumbers[i]);
        }
        // Rows are only added here; rows already present for these numbers are not deleted first.
        writeSearchRows(engine, connection,
                        QStringLiteral("WHERE d.%1 IN (%2)")
                            .arg(engine.keyColumn(), list.join(QLatin1Char(','))),
                        {}, what, KeptSearchRowsPerInsert);
    }
}

} // namespace store
