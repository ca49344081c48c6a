/*
 * Turns a dog's record into the text the browse panel shows. ReportLines builds the report lines
 * from the record's columns, and SaleStatus builds the sale line. Both only read the record, so
 * they can be called in any order on the same buffer.
 */
#include "app/ShownDog.h"

#include <QCoreApplication>

namespace app {

// Labels go through translate, while column values are appended exactly as stored, with no
// trimming or formatting, so an empty column leaves only its label.
QStringList ReportLines(const core::RecordBuffer& slot) {
    using namespace core; // the column names
    return {QCoreApplication::translate("ShownDog", "File_Number->[") + slot[FileNumberColumn] +
                QStringLiteral("]"),
            QCoreApplication::translate("ShownDog", "-------DOG_NAME-------------"),
            QStringLiteral("( ") + slot[NameColumn] + QStringLiteral(" )"),
            QStringLiteral("===========================-=="),
            QCoreApplication::translate("ShownDog", "PHYSICAL:=>") + slot[SizeClassColumn],
            QCoreApplication::translate("ShownDog", "DOG_AGE:=>") + slot[AgeColumn],
            QCoreApplication::translate("ShownDog", "DOG_CLASS:"),
            QStringLiteral("=>") + slot[BreedColumn],
            QCoreApplication::translate("ShownDog", "Country=>") + slot[CountryColumn],
            QCoreApplication::translate("ShownDog", "Height=>") + slot[HeightColumn],
            QCoreApplication::translate("ShownDog", "Weight=>") + slot[WeightColumn],
            QCoreApplication::translate("ShownDog", "BUY_COST=>$") + slot[BuyingCostColumn],
            QCoreApplication::translate("ShownDog", "-----------Kind_OF-------------"),
            QStringLiteral("==>") + slot[KindColumn],
            QCoreApplication::translate("ShownDog", "---------Login_date------------"),
            QStringLiteral("==>") + slot[EntryDateColumn],
            QCoreApplication::translate("ShownDog", "---------Login_Time------------"),
            QStringLiteral("==>") + slot[EntryTimeColumn]};
}

QString SaleStatus(const core::RecordBuffer& record) {
    const QString& sale = record[core::SaleColumn];
    // An empty sale column means unsold; any other value, such as "450", gives "Have Sell:$450".
    return sale.isEmpty() ? QCoreApplication::translate("ShownDog", "NOT SALE!")
                          : QCoreApplication::translate("ShownDog", "Have Sell:$") + sale;
}

} // namespace app
