#include "records/Details.h"
#include "records/DetailsOpening.h"
#include "records/DogList.h"

#include "core/Amount.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Photos.h"
#include "records/Record.h"
#include "records/Schema.h"
#include "records/Transaction.h"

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

const QStringList& HealthKinds() {
    static const QStringList kinds{QStringLiteral("Vaccination"), QStringLiteral("Worming"),
                                   QStringLiteral("Flea treatment"), QStringLiteral("Vet check"),
                                   QStringLiteral("Treatment")};
    return kinds;
}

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

QString StoredDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("");
}

QDate DateFromStore(const QString& text) {
    return text.isEmpty() ? QDate() : QDate::fromString(text, Qt::ISODate);
}

namespace {

// The short date format of a locale with its year written with four digits.
QString fourDigitYears(QString format) {
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

QDate readDate(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(trimmed, fourDigitYears(shortFormat));
    if (!date.isValid() && shortFormat.contains(QStringLiteral("yy"))) {
        QString twoDigits = shortFormat;
        twoDigits.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        date = locale.toDate(trimmed, twoDigits);
        if (date.isValid() && date.year() < 2000) {
            date = date.addYears(100);
        }
    }
    return date;
}

} // namespace

QString ShortDateFormat() {
    return fourDigitYears(QLocale::system().dateFormat(QLocale::ShortFormat));
}

QString ShortDateText(const QDate& date) {
    return date.isValid() ? QLocale::system().toString(date, ShortDateFormat()) : QString();
}

QDate ReadShortDate(const QString& text) {
    return readDate(text, QLocale::system());
}

const QStringList& DetailsColumnNames() {
    static const QStringList names{
        QStringLiteral("Sex"),
        QStringLiteral("Date of birth"),
        QStringLiteral("Colour and markings"),
        QStringLiteral("Microchip"),
        QStringLiteral("Registration number"),
        QStringLiteral("Supplier"),
        QStringLiteral("Supplier address"),
        QStringLiteral("Supplier phone"),
        QStringLiteral("Supplier licence number"),
        QStringLiteral("Acquired on"),
        QStringLiteral("Health entries"),
        QStringLiteral("Sold on"),
        QStringLiteral("Buyer"),
        QStringLiteral("Buyer address"),
        QStringLiteral("Buyer phone"),
        QStringLiteral("Buyer email"),
        QStringLiteral("Asking price"),
    };
    return names;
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

// The labels of a health entry's parts after its head.
const QString GivenByLabel = QStringLiteral("given by ");
const QString NextDueLabel = QStringLiteral("next due ");

// A text of a health entry as the cell holds it: a backslash, a semicolon and the line breaks
// written with a backslash in front.
QString escapedHealthText(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u';':
            out += QLatin1String("\\;");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The escapes of a cell's text taken out: "\\", "\;", "\n", "\r" and "\ ". A backslash before
// anything else is a backslash, as an earlier export wrote it.
QString unescapedHealthText(const QString& text) {
    if (!text.contains(QLatin1Char('\\'))) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            const char16_t plain = next == u'n'                                    ? u'\n'
                                   : next == u'r'                                  ? u'\r'
                                   : next == u'\\' || next == u';' || next == u' ' ? next
                                                                                   : u'\0';
            if (plain != u'\0') {
                out += QChar(plain);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// One line of a cell cut into its parts at each "; " whose semicolon has no backslash in front.
QStringList healthParts(const QString& line) {
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            part += c;
            part += line[++i];
        } else if (c == QLatin1Char(';') && i + 1 < line.size() &&
                   line[i + 1] == QLatin1Char(' ')) {
            parts << part;
            part.clear();
            ++i;
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QString healthCellLine(const HealthEntry& e) {
    // The head: the date, the kind, and the product after ": " (also without a kind, so that a
    // product is never taken for a kind or a date).
    QString head = StoredDate(e.date);
    if (!e.kind.isEmpty()) {
        head += (head.isEmpty() ? QString() : QStringLiteral(" ")) + escapedHealthText(e.kind);
    }
    if (!e.product.isEmpty()) {
        head += QStringLiteral(": ") + escapedHealthText(e.product);
    }
    QStringList parts;
    if (!head.isEmpty() || (e.givenBy.isEmpty() && !e.nextDue.isValid())) {
        // Empty before a note alone, so that the note is not read as the head.
        parts << head;
    }
    if (!e.givenBy.isEmpty()) {
        parts << GivenByLabel + escapedHealthText(e.givenBy);
    }
    if (e.nextDue.isValid()) {
        parts << NextDueLabel + StoredDate(e.nextDue);
    }
    if (!e.note.isEmpty() || parts == QStringList{QString()}) {
        QString note = escapedHealthText(e.note);
        for (const QString& label : {GivenByLabel, NextDueLabel}) {
            if (note.startsWith(label)) {
                const qsizetype blank = label.indexOf(QLatin1Char(' '));
                note.replace(blank, 1, QStringLiteral("\\ "));
            }
        }
        parts << note;
    }
    return parts.join(QStringLiteral("; "));
}

// A date of a cell: as the export writes it ("2026-03-14"), else in the system's short date
// format; null when the text is none.
QDate cellDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    const QDate stored = QDate::fromString(trimmed, Qt::ISODate);
    return stored.isValid() ? stored : ReadShortDate(trimmed);
}

// The head of a line: "<date> <kind>: <product>", each part only when given.
void readHealthHead(const QString& head, HealthEntry& entry,
                    const std::function<QDate(const QString&)>& dateOf) {
    static const QRegularExpression leadingDate(QStringLiteral("\\A(\\d{4}-\\d{1,2}-\\d{1,2})"));
    QString rest = head;
    const QRegularExpressionMatch date = leadingDate.match(rest);
    if (date.hasMatch()) {
        entry.date = dateOf(date.captured(1));
        rest = rest.mid(date.capturedLength(1));
        if (rest.startsWith(QLatin1Char(' '))) {
            rest = rest.mid(1);
        }
    }
    const qsizetype colon = rest.indexOf(QStringLiteral(": "));
    if (colon >= 0) {
        const QString kind = unescapedHealthText(rest.left(colon)).trimmed();
        if (kind.isEmpty() || HealthKinds().contains(kind)) {
            entry.kind = kind;
            entry.product = unescapedHealthText(rest.mid(colon + 2));
            return;
        }
    }
    const QString whole = unescapedHealthText(rest);
    if (HealthKinds().contains(whole.trimmed())) {
        entry.kind = whole.trimmed();
    } else {
        // A product without a kind, as an earlier export or a spreadsheet writes it.
        entry.product = date.hasMatch() ? whole.trimmed() : whole;
    }
}

} // namespace

QString HealthCell(const std::vector<HealthEntry>& entries) {
    QStringList lines;
    for (const HealthEntry& entry : entries) {
        lines << healthCellLine(entry);
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<HealthEntry> ReadHealthCell(const QString& cell, QString* badDate) {
    std::vector<HealthEntry> entries;
    if (cell.trimmed().isEmpty()) {
        return entries;
    }
    const auto dateOf = [&](const QString& text) {
        const QDate date = cellDate(text);
        if (!date.isValid() && badDate->isEmpty()) {
            *badDate = text.trimmed();
        }
        return date;
    };
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    for (const QString& line : cell.split(lineBreak, Qt::SkipEmptyParts)) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        HealthEntry entry;
        bool givenBy = false;
        bool nextDue = false;
        QStringList notes;
        const QStringList parts = healthParts(line);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& part = parts[i];
            if (part.startsWith(GivenByLabel) && !givenBy && notes.isEmpty()) {
                givenBy = true;
                entry.givenBy = unescapedHealthText(part.mid(GivenByLabel.size()));
            } else if (part.startsWith(NextDueLabel) && !nextDue && notes.isEmpty()) {
                nextDue = true;
                entry.nextDue = dateOf(part.mid(NextDueLabel.size()));
            } else if (i == 0) {
                readHealthHead(part, entry, dateOf);
            } else {
                notes << unescapedHealthText(part);
            }
        }
        // An earlier export wrote a note's own "; " as it stood.
        entry.note = notes.join(QStringLiteral("; "));
        entries.push_back(entry);
    }
    return entries;
}

QStringList DetailsCells(const DogDetails& d, const QDateTime& soldAt) {
    return {d.sex,
            StoredDate(d.born),
            d.colour,
            d.microchip,
            d.registration,
            d.supplier,
            d.supplierAddress,
            d.supplierPhone,
            d.supplierLicence,
            StoredDate(d.acquired),
            HealthCell(d.health),
            soldAt.isValid() ? soldAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(),
            d.buyer,
            d.buyerAddress,
            d.buyerPhone,
            d.buyerEmail,
            d.askingPrice};
}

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
          line(QT_TRANSLATE_NOOP("records", "Date of birth:"), ShortDateText(d.born)),
          line(QT_TRANSLATE_NOOP("records", "Colour and markings:"), d.colour),
          line(QT_TRANSLATE_NOOP("records", "Microchip:"), d.microchip),
          line(QT_TRANSLATE_NOOP("records", "Registration number:"), d.registration)}},
        {QCoreApplication::translate("records", "Origin"),
         {line(QT_TRANSLATE_NOOP("records", "Supplier:"), d.supplier),
          line(QT_TRANSLATE_NOOP("records", "Supplier address:"), d.supplierAddress),
          line(QT_TRANSLATE_NOOP("records", "Supplier phone:"), d.supplierPhone),
          line(QT_TRANSLATE_NOOP("records", "Supplier licence number:"), d.supplierLicence),
          line(QT_TRANSLATE_NOOP("records", "Acquired on:"), ShortDateText(d.acquired))}},
    };
    SheetSection health{QCoreApplication::translate("records", "Health"), {}};
    for (const HealthEntry& entry : d.health) {
        health.lines << healthLine(entry, ShortDateText);
    }
    if (health.lines.isEmpty()) {
        health.lines << QCoreApplication::translate("records", "No entries");
    }
    sections.push_back(health);
    return sections;
}

