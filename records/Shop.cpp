#include "records/Shop.h"

#include "records/DetailsOpening.h"
#include "records/DogTable.h"
#include "records/SaleCheck.h"
#include "store/Engine.h"
#include "store/Record.h"
#include "store/Schema.h"
#include "store/Transaction.h"

#include <algorithm>
#include <tuple>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace records {

using namespace store;

ShopDetails ReadShopDetails(const QString& dataFolder) {
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    ShopDetails shop = ReadShopDetails(t);
    CloseDogTable(t);
    return shop;
}

namespace {

// The shop's details: the statement, and what its row says.
Engine::Statement shopStatement() {
    return {QStringLiteral("SELECT name, address, phone, licence, footer, currency FROM %1 WHERE "
                           "id = 1")
                .arg(TableName(ShopTable)),
            {}};
}

// The same as a further read of the statement that reads a dog's record.
AlsoRead shopRead() {
    return {QStringLiteral("NULL"),
            {QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("phone"),
             QStringLiteral("licence"), QStringLiteral("footer"), QStringLiteral("currency")},
            QStringLiteral("%1 WHERE id = 1").arg(TableName(ShopTable)),
            {}};
}

ShopDetails shopFrom(const ReadRows& rows) {
    ShopDetails shop;
    if (!rows.empty()) {
        const QStringList& t = rows.front().texts;
        shop = {t[0], t[1], t[2], t[3], t[4], t[5]};
    }
    return shop;
}

ShopDetails shopFrom(RowReader& row) {
    ShopDetails shop;
    if (row.next()) {
        shop.name = row.value(0).toString();
        shop.address = row.value(1).toString();
        shop.phone = row.value(2).toString();
        shop.licence = row.value(3).toString();
        shop.footer = row.value(4).toString();
        shop.currency = row.value(5).toString();
    }
    return shop;
}

} // namespace

ShopDetails ReadShopDetails(DogTable& t) {
    const Engine::Statement statement = shopStatement();
    const std::unique_ptr<RowReader> row = t.engine().readQuery(
        t.database().connectionName(), statement.sql, statement.values,
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the shop's details")));
    return shopFrom(*row);
}

void SaveShopDetails(const QString& dataFolder, const ShopDetails& shop) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Saving the shop's details"));
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    t.Write(what, [&](Transaction& w) {
        // One statement that writes the one row whether or not it is there yet: two tills
        // saving at once both succeed, and the later save stands. Sent with the COMMIT.
        w.later(QStringLiteral("INSERT INTO %1 (id, name, address, phone, licence, footer, "
                               "currency) VALUES (1, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE "
                               "SET name = excluded.name, address = excluded.address, phone = "
                               "excluded.phone, licence = excluded.licence, footer = "
                               "excluded.footer, currency = excluded.currency")
                    .arg(TableName(ShopTable)),
                {BoundText(shop.name), BoundText(shop.address), BoundText(shop.phone),
                 BoundText(shop.licence), BoundText(shop.footer), BoundText(shop.currency)});
        return true;
    });
    CloseDogTable(t);
}

