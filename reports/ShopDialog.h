#pragma once

#include "records/Shop.h"

#include <QDialog>

class Form1;
class QLineEdit;
class QPlainTextEdit;

namespace reports {

// "Shop Details...": the shop's name, address, phone, licence number and the footer of its sale
// documents, kept in the register so that every till prints the same, and the currency symbol
// amounts are written with: the locale's at first. Left at the locale's symbol (or emptied) while
// the register holds none, the register keeps none, so that every till writes its own locale's.
class ShopDialog : public QDialog {
public:
    ShopDialog(const records::ShopDetails& shop, QWidget* parent);
    records::ShopDetails shop() const;

private:
    QLineEdit* m_name;
    QLineEdit* m_address;
    QLineEdit* m_phone;
    QLineEdit* m_licence;
    QPlainTextEdit* m_footer;
    QLineEdit* m_currency;
    QString m_storedCurrency;
};

// Opens the dialog on the details the register holds and stores them when taken with "OK".
void onShopDetailsChosen(Form1& form);

} // namespace reports
