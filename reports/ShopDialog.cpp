/*
 * Builds the shop-details form from a records::ShopDetails and hands the edited values back
 * through shop(). onShopDetailsChosen joins the two: it reads the details from the data folder,
 * runs the dialog modally, and saves what shop() returns only when the dialog is accepted. The
 * stored currency is kept from construction so that shop() can tell a default symbol left
 * untouched from one the assistant chose.
 */
#include "reports/ShopDialog.h"

#include "app/Form1.h"
#include "core/Amount.h"
#include "toolkit/WindowSize.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// Puts field on a new form row under a label made its buddy, so the caption is tied to the field
// it names. It returns field with its own type, so each member can be assigned straight from the
// call.
template <typename Field> Field* row(QFormLayout* form, const QString& caption, Field* field) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    form->addRow(label, field);
    return field;
}

} // namespace

ShopDialog::ShopDialog(const records::ShopDetails& shop, QWidget* parent)
    : QDialog(parent), m_storedCurrency(shop.currency) {
    setObjectName(QStringLiteral("ShopDetailsDialog"));
    setWindowTitle(QCoreApplication::translate("reports", "Shop Details"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_name =
        row(form, QCoreApplication::translate("reports", "Shop name:"), new QLineEdit(shop.name));
    m_address =
        row(form, QCoreApplication::translate("reports", "Address:"), new QLineEdit(shop.address));
    m_phone =
        row(form, QCoreApplication::translate("reports", "Phone:"), new QLineEdit(shop.phone));
    m_licence = row(form, QCoreApplication::translate("reports", "Licence number:"),
                    new QLineEdit(shop.licence));
    m_footer = row(form, QCoreApplication::translate("reports", "Sale document footer:"),
                   new QPlainTextEdit(shop.footer));
    // For an empty stored symbol the field starts at CurrencySymbol of an empty string, the same
    // text the placeholder shows once the field is emptied.
    m_currency = row(form, QCoreApplication::translate("reports", "Currency symbol:"),
                     new QLineEdit(core::CurrencySymbol(shop.currency)));
    m_currency->setObjectName(QStringLiteral("Currency"));
    m_currency->setPlaceholderText(core::CurrencySymbol(QString()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("reports", "OK"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("reports", "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

records::ShopDetails ShopDialog::shop() const {
    QString currency = m_currency->text().trimmed();
    // This applies only while the register holds no symbol. Text equal to the default symbol then
    // counts as untouched and is stored empty, and emptied text is already empty after trimming.
    // Once a symbol is stored, typing the default keeps it stored.
    if (m_storedCurrency.isEmpty() && currency == core::CurrencySymbol(QString())) {
        currency.clear();
    }
    return {m_name->text().trimmed(),          m_address->text().trimmed(),
            m_phone->text().trimmed(),         m_licence->text().trimmed(),
            m_footer->toPlainText().trimmed(), currency};
}

void onShopDetailsChosen(Form1& form) {
    ShopDialog dialog(records::ReadShopDetails(form.App.DataFolder), &form);
    toolkit::KeepSize(&dialog, form.services().windowPlaces, QStringLiteral("shop"));
    // Cancel, or closing the window, returns without writing anything.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    records::SaveShopDetails(form.App.DataFolder, dialog.shop());
}

} // namespace reports
