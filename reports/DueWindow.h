#pragma once

#include "records/SalesRegister.h"

#include <QDialog>

class Form1;
class QLabel;
class QTableWidget;

namespace reports {

// "Vaccinations Due...": the dogs in stock with a health entry due within two weeks of today or
// past, soonest first, with the entry's kind and product.
class DueWindow : public QDialog {
public:
    DueWindow(Form1& form, QWidget* parent);
    const std::vector<records::DueEntry>& entries() const { return m_entries; }

private:
    std::vector<records::DueEntry> m_entries;
};

void onVaccinationsDueChosen(Form1& form);

} // namespace reports
