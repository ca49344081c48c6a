#include "reports/DueWindow.h"

#include "app/Form1.h"
#include "records/Details.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

DueWindow::DueWindow(Form1& form, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VaccinationsDueDialog"));
    setWindowTitle(QCoreApplication::translate("reports", "Vaccinations Due"));
    const QDate today = form.services().clock->Date();
    m_entries = records::ReadVaccinationsDue(form.App.Path, today);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        m_entries.empty()
            ? QCoreApplication::translate("reports", "No dog in stock has a treatment due by %1.")
                  .arg(records::ShortDateText(today.addDays(records::DueWithinDays)))
            : QCoreApplication::translate("reports", "Due by %1 or past: %2")
                  .arg(records::ShortDateText(today.addDays(records::DueWithinDays)))
                  .arg(m_entries.size()),
        this);
    heading->setObjectName(QStringLiteral("Count"));
    layout->addWidget(heading);
    const QStringList headings{QCoreApplication::translate("reports", "Next due"),
                               QCoreApplication::translate("reports", "File No."),
                               QCoreApplication::translate("reports", "Name"),
                               QCoreApplication::translate("reports", "Breed"),
                               QCoreApplication::translate("reports", "Kind"),
                               QCoreApplication::translate("reports", "Product"),
                               QCoreApplication::translate("reports", "Given on")};
    auto* table = new QTableWidget(int(m_entries.size()), int(headings.size()), this);
    table->setObjectName(QStringLiteral("Due"));
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int r = 0; r < int(m_entries.size()); ++r) {
        const records::DueEntry& e = m_entries[size_t(r)];
        const QStringList cells{records::ShortDateText(e.nextDue),
                                QString::number(e.fileNumber),
                                e.name,
                                e.breed,
                                e.kind,
                                e.product,
                                records::ShortDateText(e.given)};
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0 && e.nextDue < today) {
                // Past due: in bold, so it stands out from what is still to come.
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            table->setItem(r, c, item);
        }
    }
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(QCoreApplication::translate("reports", "Close"),
                                     QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

void onVaccinationsDueChosen(Form1& form) {
    DueWindow window(form, &form);
    window.exec();
}

} // namespace reports
