// The program in the shop's language: the system asks for German before the application starts,
// the program's own loading installs its translation and Qt's, and the window, its messages and
// its reports speak German while the register keeps what it keeps in English; a German till and
// an English one share one register.

#include "program/Language.h"
#include "support/Harness.h"
#include "support/Modal.h"
#include "toolkit/Language.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>
#include <cstdlib>

using testing_support::Harness;
using testing_support::onNextModal;
using testing_support::registerLines;

namespace {

// The build's program folder, where the program looks for translations/ziduvo_de.qm.
const QString ProgramFolderOfBuild = QStringLiteral(ZIDUVO_PROGRAM_FOLDER);

// The language the program was started in, as main() loaded it.
QString g_started;

// A left click, as a user makes it.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// setCurrentIndex alone does not emit activated, so it is emitted as well, to run what the panel
// does on a user's pick.
void pick(toolkit::ComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The item texts in the order the box shows them.
QStringList items(const QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) {
        list << box->itemText(i);
    }
    return list;
}

// The texts of the menu bar's top-level actions, such as "&Datei", from the first menu bar under
// the form.
QStringList menuTitles(const Form1& form) {
    QStringList titles;
    for (QAction* action : form.findChild<QMenuBar*>()->actions()) {
        titles << action->text();
    }
    return titles;
}

// The entries of the entry panel's lists: size class, age, breed (of the large dogs), kind and
// country, each joined by '/'.
QStringList entryLists(app::EntryPanel& panel) {
    // Picking index 2 first fills the breed box, and each call makes the same pick, so the lists
    // of two harnesses can be compared.
    pick(panel.sizeClassBox(), 2);
    QStringList lists;
    for (const QComboBox* box : {panel.sizeClassBox(), panel.ageBox(), panel.breedBox(),
                                 panel.kindBox(), panel.countryBox()}) {
        lists << items(box).join(QLatin1Char('/'));
    }
    return lists;
}

// Enters a dog on the entry panel as the assistant does, with the same picks in any language,
// and saves it; the message Save showed.
QString enterDog(Harness& h, Form1& form, const QString& name) {
    app::EntryPanel& panel = form.entryPanel();
    form.menus().addPanelAction()->trigger();
    QTest::keyClicks(panel.nameBox(), name);
    QTest::keyClicks(panel.heightBox(), QStringLiteral("45cm"));
    QTest::keyClicks(panel.weightBox(), QStringLiteral("12kg"));
    QTest::keyClicks(panel.buyingCostBox(), QStringLiteral("300"));
    QTest::keyClicks(panel.descriptionBox(), QStringLiteral("Friendly."));
    const QString picture = h.services.dataFolder + QStringLiteral("/dogpic/snoopy.jpg");
    h.chooser.answers.push_back(picture);
    click(panel.chooseButton());
    pick(panel.sizeClassBox(), 1);
    pick(panel.breedBox(), 6);
    pick(panel.ageBox(), 3);
    pick(panel.kindBox(), 5);
    pick(panel.countryBox(), 2);
    h.clock.now = h.clock.now.addSecs(1);
    form.onClockTick();
    const auto before = h.messageBoxes.shown.size();
    click(panel.saveButton());
    return h.messageBoxes.shown.size() > before ? h.messageBoxes.shown.back().text : QString();
}

// A register row without its file number and name, the columns both tills fill alike.
QString withoutNumberAndName(QString line) {
    // Column 1 is removed before column 0, so the indexes stay right: "a|b|c|d" becomes "c|d".
    QStringList cells = line.split(QLatin1Char('|'));
    cells.removeAt(1);
    cells.removeAt(0);
    return cells.join(QLatin1Char('|'));
}

// The translations main() installed, taken out while it lives: the application is English again.
class InEnglish {
public:
    // Only translators that are children of the application are found and removed; with none
    // installed, translate gives the source text.
    InEnglish() {
        m_translators = qApp->findChildren<QTranslator*>();
        for (QTranslator* translator : m_translators) {
            QCoreApplication::removeTranslator(translator);
        }
    }
    // The same translators are installed again when it goes, so the tests after it run in German
    // again.
    ~InEnglish() {
        for (QTranslator* translator : m_translators) {
            QCoreApplication::installTranslator(translator);
        }
    }
    // Not copyable, so each translator is installed again only once.
    InEnglish(const InEnglish&) = delete;
    InEnglish& operator=(const InEnglish&) = delete;

private:
    QList<QTranslator*> m_translators;
};

// Sets environment variables while it lives, and puts them back after.
class Environment {
public:
    // A null value unsets the variable; any other value, empty included, sets it.
    void set(const char* name, const QByteArray& value) {
        keep(name);
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    // Puts back every name the first set recorded, unsetting those that were unset before.
    ~Environment() {
        for (const auto& [name, value] : m_kept) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

private:
    // Only the first value seen for a name is kept, so setting one name twice still restores what
    // it was before this object. An unset variable is kept as a null array. Names are kept as
    // pointers, so they must outlive the object, as string literals do.
    void keep(const char* name) {
        for (const auto& kept : m_kept) {
            if (qstrcmp(kept.first, name) == 0) {
                return;
            }
        }
        m_kept.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    std::vector<std::pair<const char*, QByteArray>> m_kept;
};

} // namespace

// Every test runs in the application main() started in German; those that need English use
// InEnglish for as long as it lives.
class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void startedInGerman();
    void systemLanguages_data();
    void systemLanguages();
    void englishLoadsNothing_data();
    void englishLoadsNothing();
    void menusInGerman();
    void entryMessagesInGerman();
    void reportInGerman();
    void helpDocumentInGerman();
    void standardDialogsInGerman();
    void storedValuesStayAsTheyAre();
    void detailsShowStoredValuesTranslated();
    void dogSheetInGerman();
    void dogListMenuInGerman();
    void importInGerman();
    void storeFailureInGerman();
    void germanAndEnglishTillsShareOneRegister();
};

void LanguageTest::startedInGerman() {
    // g_started is what program::LoadLanguage returned in main(), and ShownLanguage must agree
    // with it.
    QCOMPARE(g_started, QStringLiteral("de"));
    QCOMPARE(toolkit::ShownLanguage(), QStringLiteral("de"));
    // Found where the built program looks: its program folder's translations.
    QVERIFY(QFileInfo(ProgramFolderOfBuild + "/translations/ziduvo_de.qm").isFile());
    // The program folder's own translations must come first in the search.
    QCOMPARE(program::TranslationFolders(ProgramFolderOfBuild).first(),
             ProgramFolderOfBuild + "/translations");
}

// The rows set the order: LANGUAGE comes before the locale, and a locale gives its full name, then
// its language alone. For "de_AT.UTF-8@euro" the encoding and modifier are dropped, giving
// "de_AT", then "de". A C or POSIX locale, or none at all, gives an empty list even when LANGUAGE
// is set.
void LanguageTest::systemLanguages_data() {
    QTest::addColumn<QByteArray>("language"); // LANGUAGE; a null array: not set
    QTest::addColumn<QByteArray>("all");      // LC_ALL
    QTest::addColumn<QByteArray>("lang");     // LANG
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("German locale")
        << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << QStringList{"de_DE", "de"};
    QTest::newRow("LANGUAGE first") << QByteArray("de") << QByteArray() << QByteArray("de_DE.UTF-8")
                                    << QStringList{"de", "de_DE"};
    QTest::newRow("English asked before German")
        << QByteArray("en_GB:de") << QByteArray() << QByteArray("de_DE.UTF-8")
        << QStringList{"en_GB", "en", "de", "de_DE"};
    QTest::newRow("LC_ALL wins over LANG")
        << QByteArray() << QByteArray("de_AT.UTF-8@euro") << QByteArray("en_US.UTF-8")
        << QStringList{"de_AT", "de"};
    QTest::newRow("C locale ignores LANGUAGE")
        << QByteArray("de") << QByteArray("C.UTF-8") << QByteArray("de_DE.UTF-8") << QStringList();
    QTest::newRow("POSIX") << QByteArray() << QByteArray() << QByteArray("POSIX") << QStringList();
    QTest::newRow("nothing set") << QByteArray("de") << QByteArray() << QByteArray()
                                 << QStringList();
}

void LanguageTest::systemLanguages() {
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, lang);
    QFETCH(QStringList, expected);
    Environment environment;
    environment.set("LANGUAGE", language);
    environment.set("LC_ALL", all);
    // LC_MESSAGES is unset so that only the row's variables decide.
    environment.set("LC_MESSAGES", QByteArray());
    environment.set("LANG", lang);
    QCOMPARE(toolkit::SystemLanguages(), expected);
}

void LanguageTest::englishLoadsNothing_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("English") << QStringList{"en_US", "en"};
    QTest::newRow("English before German") << QStringList{"en_GB", "en", "de"};
    QTest::newRow("no translation") << QStringList{"xx_YY", "xx"};
    QTest::newRow("none") << QStringList();
}