namespace {

// A sale's document: its number and its sale's name (the moment of the "sold" event, or the
// empty text for a sale made before events were kept).
struct GivenDocument {
    qint64 number = 0;
    QString soldAt;
};

// What became of the sale named soldAt, whose document is the one given for it: one row.
AlsoRead marksRead(qint64 fileNumber, const QString& soldAt) {
    const QString mark = QStringLiteral("(SELECT %1 FROM %2 WHERE file_num = ? AND sold_at = ?)");
    const QString marks = TableName(SaleMarksTable);
    return {QStringLiteral("NULL"),
            {mark.arg(QStringLiteral("corrected_at"), marks),
             mark.arg(QStringLiteral("returned_at"), marks),
             QStringLiteral("CAST(%1 AS TEXT)").arg(mark.arg(QStringLiteral("replaced_by"), marks)),
             QStringLiteral("CAST((SELECT d.document_no FROM %1 m JOIN %2 d ON d.file_num = "
                            "m.file_num AND d.sold_at = m.sold_at WHERE m.replaced_by = (SELECT "
                            "document_no FROM %2 WHERE file_num = ? AND sold_at = ?)) AS TEXT)")
                 .arg(marks, TableName(SaleDocumentsTable))},
            QStringLiteral("(SELECT 1 AS one) marks"),
            {fileNumber, soldAt, fileNumber, soldAt, fileNumber, soldAt, fileNumber, soldAt}};
}

SaleMarks marksFrom(const ReadRows& rows) {
    SaleMarks read;
    if (!rows.empty()) {
        const QStringList& t = rows.front().texts;
        read.correctedAt = MomentFromStore(t[0]);
        read.returnedAt = MomentFromStore(t[1]);
        read.replacedBy = t[2].toLongLong();
        read.replaces = t[3].toLongLong();
    }
    return read;
}

// The events that give the price of the sale named soldAt as last corrected: the "sold" event's
// text, then each correction's new price, up to the dog's next sale.
AlsoRead priceRead(qint64 fileNumber, const QString& soldAt) {
    return {QStringLiteral("event_id"),
            {QStringLiteral("happened_at"), QStringLiteral("kind"), QStringLiteral("detail")},
            QStringLiteral("%1 WHERE file_num = ? AND happened_at >= ? AND kind IN (?, ?)")
                .arg(TableName(EventsTable)),
            {fileNumber, soldAt, QString::fromLatin1(event::Sold),
             QString::fromLatin1(event::Corrected)}};
}

QString priceFrom(ReadRows events) {
    std::stable_sort(events.begin(), events.end(), [](const ReadRow& a, const ReadRow& b) {
        return std::tie(a.texts[0], a.number) < std::tie(b.texts[0], b.number);
    });
    QString price;
    bool first = true;
    for (const ReadRow& event : events) {
        const QString& kind = event.texts[1];
        const QString& detail = event.texts[2];
        if (kind == QLatin1String(event::Sold)) {
            if (!first) {
                break;
            }
            price = detail;
        } else {
            price = CorrectedPrice(detail);
        }
        first = false;
    }
    return price;
}

// Every document given for the dog, with what became of its sale and whether it is the
// document of the dog's last sale.
AlsoRead documentsRead(qint64 fileNumber) {
    return {QStringLiteral("d.document_no"),
            {QStringLiteral("d.sold_at"), QStringLiteral("m.corrected_at"),
             QStringLiteral("m.returned_at"), QStringLiteral("CAST(m.replaced_by AS TEXT)"),
             QStringLiteral("CAST(CASE WHEN d.sold_at = (SELECT COALESCE(MAX(e.happened_at), '') "
                            "FROM %1 e WHERE e.file_num = d.file_num AND e.kind = ?) THEN 1 ELSE "
                            "0 END AS TEXT)")
                 .arg(TableName(EventsTable))},
            QStringLiteral("%1 d LEFT JOIN %2 m ON m.file_num = d.file_num AND m.sold_at = "
                           "d.sold_at WHERE d.file_num = ?")
                .arg(TableName(SaleDocumentsTable), TableName(SaleMarksTable)),
            {QString::fromLatin1(event::Sold), fileNumber}};
}

std::vector<GivenSaleDocument> documentsFrom(ReadRows rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ReadRow& a, const ReadRow& b) { return a.number < b.number; });
    std::vector<GivenSaleDocument> documents;
    for (const ReadRow& row : rows) {
        GivenSaleDocument document;
        document.number = row.number;
        document.soldAt = MomentFromStore(row.texts[0]);
        document.marks.correctedAt = MomentFromStore(row.texts[1]);
        document.marks.returnedAt = MomentFromStore(row.texts[2]);
        document.marks.replacedBy = row.texts[3].toLongLong();
        document.current = row.texts[4].toInt() == 1;
        documents.push_back(document);
    }
    return documents;
}

// What the document of the sale named soldAt shows besides the dog's full record, read in the
// same statement: the shop, the dog's breed, what became of the sale and its price.
std::vector<AlsoRead> documentReads(const DogTable& t, qint64 fileNumber, const QString& soldAt) {
    return {shopRead(),
            {QStringLiteral("NULL"),
             {QuotedName(t.ColumnNames().value(BreedColumn))},
             QStringLiteral("%1 WHERE %2 = ?").arg(TableName(DogdataTable), t.engine().keyColumn()),
             {fileNumber}},
            marksRead(fileNumber, soldAt),
            priceRead(fileNumber, soldAt)};
}

