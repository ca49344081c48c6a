// Two tills on one register on a PostgreSQL server: two real windows, each on a program folder
// of its own whose register.conf names the same database. Saves from both arrive with distinct
// file numbers, a dog sold on one and deleted on the other ends one way only, a re-save never
// writes another dog, pictures are shared, and a server that goes away stops an action cleanly.

#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Shop.h"
#include "register/Backup.h"
#include "store/Engine.h"
#include "store/PictureStore.h"
#include "store/RegisterConf.h"
#include "support/CommitCut.h"
#include "support/Harness.h"
#include "vault/Export.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

using namespace testing_support;

namespace {

const QString DataChanged = QString::fromLatin1(core::text::DataChanged);

// A device that runs what it is given when the first bytes are written to it.
class FirstWriteBuffer : public QBuffer {
public:
    std::function<void()> onFirstWrite;

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (onFirstWrite) {
            std::exchange(onFirstWrite, {})();
        }
        return QBuffer::writeData(data, size);
    }
};

// One till: the real window on a folder of its own, on the register of `shared` (or a fresh
// register when none is given).
std::unique_ptr<Harness> till(const Harness* shared = nullptr) {
    auto h = std::make_unique<Harness>(shared == nullptr);
    if (shared) {
        h->folder.useDatabase(shared->folder.database());
    }
    // The default picture folder holds snoopy.jpg only; each till's dogpic is its own.
    return h;
}

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Fills the entry panel and saves; the file number the register gave, or -1.
// Fills the entry panel with a dog of that name and picture, ready for Save.
void fillDog(Harness& h, const QString& name, const QString& picture) {
    Form1& f = *h.form;
    if (!f.entryPanel().saveButton()->isEnabled()) {
        click(f.entryPanel().newButton()); // New
    }
    f.menus().addPanelAction()->trigger();
    f.entryPanel().nameBox()->SetText(name);
    f.entryPanel().heightBox()->SetText(QStringLiteral("45cm"));
    f.entryPanel().weightBox()->SetText(QStringLiteral("12kg"));
    f.entryPanel().buyingCostBox()->SetText(QStringLiteral("300"));
    f.entryPanel().descriptionBox()->SetText(QStringLiteral("Friendly."));
    h.chooser.answers.push_back(picture);
    click(f.entryPanel().chooseButton());
    f.entryPanel().sizeClassBox()->SetListIndex(1);
    f.entryPanel().breedBox()->SetListIndex(0);
    f.entryPanel().ageBox()->SetListIndex(0);
    f.entryPanel().kindBox()->SetListIndex(0);
    f.entryPanel().countryBox()->SetListIndex(0);
}

qint64 save(Harness& h, const QString& name, const QString& picture) {
    Form1& f = *h.form;
    fillDog(h, name, picture);
    const auto before = h.messageBoxes.shown.size();
    click(f.entryPanel().saveButton());
    if (h.messageBoxes.shown.size() != before + 1) {
        return -1;
    }
    const QString text = h.messageBoxes.shown.back().text;
    if (!text.startsWith(QStringLiteral("File_num:")) || !text.endsWith(":Have Save!")) {
        return -1;
    }
    return text.section(QLatin1Char(':'), 1, 1).toLongLong();
}

void listAll(Harness& h) {
    Form1& f = *h.form;
    click(f.browsePanel().findButton()); // "ALL" is pressed after "Find"
    click(f.browsePanel().allButton());
}

QStringList namesIn(const QString& registerPath) {
    QStringList names;
    for (const auto& row : readRegister(registerPath)) {
        names << row[0].toString() + QLatin1Char('.') + row[1].toString();
    }
    return names;
}

} // namespace

class TillsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_outside;
    QString outsidePicture(const QString& name, const QColor& colour) {
        QDir(m_outside->path()).mkpath(QString::number(colour.rgb(), 16));
        const QString path = QDir::toNativeSeparators(
            m_outside->filePath(QString::number(colour.rgb(), 16) + QLatin1Char('/') + name));
        writePicture(path, colour);
        return path;
    }

