/*
 * Builds the "Import Dogs" window over a CSV file's rows and keeps it in step with the assistant's
 * choices. The constructor reads the bytes once into m_file. Each change of a column's field
 * (chooseField) or of a fill value (fillWith) goes through replan, which asks vault::PlanImport
 * for a new plan with the fields and m_fills. Unless that reading was cancelled, replan stores the
 * plan in m_plan and redraws the column boxes, the preview, the fill controls, the summary and the
 * errors through show. importReady writes m_plan's ready rows and closes the window only when they
 * were stored. Progress dialogs come from the services' shower, or from a Qt one when the services
 * give none.
 */
#include "importer/ImportDialog.h"

#include "core/Columns.h"
#include "csv/RecordColumns.h"
#include "toolkit/Failures.h"
#include "toolkit/WindowSize.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace importer {

namespace {

// At most this many ready rows, and this many rows already in the register, are shown in the
// preview. The plan keeps them all, and importReady writes every row of m_plan.ready, not only the
// ones shown.
constexpr int PreviewRows = 20;

// The preview's last column: the fields filled in for the row.
int filledColumn() {
    // Field columns run from 0 to FieldCount()-1, so this index sits just past them: with 20
    // fields it is column 20 of a 21-column table.
    return vault::FieldCount();
}

} // namespace

