#include "records/Details.h"
#include "records/DetailsOpening.h"
#include "records/DogList.h"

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

QString MicrochipDigits(const QString& typed) {
    QString digits = typed;
    digits.remove(QLatin1Char(' '));
    return digits;
}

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

bool IsAskingPrice(const QString& typed) {
    const QString price = typed.trimmed();
    return price.isEmpty() || core::ReadAmount(price).has_value();
}

namespace {

const QString AskingPriceLabel = QStringLiteral("asking price: ");
const QString PriceArrow = QStringLiteral(" \u2192 ");

} // namespace

QString AskingPriceDetail(const QString& oldPrice, const QString& newPrice) {
    return oldPrice == newPrice ? QStringLiteral("")
                                : AskingPriceLabel + oldPrice + PriceArrow + newPrice;
}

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

QDate AcquiredOn(const QDate& dateAcquired, const QDate& entered) {
    return dateAcquired.isValid() ? dateAcquired : entered;
}

namespace {

const QString Reading = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog's details"));

template <typename Row> HealthEntry healthFrom(const Row& row, int first) {
    HealthEntry entry;
    entry.date = core::DateFromStore(row.value(first).toString());
    entry.kind = row.value(first + 1).toString();
    entry.product = row.value(first + 2).toString();
    entry.givenBy = row.value(first + 3).toString();
    entry.nextDue = core::DateFromStore(row.value(first + 4).toString());
    entry.note = row.value(first + 5).toString();
    return entry;
}

template <typename Row> void identityFrom(const Row& row, int first, DogDetails& d) {
    d.sex = row.value(first).toString();
    d.born = core::DateFromStore(row.value(first + 1).toString());
    d.colour = row.value(first + 2).toString();
    d.microchip = row.value(first + 3).toString();
    d.registration = row.value(first + 4).toString();
}

template <typename Row> void originFrom(const Row& row, int first, DogDetails& d) {
    d.supplier = row.value(first).toString();
    d.supplierAddress = row.value(first + 1).toString();
    d.supplierPhone = row.value(first + 2).toString();
    d.supplierLicence = row.value(first + 3).toString();
    d.acquired = core::DateFromStore(row.value(first + 4).toString());
    d.askingPrice = row.value(first + 5).toString();
}

template <typename Row> void buyerFrom(const Row& row, int first, DogDetails& d) {
    d.buyer = row.value(first).toString();
    d.buyerAddress = row.value(first + 1).toString();
    d.buyerPhone = row.value(first + 2).toString();
    d.buyerEmail = row.value(first + 3).toString();
}

const QString IdentityColumns = QStringLiteral("sex,born,colour,microchip,registration");
const QString OriginColumns = QStringLiteral(
    "supplier,supplier_address,supplier_phone,supplier_licence,acquired,asking_price");
const QString HealthColumns = QStringLiteral("given_on,kind,product,given_by,next_due,note");
const QString BuyerColumns = QStringLiteral("name,address,phone,email");

// Whether the register keeps a table: a register of an older version, only read, lacks the
// full record's tables (and before version 2 dog_events).
bool hasTable(const DogTable& t, const char* name, const QString& what) {
    QSqlQuery query = t.Run(t.engine().tableExistsStatement(), {TableName(name)}, what);
    return query.next();
}

// The name of the dog with that file number: in dogdata, else its last kept copy.
QString nameOf(const DogTable& t, qint64 fileNumber, const QString& what) {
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

std::optional<DogRecord> ReadDogRecord(const QString& programFolder, qint64 fileNumber) {
    DogTable t;
    t.OpenForStatements(programFolder);
    std::optional<DogRecord> record = ReadDogRecord(t, fileNumber);
    CloseDogTable(t);
    return record;
}

std::optional<DogRecord> ReadDogRecord(DogTable& t, qint64 fileNumber) {
    return ReadDogRecordIn(t, fileNumber);
}

DetailsSaved SaveDogDetails(const QString& programFolder, qint64 fileNumber,
                            const DogDetails& asRead, const DogDetails& details,
                            const QDateTime& moment, const PhotosChange* photos) {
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
    OpenDogTable(t, programFolder, 1);
    DetailsSaved result;
    const QString key = t.engine().keyColumn();
    const QString where = QStringLiteral(" WHERE file_num = ?");
    t.Write(what, [&](Transaction& w) {
        // In one go: the dog's row, held against other writers until the transaction ends (two
        // tills saving the same dog's details one after the other, never at once), with the
        // columns its search row is made of; its full record as it stands now; and the dog that
        // has the microchip number already, if one has.
        std::vector<Engine::Statement> reads{
            {QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(TableName(DogdataTable), key) +
                 t.engine().lockRowTail(),
             {fileNumber}},
            {QStringLiteral("SELECT %1 FROM %2").arg(IdentityColumns, TableName(IdentityTable)) +
                 where,
             {fileNumber}},
            {QStringLiteral("SELECT %1 FROM %2").arg(OriginColumns, TableName(OriginTable)) + where,
             {fileNumber}},
            {QStringLiteral("SELECT %1 FROM %2").arg(HealthColumns, TableName(HealthTable)) +
                 where + QStringLiteral(" ORDER BY entry_id"),
             {fileNumber}},
            {QStringLiteral("SELECT %1 FROM %2").arg(BuyerColumns, TableName(BuyerTable)) + where,
             {fileNumber}}};
        reads.push_back(DogPhotosStatement(fileNumber));
        if (!details.microchip.isEmpty()) {
            reads.push_back({QStringLiteral("SELECT file_num FROM %1 WHERE microchip = ? AND "
                                            "file_num <> ? ORDER BY file_num")
                                 .arg(TableName(IdentityTable)),
                             {details.microchip, fileNumber}});
        }
        const std::vector<std::unique_ptr<RowReader>> rows = w.readAll(reads);
        RowReader& dog = *rows[0];
        if (!dog.next()) {
            result.outcome = DetailsSaved::Gone;
            return false;
        }
        DogDetails now;
        if (rows[1]->next()) {
            identityFrom(*rows[1], 0, now);
        }
        if (rows[2]->next()) {
            originFrom(*rows[2], 0, now);
        }
        while (rows[3]->next()) {
            now.health.push_back(healthFrom(*rows[3], 0));
        }
        if (rows[4]->next()) {
            buyerFrom(*rows[4], 0, now);
        }
        if (now != asRead) {
            result.outcome = DetailsSaved::Changed;
            return false;
        }
        if (photos && !WriteDogPhotos(w, fileNumber, DogPhotosOf(*rows[5]), photos->asRead,
                                      photos->photos, moment)) {
            result.outcome = DetailsSaved::Changed;
            return false;
        }
        if (rows.size() > 6 && rows[6]->next()) {
            result.outcome = DetailsSaved::MicrochipTaken;
            result.otherFileNumber = rows[6]->value(0).toLongLong();
            result.otherName = nameOf(t, result.otherFileNumber, what);
            return false;
        }
        for (const char* name : {IdentityTable, OriginTable, HealthTable, BuyerTable}) {
            w.later(QStringLiteral("DELETE FROM %1 WHERE file_num = ?").arg(TableName(name)),
                    {fileNumber});
        }
        const auto insert = [&](const char* name, const QString& columns,
                                const QVariantList& values) {
            QStringList marks;
            for (qsizetype i = 0; i <= values.size(); ++i) {
                marks << QStringLiteral("?");
            }
            w.later(QStringLiteral("INSERT INTO %1 (file_num,%2) VALUES (%3)")
                        .arg(TableName(name), columns, marks.join(QLatin1Char(','))),
                    QVariantList{fileNumber} + values);
        };
        insert(IdentityTable, IdentityColumns,
               {BoundText(details.sex), core::StoredDate(details.born), BoundText(details.colour),
                BoundText(details.microchip), BoundText(details.registration)});
        insert(OriginTable, OriginColumns,
               {BoundText(details.supplier), BoundText(details.supplierAddress),
                BoundText(details.supplierPhone), BoundText(details.supplierLicence),
                core::StoredDate(details.acquired), BoundText(details.askingPrice.trimmed())});
        for (const HealthEntry& entry : details.health) {
            insert(HealthTable, HealthColumns,
                   {core::StoredDate(entry.date), BoundText(entry.kind), BoundText(entry.product),
                    BoundText(entry.givenBy), core::StoredDate(entry.nextDue),
                    BoundText(entry.note)});
        }
        insert(BuyerTable, BuyerColumns,
               {BoundText(details.buyer), BoundText(details.buyerAddress),
                BoundText(details.buyerPhone), BoundText(details.buyerEmail)});
        // The dog's search row from its columns as read and its full record as written.
        std::vector<QVariant> dogRow;
        for (int i = 0; i < int(dog.columnNames().size()); ++i) {
            dogRow.push_back(dog.value(i));
        }
        const SearchSource after =
            SearchSourceOf(fileNumber, dogRow,
                           {details.colour, details.microchip, details.registration,
                            details.supplier, details.buyer});
        w.record(fileNumber, event::Details,
                 AskingPriceDetail(asRead.askingPrice, details.askingPrice.trimmed()), moment,
                 after);
        return true;
    });
    CloseDogTable(t);
    return result;
}

AllDetails ReadAllDetails(const QString& programFolder) {
    DogTable t;
    t.OpenForStatements(programFolder);
    AllDetails all = ReadAllDetails(t);
    CloseDogTable(t);
    return all;
}

AllDetails ReadAllDetails(DogTable& t) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dogs' details"));
    AllDetails all;
    if (!hasTable(t, IdentityTable, what)) {
        return all;
    }
    QSqlQuery identity = t.Run(
        QStringLiteral("SELECT file_num,%1 FROM %2").arg(IdentityColumns, TableName(IdentityTable)),
        {}, what);
    while (identity.next()) {
        identityFrom(identity, 1, all.details[identity.value(0).toLongLong()]);
    }
    QSqlQuery origin = t.Run(
        QStringLiteral("SELECT file_num,%1 FROM %2").arg(OriginColumns, TableName(OriginTable)), {},
        what);
    while (origin.next()) {
        originFrom(origin, 1, all.details[origin.value(0).toLongLong()]);
    }
    QSqlQuery health = t.Run(QStringLiteral("SELECT file_num,%1 FROM %2 ORDER BY entry_id")
                                 .arg(HealthColumns, TableName(HealthTable)),
                             {}, what);
    while (health.next()) {
        all.details[health.value(0).toLongLong()].health.push_back(healthFrom(health, 1));
    }
    QSqlQuery buyer =
        t.Run(QStringLiteral("SELECT file_num,%1 FROM %2").arg(BuyerColumns, TableName(BuyerTable)),
              {}, what);
    while (buyer.next()) {
        buyerFrom(buyer, 1, all.details[buyer.value(0).toLongLong()]);
    }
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
