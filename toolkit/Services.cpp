/*
 * Provides the Qt-based implementations of the toolkit's services: message boxes, file and folder
 * dialogs with the filter translation they share, window places in QSettings, the restore dialog,
 * the help window and a progress dialog. Each dialog method builds its widgets on the stack, runs
 * them modally with exec and maps the result to the interface's return value. The help window is
 * the exception: it stays as a child of its owner and is found again by object name.
 */
#include "toolkit/Services.h"

#include "toolkit/WindowSize.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace toolkit {

// The requested buttons are mapped to standard buttons, and the result is mapped back to Answer;
// any result other than Yes, No or Ok becomes Cancel.
Answer QtMessageBoxes::Show(QWidget* owner, const QString& text, Buttons buttons) {
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromLatin1(ProgramTitle));
    box.setIcon(QMessageBox::NoIcon);
    // Plain text, so a description that contains '<' or '&' is shown as typed and is not read as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

QString QtFilterFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read in pairs, and a trailing description without a pattern is dropped:
    // "Pictures|*.jpg;*.png" becomes "Pictures (*.jpg *.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its pattern ("DOGPICTURE (*.JPG)") is shown as it
        // is; Qt reads the pattern from its parentheses.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        if (description.endsWith(shown, Qt::CaseInsensitive)) {
            entries << description;
        } else {
            entries << QStringLiteral("%1 (%2)").arg(description, patterns);
        }
    }
    // An empty filter splits into one part, forms no pair and so gives an empty string.
    return entries.join(QStringLiteral(";;"));
}