// The document given from the dog's record and the rows of documentReads.
SaleDocument documentFrom(DogRecord dog, const std::vector<ReadRows>& rows,
                          const GivenDocument& given) {
    SaleDocument document;
    document.number = given.number;
    document.shop = shopFrom(rows[0]);
    document.dog = std::move(dog);
    if (!rows[1].empty()) {
        document.breed = rows[1].front().texts[0];
    }
    document.marks = marksFrom(rows[2]);
    // A document of a sale other than the dog's current one shows its own sale.
    const QDateTime soldAt = MomentFromStore(given.soldAt);
    if (!given.soldAt.isEmpty() &&
        (document.dog.salePrice.isEmpty() || document.dog.soldAt != soldAt)) {
        document.dog.salePrice = priceFrom(rows[3]);
        document.dog.soldAt = soldAt;
    }
    return document;
}

// The document of a given sale, read from one state of the register on an opening for
// statements, in one statement.
std::optional<SaleDocument> documentOf(DogTable& t, qint64 fileNumber, const GivenDocument& given) {
    std::vector<ReadRows> rows;
    std::optional<DogRecord> dog =
        ReadDogRecordWith(t, fileNumber, documentReads(t, fileNumber, given.soldAt), rows);
    if (!dog) {
        return std::nullopt;
    }
    return documentFrom(std::move(*dog), rows, given);
}

std::optional<SaleDocument> documentOf(const QString& dataFolder, qint64 fileNumber,
                                       const GivenDocument& given) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    std::optional<SaleDocument> document = documentOf(t, fileNumber, given);
    CloseDogTable(t);
    return document;
}

// A sale's document as the write of its number leaves the register: the document (none when the
// dog is not sold), and what it shows when that was asked for and read back with the COMMIT.
struct Given {
    std::optional<GivenDocument> document;
    std::optional<SaleDocument> shown;
};

// The number of the sale's document, read on its own: after a write whose answer was lost.
std::optional<GivenDocument> givenNumber(const QString& dataFolder, qint64 fileNumber,
                                         const QString& soldAt) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    const std::unique_ptr<RowReader> made = t.engine().readQuery(
        t.database().connectionName(),
        QStringLiteral("SELECT document_no FROM %1 WHERE file_num = ? AND sold_at = ?")
            .arg(TableName(SaleDocumentsTable)),
        {fileNumber, soldAt},
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the sale document")));
    std::optional<GivenDocument> document;
    if (made->next()) {
        document = GivenDocument{made->value(0).toLongLong(), soldAt};
    }
    CloseDogTable(t);
    return document;
}

