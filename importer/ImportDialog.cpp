#include "importer/ImportDialog.h"

#include "core/Columns.h"
#include "core/Failure.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace importer {

namespace {

constexpr int PreviewRows = 20;

} // namespace

ImportDialog::ImportDialog(toolkit::Services& services, QString programFolder, QByteArray bytes,
                           QWidget* parent)
    : QDialog(parent), m_services(services), m_programFolder(std::move(programFolder)),
      m_bytes(std::move(bytes)) {
    setObjectName(QStringLiteral("ImportDogs"));
    setWindowTitle(tr("Import Dogs"));
    auto* layout = new QVBoxLayout(this);

    m_columns = new QTableWidget(0, 2, this);
    m_columns->setObjectName(QStringLiteral("ImportColumns"));
    m_columns->setHorizontalHeaderLabels({tr("Column in file"), tr("Field")});
    m_columns->horizontalHeader()->setStretchLastSection(true);
    m_columns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_columns);

    // The register's columns, then the full record's fields.
    m_preview = new QTableWidget(0, vault::FieldCount(), this);
    m_preview->setObjectName(QStringLiteral("ImportPreview"));
    QStringList headings;
    for (int c = 0; c < vault::FieldCount(); ++c) {
        headings << vault::FieldName(c);
    }
    m_preview->setHorizontalHeaderLabels(headings);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    connect(m_import, &QPushButton::clicked, this, [this] {
        try {
            importReady();
        } catch (const core::Failure& failure) {
            m_services.messageBoxes->Show(this,
                                          tr("%1\n%2\nNothing was imported.")
                                              .arg(failure.number())
                                              .arg(failure.description()),
                                          toolkit::Buttons::Ok);
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 640);

    m_planned = replan({});
}

std::unique_ptr<toolkit::Progress> ImportDialog::startProgress(QWidget* owner, const QString& label,
                                                               qint64 total) {
    static toolkit::QtProgressShower qtProgress;
    toolkit::ProgressShower* shower = m_services.progress ? m_services.progress : &qtProgress;
    return shower->Start(owner, label, total);
}

bool ImportDialog::replan(const std::vector<int>& fields) {
    const std::unique_ptr<toolkit::Progress> progress =
        startProgress(parentWidget(), tr("Reading the file..."), 0);
    vault::ImportPlan plan =
        vault::PlanImport(m_programFolder, m_bytes, fields,
                          [&](qint64 done, qint64 total) { return progress->Step(done, total); });
    if (plan.headings.isEmpty() && !m_bytes.trimmed().isEmpty()) {
        return false; // cancelled
    }
    m_plan = std::move(plan);
    show(m_plan);
    return true;
}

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
        connect(box, &QComboBox::activated, this,
                [this, i, box] { chooseField(i, box->currentData().toInt()); });
        m_columns->setCellWidget(i, 1, box);
    }
    const int shown = int(std::min<std::size_t>(plan.ready.size(), PreviewRows));
    m_preview->clearContents();
    m_preview->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const records::NewDog& dog = plan.ready[std::size_t(r)];
        m_preview->setItem(
            r, 0,
            new QTableWidgetItem(dog.fileNumber > 0 ? QString::number(dog.fileNumber) : QString()));
        for (int c = 1; c < core::ColumnCount; ++c) {
            m_preview->setItem(r, c, new QTableWidgetItem(dog.columns[std::size_t(c)]));
        }
        const QStringList details =
            records::DetailsCells(dog.details.value_or(records::DogDetails{}), dog.soldAt);
        for (int d = 0; d < details.size(); ++d) {
            m_preview->setItem(r, vault::FirstDetailsField + d, new QTableWidgetItem(details[d]));
        }
    }
    m_summary->setText(vault::PlanSummary(plan));
    m_errors->clear();
    m_errors->addItems(plan.errors);
    m_import->setEnabled(!plan.ready.empty());
}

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
