/*
 * Wires the five Reports menu actions to their handlers through Form1::On.
 */
#include "reports/Reports.h"

#include "app/Form1.h"
#include "reports/DueWindow.h"
#include "reports/SaleDocument.h"
#include "reports/SalesRegisterWindow.h"
#include "reports/ShopDialog.h"
#include "reports/StockWindow.h"

namespace reports {

void Connect(Form1& form) {
    // The lambdas capture this pointer, so the form must outlive the menu connections.
    Form1* f = &form;
    form.On(form.menus().saleDocumentAction(), &QAction::triggered,
            [f] { onSaleDocumentChosen(*f); });
    form.On(form.menus().salesRegisterAction(), &QAction::triggered,
            [f] { onSalesRegisterChosen(*f); });
    form.On(form.menus().stockAction(), &QAction::triggered, [f] { onStockChosen(*f); });
    form.On(form.menus().vaccinationsDueAction(), &QAction::triggered,
            [f] { onVaccinationsDueChosen(*f); });
    form.On(form.menus().shopAction(), &QAction::triggered, [f] { onShopDetailsChosen(*f); });
}

} // namespace reports
