/*
 * Shows the sales register between two dates in a dialog. Each date change runs refresh, which
 * reads the rows and the shop's currency from the data folder, rebuilds m_report inside a model
 * reset, then sizes the columns and the count and unread labels. RowsModel reads m_report by
 * reference and makes each cell's text only when the view asks for it. For that reason the report
 * is replaced only between beginResetModel and endResetModel. Print and export hand m_report's
 * printout and CSV rows to the ReportOutput helpers.
 */
#include "reports/SalesRegisterWindow.h"

#include "app/Form1.h"
#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/SalesRegister.h"
#include "reports/ReportOutput.h"
#include "toolkit/WindowSize.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace reports {

namespace {

// The names: they share the width the other columns leave.
bool sharesTheWidth(int column) {
    // Both the constructor and refresh use this, so the stretched columns are never resized to
    // their contents.
    return column == 1 || column == 2 || column == 5 || column == 9;
}

// Builds a calendar-popup date field in the short date format, labels it through a buddy label and
// adds it as a row of form. The object name lets the field be found by name.
QDateEdit* dateField(QWidget* parent, QFormLayout* form, const char* name, const QString& caption,
                     const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(core::ShortDateFormat());
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

// The rows of the window's report, their texts made as they come into view: a year of a large
// shop is tens of thousands of rows.
class RowsModel : public QAbstractTableModel {
public:
    RowsModel(const reporting::SalesRegisterReport& report, QObject* parent)
        : QAbstractTableModel(parent), m_report(report) {}

    // The report is made anew by make.
    void reset(const std::function<void()>& make) {
        beginResetModel();
        make();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        // A flat table: only the invisible root has rows, and any valid parent has none.
        return parent.isValid() ? 0 : int(m_report.rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(reporting::SalesRegisterReport::Headings().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rejects any index past the current rows, so the view is never handed a stale row.
        if (!index.isValid() || size_t(index.row()) >= m_report.rows.size()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_report.cell(size_t(index.row()), index.column());
        }
        // Columns 0, 7 and 11 are right-aligned. The sizing samples in the constructor give a file
        // number and two amounts for them.
        if (role == Qt::TextAlignmentRole &&
            (index.column() == 0 || index.column() == 7 || index.column() == 11)) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // QStringList::value gives an empty string for a section past the headings.
            return reporting::SalesRegisterReport::Headings().value(section);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // This refers to the window's m_report. The model is a child of the window, so it never
    // outlives the report it reads.
    const reporting::SalesRegisterReport& m_report;
};

} // namespace

SalesRegisterWindow::SalesRegisterWindow(Form1& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("SalesRegisterDialog"));
    setWindowTitle(QCoreApplication::translate("reports", reporting::SalesRegisterReport::Title));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    const QDate today = form.services().clock->Date();
    // The period starts as the current month. For a today of 14 March, From is 1 March and To is 1
    // April minus one day, that is 31 March.
    const QDate first(today.year(), today.month(), 1);
    m_from =
        dateField(this, fields, "From", QCoreApplication::translate("reports", "From:"), first);
    m_to = dateField(this, fields, "To", QCoreApplication::translate("reports", "To:"),
                     first.addMonths(1).addDays(-1));
    layout->addLayout(fields);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Count"));
    layout->addWidget(m_count);
    m_unread = new QLabel(this);
    m_unread->setObjectName(QStringLiteral("Unread"));
    m_unread->setWordWrap(true);
    layout->addWidget(m_unread);
    // m_report is a member and is built before this body runs, so the model's reference is valid
    // from the start.
    m_model = new RowsModel(m_report, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Rows"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Every row as high as one line, so the view never measures them all.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < m_model->columnCount({}); ++c) {
        if (sharesTheWidth(c)) {
            m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    layout->addWidget(m_table);
    layout->addWidget(OutputButtons(
        m_form, this, [this] { print(); }, [this] { exportCsv(); }));
    for (QDateEdit* edit : {m_from, m_to}) {
        // The refresh runs through Form1::Run, so a failed read is reported there rather than
        // escaping the signal.
        connect(edit, &QDateEdit::dateChanged, this, [this] { m_form.Run([this] { refresh(); }); });
    }
    // The first refresh comes before sizing, so the amount sample below is formatted in the
    // currency the register supplies.
    refresh();
    // Wide enough for the period's rows, or for typical ones when it has none.
    const QString date = core::ShortDateText(QDate(2026, 12, 28));
    const QString amount = core::MoneyText(9999.99, m_report.currency);
    // The size is measured from sample texts for the columns in order, with 1100 by 600 as the
    // given default size.
    resize(toolkit::SizeShowing(
        this, QSize(1100, 600), m_table,
        {QStringLiteral("99999"), QStringLiteral("Bartholomew"),
         QStringLiteral("Labrador Retriever"), QString::fromLatin1(records::Female),
         QStringLiteral("900000000000000"), QStringLiteral("Meadowbank Kennels"), date, amount,
         date, QStringLiteral("Margaret Thompson"), QStringLiteral("01225 000111"), amount,
         QCoreApplication::translate("reports", "Deleted ") + date}));
    // Keeps the window's size among the window places under "salesregister".
    toolkit::KeepSize(this, form.services().windowPlaces, QStringLiteral("salesregister"));
}

void SalesRegisterWindow::refresh() {
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    // The shop's currency comes with the rows, from the same state of the register.
    QString currency;
    // The rows and the currency come from one read, so the amounts and their currency match.
    std::vector<records::SalesRegisterRow> rows =
        records::ReadSalesRegister(m_form.App.DataFolder, from, to, &currency);
    // m_model is always the RowsModel made in the constructor. m_report is swapped inside the
    // reset so the view never reads it half replaced.
    static_cast<RowsModel*>(m_model)->reset([&] {
        m_report = reporting::MakeSalesRegisterReport(from, to, std::move(rows), currency);
    });
    // Columns as wide as the rows in view need; the names share the rest.
    for (int c = 0; c < m_model->columnCount({}); ++c) {
        if (!sharesTheWidth(c)) {
            m_table->resizeColumnToContents(c);
        }
    }
    m_count->setText(m_report.count);
    m_unread->setText(m_report.unread);
    // The unread note takes space only when the report has one.
    m_unread->setVisible(!m_report.unread.isEmpty());
}

void SalesRegisterWindow::setPeriod(const QDate& from, const QDate& to) {
    for (QDateEdit* edit : {m_from, m_to}) {
        // With signals blocked, setting both dates runs none of the dateChanged refreshes. The
        // period is read once, by the refresh at the end.
        edit->blockSignals(true);
    }
    m_from->setDate(from);
    m_to->setDate(to);
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->blockSignals(false);
    }
    refresh();
}

void SalesRegisterWindow::print() {
    // A cancelled print dialog returns false, and there is nothing more to do for it.
    PrintChosen(m_form, this, m_report.printout());
}

void SalesRegisterWindow::exportCsv() {
    ExportChosen(m_form, this, QCoreApplication::translate("reports", "Export CSV"),
                 m_report.csvName(), m_report.csvRows());
}

void onSalesRegisterChosen(Form1& form) {
    // The window is modal and lives on the stack, so it is destroyed when exec returns.
    SalesRegisterWindow window(form, &form);
    window.exec();
}

} // namespace reports