bool QtFileChooser::ChooseFile(QWidget* owner, const QString& filter, QString* fileName) {
    // Qt's own dialog: the same on every desktop, and it matches patterns without regard
    // to letter case, so *.JPG also offers rex.jpg.
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QtFilterFrom(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    *fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

namespace {

// Every window's state sits in the windows group, so "restore" is kept at "windows/restore".
QString windowKey(const QString& window) {
    return QStringLiteral("windows/%1").arg(window);
}

} // namespace

// A key never written reads as an invalid value, whose toByteArray is empty, which is the
// interface's empty state.
QByteArray SettingsWindowPlaces::Read(const QString& window) {
    const QSettings settings(QSettings::UserScope, QStringLiteral("Ziduvo"),
                             QStringLiteral("Ziduvo"));
    return settings.value(windowKey(window)).toByteArray();
}

void SettingsWindowPlaces::Write(const QString& window, const QByteArray& state) {
    QSettings settings(QSettings::UserScope, QStringLiteral("Ziduvo"), QStringLiteral("Ziduvo"));
    settings.setValue(windowKey(window), state);
    // A place that cannot be kept (a settings folder not writable) only means the window opens
    // at its own size next time: nothing to tell the assistant.
}

// Numeric fields with 24-hour time and zero padding, the same in every language.
QString BackupMomentText(const QDateTime& madeAt) {
    return madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

BackupChoice QtBackupChooser::ChooseBackup(QWidget* owner, const QVector<BackupListing>& backups) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("RestoreDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("toolkit", "Restore Backup"));
    dialog.resize(480, 360);
    auto* layout = new QVBoxLayout(&dialog);
    // With no backups the label says so; the empty list and the disabled Restore stay, so only
    // Other Folder and Cancel can act.
    layout->addWidget(new QLabel(
        backups.isEmpty()
            ? QCoreApplication::translate("toolkit", "There is no backup in the data folder.")
            : QCoreApplication::translate("toolkit", "Choose the backup to restore, newest first:"),
        &dialog));
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("BackupList"));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QCoreApplication::translate("toolkit", "Date and time"),
                           QCoreApplication::translate("toolkit", "Dogs"),
                           QCoreApplication::translate("toolkit", "Made")});
    // Rows follow the order of backups, so a row's top-level index is the index of its listing in
    // backups.
    for (const BackupListing& backup : backups) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, BackupMomentText(backup.madeAt));
        if (backup.future) {
            item->setIcon(0, dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setToolTip(0, QCoreApplication::translate(
                                    "toolkit", "Dated after now: the clock was wrong when this "
                                               "backup was made"));
        }
        // A negative count, set when the register cannot be read, shows as "unreadable" instead of
        // -1.
        item->setText(1, backup.dogs < 0 ? QCoreApplication::translate("toolkit", "unreadable")
                                         : QString::number(backup.dogs));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // When both flags are set, automatic wins over beforeRestore; a backup with neither flag
        // shows as made by hand.
        item->setText(2, backup.automatic ? QCoreApplication::translate("toolkit", "automatically")
                         : backup.beforeRestore
                             ? QCoreApplication::translate("toolkit", "before restore")
                             : QCoreApplication::translate("toolkit", "by hand"));
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* restore = buttons->addButton(QCoreApplication::translate("toolkit", "Restore"),
                                              QDialogButtonBox::AcceptRole);
    QPushButton* other = buttons->addButton(
        QCoreApplication::translate("toolkit", "Other Folder..."), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    toolkit::KeepSize(&dialog, m_places, QStringLiteral("restore"));

    // A done() code distinct from Rejected (0) and Accepted (1), so exec's result tells the Other
    // Folder button apart.
    constexpr int OtherFolderResult = 2;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(other, &QPushButton::clicked, &dialog,
                     [&dialog] { dialog.done(OtherFolderResult); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // Restore is enabled only while a row is selected. Under single selection, making the first
    // row current also selects it, so Restore is already enabled when the dialog appears.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, restore,
                     [list, restore] { restore->setEnabled(!list->selectedItems().isEmpty()); });
    restore->setEnabled(false);
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }

    BackupChoice choice;
    const int result = dialog.exec();
    // Other Folder is checked first. A cancel, or an acceptance with no current row, leaves the
    // choice Cancelled with index -1.
    if (result == OtherFolderResult) {
        choice.kind = BackupChoice::OtherFolder;
    } else if (result == QDialog::Accepted && list->currentItem()) {
        choice.kind = BackupChoice::Listed;
        choice.index = list->indexOfTopLevelItem(list->currentItem());
    }
    return choice;
}

bool QtBackupChooser::ChooseFolder(QWidget* owner, QString* folder) {
    QFileDialog dialog(owner);
    dialog.setWindowTitle(QCoreApplication::translate("toolkit", "Choose a backup folder"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    *folder = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

void HelpWindowViewer::ShowHelp(QWidget* owner, const QString& helpFile, HelpCommand command) {
    Q_UNUSED(command); // every request opens the document at its start
    // The help window is found among owner's children by object name, so repeated requests reuse
    // one window. With no owner, a new window without a parent is made on each call.
    auto* window = owner ? owner->findChild<QDialog*>(QStringLiteral("HelpWindow")) : nullptr;
    QTextBrowser* browser = nullptr;
    if (!window) {
        window = new QDialog(owner);
        window->setObjectName(QStringLiteral("HelpWindow"));
        // Closing help does not count as closing the last window, so it never quits the
        // application.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->setWindowTitle(QCoreApplication::translate("toolkit", "Ziduvo Help"));
        window->resize(640, 560);
        auto* layout = new QVBoxLayout(window);
        browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        // Links are not handed to the system; the viewer follows them itself.
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
        auto* close = new QPushButton(QCoreApplication::translate("toolkit", "Close"), window);
        QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
    } else {
        browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    }
    if (QFileInfo(helpFile).isFile()) {
        // The document is cleared, reloaded and moved to its start on every request, whatever
        // command was given.
        browser->clear();
        browser->setSource(QUrl::fromLocalFile(helpFile));
        browser->scrollToAnchor(QString());
        browser->moveCursor(QTextCursor::Start);
    } else {
        // An empty source drops any document shown before. The message then names the path that
        // was looked for, in native form.
        browser->setSource(QUrl());
        browser->setPlainText(
            QCoreApplication::translate(
                "toolkit",
                "The help document could not be found.\n\nZiduvo looks for it at:\n%1\n\n"
                "Reinstalling the program puts it back; the register and the "
                "pictures are not touched by that.")
                .arg(QDir::toNativeSeparators(helpFile)));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QString ExecutableFolder() {
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // Trailing separators are cut, but at least one character stays, so a root "/" is kept whole.
    while (folder.size() > 1 && folder.endsWith(QDir::separator())) {
        folder.chop(1);
    }
    return folder;
}

namespace {

class QtProgress : public Progress {
public:
    // The maximum is at least 1, so a total of zero or less still gives the range 0..1; totals are
    // cast to int.
    QtProgress(QWidget* owner, const QString& label, qint64 total)
        : m_dialog(label, QCoreApplication::translate("toolkit", "Cancel"), 0,
                   int(std::max<qint64>(total, 1)), owner) {
        m_dialog.setWindowTitle(QString::fromLatin1(ProgramTitle));
        m_dialog.setWindowModality(Qt::WindowModal);
        // The dialog appears only after half a second of work, and WindowModal blocks only the
        // owner's window.
        m_dialog.setMinimumDuration(500);
        m_dialog.setValue(0);
    }
    bool Step(qint64 done, qint64 total) override {
        // A new positive total resets the maximum, so the caller can give the row count after the
        // work has started.
        if (total > 0 && m_dialog.maximum() != total) {
            m_dialog.setMaximum(int(total));
        }
        // The dialog and the window answer every hundred rows: often enough to stay
        // responsive, seldom enough not to slow the work.
        if (done % 100 == 0 || done == total) {
            // The value is clamped to the maximum. The last step still updates: 250 of 250 is
            // shown although 250 is not a multiple of 100.
            m_dialog.setValue(int(std::min<qint64>(done, m_dialog.maximum())));
            QCoreApplication::processEvents();
        }
        // wasCanceled is read on every step, but the Cancel click is only taken in on the steps
        // that call processEvents.
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<Progress> QtProgressShower::Start(QWidget* owner, const QString& label,
                                                  qint64 total) {
    // Each call makes a fresh dialog, owned by the returned object and destroyed with it.
    return std::make_unique<QtProgress>(owner, label, total);
}

} // namespace toolkit