private slots:
    // An export reads the dogs and their full records as one state of the register: another
    // till that renames a dog and changes its colour while the file is being written changes
    // neither in the file, though the export reads the dog after the change.
    void exportSeesOneStateWhileAnotherTillWrites() {
        const auto t = till();
        const QString folder = t->folder.path();
        std::vector<DogRow> rows;
        for (int i = 0; i < 5000; ++i) {
            rows.push_back(sampleDog(QStringLiteral("Dog %1").arg(i)));
        }
        const qint64 last = addDogs(folder, rows).back();
        const auto colour = [&](const QString& to) {
            const auto record = records::ReadDogRecord(folder, last);
            QVERIFY(record);
            records::DogDetails details = record->details;
            details.colour = to;
            QCOMPARE(records::SaveDogDetails(folder, last, record->details, details).outcome,
                     records::DetailsSaved::Saved);
        };
        colour(QStringLiteral("Brown"));
        FirstWriteBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        bool changed = false;
        buffer.onFirstWrite = [&] {
            records::DogTable other;
            records::OpenDogTable(other, folder);
            QVERIFY(other.MoveToFileNumber(last));
            other.SetField(store::NameColumn, QStringLiteral("Renamed"));
            other.Update();
            records::CloseDogTable(other);
            colour(QStringLiteral("Grey"));
            changed = true;
        };
        QCOMPARE(vault::WriteDogs(folder, buffer, QStringLiteral("the buffer")), qint64(5000));
        QVERIFY(changed);
        QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        const QString lastDog = lines.last();
        QVERIFY2(lastDog.contains(QStringLiteral("Dog 4999")) &&
                     lastDog.contains(QStringLiteral("Brown")),
                 qPrintable(lastDog));
        QVERIFY2(!lastDog.contains(QStringLiteral("Renamed")) &&
                     !lastDog.contains(QStringLiteral("Grey")),
                 qPrintable(lastDog));
        // The change is stored all the same.
        QCOMPARE(records::ReadDogRecord(folder, last)->name, QStringLiteral("Renamed"));
    }

    void init() { m_outside = std::make_unique<QTemporaryDir>(); }

    void interleavedSavesAllArrive() {
        const auto a = till();
        const auto b = till(a.get());
        const QString picture = outsidePicture(QStringLiteral("rex.jpg"), Qt::red);
        QList<qint64> numbers;
        QStringList expected;
        for (int i = 0; i < 6; ++i) {
            for (Harness* t : {a.get(), b.get()}) {
                const QString name = QStringLiteral("%1%2").arg(t == a.get() ? 'A' : 'B').arg(i);
                const qint64 number = save(*t, name, picture);
                QVERIFY2(number > 0, qPrintable(t->messageBoxes.texts().join(QLatin1Char('|'))));
                numbers << number;
                expected << QString::number(number) + QLatin1Char('.') + name;
            }
        }
        QCOMPARE(QSet<qint64>(numbers.begin(), numbers.end()).size(), numbers.size());
        QCOMPARE(namesIn(a->folder.registerPath()), expected);
        // Each till lists every dog, in the same order.
        listAll(*a);
        listAll(*b);
        QCOMPARE(entriesOf(a->form->browsePanel().resultList()), expected);
        QCOMPARE(entriesOf(b->form->browsePanel().resultList()), expected);
    }

    void soldOnOneDeletedOnTheOther_data() {
        QTest::addColumn<bool>("sellFirst");
        QTest::newRow("sold, then deleted on the other till") << true;
        QTest::newRow("deleted, then sold on the other till") << false;
    }

    void soldOnOneDeletedOnTheOther() {
        QFETCH(bool, sellFirst);
        const auto a = till();
        const auto b = till(a.get());
        const auto numbers = addDogs(a->folder.path(), {sampleDog("Rex"), sampleDog("Max")});
        for (Harness* t : {a.get(), b.get()}) {
            listAll(*t);
            t->form->browsePanel().resultList()->SetListIndex(0); // the report of Rex on both tills
            QCOMPARE(t->form->browsePanel().reportList()->List(0),
                     QStringLiteral("File_Number->[%1]").arg(numbers[0]));
            click(t->form->browsePanel().okButton());
            t->form->browsePanel().priceBox()->SetText(QStringLiteral("450"));
        }
        Harness& seller = sellFirst ? *a : *b;
        Harness& deleter = sellFirst ? *b : *a;
        Harness& first = sellFirst ? seller : deleter;
        Harness& second = sellFirst ? deleter : seller;
        click(sellFirst ? first.form->browsePanel().sellButton()
                        : first.form->browsePanel().deleteButton());
        click(sellFirst ? second.form->browsePanel().deleteButton()
                        : second.form->browsePanel().sellButton());

        QCOMPARE(second.form->browsePanel().promptLabel()->Caption(), DataChanged);
        const auto rows = readRegister(a->folder.registerPath());
        if (sellFirst) {
            QCOMPARE(rows.size(), std::size_t(2));
            QCOMPARE(rows[0][0].toLongLong(), numbers[0]);
            QCOMPARE(rows[0][14].toString(), QStringLiteral("450"));
            QCOMPARE(seller.form->browsePanel().saleStatusLabel()->Caption(),
                     QStringLiteral("Sell price:$450"));
        } else {
            QCOMPARE(rows.size(), std::size_t(1));
            QCOMPARE(rows[0][0].toLongLong(), numbers[1]);
            QCOMPARE(rows[0][14].toString(), QString());
            QCOMPARE(deleter.form->browsePanel().promptLabel()->Caption(),
                     QStringLiteral("File:%1Have Delete!!!").arg(numbers[0]));
        }
        // No message box but the deletion's question: the change is told on the prompt line.
        QVERIFY(seller.messageBoxes.shown.empty());
        QCOMPARE(deleter.messageBoxes.texts(),
                 QStringList{QStringLiteral("Ary you sure to delete?")});
    }

    void resaveNeverWritesAnotherDog_data() {
        QTest::addColumn<bool>("deletedOnOther");
        QTest::newRow("other till saved after it") << false;
        QTest::newRow("other till deleted it and saved another") << true;
    }

    void resaveNeverWritesAnotherDog() {
        QFETCH(bool, deletedOnOther);
        const auto a = till();
        const auto b = till(a.get());
        const QString picture = outsidePicture(QStringLiteral("rex.jpg"), Qt::red);
        const qint64 mine = save(*a, QStringLiteral("Rex"), picture);
        QVERIFY(mine > 0);
        if (deletedOnOther) {
            removeDog(b->folder.path(), mine);
        }
        const qint64 theirs = save(*b, QStringLiteral("Max"), picture);
        QVERIFY(theirs > mine);
        const QStringList before = registerLines(a->folder.registerPath());

        a->form->entryPanel().weightBox()->SetText(QStringLiteral("13kg"));
        click(a->form->entryPanel().resaveButton());

        const auto rows = readRegister(a->folder.registerPath());
        const QStringList after = registerLines(a->folder.registerPath());
        QCOMPARE(after.last(), before.last()); // the other till's dog is untouched
        if (deletedOnOther) {
            QCOMPARE(after, before);
            QCOMPARE(a->messageBoxes.shown.back().text,
                     QStringLiteral("File_num:%1:Not found, nothing saved!").arg(mine));
        } else {
            QCOMPARE(rows.size(), std::size_t(2));
            QCOMPARE(rows[0][0].toLongLong(), mine);
            QCOMPARE(rows[0][3].toString(), QStringLiteral("13kg"));
            QCOMPARE(rows[1][3].toString(), QStringLiteral("12kg"));
        }
    }

    void picturesAreShared() {
        const auto a = till();
        const auto b = till(a.get());
        const QString red = outsidePicture(QStringLiteral("rex.jpg"), Qt::red);
        QVERIFY(save(*a, QStringLiteral("Rex"), red) > 0);
        const QString onB = b->folder.file(QStringLiteral("dogpic/rex.jpg"));
        QVERIFY(!QFileInfo::exists(onB));

        listAll(*b);
        b->form->browsePanel().resultList()->SetListIndex(0);
        QCOMPARE(fileBytes(onB), fileBytes(red));
        QCOMPARE(b->form->browsePanel().reportPicture()->Picture(), QImage(red));
        QVERIFY(b->form->browsePanel().promptLabel()->Caption() !=
                QStringLiteral("Load picture promblem!!"));

        // A new picture of that name on till A (the assistant replaces it) reaches till B at
        // its next report.
        const QString blue = outsidePicture(QStringLiteral("rex.jpg"), Qt::blue);
        a->messageBoxes.answers.push_back(toolkit::Answer::Yes);
        click(a->form->entryPanel().newButton());
        a->chooser.answers.push_back(blue);
        click(a->form->entryPanel().chooseButton());
        QCOMPARE(a->form->entryPanel().pictureNameBox()->Text(), QStringLiteral("rex.jpg"));
        QCOMPARE(fileBytes(a->folder.file(QStringLiteral("dogpic/rex.jpg"))), fileBytes(blue));
        b->form->browsePanel().resultList()->SetListIndex(-1);
        b->form->browsePanel().resultList()->SetListIndex(0);
        QCOMPARE(fileBytes(onB), fileBytes(blue));
        QCOMPARE(b->form->browsePanel().reportPicture()->Picture(), QImage(blue));
    }

    void nameClashQuestionCoversOtherTills() {
        const auto a = till();
        const auto b = till(a.get());
        const QString red = outsidePicture(QStringLiteral("rex.jpg"), Qt::red);
        QVERIFY(save(*a, QStringLiteral("Rex"), red) > 0);
        // Till B has never seen rex.jpg; choosing another picture of that name still asks.
        const QString green = outsidePicture(QStringLiteral("rex.jpg"), Qt::green);
        b->messageBoxes.answers.push_back(toolkit::Answer::No);
        b->form->menus().addPanelAction()->trigger();
        b->chooser.answers.push_back(green);
        click(b->form->entryPanel().chooseButton());
        QCOMPARE(b->messageBoxes.shown.size(), std::size_t(1));
        QVERIFY(b->messageBoxes.shown[0].text.contains(QStringLiteral("rex.jpg")));
        QCOMPARE(fileBytes(b->folder.file(QStringLiteral("dogpic/rex.jpg"))), fileBytes(red));
        // The register keeps the first till's picture.
        const auto c = till(a.get());
        QVERIFY(store::RefreshPicture(c->folder.path(), QStringLiteral("rex.jpg")));
        QCOMPARE(fileBytes(c->folder.file(QStringLiteral("dogpic/rex.jpg"))), fileBytes(red));
    }

    // A picture the register cannot take is failure 75, reported as a picture that cannot be
    // copied: the previous choice stands, and the register holds nothing of it until it is
    // chosen again.
    void pictureChoiceWithTheServerDown() {
        const auto a = till();
        QVERIFY(addDogs(a->folder.path(), {sampleDog("Rex")}).size() == 1);
        const QString red = outsidePicture(QStringLiteral("rex.jpg"), Qt::red);
        TestServer& server = TestServer::instance();
        a->form->menus().addPanelAction()->trigger();
        // A choice before, which stands.
        a->chooser.answers.push_back(outsidePicture(QStringLiteral("old.jpg"), Qt::green));
        click(a->form->entryPanel().chooseButton());
        QCOMPARE(a->form->entryPanel().pictureNameBox()->Text(), QStringLiteral("old.jpg"));
        a->messageBoxes.shown.clear();
        server.stop();
        a->chooser.answers.push_back(red);
        click(a->form->entryPanel().chooseButton());
        server.start();
        QCOMPARE(a->messageBoxes.shown.size(), std::size_t(1));
        const QString message = a->messageBoxes.shown[0].text;
        QVERIFY2(message.startsWith(QStringLiteral("Unexpected error 75")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("rex.jpg")) && message.contains(server.host()),
                 qPrintable(message));
        // The choice is not committed: editing the box or leaving it brings back the previous
        // name, as after any failed choice.
        QCOMPARE(a->form->entryPanel().pictureNameBox()->Text(), QStringLiteral("old.jpg"));
        QTest::keyClicks(a->form->entryPanel().pictureNameBox(), QStringLiteral("x"));
        QCOMPARE(a->form->entryPanel().pictureNameBox()->Text(), QStringLiteral("old.jpg"));
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(a->form->entryPanel().pictureNameBox(), &focusOut);
        QCOMPARE(a->form->entryPanel().pictureNameBox()->Text(), QStringLiteral("old.jpg"));
        a->messageBoxes.shown.clear();
        const auto b = till(a.get());
        QVERIFY(!store::RefreshPicture(b->folder.path(), QStringLiteral("rex.jpg")));
        QVERIFY(!QFileInfo::exists(b->folder.file(QStringLiteral("dogpic/rex.jpg"))));

        a->chooser.answers.push_back(red);
        click(a->form->entryPanel().chooseButton());
        QVERIFY(a->messageBoxes.shown.empty());
        QCOMPARE(a->form->entryPanel().pictureNameBox()->Text(), QStringLiteral("rex.jpg"));
        QVERIFY(store::RefreshPicture(b->folder.path(), QStringLiteral("rex.jpg")));
        QCOMPARE(fileBytes(b->folder.file(QStringLiteral("dogpic/rex.jpg"))), fileBytes(red));
    }

    // Backups copy Rivodi.mdb; a shared register is backed up with the server's own tools. The
    // start leaves it alone, also beside a Rivodi.mdb left from before the copy to the server,
    // and "Back Up Now" and "Restore Backup..." say so and change nothing. Export to CSV reads
    // the server register.
    void backupsAreTheServersExportReadsTheRegister() {
        const auto a = till();
        addDogs(a->folder.path(), {sampleDog("Rex"), sampleDog("Max")});
        QVERIFY(records::CreateRegister(a->folder.registerPath())); // left from before
        const QString backups = a->folder.file(QStringLiteral("backups"));

        reg::BackUpAtStart(*a->form);
        QVERIFY(a->messageBoxes.shown.empty());
        QVERIFY(!QFileInfo::exists(backups));
        for (QAction* item : {a->form->menus().backUpAction(), a->form->menus().restoreAction()}) {
            a->messageBoxes.shown.clear();
            item->trigger();
            QCOMPARE(a->messageBoxes.texts().size(), 1);
            const QString text = a->messageBoxes.shown[0].text;
            QVERIFY2(text.contains(QStringLiteral("pg_dump")) &&
                         text.contains(a->folder.database()) &&
                         text.contains(QStringLiteral("Nothing was changed")),
                     qPrintable(text));
        }
        QVERIFY(a->backupChooser.listings.empty());
        QVERIFY(!QFileInfo::exists(backups));
        QCOMPARE(readRegister(a->folder.registerPath()).size(), std::size_t(2));
        QVERIFY(
            readRows(a->folder.registerPath(), QStringLiteral("SELECT 1 FROM dogdata")).size() ==
            2);

        const QString csv = a->folder.file(QStringLiteral("dogs.csv"));
        a->saveChooser.answers.push_back(csv);
        a->messageBoxes.shown.clear();
        a->form->menus().exportAction()->trigger();
        QCOMPARE(a->messageBoxes.texts(),
                 QStringList{QStringLiteral("Exported 2 dogs to %1").arg(csv)});
        const QStringList lines = QString::fromUtf8(fileBytes(csv)).split(QStringLiteral("\r\n"));
        QVERIFY2(lines.size() >= 3 && lines[0].contains(QStringLiteral("dog_name")) &&
                     lines[1].contains(QStringLiteral("Rex")) &&
                     lines[2].contains(QStringLiteral("Max")),
                 qPrintable(lines.join(QLatin1Char('|'))));
    }

    // The connection breaks around the COMMIT of a write (a proxy of the test's own between the
    // till and the server cuts it). A write the server committed is reported as done and not
    // offered again; one it did not commit is reported as failed, nothing written; when the
    // register cannot be asked again, the outcome is said to be unknown and the write is not
    // offered again either.
    void cutAroundTheCommit_data() {
        using When = CommitCut::When;
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("refuse"); // the server cannot be reached after the cut
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("said"); // how the message or the prompt line begins
        QTest::addColumn<bool>("offeredAgain");
        const QString failed = QStringLiteral("Unexpected error 30");
        const QString unknown = QStringLiteral("Unexpected error 2005");
        for (const char* action : {"Save", "Sell", "Delete", "Recover"}) {
            const QString a = QString::fromLatin1(action);
            const QString done = a == QLatin1String("Save")     ? QStringLiteral("File_num:")
                                 : a == QLatin1String("Sell")   ? QStringLiteral("Sell price:$450")
                                 : a == QLatin1String("Delete") ? QStringLiteral("File:")
                                                                : QStringLiteral("File_num:");
            QTest::addRow("%s, cut before the commit", action)
                << a << int(When::BeforeCommit) << false << false << failed << true;
            QTest::addRow("%s, committed, answer lost", action)
                << a << int(When::BeforeAnswer) << false << true << done << false;
            if (a != QLatin1String("Delete")) { // a deletion reads nothing back
                QTest::addRow("%s, committed, reading back cut", action)
                    << a << int(When::AfterAnswer) << false << true << done << false;
            }
            QTest::addRow("%s, committed, server gone", action)
                << a << int(When::BeforeAnswer) << true << true << unknown << false;
            QTest::addRow("%s, not committed, server gone", action)
                << a << int(When::BeforeCommit) << true << false << unknown << false;
        }
    }

    void cutAroundTheCommit() {
        QFETCH(QString, action);
        QFETCH(int, when);
        QFETCH(bool, refuse);
        QFETCH(bool, stored);
        QFETCH(QString, said);
        QFETCH(bool, offeredAgain);
        const auto t = till();
        Form1& f = *t->form;
        TestServer& server = TestServer::instance();
        CommitCut cut;
        const QString picture = t->folder.file(QStringLiteral("dogpic/snoopy.jpg"));
        qint64 number = 0;
        if (action == QLatin1String("Save")) {
            fillDog(*t, QStringLiteral("Max"), picture);
        } else {
            number = addDogs(t->folder.path(), {sampleDog("Max")}).front();
            if (action == QLatin1String("Recover")) {
                removeDog(t->folder.path(), number);
                t->rowChooser.answers.push_back(0);
            } else {
                listAll(*t);
                f.browsePanel().resultList()->SetListIndex(0);
                click(f.browsePanel().okButton());
                f.browsePanel().priceBox()->SetText(QStringLiteral("450"));
                t->messageBoxes.answers.push_back(toolkit::Answer::Yes); // the deletion's question
            }
        }
        store::CloseIdleConnections();
        store::WriteRegisterConf(
            t->folder.path(), store::ServerSettings{cut.host(), server.port(), t->folder.database(),
                                                    QStringLiteral("postgres"), QString()});
        cut.arm(CommitCut::When(when), refuse);
        t->messageBoxes.shown.clear();
        QWidget* button = action == QLatin1String("Save")
                              ? static_cast<QWidget*>(f.entryPanel().saveButton())
                          : action == QLatin1String("Sell")
                              ? static_cast<QWidget*>(f.browsePanel().sellButton())
                              : static_cast<QWidget*>(f.browsePanel().deleteButton());
        if (action == QLatin1String("Recover")) {
            f.menus().recoverAction()->trigger();
        } else {
            click(button);
        }
        QVERIFY(cut.cut());
        cut.allow();
        // What the till said: a message box, or for a sale or deletion done, the report.
        QStringList messages = t->messageBoxes.texts();
        if (action == QLatin1String("Delete")) {
            messages.removeFirst(); // the question
        }
        const QString shown = !messages.isEmpty() ? messages.join(QLatin1Char('|'))
                              : action == QLatin1String("Sell")
                                  ? f.browsePanel().saleStatusLabel()->Caption()
                                  : f.browsePanel().promptLabel()->Caption();
        QVERIFY2(shown.startsWith(said), qPrintable(shown));
        QVERIFY2(messages.size() <= 1, qPrintable(shown));
        if (action != QLatin1String("Recover")) {
            QCOMPARE(button->isEnabled(), offeredAgain);
        }
        if (said.startsWith(QLatin1String("Unexpected error 2005"))) {
            QVERIFY2(shown.contains(QStringLiteral("may or may not be stored")), qPrintable(shown));
        } else if (!stored) {
            QVERIFY2(shown.contains(QStringLiteral("nothing was written")), qPrintable(shown));
        }

        // The register, read past the proxy.
        store::CloseIdleConnections();
        t->folder.useDatabase(t->folder.database());
        const auto rows = readRegister(t->folder.registerPath());
        const auto kept =
            readRows(t->folder.registerPath(), QStringLiteral("SELECT file_num FROM deleted_dogs"));
        if (action == QLatin1String("Save")) {
            QCOMPARE(rows.size(), std::size_t(stored ? 1 : 0));
            if (stored && said == QLatin1String("File_num:")) {
                QCOMPARE(shown,
                         QStringLiteral("File_num:%1:Have Save!").arg(rows[0][0].toLongLong()));
                QVERIFY(f.entryPanel().resaveButton()->isEnabled());
            }
        } else if (action == QLatin1String("Sell")) {
            QCOMPARE(rows.size(), std::size_t(1));
            QCOMPARE(rows[0][14].toString(), stored ? QStringLiteral("450") : QString());
        } else if (action == QLatin1String("Delete")) {
            QCOMPARE(rows.size(), std::size_t(stored ? 0 : 1));
            QCOMPARE(kept.size(), std::size_t(stored ? 1 : 0));
            if (stored && said == QLatin1String("File:")) {
                QCOMPARE(shown, QStringLiteral("File:%1Have Delete!!!").arg(number));
            }
        } else {
            QCOMPARE(rows.size(), std::size_t(stored ? 1 : 0));
            QCOMPARE(kept.size(), std::size_t(stored ? 0 : 1));
            if (stored && said == QLatin1String("File_num:")) {
                QCOMPARE(shown, QStringLiteral("File_num:%1:Recovered!").arg(number));
            }
        }
    }

    // The connection breaks around the COMMIT of a sale document's number, which brings the
    // document back with it. A number the server stored is read again and the document printed
    // with it; one it did not store is reported as failed, with nothing printed; when the
    // register cannot be asked again, the outcome is said to be unknown.
    void saleDocumentNumberAcrossACutCommit_data() {
        using When = CommitCut::When;
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("refuse"); // the server cannot be reached after the cut
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("said"); // how the message begins; empty: printed
        QTest::newRow("cut before the commit")
            << int(When::BeforeCommit) << false << false << QStringLiteral("Unexpected error 30");
        QTest::newRow("committed, answer lost") << int(When::BeforeAnswer) << false << true << "";
        QTest::newRow("committed, reading back cut")
            << int(When::AfterAnswer) << false << true << "";
        QTest::newRow("committed, server gone")
            << int(When::BeforeAnswer) << true << true << QStringLiteral("Unexpected error 2005");
    }
    void saleDocumentNumberAcrossACutCommit() {
        QFETCH(int, when);
        QFETCH(bool, refuse);
        QFETCH(bool, stored);
        QFETCH(QString, said);
        const auto t = till();
        Form1& f = *t->form;
        TestServer& server = TestServer::instance();
        CommitCut cut;
        records::SaveShopDetails(t->folder.path(),
                                 {QStringLiteral("Paws and Tails"), QStringLiteral("3 Mill Lane"),
                                  QString(), QString(), QString()});
        DogRow max = sampleDog(QStringLiteral("Max"));
        max[14] = QStringLiteral("450");
        addDogs(t->folder.path(), {max});
        listAll(*t);
        f.browsePanel().resultList()->SetListIndex(0);
        QVERIFY(f.browsePanel().shownDog());
        store::CloseIdleConnections();
        store::WriteRegisterConf(
            t->folder.path(), store::ServerSettings{cut.host(), server.port(), t->folder.database(),
                                                    QStringLiteral("postgres"), QString()});
        cut.arm(CommitCut::When(when), refuse);
        t->messageBoxes.shown.clear();
        f.menus().saleDocumentAction()->trigger();
        QVERIFY(cut.cut());
        cut.allow();
        // "Print anyway?" first (no sex, no microchip, ...), answered Yes; then what the till
        // said, if anything.
        QStringList messages = t->messageBoxes.texts();
        QVERIFY(!messages.isEmpty() && messages.front().endsWith(QStringLiteral("Print anyway?")));
        messages.removeFirst();
        QCOMPARE(t->printDialog.requests, 1);

        store::CloseIdleConnections();
        t->folder.useDatabase(t->folder.database());
        const auto numbers = readRows(t->folder.registerPath(),
                                      QStringLiteral("SELECT document_no FROM sale_documents"));
        QCOMPARE(numbers.size(), std::size_t(stored ? 1 : 0));
        const QString pdf = t->printDialog.pdfPath(0);
        if (said.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('|'))));
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(60000));
            const QString printed = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(
                printed.contains(
                    QStringLiteral("Sale Document No. %1").arg(numbers.at(0).at(0).toLongLong())),
                qPrintable(printed));
            QVERIFY(printed.contains(QStringLiteral("Paws and Tails")));
            return;
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().startsWith(said), qPrintable(messages.front()));
        QVERIFY2(messages.front().contains(stored ? QStringLiteral("may or may not be stored")
                                                  : QStringLiteral("nothing was written")),
                 qPrintable(messages.front()));
        QVERIFY(!QFileInfo::exists(pdf) || QFileInfo(pdf).size() == 0);
    }

    // Two tills save the shop's details at the same moment: both saves succeed, the later one
    // stands, and the register keeps one row. A third connection holds the row until both
    // tills wait for it, so the two saves meet on the server every time.
    void shopDetailsSavedByTwoTillsAtOnce() {
        TestServer& server = TestServer::instance();
        const QString dbname = server.newRegister();
        ProgramFolder first(false);
        first.useDatabase(dbname);
        ProgramFolder second(false);
        second.useDatabase(dbname);
        records::ShopDetails before;
        before.name = QStringLiteral("Paws & Co.");
        records::SaveShopDetails(first.path(), before);
        records::ShopDetails fromFirst = before;
        fromFirst.phone = QStringLiteral("01234 111111");
        records::ShopDetails fromSecond = before;
        fromSecond.phone = QStringLiteral("01234 222222");

        // One connection holds the row, another watches who waits for it.
        const QString holder = QStringLiteral("shop-row-holder");
        const QString watcher = QStringLiteral("shop-row-watcher");
        std::optional<QSqlQuery> hold;
        for (const QString& name : {holder, watcher}) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(server.host());
            db.setPort(server.port());
            db.setDatabaseName(dbname);
            db.setUserName(QStringLiteral("postgres"));
            QVERIFY(db.open());
        }
        hold.emplace(QSqlDatabase::database(holder));
        QVERIFY(hold->exec(QStringLiteral("BEGIN")));
        QVERIFY(hold->exec(QStringLiteral("SELECT id FROM shop_details FOR UPDATE")));
        // The connections of the server waiting for a lock on this register.
        const auto waiting = [&] {
            QSqlQuery q(QSqlDatabase::database(watcher));
            q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? "
                                     "AND wait_event_type = 'Lock'"));
            q.addBindValue(dbname);
            q.exec();
            return q.next() ? q.value(0).toInt() : -1;
        };
        const auto waitFor = [&](int tills) {
            for (int i = 0; i < 4000 && waiting() < tills; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return waiting() == tills;
        };
        // Each till on a thread of its own, as two computers would be.
        QString failed[2];
        const auto till = [&](const QString& folder, const records::ShopDetails& shop,
                              QString* failure) {
            try {
                records::SaveShopDetails(folder, shop);
            } catch (const core::Failure& f) {
                *failure = f.description();
            }
            store::CloseIdleConnections();
        };
        std::thread a(till, first.path(), fromFirst, &failed[0]);
        const bool firstWaits = waitFor(1);
        std::thread b(till, second.path(), fromSecond, &failed[1]);
        const bool bothWait = waitFor(2);
        QVERIFY(hold->exec(QStringLiteral("COMMIT")));
        a.join();
        b.join();
        hold.reset();
        QSqlDatabase::removeDatabase(holder);
        QSqlDatabase::removeDatabase(watcher);
        QVERIFY(firstWaits);
        QVERIFY(bothWait);
        QVERIFY2(failed[0].isEmpty(), qPrintable(failed[0]));
        QVERIFY2(failed[1].isEmpty(), qPrintable(failed[1]));
        QCOMPARE(records::ReadShopDetails(first.path()), fromSecond);
        QCOMPARE(
            readRows(first.registerPath(), QStringLiteral("SELECT id FROM shop_details")).size(),
            std::size_t(1));
        store::CloseIdleConnections();
        server.dropDatabase(dbname);
    }

    void serverDownStopsTheActionAndTheNextReconnects() {
        const auto a = till();
        const QString picture = a->folder.file(QStringLiteral("dogpic/snoopy.jpg"));
        const qint64 first = save(*a, QStringLiteral("Rex"), picture);
        QVERIFY(first > 0);
        const QStringList before = registerLines(a->folder.registerPath());
        TestServer& server = TestServer::instance();

        click(a->form->entryPanel().newButton());
        fillDog(*a, QStringLiteral("Max"), picture);
        server.stop();
        a->messageBoxes.shown.clear();
        click(a->form->entryPanel().saveButton());
        QCOMPARE(a->messageBoxes.texts().size(), 1);
        const QString message = a->messageBoxes.shown.back().text;
        QVERIFY2(message.startsWith(QStringLiteral("Unexpected error 30")), qPrintable(message));
        QVERIFY2(message.contains(
                     QStringLiteral("on the server %1:%2").arg(server.host()).arg(server.port())),
                 qPrintable(message));
        QVERIFY(a->form->entryPanel()
                    .saveButton()
                    ->isEnabled()); // nothing was saved: Save stays offered
        // A search stops the same way.
        a->messageBoxes.shown.clear();
        click(a->form->browsePanel().findButton());
        QVERIFY2(a->messageBoxes.shown.size() == 1,
                 qPrintable(a->messageBoxes.texts().join(QLatin1Char('|'))));
        QVERIFY(a->messageBoxes.shown[0].text.contains(server.host()));

        server.start();
        a->messageBoxes.shown.clear();
        click(a->form->entryPanel().saveButton());
        QCOMPARE(a->messageBoxes.shown.size(), std::size_t(1));
        QVERIFY2(a->messageBoxes.shown[0].text.endsWith(QStringLiteral(":Have Save!")),
                 qPrintable(a->messageBoxes.shown[0].text));
        const QStringList after = registerLines(a->folder.registerPath());
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.first(), before.first());
        QVERIFY(after.last().section(QLatin1Char('|'), 1, 1) == QStringLiteral("Max"));
    }
};

QTEST_MAIN(TillsTest)
#include "tst_tills.moc"
