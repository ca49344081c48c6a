/*
 * Carries out Correct Sale and Take Back on the dog whose report the browse panel shows. Both take
 * the same path. soldDogShown checks that a sold dog is shown, and amountAsked gets an amount that
 * core::ReadAmount accepts. changeShownSale then reopens the dog table, moves to the dog by file
 * number, checks it is unchanged since the report, runs the records call passed in with the
 * clock's current moment, and updates the shown sale. Any refusal leaves the register unwritten.
 */
#include "sale/SaleChange.h"

#include "app/BrowsePanel.h"
#include "app/Form1.h"
#include "app/ShownDog.h"
#include "core/Amount.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogTable.h"
#include "records/Shop.h"

#include <QCoreApplication>
#include <functional>
#include <optional>

using namespace toolkit;
using records::DogTable;

namespace sale {

namespace {

// The sold dog shown, or nullopt once the assistant was told why there is none.
std::optional<app::ShownDog> soldDogShown(Form1& form) {
    const app::ShownDog* shown = form.browsePanel().shownDog();
    if (!shown) {
        form.MsgBox(QCoreApplication::translate("core", core::text::ChooseFirst));
        return std::nullopt;
    }
    // An empty sale column means the dog is unsold.
    if (shown->record[core::SaleColumn].isEmpty()) {
        form.MsgBox(QCoreApplication::translate("sale", "This dog is not sold: there is no sale "
                                                        "to correct or take back."));
        return std::nullopt;
    }
    // Returned as a copy, so the later dialogs work from the record as it was when the action was
    // chosen.
    return *shown;
}

// An amount typed, or nullopt once the assistant was told it is none.
std::optional<QString> amountAsked(Form1& form, const QString& title, const QString& question,
                                   const QString& offered) {
    QString typed;
    // Cancelling the asker returns nullopt without any message.
    if (!form.services().textAsker->AskText(&form, title, question, offered, &typed)) {
        return std::nullopt;
    }
    // The trimmed text is both checked and returned, so "  12 " is written as "12".
    typed = typed.trimmed();
    if (!core::ReadAmount(typed)) {
        form.MsgBox(QCoreApplication::translate("sale", "\"%1\" is not an amount. Nothing was "
                                                        "written.")
                        .arg(typed));
        return std::nullopt;
    }
    return typed;
}

// Writes change on the shown dog while it is still as its report showed it; the report then
// holds the sale column as written. False, with the assistant told, when another till changed
// or removed the dog since.
bool changeShownSale(Form1& form, const app::ShownDog& shown,
                     const std::function<bool(DogTable&, const QDateTime&)>& change) {
    app::BrowsePanel& panel = form.browsePanel();
    app::Listing& listing = panel;
    bool isNumber = false;
    // A file number that does not parse is treated like a dog that has gone: the assistant is told
    // the data changed.
    const qint64 fileNumber = shown.record[core::FileNumberColumn].toLongLong(&isNumber);
    DogTable table;
    records::OpenDogTable(table, form.App.DataFolder);
    // Every refusal closes the table before telling the assistant.
    const auto changed = [&] {
        records::CloseDogTable(table);
        form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return false;
    };
    if (!isNumber || !table.MoveToFileNumber(fileNumber) ||
        !records::StillAsReported(table, shown.record)) {
        return changed();
    }
    Clock& clock = *form.services().clock;
    try {
        // change refuses by returning false, which is handled like a change by another till.
        if (!change(table, QDateTime(clock.Date(), clock.Time()))) {
            return changed();
        }
    } catch (const core::Failure& failure) {
        // Any other failure closes the table and propagates. RowChanged and NoCurrentRow mean
        // another till rewrote or removed the row first.
        if (failure.number() != core::err::RowChanged &&
            failure.number() != core::err::NoCurrentRow) {
            records::CloseDogTable(table);
            throw;
        }
        return changed();
    }
    // Read before closing the table: the sale column as the change left it, for example the
    // corrected price.
    const QString sale = table.FieldText(core::SaleColumn);
    records::CloseDogTable(table);
    listing.noteSale(sale);
    // The status line is set only while a dog is still shown.
    if (const app::ShownDog* now = listing.shownDog()) {
        listing.setSaleStatus(app::SaleStatus(now->record));
    }
    return true;
}

} // namespace

void onCorrectSaleChosen(Form1& form) {
    const std::optional<app::ShownDog> shown = soldDogShown(form);
    if (!shown) {
        return;
    }
    // The stored price is both offered as the default and named in the confirmation prompt.
    const QString old = shown->record[core::SaleColumn];
    const std::optional<QString> price =
        amountAsked(form, QCoreApplication::translate("sale", "Correct Sale"),
                    QCoreApplication::translate("sale", "The price %1 was sold for (stored: %2):")
                        .arg(shown->record[core::NameColumn], old),
                    old);
    if (!price) {
        return;
    }
    if (changeShownSale(form, *shown, [&](DogTable& table, const QDateTime& moment) {
            return records::CorrectSale(table, *price, moment);
        })) {
        form.browsePanel().setPrompt(
            QCoreApplication::translate("sale", "Sale corrected: %1 instead of %2")
                .arg(*price, old));
    }
}

void onTakeBackChosen(Form1& form) {
    const std::optional<app::ShownDog> shown = soldDogShown(form);
    if (!shown) {
        return;
    }
    const QString name = shown->record[core::NameColumn];
    const std::optional<QString> refund =
        amountAsked(form, QCoreApplication::translate("sale", "Take Back"),
                    QCoreApplication::translate("sale", "The amount refunded for %1:").arg(name),
                    shown->record[core::SaleColumn]);
    if (!refund) {
        return;
    }
    // Confirmation comes after the amount so the question can name it; any answer but Yes writes
    // nothing.
    if (form.MsgBox(QCoreApplication::translate("sale", "Take %1 back and refund %2? The dog is "
                                                        "in stock again.")
                        .arg(name, *refund),
                    Buttons::YesNo) != Answer::Yes) {
        return;
    }
    if (changeShownSale(form, *shown, [&](DogTable& table, const QDateTime& moment) {
            return records::TakeBack(table, *refund, moment);
        })) {
        form.browsePanel().setPrompt(
            QCoreApplication::translate("sale", "%1 taken back, %2 refunded").arg(name, *refund));
    }
}

} // namespace sale
