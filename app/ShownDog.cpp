#include "app/ShownDog.h"

namespace app {

QStringList ReportLines(const core::RecordBuffer& slot) {
    using namespace core; // the column names
    return {QStringLiteral("File_Number->[") + slot[FileNumberColumn] + QStringLiteral("]"),
            QStringLiteral("-------DOG_NAME-------------"),
            QStringLiteral("( ") + slot[NameColumn] + QStringLiteral(" )"),
            QStringLiteral("===========================-=="),
            QStringLiteral("PHYSICAL:=>") + slot[SizeClassColumn],
            QStringLiteral("DOG_AGE:=>") + slot[AgeColumn],
            QStringLiteral("DOG_CLASS:"),
            QStringLiteral("=>") + slot[BreedColumn],
            QStringLiteral("Country=>") + slot[CountryColumn],
            QStringLiteral("Height=>") + slot[HeightColumn],
            QStringLiteral("Weight=>") + slot[WeightColumn],
            QStringLiteral("BUY_COST=>$") + slot[BuyingCostColumn],
            QStringLiteral("-----------Kind_OF-------------"),
            QStringLiteral("==>") + slot[KindColumn],
            QStringLiteral("---------Login_date------------"),
            QStringLiteral("==>") + slot[EntryDateColumn],
            QStringLiteral("---------Login_Time------------"),
            QStringLiteral("==>") + slot[EntryTimeColumn]};
}

QString SaleStatus(const core::RecordBuffer& record) {
    const QString& sale = record[core::SaleColumn];
    return sale.isEmpty() ? QStringLiteral("NOT SALE!") : QStringLiteral("Have Sell:$") + sale;
}

} // namespace app
