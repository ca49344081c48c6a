// The real dialogs of the Register menu's recovery, export and printing: Qt's own save-file
// dialog, a list dialog to pick one row from, and Qt's print dialog.

#include "toolkit/Services.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace toolkit {

bool QtSaveFileChooser::ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter,
                                       const QString& suggested, QString* fileName) {
    // Qt's own dialog, as for the picture choice; it asks before replacing a file.
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QtFilterFrom(filter));
    // The suggested path sets the starting folder, the preselected name and the default suffix.
    // For "/data/dogs.csv" the dialog opens in /data with dogs.csv selected, and a bare "march"
    // becomes march.csv.
    const QFileInfo suggestion(suggested);
    dialog.setDirectory(suggestion.absolutePath());
    dialog.setDefaultSuffix(suggestion.suffix());
    dialog.selectFile(suggestion.fileName());
    // An accepted dialog with no selection counts as a cancel; otherwise the first selected path
    // is returned with the platform's separators.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    *fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

bool QtTextAsker::AskText(QWidget* owner, const QString& title, const QString& question,
                          const QString& offered, QString* text) {
    bool accepted = false;
    const QString typed =
        QInputDialog::getText(owner, title, question, QLineEdit::Normal, offered, &accepted);
    // The text is written only on acceptance, so a cancel leaves *text as the caller had it.
    if (accepted) {
        *text = typed;
    }
    return accepted;
}

int QtRowChooser::ChooseRow(QWidget* owner, const QString& title, const QStringList& headings,
                            const QVector<QStringList>& rows, const QString& acceptCaption) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("RowChooser"));
    dialog.setWindowTitle(title);
    dialog.resize(520, 380);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("RowList"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(headings);
    for (const QStringList& row : rows) {
        list->addTopLevelItem(new QTreeWidgetItem(row));
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton* accept = buttons->addButton(acceptCaption, QDialogButtonBox::AcceptRole);
    accept->setDefault(true);
    // The accept button starts disabled and then follows the current row through
    // currentItemChanged, so it cannot accept when no row is chosen.
    accept->setEnabled(false);
    layout->addWidget(buttons);
    QObject::connect(list, &QTreeWidget::currentItemChanged, accept,
                     [accept](QTreeWidgetItem* current) { accept->setEnabled(current); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Making the first row current fires currentItemChanged, which enables accept at once; with no
    // rows only Cancel can act.
    if (!rows.isEmpty()) {
        list->setCurrentItem(list->topLevelItem(0));
    }
    // A double-click, the accept button or Enter on that default button all accept. The result is
    // the current row's top-level index, which follows the order of rows.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) {
        return -1;
    }
    return list->indexOfTopLevelItem(list->currentItem());
}

bool QtPrintDialog::Print(QWidget* owner, QPrinter& printer) {
    // Qt's own print dialog; among its printers it offers printing to a PDF file.
    QPrintDialog dialog(&printer, owner);
    // The dialog offers printing to a file and hides the page-range choice. It returns true only
    // on acceptance, and printer then holds the settings chosen.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace toolkit