QDate EntryDateOf(const QString& stored) {
    // The entry panel writes the date in the program's locale, which is the system's unless
    // told otherwise; its short form first, then the others a register may hold.
    const QLocale locales[] = {QLocale(), QLocale::system()};
    for (const QLocale& locale : locales) {
        const QDate date = readDate(stored, locale);
        if (date.isValid()) {
            return date;
        }
    }
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    const QDate iso = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (iso.isValid()) {
        return iso;
    }
    for (const QLocale& locale : locales) {
        const QDate date = locale.toDate(trimmed, QLocale::LongFormat);
        if (date.isValid()) {
            return date;
        }
    }
    return QDate();
}

QDate AcquiredOn(const QDate& dateAcquired, const QDate& entered) {
    return dateAcquired.isValid() ? dateAcquired : entered;
}

void IdentityFromRow(const StoredText& at, DogDetails& d) {
    d.sex = at(IdentityColumn::Sex);
    d.born = DateFromStore(at(IdentityColumn::Born));
    d.colour = at(IdentityColumn::Colour);
    d.microchip = at(IdentityColumn::Microchip);
    d.registration = at(IdentityColumn::Registration);
}

void OriginFromRow(const StoredText& at, DogDetails& d) {
    d.supplier = at(OriginColumn::Supplier);
    d.supplierAddress = at(OriginColumn::SupplierAddress);
    d.supplierPhone = at(OriginColumn::SupplierPhone);
    d.supplierLicence = at(OriginColumn::SupplierLicence);
    d.acquired = DateFromStore(at(OriginColumn::Acquired));
    d.askingPrice = at(OriginColumn::AskingPrice);
}