// With the translations taken out, languages that start with English, have no translation or are
// empty load nothing: the result is empty, no translator is added and texts stay in English.
void LanguageTest::englishLoadsNothing() {
    QFETCH(QStringList, languages);
    InEnglish english;
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>();
    QCOMPARE(
        toolkit::LoadTranslations(languages, program::TranslationFolders(ProgramFolderOfBuild)),
        QString());
    QCOMPARE(qApp->findChildren<QTranslator*>(), before);
    QCOMPARE(QCoreApplication::translate("Menus", "&File"), QStringLiteral("&File"));
}

void LanguageTest::menusInGerman() {
    // The harness's window is made while the German translators are installed.
    Harness h;
    QCOMPARE(menuTitles(*h.form),
             QStringList({"&Datei", "F&unktion", "&Register", "&Berichte", "&Hilfe"}));
    QCOMPARE(h.form->menus().addPanelAction()->text(), QStringLiteral("Erfassen"));
    QCOMPARE(h.form->menus().showPanelAction()->text(), QStringLiteral("Anzeigen"));
    QCOMPARE(h.form->findChild<QAction*>(QStringLiteral("MenExit"))->text(),
             QStringLiteral("Beenden"));
    QCOMPARE(h.form->findChild<QAction*>(QStringLiteral("MenDogList"))->text(),
             QStringLiteral("Hundeliste..."));
    QCOMPARE(h.form->entryPanel().saveButton()->text(), QStringLiteral("Speichern"));
    QCOMPARE(h.form->browsePanel().findButton()->text(), QStringLiteral("Suchen"));
}

