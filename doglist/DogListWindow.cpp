/*
 * Shows a searchable, sortable list of dogs from the register with totals, and turns a chosen row
 * into requests that other code handles. DogListModel holds a records::ListQuery and asks
 * records::DogList first for a summary (count, totals, currency), then for rows a page at a time
 * as the view scrolls; sorting rewrites the query and reads again. DogListWindow builds the search
 * box, show box, table and footer, copies the boxes into the query on each change through reread,
 * and refreshes the footer from the model's summary afterwards. Row requests leave the window only
 * as signals carrying a file number and a name.
 */
#include "doglist/DogListWindow.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "toolkit/WindowSize.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace doglist {

using records::ListColumn;

namespace {

// The register's names of the list's columns, as the translations know them: a column is
// headed by its name in the language shown.
[[maybe_unused]] const char* const ColumnNames[] = {
    QT_TRANSLATE_NOOP("doglist", "File No."), QT_TRANSLATE_NOOP("doglist", "Name"),
    QT_TRANSLATE_NOOP("doglist", "Breed"),    QT_TRANSLATE_NOOP("doglist", "Sex"),
    QT_TRANSLATE_NOOP("doglist", "Born"),     QT_TRANSLATE_NOOP("doglist", "Microchip"),
    QT_TRANSLATE_NOOP("doglist", "Status"),   QT_TRANSLATE_NOOP("doglist", "Cost"),
    QT_TRANSLATE_NOOP("doglist", "Price"),    QT_TRANSLATE_NOOP("doglist", "Asking price"),
    QT_TRANSLATE_NOOP("doglist", "Entered"),  QT_TRANSLATE_NOOP("doglist", "Sold on"),
    QT_TRANSLATE_NOOP("doglist", "Supplier"), QT_TRANSLATE_NOOP("doglist", "Buyer")};

} // namespace

// The model owns its records::DogList. onFailure receives the failures of fetchMore and sort,
// which are reached from the view and the header, so neither throws to its caller.
DogListModel::DogListModel(const QString& dataFolder,
                           std::function<void(const std::exception&)> onFailure, QObject* parent)
    : QAbstractTableModel(parent), m_list(std::make_unique<records::DogList>(dataFolder)),
      m_onFailure(std::move(onFailure)) {}

DogListModel::~DogListModel() = default;

void DogListModel::setQuery(const records::ListQuery& query) {
    m_query = query;
    refresh();
}

