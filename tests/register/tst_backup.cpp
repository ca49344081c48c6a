// "Back Up Now", the backup at start with its pruning, failed backups, and "Restore Backup..."
// with its dialog, question, check and what it brings back; the register is read through a
// connection of its own and the pictures from disk.

#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "register/Backup.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "vault/Backups.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>

using namespace testing_support;
using vault::BackupKind;

namespace {

// The time the program takes as now in these tests. Every backup made "now" is named after it, in
// StartName's yyyy-MM-dd_HHmmss form.
const QDateTime Start(QDate(2026, 3, 14), QTime(9, 26, 53));
// A second backup made in the same second gets "-2" appended to this name, as later tests expect.
const QString StartName = QStringLiteral("2026-03-14_092653");

// The first line of the program's error messages: the number, a colon and a line break. Message
// checks build their expected start from it.
QString unexpected(int number) {
    return QStringLiteral("Unexpected error %1:\n").arg(number);
}

// The file's identity on disk, to tell a hard link from a copy.
std::pair<dev_t, ino_t> identity(const QString& path) {
    // Returns the file's device and inode. A hard link shares both with its target, and a copy
    // does not. The first member alone tells whether two paths are on the same file system. A path
    // stat cannot read gives {0, 0}.
    struct stat s {};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0) {
        return {0, 0};
    }
    return {s.st_dev, s.st_ino};
}

// Replaces a picture the way the program does: written beside it and renamed over it.
void replacePicture(const QString& path, const QColor& colour) {
    const QString beside = path + QStringLiteral(".new.jpg");
    writePicture(beside, colour, QSize(50, 20));
    // On POSIX, rename replaces the existing path in one step. The new file has a new inode, while
    // the old inode lives on anywhere else it is linked.
    QVERIFY(std::rename(QFile::encodeName(beside).constData(),
                        QFile::encodeName(path).constData()) == 0);
}

// Every file under folder (relative path -> bytes).
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    // QDir::Hidden includes dotfiles. Keys are relative to folder, so two trees compare equal
    // whatever their roots, and QMap orders them by key.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

// Runs a statement on a register through a connection of its own.
bool execOn(const QString& registerPath, const QString& sql) {
    // The QSqlDatabase lives only inside the inner block. Qt's removeDatabase expects no
    // QSqlDatabase handle to still refer to the connection, so the handle must be destroyed first.
    // The name "tst" is reused on every call.
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst"));
        db.setDatabaseName(registerPath);
        ok = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst"));
    return ok;
}

// Runs statements on a register one after another on one connection of their own.
bool execAllOn(const QString& registerPath, const QStringList& statements) {
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst"));
        db.setDatabaseName(registerPath);
        ok = db.open();
        for (const QString& sql : statements) {
            ok = ok && QSqlQuery(db).exec(sql);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst"));
    return ok;
}

// Overwrites two pages in the middle of a register, as a failing disk does.
bool damagePages(const QString& registerPath) {
    QFile file(registerPath);
    // Four-kilobyte pages are assumed. Files of five pages or fewer are refused, so that the
    // overwritten bytes fall inside the file and the first page, with the header, stays intact.
    if (!file.open(QIODevice::ReadWrite) || file.size() <= 5 * 4096) {
        return false;
    }
    // Writes bytes 8192 to 16383, the third and fourth pages. A six-page file of 24576 bytes keeps
    // its first two pages and its last two.
    file.seek(2 * 4096);
    return file.write(QByteArray(2 * 4096, '\x55')) == 2 * 4096;
}

// The journal mode a register's header says it is in: 1 the rollback journal, 2 the
// write-ahead log.
QByteArray journalBytes(const QString& registerPath) {
    // Bytes 18 and 19 of the SQLite file header are the write and read format versions. Both are 1
    // in rollback-journal mode and 2 in WAL mode.
    return fileBytes(registerPath).mid(18, 2);
}

} // namespace

// Each test gets a fresh Harness and shown form from init, which cleanup drops. The harness plays
// back queued chooser choices, folders and message-box answers in order, and records every message
// shown.
class BackupTest : public QObject {
    Q_OBJECT

private:
    // Made anew in init and reset in cleanup, so no backups, messages or queued answers leak from
    // one test into the next.
    std::unique_ptr<Harness> h;

    QString folder() const { return h->folder.path(); }
    QString backups() const { return h->folder.file(QStringLiteral("backups")); }
    QString backup(const QString& name) const { return backups() + QDir::separator() + name; }
    QString live() const { return h->folder.registerPath(); }
    QString picture(const QString& name) const {
        return h->folder.file(QStringLiteral("dogpic/") + name);
    }
    QString lastText() const {
        // Empty when no message has been shown, so a check on it fails instead of reading past the
        // end.
        return h->messageBoxes.shown.empty() ? QString() : h->messageBoxes.shown.back().text;
    }