void LanguageTest::entryMessagesInGerman() {
    Harness h;
    h.form->menus().addPanelAction()->trigger();
    // Saving an empty panel shows the German prompt before anything is stored.
    click(h.form->entryPanel().saveButton());
    QCOMPARE(h.messageBoxes.texts(), QStringList({"Bitte Daten eingeben oder Eingaben prüfen"}));
    const QString saved = enterDog(h, *h.form, QStringLiteral("Rex"));
    QCOMPARE(saved, QStringLiteral("Nr. 1 gespeichert!"));
}

void LanguageTest::reportInGerman() {
    Harness h;
    bool opened = false;
    QString title;
    QString heading;
    QStringList headings;
    // The next modal dialog is read and then rejected, so it returns and trigger returns after it.
    onNextModal([&](QWidget* d) {
        opened = true;
        title = d->windowTitle();
        heading = d->findChild<QLabel*>(QStringLiteral("Count"))->text();
        auto* table = d->findChild<QTableWidget*>(QStringLiteral("Due"));
        for (int c = 0; c < table->columnCount(); ++c) {
            headings << table->horizontalHeaderItem(c)->text();
        }
        static_cast<QDialog*>(d)->reject();
    });
    h.form->findChild<QAction*>(QStringLiteral("MenDue"))->trigger();
    QVERIFY(opened);
    QCOMPARE(title, QStringLiteral("Fällige Impfungen"));
    // Only the start of the heading is compared; with an empty register it says that no dog is in
    // stock.
    QVERIFY2(heading.startsWith(QStringLiteral("Kein Hund im Bestand")), qPrintable(heading));
    QCOMPARE(headings, QStringList({"Fällig am", "Tage überfällig", "Nr.", "Name", "Rasse", "Art",
                                    "Präparat", "Gegeben am"}));
}