ImportDialog::ImportDialog(toolkit::Services& services, QString dataFolder, QByteArray bytes,
                           QWidget* parent)
    : QDialog(parent), m_services(services), m_programFolder(std::move(dataFolder)),
      m_file(csv::Read(bytes)) {
    setObjectName(QStringLiteral("ImportDogs"));
    setWindowTitle(tr("Import Dogs"));
    auto* layout = new QVBoxLayout(this);

    m_columns = new QTableWidget(0, 2, this);
    m_columns->setObjectName(QStringLiteral("ImportColumns"));
    m_columns->setHorizontalHeaderLabels({tr("Column in file"), tr("Field")});
    m_columns->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_columns->horizontalHeader()->setStretchLastSection(true);
    m_columns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_columns);
    layout->addWidget(makeFillBox());

    // The register's columns, then the full record's fields, then what was filled in.
    m_preview = new QTableWidget(0, filledColumn() + 1, this);
    m_preview->setObjectName(QStringLiteral("ImportPreview"));
    QStringList headings;
    for (int c = 0; c < vault::FieldCount(); ++c) {
        headings << vault::FieldName(c);
    }
    headings << tr("Filled in");
    m_preview->setHorizontalHeaderLabels(headings);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every field as wide as its rows need; a file of few fields leaves no gap at the right.
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_preview, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ImportSummary"));
    layout->addWidget(m_summary);
    m_errors = new QListWidget(this);
    m_errors->setObjectName(QStringLiteral("ImportErrors"));
    layout->addWidget(m_errors);

    auto* buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Any std::exception from the import is caught here and shown with "Nothing was imported.".
    // The window stays open, because accept is reached only after a successful write.
    connect(m_import, &QPushButton::clicked, this, [this] {
        try {
            importReady();
        } catch (const std::exception& e) {
            toolkit::ShowFailure(*m_services.messageBoxes, this, e, tr("Nothing was imported."));
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first plan passes no chosen fields. m_planned records whether that reading finished, and
    // onImportChosen opens the window only when it did.
    m_planned = replan({});
    // As wide as the file's columns and its first rows need, within the screen; then as large
    // as it was last left.
    resize(toolkit::SizeShowing(this, toolkit::SizeShowing(this, QSize(900, 640), m_columns),
                                m_preview));
    toolkit::KeepSize(this, m_services.windowPlaces, QStringLiteral("import"));
}

std::unique_ptr<toolkit::Progress> ImportDialog::startProgress(QWidget* owner, const QString& label,
                                                               qint64 total) {
    // A function-local static, used only when the services give no progress shower. It is made on
    // first need and lasts for the rest of the run.
    static toolkit::QtProgressShower qtProgress;
    toolkit::ProgressShower* shower = m_services.progress ? m_services.progress : &qtProgress;
    return shower->Start(owner, label, total);
}

// Starts the progress with a total of 0. PlanImport's callback passes done and total on to the
// progress, and what Step returns goes back to PlanImport. Returns false only when the plan comes
// back without headings for a non-empty file; m_plan and the tables are then left as they were.
bool ImportDialog::replan(const std::vector<int>& fields) {
    const std::unique_ptr<toolkit::Progress> progress =
        startProgress(parentWidget(), tr("Reading the file..."), 0);
    vault::ImportPlan plan =
        vault::PlanImport(m_programFolder, m_file, fields, m_fills,
                          [&](qint64 done, qint64 total) { return progress->Step(done, total); });
    // An empty m_file also gives no headings, yet it is not taken as cancelled: its plan is kept
    // and shown.
    if (plan.headings.isEmpty() && !m_file.empty()) {
        return false; // cancelled
    }
    m_plan = std::move(plan);
    show(m_plan);
    return true;
}

// Gives each heading a combo in which "(not imported)" carries -1 and each field carries its
// index, so findData selects the plan's field for that column. Each combo's lambda captures its
// row i. The replan that chooseField starts then replaces all of these combos.
void ImportDialog::show(const vault::ImportPlan& plan) {
    m_columns->clearContents();
    m_columns->setRowCount(int(plan.headings.size()));
    for (int i = 0; i < plan.headings.size(); ++i) {
        m_columns->setItem(i, 0, new QTableWidgetItem(plan.headings[i]));
        auto* box = new QComboBox(m_columns);
        box->addItem(tr("(not imported)"), -1);
        for (int c = 0; c < vault::FieldCount(); ++c) {
            box->addItem(vault::FieldName(c), c);
        }
        box->setCurrentIndex(box->findData(plan.fields[std::size_t(i)]));
        // activated fires only on the assistant's choice, not on the setCurrentIndex above, so
        // filling the box does not start a replan.
        connect(box, &QComboBox::activated, this,
                [this, i, box] { chooseField(i, box->currentData().toInt()); });
        m_columns->setCellWidget(i, 1, box);
    }
    // The rows to be written, then the rows that are dogs of the register already, greyed,
    // with the dog they are.
    const int shown = int(std::min<std::size_t>(plan.ready.size(), PreviewRows));
    const int alreadyShown = int(std::min<std::size_t>(plan.alreadyInRows.size(), PreviewRows));
    m_preview->clearContents();
    m_preview->setRowCount(shown + alreadyShown);
    // Column 0 holds the file number, blank when it is 0 or less. Columns 1 to ColumnCount-1 come
    // straight from dog.columns. The detail cells start at FirstDetailsField and come from
    // DetailsCells, given an empty DogDetails when the dog has none.
    const auto showDog = [this](int r, const records::NewDog& dog) {
        m_preview->setItem(
            r, 0,
            new QTableWidgetItem(dog.fileNumber > 0 ? QString::number(dog.fileNumber) : QString()));
        for (int c = 1; c < core::ColumnCount; ++c) {
            m_preview->setItem(r, c, new QTableWidgetItem(dog.columns[std::size_t(c)]));
        }
        const QStringList details =
            csv::DetailsCells(dog.details.value_or(records::DogDetails{}), dog.soldAt);
        for (int d = 0; d < details.size(); ++d) {
            m_preview->setItem(r, vault::FirstDetailsField + d, new QTableWidgetItem(details[d]));
        }
    };
    for (int r = 0; r < shown; ++r) {
        showDog(r, plan.ready[std::size_t(r)]);
        // What the file left empty and the window filled in: named in the last column, the
        // cells in italics.
        QStringList filled;
        // readyFilled may be shorter than ready; rows past its end get an empty "Filled in" cell.
        // A field index doubles as the preview column, because the columns follow field order.
        // item returns null for a cell never set, and such a cell is skipped.
        if (std::size_t(r) < plan.readyFilled.size()) {
            for (const int field : plan.readyFilled[std::size_t(r)]) {
                filled << vault::FieldName(field);
                if (QTableWidgetItem* cell = m_preview->item(r, field)) {
                    QFont font = cell->font();
                    font.setItalic(true);
                    cell->setFont(font);
                    cell->setToolTip(tr("Filled in: empty in the file"));
                }
            }
        }
        m_preview->setItem(r, filledColumn(),
                           new QTableWidgetItem(filled.join(QStringLiteral(", "))));
    }
    // Rows already in the register follow the ready ones, at row shown + a. Every cell of such a
    // row, up to and including the last column, takes the palette's disabled text colour: with 3
    // ready and 2 already, rows 3 and 4 are greyed.
    for (int a = 0; a < alreadyShown; ++a) {
        const int r = shown + a;
        const records::NewDog& dog = plan.alreadyInRows[std::size_t(a)];
        showDog(r, dog);
        m_preview->setItem(
            r, filledColumn(),
            new QTableWidgetItem(tr("Already in the register as File_num:%1").arg(dog.fileNumber)));
        for (int c = 0; c <= filledColumn(); ++c) {
            if (QTableWidgetItem* cell = m_preview->item(r, c)) {
                cell->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            }
        }
    }
    showFills(plan);
    m_summary->setText(vault::PlanSummary(plan));
    m_errors->clear();
    m_errors->addItems(plan.errors);
    // Import is enabled only while at least one row is ready to write.
    m_import->setEnabled(!plan.ready.empty());
}

// The box starts hidden and holds only an empty layout. showFills puts the rows of controls into
// it and shows it when the plan has fields to fill.
QGroupBox* ImportDialog::makeFillBox() {
    m_fillBox = new QGroupBox(tr("Fill in what the file leaves empty"), this);
    m_fillBox->setObjectName(QStringLiteral("ImportFills"));
    auto* box = new QVBoxLayout(m_fillBox);
    box->setContentsMargins(4, 4, 4, 4);
    m_fillBox->hide();
    return m_fillBox;
}

// Visibility follows plan.toFill every time, but the controls are rebuilt only when that list of
// fields changes. A control therefore keeps its focus and typed text across replans that leave the
// fields as they were.
void ImportDialog::showFills(const vault::ImportPlan& plan) {
    m_fillBox->setVisible(!plan.toFill.empty());
    // m_fillRows is null before the first build, so the first plan always builds the rows, even
    // when toFill is empty.
    if (plan.toFill == m_fillFields && m_fillRows) {
        return;
    }
    // Made anew: the control that asked for this may still be in its signal, so the old rows
    // go once it has returned.
    if (m_fillRows) {
        m_fillRows->hide();
        m_fillRows->deleteLater();
    }
    // The map is cleared before the rows are made again, since its pointers would refer to the old
    // controls once deleteLater removes them.
    m_fillControls.clear();
    m_fillFields = plan.toFill;
    m_fillRows = new QWidget(m_fillBox);
    auto* rows = new QFormLayout(m_fillRows);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const int field : m_fillFields) {
        const auto chosen = m_fills.find(field);
        const QString value = chosen == m_fills.end() ? QString() : chosen->second;
        const QString name = QStringLiteral("Fill_%1").arg(field);
        QWidget* control = nullptr;
        const QStringList choices = vault::FillChoices(field);
        // A field with choices gets a combo whose first entry, "(leave empty)", carries an empty
        // string. findData returns -1 for a value not among the choices, and max then keeps the
        // box on "(leave empty)".
        if (!choices.isEmpty()) {
            auto* combo = new QComboBox(m_fillRows);
            combo->addItem(tr("(leave empty)"), QString());
            for (const QString& choice : choices) {
                combo->addItem(choice, choice);
            }
            combo->setCurrentIndex(std::max(0, combo->findData(value)));
            connect(combo, &QComboBox::activated, this,
                    [this, field, combo] { fillWith(field, combo->currentData().toString()); });
            control = combo;
        } else {
            auto* edit = new QLineEdit(value, m_fillRows);
            edit->setPlaceholderText(tr("(leave empty)"));
            // The dialog filters this edit's keys, so Enter fills the field instead of pressing
            // the default button. editingFinished fills the field as well when focus leaves. When
            // both fire, the second call finds the value already stored and changes nothing.
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, field, edit] { fillWith(field, edit->text()); });
            control = edit;
        }
        control->setObjectName(name);
        m_fillControls.emplace(field, control);
        auto* caption =
            new QLabel(tr("Fill empty %1 with:").arg(vault::FieldName(field)), m_fillRows);
        caption->setBuddy(control);
        rows->addRow(caption, control);
    }
    m_fillBox->layout()->addWidget(m_fillRows);
}

