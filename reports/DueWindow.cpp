/*
 * A dialog that lists the vaccinations due. The spin box sets how many days ahead to look. Each
 * change reads the entries again and rebuilds m_report, which feeds the heading, the table, the
 * printout and the export, so all four show the last refresh. A double-click opens the dog's
 * health tab and refreshes once that returns. Both actions are passed to m_form.Run.
 */
#include "reports/DueWindow.h"

#include "app/Form1.h"
#include "details/Details.h"
#include "records/SalesRegister.h"
#include "reports/ReportOutput.h"
#include "toolkit/WindowSize.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// The longest look ahead the window offers: a year.
constexpr int MostDaysAhead = 366;

} // namespace

DueWindow::DueWindow(Form1& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("VaccinationsDueDialog"));
    setWindowTitle(QCoreApplication::translate("reports", reporting::DueReport::Title));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QFormLayout;
    m_within = new QSpinBox(this);
    m_within->setObjectName(QStringLiteral("WithinDays"));
    // 0 lists only what is due today or already past.
    m_within->setRange(0, MostDaysAhead);
    // The value is set before valueChanged is connected, so it triggers no refresh; the
    // constructor calls refresh once itself.
    m_within->setValue(records::DueWithinDays);
    auto* withinLabel =
        new QLabel(QCoreApplication::translate("reports", "Due within (days):"), this);
    withinLabel->setBuddy(m_within);
    choice->addRow(withinLabel, m_within);
    layout->addLayout(choice);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Count"));
    layout->addWidget(m_heading);
    const QStringList& headings = reporting::DueReport::Headings();
    m_table = new QTableWidget(0, int(headings.size()), this);
    m_table->setObjectName(QStringLiteral("Due"));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name, the breed and the product share what the dates and numbers leave.
    for (int c : {3, 4, 6}) {
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    layout->addWidget(m_table);
    layout->addWidget(OutputButtons(
        m_form, this, [this] { print(); }, [this] { exportCsv(); }));
    // Every change of the days reads the register again rather than filtering the rows already
    // shown.
    connect(m_within, &QSpinBox::valueChanged, this, [this] { m_form.Run([this] { refresh(); }); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { m_form.Run([this, row] { showDog(row); }); });
    // The table is filled before the resize, so the size can fit its content.
    refresh();
    resize(toolkit::SizeShowing(this, QSize(760, 480), m_table));
    toolkit::KeepSize(this, form.services().windowPlaces, QStringLiteral("due"));
}

void DueWindow::refresh() {
    // Today comes from the services' clock, the same one the report and DaysOverdue are given.
    const QDate today = m_form.services().clock->Date();
    const int within = m_within->value();
    m_report = reporting::MakeDueReport(
        today, within, records::ReadVaccinationsDue(m_form.App.DataFolder, today, within));
    m_heading->setText(m_report.heading);
    m_table->clearContents();
    // Table rows match m_report.entries by index, which the overdue test and showDog rely on.
    m_table->setRowCount(int(m_report.table.rows.size()));
    for (int r = 0; r < int(m_report.table.rows.size()); ++r) {
        const QStringList& cells = m_report.table.rows[r];
        const bool overdue =
            reporting::DueReport::DaysOverdue(m_report.entries[size_t(r)], today) > 0;
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The days-overdue column is right-aligned, like a number.
            if (c == 1) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (overdue) {
                // Past due: in bold red, so it stands out from what is still to come.
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
                item->setForeground(QColor(Qt::red));
            }
            m_table->setItem(r, c, item);
        }
    }
}

void DueWindow::print() {
    PrintChosen(m_form, this, m_report.printout());
}

void DueWindow::exportCsv() {
    ExportChosen(m_form, this, QCoreApplication::translate("reports", "Export CSV"),
                 m_report.csvName(), m_report.csvRows());
}

void DueWindow::showDog(int row) {
    // A row outside the entries, such as one left from a previous listing, does nothing.
    if (row < 0 || row >= int(m_report.entries.size())) {
        return;
    }
    details::ShowDetailsOf(m_form, m_report.entries[size_t(row)].fileNumber, details::HealthTab);
    // Its entries may have been changed there.
    refresh();
}

void onVaccinationsDueChosen(Form1& form) {
    // Modal: the window lives on the stack until exec returns.
    DueWindow window(form, &form);
    window.exec();
}

} // namespace reports