void DogListModel::refresh() {
    // The reset spans the clearing and both reads, so the view never sees rows of the old query
    // beside a new summary. If a read throws, the reset is still ended before the failure goes on,
    // and no rows are shown.
    beginResetModel();
    m_rows.clear();
    m_summary = records::ListSummary();
    try {
        m_summary = m_list->summary(m_query);
        // Nothing counted, nothing to read: a search that finds no dog costs one statement.
        if (m_summary.dogs > 0) {
            // Only the first page is read here: with 450 dogs counted, 200 rows load now, and the
            // view's fetchMore calls bring 200 and then 50 more.
            m_rows = m_list->rows(m_query, 0, PageSize);
        }
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

const records::ListRow* DogListModel::rowAt(int row) const {
    // Null for a negative row, as an invalid current index gives, or for a row not loaded; callers
    // take null as no dog chosen.
    return row >= 0 && std::size_t(row) < m_rows.size() ? &m_rows[std::size_t(row)] : nullptr;
}

int DogListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : records::ListColumnCount;
}

QVariant DogListModel::data(const QModelIndex& index, int role) const {
    const records::ListRow* row = rowAt(index.row());
    // Only display text and alignment are given. The file number and the three amount columns are
    // right-aligned; other roles and columns take the view's defaults.
    if (!row || role != Qt::DisplayRole) {
        if (row && role == Qt::TextAlignmentRole) {
            switch (ListColumn(index.column())) {
            case ListColumn::FileNumber:
            case ListColumn::Cost:
            case ListColumn::Price:
            case ListColumn::AskingPrice:
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            default:
                break;
            }
        }
        return QVariant();
    }
    switch (ListColumn(index.column())) {
    case ListColumn::FileNumber:
        return QString::number(row->fileNumber);
    case ListColumn::Name:
        return row->name;
    case ListColumn::Breed:
        return row->breed;
    case ListColumn::Sex:
        return row->sex;
    case ListColumn::Born:
        return core::ShortDateText(row->born);
    case ListColumn::Microchip:
        return row->microchip;
    case ListColumn::Status:
        return row->sold ? QCoreApplication::translate("doglist", "Sold")
                         : QCoreApplication::translate("doglist", "In stock");
    // Amounts in the shop's currency; a text that is no amount as typed.
    case ListColumn::Cost:
        return core::MoneyText(row->cost, currency());
    case ListColumn::Price:
        return core::MoneyText(row->price, currency());
    case ListColumn::AskingPrice:
        return core::MoneyText(row->askingPrice, currency());
    case ListColumn::Entered:
        return core::ShortDateText(row->entered);
    case ListColumn::SoldOn:
        // The sale time is a date and time, invalid for a dog not sold, which leaves the cell
        // empty.
        return row->soldOn.isValid() ? core::ShortDateText(row->soldOn.date()) : QString();
    case ListColumn::Supplier:
        return row->supplier;
    case ListColumn::Buyer:
        return row->buyer;
    }
    return QVariant();
}

QVariant DogListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // The register's name of the column is translated in the same "doglist" context the names
        // are marked in above; a section with no name gives an empty header.
        return QCoreApplication::translate(
            "doglist", records::ListColumnNames().value(section).toUtf8().constData());
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DogListModel::canFetchMore(const QModelIndex& parent) const {
    // More can be fetched while fewer rows are loaded than the summary counted.
    return !parent.isValid() && qint64(m_rows.size()) < m_summary.dogs;
}

void DogListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    try {
        // The next page starts where the loaded rows end, as an offset into the same query and
        // order.
        std::vector<records::ListRow> more = m_list->rows(m_query, qint64(m_rows.size()), PageSize);
        if (more.empty()) {
            m_summary.dogs = qint64(m_rows.size()); // fewer than counted: another till deleted
            return;
        }
        // The new rows are announced by position: with 200 loaded and 150 read, rows 200 to 349
        // are inserted.
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + more.size()) - 1);
        for (records::ListRow& row : more) {
            m_rows.push_back(std::move(row));
        }
        endInsertRows();
    } catch (const std::exception& e) {
        // Lowering the count to what is loaded stops canFetchMore, so the view does not ask again
        // after a failure. The failure is reported rather than thrown because the view makes this
        // call.
        m_summary.dogs = qint64(m_rows.size());
        m_onFailure(e);
    }
}

bool DogListModel::Sortable(int column) {
    // Asking prices are kept as typed, with no number beside them to sort by.
    return column >= 0 && column < records::ListColumnCount &&
           ListColumn(column) != ListColumn::AskingPrice;
}

void DogListModel::sort(int column, Qt::SortOrder order) {
    // Sorting is done by the register, not on the loaded rows. Only one or a few pages are held,
    // so the column and direction go into the query and the list is read again from its first
    // page.
    if (!Sortable(column)) {
        return;
    }
    m_query.sortBy = ListColumn(column);
    m_query.descending = order == Qt::DescendingOrder;
    try {
        refresh();
    } catch (const std::exception& e) {
        m_onFailure(e);
    }
}

