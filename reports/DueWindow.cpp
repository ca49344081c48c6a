#include "reports/DueWindow.h"

#include "app/Form1.h"
#include "details/Details.h"
#include "records/Details.h"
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

// An entry's cells in the order of the headings, its dates written by dateText: the window
// shows them in the locale's form, the CSV file as 2026-03-14.
QStringList cellsOf(const records::DueEntry& e, const QDate& today,
                    QString (*dateText)(const QDate&)) {
    const qint64 overdue = DueWindow::DaysOverdue(e, today);
    return {dateText(e.nextDue),
            overdue > 0 ? QString::number(overdue) : QString(),
            QString::number(e.fileNumber),
            e.name,
            e.breed,
            e.kind,
            e.product,
            dateText(e.given)};
}

} // namespace

DueWindow::DueWindow(Form1& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("VaccinationsDueDialog"));
    setWindowTitle(QCoreApplication::translate("reports", "Vaccinations Due"));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QFormLayout;
    m_within = new QSpinBox(this);
    m_within->setObjectName(QStringLiteral("WithinDays"));
    m_within->setRange(0, MostDaysAhead);
    m_within->setValue(records::DueWithinDays);
    auto* withinLabel =
        new QLabel(QCoreApplication::translate("reports", "Due within (days):"), this);
    withinLabel->setBuddy(m_within);
    choice->addRow(withinLabel, m_within);
    layout->addLayout(choice);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Count"));
    layout->addWidget(m_heading);
    m_table = new QTableWidget(0, int(Headings().size()), this);
    m_table->setObjectName(QStringLiteral("Due"));
    m_table->setHorizontalHeaderLabels(Headings());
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
    connect(m_within, &QSpinBox::valueChanged, this, [this] { m_form.Run([this] { refresh(); }); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { m_form.Run([this, row] { showDog(row); }); });
    refresh();
    resize(toolkit::SizeShowing(this, QSize(760, 480), m_table));
    toolkit::KeepSize(this, form.services().windowPlaces, QStringLiteral("due"));
}

const QStringList& DueWindow::Headings() {
    static const QStringList headings{QCoreApplication::translate("reports", "Next due"),
                                      QCoreApplication::translate("reports", "Days overdue"),
                                      QCoreApplication::translate("reports", "File No."),
                                      QCoreApplication::translate("reports", "Name"),
                                      QCoreApplication::translate("reports", "Breed"),
                                      QCoreApplication::translate("reports", "Kind"),
                                      QCoreApplication::translate("reports", "Product"),
                                      QCoreApplication::translate("reports", "Given on")};
    return headings;
}

qint64 DueWindow::DaysOverdue(const records::DueEntry& entry, const QDate& today) {
    return entry.nextDue.isValid() && entry.nextDue < today ? entry.nextDue.daysTo(today) : 0;
}

void DueWindow::refresh() {
    m_today = m_form.services().clock->Date();
    m_entries = records::ReadVaccinationsDue(m_form.App.Path, m_today, m_within->value());
    const QString last = records::ShortDateText(m_today.addDays(m_within->value()));
    m_heading->setText(
        m_entries.empty()
            ? QCoreApplication::translate("reports", "No dog in stock has a treatment due by %1.")
                  .arg(last)
            : QCoreApplication::translate("reports", "Due by %1 or past: %2")
                  .arg(last)
                  .arg(m_entries.size()));
    m_table->clearContents();
    m_table->setRowCount(int(m_entries.size()));
    for (int r = 0; r < int(m_entries.size()); ++r) {
        const records::DueEntry& e = m_entries[size_t(r)];
        const qint64 overdue = DaysOverdue(e, m_today);
        const QStringList cells = cellsOf(e, m_today, records::ShortDateText);
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 1) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (overdue > 0) {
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

QList<QStringList> DueWindow::csvRows() const {
    QList<QStringList> rows{Headings()};
    for (const records::DueEntry& e : m_entries) {
        rows << cellsOf(e, m_today, records::StoredDate);
    }
    return rows;
}

void DueWindow::print() {
    PrintChosen(
        m_form, this, windowTitle(),
        {QCoreApplication::translate("reports", "As of: ") + records::ShortDateText(m_today),
         m_heading->text()},
        {TableOf(*m_table, QString())}, false);
}

void DueWindow::exportCsv() {
    ExportChosen(m_form, this, QCoreApplication::translate("reports", "Export CSV"),
                 QStringLiteral("vaccinations-due-%1").arg(m_today.toString(Qt::ISODate)),
                 csvRows());
}

void DueWindow::showDog(int row) {
    if (row < 0 || row >= int(m_entries.size())) {
        return;
    }
    details::ShowDetailsOf(m_form, m_entries[size_t(row)].fileNumber, details::HealthTab);
    // Its entries may have been changed there.
    refresh();
}

void onVaccinationsDueChosen(Form1& form) {
    DueWindow window(form, &form);
    window.exec();
}

} // namespace reports
