#include "records/Shop.h"

#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Record.h"
#include "records/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace records {

namespace {

QString table(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

ShopDetails ReadShopDetails(const QString& programFolder) {
    DogTable t;
    OpenDogTable(t, programFolder, 1);
    ShopDetails shop;
    QSqlQuery row =
        t.Run(QStringLiteral("SELECT name, address, phone, licence, footer FROM %1 WHERE id = 1")
                  .arg(table(ShopTable)),
              {}, QStringLiteral("Reading the shop's details"));
    if (row.next()) {
        shop.name = row.value(0).toString();
        shop.address = row.value(1).toString();
        shop.phone = row.value(2).toString();
        shop.licence = row.value(3).toString();
        shop.footer = row.value(4).toString();
    }
    row.finish();
    CloseDogTable(t);
    return shop;
}

void SaveShopDetails(const QString& programFolder, const ShopDetails& shop) {
    const QString what = QStringLiteral("Saving the shop's details");
    DogTable t;
    OpenDogTable(t, programFolder, 1);
    t.Write(what, [&] {
        // One statement that writes the one row whether or not it is there yet: two tills
        // saving at once both succeed, and the later save stands.
        t.Run(QStringLiteral("INSERT INTO %1 (id, name, address, phone, licence, footer) VALUES "
                             "(1, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET name = "
                             "excluded.name, address = excluded.address, phone = "
                             "excluded.phone, licence = excluded.licence, footer = "
                             "excluded.footer")
                  .arg(table(ShopTable)),
              {BoundText(shop.name), BoundText(shop.address), BoundText(shop.phone),
               BoundText(shop.licence), BoundText(shop.footer)},
              what);
        return true;
    });
    CloseDogTable(t);
}

std::optional<qint64> SaleDocumentNumber(const QString& programFolder, qint64 fileNumber,
                                         const QDateTime& moment) {
    const QString what = QStringLiteral("Giving the sale document its number");
    DogTable t;
    OpenDogTable(t, programFolder, 1);
    std::optional<qint64> number;
    t.Write(what, [&] {
        // The dog's row, held until the number is stored: two tills printing the same sale
        // at once get one number.
        QSqlQuery dog = t.Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(QuotedName(t.ColumnNames().value(SaleColumn)),
                                           table(DogdataTable), t.engine().keyColumn()) +
                                  t.engine().lockRowTail(),
                              {fileNumber}, what);
        if (!dog.next() || dog.value(0).toString().isEmpty()) {
            return false;
        }
        dog.finish();
        // The sale is named by its "sold" event; a dog sold before events were kept has none,
        // and its sale is named by the empty text.
        QSqlQuery sold = t.Run(QStringLiteral("SELECT happened_at FROM %1 WHERE file_num = ? AND "
                                              "kind = ? ORDER BY happened_at DESC")
                                   .arg(table(EventsTable)),
                               {fileNumber, QString::fromLatin1(event::Sold)}, what);
        const QString soldAt = sold.next() ? sold.value(0).toString() : QStringLiteral("");
        sold.finish();
        QSqlQuery given = t.Run(QStringLiteral("SELECT document_no FROM %1 WHERE file_num = ? AND "
                                               "sold_at = ?")
                                    .arg(table(SaleDocumentsTable)),
                                {fileNumber, soldAt}, what);
        if (given.next()) {
            number = given.value(0).toLongLong();
            return false;
        }
        given.finish();
        t.Run(QStringLiteral("INSERT INTO %1 (file_num, sold_at, printed_at) VALUES (?, ?, ?)")
                  .arg(table(SaleDocumentsTable)),
              {fileNumber, soldAt, StoredMoment(moment)}, what);
        QSqlQuery made = t.Run(QStringLiteral("SELECT document_no FROM %1 WHERE file_num = ? AND "
                                              "sold_at = ?")
                                   .arg(table(SaleDocumentsTable)),
                               {fileNumber, soldAt}, what);
        if (made.next()) {
            number = made.value(0).toLongLong();
        }
        made.finish();
        return true;
    });
    CloseDogTable(t);
    return number;
}

std::optional<SaleDocument> ReadSaleDocument(const QString& programFolder, qint64 fileNumber,
                                             const QDateTime& moment) {
    const std::optional<qint64> number = SaleDocumentNumber(programFolder, fileNumber, moment);
    if (!number) {
        return std::nullopt;
    }
    std::optional<DogRecord> dog = ReadDogRecord(programFolder, fileNumber);
    if (!dog) {
        return std::nullopt;
    }
    SaleDocument document;
    document.number = *number;
    document.shop = ReadShopDetails(programFolder);
    document.dog = std::move(*dog);
    DogTable t;
    OpenDogTable(t, programFolder, 1);
    if (t.MoveToFileNumber(fileNumber)) {
        document.breed = t.Field(BreedColumn).toString();
    }
    CloseDogTable(t);
    return document;
}

} // namespace records