void LanguageTest::helpDocumentInGerman() {
    Harness h;
    h.form->findChild<QAction*>(QStringLiteral("Menmyhelp"))->trigger();
    // The harness records the help request instead of showing the file.
    QCOMPARE(h.help.requests.size(), size_t(1));
    const QString shown = h.help.requests.front().helpFile;
    // The German help document is chosen in place of the English one.
    QCOMPARE(QFileInfo(shown).fileName(), QStringLiteral("zezezereze_de.html"));
    QFile file(shown);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Hilfe zu Ziduvo")));
}

void LanguageTest::standardDialogsInGerman() {
    // Qt's own translation, for the buttons of the standard dialogs.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void LanguageTest::storedValuesStayAsTheyAre() {
    // The entry panel's lists hold what the register stores: the same in every language.
    Harness german;
    // Read while German is installed; the English lists are read from a second harness while
    // InEnglish lives.
    const QStringList germanLists = entryLists(german.form->entryPanel());
    InEnglish english;
    Harness h;
    const QStringList englishLists = entryLists(h.form->entryPanel());
    QCOMPARE(germanLists, englishLists);
    // The first list is the size classes and the last the countries, both as stored, not
    // translated.
    QVERIFY(englishLists.first().contains(QStringLiteral("MEDIUM-DOG")));
    QVERIFY(englishLists.last().contains(QStringLiteral("Germany")));
}

void LanguageTest::detailsShowStoredValuesTranslated() {
    // The dog's sex is shown in German and stored as the register stores it in every language.
    Harness h;
    QCOMPARE(enterDog(h, *h.form, QStringLiteral("Rex")), QStringLiteral("Nr. 1 gespeichert!"));
    bool opened = false;
    QString title;
    QStringList sexes;
    onNextModal([&](QWidget* d) {
        opened = true;
        title = d->windowTitle();
        auto* sex = d->findChild<QComboBox*>(QStringLiteral("Sex"));
        sexes = items(sex);
        // The German caption is chosen, and the register must store "Male" for it.
        sex->setCurrentIndex(sex->findText(QStringLiteral("Rüde")));
        testing_support::buttonCaptioned(d, QStringLiteral("Speichern"))->click();
    });
    h.form->menus().detailsAction()->trigger();
    QVERIFY(opened);
    QCOMPARE(title, QStringLiteral("Hundedetails"));
    QCOMPARE(sexes, QStringList({"Nicht angegeben", "Rüde", "Hündin"}));
    QCOMPARE(h.messageBoxes.texts(), QStringList({"Nr. 1 gespeichert!"}));
    const auto rows = testing_support::readRows(h.folder.registerPath(),
                                                QStringLiteral("SELECT sex FROM dog_identity"));
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0][0].toString(), QStringLiteral("Male"));
}

