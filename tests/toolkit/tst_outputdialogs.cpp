// The real dialogs behind recovery, export and printing: Qt's own save dialog on the suggested
// file, the list to pick a row from, and Qt's print dialog; answered as the assistant would.

#include "support/Modal.h"
#include "toolkit/Services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

using namespace toolkit;
using testing_support::buttonCaptioned;
using testing_support::onNextModal;

namespace {

// Three rows handed to the row chooser, with a non-Latin name among them; the handler reads them
// back from the dialog's tree so that each cell can be checked to arrive unchanged and in the same
// order.
const QVector<QStringList> Rows = {
    {QStringLiteral("9"), QStringLiteral("Rex"), QStringLiteral("2026-03-15 09:05:01")},
    {QStringLiteral("4"), QStringLiteral("Шарик"), QStringLiteral("2026-03-14 23:59:59")},
    {QStringLiteral("2"), QStringLiteral("Max"), QStringLiteral("2026-03-14 10:00:00")},
};
// One heading per column; compared against the tree's header item, read column by column.
const QStringList Headings = {QStringLiteral("File number"), QStringLiteral("Name"),
                              QStringLiteral("Deleted on")};

} // namespace

class OutputDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the row to select before pressing (-1 leaves the dialog's own preselection),
    // whether Recover or Cancel is pressed, and the index ChooseRow must return. "first row as
    // offered" expects 0, so the first row must already be current when the dialog opens; "cancel"
    // expects -1 even though row 1 was selected.
    void rowChooserAnswers_data() {
        QTest::addColumn<int>("row");     // the row the assistant picks, -1 for none
        QTest::addColumn<bool>("accept"); // "Recover", or Cancel
        QTest::addColumn<int>("answer");
        QTest::newRow("first row as offered") << -1 << true << 0;
        QTest::newRow("last row") << 2 << true << 2;
        QTest::newRow("middle row") << 1 << true << 1;
        QTest::newRow("cancel") << 1 << false << -1;
    }

    // The handler queued by onNextModal inspects the dialog while ChooseRow is blocked in it, and
    // only records into local lists. The comparisons run after ChooseRow returns, outside the
    // dialog's event loop.
    void rowChooserAnswers() {
        QFETCH(int, row);
        QFETCH(bool, accept);
        QFETCH(int, answer);
        QStringList titleSeen;
        QVector<QStringList> rowsSeen;
        QStringList headingsSeen;
        onNextModal([&](QWidget* modal) {
            titleSeen << modal->windowTitle();
            auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("RowList"));
            // Without a tree named RowList the dialog is rejected, so ChooseRow still returns and
            // the comparisons below fail instead of waiting on an open dialog.
            if (!list) {
                qobject_cast<QDialog*>(modal)->reject();
                return;
            }
            for (int c = 0; c < list->columnCount(); ++c) {
                headingsSeen << list->headerItem()->text(c);
            }
            for (int r = 0; r < list->topLevelItemCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < list->columnCount(); ++c) {
                    cells << list->topLevelItem(r)->text(c);
                }
                rowsSeen << cells;
            }
            // The chosen index is expected to follow the current item, e.g. selecting row 2 and
            // pressing Recover must return 2.
            if (row >= 0) {
                list->setCurrentItem(list->topLevelItem(row));
            }
            QPushButton* button = buttonCaptioned(modal, accept ? QStringLiteral("Recover")
                                                                : QStringLiteral("Cancel"));
            // A missing or disabled button falls back to reject, so the modal loop always ends; a
            // disabled Recover then shows up as -1 against the expected answer.
            if (button && button->isEnabled()) {
                button->click();
            } else {
                qobject_cast<QDialog*>(modal)->reject();
            }
        });
        QtRowChooser chooser;

        const int chosen = chooser.ChooseRow(nullptr, QStringLiteral("Recover Deleted Dog"),
                                             Headings, Rows, QStringLiteral("Recover"));

        QCOMPARE(chosen, answer);
        // A single entry means exactly one modal was seen, carrying the given title.
        QCOMPARE(titleSeen, QStringList{QStringLiteral("Recover Deleted Dog")});
        QCOMPARE(headingsSeen, Headings);
        QCOMPARE(rowsSeen, Rows);
    }

    // Both rows suggest the same path: the first accepts the prefilled name, and the second types
    // "shop", which must come back as shop.csv.
    void saveChooserOffersTheSuggestedFile_data() {
        QTest::addColumn<QString>("typed"); // what the assistant types as the name, if anything
        QTest::addColumn<QString>("saved"); // the bare name the dialog answers
        QTest::newRow("suggested name") << ""
                                        << "dogs-2026-03-14.csv";
        QTest::newRow("own name, suffix added") << "shop"
                                                << "shop.csv";
    }

    void saveChooserOffersTheSuggestedFile() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The suggested file lives in a fresh temporary folder, so the dialog's folder can be
        // compared exactly.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString suggested = folder.filePath(QStringLiteral("dogs-2026-03-14.csv"));
        bool ownDialog = false;
        bool saving = false;
        QString offeredName;
        QString offeredFolder;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                qobject_cast<QDialog*>(modal)->reject();
                return;
            }
            // The handler needs Qt's widget-based dialog, because only that one has the
            // fileNameEdit line edit it reads and types into.
            ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            // The suggested path is expected to split into the dialog's folder and its prefilled
            // file name.
            offeredFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name) {
                offeredName = name->text();
                if (!typed.isEmpty()) {
                    name->setText(typed);
                }
            }
            // accept is virtual, so calling it through the QDialog pointer still runs
            // QFileDialog's override, which takes the name from the line edit.
            static_cast<QDialog*>(dialog)->accept(); // through QFileDialog's own accept
        });
        QtSaveFileChooser chooser;
        QString fileName;

        QVERIFY(chooser.ChooseSaveFile(nullptr, QStringLiteral("Export to CSV"),
                                       QStringLiteral("CSV files|*.csv"), suggested, &fileName));

        QVERIFY(ownDialog);
        QVERIFY(saving);
        QCOMPARE(offeredName, QStringLiteral("dogs-2026-03-14.csv"));
        QCOMPARE(offeredFolder, QDir(folder.path()).absolutePath());
        // The returned path uses native separators, so the expected path is converted in the same
        // way (backslashes on Windows).
        QCOMPARE(fileName, QDir::toNativeSeparators(folder.filePath(saved)));
    }

    // Rejecting the dialog must make ChooseSaveFile return false and leave the output string as it
    // was.
    void saveChooserCancel() {
        onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QtSaveFileChooser chooser;
        QString fileName = QStringLiteral("untouched");
        QVERIFY(!chooser.ChooseSaveFile(
            nullptr, QStringLiteral("Export to CSV"), QStringLiteral("CSV files|*.csv"),
            QDir::temp().filePath(QStringLiteral("dogs.csv")), &fileName));
        QCOMPARE(fileName, QStringLiteral("untouched"));
    }

    // Checks that the modal shown is a QPrintDialog, and that cancelling it makes Print return
    // false.
    void printDialogIsQtsOwn() {
        bool qtPrintDialog = false;
        onNextModal([&](QWidget* modal) {
            qtPrintDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
            qobject_cast<QDialog*>(modal)->reject();
        });
        QPrinter printer;
        QtPrintDialog dialog;

        QVERIFY(!dialog.Print(nullptr, printer)); // cancelled: nothing to print

        QVERIFY(qtPrintDialog);
    }
};

// Supplies main, which creates the application object and runs each private slot in turn, with the
// _data slots feeding their rows.
QTEST_MAIN(OutputDialogsTest)
#include "tst_outputdialogs.moc"
