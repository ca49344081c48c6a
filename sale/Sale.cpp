#include "sale/Sale.h"

#include "sale/SaleChange.h"

#include "app/BrowsePanel.h"
#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogTable.h"

#include <QCoreApplication>

using namespace toolkit;
using records::DogTable;

namespace sale {

void onOkClicked(app::BrowsePanel& panel) {
    panel.showSaleFrame();
    panel.sellButton()->setEnabled(true);
    panel.deleteButton()->setEnabled(true);
    panel.setPrompt(QCoreApplication::translate("sale", "Do you want to sell or delete?"));
}

bool PriceAccepted(const QString& price) {
    return !price.isEmpty() && price.at(0) >= QLatin1Char('1') && price.at(0) <= QLatin1Char('9');
}

void onSellClicked(Form1& form, app::BrowsePanel& panel) {
    app::Listing& listing = panel;
    listing.setPrompt(QCoreApplication::translate("sale", "Save Price"));
    const int index = listing.chosenEntry();
    if (index == -1) {
        listing.setPrompt(QCoreApplication::translate("core", core::text::ChooseFirst));
        return;
    }
    const QString price = panel.priceBox()->Text();
    if (!PriceAccepted(price)) {
        listing.setPrompt(QCoreApplication::translate("sale", "Please Input Price Or Number!!!"));
        return;
    }
    if (!SellOrDelete(form, panel, index, SaleAction::Sell, price)) {
        return;
    }
    listing.setSaleStatus(QCoreApplication::translate("sale", "Sell price:$") + price);
    panel.sellButton()->setEnabled(false);
    panel.deleteButton()->setEnabled(false);
}

void onDeleteClicked(Form1& form, app::BrowsePanel& panel) {
    app::Listing& listing = panel;
    listing.setPrompt(QCoreApplication::translate("sale", "Delete Mode"));
    const int index = listing.chosenEntry();
    if (index == -1) {
        listing.setPrompt(QCoreApplication::translate("core", core::text::ChooseFirst));
        return;
    }
    if (form.MsgBox(QCoreApplication::translate("sale", "Ary you sure to delete?"),
                    Buttons::YesNoCancel) != Answer::Yes) {
        return;
    }
    if (!SellOrDelete(form, panel, index, SaleAction::Delete)) {
        return;
    }
    panel.deleteButton()->setEnabled(false);
    panel.sellButton()->setEnabled(false);
    listing.emptyReport();
}

void onCancelClicked(app::Listing& listing) {
    listing.clear();
}

bool SellOrDelete(Form1& form, app::BrowsePanel& panel, int index, SaleAction action,
                  const QString& price) {
    app::Listing& listing = panel;
    DogTable table;
    records::OpenDogTable(table, form.App.DataFolder);
    // The dog must still be the one listed, and still as its report showed it: another till
    // may have sold, changed or deleted it since.
    const std::optional<store::RowRef> row = listing.rowOf(index);
    const app::ShownDog* shown = listing.shownDog();
    if (!row || !records::MoveToListedRow(table, *row) ||
        (shown && !records::StillAsReported(table, shown->record))) {
        records::CloseDogTable(table);
        listing.setPrompt(QCoreApplication::translate("core", core::text::DataChanged));
        return false;
    }
    try {
        if (action == SaleAction::Sell) {
            table.SetField(store::SaleColumn, price);
            table.Update();
            // The report shown of this dog now holds the sale too.
            if (shown && shown->record[store::FileNumberColumn] ==
                             table.FieldText(store::FileNumberColumn)) {
                listing.noteSale(table.FieldText(store::SaleColumn));
            }
        } else {
            const QString fileNumber = table.FieldText(store::FileNumberColumn);
            // The deleted row is kept with the moment of deletion by the window's clock.
            Clock& clock = *form.services().clock;
            const QDate today = clock.Date();
            table.Delete(QDateTime(today, clock.Time()));
            // Said once the row is really gone, so a failed deletion is never reported as done.
            listing.setPrompt(QCoreApplication::translate("sale", "File:") + fileNumber +
                              QCoreApplication::translate("sale", "Have Delete!!!"));
        }
    } catch (const core::Failure& failure) {
        if (failure.number() == core::err::OutcomeUnknown) {
            // The sale or deletion may be stored: not offered again until the dog is reported
            // anew.
            panel.sellButton()->setEnabled(false);
            panel.deleteButton()->setEnabled(false);
        }
        if (failure.number() != core::err::RowChanged &&
            failure.number() != core::err::NoCurrentRow) {
            throw;
        }
        // Another till rewrote or removed the dog between reading it and writing it: nothing
        // was written.
        records::CloseDogTable(table);
        listing.setPrompt(QCoreApplication::translate("core", core::text::DataChanged));
        return false;
    }
    records::CloseDogTable(table);
    return true;
}

void Connect(Form1& form, app::BrowsePanel& panel) {
    Form1* f = &form;
    app::BrowsePanel* p = &panel;
    form.On(panel.okButton(), &CommandButton::clicked, [p] { onOkClicked(*p); });
    form.On(panel.sellButton(), &CommandButton::clicked, [f, p] { onSellClicked(*f, *p); });
    form.On(panel.deleteButton(), &CommandButton::clicked, [f, p] { onDeleteClicked(*f, *p); });
    form.On(panel.cancelButton(), &CommandButton::clicked, [p] { onCancelClicked(*p); });
    form.On(form.menus().correctSaleAction(), &QAction::triggered,
            [f] { onCorrectSaleChosen(*f); });
    form.On(form.menus().takeBackAction(), &QAction::triggered, [f] { onTakeBackChosen(*f); });
}

} // namespace sale