Given giveDocument(const QString& dataFolder, qint64 fileNumber, const QDateTime& moment,
                   bool readShown) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Giving the sale document its number"));
    DogTable t;
    t.OpenForStatements(dataFolder);
    Given given;
    QString soldAt;
    bool sold = false;
    {
        // A write of the register as DogTable::Write makes it, which reads back with its COMMIT
        // the number given and, when asked, what the document shows: one round trip for the
        // read, one for the rest.
        Transaction w(t.engine(), t.database().connectionName(), what, Transaction::Write);
        // In one statement: the dog's sale, its row held until the number is stored (two tills
        // printing the same sale at once get one number); the sale's name, the moment of its
        // "sold" event (a dog sold before events were kept has none, and its sale is named by
        // the empty text); the number the sale's document has, if it has one; and the sale
        // before it whose document this one replaces: the dog's sale before, unless the dog was
        // taken back from it.
        const std::unique_ptr<RowReader> dog = w.read(
            QStringLiteral(
                "SELECT x.sale, x.sold_at, (SELECT document_no FROM %4 WHERE file_num = ? AND "
                "sold_at = x.sold_at), (SELECT CASE WHEN coalesce(m.returned_at, '') = '' THEN "
                "d.sold_at END FROM %4 d LEFT JOIN %5 m ON m.file_num = d.file_num AND "
                "m.sold_at = d.sold_at WHERE d.file_num = ? AND d.sold_at < x.sold_at ORDER BY "
                "d.sold_at DESC LIMIT 1) FROM (SELECT %1 AS sale, coalesce((SELECT happened_at "
                "FROM %6 WHERE file_num = ? AND kind = ? ORDER BY happened_at DESC LIMIT 1), '') "
                "AS sold_at FROM %2 WHERE %3 = ?%7) x")
                .arg(QuotedName(t.ColumnNames().value(SaleColumn)), TableName(DogdataTable),
                     t.engine().keyColumn(), TableName(SaleDocumentsTable),
                     TableName(SaleMarksTable), TableName(EventsTable), t.engine().lockRowTail()),
            {fileNumber, fileNumber, fileNumber, QString::fromLatin1(event::Sold), fileNumber});
        sold = dog->next() && !dog->value(0).toString().isEmpty();
        if (sold) {
            soldAt = dog->value(1).toString();
            if (!dog->value(2).isNull()) {
                // Numbered before: nothing is written.
                given.document = GivenDocument{dog->value(2).toLongLong(), soldAt};
            } else {
                std::optional<QString> replaced;
                if (!dog->value(3).isNull()) {
                    replaced = dog->value(3).toString();
                }
                const QString documents = TableName(SaleDocumentsTable);
                w.later(QStringLiteral(
                            "INSERT INTO %1 (file_num, sold_at, printed_at) VALUES (?, ?, ?)")
                            .arg(documents),
                        {fileNumber, soldAt, StoredMoment(moment)});
                if (replaced) {
                    w.later(QStringLiteral("INSERT INTO %1 (file_num, sold_at, replaced_by) VALUES "
                                           "(?, ?, (SELECT document_no FROM %2 WHERE file_num = ? "
                                           "AND sold_at = ?)) ON CONFLICT (file_num, sold_at) DO "
                                           "UPDATE SET replaced_by = excluded.replaced_by")
                                .arg(TableName(SaleMarksTable), documents),
                            {fileNumber, *replaced, fileNumber, soldAt});
                }
                // The number given, first of the parts read back; after it what the document
                // shows, when asked.
                std::vector<AlsoRead> reads{
                    {QStringLiteral("document_no"),
                     {},
                     QStringLiteral("%1 WHERE file_num = ? AND sold_at = ?").arg(documents),
                     {fileNumber, soldAt}}};
                if (readShown) {
                    const std::vector<AlsoRead> shown = documentReads(t, fileNumber, soldAt);
                    reads.insert(reads.end(), shown.begin(), shown.end());
                }
                const RecordStatement record = DogRecordStatement(t, fileNumber, reads);
                // Null when the write was found committed after its answer was lost, or the
                // rows could not be read: then the number is read on its own below.
                const std::unique_ptr<RowReader> rows = w.commitWrite(t.path(), record.statement);
                if (rows) {
                    std::vector<ReadRows> read;
                    std::optional<DogRecord> shownDog = DogRecordFrom(record, *rows, read);
                    if (!read[0].empty()) {
                        given.document = GivenDocument{read[0].front().number, soldAt};
                        if (readShown && shownDog) {
                            given.shown =
                                documentFrom(std::move(*shownDog),
                                             std::vector<ReadRows>(read.begin() + 1, read.end()),
                                             *given.document);
                        }
                    }
                }
            }
        }
    }
    CloseDogTable(t);
    if (sold && !given.document) {
        given.document = givenNumber(dataFolder, fileNumber, soldAt);
    }
    return given;
}

// Writes the sale column of the dog table stands on as a change to its sale, marking the sale
// (named by the dog's last "sold" event) at moment in the column markColumn.
bool changeSale(DogTable& t, const QString& sale, const char* kind, const QString& detail,
                const char* markColumn, const QDateTime& moment) {
    if (t.Field(SaleColumn).toString().isEmpty()) {
        return false;
    }
    const qint64 fileNumber = t.Field(FileNumberColumn).toLongLong();
    t.UpdateSale(sale, kind, detail, moment, [&](Transaction& w) {
        w.later(QStringLiteral("INSERT INTO %1 (file_num, sold_at, %2) SELECT ?, "
                               "COALESCE(MAX(happened_at), ''), ? FROM %3 WHERE file_num = ? AND "
                               "kind = ? ON CONFLICT (file_num, sold_at) DO UPDATE SET %2 = "
                               "excluded.%2")
                    .arg(TableName(SaleMarksTable), QString::fromLatin1(markColumn),
                         TableName(EventsTable)),
                {fileNumber, StoredMoment(moment), fileNumber, QString::fromLatin1(event::Sold)});
    });
    return true;
}

} // namespace

std::optional<qint64> SaleDocumentNumber(const QString& dataFolder, qint64 fileNumber,
                                         const QDateTime& moment) {
    const Given given = giveDocument(dataFolder, fileNumber, moment, false);
    return given.document ? std::optional<qint64>(given.document->number) : std::nullopt;
}

