#include "reports/SalesRegisterWindow.h"

#include "app/Form1.h"
#include "core/Amount.h"
#include "records/Details.h"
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

namespace reports {

namespace {

// The names: they share the width the other columns leave.
bool sharesTheWidth(int column) {
    return column == 1 || column == 2 || column == 5 || column == 9;
}

const char* const Title = QT_TRANSLATE_NOOP("reports", "Purchases and Sales Register");

QString csvAmount(const QString& typed) {
    const std::optional<double> amount = core::ReadAmount(typed);
    return amount ? QString::number(*amount, 'f', 2) : typed;
}

QDateEdit* dateField(QWidget* parent, QFormLayout* form, const char* name, const QString& caption,
                     const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(records::ShortDateFormat());
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

// The rows of the window, their texts made as they come into view: a year of a large shop is
// tens of thousands of rows.
class RowsModel : public QAbstractTableModel {
public:
    RowsModel(const std::vector<records::SalesRegisterRow>& rows, const QString& currency,
              QObject* parent)
        : QAbstractTableModel(parent), m_rows(rows), m_currency(currency) {}

    // The rows were read again.
    void reset() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(SalesRegisterWindow::Headings().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || size_t(index.row()) >= m_rows.size()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return SalesRegisterWindow::ShownCell(m_rows[size_t(index.row())], index.column(),
                                                  m_currency);
        }
        if (role == Qt::TextAlignmentRole &&
            (index.column() == 0 || index.column() == 7 || index.column() == 11)) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            return SalesRegisterWindow::Headings().value(section);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const std::vector<records::SalesRegisterRow>& m_rows;
    const QString& m_currency;
};

} // namespace

const QStringList& SalesRegisterWindow::Headings() {
    static const QStringList headings{QCoreApplication::translate("reports", "File No."),
                                      QCoreApplication::translate("reports", "Name"),
                                      QCoreApplication::translate("reports", "Breed"),
                                      QCoreApplication::translate("reports", "Sex"),
                                      QCoreApplication::translate("reports", "Microchip"),
                                      QCoreApplication::translate("reports", "Supplier"),
                                      QCoreApplication::translate("reports", "Acquired on"),
                                      QCoreApplication::translate("reports", "Cost"),
                                      QCoreApplication::translate("reports", "Sold on"),
                                      QCoreApplication::translate("reports", "Buyer"),
                                      QCoreApplication::translate("reports", "Buyer phone"),
                                      QCoreApplication::translate("reports", "Price"),
                                      QCoreApplication::translate("reports", "Deleted")};
    return headings;
}

SalesRegisterWindow::SalesRegisterWindow(Form1& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("SalesRegisterDialog"));
    setWindowTitle(QCoreApplication::translate("reports", Title));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    const QDate today = form.services().clock->Date();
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
    m_model = new RowsModel(m_rows, m_currency, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Rows"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Every row as high as one line, so the view never measures them all.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < int(Headings().size()); ++c) {
        if (sharesTheWidth(c)) {
            m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    layout->addWidget(m_table);
    layout->addWidget(OutputButtons(
        m_form, this, [this] { print(); }, [this] { exportCsv(); }));
    for (QDateEdit* edit : {m_from, m_to}) {
        connect(edit, &QDateEdit::dateChanged, this, [this] { m_form.Run([this] { refresh(); }); });
    }
    refresh();
    // Wide enough for the period's rows, or for typical ones when it has none.
    const QString date = records::ShortDateText(QDate(2026, 12, 28));
    const QString amount = core::MoneyText(9999.99, m_currency);
    resize(toolkit::SizeShowing(
        this, QSize(1100, 600), m_table,
        {QStringLiteral("99999"), QStringLiteral("Bartholomew"),
         QStringLiteral("Labrador Retriever"), QString::fromLatin1(records::Female),
         QStringLiteral("900000000000000"), QStringLiteral("Meadowbank Kennels"), date, amount,
         date, QStringLiteral("Margaret Thompson"), QStringLiteral("01225 000111"), amount,
         QCoreApplication::translate("reports", "Deleted ") + date}));
    toolkit::KeepSize(this, form.services().windowPlaces, QStringLiteral("salesregister"));
}

void SalesRegisterWindow::refresh() {
    m_rows = records::ReadSalesRegister(m_form.App.Path, m_from->date(), m_to->date(), &m_currency);
    static_cast<RowsModel*>(m_model)->reset();
    // Columns as wide as the rows in view need; the names share the rest.
    for (int c = 0; c < int(Headings().size()); ++c) {
        if (!sharesTheWidth(c)) {
            m_table->resizeColumnToContents(c);
        }
    }
    m_count->setText(
        QCoreApplication::translate("reports", "Dogs acquired or sold: %1").arg(m_rows.size()));
    QStringList unread;
    for (const records::SalesRegisterRow& row : m_rows) {
        if (!row.acquired.isValid()) {
            unread << QCoreApplication::translate("reports", "File_num:%1 date '%2'")
                          .arg(row.fileNumber)
                          .arg(row.unreadDate);
        }
    }
    m_unread->setText(unread.isEmpty() ? QString()
                                       : QCoreApplication::translate(
                                             "reports", "Dates that could not be read (listed in "
                                                        "every period): ") +
                                             unread.join(QStringLiteral(", ")));
    m_unread->setVisible(!unread.isEmpty());
}

void SalesRegisterWindow::setPeriod(const QDate& from, const QDate& to) {
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->blockSignals(true);
    }
    m_from->setDate(from);
    m_to->setDate(to);
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->blockSignals(false);
    }
    refresh();
}

QString SalesRegisterWindow::ShownCell(const records::SalesRegisterRow& row, int column,
                                       const QString& currency) {
    // An amount typed, in the shop's currency when it reads as one.
    const auto shownAmount = [&](const QString& typed) { return core::MoneyText(typed, currency); };
    switch (column) {
    case 0:
        return QString::number(row.fileNumber);
    case 1:
        return row.name;
    case 2:
        return row.breed;
    case 3:
        return row.sex;
    case 4:
        return row.microchip;
    case 5:
        return row.supplier;
    case 6:
        return row.acquired.isValid() ? records::ShortDateText(row.acquired) : row.unreadDate;
    case 7:
        return shownAmount(row.cost);
    case 8:
        return records::ShortDateText(row.soldOn);
    case 9:
        return row.buyer;
    case 10:
        return row.buyerPhone;
    case 11:
        return row.price.isEmpty() ? QString() : shownAmount(row.price);
    case 12:
        // What became of the dog: deleted, or taken back from the sale shown.
        if (row.deletedAt.isValid()) {
            return QCoreApplication::translate("reports", "Deleted ") +
                   records::ShortDateText(row.deletedAt.date());
        }
        return row.returnedOn.isValid()
                   ? QCoreApplication::translate("reports", "Returned %1, %2 refunded")
                         .arg(records::ShortDateText(row.returnedOn), shownAmount(row.refund))
                   : QString();
    default:
        return QString();
    }
}

QList<QStringList> SalesRegisterWindow::shownRows() const {
    QList<QStringList> shown;
    for (const records::SalesRegisterRow& row : m_rows) {
        QStringList cells;
        for (int c = 0; c < int(Headings().size()); ++c) {
            cells << ShownCell(row, c, m_currency);
        }
        shown << cells;
    }
    return shown;
}

QList<QStringList> SalesRegisterWindow::csvRows() const {
    // After the window's columns, the return from the sale listed: its day and the refund.
    QList<QStringList> rows{Headings() +
                            QStringList{QCoreApplication::translate("reports", "Returned on"),
                                        QCoreApplication::translate("reports", "Refund")}};
    for (const records::SalesRegisterRow& row : m_rows) {
        rows << QStringList{
            QString::number(row.fileNumber),
            row.name,
            row.breed,
            row.sex,
            row.microchip,
            row.supplier,
            row.acquired.isValid() ? records::StoredDate(row.acquired) : row.unreadDate,
            csvAmount(row.cost),
            records::StoredDate(row.soldOn),
            row.buyer,
            row.buyerPhone,
            row.price.isEmpty() ? QString() : csvAmount(row.price),
            row.deletedAt.isValid() ? row.deletedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                    : QString(),
            records::StoredDate(row.returnedOn),
            row.returnedOn.isValid() ? csvAmount(row.refund) : QString()};
    }
    return rows;
}

void SalesRegisterWindow::print() {
    const QString period =
        QCoreApplication::translate("reports", "From %1 to %2")
            .arg(records::ShortDateText(m_from->date()), records::ShortDateText(m_to->date()));
    QStringList lines{period, m_count->text()};
    if (!m_unread->text().isEmpty()) {
        lines << m_unread->text();
    }
    PrintChosen(m_form, this, QCoreApplication::translate("reports", Title), lines,
                {ReportTable{QString(), Headings(), shownRows()}}, true);
}

void SalesRegisterWindow::exportCsv() {
    ExportChosen(m_form, this, QCoreApplication::translate("reports", "Export CSV"),
                 QStringLiteral("register-%1-%2")
                     .arg(m_from->date().toString(Qt::ISODate), m_to->date().toString(Qt::ISODate)),
                 csvRows());
}

void onSalesRegisterChosen(Form1& form) {
    SalesRegisterWindow window(form, &form);
    window.exec();
}

} // namespace reports