void LanguageTest::dogSheetInGerman() {
    // The printed dog sheet: its heading, the report's lines and the details' sections in
    // German, the stored values as they are.
    Harness h;
    QCOMPARE(enterDog(h, *h.form, QStringLiteral("Rex")), QStringLiteral("Nr. 1 gespeichert!"));
    h.form->menus().showPanelAction()->trigger();
    click(h.form->browsePanel().allButton());
    toolkit::ListBox* results = h.form->browsePanel().resultList();
    // The first result is selected by a click at the centre of its entry, so print has a dog to
    // print.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->EntryRect(0).center());
    h.form->menus().printAction()->trigger();
    QCOMPARE(h.printDialog.requests, 1);
    QProcess pdftotext;
    // pdftotext must be installed; -layout keeps the lines together, and simplified makes all
    // whitespace single spaces for the checks.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), h.printDialog.pdfPath(0), QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    QVERIFY2(text.startsWith(QStringLiteral("Hundeblatt: Rex (Nummer 1)")), qPrintable(text));
    // German labels surround the stored English values, such as MEDIUM-DOG, Dalmatian and England.
    for (const char* shown : {"Nummer->[1]", "GRÖSSE:=>MEDIUM-DOG", "RASSE:", "=>Dalmatian",
                              "Land=>England", "NICHT VERKAUFT!", "Beschreibung:", "Identität",
                              "Herkunft", "Gesundheit", "Keine Einträge"}) {
        QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
    }
}

void LanguageTest::dogListMenuInGerman() {
    // The Dog List's menu on a dog: what it does in German.
    Harness h;
    h.form->findChild<QAction*>(QStringLiteral("MenDogList"))->trigger();
    // The dog list is found by object name and closed at the end.
    auto* list = h.form->findChild<QWidget*>(QStringLiteral("DogList"));
    QVERIFY(list);
    QCOMPARE(list->findChild<QAction*>(QStringLiteral("printSheetAction"))->text(),
             QStringLiteral("Hundeblatt drucken..."));
    QCOMPARE(list->findChild<QAction*>(QStringLiteral("saleDocumentAction"))->text(),
             QStringLiteral("Kaufvertrag..."));
    list->close();
}

