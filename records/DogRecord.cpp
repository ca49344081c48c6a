/*
 * Checks, formats and converts one dog's full record, and reads or saves it through a DogTable.
 * The *FromRow helpers turn stored rows of the identity, origin, health and buyer tables into
 * DogDetails, and DetailsRows turns DogDetails back into rows. Saving and reading all details both
 * use those helpers, so both read columns the same way. SaveDogDetails works in one transaction:
 * it rereads the dog and its record, refuses to write when anything differs from what the caller
 * read, then replaces the record's rows and logs a Details event. The overloads that take a data
 * folder open a DogTable, delegate to the DogTable overload and close it.
 */
#include "records/DogRecord.h"
#include "records/DetailsOpening.h"
#include "records/DogListQuery.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Photos.h"
#include "store/Engine.h"
#include "store/Record.h"
#include "store/Schema.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

using core::Failure;
namespace err = core::err;

namespace records {

using namespace store;

// Only spaces are removed, so "985 112 004" becomes "985112004", while dashes or dots stay and
// later fail IsMicrochipNumber.
QString MicrochipDigits(const QString& typed) {
    QString digits = typed;
    digits.remove(QLatin1Char(' '));
    return digits;
}

// True only for 9 to 15 characters that are all ASCII digits. Eight digits, sixteen digits and an
// empty text are all false, which is why SaveDogDetails tests for an empty microchip before
// calling this.
bool IsMicrochipNumber(const QString& digits) {
    if (digits.size() < 9 || digits.size() > 15) {
        return false;
    }
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// A blank or empty text is accepted as no asking price at all. Any other text must read as an
// amount once trimmed, so " 250 " passes if "250" does.
bool IsAskingPrice(const QString& typed) {
    const QString price = typed.trimmed();
    return price.isEmpty() || core::ReadAmount(price).has_value();
}

namespace {

const QString AskingPriceLabel = QStringLiteral("asking price: ");
const QString PriceArrow = QStringLiteral(" \u2192 ");

} // namespace

// Gives the detail text of a Details event. It is empty when the price is unchanged, and otherwise
// reads, for example, "asking price: 200 → 250". AskingPriceChange parses it back, so both must
// keep the same label and arrow.
QString AskingPriceDetail(const QString& oldPrice, const QString& newPrice) {
    return oldPrice == newPrice ? QStringLiteral("")
                                : AskingPriceLabel + oldPrice + PriceArrow + newPrice;
}

// Returns nullopt for any detail not made by AskingPriceDetail. It splits at the first arrow, so
// "asking price:  → 250" gives the pair ("", "250").
std::optional<std::pair<QString, QString>> AskingPriceChange(const QString& detail) {
    if (!detail.startsWith(AskingPriceLabel)) {
        return std::nullopt;
    }
    const QString prices = detail.mid(AskingPriceLabel.size());
    const qsizetype arrow = prices.indexOf(PriceArrow);
    if (arrow < 0) {
        return std::nullopt;
    }
    return std::make_pair(prices.left(arrow), prices.mid(arrow + PriceArrow.size()));
}

namespace {

// One health entry as one line: its date and kind, the product, who gave it, when it is next
// due and the note, each only when given.
QString healthLine(const HealthEntry& e, const std::function<QString(const QDate&)>& dateText) {
    // The head takes the date, then the kind after a space, then the product after ": ". Each
    // separator is added only when the head already holds text. A date "1/3/24", kind "Vaccine"
    // and product "DHP" give "1/3/24 Vaccine: DHP", and the remaining parts follow, joined by ";
    // ".
    QStringList parts;
    QString head = dateText(e.date);
    if (!e.kind.isEmpty()) {
        head += (head.isEmpty() ? QString() : QStringLiteral(" ")) + e.kind;
    }
    if (!e.product.isEmpty()) {
        head += (head.isEmpty() ? QString() : QStringLiteral(": ")) + e.product;
    }
    if (!head.isEmpty()) {
        parts << head;
    }
    if (!e.givenBy.isEmpty()) {
        parts << QStringLiteral("given by %1").arg(e.givenBy);
    }
    if (e.nextDue.isValid()) {
        parts << QStringLiteral("next due %1").arg(dateText(e.nextDue));
    }
    if (!e.note.isEmpty()) {
        parts << e.note;
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

// The sexes as stored, shown on the dog sheet in the language shown.
[[maybe_unused]] const char* const SexesShown[] = {QT_TRANSLATE_NOOP("records", "Male"),
                                                   QT_TRANSLATE_NOOP("records", "Female")};

// The Identity and Origin sections always list every line, even when a value is empty. The stored
// sex is passed through translate, so "Male" and "Female" (registered in SexesShown) show in the
// current language. The Health section gets "No entries" when the dog has none, so it is never
// empty.
std::vector<SheetSection> SheetSections(const DogDetails& d) {
    const auto line = [](const char* caption, const QString& value) {
        return QCoreApplication::translate("records", caption) + QLatin1Char(' ') + value;
    };
    std::vector<SheetSection> sections{
        {QCoreApplication::translate("records", "Identity"),
         {line(QT_TRANSLATE_NOOP("records", "Sex:"),
               QCoreApplication::translate("records", d.sex.toUtf8().constData())),
          line(QT_TRANSLATE_NOOP("records", "Date of birth:"), core::ShortDateText(d.born)),
          line(QT_TRANSLATE_NOOP("records", "Colour and markings:"), d.colour),
          line(QT_TRANSLATE_NOOP("records", "Microchip:"), d.microchip),
          line(QT_TRANSLATE_NOOP("records", "Registration number:"), d.registration)}},
        {QCoreApplication::translate("records", "Origin"),
         {line(QT_TRANSLATE_NOOP("records", "Supplier:"), d.supplier),
          line(QT_TRANSLATE_NOOP("records", "Supplier address:"), d.supplierAddress),
          line(QT_TRANSLATE_NOOP("records", "Supplier phone:"), d.supplierPhone),
          line(QT_TRANSLATE_NOOP("records", "Supplier licence number:"), d.supplierLicence),
          line(QT_TRANSLATE_NOOP("records", "Acquired on:"), core::ShortDateText(d.acquired))}},
    };
    SheetSection health{QCoreApplication::translate("records", "Health"), {}};
    for (const HealthEntry& entry : d.health) {
        health.lines << healthLine(entry, core::ShortDateText);
    }
    if (health.lines.isEmpty()) {
        health.lines << QCoreApplication::translate("records", "No entries");
    }
    sections.push_back(health);
    return sections;
}

// Falls back to the entry date when no valid acquisition date was given.
QDate AcquiredOn(const QDate& dateAcquired, const QDate& entered) {
    return dateAcquired.isValid() ? dateAcquired : entered;
}

// The at callable returns a column's stored text by its IdentityColumn index. Dates go through
// core::DateFromStore, so an empty or unreadable date is expected to give an invalid QDate.
void IdentityFromRow(const StoredText& at, DogDetails& d) {
    d.sex = at(IdentityColumn::Sex);
    d.born = core::DateFromStore(at(IdentityColumn::Born));
    d.colour = at(IdentityColumn::Colour);
    d.microchip = at(IdentityColumn::Microchip);
    d.registration = at(IdentityColumn::Registration);
}

void OriginFromRow(const StoredText& at, DogDetails& d) {
    d.supplier = at(OriginColumn::Supplier);
    d.supplierAddress = at(OriginColumn::SupplierAddress);
    d.supplierPhone = at(OriginColumn::SupplierPhone);
    d.supplierLicence = at(OriginColumn::SupplierLicence);
    d.acquired = core::DateFromStore(at(OriginColumn::Acquired));
    d.askingPrice = at(OriginColumn::AskingPrice);
}

// The values are taken in the declaration order of HealthEntry's fields: date, kind, product,
// given by, next due, note.
HealthEntry HealthFromRow(const StoredText& at) {
    return {core::DateFromStore(at(HealthColumn::GivenOn)),
            at(HealthColumn::Kind),
            at(HealthColumn::Product),
            at(HealthColumn::GivenBy),
            core::DateFromStore(at(HealthColumn::NextDue)),
            at(HealthColumn::Note)};
}

void BuyerFromRow(const StoredText& at, DogDetails& d) {
    d.buyer = at(BuyerColumn::Name);
    d.buyerAddress = at(BuyerColumn::Address);
    d.buyerPhone = at(BuyerColumn::Phone);
    d.buyerEmail = at(BuyerColumn::Email);
}

// Each value list starts with the file number and follows the column order of its table's Columns,
// because the save builds its INSERT from InsertedColumns(row.columns) in that order. The function
// gives one identity row, one origin row, one health row per entry in list order, and one buyer
// row, even when every field is empty.
std::vector<StoredRow> DetailsRows(qint64 fileNumber, const DogDetails& d) {
    std::vector<StoredRow> rows{
        {IdentityTable,
         IdentityColumns,
         {fileNumber, BoundText(d.sex), core::StoredDate(d.born), BoundText(d.colour),
          BoundText(d.microchip), BoundText(d.registration)}},
        {OriginTable,
         OriginColumns,
         {fileNumber, BoundText(d.supplier), BoundText(d.supplierAddress),
          BoundText(d.supplierPhone), BoundText(d.supplierLicence), core::StoredDate(d.acquired),
          BoundText(d.askingPrice)}}};
    for (const HealthEntry& e : d.health) {
        rows.push_back(
            {HealthTable,
             HealthColumns,
             {fileNumber, core::StoredDate(e.date), BoundText(e.kind), BoundText(e.product),
              BoundText(e.givenBy), core::StoredDate(e.nextDue), BoundText(e.note)}});
    }
    rows.push_back({BuyerTable,
                    BuyerColumns,
                    {fileNumber, BoundText(d.buyer), BoundText(d.buyerAddress),
                     BoundText(d.buyerPhone), BoundText(d.buyerEmail)}});
    return rows;
}

namespace {

const QString Reading = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog's details"));

// Whether the register keeps a table: a register of an older version, only read, lacks the
// full record's tables (and before version 2 dog_events).
bool hasTable(const DogTable& t, const char* name, const QString& what) {
    // The table counts as present when the engine's existence statement returns any row.
    QSqlQuery query = t.Run(t.engine().tableExistsStatement(), {TableName(name)}, what);
    return query.next();
}

// The name of the dog with that file number: in dogdata, else its last kept copy.
QString nameOf(const DogTable& t, qint64 fileNumber, const QString& what) {
    // dogdata is searched by the engine's key column, while the deleted-dogs table is searched by
    // its file-number column. The newest deleted copy comes first, and an empty text is returned
    // when neither table has the dog.
    const QString key = QuotedName(t.ColumnNames().value(FileNumberColumn));
    const QString name = QuotedName(t.ColumnNames().value(NameColumn));
    QSqlQuery here = t.Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(name, TableName(DogdataTable), t.engine().keyColumn()),
                           {fileNumber}, what);
    if (here.next()) {
        return here.value(0).toString();
    }
    QSqlQuery kept = t.Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 DESC")
                               .arg(name, QuotedName(TableName(DeletedDogsTable)), key,
                                    QuotedName(TableName(DeletedAtColumn))),
                           {fileNumber}, what);
    return kept.next() ? kept.value(0).toString() : QString();
}

} // namespace

// The DogTable is opened only for statements and closed again before the record is returned.
std::optional<DogRecord> ReadDogRecord(const QString& dataFolder, qint64 fileNumber) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    std::optional<DogRecord> record = ReadDogRecord(t, fileNumber);
    CloseDogTable(t);
    return record;
}

std::optional<DogRecord> ReadDogRecord(DogTable& t, qint64 fileNumber) {
    return ReadDogRecordIn(t, fileNumber);
}

DetailsSaved SaveDogDetails(const QString& dataFolder, qint64 fileNumber, const DogDetails& asRead,
                            const DogDetails& details, const QDateTime& moment,
                            const PhotosChange* photos) {
    // The details are validated before the register is opened, and a bad value throws
    // err::BadColumn. The microchip is tested as given, not through MicrochipDigits, so a number
    // with spaces is refused here.
    if (!details.microchip.isEmpty() && !IsMicrochipNumber(details.microchip)) {
        throw Failure(err::BadColumn,
                      QCoreApplication::translate(
                          "records", "%1 is no microchip number: it has 9 to 15 digits")
                          .arg(details.microchip));
    }
    if (!IsAskingPrice(details.askingPrice)) {
        throw Failure(err::BadColumn,
                      QCoreApplication::translate("records", "%1 is no amount: the asking price "
                                                             "is an amount or nothing")
                          .arg(details.askingPrice));
    }
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Saving the dog's details"));
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    DetailsSaved result;
    const QString key = t.engine().keyColumn();
    const QString fileNum = ColumnNames(IdentityColumns)[IdentityColumn::FileNumber];
    // The lambda's return value tells Write whether to go on with the statements queued by
    // w.later. Each false return first sets result.outcome to give the reason: Gone, Changed or
    // MicrochipTaken.
    t.Write(what, [&](Transaction& w) {
        // In one go: the dog's row, held against other writers until the transaction ends (two
        // tills saving the same dog's details one after the other, never at once), with the
        // columns its search row is made of; its full record as it stands now; and the dog that
        // has the microchip number already, if one has.
        const auto ofDog = [&](const char* table, Columns columns, const QString& order) {
            return Engine::Statement{
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                    .arg(ColumnList(columns), TableName(table), fileNum, order),
                {fileNumber}};
        };
        // The order of the reads is fixed, and the indices below depend on it: 0 is the locked dog
        // row, 1 identity, 2 origin, 3 health in entry order, 4 buyer and 5 photos. Index 6, the
        // microchip check, exists only when a microchip was given.
        std::vector<Engine::Statement> reads{
            {QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(TableName(DogdataTable), key) +
                 t.engine().lockRowTail(),
             {fileNumber}},
            ofDog(IdentityTable, IdentityColumns, QString()),
            ofDog(OriginTable, OriginColumns, QString()),
            ofDog(HealthTable, HealthColumns,
                  QStringLiteral(" ORDER BY ") + ColumnNames(HealthColumns)[HealthColumn::Entry]),
            ofDog(BuyerTable, BuyerColumns, QString())};
        reads.push_back(DogPhotosStatement(fileNumber));
        if (!details.microchip.isEmpty()) {
            // This dog's own file number is left out of the check, and the results are ordered by
            // file number, so the lowest other dog holding the number is the one reported.
            reads.push_back(
                {QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ? AND %2 <> ? ORDER BY %2")
                     .arg(TableName(IdentityTable), fileNum,
                          ColumnNames(IdentityColumns)[IdentityColumn::Microchip]),
                 {details.microchip, fileNumber}});
        }
        const std::vector<std::unique_ptr<RowReader>> rows = w.readAll(reads);
        RowReader& dog = *rows[0];
        // The dog was deleted or never existed, so nothing is compared or written.
        if (!dog.next()) {
            result.outcome = DetailsSaved::Gone;
            return false;
        }
        DogDetails now;
        const auto at = [](RowReader& row) {
            return [&row](int column) { return row.value(column).toString(); };
        };
        if (rows[1]->next()) {
            IdentityFromRow(at(*rows[1]), now);
        }
        if (rows[2]->next()) {
            OriginFromRow(at(*rows[2]), now);
        }
        while (rows[3]->next()) {
            now.health.push_back(HealthFromRow(at(*rows[3])));
        }
        if (rows[4]->next()) {
            BuyerFromRow(at(*rows[4]), now);
        }
        // Compares the stored record with what the caller read. If another till saved in between,
        // the caller's edits are refused rather than laid over that save. Health entries are read
        // in entry order, so the caller's list must be in the same order for an unchanged record
        // to compare equal.
        if (now != asRead) {
            result.outcome = DetailsSaved::Changed;
            return false;
        }
        // A null photos pointer leaves the photos untouched. A false result from WriteDogPhotos is
        // reported as Changed, like a changed record.
        if (photos && !WriteDogPhotos(w, fileNumber, DogPhotosOf(*rows[5]), photos->asRead,
                                      photos->photos, moment)) {
            result.outcome = DetailsSaved::Changed;
            return false;
        }
        // The size test is needed because rows[6] is present only when a microchip was given.
        if (rows.size() > 6 && rows[6]->next()) {
            result.outcome = DetailsSaved::MicrochipTaken;
            result.otherFileNumber = rows[6]->value(0).toLongLong();
            // The other dog's name is looked up so the caller can name the dog that holds the
            // number, even if that dog is only a deleted copy.
            result.otherName = nameOf(t, result.otherFileNumber, what);
            return false;
        }
        // The whole record is replaced: the dog's rows in all four tables are deleted, then rows
        // are inserted again from DetailsRows. Health entries removed by the caller therefore
        // disappear.
        for (const char* name : {IdentityTable, OriginTable, HealthTable, BuyerTable}) {
            w.later(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(TableName(name), fileNum),
                    {fileNumber});
        }
        DogDetails stored = details;
        // The asking price is stored trimmed, and the event detail below compares the trimmed
        // price in the same way.
        stored.askingPrice = details.askingPrice.trimmed();
        for (const StoredRow& row : DetailsRows(fileNumber, stored)) {
            const QStringList columns = InsertedColumns(row.columns);
            w.later(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(TableName(row.table), columns.join(QLatin1Char(',')),
                         QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                row.values);
        }
        // The dog's search row from its columns as read and its full record as written.
        std::vector<QVariant> dogRow;
        // The dog's dogdata columns, as read under the lock, are copied in their column order so
        // the search row can be rebuilt without reading them again.
        for (int i = 0; i < int(dog.columnNames().size()); ++i) {
            dogRow.push_back(dog.value(i));
        }
        const SearchSource after =
            SearchSourceOf(fileNumber, dogRow,
                           {details.colour, details.microchip, details.registration,
                            details.supplier, details.buyer});
        // The Details event records the asking-price change; its detail text is empty when the
        // price did not change.
        w.record(fileNumber, event::Details,
                 AskingPriceDetail(asRead.askingPrice, details.askingPrice.trimmed()), moment,
                 after);
        return true;
    });
    CloseDogTable(t);
    return result;
}

// The DogTable is opened only for statements and closed again before the details are returned.
AllDetails ReadAllDetails(const QString& dataFolder) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    AllDetails all = ReadAllDetails(t);
    CloseDogTable(t);
    return all;
}

AllDetails ReadAllDetails(DogTable& t) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dogs' details"));
    AllDetails all;
    // A register without the identity table gives empty details and no sale times.
    if (!hasTable(t, IdentityTable, what)) {
        return all;
    }
    const auto rowsOf = [&](const char* table, Columns columns, const QString& order) {
        return t.Run(
            QStringLiteral("SELECT %1 FROM %2%3").arg(ColumnList(columns), TableName(table), order),
            {}, what);
    };
    const auto at = [](const QSqlQuery& row) {
        return [&row](int column) { return row.value(column).toString(); };
    };
    // Entries in all.details are created by operator[], so a dog appears as soon as any one of its
    // tables has a row, and its other fields stay default.
    QSqlQuery identity = rowsOf(IdentityTable, IdentityColumns, QString());
    while (identity.next()) {
        IdentityFromRow(at(identity),
                        all.details[identity.value(IdentityColumn::FileNumber).toLongLong()]);
    }
    QSqlQuery origin = rowsOf(OriginTable, OriginColumns, QString());
    while (origin.next()) {
        OriginFromRow(at(origin), all.details[origin.value(OriginColumn::FileNumber).toLongLong()]);
    }
    QSqlQuery health =
        rowsOf(HealthTable, HealthColumns,
               QStringLiteral(" ORDER BY ") + ColumnNames(HealthColumns)[HealthColumn::Entry]);
    // Health entries are appended in entry order, the same order SaveDogDetails reads them in.
    while (health.next()) {
        all.details[health.value(HealthColumn::FileNumber).toLongLong()].health.push_back(
            HealthFromRow(at(health)));
    }
    QSqlQuery buyer = rowsOf(BuyerTable, BuyerColumns, QString());
    while (buyer.next()) {
        BuyerFromRow(at(buyer), all.details[buyer.value(BuyerColumn::FileNumber).toLongLong()]);
    }
    // For each dog, only the latest Sold event is kept, taken as max(happened_at) and read back
    // through MomentFromStore.
    QSqlQuery sold =
        t.Run(QStringLiteral("SELECT file_num, max(happened_at) FROM %1 WHERE kind = ? "
                             "GROUP BY file_num")
                  .arg(TableName(EventsTable)),
              {QString::fromLatin1(event::Sold)}, what);
    while (sold.next()) {
        all.soldAt[sold.value(0).toLongLong()] = MomentFromStore(sold.value(1).toString());
    }
    return all;
}

} // namespace records