DogListWindow::DogListWindow(const QString& dataFolder,
                             std::function<void(const std::exception&)> onFailure, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    // The object name is how onDogListChosen finds this window again.
    setObjectName(QStringLiteral("DogList"));
    setWindowTitle(QCoreApplication::translate("doglist", "Dog List"));
    m_model = new DogListModel(dataFolder, onFailure, this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchBox"));
    m_show = new QComboBox(this);
    m_show->setObjectName(QStringLiteral("showBox"));
    // The chosen index is cast straight to records::Shown in reread, so these items must stay in
    // that enum's order.
    m_show->addItems({QCoreApplication::translate("doglist", "In stock"),
                      QCoreApplication::translate("doglist", "Sold"),
                      QCoreApplication::translate("doglist", "All")});
    m_refresh = new QPushButton(QCoreApplication::translate("doglist", "Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));

    auto* top = new QHBoxLayout;
    auto* searchCaption = new QLabel(QCoreApplication::translate("doglist", "Search:"), this);
    searchCaption->setBuddy(m_search);
    auto* showCaption = new QLabel(QCoreApplication::translate("doglist", "Show:"), this);
    showCaption->setBuddy(m_show);
    top->addWidget(searchCaption);
    top->addWidget(m_search, 1);
    top->addWidget(showCaption);
    top->addWidget(m_show);
    top->addWidget(m_refresh);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("dogTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    // Set before the sortIndicatorChanged connection below is made, so this first indicator causes
    // no read.
    m_table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_table->horizontalHeader()->setSectionsClickable(true);
    // The names share the width the other columns, as wide as they need, leave; so does the
    // asking price, which a list of the dogs sold leaves empty.
    for (int c = 0; c < records::ListColumnCount; ++c) {
        switch (ListColumn(c)) {
        case ListColumn::AskingPrice:
        case ListColumn::Name:
        case ListColumn::Breed:
        case ListColumn::Supplier:
        case ListColumn::Buyer:
            m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
            break;
        default:
            m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
            break;
        }
    }
    // The row's context menu: the row under the pointer is the current one when it opens.
    m_detailsAction =
        new QAction(QCoreApplication::translate("doglist", "Dog Details..."), m_table);
    m_detailsAction->setObjectName(QStringLiteral("detailsAction"));
    m_table->addAction(m_detailsAction);
    m_printSheetAction =
        new QAction(QCoreApplication::translate("doglist", "Print Dog Sheet..."), m_table);
    m_printSheetAction->setObjectName(QStringLiteral("printSheetAction"));
    m_table->addAction(m_printSheetAction);
    m_printCageCardAction =
        new QAction(QCoreApplication::translate("doglist", "Print Cage Card..."), m_table);
    m_printCageCardAction->setObjectName(QStringLiteral("printCageCardAction"));
    m_table->addAction(m_printCageCardAction);
    m_saleDocumentAction =
        new QAction(QCoreApplication::translate("doglist", "Sale Document..."), m_table);
    m_saleDocumentAction->setObjectName(QStringLiteral("saleDocumentAction"));
    m_table->addAction(m_saleDocumentAction);
    // With this policy, the table's context menu lists the actions added to it above.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Both filters feed eventFilter: Down in the search box and Enter in the table.
    m_table->installEventFilter(this);
    m_search->installEventFilter(this);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("countLabel"));
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("valueLabel"));
    m_askingValue = new QLabel(this);
    m_askingValue->setObjectName(QStringLiteral("askingValueLabel"));
    auto* footer = new QHBoxLayout;
    footer->addWidget(m_count);
    footer->addStretch(1);
    footer->addWidget(m_value);
    footer->addWidget(m_askingValue);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(footer);
    // The rows are read once the window is open: it opens wide enough for a typical row.
    const QString date = core::ShortDateText(QDate(2026, 12, 28));
    const QString amount = core::MoneyText(9999.99, QString());
    resize(toolkit::SizeShowing(
        this, QSize(1000, 500), m_table,
        {QStringLiteral("99999"), QStringLiteral("Bartholomew"),
         QStringLiteral("Labrador Retriever"), QString::fromLatin1(records::Female), date,
         QStringLiteral("900000000000000"), QCoreApplication::translate("doglist", "In stock"),
         amount, amount, amount, date, date, QStringLiteral("Meadowbank Kennels"),
         QStringLiteral("Margaret Thompson")}));

    // Each reread started from a box or the button catches its failure and passes it to onFailure,
    // so nothing is thrown out of a signal.
    const auto reread = [this, onFailure] {
        try {
            this->reread();
        } catch (const std::exception& e) {
            onFailure(e);
        }
    };
    // Every change of the search text reads the list again, so typing runs a summary and a first
    // page for each keystroke.
    connect(m_search, &QLineEdit::textChanged, this, reread);
    connect(m_show, &QComboBox::currentIndexChanged, this, reread);
    connect(m_refresh, &QPushButton::clicked, this, reread);
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // Clicking the asking price header moves the indicator before this runs. The
                // indicator is put back to the query's column and direction with the header's
                // signals blocked, so putting it back does not call this handler again.
                if (!DogListModel::Sortable(column)) {
                    // The list stays sorted as it was, and its header says so.
                    const records::ListQuery& query = m_model->query();
                    const QSignalBlocker quiet(m_table->horizontalHeader());
                    m_table->horizontalHeader()->setSortIndicator(
                        int(query.sortBy),
                        query.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
                    return;
                }
                // The footer follows the sort because sorting reads the summary again too.
                m_model->sort(column, order);
                updateFooter();
            });
    connect(m_table, &QTableView::doubleClicked, this, &DogListWindow::rowChosen);
    connect(m_detailsAction, &QAction::triggered, this, [this] {
        // Requests carry the file number and name of the current row; with no current index, or a
        // row not loaded, nothing is emitted.
        if (const records::ListRow* row = m_model->rowAt(m_table->currentIndex().row())) {
            emit showDetails(row->fileNumber, row->name);
        }
    });
    connect(m_printSheetAction, &QAction::triggered, this, [this] {
        if (const records::ListRow* row = currentRow()) {
            emit printSheet(row->fileNumber, row->name);
        }
    });
    connect(m_printCageCardAction, &QAction::triggered, this, [this] {
        if (const records::ListRow* row = currentRow()) {
            emit printCageCard(row->fileNumber, row->name);
        }
    });
    connect(m_saleDocumentAction, &QAction::triggered, this, [this] {
        // Checked again when triggered, not only by hiding the action, so an unsold dog never
        // emits saleDocument.
        if (const records::ListRow* row = currentRow(); row && row->sold) {
            emit saleDocument(row->fileNumber, row->name);
        }
    });
    // The sale document only for a sold dog: the menu offers what the current row has.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DogListWindow::offerRowActions);
    // A reset clears the current index, so the sale document action is hidden again until a sold
    // row is current.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DogListWindow::offerRowActions);
    // No row is current at first, so the action starts hidden.
    offerRowActions();
}

DogListWindow::~DogListWindow() = default;

void DogListWindow::reread() {
    // The sort column and direction are kept from the current query; only the search text and the
    // show choice are replaced. setQuery throws when the register cannot be read, and the lambdas
    // in the constructor catch this.
    records::ListQuery query = m_model->query();
    query.search = m_search->text();
    query.shown = records::Shown(m_show->currentIndex());
    m_model->setQuery(query);
    updateFooter();
}

void DogListWindow::updateFooter() {
    const records::ListSummary& summary = m_model->summary();
    // The count is the summary's total for the query, not the rows loaded so far: a list of 450
    // dogs says 450 while 200 are shown.
    m_count->setText(QCoreApplication::translate("doglist", "%1 dogs").arg(summary.dogs));
    QString value = QCoreApplication::translate("doglist", "stock value %1")
                        .arg(core::MoneyText(summary.stockValue, m_model->currency()));
    // The notes appear only when their counts are above zero, so a list whose costs all read as
    // amounts shows just the total.
    if (summary.unreadableCosts > 0) {
        value += QCoreApplication::translate("doglist", " (%1 costs not read as amounts)")
                     .arg(summary.unreadableCosts);
    }
    m_value->setText(value);
    QString asking = QCoreApplication::translate("doglist", "at asking price %1")
                         .arg(core::MoneyText(summary.askingValue, m_model->currency()));
    if (summary.withoutAskingPrice > 0) {
        asking += QCoreApplication::translate("doglist", " (%1 without an asking price)")
                      .arg(summary.withoutAskingPrice);
    }
    if (summary.unreadableAskingPrices > 0) {
        asking += QCoreApplication::translate("doglist", " (%1 asking prices not read as amounts)")
                      .arg(summary.unreadableAskingPrices);
    }
    m_askingValue->setText(asking);
}

const records::ListRow* DogListWindow::currentRow() const {
    return m_model->rowAt(m_table->currentIndex().row());
}

void DogListWindow::offerRowActions() {
    const records::ListRow* row = currentRow();
    // Hidden rather than disabled, so the context menu lists the sale document only for a sold
    // dog.
    m_saleDocumentAction->setVisible(row && row->sold);
}

void DogListWindow::rowChosen(const QModelIndex& index) {
    // An invalid index, as Enter gives with no current row, finds no row and emits nothing.
    if (const records::ListRow* row = m_model->rowAt(index.row())) {
        emit showDog(row->fileNumber, row->name);
    }
}

bool DogListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Down from the search box goes on into the table, at its first row.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_model->rowCount() > 0) {
        m_table->setFocus(Qt::TabFocusReason);
        m_table->setCurrentIndex(m_model->index(0, 0));
        // Returning true keeps the key from the search box itself.
        return true;
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter both choose the current row, and the key is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            rowChosen(m_table->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace doglist
