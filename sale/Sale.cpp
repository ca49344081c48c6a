#include "sale/Sale.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogTable.h"

using namespace toolkit;
using records::DogTable;

namespace sale {

void onOkClicked(Form1& form) {
    form.browsePanel().findFrame()->hide();
    form.browsePanel().saleFrame()->show();
    form.browsePanel().sellButton()->setEnabled(true);
    form.browsePanel().deleteButton()->setEnabled(true);
    form.browsePanel().promptLabel()->SetCaption(QStringLiteral("Do you want to sell or delete?"));
}

bool PriceAccepted(const QString& price) {
    return !price.isEmpty() && price.at(0) >= QLatin1Char('1') && price.at(0) <= QLatin1Char('9');
}

void onSellClicked(Form1& form, records::Module1& module) {
    form.browsePanel().promptLabel()->SetCaption(QStringLiteral("Save Price"));
    const int index = form.browsePanel().resultList()->ListIndex();
    if (index == -1) {
        form.browsePanel().promptLabel()->SetCaption(QString::fromLatin1(core::text::ChooseFirst));
        return;
    }
    if (!PriceAccepted(form.browsePanel().priceBox()->Text())) {
        form.browsePanel().promptLabel()->SetCaption(
            QStringLiteral("Please Input Price Or Number!!!"));
        return;
    }
    if (!SellOrDelete(form, module, index, SaleAction::Sell)) {
        return;
    }
    form.browsePanel().saleStatusLabel()->SetCaption(QStringLiteral("Sell price:$") +
                                                     form.browsePanel().priceBox()->Text());
    form.browsePanel().sellButton()->setEnabled(false);
    form.browsePanel().deleteButton()->setEnabled(false);
}

void onDeleteClicked(Form1& form, records::Module1& module) {
    form.browsePanel().promptLabel()->SetCaption(QStringLiteral("Delete Mode"));
    const int index = form.browsePanel().resultList()->ListIndex();
    if (index == -1) {
        form.browsePanel().promptLabel()->SetCaption(QString::fromLatin1(core::text::ChooseFirst));
        return;
    }
    if (form.MsgBox(QStringLiteral("Ary you sure to delete?"), Buttons::YesNoCancel) !=
        Answer::Yes) {
        return;
    }
    if (!SellOrDelete(form, module, index, SaleAction::Delete)) {
        return;
    }
    form.browsePanel().deleteButton()->setEnabled(false);
    form.browsePanel().sellButton()->setEnabled(false);
    form.browsePanel().emptyReport();
}

void onCancelClicked(Form1& form) {
    form.browsePanel().clear();
}

bool SellOrDelete(Form1& form, records::Module1& module, int index, SaleAction action) {
    DogTable table;
    records::OpenDogTable(table, form.App.Path);
    // The dog must still be the one listed, and still as its report showed it: another till
    // may have sold, changed or deleted it since.
    if (!records::MoveToListedEntry(table, module, index) ||
        !records::StillAsReported(table, module)) {
        records::CloseDogTable(table);
        form.browsePanel().promptLabel()->SetCaption(QString::fromLatin1(core::text::DataChanged));
        return false;
    }
    try {
        if (action == SaleAction::Sell) {
            table.SetField(records::SaleColumn, form.browsePanel().priceBox()->Text());
            table.Update();
            records::NoteReportedSale(table, module);
        } else {
            const QString fileNumber = table.FieldText(records::FileNumberColumn);
            // The deleted row is kept with the moment of deletion by the window's clock.
            Clock& clock = *form.services().clock;
            const QDate today = clock.Date();
            table.Delete(QDateTime(today, clock.Time()));
            // Said once the row is really gone, so a failed deletion is never reported as done.
            form.browsePanel().promptLabel()->SetCaption(QStringLiteral("File:") + fileNumber +
                                                         QStringLiteral("Have Delete!!!"));
        }
    } catch (const core::Failure& failure) {
        if (failure.number() != core::err::RowChanged &&
            failure.number() != core::err::NoCurrentRow) {
            throw;
        }
        // Another till rewrote or removed the dog between reading it and writing it: nothing
        // was written.
        records::CloseDogTable(table);
        form.browsePanel().promptLabel()->SetCaption(QString::fromLatin1(core::text::DataChanged));
        return false;
    }
    records::CloseDogTable(table);
    return true;
}

void Connect(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.browsePanel().okButton(), &CommandButton::clicked, [f] { onOkClicked(*f); });
    form.On(form.browsePanel().sellButton(), &CommandButton::clicked,
            [f, m] { onSellClicked(*f, *m); });
    form.On(form.browsePanel().deleteButton(), &CommandButton::clicked,
            [f, m] { onDeleteClicked(*f, *m); });
    form.On(form.browsePanel().cancelButton(), &CommandButton::clicked,
            [f] { onCancelClicked(*f); });
}

} // namespace sale
