// The restore dialogs as the assistant sees them: Qt's own list of backups with "Restore",
// "Other Folder..." and "Cancel", and Qt's own folder chooser.
#include "support/Harness.h"
#include "support/Modal.h"
#include "toolkit/Services.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace toolkit;
using testing_support::buttonCaptioned;
using testing_support::onNextModal;

namespace {

// Three listings, newest first. As the tests below read them, the second field shows in column 1,
// with -1 shown as "unreadable", and a true third field shows as "automatically", false as "by
// hand".
const QVector<BackupListing> Three = {
    {QDateTime(QDate(2026, 3, 12), QTime(17, 45, 3)), 4, false},
    {QDateTime(QDate(2026, 3, 11), QTime(8, 0)), 6, true},
    {QDateTime(QDate(2026, 3, 10), QTime(8, 0)), -1, true},
};

} // namespace

class TestBackupChooser : public QObject {
    Q_OBJECT
private slots:
    // ChooseBackup runs the dialog in its own event loop, so onNextModal is armed before the call
    // and the captured results are read only after it returns.
    void listsBackupsInTheOrderGiven() {
        QStringList rows;
        bool restoreEnabled = false;
        onNextModal([&](QWidget* dialog) {
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("BackupList"));
            QVERIFY(list);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                rows << QStringLiteral("%1|%2|%3").arg(item->text(0), item->text(1), item->text(2));
            }
            // Read before any row is picked: Restore is already enabled because the dialog starts
            // with the first, newest, row current.
            restoreEnabled = buttonCaptioned(dialog, QStringLiteral("Restore"))->isEnabled();
            // The assistant picks the second backup and presses "Restore".
            list->setCurrentItem(list->topLevelItem(1));
            // With row 1 current, Restore yields a Listed choice whose index 1 is the position in
            // the vector passed in.
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Restore")), Qt::LeftButton);
        });
        QtBackupChooser chooser;
        const BackupChoice choice = chooser.ChooseBackup(nullptr, Three);
        // Rows keep the given order; dates show as year-month-day with a 24-hour time and seconds,
        // so QTime(8, 0) reads 08:00:00.
        QCOMPARE(rows,
                 (QStringList{QStringLiteral("2026-03-12 17:45:03|4|by hand"),
                              QStringLiteral("2026-03-11 08:00:00|6|automatically"),
                              QStringLiteral("2026-03-10 08:00:00|unreadable|automatically")}));
        QVERIFY(restoreEnabled); // the newest is chosen at first
        QCOMPARE(choice.kind, BackupChoice::Listed);
        QCOMPARE(choice.index, 1);
    }

    // The backup kept before a restore says so; one dated after now carries a warning mark.
    void marksBackupsBeforeRestoreAndFromTheFuture() {
        // Only the first listing has the fifth field set, and only its row gets the icon and the
        // tooltip; the second has the fourth field set, shown as "before restore" although its
        // third field is false.
        const QVector<BackupListing> listings = {
            {QDateTime(QDate(2027, 1, 2), QTime(8, 0)), 5, true, false, true},
            {QDateTime(QDate(2026, 3, 12), QTime(17, 45, 3)), 4, false, true, false},
            {QDateTime(QDate(2026, 3, 11), QTime(8, 0)), 6, false, false, false},
        };
        QStringList made;
        QList<bool> marked;
        QStringList tips;
        onNextModal([&](QWidget* dialog) {
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("BackupList"));
            QVERIFY(list);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                made << item->text(2);
                marked << !item->icon(0).isNull();
                tips << item->toolTip(0);
            }
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QtBackupChooser chooser;
        chooser.ChooseBackup(nullptr, listings);
        QCOMPARE(made, (QStringList{QStringLiteral("automatically"),
                                    QStringLiteral("before restore"), QStringLiteral("by hand")}));
        QCOMPARE(marked, (QList<bool>{true, false, false}));
        QCOMPARE(tips, (QStringList{QStringLiteral("Dated after now: the clock was wrong when "
                                                   "this backup was made"),
                                    QString(), QString()}));
    }

    // Each row names a button and the BackupChoice kind pressing it must give, held as an int and
    // compared as one.
    void otherFolderAndCancel_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::newRow("Other Folder...")
            << QStringLiteral("Other Folder...") << int(BackupChoice::OtherFolder);
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << int(BackupChoice::Cancelled);
    }
    void otherFolderAndCancel() {
        QFETCH(QString, button);
        QFETCH(int, kind);
        onNextModal([button](QWidget* dialog) {
            QTest::mouseClick(buttonCaptioned(dialog, button), Qt::LeftButton);
        });
        QtBackupChooser chooser;
        QCOMPARE(int(chooser.ChooseBackup(nullptr, Three).kind), kind);
    }

    // With an empty list Restore starts disabled, as no row can be current, while Other Folder...
    // stays usable.
    void noBackupsLeavesOnlyOtherFolder() {
        bool restoreEnabled = true;
        bool otherEnabled = false;
        onNextModal([&](QWidget* dialog) {
            restoreEnabled = buttonCaptioned(dialog, QStringLiteral("Restore"))->isEnabled();
            otherEnabled = buttonCaptioned(dialog, QStringLiteral("Other Folder..."))->isEnabled();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QtBackupChooser chooser;
        QCOMPARE(chooser.ChooseBackup(nullptr, {}).kind, BackupChoice::Cancelled);
        QVERIFY(!restoreEnabled);
        QVERIFY(otherEnabled);
    }

    // The folder is named like a backup stamp; the dialog is pointed at it and accepted, and in
    // Directory mode that returns the folder itself.
    void folderChooserIsQtsOwnAndOffersFolders() {
        QTemporaryDir stick;
        QVERIFY(QDir(stick.path()).mkpath(QStringLiteral("2026-03-10_081500")));
        const QString wanted = stick.filePath(QStringLiteral("2026-03-10_081500"));
        bool nonNative = false;
        bool folders = false;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // A native dialog would not be a QFileDialog widget that activeModalWidget can return,
            // so this option is what lets the test script the chooser.
            nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
            folders = dialog->fileMode() == QFileDialog::Directory;
            dialog->setDirectory(wanted);
            static_cast<QDialog*>(dialog)->accept();
        });
        QtBackupChooser chooser;
        QString folder;
        QVERIFY(chooser.ChooseFolder(nullptr, &folder));
        QVERIFY(nonNative);
        QVERIFY(folders);
        // Compared as canonical paths, so symbolic links in the temporary folder's path cannot
        // make the same folder look different.
        QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(wanted).canonicalFilePath());
    }

    void folderChooserCancelled() {
        onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QtBackupChooser chooser;
        QString folder = QStringLiteral("untouched");
        // On Cancel ChooseFolder returns false and leaves the out-parameter as it was.
        QVERIFY(!chooser.ChooseFolder(nullptr, &folder));
        QCOMPARE(folder, QStringLiteral("untouched"));
    }

    // The list of backups across the whole dialog; closed at another size, the dialog opens at
    // that size the next time.
    void listFillsTheDialogWhichKeepsItsSize() {
        // Places kept in memory and shared by both openings below, so the second reads what the
        // first stored.
        testing_support::MemoryWindowPlaces places;
        QtBackupChooser chooser(&places);
        QSize opened;
        int length = -1;
        int room = -2;
        bool scrolls = true;
        onNextModal([&](QWidget* dialog) {
            // Lets the dialog's layout and the header's column sizing run before anything is
            // measured.
            QCoreApplication::processEvents();
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("BackupList"));
            length = list->header()->length();
            room = list->viewport()->width();
            scrolls = list->horizontalScrollBar()->isVisible();
            opened = dialog->size();
            // Enlarged by 60 x 40 and then cancelled: the size is stored on the way out even when
            // nothing is chosen.
            dialog->resize(opened + QSize(60, 40));
            QCoreApplication::processEvents();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        chooser.ChooseBackup(nullptr, Three);
        // A header length equal to the viewport's width means the columns end exactly at the
        // list's right edge, leaving nothing to scroll to sideways.
        QCOMPARE(length, room);
        QVERIFY(!scrolls);
        QVERIFY(places.places.contains(QStringLiteral("restore")));

        QSize again;
        onNextModal([&](QWidget* dialog) {
            again = dialog->size();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        chooser.ChooseBackup(nullptr, Three);
        QCOMPARE(again, opened + QSize(60, 40));
    }

    // Through the window's own "Restore Backup...", cancelled twice: the second time the list
    // opens at the size the first was left at.
    void restoreFromTheMenuKeepsItsSize() {
        // The real window, with the Qt chooser put in the services in place of the scripted one
        // and keeping its place in the harness's memory.
        testing_support::Harness h;
        QtBackupChooser chooser(&h.windowPlaces);
        h.services.backupChooser = &chooser;
        h.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form));
        QAction* restore = h.form->findChild<QAction*>(QStringLiteral("MenRestore"));
        QVERIFY(restore);
        QSize left;
        onNextModal([&](QWidget* dialog) {
            left = dialog->size() + QSize(50, 30);
            dialog->resize(left);
            QCoreApplication::processEvents();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        // Triggering blocks until the dialog closes, so left is set by the time this returns; a
        // valid size shows the menu really opened it.
        restore->trigger();
        QVERIFY(left.isValid());
        QSize again;
        onNextModal([&](QWidget* dialog) {
            again = dialog->size();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        restore->trigger();
        // The second opening from the menu reads back the size the first left behind.
        QCOMPARE(again, left);
    }
};

// QTEST_MAIN makes the QApplication the widgets need; the moc include supplies the meta-object
// code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestBackupChooser)
#include "tst_backupchooser.moc"