void LanguageTest::importInGerman() {
    // The import window: what it fills in, its summary and a line's error in German; the
    // fields keep the names the file's headings are matched by.
    Harness h;
    const QString file = h.folder.file(QStringLiteral("shop.csv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Rex's entry time 25:61:00 is not a time, so his row fails; Bella's empty height is the field
    // the window offers to fill.
    out.write(
        "Dog name,Breed,Kind,Country,Size,Age,Height,Weight,Cost price,Description,Entry time\r\n"
        "Rex,Boxer,Family-dog,England,LARGE-DOG,2year old,60cm,30kg,400,Calm,25:61:00\r\n"
        "Bella,Pug,Family-dog,England,SMALL-DOG,1year old,,6kg,250,Loud,\r\n");
    out.close();
    h.chooser.answers.push_back(file);
    bool opened = false;
    QString fillTitle;
    QStringList captions;
    QString placeholder;
    QString filledHeading;
    QString summary;
    QStringList errors;
    onNextModal([&](QWidget* d) {
        opened = true;
        auto* fills = d->findChild<QGroupBox*>(QStringLiteral("ImportFills"));
        fillTitle = fills->title();
        for (QLabel* label : fills->findChildren<QLabel*>()) {
            captions << label->text();
        }
        auto* height = fills->findChild<QLineEdit*>(QStringLiteral("Fill_2"));
        placeholder = height->placeholderText();
        height->setFocus();
        QTest::keyClicks(height, QStringLiteral("20cm"));
        // Return applies the fill, so the preview and summary count Bella as filled.
        QTest::keyClick(height, Qt::Key_Return);
        auto* preview = d->findChild<QTableWidget*>(QStringLiteral("ImportPreview"));
        filledHeading = preview->horizontalHeaderItem(preview->columnCount() - 1)->text();
        summary = d->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
        auto* list = d->findChild<QListWidget*>(QStringLiteral("ImportErrors"));
        for (int i = 0; i < list->count(); ++i) {
            errors << list->item(i)->text();
        }
        static_cast<QDialog*>(d)->reject();
    });
    h.form->findChild<QAction*>(QStringLiteral("MenImport"))->trigger();
    QVERIFY(opened);
    QCOMPARE(fillTitle, QStringLiteral("Ergänzen, was die Datei leer lässt"));
    QCOMPARE(captions, QStringList{"Leeres Feld Height füllen mit:"});
    QCOMPARE(placeholder, QStringLiteral("(leer lassen)"));
    QCOMPARE(filledHeading, QStringLiteral("Ergänzt"));
    QCOMPARE(summary, QStringLiteral("1 Hunde bereit, 1 mit Fehlern, 0 schon im Register; 1 davon "
                                     "mit ergänzten Feldern"));
    QCOMPARE(errors, QStringList{"Zeile 2: Entry time '25:61:00' ist keine Uhrzeit"});
    // The dialog was rejected, so nothing reached the register.
    QVERIFY(registerLines(h.folder.registerPath()).isEmpty());
}

void LanguageTest::storeFailureInGerman() {
    // The register refuses every new dog: the failure names what failed, and where, in German;
    // the database's own text stays as the database gave it.
    Harness h;
    // The trigger aborts every insert into dogdata with "no new dogs", so Save fails on the
    // database.
    testing_support::runOnRegister(h.folder.registerPath(),
                                   QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON dogdata "
                                                  "BEGIN SELECT RAISE(ABORT, 'no new dogs'); END"));
    const QString failed = enterDog(h, *h.form, QStringLiteral("Rex"));
    QCOMPARE(failed, QStringLiteral("Unerwarteter Fehler 3019:\nSpeichern ist auf dem Register %1 "
                                    "fehlgeschlagen: no new dogs")
                         .arg(h.folder.registerPath()));
    // The failed save left the register empty.
    QVERIFY(registerLines(h.folder.registerPath()).isEmpty());
}

void LanguageTest::germanAndEnglishTillsShareOneRegister() {
    // The German till saves Rex on the register.
    Harness german;
    QCOMPARE(enterDog(german, *german.form, QStringLiteral("Rex")),
             QStringLiteral("Nr. 1 gespeichert!"));
    std::unique_ptr<testing_support::ScriptedMessageBoxes> englishBoxes;
    QString englishSaved;
    QStringList englishReport;
    {
        // An English till on the same program folder, register and pictures saves Bella.
        InEnglish english;
        // A second harness with translations taken out, whose data folder is the German one, so
        // both tills use one register and picture folder.
        Harness englishTill;
        englishTill.services.dataFolder = german.folder.path();
        program::Window window(englishTill.services);
        // The clock timer is stopped, leaving the ticks to enterDog.
        window.form.clockTimer().stop();
        englishSaved = enterDog(englishTill, window.form, QStringLiteral("Bella"));
        // It reads both dogs as they were saved.
        window.form.menus().showPanelAction()->trigger();
        click(window.form.browsePanel().allButton());
        englishReport = testing_support::entriesOf(window.form.browsePanel().resultList());
    }
    // The English message gives number 2, since Rex took 1.
    QCOMPARE(englishSaved, QStringLiteral("File_num:2:Have Save!"));
    QCOMPARE(englishReport.size(), 2);

    // Both rows hold the same texts for the same picks: nothing German went into the register.
    const QStringList lines = registerLines(german.folder.registerPath());
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QStringLiteral("|MEDIUM-DOG|")), qPrintable(lines[0]));
    // The same picks gave the same stored cells apart from number and name.
    QCOMPARE(withoutNumberAndName(lines[0]), withoutNumberAndName(lines[1]));

    // The German till reads the English till's dog.
    german.form->menus().showPanelAction()->trigger();
    click(german.form->browsePanel().allButton());
    const QStringList germanList =
        testing_support::entriesOf(german.form->browsePanel().resultList());
    // Both tills list the same entries for the same two dogs.
    QCOMPARE(germanList, englishReport);
}

int main(int argc, char* argv[]) {
    // The system asks for German before the application starts, as a German desktop does.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANGUAGE", "de");
    qputenv("LANG", "de_DE.UTF-8");
    // The translators are installed on the application, so it must exist before LoadLanguage runs.
    QApplication app(argc, argv);
    g_started = program::LoadLanguage(ProgramFolderOfBuild);
    LanguageTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