HealthEntry HealthFromRow(const StoredText& at) {
    return {DateFromStore(at(HealthColumn::GivenOn)),
            at(HealthColumn::Kind),
            at(HealthColumn::Product),
            at(HealthColumn::GivenBy),
            DateFromStore(at(HealthColumn::NextDue)),
            at(HealthColumn::Note)};
}

void BuyerFromRow(const StoredText& at, DogDetails& d) {
    d.buyer = at(BuyerColumn::Name);
    d.buyerAddress = at(BuyerColumn::Address);
    d.buyerPhone = at(BuyerColumn::Phone);
    d.buyerEmail = at(BuyerColumn::Email);
}

std::vector<StoredRow> DetailsRows(qint64 fileNumber, const DogDetails& d) {
    std::vector<StoredRow> rows{
        {IdentityTable,
         IdentityColumns,
         {fileNumber, BoundText(d.sex), StoredDate(d.born), BoundText(d.colour),
          BoundText(d.microchip), BoundText(d.registration)}},
        {OriginTable,
         OriginColumns,
         {fileNumber, BoundText(d.supplier), BoundText(d.supplierAddress),
          BoundText(d.supplierPhone), BoundText(d.supplierLicence), StoredDate(d.acquired),
          BoundText(d.askingPrice)}}};
    for (const HealthEntry& e : d.health) {
        rows.push_back({HealthTable,
                        HealthColumns,
                        {fileNumber, StoredDate(e.date), BoundText(e.kind), BoundText(e.product),
                         BoundText(e.givenBy), StoredDate(e.nextDue), BoundText(e.note)}});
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
    const QString fileNum = ColumnNames(IdentityColumns)[IdentityColumn::FileNumber];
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
            reads.push_back(
                {QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ? AND %2 <> ? ORDER BY %2")
                     .arg(TableName(IdentityTable), fileNum,
                          ColumnNames(IdentityColumns)[IdentityColumn::Microchip]),
                 {details.microchip, fileNumber}});
        }
        const std::vector<std::unique_ptr<RowReader>> rows = w.readAll(reads);
        RowReader& dog = *rows[0];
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
            w.later(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(TableName(name), fileNum),
                    {fileNumber});
        }
        DogDetails stored = details;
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
    const auto rowsOf = [&](const char* table, Columns columns, const QString& order) {
        return t.Run(
            QStringLiteral("SELECT %1 FROM %2%3").arg(ColumnList(columns), TableName(table), order),
            {}, what);
    };
    const auto at = [](const QSqlQuery& row) {
        return [&row](int column) { return row.value(column).toString(); };
    };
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
    while (health.next()) {
        all.details[health.value(HealthColumn::FileNumber).toLongLong()].health.push_back(
            HealthFromRow(at(health)));
    }
    QSqlQuery buyer = rowsOf(BuyerTable, BuyerColumns, QString());
    while (buyer.next()) {
        BuyerFromRow(at(buyer), all.details[buyer.value(BuyerColumn::FileNumber).toLongLong()]);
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
