/*
 * Builds the purchases and sales register of a period from rows already read and renders it for
 * the window, print and CSV. MakeSalesRegisterReport keeps the rows, writes the count, and names
 * the rows whose acquisition date did not read. The window fetches cells one at a time through
 * ShownCell, by a column index that follows Headings. shownRows builds every cell at once for
 * printing. csvRows writes its own form, with stored dates, plain amounts and two extra columns
 * for a return.
 */
#include "reporting/SalesRegisterReport.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"

#include <QCoreApplication>

namespace reporting {

namespace {

// An amount that reads is written with two decimals, e.g. 12.5 as "12.50". Anything else is
// written exactly as typed, so nothing is lost from the file.
QString csvAmount(const QString& typed) {
    const std::optional<double> amount = core::ReadAmount(typed);
    return amount ? QString::number(*amount, 'f', 2) : typed;
}

} // namespace

const char* const SalesRegisterReport::Title =
    QT_TRANSLATE_NOOP("reports", "Purchases and Sales Register");

const QStringList& SalesRegisterReport::Headings() {
    static const QStringList headings{QCoreApplication::translate("reports", "File No."),
                                      QCoreApplication::translate("reports", "Name"),
                                      QCoreApplication::translate("reports", "Breed"),
                                      QCoreApplication::translate("reports", "Sex"),
                                      QCoreApplication::translate("reports", "Microchip"),
                                      QCoreApplication::translate("reports", "Supplier"),
                                      QCoreApplication::translate("reports", "Acquired on"),
                                      QCoreApplication::translate("reports", "Cost"),
                                      QCoreApplication::translate("reports", "Sold on"),
                                      QCoreApplication::translate("reports", "Buyer"),
                                      QCoreApplication::translate("reports", "Buyer phone"),
                                      QCoreApplication::translate("reports", "Price"),
                                      QCoreApplication::translate("reports", "Deleted")};
    return headings;
}

SalesRegisterReport MakeSalesRegisterReport(const QDate& from, const QDate& to,
                                            std::vector<records::SalesRegisterRow> rows,
                                            const QString& currency) {
    // count and unread start empty and are filled below.
    SalesRegisterReport report{from, to, std::move(rows), currency, QString(), QString()};
    report.count =
        QCoreApplication::translate("reports", "Dogs acquired or sold: %1").arg(report.rows.size());
    QStringList unread;
    for (const records::SalesRegisterRow& row : report.rows) {
        // Each such row is named by its file number and the date text as typed, e.g. File_num:12
        // date 'soon'.
        if (!row.acquired.isValid()) {
            unread << QCoreApplication::translate("reports", "File_num:%1 date '%2'")
                          .arg(row.fileNumber)
                          .arg(row.unreadDate);
        }
    }
    if (!unread.isEmpty()) {
        report.unread = QCoreApplication::translate(
                            "reports", "Dates that could not be read (listed in every period): ") +
                        unread.join(QStringLiteral(", "));
    }
    return report;
}

// Column numbers follow Headings, from 0 (file number) to 12 (Deleted). Any other number gives an
// empty cell.
QString SalesRegisterReport::ShownCell(const records::SalesRegisterRow& row, int column,
                                       const QString& currency) {
    // An amount typed, in the shop's currency when it reads as one.
    const auto shownAmount = [&](const QString& typed) { return core::MoneyText(typed, currency); };
    switch (column) {
    case 0:
        return QString::number(row.fileNumber);
    case 1:
        return row.name;
    case 2:
        return row.breed;
    case 3:
        return row.sex;
    case 4:
        return row.microchip;
    case 5:
        return row.supplier;
    case 6:
        // A date that did not read is shown as it was typed.
        return row.acquired.isValid() ? core::ShortDateText(row.acquired) : row.unreadDate;
    case 7:
        return shownAmount(row.cost);
    case 8:
        return core::ShortDateText(row.soldOn);
    case 9:
        return row.buyer;
    case 10:
        return row.buyerPhone;
    case 11:
        // An empty price stays empty rather than going through MoneyText.
        return row.price.isEmpty() ? QString() : shownAmount(row.price);
    case 12:
        // What became of the dog: deleted, or taken back from the sale shown.
        if (row.deletedAt.isValid()) {
            return QCoreApplication::translate("reports", "Deleted ") +
                   core::ShortDateText(row.deletedAt.date());
        }
        return row.returnedOn.isValid()
                   ? QCoreApplication::translate("reports", "Returned %1, %2 refunded")
                         .arg(core::ShortDateText(row.returnedOn), shownAmount(row.refund))
                   : QString();
    default:
        return QString();
    }
}

QList<QStringList> SalesRegisterReport::shownRows() const {
    QList<QStringList> shown;
    for (const records::SalesRegisterRow& row : rows) {
        QStringList cells;
        // One cell per heading, 13 in all, in the order ShownCell numbers them.
        for (int c = 0; c < int(Headings().size()); ++c) {
            cells << ShownCell(row, c, currency);
        }
        shown << cells;
    }
    return shown;
}

Printout SalesRegisterReport::printout() const {
    const QString period = QCoreApplication::translate("reports", "From %1 to %2")
                               .arg(core::ShortDateText(from), core::ShortDateText(to));
    QStringList lines{period, count};
    if (!unread.isEmpty()) {
        lines << unread;
    }
    // The true prints in landscape, for the 13 columns.
    return {QCoreApplication::translate("reports", Title),
            lines,
            {Table{QString(), Headings(), shownRows()}},
            true};
}

QList<QStringList> SalesRegisterReport::csvRows() const {
    // After the window's columns, the return from the sale listed: its day and the refund.
    QList<QStringList> csv{Headings() +
                           QStringList{QCoreApplication::translate("reports", "Returned on"),
                                       QCoreApplication::translate("reports", "Refund")}};
    for (const records::SalesRegisterRow& row : rows) {
        csv << QStringList{QString::number(row.fileNumber),
                           row.name,
                           row.breed,
                           row.sex,
                           row.microchip,
                           row.supplier,
                           row.acquired.isValid() ? core::StoredDate(row.acquired) : row.unreadDate,
                           csvAmount(row.cost),
                           core::StoredDate(row.soldOn),
                           row.buyer,
                           row.buyerPhone,
                           row.price.isEmpty() ? QString() : csvAmount(row.price),
                           row.deletedAt.isValid()
                               ? row.deletedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                               : QString(),
                           core::StoredDate(row.returnedOn),
                           row.returnedOn.isValid() ? csvAmount(row.refund) : QString()};
    }
    return csv;
}

QString SalesRegisterReport::csvName() const {
    // For example, the first quarter of 2026 gives "register-2026-01-01-2026-03-31".
    return QStringLiteral("register-%1-%2")
        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

} // namespace reporting
