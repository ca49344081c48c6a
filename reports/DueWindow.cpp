#include "reports/DueWindow.h"

#include "app/Form1.h"
#include "records/Details.h"
#include "toolkit/WindowSize.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

DueWindow::DueWindow(Form1& form, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VaccinationsDueDialog"));
    setWindowTitle(QStringLiteral("Vaccinations Due"));
    const QDate today = form.services().clock->Date();
    m_entries = records::ReadVaccinationsDue(form.App.Path, today);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        m_entries.empty() ? QStringLiteral("No dog in stock has a treatment due by %1.")
                                .arg(records::ShortDateText(today.addDays(records::DueWithinDays)))
                          : QStringLiteral("Due by %1 or past: %2")
                                .arg(records::ShortDateText(today.addDays(records::DueWithinDays)))
                                .arg(m_entries.size()),
        this);
    heading->setObjectName(QStringLiteral("Count"));
    layout->addWidget(heading);
    const QStringList headings{QStringLiteral("Next due"), QStringLiteral("File No."),
                               QStringLiteral("Name"),     QStringLiteral("Breed"),
                               QStringLiteral("Kind"),     QStringLiteral("Product"),
                               QStringLiteral("Given on")};
    auto* table = new QTableWidget(int(m_entries.size()), int(headings.size()), this);
    table->setObjectName(QStringLiteral("Due"));
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name, the breed and the product share what the dates and numbers leave.
    for (int c : {2, 3, 5}) {
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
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
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(toolkit::SizeShowing(this, QSize(760, 480), table));
    toolkit::KeepSize(this, form.services().windowPlaces, QStringLiteral("due"));
}

void onVaccinationsDueChosen(Form1& form) {
    DueWindow window(form, &form);
    window.exec();
}

} // namespace reports