    // Three dogs, two with pictures of their own.
    void stock() {
        writePicture(picture(QStringLiteral("rex.jpg")), QColor(220, 20, 20));
        writePicture(picture(QStringLiteral("bella.jpg")), QColor(20, 220, 20));
        // No file is written for snoopy.jpg, so Lucky names a picture the folder does not hold.
        // The register ends up with three dogs, numbered 1 to 3.
        addDogs(folder(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("rex.jpg")),
                           sampleDog(QStringLiteral("Bella"), QStringLiteral("bella.jpg")),
                           sampleDog(QStringLiteral("Lucky"), QStringLiteral("snoopy.jpg"))});
    }
    // The backup runs through the menu action, as a user would start it, and reports through the
    // harness's message boxes.
    void backUpNow() { h->form->menus().backUpAction()->trigger(); }
    // Lists every dog and opens the first one's report.
    void showListing() {
        // Fills the browse panel and opens a report, so restore tests can tell whether the panel
        // was emptied or left as it was.
        h->form->menus().showPanelAction()->trigger();
        QTest::mouseClick(h->form->browsePanel().allButton(), Qt::LeftButton);
        QVERIFY(h->form->browsePanel().resultList()->ListCount() > 0);
        h->form->browsePanel().resultList()->SetListIndex(0);
        QTest::mouseClick(h->form->browsePanel().okButton(), Qt::LeftButton);
        QVERIFY(h->form->browsePanel().saleFrame()->isVisible());
    }
    // A backup put into the backups folder by hand (as an older version made them), of the
    // register as it is now.
    void plantBackup(const QDateTime& madeAt, bool automatic) {
        // The folder name comes from the given time, in the same pattern the program uses. No
        // dogs.txt is written, so any dog count must come from the copied register.
        const QString made = backup(madeAt.toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
        QVERIFY(QDir().mkpath(made + QStringLiteral("/dogpic")));
        // A plain file copy of the live register as it is at this moment. Backups planted after
        // damagePages therefore carry the damage.
        QVERIFY(QFile::copy(live(), made + QStringLiteral("/Rivodi.mdb")));
        // An empty file named automatic is what marks the backup as automatic, the same entry
        // BackUpAtStart's own backups hold.
        if (automatic) {
            QFile marker(made + QStringLiteral("/automatic"));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
    }
    void restoreListed(int index, toolkit::Answer answer) {
        // The choice and the answer must be queued before the action is triggered. The index
        // counts in the dialog's list, newest first.
        h->backupChooser.choices.push_back({toolkit::BackupChoice::Listed, index});
        h->messageBoxes.answers.push_back(answer);
        h->form->menus().restoreAction()->trigger();
    }
    void verifyPanelEmptied() {
        // After a restore the panel is back on its find frame. The lists, text, keywords, picture
        // and sale status are cleared and All is enabled, so nothing from the replaced register is
        // left on screen.
        QVERIFY(h->form->browsePanel().findFrame()->isVisible());
        QVERIFY(!h->form->browsePanel().saleFrame()->isVisible());
        QCOMPARE(h->form->browsePanel().resultList()->ListCount(), 0);
        QCOMPARE(h->form->browsePanel().reportList()->ListCount(), 0);
        QCOMPARE(h->form->browsePanel().reportDescription()->Text(), QString());
        QCOMPARE(h->form->browsePanel().keywordBox()->Text(), QString());
        QVERIFY(!h->form->browsePanel().reportPicture()->HasPicture());
        QCOMPARE(h->form->browsePanel().saleStatusLabel()->Caption(), QString());
        QVERIFY(h->form->browsePanel().allButton()->isEnabled());
    }

private slots:
    void init() {
        h = std::make_unique<Harness>();
        h->form->show();
        // Waits for the window to be shown, so that the mouse clicks in showListing reach their
        // buttons.
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
    }
    void cleanup() { h.reset(); }

    void backUpNowCopiesRegisterAndPictures() {
        stock();
        backUpNow();
        const QString made = backup(StartName);
        QCOMPARE(h->messageBoxes.texts(), QStringList{QStringLiteral("Backup made: ") + made});
        QCOMPARE(folderEntries(backups()), QStringList{StartName});
        QCOMPARE(folderEntries(made),
                 (QStringList{QStringLiteral("Rivodi.mdb"), QStringLiteral("dogpic"),
                              QStringLiteral("dogs.txt")}));
        // dogs.txt holds the dog count followed by a newline: three after stock.
        QCOMPARE(fileBytes(made + QStringLiteral("/dogs.txt")), QByteArray("3\n"));
        QCOMPARE(registerLines(made + QStringLiteral("/Rivodi.mdb")), registerLines(live()));
        QCOMPARE(registerLines(made + QStringLiteral("/Rivodi.mdb")).size(), 3);
        QCOMPARE(folderEntries(made + QStringLiteral("/dogpic")),
                 folderEntries(h->folder.pictureFolder()));
        // Every picture in the backup must match the live one byte for byte and have an inode of
        // its own.
        for (const QString& name : folderEntries(h->folder.pictureFolder())) {
            const QString kept = made + QStringLiteral("/dogpic/") + name;
            QCOMPARE(fileBytes(kept), fileBytes(picture(name)));
            // A backup sharing an inode with a live picture would change whenever that picture is
            // written in place.
            QVERIFY2(identity(kept) != identity(picture(name)),
                     qPrintable(name + " is a link, not a copy"));
        }
        // A backup made by hand is never taken for an automatic one.
        const std::vector<vault::Backup> listed = vault::ListBackups(folder());
        // The menu's backup is made by hand, and its madeAt is the program's now.
        QCOMPARE(listed.size(), std::size_t(1));
        QVERIFY(!listed[0].automatic);
        QCOMPARE(listed[0].madeAt, Start);
    }

    void backupKeepsPictureBytesWhenThePictureIsReplaced_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("afterRestore"); // the picture was brought back by a restore first
        // Both ways of changing a picture are tried twice: once on the picture as stocked, and
        // once on a picture first put back by a restore.
        for (const bool restored : {false, true}) {
            const char* when = restored ? ", brought back by a restore" : "";
            QTest::addRow("replaced by rename%s", when) << "rename" << restored;
            QTest::addRow("written in place (cp, an editor)%s", when) << "in place" << restored;
        }
    }
    // A backup's pictures are its own bytes, however the picture in dogpic/ changes later, also
    // one that a restore put back there from a backup.
    void backupKeepsPictureBytesWhenThePictureIsReplaced() {
        QFETCH(QString, how);
        QFETCH(bool, afterRestore);
        stock();
        const QString rex = picture(QStringLiteral("rex.jpg"));
        backUpNow();
        const QString made = backup(StartName);
        // The live rex.jpg is changed first so the restore has something to bring back. The
        // restore then writes the backup's copy into dogpic/, and that copy is what changes next.
        if (afterRestore) {
            replacePicture(rex, QColor(0, 200, 0));
            restoreListed(0, toolkit::Answer::Yes);
            QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                     qPrintable(lastText()));
        }
        // before is the live picture as it now stands. The backup must hold the same bytes before
        // the change below.
        const QByteArray before = fileBytes(rex);
        QCOMPARE(fileBytes(made + QStringLiteral("/dogpic/rex.jpg")), before);
        // The rename gives the path a new inode. The other branch truncates and rewrites the same
        // file, so its inode stays the same.
        if (how == QLatin1String("rename")) {
            replacePicture(rex, QColor(0, 0, 200));
        } else {
            const QString other = h->folder.file(QStringLiteral("other.jpg"));
            writePicture(other, QColor(0, 0, 200), QSize(50, 20));
            QFile file(rex);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(fileBytes(other));
        }
        // Confirms the change took effect, so that the unchanged backup proves something.
        QVERIFY(fileBytes(rex) != before);
        QCOMPARE(fileBytes(made + QStringLiteral("/dogpic/rex.jpg")), before);
    }

    // The picture folder on another file system than the backups (a link to a folder in the
    // shared-memory file system): pictures cannot be hard-linked there and are copied, both
    // into the backup and back by a restore.
    void picturesOnAnotherFileSystemAreCopied() {
        // On Linux, /dev/shm is a memory file system, a different device from the temporary data
        // folder.
        QTemporaryDir elsewhere(QStringLiteral("/dev/shm/ziduvo-pictures-XXXXXX"));
        QVERIFY(elsewhere.isValid());
        const QString pictures = h->folder.pictureFolder();
        // The pictures already there are moved out before the folder is removed, so they survive
        // behind the link.
        for (const QString& name : folderEntries(pictures)) {
            QVERIFY(QFile::rename(pictures + QDir::separator() + name, elsewhere.filePath(name)));
        }
        QVERIFY(QDir(pictures).removeRecursively());
        // dogpic/ becomes a symbolic link to the folder on the other file system, so every picture
        // path now crosses a device boundary.
        QVERIFY(QFile::link(elsewhere.path(), pictures));
        stock();
        // If both sit on one device the test would prove nothing, so it stops with this message
        // instead.
        QVERIFY2(identity(picture(QStringLiteral("rex.jpg"))).first != identity(folder()).first,
                 "the shared-memory folder is on the same file system as the data folder");

        backUpNow();
        const QString made = backup(StartName);
        QCOMPARE(lastText(), QStringLiteral("Backup made: ") + made);
        // The backup holds the same pictures with the same bytes, and the check below shows they
        // are copies, not links.
        QCOMPARE(filesUnder(made + QStringLiteral("/dogpic")), filesUnder(pictures));
        QVERIFY(identity(made + QStringLiteral("/dogpic/rex.jpg")) !=
                identity(picture(QStringLiteral("rex.jpg"))));

        // The pictures as backed up. The restore must bring back rex.jpg's old bytes and the
        // deleted bella.jpg, across the device boundary.
        const QMap<QString, QByteArray> picturesThen = filesUnder(pictures);
        replacePicture(picture(QStringLiteral("rex.jpg")), QColor(0, 0, 200));
        QVERIFY(QFile::remove(picture(QStringLiteral("bella.jpg"))));
        restoreListed(0, toolkit::Answer::Yes);
        QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                 qPrintable(lastText()));
        QCOMPARE(filesUnder(pictures), picturesThen);
    }

    void backupsOfTheSameSecondKeepEachTheirOwnFolder() {
        stock();
        // Two backups within one second: the clock gives both the same time.
        backUpNow();
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        backUpNow();
        // The second one must not overwrite the first, so it gets the "-2" name and holds the
        // fourth dog.
        const QString second = backup(StartName + QStringLiteral("-2"));
        QCOMPARE(lastText(), QStringLiteral("Backup made: ") + second);
        QCOMPARE(registerLines(second + QStringLiteral("/Rivodi.mdb")).size(), 4);
        QCOMPARE(registerLines(backup(StartName) + QStringLiteral("/Rivodi.mdb")).size(), 3);
        const std::vector<vault::Backup> listed = vault::ListBackups(folder());
        QCOMPARE(listed.size(), std::size_t(2));
        // Both have the same madeAt, and the later one is still listed first.
        QCOMPARE(listed[0].folder, second); // newest first
    }

    void backupWhileAnotherConnectionWritesHoldsOnlyCommittedDogs() {
        stock();
        const QString name = QStringLiteral("other-copy");
        {
            // A second connection of its own stands in for another copy of the program writing to
            // the register.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(live());
            QVERIFY(other.open());
            QSqlQuery q(other);
            // BEGIN IMMEDIATE takes the write lock, and the Halfway row stays uncommitted while
            // the backup runs.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO dogdata (dog_name) VALUES ('Halfway')")));
            backUpNow();
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(lastText(), QStringLiteral("Backup made: ") + backup(StartName));
        // The backup holds only the three committed dogs. The live register gets the fourth only
        // once the other connection commits.
        QCOMPARE(registerLines(backup(StartName) + QStringLiteral("/Rivodi.mdb")).size(), 3);
        QCOMPARE(registerLines(live()).size(), 4);
    }

    void backupAtStart_data() {
        QTest::addColumn<QList<int>>("daysAgo");    // backups there already, days before today
        QTest::addColumn<QList<bool>>("automatic"); // whether each was made automatically
        QTest::addColumn<bool>("made");
        QTest::addColumn<QTime>("at"); // the time of day of the earlier backups
        // Seven in the morning, before the start's time of day, so a backup dated today at that
        // hour was made earlier today.
        const QTime early(7, 0);
        // A start makes a backup unless one is already dated earlier today, whether automatic or
        // by hand. One dated later today than the start does not count.
        QTest::newRow("no backup yet") << QList<int>{} << QList<bool>{} << true << early;
        QTest::newRow("newest yesterday")
            << QList<int>{3, 1} << QList<bool>{true, true} << true << early;
        QTest::newRow("newest yesterday by hand")
            << QList<int>{1} << QList<bool>{false} << true << early;
        QTest::newRow("one today already")
            << QList<int>{2, 0} << QList<bool>{true, true} << false << early;
        QTest::newRow("one today by hand")
            << QList<int>{1, 0} << QList<bool>{true, false} << false << early;
        // Made while the clock was set ahead earlier today: not today's backup.
        QTest::newRow("one dated later today")
            << QList<int>{1, 0} << QList<bool>{true, true} << true << QTime(15, 0);
    }
    void backupAtStart() {
        QFETCH(QList<int>, daysAgo);
        QFETCH(QList<bool>, automatic);
        QFETCH(bool, made);
        QFETCH(QTime, at);
        stock();
        // Earlier backups, made at that time of day (seven in the morning: before the start at
        // 09:26:53).
        for (qsizetype i = 0; i < daysAgo.size(); ++i) {
            // MakeBackup is given an explicit time and kind, so the folder is named for that day
            // and time rather than the program's now.
            vault::MakeBackup(folder(), QDateTime(Start.date().addDays(-daysAgo[i]), at),
                              automatic[i] ? BackupKind::Automatic : BackupKind::ByHand);
        }
        // The folder list before the start. A made backup adds exactly StartName to it.
        const QStringList before = folderEntries(backups());
        reg::BackUpAtStart(*h->form);
        // The start reports nothing when all goes well, whether or not it made a backup.
        QCOMPARE(h->messageBoxes.texts(), QStringList());
        // Folder names start with the date, so sorting puts StartName after every earlier backup.
        QStringList expected = before;
        if (made) {
            expected << StartName;
            expected.sort();
        }
        QCOMPARE(folderEntries(backups()), expected);
        if (made) {
            // Besides the register, pictures and count, a start's backup holds the automatic
            // marker file.
            QCOMPARE(folderEntries(backup(StartName)),
                     (QStringList{QStringLiteral("Rivodi.mdb"), QStringLiteral("automatic"),
                                  QStringLiteral("dogpic"), QStringLiteral("dogs.txt")}));
            QCOMPARE(registerLines(backup(StartName) + QStringLiteral("/Rivodi.mdb")),
                     registerLines(live()));
            // The newest listed backup is the one just made, and it is automatic.
            QVERIFY(vault::ListBackups(folder()).front().automatic);
        }
    }

    void backupAtStartKeepsTheNewestThirtyAutomaticAndEveryOneByHand() {
        stock();
        // 32 automatic backups on the 32 days before today, and two by hand among the oldest.
        for (int day = 32; day >= 1; --day) {
            // Automatic backups at eight on each of the 32 days before the start.
            vault::MakeBackup(folder(), QDateTime(Start.date().addDays(-day), QTime(8, 0)),
                              BackupKind::Automatic);
        }
        // Two backups by hand: one older than every automatic one, and one on the oldest automatic
        // day.
        vault::MakeBackup(folder(), QDateTime(Start.date().addDays(-40), QTime(8, 0)),
                          BackupKind::ByHand);
        vault::MakeBackup(folder(), QDateTime(Start.date().addDays(-32), QTime(18, 0)),
                          BackupKind::ByHand);
        // After the start there are 33 automatic backups. Pruning keeps the newest thirty: today's
        // and days 1 to 29 back. Days 30, 31 and 32 back are removed.
        reg::BackUpAtStart(*h->form);

        QStringList automatic;
        QStringList byHand;
        for (const vault::Backup& b : vault::ListBackups(folder())) {
            (b.automatic ? automatic : byHand) << QFileInfo(b.folder).fileName();
        }
        // Newest first: StartName, then each day back to the 29th, all at eight.
        QStringList expected{StartName};
        for (int day = 1; day <= 29; ++day) {
            expected << Start.date().addDays(-day).toString(QStringLiteral("yyyy-MM-dd_080000"));
        }
        QCOMPARE(automatic, expected);
        // Both backups by hand survive pruning, newest first: the 32nd day back at six in the
        // evening, then the 40th.
        QCOMPARE(byHand, (QStringList{Start.date().addDays(-32).toString("yyyy-MM-dd_180000"),
                                      Start.date().addDays(-40).toString("yyyy-MM-dd_080000")}));
        // 30 automatic plus 2 by hand gives 32 folders.
        QCOMPARE(folderEntries(backups()).size(), 32);
    }

    // The day's first start on a damaged register makes no backup of it: the copy fails its
    // check, is removed and reported with the newest good backup, and pruning keeps that one
    // however old it is. A backup dated in the future (a clock set wrong once) neither stops the
    // day's backup nor is it taken for today's.
    void backupAtStartKeepsTheNewestGoodBackup_data() {
        QTest::addColumn<bool>("damaged");        // the register is damaged before the start
        QTest::addColumn<int>("futureDays");      // a backup dated this many days ahead, or 0
        QTest::addColumn<bool>("todayAlready");   // a backup of the damaged register made today
        QTest::addColumn<bool>("made");           // the start makes a backup
        QTest::addColumn<QList<int>>("keptDays"); // the automatic backups left, days from today
        // The damaged row: the thirty daily backups, all copies of the damaged register, plus the
        // good one 40 days back. That is 31 backups, and no new one is made.
        QList<int> damagedKept;
        for (int day = -1; day >= -30; --day) {
            damagedKept << day;
        }
        damagedKept << -40;
        // The future row: the future backup and today's new one, then days 1 to 28 back. That
        // makes thirty, so days 29, 30 and 40 back are pruned; here the newest good backup lies
        // within the thirty.
        QList<int> futureKept{400, 0};
        for (int day = -1; day >= -28; --day) {
            futureKept << day;
        }
        // The newest thirty, today's among them, cannot be restored: pruning never removes the
        // older one that can.
        QList<int> todayKept{0};
        // The today row: today's damaged backup and days 1 to 29 back are the newest thirty. Day
        // 30 back is pruned, and day 40 back survives as the newest good backup.
        for (int day = -1; day >= -29; --day) {
            todayKept << day;
        }
        todayKept << -40;
        QTest::newRow("damaged register") << true << 0 << false << false << damagedKept;
        QTest::newRow("backup dated in the future") << false << 400 << false << true << futureKept;
        QTest::newRow("newest thirty damaged, today's among them")
            << true << 0 << true << false << todayKept;
    }
    void backupAtStartKeepsTheNewestGoodBackup() {
        QFETCH(bool, damaged);
        QFETCH(int, futureDays);
        QFETCH(bool, todayAlready);
        QFETCH(bool, made);
        QFETCH(QList<int>, keptDays);
        stock();
        // 150 more dogs make the register longer than five pages, as damagePages requires.
        addDogs(folder(), std::vector<DogRow>(150, sampleDog(QStringLiteral("Filler"))));
        const auto madeOn = [](int day) {
            return QDateTime(Start.date().addDays(day), QTime(8, 0));
        };
        // A good automatic backup long ago, then one on each of the 30 days before today, of
        // the register as it is by then.
        plantBackup(madeOn(-40), true);
        // The damage comes after the backup 40 days back and before the daily ones, so that one is
        // the only good copy.
        if (damaged) {
            QVERIFY(damagePages(live()));
        }
        for (int day = -30; day <= -1; ++day) {
            plantBackup(madeOn(day), true);
        }
        // A backup planted this many days after today stands for one made while the clock was set
        // wrong.
        if (futureDays) {
            plantBackup(madeOn(futureDays), true);
        }
        if (todayAlready) {
            plantBackup(madeOn(0), true);
        }
        // The start must never write to the live register, damaged or not, so its bytes are
        // compared afterwards.
        const QByteArray registerBefore = fileBytes(live());

        reg::BackUpAtStart(*h->form);

        // No message when a backup was made, or when today already had one and none was tried.
        // Otherwise exactly one message is expected, reporting the failed check.
        if (made || todayAlready) {
            QCOMPARE(h->messageBoxes.texts(), QStringList());
        } else {
            QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
            const QString text = lastText();
            QVERIFY2(text.startsWith(unexpected(core::err::DatabaseBase + 11) +
                                     QStringLiteral("The backup just made of the register ")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("failed its check and was removed: its register "
                                                  "is damaged")),
                     qPrintable(text));
            // The message ends by naming the backup 40 days back as the newest good one.
            QVERIFY2(text.endsWith(QStringLiteral("The register itself looks damaged. The newest "
                                                  "good backup is %1.")
                                       .arg(backup(madeOn(-40).toString("yyyy-MM-dd_HHmmss")))),
                     qPrintable(text));
        }
        QStringList expected;
        for (int day : keptDays) {
            // A day-0 entry is StartName when the start made the backup. Otherwise it is the
            // planted backup dated today at eight.
            expected << (day == 0 && made ? StartName : madeOn(day).toString("yyyy-MM-dd_HHmmss"));
        }
        QStringList automatic;
        for (const vault::Backup& b : vault::ListBackups(folder())) {
            QVERIFY(b.automatic);
            automatic << QFileInfo(b.folder).fileName();
        }
        QCOMPARE(automatic, expected);
        // The failed copy's .incomplete folder is gone from the backups folder.
        QVERIFY(!folderEntries(backups()).join(' ').contains(QStringLiteral(".incomplete")));
        QCOMPARE(fileBytes(live()), registerBefore);
    }

    // A backup cut short (a power failure) leaves its hidden folder; the next day's start
    // removes it, but not one changed within the last day, which may still be in the making.
    void backupAtStartRemovesWhatBackupsCutShortLeft() {
        stock();
        // Hidden folders whose names begin with .incomplete- stand for what a cut-short backup
        // leaves. Each gets a half-written register.
        const QString old = backup(QStringLiteral(".incomplete-AbC123"));
        const QString recent = backup(QStringLiteral(".incomplete-XyZ789"));
        for (const QString& leftover : {old, recent}) {
            QVERIFY(QDir().mkpath(leftover + QStringLiteral("/dogpic")));
            QFile half(leftover + QStringLiteral("/Rivodi.mdb"));
            QVERIFY(half.open(QIODevice::WriteOnly));
            half.write(QByteArray(1000, 'x'));
        }
        // utimes sets both the access and the modification time to the given second.
        const auto setChanged = [](const QString& path, const QDateTime& when) {
            const timeval times[2] = {{time_t(when.toSecsSinceEpoch()), 0},
                                      {time_t(when.toSecsSinceEpoch()), 0}};
            return ::utimes(QFile::encodeName(path).constData(), times) == 0;
        };
        // Changed two days before the start: old enough to be removed.
        QVERIFY(setChanged(old, Start.addDays(-2)));
        // Changed an hour before the start: within the last day, so it is left in case a backup is
        // still writing it.
        QVERIFY(setChanged(recent, Start.addSecs(-3600)));
        reg::BackUpAtStart(*h->form);
        // Only the recent leftover and the new backup remain. The hidden name sorts before
        // StartName.
        QCOMPARE(folderEntries(backups()),
                 (QStringList{QStringLiteral(".incomplete-XyZ789"), StartName}));
    }

    void backupAtStartLeavesAFolderWithoutRegisterAlone() {
        // A harness built with false, after which the folder holds no register file.
        Harness bare(false);
        reg::BackUpAtStart(*bare.form);
        QCOMPARE(bare.messageBoxes.texts(), QStringList());
        QVERIFY(!QFileInfo::exists(bare.folder.file(QStringLiteral("backups"))));
    }

    void failedBackup_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("expected"); // the start of the message after the number
        // The backups folder cannot be made: its name is taken by a file.
        QTest::newRow("backups is a file")
            << QStringLiteral("file") << QStringLiteral("The backup could not be made");
        // The disk fills up part-way through the copy of the register, after the backup's
        // folder is made: a file-size limit makes the write fail as a full disk does.
        QTest::newRow("disk full part-way")
            << QStringLiteral("limit")
            << QStringLiteral("The backup could not be made; the register and the pictures are "
                              "unchanged.\nCopying the register");
    }
    void failedBackup() {
        QFETCH(QString, obstacle);
        QFETCH(QString, expected);
        stock();
        // Enough dogs that the register spans more pages than the limit lets through.
        std::vector<DogRow> more(40, sampleDog(QStringLiteral("Filler")));
        // With these 40 dogs the register grows past the 8192 bytes the size limit allows.
        addDogs(folder(), more);
        const QByteArray registerBefore = fileBytes(live());
        const QMap<QString, QByteArray> picturesBefore = filesUnder(h->folder.pictureFolder());
        // A regular file named backups makes creating the folder fail. Otherwise the folder is
        // made in advance, so the failure comes later, inside the copy.
        if (obstacle == QStringLiteral("file")) {
            QFile file(backups());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        } else {
            QVERIFY(QDir().mkpath(backups()));
        }
        {
            // The limit is held only for the backup inside this block, and is lifted before the
            // register and pictures are read back.
            std::unique_ptr<FileSizeLimit> limit;
            if (obstacle == QStringLiteral("limit")) {
                limit = std::make_unique<FileSizeLimit>(8192);
            }
            backUpNow();
        }
        // A failed backup shows exactly one message. It must start with "Unexpected error ", and
        // the case's expected text must follow the ":\n".
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        const QString text = lastText();
        QVERIFY2(text.startsWith(QStringLiteral("Unexpected error ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(":\n") + expected), qPrintable(text));
        // The file in the way is left as it was. In the limit case, the half-made backup folder is
        // removed and the backups folder is left empty.
        if (obstacle == QStringLiteral("file")) {
            QCOMPARE(fileBytes(backups()), QByteArray("not a folder"));
        } else {
            QCOMPARE(folderEntries(backups()), QStringList()); // the partial folder is gone
        }
        // Neither failure touches the register or the pictures.
        QCOMPARE(fileBytes(live()), registerBefore);
        QCOMPARE(filesUnder(h->folder.pictureFolder()), picturesBefore);
        // The program goes on: once the obstacle is gone, a backup is made.
        QFile::remove(backups());
        // In the limit case the remove above cannot delete a folder, and this backup succeeds
        // because the limit is gone.
        backUpNow();
        QCOMPARE(lastText(), QStringLiteral("Backup made: ") + backup(StartName));
    }

    void restoreListsBackupsNewestFirst() {
        stock();
        // Three backups: the first dated the earliest, the second by hand dated the latest, the
        // third made last but dated between them. They hold 3, 4 and 6 dogs.
        vault::MakeBackup(folder(), QDateTime(QDate(2026, 3, 10), QTime(8, 0)),
                          BackupKind::Automatic);
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        vault::MakeBackup(folder(), QDateTime(QDate(2026, 3, 12), QTime(17, 45, 3)),
                          BackupKind::ByHand);
        addDogs(folder(), {sampleDog(QStringLiteral("Bo")), sampleDog(QStringLiteral("Kim"))});
        const QString copiedByHand = vault::MakeBackup(
            folder(), QDateTime(QDate(2026, 3, 11), QTime(8, 0)), BackupKind::Automatic);
        // Without the number written at backup time, the dogs are counted in its register.
        QVERIFY(QFile::remove(copiedByHand + QStringLiteral("/dogs.txt")));
        // Listing the backups must not change the register.
        const QByteArray registerBefore = fileBytes(live());

        // No choice is queued, so the harness cancels the dialog after recording what it was
        // shown.
        h->form->menus().restoreAction()->trigger(); // the dialog is cancelled
        QCOMPARE(h->backupChooser.listings.size(), std::size_t(1));
        // The dialog's list is ordered by madeAt, newest first, not by the order the backups were
        // made.
        const QVector<toolkit::BackupListing> listed = h->backupChooser.listings[0];
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed[0].madeAt, QDateTime(QDate(2026, 3, 12), QTime(17, 45, 3)));
        QCOMPARE(listed[0].dogs, 4);
        QVERIFY(!listed[0].automatic);
        QCOMPARE(listed[1].madeAt, QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
        // Six dogs, counted in the backup's register because its dogs.txt was removed.
        QCOMPARE(listed[1].dogs, 6);
        QVERIFY(listed[1].automatic);
        QCOMPARE(listed[2].madeAt, QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        QCOMPARE(listed[2].dogs, 3);
        QVERIFY(listed[2].automatic);
        QCOMPARE(h->messageBoxes.texts(), QStringList());
        QCOMPARE(fileBytes(live()), registerBefore);
        // Cancelling leaves the three backups as they were, with none added.
        QCOMPARE(folderEntries(backups()).size(), 3);
    }

    void restoreBringsBackRegisterAndPictures() {
        stock();
        const QStringList registerThen = registerLines(live());
        const QMap<QString, QByteArray> picturesThen = filesUnder(h->folder.pictureFolder());
        // The backup to restore, made by hand, of the three stocked dogs and both their pictures.
        vault::MakeBackup(folder(), QDateTime(QDate(2026, 3, 13), QTime(18, 30, 5)),
                          BackupKind::ByHand);

        // Since then: a dog added with a picture of its own, one sold, one deleted, Rex's
        // picture replaced and Bella's removed.
        writePicture(picture(QStringLiteral("max.jpg")), QColor(200, 200, 0));
        addDogs(folder(), {sampleDog(QStringLiteral("Max"), QStringLiteral("max.jpg"))});
        // A sale is written straight into the register. After the restore, the backup's unsold Rex
        // must be back.
        QVERIFY(execOn(live(),
                       QStringLiteral("UPDATE dogdata SET sale_price='450' WHERE dog_name='Rex'")));
        // File number 2 is Bella, the second dog stock added.
        removeDog(folder(), 2);
        replacePicture(picture(QStringLiteral("rex.jpg")), QColor(0, 0, 200));
        QVERIFY(QFile::remove(picture(QStringLiteral("bella.jpg"))));
        const QStringList registerNow = registerLines(live());
        const QByteArray maxPicture = fileBytes(picture(QStringLiteral("max.jpg")));
        showListing();

        // Two messages follow: the question, with the backup's date and time, and then the result.
        restoreListed(0, toolkit::Answer::Yes);
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        QCOMPARE(h->messageBoxes.shown[0].text,
                 QStringLiteral("Restore the register and pictures from the backup of 2026-03-13 "
                                "18:30:05? The current register is backed up first."));
        QCOMPARE(h->messageBoxes.shown[0].buttons, toolkit::Buttons::YesNo);
        // The register as it stood before the restore is kept in a new backup made now, named
        // StartName.
        const QString before = backup(StartName);
        QCOMPARE(h->messageBoxes.shown[1].text,
                 QStringLiteral("Backup restored: %1\nThe register as it was is kept in: %2")
                     .arg(backup(QStringLiteral("2026-03-13_183005")), before));

        QCOMPARE(registerLines(live()), registerThen);
        QMap<QString, QByteArray> picturesExpected = picturesThen;
        // Pictures the backup does not hold stay in dogpic/, so max.jpg survives the restore.
        picturesExpected.insert(QStringLiteral("max.jpg"), maxPicture); // not in the backup: stays
        QCOMPARE(filesUnder(h->folder.pictureFolder()), picturesExpected);
        // The state before the restore is kept in a backup by hand of its own.
        QCOMPARE(registerLines(before + QStringLiteral("/Rivodi.mdb")), registerNow);
        // The kept backup holds max.jpg as it was, along with the four-dog register.
        QCOMPARE(fileBytes(before + QStringLiteral("/dogpic/max.jpg")), maxPicture);
        // The backup made before the restore is newest, and it counts as made by hand.
        QVERIFY(!vault::ListBackups(folder()).front().automatic);
        // The browse panel no longer shows dogs from the replaced register.
        verifyPanelEmptied();
    }

    void restoreAnsweredNoChangesNothing() {
        stock();
        backUpNow();
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        replacePicture(picture(QStringLiteral("rex.jpg")), QColor(0, 0, 200));
        const QByteArray registerBefore = fileBytes(live());
        const QMap<QString, QByteArray> picturesBefore = filesUnder(h->folder.pictureFolder());
        showListing();
        const QStringList listing = entriesOf(h->form->browsePanel().resultList());
        // Cleared so the count below covers only the restore's messages.
        h->messageBoxes.shown.clear();

        restoreListed(0, toolkit::Answer::No);
        // The only message is the question answered No. Nothing follows it.
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        QCOMPARE(fileBytes(live()), registerBefore);
        QCOMPARE(filesUnder(h->folder.pictureFolder()), picturesBefore);
        // No backup was made before a restore that was never done, and the listing stays on
        // screen.
        QCOMPARE(folderEntries(backups()), QStringList{StartName});
        QCOMPARE(entriesOf(h->form->browsePanel().resultList()), listing);
        QVERIFY(h->form->browsePanel().saleFrame()->isVisible());
    }

    void restoreRefusesADamagedBackup_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");
        QTest::newRow("pages overwritten")
            << QStringLiteral("pages") << QStringLiteral("its register is damaged");
        QTest::newRow("not a database")
            << QStringLiteral("text") << QStringLiteral("its register is damaged");
        QTest::newRow("no register")
            << QStringLiteral("missing") << QStringLiteral("it holds no register Rivodi.mdb");
        QTest::newRow("no dogdata")
            << QStringLiteral("table") << QStringLiteral("its register holds no table dogdata");
        QTest::newRow("14 columns")
            << QStringLiteral("columns")
            << QStringLiteral("its table dogdata has 14 columns instead of 15");
    }
    void restoreRefusesADamagedBackup() {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        stock();
        // 150 more dogs make the backup's register larger than five pages, so its pages two and
        // three can be overwritten.
        std::vector<DogRow> more(150, sampleDog(QStringLiteral("Filler")));
        addDogs(folder(), more);
        backUpNow();
        const QString damaged = backup(StartName);
        const QString kept = damaged + QStringLiteral("/Rivodi.mdb");
        // Each branch damages the backup's register in its own way. Only the live register and the
        // pictures are then compared afterwards.
        if (damage == QStringLiteral("pages")) {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 5 * 4096);
            file.seek(2 * 4096);
            file.write(QByteArray(2 * 4096, '\x55'));
        } else if (damage == QStringLiteral("text")) {
            QVERIFY(QFile::remove(kept));
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Comma-separated text repeated 200 times, not an SQLite database.
            file.write(QByteArray("file_num,dog_name\n1,Rex\n").repeated(200));
        } else if (damage == QStringLiteral("missing")) {
            QVERIFY(QFile::remove(kept));
        } else if (damage == QStringLiteral("table")) {
            // The table is renamed, so the register holds no dogdata.
            QVERIFY(execOn(kept, QStringLiteral("ALTER TABLE dogdata RENAME TO dogs")));
        } else {
            // Dropping sale_price leaves dogdata with 14 columns.
            QVERIFY(execOn(kept, QStringLiteral("ALTER TABLE dogdata DROP COLUMN sale_price")));
        }
        // Max makes the live register differ from the backup, so an unwanted restore would show in
        // the compare below.
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        const QByteArray registerBefore = fileBytes(live());
        const QMap<QString, QByteArray> picturesBefore = filesUnder(h->folder.pictureFolder());
        showListing();
        const QStringList listing = entriesOf(h->form->browsePanel().resultList());
        h->messageBoxes.shown.clear();

        restoreListed(0, toolkit::Answer::Yes);
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        // The first message is the question. The refusal comes only after Yes, as the second
        // message, and must end by saying nothing was changed.
        const QString text = h->messageBoxes.shown[1].text;
        QVERIFY2(text.startsWith(unexpected(core::err::BadBackup) + QStringLiteral("The backup ") +
                                 damaged + QStringLiteral(" cannot be restored: ") + why),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Nothing was changed.")), qPrintable(text));
        QCOMPARE(fileBytes(live()), registerBefore);
        QCOMPARE(filesUnder(h->folder.pictureFolder()), picturesBefore);
        // The backup is refused before the register as it was is backed up: only the chosen backup
        // exists.
        QCOMPARE(folderEntries(backups()), QStringList{StartName}); // no backup before restoring
        QCOMPARE(entriesOf(h->form->browsePanel().resultList()), listing);
    }

    // A restore never brings back a counter of file numbers lower than one the register has
    // given: the next dog gets a number above every one given before, in either register.
    void restoreNeverGivesANumberTwice_data() {
        QTest::addColumn<bool>("deleteSince"); // the dogs saved since the backup are deleted again
        QTest::addColumn<bool>("saleDocuments"); // the numbers of sale documents instead
        QTest::newRow("dogs saved since the backup") << false << false;
        QTest::newRow("dogs saved and deleted since the backup") << true << false;
        QTest::newRow("a sale document numbered since the backup") << false << true;
    }
    void restoreNeverGivesANumberTwice() {
        QFETCH(bool, deleteSince);
        QFETCH(bool, saleDocuments);
        stock();
        // Dogs 1 and 2 are sold at the start, the backup is made, and only then is dog 1's
        // document numbered.
        if (saleDocuments) {
            // Two dogs sold, the backup, the first one's document printed: No. 1.
            records::DogTable table;
            table.Open(folder());
            // One table moves between the two dogs, storing each sale with the start time.
            for (qint64 number : {1, 2}) {
                QVERIFY(table.MoveToFileNumber(number));
                table.SetField(store::SaleColumn, QStringLiteral("450"));
                table.Update(Start);
            }
            table.Close();
            backUpNow();
            // Dog 1's first print gives document number 1, after the backup.
            QCOMPARE(records::SaleDocumentNumber(folder(), 1, Start), std::optional<qint64>(1));
            // The restore brings back a register from before document 1 was given.
            restoreListed(0, toolkit::Answer::Yes);
            QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                     qPrintable(lastText()));
            // Dog 2's document must be number 2: the number given after the backup is not given
            // again.
            QCOMPARE(records::SaleDocumentNumber(folder(), 2, Start), std::optional<qint64>(2));
            return;
        }
        backUpNow();
        const std::vector<qint64> since =
            addDogs(folder(), {sampleDog(QStringLiteral("Max")), sampleDog(QStringLiteral("Bo"))});
        // Max and Bo get numbers 4 and 5 after the backup of dogs 1 to 3.
        QCOMPARE(since.back(), qint64(5));
        // Deleting them again leaves the current register with no dog above 3.
        if (deleteSince) {
            for (qint64 number : since) {
                removeDog(folder(), number);
            }
        }
        restoreListed(0, toolkit::Answer::Yes);
        QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                 qPrintable(lastText()));
        // The restored register holds the backup's three dogs.
        QCOMPARE(registerLines(live()).size(), 3);
        // Kim gets 6, one above the 5 given since the backup, not 4, which follows the backup's
        // three dogs.
        QCOMPARE(addDogs(folder(), {sampleDog(QStringLiteral("Kim"))}).front(), qint64(6));
    }

    // Backups that must not come back as they are. One is brought back in the program's own
    // shape (the write-ahead log); every other one is refused, says what differs, and changes
    // nothing.
    void restoreOfAHostileBackup_data() {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("refusal"); // empty: the backup is restored
        // An empty refusal means the backup must be restored. Every other row names the text the
        // refusal must contain.
        QTest::newRow("write-ahead log") << QStringLiteral("wal") << QString();
        QTest::newRow("trigger that empties the register")
            << QStringLiteral("trigger")
            << QStringLiteral("its register holds a trigger empty_on_insert on dogdata");
        QTest::newRow("foreign column name")
            << QStringLiteral("renamed")
            << QStringLiteral("the column 4 of dogdata is weight_kg instead of weight");
        QTest::newRow("other column type")
            << QStringLiteral("type")
            << QStringLiteral("the column height of dogdata is of the type BLOB instead of TEXT");
        QTest::newRow("no primary key")
            << QStringLiteral("key")
            << QStringLiteral("the column file_num of dogdata is not its primary key");
        QTest::newRow("view") << QStringLiteral("view")
                              << QStringLiteral("its register holds a view cheap_dogs");
        QTest::newRow("extra table")
            << QStringLiteral("table")
            << QStringLiteral("its register holds a table notes that is not the program's");
        QTest::newRow("extra index")
            << QStringLiteral("index")
            << QStringLiteral("its register holds an index by_breed on dogdata that is not the "
                              "program's");
        // The index name contains a quote, two pipes and a quote. The expected refusal quotes the
        // name exactly as stored.
        QTest::newRow("index named to read as the program's in a statement")
            << QStringLiteral("spliced")
            << QStringLiteral("its register holds an index dog_events_file_nu'||'m on dog_events "
                              "that is not the program's");
        QTest::newRow("name index made unique")
            << QStringLiteral("unique name")
            << QStringLiteral("its index dogdata_dog_name is unique, the program's is not");
        QTest::newRow("microchip index made non-unique")
            << QStringLiteral("plain microchip")
            << QStringLiteral("its index dog_identity_microchip is not unique, the program's is");
        QTest::newRow("microchip index's condition changed")
            << QStringLiteral("microchip condition")
            << QStringLiteral("its index dog_identity_microchip is defined with \"<> '0'\" where "
                              "the program's has \"<> ''\"");
        // The expected text shows both definitions lower-cased and with spaces around parentheses,
        // not as written in the CREATE TABLE below.
        QTest::newRow("CHECK constraint added")
            << QStringLiteral("check")
            << QStringLiteral("its table dog_buyer is defined with \"null, check (length (name) < "
                              "200))\" where the program's has \"null)\"");
        QTest::newRow("column type changed")
            << QStringLiteral("column type")
            << QStringLiteral("the column acquired of dog_origin is of the type DATE instead of "
                              "TEXT");
        QTest::newRow("column default changed")
            << QStringLiteral("column default")
            << QStringLiteral("the column supplier of dog_origin has the default 'unknown' "
                              "instead of none");
        QTest::newRow("no search table")
            << QStringLiteral("no search table")
            << QStringLiteral("its register holds no table dog_search");
        QTest::newRow("no search trigger")
            << QStringLiteral("no search trigger")
            << QStringLiteral("its register holds no trigger dog_search_changed");
        QTest::newRow("trigger under a name of the engine's own")
            << QStringLiteral("engine's name")
            << QStringLiteral("its register holds a trigger sqlite_keep on dogdata");
    }
    void restoreOfAHostileBackup() {
        QFETCH(QString, hostile);
        QFETCH(QString, refusal);
        stock();
        // The filler rows make the backup's register large enough to read as more than a handful
        // of pages.
        std::vector<DogRow> more(150, sampleDog(QStringLiteral("Filler")));
        addDogs(folder(), more);
        backUpNow();
        const QString chosen = backup(StartName);
        const QString kept = chosen + QStringLiteral("/Rivodi.mdb");
        // A table rebuilt with other columns, its rows kept.
        const auto rebuildTable = [&kept](const QString& table, const QString& columns) {
            return execOn(kept, QStringLiteral("CREATE TABLE rebuilt (%1)").arg(columns)) &&
                   execOn(kept,
                          QStringLiteral("INSERT INTO rebuilt SELECT * FROM %1").arg(table)) &&
                   execOn(kept, QStringLiteral("DROP TABLE %1").arg(table)) &&
                   execOn(kept, QStringLiteral("ALTER TABLE rebuilt RENAME TO %1").arg(table));
        };
        // The same rebuild applied to dogdata.
        const auto rebuild = [&rebuildTable](const QString& columns) {
            return rebuildTable(QStringLiteral("dogdata"), columns);
        };
        // dog_origin's columns. %1 is put after supplier's NOT NULL, as a default clause or
        // nothing, and %2 is the type of acquired.
        const QString originColumns = QStringLiteral(
            "file_num INTEGER PRIMARY KEY,supplier TEXT NOT NULL%1,supplier_address TEXT NOT NULL,"
            "supplier_phone TEXT NOT NULL,supplier_licence TEXT NOT NULL,acquired %2 NOT NULL,"
            "asking_price TEXT NOT NULL DEFAULT ''");
        // dogdata's fourteen columns after file_num. %1 is the type of height.
        const QString textColumns = QStringLiteral(
            "dog_name TEXT, height %1, weight TEXT, buy_cost TEXT, description TEXT, picture TEXT, "
            "size_class TEXT, age TEXT, breed TEXT, kind TEXT, country TEXT, entry_date TEXT, "
            "entry_time TEXT, sale_price TEXT");
        // Each branch changes the backup's register in one way. The refusal expected for that
        // change is in the data.
        if (hostile == QStringLiteral("wal")) {
            QVERIFY(execOn(kept, QStringLiteral("PRAGMA journal_mode=WAL")));
            // The header bytes are now 2 and 2, which shows the backup really is in WAL mode.
            QCOMPARE(journalBytes(kept), QByteArray("\x02\x02"));
        } else if (hostile == QStringLiteral("trigger")) {
            QVERIFY(execOn(kept, QStringLiteral("CREATE TRIGGER empty_on_insert AFTER INSERT ON "
                                                "dogdata BEGIN DELETE FROM dogdata WHERE "
                                                "file_num <> NEW.file_num; END")));
        } else if (hostile == QStringLiteral("renamed")) {
            QVERIFY(execOn(kept, QStringLiteral("ALTER TABLE dogdata RENAME COLUMN weight TO "
                                                "weight_kg")));
        } else if (hostile == QStringLiteral("type")) {
            // file_num stays an autoincrement primary key. Only height's type changes, to BLOB.
            QVERIFY(rebuild(QStringLiteral("file_num INTEGER PRIMARY KEY AUTOINCREMENT, ") +
                            textColumns.arg(QStringLiteral("BLOB"))));
        } else if (hostile == QStringLiteral("key")) {
            // file_num becomes a plain INTEGER, so dogdata no longer has it as its primary key.
            QVERIFY(rebuild(QStringLiteral("file_num INTEGER, ") +
                            textColumns.arg(QStringLiteral("TEXT"))));
        } else if (hostile == QStringLiteral("view")) {
            QVERIFY(execOn(kept, QStringLiteral("CREATE VIEW cheap_dogs AS SELECT * FROM dogdata "
                                                "WHERE buy_cost < '100'")));
        } else if (hostile == QStringLiteral("table")) {
            QVERIFY(execOn(kept, QStringLiteral("CREATE TABLE notes (line TEXT)")));
        } else if (hostile == QStringLiteral("index")) {
            QVERIFY(execOn(kept, QStringLiteral("CREATE INDEX by_breed ON dogdata (breed)")));
        } else if (hostile == QStringLiteral("spliced")) {
            // Put into a statement as it is, the name reads as dog_events_file_num.
            QVERIFY(execOn(kept, QStringLiteral("CREATE INDEX \"dog_events_file_nu'||'m\" ON "
                                                "dog_events (kind)")));
        } else if (hostile == QStringLiteral("unique name")) {
            // The 150 Fillers share one name, so they are deleted first; otherwise the unique
            // index could not be built.
            QVERIFY(execOn(kept, QStringLiteral("DELETE FROM dogdata WHERE dog_name = 'Filler'")));
            // The program's index is dropped and remade under the same name, but unique.
            QVERIFY(execOn(kept, QStringLiteral("DROP INDEX dogdata_dog_name")));
            QVERIFY(execOn(kept, QStringLiteral("CREATE UNIQUE INDEX dogdata_dog_name ON dogdata "
                                                "(dog_name)")));
        } else if (hostile.endsWith(QStringLiteral("microchip")) ||
                   hostile == QStringLiteral("microchip condition")) {
            QVERIFY(execOn(kept, QStringLiteral("DROP INDEX dog_identity_microchip")));
            // The "plain microchip" row keeps the condition but drops UNIQUE. The "microchip
            // condition" row keeps UNIQUE and compares with '0' instead.
            QVERIFY(execOn(kept, hostile == QStringLiteral("plain microchip")
                                     ? QStringLiteral("CREATE INDEX dog_identity_microchip ON "
                                                      "dog_identity (microchip) WHERE microchip "
                                                      "<> ''")
                                     : QStringLiteral("CREATE UNIQUE INDEX dog_identity_microchip "
                                                      "ON dog_identity (microchip) WHERE "
                                                      "microchip <> '0'")));
        } else if (hostile == QStringLiteral("check")) {
            // dog_buyer is rebuilt with a CHECK constraint added after its email column.
            QVERIFY(rebuildTable(QStringLiteral("dog_buyer"),
                                 QStringLiteral("file_num INTEGER PRIMARY KEY,name TEXT NOT NULL,"
                                                "address TEXT NOT NULL,phone TEXT NOT NULL,email "
                                                "TEXT NOT NULL, CHECK (length(name) < 200)")));
        } else if (hostile == QStringLiteral("column type")) {
            // acquired becomes DATE, and supplier gets no default.
            QVERIFY(rebuildTable(QStringLiteral("dog_origin"),
                                 originColumns.arg(QString(), QStringLiteral("DATE"))));
        } else if (hostile == QStringLiteral("column default")) {
            // supplier gets a default of 'unknown', and acquired stays TEXT.
            QVERIFY(rebuildTable(
                QStringLiteral("dog_origin"),
                originColumns.arg(QStringLiteral(" DEFAULT 'unknown'"), QStringLiteral("TEXT"))));
        } else if (hostile == QStringLiteral("engine's name")) {
            // Written into the schema past the engine's refusal of such a name.
            QVERIFY(execAllOn(
                kept, {QStringLiteral("PRAGMA writable_schema = ON"),
                       QStringLiteral("INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, "
                                      "sql) VALUES ('trigger', 'sqlite_keep', 'dogdata', 0, "
                                      "'CREATE TRIGGER sqlite_keep AFTER INSERT ON dogdata BEGIN "
                                      "DELETE FROM dogdata WHERE file_num <> NEW.file_num; END')"),
                       QStringLiteral("PRAGMA writable_schema = OFF")}));
            // Raising schema_version makes SQLite connections reload the schema, so the row
            // written into sqlite_schema is read as a trigger.
            QVERIFY(execOn(kept, QStringLiteral("PRAGMA schema_version = 1000")));
        } else if (hostile == QStringLiteral("no search table")) {
            // The two remaining rows remove the search table or its trigger.
            QVERIFY(execOn(kept, QStringLiteral("DROP TABLE dog_search")));
        } else {
            QVERIFY(execOn(kept, QStringLiteral("DROP TRIGGER dog_search_changed")));
        }
        // The tampered backup's rows, which a successful restore must bring back unchanged.
        const QStringList backupLines = registerLines(kept);
        // Max makes the live register differ from the backup, so a refused restore can be seen to
        // change nothing.
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        const QByteArray registerBefore = fileBytes(live());
        const QMap<QString, QByteArray> picturesBefore = filesUnder(h->folder.pictureFolder());
        h->messageBoxes.shown.clear();

        restoreListed(0, toolkit::Answer::Yes);

        // The question and then the result: either the refusal or "Backup restored".
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        const QString text = h->messageBoxes.shown[1].text;
        // A refusal leaves the register, the pictures and the backups folder as they were, with no
        // backup of the register made.
        if (!refusal.isEmpty()) {
            QVERIFY2(
                text.startsWith(
                    unexpected(core::err::BadBackup) +
                    QStringLiteral("The backup %1 cannot be restored: %2").arg(chosen, refusal)),
                qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral("Nothing was changed.")), qPrintable(text));
            QCOMPARE(fileBytes(live()), registerBefore);
            QCOMPARE(filesUnder(h->folder.pictureFolder()), picturesBefore);
            QCOMPARE(folderEntries(backups()), QStringList{StartName});
            return;
        }
        // Only the WAL row reaches this point.
        QVERIFY2(text.startsWith(QStringLiteral("Backup restored: ")), qPrintable(text));
        QCOMPARE(registerLines(live()), backupLines);
        // The register is in the program's journal mode, and a later restore works.
        QCOMPARE(journalBytes(live()), QByteArray("\x01\x01"));
        // The restored register is in rollback-journal mode, with no -wal file left beside it.
        QVERIFY(!QFileInfo::exists(live() + QStringLiteral("-wal")));
        // Bo changes the register again, so the second restore has something to undo.
        addDogs(folder(), {sampleDog(QStringLiteral("Bo"))});
        // The backup kept before the first restore is now newest, at index 0, so index 1 is the
        // chosen WAL backup again.
        restoreListed(1, toolkit::Answer::Yes);
        QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ") + chosen),
                 qPrintable(lastText()));
        QCOMPARE(registerLines(live()), backupLines);
        QCOMPARE(journalBytes(live()), QByteArray("\x01\x01"));
    }

    // The restore list tells the backup kept before a restore from one made by hand, and marks
    // a backup dated after now.
    void restoreListMarksBackupsBeforeRestoreAndFromTheFuture() {
        stock();
        // A backup by hand from the day before the start, and an automatic one dated months after
        // it.
        vault::MakeBackup(folder(), QDateTime(QDate(2026, 3, 13), QTime(8, 0)), BackupKind::ByHand);
        vault::MakeBackup(folder(), QDateTime(QDate(2027, 1, 2), QTime(8, 0)),
                          BackupKind::Automatic);
        // Newest first puts the future backup at index 0, so index 1 restores the one made by
        // hand.
        restoreListed(1, toolkit::Answer::Yes);
        QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                 qPrintable(lastText()));
        // The backup kept before the restore is named StartName and holds a file named
        // before-restore.
        QVERIFY(QFileInfo::exists(backup(StartName) + QStringLiteral("/before-restore")));

        // Nothing is queued this time, so the dialog is cancelled after recording its second
        // listing.
        h->form->menus().restoreAction()->trigger(); // the dialog is cancelled
        QCOMPARE(h->backupChooser.listings.size(), std::size_t(2));
        const QVector<toolkit::BackupListing> listed = h->backupChooser.listings[1];
        QCOMPARE(listed.size(), 3);
        // The future backup is listed first, flagged as future and still automatic.
        QCOMPARE(listed[0].madeAt, QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
        QVERIFY(listed[0].future);
        QVERIFY(listed[0].automatic);
        // The before-restore backup is dated the program's now. It is marked as such, not as
        // automatic and not as future.
        QCOMPARE(listed[1].madeAt, Start);
        QVERIFY(listed[1].beforeRestore);
        QVERIFY(!listed[1].automatic);
        QVERIFY(!listed[1].future);
        // The restored backup by hand carries neither mark.
        QVERIFY(!listed[2].beforeRestore);
        QVERIFY(!listed[2].future);
    }

    void restoreFromAnotherFolder() {
        stock();
        const QStringList registerThen = registerLines(live());
        // An automatic backup of the three stocked dogs. Its files are copied to another folder,
        // and the original is then removed.
        const QString made = vault::MakeBackup(
            folder(), QDateTime(QDate(2026, 3, 10), QTime(8, 15)), BackupKind::Automatic);
        // A copy kept elsewhere (a USB stick), of real files rather than links.
        QTemporaryDir stick;
        // The copy keeps the backup's folder name, and the question below shows that name's date
        // and time.
        const QString copy = stick.filePath(QStringLiteral("2026-03-10_081500"));
        // Each picture and the register are copied as files of their own. dogs.txt is not copied.
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/dogpic")));
        for (const QString& name : folderEntries(made + QStringLiteral("/dogpic"))) {
            QVERIFY(QFile::copy(made + QStringLiteral("/dogpic/") + name,
                                copy + QStringLiteral("/dogpic/") + name));
        }
        QVERIFY(QFile::copy(made + QStringLiteral("/Rivodi.mdb"),
                            copy + QStringLiteral("/Rivodi.mdb")));
        // With the original gone, the copy elsewhere is the only place to restore from.
        QVERIFY(QDir(made).removeRecursively());

        // Since the backup: a fifth dog, a new rex.jpg and no bella.jpg.
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        replacePicture(picture(QStringLiteral("rex.jpg")), QColor(0, 0, 200));
        QVERIFY(QFile::remove(picture(QStringLiteral("bella.jpg"))));

        // The folder chooser cancelled: nothing happens.
        h->backupChooser.choices.push_back({toolkit::BackupChoice::OtherFolder, -1});
        // No folder is queued, so the folder request is cancelled and no message is shown.
        h->form->menus().restoreAction()->trigger();
        QCOMPARE(h->backupChooser.folderRequests, 1);
        QCOMPARE(h->messageBoxes.texts(), QStringList());

        h->backupChooser.choices.push_back({toolkit::BackupChoice::OtherFolder, -1});
        // The folder is given in native separators, as a folder dialog returns it. The
        // confirmation answer is queued for this second attempt.
        h->backupChooser.folders.push_back(QDir::toNativeSeparators(copy));
        h->messageBoxes.answers.push_back(toolkit::Answer::Yes);
        h->form->menus().restoreAction()->trigger();
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        // The question dates the backup from its folder's name, since no other record of it is
        // copied.
        QCOMPARE(h->messageBoxes.shown[0].text,
                 QStringLiteral("Restore the register and pictures from the backup of 2026-03-10 "
                                "08:15:00? The current register is backed up first."));
        QVERIFY2(h->messageBoxes.shown[1].text.startsWith(QStringLiteral("Backup restored: ") +
                                                          QDir::toNativeSeparators(copy)),
                 qPrintable(h->messageBoxes.shown[1].text));
        // The stick's register and both pictures are back in the data folder.
        QCOMPARE(registerLines(live()), registerThen);
        QCOMPARE(fileBytes(picture(QStringLiteral("rex.jpg"))),
                 fileBytes(copy + QStringLiteral("/dogpic/rex.jpg")));
        QCOMPARE(fileBytes(picture(QStringLiteral("bella.jpg"))),
                 fileBytes(copy + QStringLiteral("/dogpic/bella.jpg")));
    }

    void restoreBringsBackALostRegister_data() {
        QTest::addColumn<int>("mask");
        // 022 lets the new register be 0644, and 002 lets it be 0664.
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 002 (a shop group's accounts)") << 002;
    }
    // No Rivodi.mdb any more: the backup's register comes back with the mode a new register
    // gets, and the pictures it replaces are kept in a backup first, as on every restore.
    void restoreBringsBackALostRegister() {
        QFETCH(int, mask);
        stock();
        const QStringList registerThen = registerLines(live());
        const QByteArray rexThen = fileBytes(picture(QStringLiteral("rex.jpg")));
        // The backup holds the stocked register and the original rex.jpg.
        backUpNow();
        replacePicture(picture(QStringLiteral("rex.jpg")), QColor(0, 0, 200));
        const QByteArray rexChanged = fileBytes(picture(QStringLiteral("rex.jpg")));
        // The live register is gone, so the restore has no register to keep.
        QVERIFY(QFile::remove(live()));
        // The umask is set only for the restore and put back right after.
        const mode_t kept = ::umask(mode_t(mask));
        restoreListed(0, toolkit::Answer::Yes);
        ::umask(kept);
        // StartName is taken by the backup above, so the backup kept before the restore gets "-2".
        const QString before = backup(StartName + QStringLiteral("-2"));
        // With no register to keep, the message names where the pictures as they were are kept.
        QCOMPARE(lastText(), QStringLiteral("Backup restored: %1\nThe pictures as they were are "
                                            "kept in: %2")
                                 .arg(backup(StartName), before));
        QCOMPARE(registerLines(live()), registerThen);
        QCOMPARE(fileBytes(picture(QStringLiteral("rex.jpg"))), rexThen);
        QCOMPARE(fileBytes(before + QStringLiteral("/dogpic/rex.jpg")), rexChanged);
        // The restored register's permission bits must be 0666 minus the umask, as for a newly
        // created file, not the mode of the backup's copy.
        struct stat made {};
        QCOMPARE(::stat(QFile::encodeName(live()).constData(), &made), 0);
        QCOMPARE(int(made.st_mode & 07777), 0666 & ~mask);
        // Only Rivodi.mdb remains: no journal or other file with that name is left beside it.
        QCOMPARE(folderEntries(folder()).filter(QStringLiteral("Rivodi")),
                 QStringList{QStringLiteral("Rivodi.mdb")});
        // The program goes on with it.
        showListing();
        // The program reads the restored register: three dogs are listed.
        QCOMPARE(h->form->browsePanel().resultList()->ListCount(), 3);
    }

    void restoreRefusesTheRegisterInUse() {
        stock();
        const QByteArray registerBefore = fileBytes(live());
        h->backupChooser.choices.push_back({toolkit::BackupChoice::OtherFolder, -1});
        // The data folder itself is chosen as the other folder, so its Rivodi.mdb is the live
        // register.
        h->backupChooser.folders.push_back(folder());
        h->form->menus().restoreAction()->trigger();
        // The second message refuses the restore. The register is unchanged, and no backups folder
        // is created.
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        QVERIFY2(
            h->messageBoxes.shown[1].text.contains(QStringLiteral("it is the register in use")),
            qPrintable(h->messageBoxes.shown[1].text));
        QCOMPARE(fileBytes(live()), registerBefore);
        QVERIFY(!QFileInfo::exists(backups()));
    }

    // Another copy of the program is saving a dog when the restore begins: the restore waits for
    // it, and the dog it stored is in the backup of the register as it was, not lost between
    // that backup and the replacement.
    void restoreWaitsForAnotherCopysSaveAndKeepsItsDog() {
        stock();
        const QStringList registerThen = registerLines(live());
        backUpNow();
        // Fulfilled once the other copy holds its write lock with the Halfway row inserted.
        std::promise<void> writing;
        // The thread makes, uses and removes its own named connection. It commits after 400 ms
        // while the restore is already waiting.
        std::thread otherCopy([path = live(), &writing] {
            const QString name = QStringLiteral("other-copy-writer");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                db.open();
                QSqlQuery q(db);
                // BEGIN IMMEDIATE takes the write lock before the insert, so the restore meets a
                // register being written.
                q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                q.exec(QStringLiteral("INSERT INTO dogdata (dog_name) VALUES ('Halfway')"));
                writing.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                q.exec(QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(name);
        });
        // The restore starts only once the other copy's transaction holds the lock.
        writing.get_future().wait();
        restoreListed(0, toolkit::Answer::Yes);
        // Joined before any file is read, so the other copy has committed and closed.
        otherCopy.join();
        QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                 qPrintable(lastText()));
        QCOMPARE(registerLines(live()), registerThen);
        // The register as it was is kept in the "-2" backup, since StartName is taken by the
        // backup made above.
        const QString before = backup(StartName + QStringLiteral("-2"));
        const QStringList kept = registerLines(before + QStringLiteral("/Rivodi.mdb"));
        QCOMPARE(kept.size(), 4);
        // The kept register holds four dogs, the committed Halfway row last, so the other copy's
        // save was waited for and kept.
        QVERIFY2(kept.last().contains(QStringLiteral("|Halfway|")), qPrintable(kept.last()));
    }

    // Another copy of the program with the register open reads the restored register whole
    // through the connection it already has: the register is replaced in place, not beside it.
    void anotherConnectionReadsTheRestoredRegister() {
        stock();
        backUpNow();
        addDogs(folder(), {sampleDog(QStringLiteral("Max")), sampleDog(QStringLiteral("Bo"))});
        const QString name = QStringLiteral("other-copy");
        {
            // This connection stays open across the restore, as another copy of the program would.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(live());
            QVERIFY(other.open());
            // Counts dogdata through the open connection and gives -1 if the query fails.
            auto count = [&other] {
                QSqlQuery q(other);
                return q.exec(QStringLiteral("SELECT count(*) FROM dogdata")) && q.next()
                           ? q.value(0).toInt()
                           : -1;
            };
            // Three stocked dogs plus Max and Bo.
            QCOMPARE(count(), 5);
            restoreListed(0, toolkit::Answer::Yes);
            QVERIFY2(lastText().startsWith(QStringLiteral("Backup restored: ")),
                     qPrintable(lastText()));
            // The same connection now sees the backup's three dogs, and the file passes SQLite's
            // integrity check.
            QCOMPARE(count(), 3);
            QSqlQuery check(other);
            QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase(name);
    }

    void pictureFolderEntriesThatAreNoPictures_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("inBackup"); // in a backup being restored, else in dogpic/
        // Each kind of entry is tried twice: once in dogpic/ while backing up, and once in a
        // backup's dogpic/ while restoring.
        for (const bool restoring : {false, true}) {
            const char* where = restoring ? "restored from a backup" : "backed up";
            QTest::addRow("link to a picture outside, %s", where) << "link" << restoring;
            QTest::addRow("link in place of a picture in use, %s", where)
                << "link over rex.jpg" << restoring;
            QTest::addRow("link to a folder outside, %s", where) << "folder link" << restoring;
            QTest::addRow("a folder, %s", where) << "folder" << restoring;
            QTest::addRow("a name with a backslash, %s", where) << "backslash" << restoring;
        }
    }
    // Backup and restore take only regular files under a picture's name from dogpic/: a
    // symbolic link is never copied as a link (a later picture choice of that name would write
    // through it, outside the data folder) nor followed; what is skipped is counted.
    void pictureFolderEntriesThatAreNoPictures() {
        QFETCH(QString, entry);
        QFETCH(bool, inBackup);
        stock();
        // A folder outside the data folder, holding the picture the links point to.
        QTemporaryDir outside;
        const QString outsidePicture = outside.filePath(QStringLiteral("secret.jpg"));
        writePicture(outsidePicture, QColor(10, 10, 10));
        const QByteArray secret = fileBytes(outsidePicture);
        // The names of the regular pictures in dogpic/ before any entry is planted.
        QStringList regular = filesUnder(h->folder.pictureFolder()).keys();
        QString pictures = h->folder.pictureFolder();
        // For a restore, the backup is made first and the entry is planted in the backup's
        // dogpic/.
        if (inBackup) {
            backUpNow();
            pictures = backup(StartName) + QStringLiteral("/dogpic");
        }
        // dogpic/ as it stands now. After a restore with a skipped entry it must be exactly this.
        const QMap<QString, QByteArray> live = filesUnder(h->folder.pictureFolder());
        QString name = QStringLiteral("link.jpg");
        if (entry == QLatin1String("link")) {
            QVERIFY(QFile::link(outsidePicture, pictures + QStringLiteral("/link.jpg")));
        } else if (entry == QLatin1String("link over rex.jpg")) {
            // rex.jpg itself is replaced by a link to the outside picture.
            name = QStringLiteral("rex.jpg");
            QVERIFY(QFile::remove(pictures + QStringLiteral("/rex.jpg")));
            QVERIFY(QFile::link(outsidePicture, pictures + QStringLiteral("/rex.jpg")));
        } else if (entry == QLatin1String("folder link")) {
            // A link named like a picture but pointing at the outside folder.
            QVERIFY(QFile::link(outside.path(), pictures + QStringLiteral("/link.jpg")));
        } else if (entry == QLatin1String("folder")) {
            // A folder named like a picture.
            QVERIFY(QDir().mkpath(pictures + QStringLiteral("/link.jpg")));
        } else {
            // A regular picture whose name contains a backslash.
            name = QStringLiteral("a\\b.jpg");
            writePicture(pictures + QDir::separator() + name, QColor(10, 10, 10));
        }
        // Cleared so that lastText reads the backup's or the restore's message.
        h->messageBoxes.shown.clear();

        if (inBackup) {
            restoreListed(0, toolkit::Answer::Yes);
        } else {
            backUpNow();
        }

        const QString said = lastText();
        QVERIFY2(said.startsWith(inBackup ? QStringLiteral("Backup restored: ")
                                          : QStringLiteral("Backup made: ")),
                 qPrintable(said));
        // The message ends by counting the one skipped entry.
        QVERIFY2(said.endsWith(QStringLiteral("\nEntries of the picture folder skipped (not a "
                                              "regular file or not a picture's name): 1")),
                 qPrintable(said));
        // The outside picture is unchanged, and no file was written into the outside folder,
        // through a link or otherwise.
        QCOMPARE(fileBytes(outsidePicture), secret);
        QCOMPARE(folderEntries(outside.path()), QStringList{QStringLiteral("secret.jpg")});
        // Where the entry would have been copied: the live dogpic/ for a restore, or the new
        // backup's dogpic/ for a backup.
        const QString taken =
            inBackup ? h->folder.pictureFolder() : backup(StartName) + QStringLiteral("/dogpic");
        QVERIFY(!QFileInfo(taken + QDir::separator() + name).isSymLink());
        if (inBackup) {
            // dogpic/ is as it was: the skipped entry brought nothing in, and rex.jpg in use
            // stays the picture it was.
            QCOMPARE(filesUnder(h->folder.pictureFolder()), live);
        } else {
            // When rex.jpg was the link, the backup holds no rex.jpg. The other planted names were
            // never in regular.
            regular.removeAll(name); // the link took rex.jpg's place
            QCOMPARE(filesUnder(taken).keys(), regular);
        }
    }

    // The pictures cannot all be brought back after the register was replaced: the message says
    // that the register was restored, which pictures are missing, and where the state before the
    // restore is kept; the pictures that could be brought back are.
    void partialRestoreSaysWhatIsMissing() {
        stock();
        const QStringList registerThen = registerLines(live());
        // bella.jpg as stocked, which the restore must bring back.
        const QByteArray bellaThen = fileBytes(picture(QStringLiteral("bella.jpg")));
        backUpNow();
        addDogs(folder(), {sampleDog(QStringLiteral("Max"))});
        // Max added and bella.jpg deleted after the backup.
        QVERIFY(QFile::remove(picture(QStringLiteral("bella.jpg"))));
        // rex.jpg's place is taken by a folder with something in it: no picture goes there.
        QVERIFY(QFile::remove(picture(QStringLiteral("rex.jpg"))));
        // The folder with something in it takes rex.jpg's place, so the restore cannot put a file
        // there.
        QVERIFY(QDir().mkpath(picture(QStringLiteral("rex.jpg/kept"))));
        h->messageBoxes.shown.clear();

        restoreListed(0, toolkit::Answer::Yes);

        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(2));
        const QString said = lastText();
        // StartName is taken by the backup above, so the register as it was goes to "-2".
        const QString before = backup(StartName + QStringLiteral("-2"));
        // The message starts with the path-access error number and says that the register was
        // restored but one picture was not put into dogpic/.
        QVERIFY2(said.startsWith(unexpected(core::err::PathFileAccess) +
                                 QStringLiteral("The register was restored from the backup ") +
                                 backup(StartName) +
                                 QStringLiteral(", but not all of its pictures: 1 of its "
                                                "pictures could not be put into ") +
                                 h->folder.pictureFolder()),
                 qPrintable(said));
        // The missing picture is named after a colon, on its own line.
        QVERIFY2(said.contains(QStringLiteral("): rex.jpg\n")), qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("\nThe register as it was is kept in: ") + before),
                 qPrintable(said));
        QCOMPARE(registerLines(live()), registerThen);
        // The register and bella.jpg came back, and the kept backup holds the four dogs the
        // register had before.
        QCOMPARE(fileBytes(picture(QStringLiteral("bella.jpg"))), bellaThen);
        QCOMPARE(registerLines(before + QStringLiteral("/Rivodi.mdb")).size(), 4);
        // A partial restore still empties the browse panel, as a full one does.
        verifyPanelEmptied();
    }
};

QTEST_MAIN(BackupTest)
#include "tst_backup.moc"
