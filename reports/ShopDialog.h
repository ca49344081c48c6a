#pragma once

#include "records/Shop.h"

#include <QDialog>

class Form1;
class QLineEdit;
class QPlainTextEdit;

namespace reports {

// "Shop Details...": the shop's name, address, phone, licence number and the footer of its sale
// documents, kept in the register so that every till prints the same.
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
};

// Opens the dialog on the details the register holds and stores them when taken with "OK".
void onShopDetailsChosen(Form1& form);

} // namespace reports
