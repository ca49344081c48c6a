/*
 * Turns a dog's details into CSV cells and reads such cells back. DetailsCells fills one slot for
 * each DetailsColumn, in the enum's order. The Read functions are forgiving: they trim blanks and
 * accept several date and sex spellings, giving a null value when nothing matches.
 */
#include "csv/RecordColumns.h"

#include "core/Dates.h"

namespace csv {

QString DateCell(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("");
}

// DetailsColumnName looks names up by the enum's value, so this list must keep the order of
// DetailsColumn.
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

QString DetailsColumnName(DetailsColumn column) {
    // QStringList::value gives an empty text for an index outside the list.
    return DetailsColumnNames().value(int(column));
}

QStringList DetailsCells(const core::DogDetails& d, const QDateTime& soldAt) {
    // Starts with DetailsColumnCount empty cells and places each one by its enum value, so the
    // order of the set calls does not matter.
    QStringList cells(DetailsColumnCount);
    const auto set = [&](DetailsColumn column, QString text) {
        cells[int(column)] = std::move(text);
    };
    using enum DetailsColumn;
    set(Sex, d.sex);
    set(Born, DateCell(d.born));
    set(Colour, d.colour);
    set(Microchip, d.microchip);
    set(Registration, d.registration);
    set(Supplier, d.supplier);
    set(SupplierAddress, d.supplierAddress);
    set(SupplierPhone, d.supplierPhone);
    set(SupplierLicence, d.supplierLicence);
    set(Acquired, DateCell(d.acquired));
    set(Health, HealthCell(d.health));
    set(SoldOn, soldAt.isValid() ? soldAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString());
    set(Buyer, d.buyer);
    set(BuyerAddress, d.buyerAddress);
    set(BuyerPhone, d.buyerPhone);
    set(BuyerEmail, d.buyerEmail);
    set(AskingPrice, d.askingPrice);
    return cells;
}

QDate ReadDateCell(const QString& cell) {
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    // Trying ISO first means "2026-03-14" never goes through the locale's short format; any other
    // text is read as a system short date.
    const QDate written = QDate::fromString(trimmed, Qt::ISODate);
    return written.isValid() ? written : core::ReadShortDate(trimmed);
}

QDateTime ReadMomentCell(const QString& cell) {
    const QString trimmed = cell.trimmed();
    // The minute form comes first, then the form with seconds, then ISO 8601 (for example
    // "2026-03-14T09:26:00"); an empty cell gives an invalid moment.
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime moment = QDateTime::fromString(trimmed, format);
        if (moment.isValid()) {
            return moment;
        }
    }
    return QDateTime::fromString(trimmed, Qt::ISODate);
}

QString ReadSexCell(const QString& cell) {
    const QString plain = cell.trimmed();
    for (const char* sex : {core::Male, core::Female}) {
        const QString name = QString::fromLatin1(sex);
        // A case-insensitive match on the whole name or its first letter: "f" and "FEMALE" both
        // give "Female". Any other text, including the empty one, gives an empty text.
        if (plain.compare(name, Qt::CaseInsensitive) == 0 ||
            plain.compare(name.left(1), Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return QString();
}

} // namespace csv