QWidget* ImportDialog::fillControl(int field) const {
    const auto found = m_fillControls.find(field);
    return found == m_fillControls.end() ? nullptr : found->second;
}

// Trims the value and returns early when nothing changes: an empty text with no stored fill, or
// the same text already stored. For example, "  Brown " when "Brown" is stored returns at once.
// Otherwise it updates m_fills and plans again with the current fields. A cancelled planning
// closes the whole window.
void ImportDialog::fillWith(int field, const QString& value) {
    const QString text = value.trimmed();
    const auto known = m_fills.find(field);
    if (text.isEmpty() ? known == m_fills.end() : known != m_fills.end() && known->second == text) {
        return; // nothing changes
    }
    if (text.isEmpty()) {
        m_fills.erase(field);
    } else {
        m_fills[field] = text;
    }
    if (!replan(m_plan.fields)) {
        reject();
    }
}

// Handles only line edits found in m_fillControls. Returning true swallows the key, so the
// dialog's default button never sees it. Every other event goes to QDialog.
bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a fill box fills, instead of pressing "Import".
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (auto* edit = qobject_cast<QLineEdit*>(watched);
            edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            for (const auto& [field, control] : m_fillControls) {
                if (control == edit) {
                    fillWith(field, edit->text());
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Works on a copy of the plan's fields, so m_plan stays as it was if the replan is cancelled. An
// out-of-range column does nothing.
void ImportDialog::chooseField(int column, int field) {
    std::vector<int> fields = m_plan.fields;
    if (column < 0 || std::size_t(column) >= fields.size()) {
        return;
    }
    fields[std::size_t(column)] = field;
    if (!replan(fields)) {
        reject();
    }
}

// Counts total before the write and uses it both for the progress and in the message. The progress
// lives in its own block, so its dialog is gone before the message box appears. When nothing was
// stored the window stays open.
void ImportDialog::importReady() {
    const qint64 total = qint64(m_plan.ready.size());
    bool stored = false;
    {
        const std::unique_ptr<toolkit::Progress> progress =
            startProgress(this, tr("Importing the dogs..."), total);
        stored = vault::ImportDogs(m_programFolder, m_plan,
                                   [&](qint64 written) { return progress->Step(written, total); });
    }
    m_services.messageBoxes->Show(
        this, stored ? tr("Imported %1 dogs").arg(total) : tr("Nothing was imported."),
        toolkit::Buttons::Ok);
    if (stored) {
        accept();
    }
}

} // namespace importer