std::optional<SaleDocument> ReadSaleDocument(const QString& dataFolder, qint64 fileNumber,
                                             const QDateTime& moment) {
    Given given = giveDocument(dataFolder, fileNumber, moment, true);
    if (!given.document) {
        return std::nullopt;
    }
    if (given.shown) {
        return std::move(given.shown);
    }
    return documentOf(dataFolder, fileNumber, *given.document);
}

std::optional<SaleDocument> ReadSaleDocumentNumbered(const QString& dataFolder, qint64 number) {
    qint64 fileNumber = 0;
    GivenDocument given;
    {
        DogTable t;
        OpenDogTable(t, dataFolder, 1);
        QSqlQuery row = t.Run(
            QStringLiteral("SELECT file_num, sold_at FROM %1 WHERE document_no "
                           "= ?")
                .arg(TableName(SaleDocumentsTable)),
            {number}, QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the sale document")));
        if (row.next()) {
            fileNumber = row.value(0).toLongLong();
            given = GivenDocument{number, row.value(1).toString()};
        }
        row.finish();
        CloseDogTable(t);
    }
    if (given.number == 0) {
        return std::nullopt;
    }
    return documentOf(dataFolder, fileNumber, given);
}

std::vector<GivenSaleDocument> ReadSaleDocumentsOf(const QString& dataFolder, qint64 fileNumber) {
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    QSqlQuery rows = t.Run(
        QStringLiteral("SELECT d.document_no, d.sold_at, m.corrected_at, m.returned_at, "
                       "m.replaced_by, CASE WHEN d.sold_at = (SELECT COALESCE(MAX(e.happened_at), "
                       "'') FROM %1 e WHERE e.file_num = d.file_num AND e.kind = ?) THEN 1 ELSE 0 "
                       "END FROM %2 d LEFT JOIN %3 m ON m.file_num = d.file_num AND m.sold_at = "
                       "d.sold_at WHERE d.file_num = ? ORDER BY d.document_no")
            .arg(TableName(EventsTable), TableName(SaleDocumentsTable), TableName(SaleMarksTable)),
        {QString::fromLatin1(event::Sold), fileNumber},
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the sale documents")));
    std::vector<GivenSaleDocument> documents;
    while (rows.next()) {
        GivenSaleDocument document;
        document.number = rows.value(0).toLongLong();
        document.soldAt = MomentFromStore(rows.value(1).toString());
        document.marks.correctedAt = MomentFromStore(rows.value(2).toString());
        document.marks.returnedAt = MomentFromStore(rows.value(3).toString());
        document.marks.replacedBy = rows.value(4).toLongLong();
        document.current = rows.value(5).toInt() == 1;
        documents.push_back(document);
    }
    rows.finish();
    CloseDogTable(t);
    return documents;
}

SaleDocumentOpening ReadSaleDocumentOpening(const QString& dataFolder, qint64 fileNumber,
                                            const SamePicture& samePicture) {
    std::vector<ReadRows> rows;
    DetailsOpening read = ReadCheckOpening(dataFolder, fileNumber, samePicture,
                                           {documentsRead(fileNumber), shopRead()}, rows);
    SaleDocumentOpening opening;
    opening.documents = documentsFrom(rows[0]);
    opening.shop = shopFrom(rows[1]);
    opening.record = std::move(read.record);
    opening.pictures = std::move(read.pictures);
    return opening;
}

QString CorrectionDetail(const QString& oldPrice, const QString& newPrice) {
    return oldPrice + QStringLiteral(" \u2192 ") + newPrice;
}

QString CorrectedPrice(const QString& detail) {
    const QString arrow = QStringLiteral(" \u2192 ");
    const qsizetype at = detail.lastIndexOf(arrow);
    return at < 0 ? detail : detail.mid(at + arrow.size());
}

bool CorrectSale(DogTable& table, const QString& newPrice, const QDateTime& moment) {
    return changeSale(table, newPrice, event::Corrected,
                      CorrectionDetail(table.Field(SaleColumn).toString(), newPrice),
                      "corrected_at", moment);
}

bool TakeBack(DogTable& table, const QString& refund, const QDateTime& moment) {
    return changeSale(table, QString(), event::Returned, refund, "returned_at", moment);
}

} // namespace records
