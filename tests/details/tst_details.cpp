// "Dog Details...": the dog's full record (identity, origin, health entries, buyer) through the
// real dialog, on the dog the browse panel shows or the one just saved on the entry panel;
// saved in one write with the change guard and a unique microchip, kept when the dog is deleted,
// and carried by the printed dog sheet and the CSV export.

#include "core/Failure.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "support/Modal.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/History.h"
#include "store/Engine.h"
#include "vault/Export.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace testing_support;

namespace {

// Drives the Dog Details dialog through the real main window that a Harness builds for each test,
// reaching widgets by objectName or by the caption of the label whose buddy they are. Modal
// dialogs are handled by queuing a callback with onNextModal before the click that opens them;
// withDialog wraps this for the details dialog and closes whatever the callback left open. The
// Harness's messageBoxes, chooser, rowChooser, clock and printDialog record what was shown and
// hand back answers queued in advance. Results are then checked against what the register holds,
// read over a connection of its own with readRows, and against the PDF the print menu writes and
// the CSV the export writes.
const QString ChooseFirst = QStringLiteral("Please choose a dog first!!");
// The exact texts shown when no dog is chosen, and when a save meets a record changed since the
// dialog read it.
const QString DataChanged = QStringLiteral("Data changed, please search again!!");

// QTest clicks at the widget's centre by default; a disabled button takes the click and does
// nothing.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The field a caption names: the label's buddy, as keyboard users and screen readers reach it.
QWidget* fieldOf(QWidget* dialog, const QString& caption) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == caption) {
            return label->buddy();
        }
    }
    return nullptr;
}

// Throws rather than using QVERIFY, so a missing field also ends a callback running inside a modal
// dialog, where withDialog catches the exception. The text is typed key by key after a select-all
// and Delete, so validators and change signals see it as a user's typing.
void typeInto(QWidget* dialog, const QString& caption, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(fieldOf(dialog, caption));
    if (!field) {
        throw std::runtime_error(("no text field " + caption).toStdString());
    }
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// findText matches exactly and with case; an item not in the list throws, and setCurrentIndex
// raises the box's index-changed signals but not activated.
void choose(QWidget* dialog, const QString& caption, const QString& item) {
    auto* box = qobject_cast<QComboBox*>(fieldOf(dialog, caption));
    if (!box || box->findText(item) < 0) {
        throw std::runtime_error(("no choice " + item + " in " + caption).toStdString());
    }
    box->setCurrentIndex(box->findText(item));
}

// Dates are typed and expected in the program's short date text, so the tests follow whatever
// format core::ShortDateText gives.
QString date(int y, int m, int d) {
    return core::ShortDateText(QDate(y, m, d));
}

// Every field of a dialog as "caption value", in the order of its captions.
QStringList fieldsOf(QWidget* dialog, const QStringList& captions) {
    QStringList shown;
    for (const QString& caption : captions) {
        QWidget* field = fieldOf(dialog, caption);
        QString value = QStringLiteral("<no field>");
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            value = edit->text();
        } else if (auto* box = qobject_cast<QComboBox*>(field)) {
            value = box->currentText();
        }
        shown << caption + QLatin1Char(' ') + value;
    }
    return shown;
}

// The seventeen captions in the dialog's field order; fieldsOf output is compared with
// filledFields in this same order.
const QStringList DetailCaptions{"Sex:",
                                 "Date of birth:",
                                 "Colour and markings:",
                                 "Microchip:",
                                 "Registration number:",
                                 "Supplier:",
                                 "Supplier address:",
                                 "Supplier phone:",
                                 "Supplier licence number:",
                                 "Acquired on:",
                                 "Asking price:",
                                 "Sold on:",
                                 "Price:",
                                 "Buyer:",
                                 "Buyer address:",
                                 "Buyer phone:",
                                 "Buyer email:"};
// The six captions of the health entry dialog.
const QStringList EntryCaptions{"Date:", "Kind:", "Product:", "Given by:", "Next due:", "Note:"};

// The rows of the health table, cells joined by '|'.
QStringList healthRows(QWidget* dialog) {
    // The first QTableWidget in the dialog is taken as the health table; with no table, the loop
    // never runs and the result is empty.
    auto* table = dialog->findChild<QTableWidget*>();
    QStringList rows;
    for (int r = 0; table && r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            // A cell with no item reads as an empty string, so an entry with no next-due date
            // keeps every column in place.
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// One health entry's texts in the entry dialog's field order, with dates already in short date
// text.
struct Entry {
    QString date, kind, product, givenBy, nextDue, note;
};

// Fills the entry dialog that the button opens and takes it with "OK".
void enterHealth(QWidget* dialog, const QString& button, const Entry& e) {
    QPushButton* opens = buttonCaptioned(dialog, button);
    // A missing or disabled button throws before anything is queued, so no callback is left
    // waiting for some later modal.
    if (!opens || !opens->isEnabled()) {
        throw std::runtime_error(("cannot click " + button).toStdString());
    }
    // The callback is queued before the click, because the click opens a modal that only this
    // callback fills and closes.
    onNextModal([e](QWidget* entry) {
        typeInto(entry, QStringLiteral("Date:"), e.date);
        choose(entry, QStringLiteral("Kind:"), e.kind);
        typeInto(entry, QStringLiteral("Product:"), e.product);
        typeInto(entry, QStringLiteral("Given by:"), e.givenBy);
        typeInto(entry, QStringLiteral("Next due:"), e.nextDue);
        typeInto(entry, QStringLiteral("Note:"), e.note);
        click(buttonCaptioned(entry, QStringLiteral("OK")));
        // If OK left the entry dialog open, for example after a refused date, it is rejected here
        // so the details dialog can carry on.
        if (entry->isVisible()) {
            static_cast<QDialog*>(entry)->reject();
        }
    });
    click(opens);
}

// Runs a command-line PDF tool and returns its standard output as UTF-8; a tool that is not
// finished within 60 seconds, or that exits non-zero, throws.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        throw std::runtime_error((tool + QStringLiteral(" failed")).toStdString());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The records of a CSV file (RFC 4180), its byte-order mark left out.
QVector<QStringList> readCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read the export");
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    QVector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // A small state machine. Inside quotes, a doubled quote becomes one literal quote and a single
    // quote ends the quoting; outside quotes, a comma ends a cell, a newline ends a record and a
    // carriage return is dropped. A newline inside quotes stays in the cell, which the export's
    // health entries column relies on.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            row << cell;
            cell.clear();
            rows << row;
            row.clear();
        } else {
            cell += c;
        }
    }
    // A last record with no newline after it is not returned, so the export is read as ending
    // every record with a newline.
    return rows;
}

} // namespace

// init makes a fresh Harness for each test and cleanup drops it, so no window, data folder or
// recorded message outlives a slot.
class DetailsTest : public QObject {
    Q_OBJECT

private:
    // Reset in cleanup before the check that no window is left visible.
    std::unique_ptr<Harness> h;

    // The window's controls and menu items by their design names, which they keep as their
    // objectName whatever class holds them.
    template <typename T = QWidget> T* named(const char* name) const {
        T* found = h->form->findChild<T*>(QString::fromLatin1(name));
        // Throws so that a missing name also ends a callback inside a modal dialog, where
        // withDialog catches it.
        if (!found) {
            throw std::runtime_error(std::string("no ") + name + " in the window");
        }
        return found;
    }
    QAction* action(const char* name) const { return named<QAction>(name); }
    toolkit::ListBox* list(const char* name) const { return named<toolkit::ListBox>(name); }
    // The lines of List1 as shown, top to bottom; tests compare them before and after a save to
    // show the browse panel unchanged.
    QStringList reportLines() const {
        QStringList lines;
        for (int i = 0; i < list("List1")->ListCount(); ++i) {
            lines << list("List1")->List(i);
        }
        return lines;
    }

    QString folder() const { return h->folder.path(); }
    QString registerPath() const { return h->folder.registerPath(); }

    // Opens the browse panel, clicks CmdSelall and then the index-th entry of List2, which makes
    // that dog the shown one; in these tests index 0 is the first dog added and index 1 the
    // second.
    void showReport(int index) {
        action("Menshow")->trigger();
        click(named("CmdSelall"));
        toolkit::ListBox* results = list("List2");
        // The click lands at the centre of the entry's rectangle, in the viewport's coordinates,
        // as a user's click would.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->EntryRect(index).center());
    }

    // Opens "Dog Details..." and runs act on the dialog; a dialog act leaves open is closed
    // unsaved, without the question whether to discard the changes. Returns false when no
    // dialog opened.
    bool withDialog(const std::function<void(QWidget*)>& act, bool byShortcut = false) {
        bool opened = false;
        // opened is true only when the modal that appears is named DogDetailsDialog and act threw
        // nothing; an exception from act is logged and turns it false.
        onNextModal([&](QWidget* dialog) {
            opened = dialog->objectName() == QStringLiteral("DogDetailsDialog");
            try {
                act(dialog);
            } catch (const std::exception& e) {
                qWarning("%s", e.what());
                opened = false;
            }
            // Closing the dialog here means the trigger below returns even when act leaves the
            // dialog open.
            if (dialog->isVisible()) {
                static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
            }
        });
        // With byShortcut, Ctrl+D goes to the window, so the menu item's shortcut is exercised;
        // otherwise MenDetails is triggered directly.
        if (byShortcut) {
            QTest::keyClick(h->form, Qt::Key_D, Qt::ControlModifier);
        } else {
            action("MenDetails")->trigger();
        }
        // If the trigger opens no modal, the queued callback never runs and opened stays false.
        return opened;
    }

    // Fills every field the assistant can fill, two health entries included (the first one
    // added, then edited).
    void fillEverything(QWidget* d) {
        choose(d, QStringLiteral("Sex:"), QStringLiteral("Female"));
        typeInto(d, QStringLiteral("Date of birth:"), date(2025, 11, 2));
        typeInto(d, QStringLiteral("Colour and markings:"), QStringLiteral("White, liver spots"));
        // Typed with blanks; the dialog shows it again, and the register stores it, as the digits
        // alone.
        typeInto(d, QStringLiteral("Microchip:"), QStringLiteral("985 112 003 456 789"));
        typeInto(d, QStringLiteral("Registration number:"), QStringLiteral("KC-AB1234"));
        typeInto(d, QStringLiteral("Supplier:"), QStringLiteral("Hill Farm Kennels"));
        typeInto(d, QStringLiteral("Supplier address:"), QStringLiteral("1 Hill Road, Leeds"));
        typeInto(d, QStringLiteral("Supplier phone:"), QStringLiteral("0113 496 0000"));
        typeInto(d, QStringLiteral("Supplier licence number:"), QStringLiteral("LA-2026-17"));
        typeInto(d, QStringLiteral("Acquired on:"), date(2026, 1, 20));
        // Typed with a dot for thousands and a comma for decimals, and stored exactly as typed, as
        // everyFieldSavedAndShownAgain and the export show.
        typeInto(d, QStringLiteral("Asking price:"), QStringLiteral("1.250,00"));
        enterHealth(d, QStringLiteral("Add Entry..."),
                    {date(2026, 1, 21), "Worming", "Drontal", "Ann", "", ""});
        enterHealth(d, QStringLiteral("Add Entry..."),
                    {date(2026, 2, 1), "Vaccination", "Nobivac DHPPi", "Dr Moss", date(2027, 2, 1),
                     "First of two"});
        // Row 0 is the worming entry of 21 January, the earlier of the two; Edit Entry replaces
        // it, so two entries remain, not three.
        auto* table = d->findChild<QTableWidget*>();
        table->selectRow(0);
        enterHealth(d, QStringLiteral("Edit Entry..."),
                    {date(2026, 1, 22), "Flea treatment", "Frontline", "Ben", date(2026, 2, 22),
                     "Small dose"});
        typeInto(d, QStringLiteral("Buyer:"), QStringLiteral("Cara Lee"));
        typeInto(d, QStringLiteral("Buyer address:"), QStringLiteral("2 Low Street, York"));
        typeInto(d, QStringLiteral("Buyer phone:"), QStringLiteral("+44 1904 000000"));
        typeInto(d, QStringLiteral("Buyer email:"), QStringLiteral("cara@example.org"));
    }

    // What fieldsOf reads back after fillEverything and a save. The sale's date and price are
    // passed in because they come from the sale, which the dialog only shows.
    QStringList filledFields(const QString& soldOn, const QString& price) const {
        return {"Sex: Female",
                "Date of birth: " + date(2025, 11, 2),
                "Colour and markings: White, liver spots",
                "Microchip: 985112003456789",
                "Registration number: KC-AB1234",
                "Supplier: Hill Farm Kennels",
                "Supplier address: 1 Hill Road, Leeds",
                "Supplier phone: 0113 496 0000",
                "Supplier licence number: LA-2026-17",
                "Acquired on: " + date(2026, 1, 20),
                "Asking price: 1.250,00",
                "Sold on: " + soldOn,
                "Price: " + price,
                "Buyer: Cara Lee",
                "Buyer address: 2 Low Street, York",
                "Buyer phone: +44 1904 000000",
                "Buyer email: cara@example.org"};
    }

    // The two health rows in the table's order, earlier date first: the edited flea treatment,
    // then the vaccination.
    QStringList filledHealth() const {
        return {date(2026, 1, 22) + "|Flea treatment|Frontline|Ben|" + date(2026, 2, 22) +
                    "|Small dose",
                date(2026, 2, 1) + "|Vaccination|Nobivac DHPPi|Dr Moss|" + date(2027, 2, 1) +
                    "|First of two"};
    }

    // Fills everything on the shown dog and saves; true when the dialog closed without a word.
    bool saveEverything() {
        bool closed = false;
        const bool opened = withDialog([&](QWidget* d) {
            fillEverything(d);
            click(buttonCaptioned(d, QStringLiteral("Save")));
            closed = !d->isVisible();
        });
        // All three must hold: the details dialog opened, Save closed it, and no message box was
        // recorded.
        return opened && closed && h->messageBoxes.shown.empty();
    }

    // What the register holds of the full records, every table, read with a connection of
    // its own.
    QStringList storedDetails() const {
        QStringList lines;
        // Each SELECT has a fixed order, so the expected lists stay stable: identity, origin and
        // buyer by file number, and health entries by entry_id.
        for (const char* sql :
             {"SELECT file_num, sex, born, colour, microchip, registration FROM dog_identity "
              "ORDER BY file_num",
              "SELECT file_num, supplier, supplier_address, supplier_phone, supplier_licence, "
              "acquired FROM dog_origin ORDER BY file_num",
              "SELECT file_num, given_on, kind, product, given_by, next_due, note FROM dog_health "
              "ORDER BY entry_id",
              "SELECT file_num, name, address, phone, email FROM dog_buyer ORDER BY file_num"}) {
            for (const auto& row : readRows(registerPath(), QString::fromLatin1(sql))) {
                QStringList cells;
                for (const QVariant& v : row) {
                    cells << v.toString();
                }
                lines << cells.join(QLatin1Char('|'));
            }
        }
        return lines;
    }

    // The further photographs the register holds, "file_num|position|picture".
    QStringList storedPhotos() const {
        QStringList lines;
        for (const auto& row :
             readRows(registerPath(), QStringLiteral("SELECT file_num, position, picture FROM "
                                                     "dog_photos ORDER BY file_num, position"))) {
            lines << row[0].toString() + "|" + row[1].toString() + "|" + row[2].toString();
        }
        return lines;
    }

    // The "photos" history rows of the register, "file_num|detail", oldest first.
    QStringList photoEvents() const {
        QStringList lines;
        for (const auto& row :
             readRows(registerPath(), QStringLiteral("SELECT file_num, detail FROM dog_events "
                                                     "WHERE kind = 'photos' ORDER BY event_id"))) {
            lines << row[0].toString() + "|" + row[1].toString();
        }
        return lines;
    }

    // The Photos tab's list as it reads: each entry's text, "+" after one that shows a
    // thumbnail, "*" after one that can be chosen.
    static QStringList photoEntries(QWidget* d) {
        // With no PhotoList in the dialog, the result is an empty list.
        auto* list = d->findChild<QListWidget*>(QStringLiteral("PhotoList"));
        QStringList shown;
        for (int i = 0; list && i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            shown << item->text() + (item->icon().isNull() ? "" : "+") +
                         (item->flags().testFlag(Qt::ItemIsSelectable) ? "*" : "");
        }
        return shown;
    }

    static void choosePhoto(QWidget* d, int row) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("PhotoList"));
        // The selection is cleared first, so only the given row is chosen; it changes through the
        // item rather than through a click.
        list->clearSelection();
        list->item(row)->setSelected(true);
    }

    void addPhoto(QWidget* d, const QString& path) {
        // The path is queued as the chooser's next answer before Add... is clicked, because that
        // click asks the chooser for a file.
        h->chooser.answers.push_back(path);
        click(buttonCaptioned(d, QStringLiteral("Add...")));
    }

    // The kinds of one dog's history rows, oldest first by event_id; rows of other dogs are
    // filtered out here, not in the SQL.
    QStringList eventsOf(qint64 fileNumber) const {
        QStringList kinds;
        for (const auto& row :
             readRows(registerPath(), QStringLiteral("SELECT file_num, kind FROM dog_events "
                                                     "ORDER BY event_id"))) {
            if (row[0].toLongLong() == fileNumber) {
                kinds << row[1].toString();
            }
        }
        return kinds;
    }

    // Sells a dog through DogTable directly rather than through the window: the sale column takes
    // the price and Update records it at moment, which the dialog then shows under Sold on.
    void sell(qint64 fileNumber, const QString& price, const QDateTime& moment) {
        records::DogTable table;
        table.Open(folder());
        // A QVERIFY failure here returns from sell only, skipping the update while the calling
        // test carries on as failed.
        QVERIFY(table.MoveToFileNumber(fileNumber));
        table.SetField(store::SaleColumn, price);
        table.Update(moment);
    }

    // A dog saved on 2026-03-10 09:00, re-saved resaves times a minute apart from 2026-03-11
    // 10:00, sold on 2026-03-12 11:30 for 1500 and its details changed on 2026-03-13 12:45; with
    // the lines its history shows, oldest first ("when|what|detail").
    QStringList dogWithHistory(int resaves) {
        records::DogTable table;
        table.Open(folder());
        table.AddNew();
        const DogRow row = sampleDog(QStringLiteral("Rex"));
        // Columns 1 to 14 are copied from the sample row; column 0 holds the file number, read
        // back after Update.
        for (int i = 1; i <= 14; ++i) {
            table.SetField(i, row[std::size_t(i)]);
        }
        table.Update(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        const qint64 fileNumber = table.Field(0).toLongLong();
        QStringList lines{date(2026, 3, 10) + " 09:00|Saved|"};
        for (int i = 0; i < resaves; ++i) {
            // Re-save i is at 10:00 plus i minutes, so 80 re-saves run from 10:00 to 11:19 and
            // every time is distinct.
            const QTime at = QTime(10, 0).addSecs(60 * i);
            // Column 5 gets a new text at each re-save; the last, Description with resaves - 1, is
            // what dogSheetCarriesTheHistory looks for after the history.
            table.SetField(5, QStringLiteral("Description %1").arg(i));
            table.Update(QDateTime(QDate(2026, 3, 11), at));
            lines << date(2026, 3, 11) + " " + at.toString(QStringLiteral("HH:mm")) + "|Re-saved|";
        }
        table.SetField(store::SaleColumn, QStringLiteral("1500"));
        table.Update(QDateTime(QDate(2026, 3, 12), QTime(11, 30)));
        table.Close();
        // The Sold row's detail is the price as stored; the dog sheet prints it as money.
        lines << date(2026, 3, 12) + " 11:30|Sold|1500";
        records::DogDetails details;
        details.sex = QStringLiteral("Male");
        // Only the sex is saved, against empty earlier details, to add the Details changed row at
        // 12:45; any outcome other than Saved throws.
        if (records::SaveDogDetails(folder(), fileNumber, {}, details,
                                    QDateTime(QDate(2026, 3, 13), QTime(12, 45)))
                .outcome != records::DetailsSaved::Saved) {
            throw std::runtime_error("details not saved");
        }
        lines << date(2026, 3, 13) + " 12:45|Details changed|";
        return lines;
    }

private slots:
    // Every test starts from a shown, exposed window on the browse panel, so the menu actions and
    // showReport act on a visible form.
    void init() {
        h = std::make_unique<Harness>();
        h->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
        action("Menshow")->trigger();
    }

    // The Harness is dropped first; then neither a modal nor a visible top-level widget may
    // remain, which catches a dialog a test left open.
    void cleanup() {
        h.reset();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The failure message is the widget's objectName, naming the window that was left
            // open.
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    // The dialog's captions: its title, heading, tabs, buttons, and every label the buddy of
    // its field; the register menu's first item reaches it with Ctrl+D.
    void dialogShowsTheDogsRecordInFourTabs() {
        addDogs(folder(), {sampleDog("Rex"), sampleDog("Bella")});
        showReport(1);
        QStringList tabs;
        QString title;
        QString heading;
        QStringList missing;
        QStringList readOnly;
        // The second argument, true, opens the dialog with Ctrl+D, so this test also covers the
        // shortcut.
        const bool opened = withDialog(
            [&](QWidget* d) {
                title = d->windowTitle();
                heading = d->findChild<QLabel*>(QStringLiteral("DetailsHeading"))->text();
                auto* tabWidget = d->findChild<QTabWidget*>();
                for (int i = 0; i < tabWidget->count(); ++i) {
                    tabs << tabWidget->tabText(i);
                }
                for (const QString& caption : DetailCaptions) {
                    QWidget* field = fieldOf(d, caption);
                    if (!field) {
                        missing << caption;
                    } else if (auto* edit = qobject_cast<QLineEdit*>(field);
                               edit && edit->isReadOnly()) {
                        readOnly << caption;
                    }
                }
                for (const char* button :
                     {"Add Entry...", "Edit Entry...", "Remove Entry", "Add...", "Remove",
                      "Move Up", "Move Down", "Save", "Cancel"}) {
                    if (!buttonCaptioned(d, QString::fromLatin1(button))) {
                        missing << QString::fromLatin1(button);
                    }
                }
                // The entry dialog's callback is queued inside the details dialog's own callback,
                // so the two modals nest; Cancel closes the inner one and leaves the details
                // dialog to withDialog.
                onNextModal([&](QWidget* entry) {
                    for (const QString& caption : EntryCaptions) {
                        if (!fieldOf(entry, caption)) {
                            missing << caption;
                        }
                    }
                    click(buttonCaptioned(entry, QStringLiteral("Cancel")));
                });
                click(buttonCaptioned(d, QStringLiteral("Add Entry...")));
            },
            true);
        QVERIFY(opened);
        QCOMPARE(named<QMenu>("MenRegister")->actions().first(), action("MenDetails"));
        QCOMPARE(action("MenDetails")->text(), QStringLiteral("Dog Details..."));
        QCOMPARE(action("MenDetails")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(title, QStringLiteral("Dog Details"));
        // Report row 1 is the second dog added, so the heading shows File_num:2 followed by its
        // name.
        QCOMPARE(heading, QStringLiteral("File_num:2 Bella"));
        QCOMPARE(tabs, QStringList({"Identity", "Origin", "Health", "Sale", "History", "Photos"}));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(',')));
        QCOMPARE(readOnly, QStringList({"Sold on:", "Price:"}));
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // Every field filled and saved: the dialog closes, the panels stay as they were, and
    // opening it again shows all of it; the register holds it with a "details" event.
    void everyFieldSavedAndShownAgain() {
        const std::vector<qint64> numbers =
            addDogs(folder(), {sampleDog("Rex"), sampleDog("Bella")});
        // The second dog is sold first, so Sold on and Price have values for the read-only fields
        // to show.
        sell(numbers[1], QStringLiteral("1500"), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        showReport(1);
        const QStringList report = reportLines();
        const QStringList dogsBefore = registerLines(registerPath());

        QVERIFY(saveEverything());
        QCOMPARE(reportLines(), report);
        // The register's dog lines stay as they were: the details go to tables of their own, and
        // the save shows up only as a details event.
        QCOMPARE(registerLines(registerPath()), dogsBefore);
        QCOMPARE(eventsOf(numbers[1]).last(), QStringLiteral("details"));
        // Each line starts with the file number, followed by the columns in SELECT order. Dates
        // are stored as yyyy-MM-dd and the microchip as digits only, whatever the dialog displays.
        QCOMPARE(storedDetails(),
                 QStringList({"2|Female|2025-11-02|White, liver spots|985112003456789|KC-AB1234",
                              "2|Hill Farm Kennels|1 Hill Road, Leeds|0113 496 0000|LA-2026-17|"
                              "2026-01-20",
                              "2|2026-01-22|Flea treatment|Frontline|Ben|2026-02-22|Small dose",
                              "2|2026-02-01|Vaccination|Nobivac DHPPi|Dr Moss|2027-02-01|"
                              "First of two",
                              "2|Cara Lee|2 Low Street, York|+44 1904 000000|cara@example.org"}));

        QStringList fields;
        QStringList health;
        QVERIFY(withDialog([&](QWidget* d) {
            fields = fieldsOf(d, DetailCaptions);
            health = healthRows(d);
        }));
        QCOMPARE(fields, filledFields(date(2026, 3, 15) + " 10:30", "1500"));
        QCOMPARE(health, filledHealth());

        // Removing an entry and saving leaves the other.
        QVERIFY(withDialog([&](QWidget* d) {
            // Row 0 is the flea treatment, so the vaccination remains, which is filledHealth from
            // its second row on.
            d->findChild<QTableWidget*>()->selectRow(0);
            click(buttonCaptioned(d, QStringLiteral("Remove Entry")));
            click(buttonCaptioned(d, QStringLiteral("Save")));
        }));
        QVERIFY(withDialog([&](QWidget* d) { health = healthRows(d); }));
        QCOMPARE(health, filledHealth().mid(1));
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // In both rows there is no dog to show: the browse panel before any report is clicked, and the
    // entry panel before its first save.
    void withoutADogItAsksForOne_data() {
        QTest::addColumn<bool>("entryPanel");
        QTest::newRow("browse panel without a report") << false;
        QTest::newRow("entry panel before a save") << true;
    }

    void withoutADogItAsksForOne() {
        QFETCH(bool, entryPanel);
        addDogs(folder(), {sampleDog("Rex")});
        if (entryPanel) {
            // MenAdd is triggered so the details action is tried from the entry panel.
            action("MenAdd")->trigger();
        }
        action("MenDetails")->trigger();
        // No dialog opens; the only thing shown is the recorded message asking for a dog.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(h->messageBoxes.texts(), QStringList{ChooseFirst});
    }

    // Which dog: the one just saved on the entry panel while "ReS" is enabled, with the date
    // acquired offered from its entry date; on the browse panel the shown report's.
    void entryPanelDogJustSaved() {
        addDogs(folder(), {sampleDog("Rex")});
        action("MenAdd")->trigger();
        // Texts go into Text1, Text2, Text3 and Text8 by their design names, and a description
        // into Text4 below.
        for (const auto& [name, text] :
             {std::pair{"Text1", "Ozzy"}, {"Text2", "40cm"}, {"Text3", "9kg"}, {"Text8", "250"}}) {
            QTest::keyClicks(named(name), QString::fromLatin1(text));
        }
        QTest::keyClicks(named("Text4"), QStringLiteral("Calm."));
        QTemporaryDir outside;
        const QString picture = outside.filePath(QStringLiteral("ozzy.jpg"));
        writePicture(picture, Qt::red);
        // Command8 asks the chooser for a picture, so the answer is queued before the click.
        h->chooser.answers.push_back(picture);
        click(named("Command8"));
        for (const char* name : {"Combo2", "Combo5", "Combo1", "Combo3", "Combo4"}) {
            auto* box = named<QComboBox>(name);
            box->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which is the signal a user's choice sends,
            // so it is emitted by hand for each of the five boxes.
            emit box->activated(0);
        }
        // The clock ticks: the entry date and time come from it.
        h->clock.now = QDateTime(QDate(2026, 4, 2), QTime(11, 0));
        // Timer1's timeout is invoked by name rather than waited for, so the entry date and time
        // come from the clock set just above.
        QVERIFY(QMetaObject::invokeMethod(named<QTimer>("Timer1"), "timeout"));
        click(named("CmdSaveAll"));
        // The new dog gets file number 2, after the one dog added at the start.
        QCOMPARE(h->messageBoxes.texts(), QStringList{"File_num:2:Have Save!"});
        h->messageBoxes.shown.clear();
        QVERIFY(named("CmdReS")->isEnabled());

        QString heading;
        QString acquired;
        QVERIFY(withDialog([&](QWidget* d) {
            heading = d->findChild<QLabel*>(QStringLiteral("DetailsHeading"))->text();
            acquired = qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Acquired on:")))->text();
        }));
        QCOMPARE(heading, QStringLiteral("File_num:2 Ozzy"));
        QCOMPARE(acquired, date(2026, 4, 2)); // the entry date, until an origin is saved

        // The browse panel's report is another dog's: on the browse panel, that one.
        showReport(0);
        QVERIFY(withDialog([&](QWidget* d) {
            heading = d->findChild<QLabel*>(QStringLiteral("DetailsHeading"))->text();
        }));
        QCOMPARE(heading, QStringLiteral("File_num:1 Rex"));
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // A microchip of another dog, kept or deleted, is refused by name, and nothing is saved;
    // so is a number that is no microchip number.
    void microchipRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("holderDeleted");
        QTest::addColumn<QString>("said");
        // The holder is named by file number and name, and the number is shown as digits only,
        // however it was typed.
        const QString taken =
            QStringLiteral("Microchip 985112003456789 is already given to File_num:1 Rex");
        QTest::newRow("given to a dog in the register") << "985 1120 0345 6789" << false << taken;
        QTest::newRow("given to a deleted dog") << "985112003456789" << true << taken;
        // Both bounds of the 9 to 15 digit range are tried: 8 digits is one too few and 16 one too
        // many, and a letter is refused the same way; these messages show the number as it was
        // typed.
        QTest::newRow("eight digits")
            << "12345678" << false
            << "Microchip 12345678 is not a microchip number: it has 9 to 15 digits.";
        QTest::newRow("a letter") << "98511200345678X" << false
                                  << "Microchip 98511200345678X is not a microchip number: it "
                                     "has 9 to 15 digits.";
        QTest::newRow("sixteen digits")
            << "9851 1200 3456 7890" << false
            << "Microchip 9851 1200 3456 7890 is not a microchip number: it has 9 to 15 digits.";
    }

    void microchipRefused() {
        QFETCH(QString, typed);
        QFETCH(bool, holderDeleted);
        QFETCH(QString, said);
        addDogs(folder(), {sampleDog("Rex"), sampleDog("Bella")});
        showReport(0);
        // The first dog takes microchip 985112003456789 through saveEverything, and the dialog is
        // then opened on the second.
        QVERIFY(saveEverything());
        showReport(1);
        if (holderDeleted) {
            // The holder is deleted, yet the refusal still names it, because a deleted dog's
            // record is kept.
            removeDog(folder(), 1);
        }
        // The register's details and dog 2's events are captured so that the refused save can be
        // shown to have written nothing.
        const QStringList before = storedDetails();
        const QStringList eventsBefore = eventsOf(2);
        bool open = false;
        QVERIFY(withDialog([&](QWidget* d) {
            typeInto(d, QStringLiteral("Colour and markings:"), QStringLiteral("Black"));
            typeInto(d, QStringLiteral("Microchip:"), typed);
            click(buttonCaptioned(d, QStringLiteral("Save")));
            open = d->isVisible();
        }));
        // A refused save leaves the dialog open; withDialog then closes it unsaved.
        QVERIFY(open);
        QCOMPARE(h->messageBoxes.texts(), QStringList{said});
        QCOMPARE(storedDetails(), before);
        QCOMPARE(eventsOf(2), eventsBefore);
    }

    // Escape, "Cancel" and the window's close button close the dialog at once when nothing was
    // changed; with changes not saved they ask first, and "No" keeps the dialog and what was
    // typed. Nothing is saved either way.
    void unsavedChangesAskFirst_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("discard"); // the answer, when asked
        QTest::addColumn<bool>("asked");
        for (const char* how : {"Escape", "Cancel", "close button"}) {
            // addRow formats its name printf-style, giving row names such as "nothing changed,
            // Escape".
            QTest::addRow("nothing changed, %s", how) << "nothing" << how << true << false;
            QTest::addRow("a field typed, %s, discarded", how) << "colour" << how << true << true;
            QTest::addRow("a field typed, %s, kept", how) << "colour" << how << false << true;
        }
        QTest::newRow("a choice changed, kept") << "sex"
                                                << "Escape" << false << true;
        QTest::newRow("a health entry added, discarded") << "health"
                                                         << "Cancel" << true << true;
        QTest::newRow("a health entry removed, kept") << "removed"
                                                      << "Cancel" << false << true;
        QTest::newRow("a date typed, discarded") << "acquired"
                                                 << "close button" << true << true;
        // A field typed and then typed back to its old text counts as unchanged: no question is
        // asked.
        QTest::newRow("a field typed and typed back") << "back"
                                                      << "Escape" << true << false;
        QTest::newRow("a photograph added, discarded") << "photo"
                                                       << "Cancel" << true << true;
        QTest::newRow("a photograph added, kept") << "photo"
                                                  << "Escape" << false << true;
    }

    void unsavedChangesAskFirst() {
        QFETCH(QString, change);
        QFETCH(QString, how);
        QFETCH(bool, discard);
        QFETCH(bool, asked);
        addDogs(folder(), {sampleDog("Rex")});
        showReport(0);
        // The removed row needs a health entry to remove, so everything is saved before the dialog
        // opens.
        if (change == QLatin1String("removed")) {
            QVERIFY(saveEverything());
        }
        const QStringList before = storedDetails();
        QTemporaryDir outside;
        // The answer is queued before the dialog opens; it is taken only if the question is asked.
        h->messageBoxes.answers.push_back(discard ? toolkit::Answer::Yes : toolkit::Answer::No);
        bool closed = false;
        QStringList fieldsLeft;
        QStringList healthLeft;
        QStringList fieldsBefore;
        QStringList healthBefore;
        QVERIFY(withDialog([&](QWidget* d) {
            if (change == QLatin1String("colour")) {
                typeInto(d, QStringLiteral("Colour and markings:"), QStringLiteral("Black"));
            } else if (change == QLatin1String("sex")) {
                choose(d, QStringLiteral("Sex:"), QStringLiteral("Male"));
            } else if (change == QLatin1String("health")) {
                enterHealth(d, QStringLiteral("Add Entry..."),
                            {date(2026, 1, 21), "Worming", "Drontal", "Ann", "", ""});
            } else if (change == QLatin1String("removed")) {
                d->findChild<QTableWidget*>()->selectRow(0);
                click(buttonCaptioned(d, QStringLiteral("Remove Entry")));
            } else if (change == QLatin1String("acquired")) {
                typeInto(d, QStringLiteral("Acquired on:"), date(2026, 1, 2));
            } else if (change == QLatin1String("photo")) {
                const QString photo = outside.filePath(QStringLiteral("Rex2.jpg"));
                writePicture(photo, Qt::red);
                addPhoto(d, photo);
            } else if (change == QLatin1String("back")) {
                const QString colour =
                    qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Colour and markings:")))
                        ->text();
                typeInto(d, QStringLiteral("Colour and markings:"), QStringLiteral("Black"));
                typeInto(d, QStringLiteral("Colour and markings:"), colour);
            }
            // Fields and health rows are read just before closing, so that when No keeps the
            // dialog, nothing typed can be shown to be lost.
            fieldsBefore = fieldsOf(d, DetailCaptions);
            healthBefore = healthRows(d);
            if (how == QLatin1String("Escape")) {
                // Escape goes to the focused widget when there is one, where a user's key press
                // would go.
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
            } else if (how == QLatin1String("Cancel")) {
                click(buttonCaptioned(d, QStringLiteral("Cancel")));
            } else {
                // QWidget::close sends a close event, the same path the window's close button
                // takes.
                d->close();
            }
            closed = !d->isVisible();
            fieldsLeft = fieldsOf(d, DetailCaptions);
            healthLeft = healthRows(d);
        }));
        if (asked) {
            QCOMPARE(h->messageBoxes.texts(),
                     QStringList{"The changes to File_num:1 Rex are not saved. Discard them?"});
            QCOMPARE(h->messageBoxes.shown[0].buttons, toolkit::Buttons::YesNo);
            // Yes closes the dialog and No keeps it open, so closed must match the answer given.
            QCOMPARE(closed, discard);
        } else {
            QCOMPARE(h->messageBoxes.texts(), QStringList());
            QVERIFY(closed);
        }
        if (!closed) {
            QCOMPARE(fieldsLeft, fieldsBefore);
            QCOMPARE(healthLeft, healthBefore);
        }
        QCOMPARE(storedDetails(), before);
        // Whether discarded or kept and then closed unsaved by withDialog, an added photograph
        // leaves no row in the register.
        QCOMPARE(storedPhotos(), QStringList());
    }

    // A date that cannot be read keeps the dialog (or the entry dialog) open and names the
    // field; nothing is saved.
    void unreadableDate_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("healthEntry");
        QTest::addColumn<QString>("typed");
        QTest::newRow("date of birth") << "Date of birth:" << false << "last spring";
        QTest::newRow("acquired on") << "Acquired on:" << false << "99/99/9999";
        QTest::newRow("health entry's date") << "Date:" << true << "soon";
        QTest::newRow("health entry's next due") << "Next due:" << true << "13.13.13";
    }

    void unreadableDate() {
        QFETCH(QString, caption);
        QFETCH(bool, healthEntry);
        QFETCH(QString, typed);
        addDogs(folder(), {sampleDog("Rex")});
        showReport(0);
        bool detailsOpen = false;
        bool entryOpen = false;
        QStringList health;
        QVERIFY(withDialog([&](QWidget* d) {
            typeInto(d, QStringLiteral("Colour and markings:"), QStringLiteral("Black"));
            if (healthEntry) {
                onNextModal([&](QWidget* entry) {
                    typeInto(entry, QStringLiteral("Date:"), date(2026, 1, 1));
                    typeInto(entry, QStringLiteral("Product:"), QStringLiteral("Drontal"));
                    // The bad text goes into the field the row names, after a valid date and
                    // product, so that field is the only wrong one.
                    typeInto(entry, caption, typed);
                    click(buttonCaptioned(entry, QStringLiteral("OK")));
                    entryOpen = entry->isVisible();
                    // A refused entry dialog stays open and is cancelled here, so no entry reaches
                    // the health table.
                    if (entryOpen) {
                        click(buttonCaptioned(entry, QStringLiteral("Cancel")));
                    }
                });
                click(buttonCaptioned(d, QStringLiteral("Add Entry...")));
                health = healthRows(d);
            } else {
                typeInto(d, caption, typed);
                click(buttonCaptioned(d, QStringLiteral("Save")));
            }
            detailsOpen = d->isVisible();
        }));
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        const QString message = h->messageBoxes.shown[0].text;
        // chop(1) drops the caption's colon, turning "Date of birth:" into "Date of birth", which
        // is how the message begins.
        caption.chop(1);
        QVERIFY2(message.startsWith(caption + " \"" + typed + "\" cannot be read as a date"),
                 qPrintable(message));
        QVERIFY(detailsOpen);
        QCOMPARE(entryOpen, healthEntry);
        // The health table stays empty in every row: a refused entry is cancelled, and the other
        // rows add none.
        QVERIFY(health.isEmpty());
        // Colour was typed as well, yet nothing is stored, because no save succeeded.
        QVERIFY(storedDetails().isEmpty());
    }

    // Another till saves the dog's details while the dialog is open: its save is refused with
    // the register's message, and what the other till saved stands.
    void anotherTillChangedTheDetails() {
        addDogs(folder(), {sampleDog("Rex")});
        showReport(0);
        bool open = false;
        QStringList afterOther;
        QVERIFY(withDialog([&](QWidget* d) {
            typeInto(d, QStringLiteral("Colour and markings:"), QStringLiteral("Black"));
            // The other till: a connection of its own, reading and saving the same dog.
            const auto other = records::ReadDogRecord(folder(), 1);
            records::DogDetails changed = other->details;
            changed.colour = QStringLiteral("Brindle");
            // The other till saves the colour Brindle while the dialog still holds the record as
            // it was when it opened.
            records::SaveDogDetails(folder(), 1, other->details, changed);
            afterOther = storedDetails();
            click(buttonCaptioned(d, QStringLiteral("Save")));
            open = d->isVisible();
        }));
        QVERIFY(open);
        QCOMPARE(h->messageBoxes.texts(), QStringList{DataChanged});
        // Only the colour is stored for dog 1; the other identity columns are NULL and read as
        // empty strings.
        QCOMPARE(afterOther.first(), QStringLiteral("1|||Brindle||"));
        QCOMPARE(storedDetails(), afterOther);
    }

    // Deleting a dog keeps its full record; recovering it shows it all again.
    void deleteThenRecoverKeepsTheRecord() {
        addDogs(folder(), {sampleDog("Rex"), sampleDog("Bella")});
        sell(2, QStringLiteral("1500"), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        showReport(1);
        QVERIFY(saveEverything());
        const QStringList kept = storedDetails();
        removeDog(folder(), 2);
        QCOMPARE(storedDetails(), kept);
        // The row chooser answers 0 when MenRecover offers the deleted dogs, choosing the first
        // row offered.
        h->rowChooser.answers.push_back(0);
        action("MenRecover")->trigger();
        // Messages from recovering are cleared, so they do not count against later checks.
        h->messageBoxes.shown.clear();
        showReport(1);
        QStringList fields;
        QStringList health;
        QVERIFY(withDialog([&](QWidget* d) {
            QCOMPARE(d->findChild<QLabel*>(QStringLiteral("DetailsHeading"))->text(),
                     QStringLiteral("File_num:2 Bella"));
            fields = fieldsOf(d, DetailCaptions);
            health = healthRows(d);
        }));
        QCOMPARE(fields, filledFields(date(2026, 3, 15) + " 10:30", "1500"));
        QCOMPARE(health, filledHealth());
        // Neither deleting nor recovering changed the stored details.
        QCOMPARE(storedDetails(), kept);
    }

    // The printed dog sheet carries the identity, origin and health entries under the report.
    void dogSheetCarriesTheRecord() {
        addDogs(folder(), {sampleDog("Rex")});
        showReport(0);
        QVERIFY(saveEverything());
        action("MenPrint")->trigger();
        QVERIFY(h->messageBoxes.shown.empty());
        // pdftotext -layout writes the first PDF the print dialog saved to standard output;
        // simplified() folds its spacing and line breaks into single spaces, so lines can be
        // searched as plain text.
        const QString text =
            poppler(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), h->printDialog.pdfPath(0), QStringLiteral("-")})
                .simplified();
        // Under the report (its last line first), before the sale status and description.
        qsizetype at = text.indexOf(reportLines().last().simplified());
        // at > 0 means the report's last line was found with something before it on the sheet.
        QVERIFY2(at > 0, qPrintable(text));
        for (const QString& line :
             {QStringLiteral("Identity"), QStringLiteral("Sex: Female"),
              "Date of birth: " + date(2025, 11, 2),
              QStringLiteral("Colour and markings: White, liver spots"),
              QStringLiteral("Microchip: 985112003456789"),
              QStringLiteral("Registration number: KC-AB1234"), QStringLiteral("Origin"),
              QStringLiteral("Supplier: Hill Farm Kennels"),
              QStringLiteral("Supplier address: 1 Hill Road, Leeds"),
              QStringLiteral("Supplier phone: 0113 496 0000"),
              QStringLiteral("Supplier licence number: LA-2026-17"),
              "Acquired on: " + date(2026, 1, 20), QStringLiteral("Health"),
              date(2026, 1, 22) + " Flea treatment: Frontline; given by Ben; next due " +
                  date(2026, 2, 22) + "; Small dose",
              date(2026, 2, 1) + " Vaccination: Nobivac DHPPi; given by Dr Moss; next due " +
                  date(2027, 2, 1) + "; First of two",
              QStringLiteral("NOT SALE!"), QStringLiteral("Description:")}) {
            const qsizetype found = text.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line + QStringLiteral(" not in order in: ") + text));
            // Each line is searched for from the end of the one before, so the loop checks order
            // as well as presence.
            at = found + line.size();
        }
    }

    // The History tab lists every history row of the dog, oldest first, read only.
    void historyTabListsTheDogsStory() {
        const QStringList expected = dogWithHistory(2);
        addDogs(folder(), {sampleDog(QStringLiteral("Bella"))}); // a story of its own
        // Row 0 is the dog dogWithHistory made, with file number 1.
        showReport(0);
        QStringList shown;
        QString tab;
        bool readOnly = false;
        QVERIFY(withDialog([&](QWidget* d) {
            auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("DetailsTabs"));
            QWidget* page = d->findChild<QWidget*>(QStringLiteral("HistoryTab"));
            tab = tabs->tabText(tabs->indexOf(page));
            auto* rows = page->findChild<QTreeWidget*>(QStringLiteral("HistoryRows"));
            // Read-only is checked as NoEditTriggers: no action starts editing a row.
            readOnly = rows->editTriggers() == QAbstractItemView::NoEditTriggers;
            for (int r = 0; r < rows->topLevelItemCount(); ++r) {
                const QTreeWidgetItem* item = rows->topLevelItem(r);
                // The three columns are joined as when|what|detail, the same form dogWithHistory
                // returns.
                shown << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
            }
        }));
        QCOMPARE(tab, QStringLiteral("History"));
        QVERIFY(readOnly);
        QCOMPARE(shown, expected);
    }

    // The Photos tab: the picture first, never chosen; photographs added (copied into the picture
    // folder, and on a server into the register), removed and put in order, written on "Save"
    // with one history row saying what changed; opened again in that order. The picture stays
    // as it was, in dogdata and in the picture folder.
    void photosAddedRemovedAndOrdered() {
        // Only the first dog has a picture file, snoopy.jpg; the photos and events checked below
        // are all that dog's, file number 1.
        addDogs(folder(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("snoopy.jpg")),
                           sampleDog(QStringLiteral("Bella"))});
        const QString picture = h->folder.file(QStringLiteral("dogpic/snoopy.jpg"));
        const QByteArray pictureBytes = fileBytes(picture);
        QTemporaryDir outside;
        // Three colours give three files with different bytes, so a copy of the wrong file would
        // show.
        const QStringList names{"a.jpg", "b.jpg", "c.jpg"};
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            writePicture(outside.filePath(names[i]), colours[i]);
        }
        showReport(0);
        QStringList added;
        QStringList afterRemove;
        QStringList afterMove;
        bool pictureChosen = true;
        bool closed = false;
        QVERIFY(withDialog([&](QWidget* d) {
            for (const QString& name : names) {
                addPhoto(d, outside.filePath(name));
            }
            added = photoEntries(d);
            // The picture cannot be chosen: "Remove" and the moves stay off.
            choosePhoto(d, 0);
            pictureChosen = buttonCaptioned(d, QStringLiteral("Remove"))->isEnabled() ||
                            buttonCaptioned(d, QStringLiteral("Move Up"))->isEnabled();
            // Row 0 is the picture, so row 2 is b.jpg; removing it leaves a, c, and moving row 2,
            // now c.jpg, up gives c, a.
            choosePhoto(d, 2);
            click(buttonCaptioned(d, QStringLiteral("Remove")));
            afterRemove = photoEntries(d);
            choosePhoto(d, 2);
            click(buttonCaptioned(d, QStringLiteral("Move Up")));
            afterMove = photoEntries(d);
            click(buttonCaptioned(d, QStringLiteral("Save")));
            closed = !d->isVisible();
        }));
        QCOMPARE(added, QStringList({"snoopy.jpg (picture)+", "a.jpg+*", "b.jpg+*", "c.jpg+*"}));
        QVERIFY(!pictureChosen);
        QCOMPARE(afterRemove, QStringList({"snoopy.jpg (picture)+", "a.jpg+*", "c.jpg+*"}));
        QCOMPARE(afterMove, QStringList({"snoopy.jpg (picture)+", "c.jpg+*", "a.jpg+*"}));
        QVERIFY(closed);
        QCOMPARE(h->messageBoxes.texts(), QStringList());
        // Positions start at 1, after the picture. b.jpg was removed before Save and has no row,
        // and the single photos event lists the additions in their final order.
        QCOMPARE(storedPhotos(), QStringList({"1|1|c.jpg", "1|2|a.jpg"}));
        QCOMPARE(photoEvents(), QStringList({"1|added c.jpg, a.jpg"}));
        // All three files were copied into the picture folder when added, b.jpg too, even though
        // it was removed before Save.
        for (const QString& name : names) {
            QCOMPARE(fileBytes(h->folder.file("dogpic/" + name)),
                     fileBytes(outside.filePath(name)));
        }
        QCOMPARE(readRegister(registerPath())[0][store::PictureColumn].toString(),
                 QStringLiteral("snoopy.jpg"));
        QCOMPARE(fileBytes(picture), pictureBytes);
        // With the register on a server, the three files are also stored in its dogpictures table,
        // b.jpg included.
        if (onServer()) {
            QStringList stored;
            for (const auto& row :
                 readRows(registerPath(), QStringLiteral("SELECT name FROM dogpictures WHERE "
                                                         "name IN ('a.jpg','b.jpg','c.jpg') "
                                                         "ORDER BY name"))) {
                stored << row[0].toString();
            }
            QCOMPARE(stored, names);
            // The till's copy that differs from the register's is brought back when shown.
            writePicture(h->folder.file(QStringLiteral("dogpic/c.jpg")), Qt::yellow);
        }

        // Opened again: the order kept; a move and a removal written as such.
        QStringList again;
        QVERIFY(withDialog([&](QWidget* d) {
            again = photoEntries(d);
            // Row 2 is now a.jpg; moving it up gives a, c, written as an order event.
            choosePhoto(d, 2);
            click(buttonCaptioned(d, QStringLiteral("Move Up")));
            click(buttonCaptioned(d, QStringLiteral("Save")));
        }));
        QCOMPARE(again, QStringList({"snoopy.jpg (picture)+", "c.jpg+*", "a.jpg+*"}));
        if (onServer()) {
            QCOMPARE(fileBytes(h->folder.file(QStringLiteral("dogpic/c.jpg"))),
                     fileBytes(outside.filePath(QStringLiteral("c.jpg"))));
        }
        QVERIFY(withDialog([&](QWidget* d) {
            // Row 2 is now c.jpg, which is removed and saved, leaving a.jpg at position 1.
            choosePhoto(d, 2);
            click(buttonCaptioned(d, QStringLiteral("Remove")));
            click(buttonCaptioned(d, QStringLiteral("Save")));
        }));
        QCOMPARE(storedPhotos(), QStringList({"1|1|a.jpg"}));
        QCOMPARE(photoEvents(),
                 QStringList({"1|added c.jpg, a.jpg", "1|order a.jpg, c.jpg", "1|removed c.jpg"}));
        QCOMPARE(h->messageBoxes.texts(), QStringList());
        // Saving with the photographs as they were writes no photographs' row.
        QVERIFY(withDialog([&](QWidget* d) { click(buttonCaptioned(d, QStringLiteral("Save"))); }));
        // Still three events: a Save with no change to the photographs adds none.
        QCOMPARE(photoEvents().size(), 3);
        QCOMPARE(readRegister(registerPath())[0][store::PictureColumn].toString(),
                 QStringLiteral("snoopy.jpg"));
        QCOMPARE(fileBytes(picture), pictureBytes);
    }

    // A photograph is refused as "CHOICE" refuses a picture: a file that is no picture without a
    // word, a name or a namesake that cannot be written with failure 75; a huge photograph is
    // taken, copied byte for byte, and shown as a thumbnail read at its size. The dog's picture
    // is never replaced from the tab.
    void photoRefusedAsChoiceRefusesIt_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("failure"); // the number the message shows; 0: none, -1: another
        QTest::addColumn<bool>("taken");
        QTest::newRow("a text file named .JPG") << "text" << 0 << false;
        QTest::newRow("a zero-byte file") << "empty" << 0 << false;
        QTest::newRow("a name that is not a picture's")
            << "backslash" << int(core::err::PathFileAccess) << false;
        QTest::newRow("a symbolic link of that name")
            << "link" << int(core::err::PathFileAccess) << false;
        QTest::newRow("a folder of that name")
            << "folder" << int(core::err::PathFileAccess) << false;
        // -1 stands for one message that carries no failure number and names the photograph
        // already shown.
        QTest::newRow("the name of the dog's picture") << "picture" << -1 << false;
        QTest::newRow("a huge photograph") << "huge" << 0 << true;
    }

    void photoRefusedAsChoiceRefusesIt() {
        QFETCH(QString, choice);
        QFETCH(int, failure);
        QFETCH(bool, taken);
        addDogs(folder(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("snoopy.jpg"))});
        const QString picture = h->folder.file(QStringLiteral("dogpic/snoopy.jpg"));
        const QByteArray pictureBytes = fileBytes(picture);
        QTemporaryDir outside;
        QString name = QStringLiteral("Rex2.JPG");
        // The file name chooses the case: a backslash inside it, the dog's picture's own name, or
        // a PNG for the huge one; every other row uses the default name.
        if (choice == QLatin1String("backslash")) {
            name = QStringLiteral("a\\b.JPG");
        } else if (choice == QLatin1String("picture")) {
            name = QStringLiteral("snoopy.jpg");
        } else if (choice == QLatin1String("huge")) {
            name = QStringLiteral("Rex2.png");
        }
        const QString source = outside.filePath(name);
        if (choice == QLatin1String("text") || choice == QLatin1String("empty")) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (choice == QLatin1String("text")) {
                file.write("Rex: vaccinated 2026-01-10\n");
            }
        } else if (choice == QLatin1String("huge")) {
            // 12000x12000 pixels, so the thumbnail has to be read at a reduced size.
            writeLargePicture(source, QColor(200, 30, 30), QSize(12000, 12000));
        } else {
            writePicture(source, Qt::red);
        }
        // there is where the photograph would be copied in the picture folder; the link and folder
        // rows put something of that name there first.
        const QString there = h->folder.file(QStringLiteral("dogpic/") + name);
        if (choice == QLatin1String("link")) {
            writePicture(outside.filePath(QStringLiteral("elsewhere.jpg")), Qt::blue);
            // A symbolic link in the picture folder, with the photograph's name and pointing to a
            // file outside it.
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("elsewhere.jpg")), there));
        } else if (choice == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(there));
        }
        // The picture folder's listing is taken beforehand, so a refused photograph can be shown
        // to have added nothing.
        const QStringList pictures =
            QDir(h->folder.pictureFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        showReport(0);
        QStringList shown;
        QSize thumbnail;
        QVERIFY(withDialog([&](QWidget* d) {
            addPhoto(d, source);
            shown = photoEntries(d);
            auto* list = d->findChild<QListWidget*>(QStringLiteral("PhotoList"));
            // Only a taken photograph adds a second entry, and its icon's first available size is
            // the thumbnail's size.
            if (list->count() > 1) {
                thumbnail = list->item(1)->icon().availableSizes().value(0);
            }
            click(buttonCaptioned(d, QStringLiteral("Save")));
        }));
        // One ask was made, with the .JPG picture filter as the only filter.
        QCOMPARE(h->chooser.filters, QStringList{QStringLiteral("DOGPICTURE (*.JPG) |*.JPG")});
        const QStringList messages = h->messageBoxes.texts();
        if (failure == 0) {
            QCOMPARE(messages, QStringList());
        } else {
            QCOMPARE(messages.size(), 1);
            if (failure > 0) {
                // A failure message carries the failure's number and the picture folder in native
                // separators.
                QVERIFY2(messages[0].contains(QString::number(failure)), qPrintable(messages[0]));
                QVERIFY2(messages[0].contains(QDir::toNativeSeparators(h->folder.pictureFolder())),
                         qPrintable(messages[0]));
            } else {
                QCOMPARE(
                    messages[0],
                    QStringLiteral("File_num:1 Rex already shows a photograph named snoopy.jpg."));
            }
        }
        if (taken) {
            QCOMPARE(shown, QStringList({"snoopy.jpg (picture)+", name + "+*"}));
            QCOMPARE(storedPhotos(), QStringList{"1|1|" + name});
            QCOMPARE(fileBytes(there), fileBytes(source));
            // The thumbnail is at most 200 pixels each way, although the picture is 12000 pixels
            // square.
            QVERIFY(thumbnail.width() <= 200 && thumbnail.height() <= 200);
        } else {
            QCOMPARE(shown, QStringList({"snoopy.jpg (picture)+"}));
            QCOMPARE(storedPhotos(), QStringList());
            QCOMPARE(
                QDir(h->folder.pictureFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                pictures);
        }
        // In every row, the dog's picture file and its picture column stay as they were.
        QCOMPARE(fileBytes(picture), pictureBytes);
        QCOMPARE(readRegister(registerPath())[0][store::PictureColumn].toString(),
                 QStringLiteral("snoopy.jpg"));
    }

    // The Sale tab lists what the dog lacks before its sale document, as the sale document asks.
    void saleTabListsWhatIsMissing() {
        // Bella carries Rex's photograph; Rex is complete but for his shared photograph; Max
        // lacks nothing.
        addDogs(folder(), {sampleDog(QStringLiteral("Rex")), sampleDog(QStringLiteral("Bella")),
                           sampleDog(QStringLiteral("Max"), QStringLiteral("max.jpg"))});
        // The second dog gets a sex and one overdue vaccination, but no birth date, microchip or
        // buyer.
        records::DogDetails bella;
        bella.sex = QStringLiteral("Female");
        bella.health.push_back({QDate(2025, 3, 1), QStringLiteral("Vaccination"),
                                QStringLiteral("Rabies"), QString(), QDate(2026, 3, 1), QString()});
        QCOMPARE(records::SaveDogDetails(folder(), 2, {}, bella).outcome,
                 records::DetailsSaved::Saved);
        // The third dog gets everything the sale check asks for: sex, birth date, microchip, and
        // the buyer's name and address.
        records::DogDetails max;
        max.sex = QStringLiteral("Male");
        max.born = QDate(2025, 1, 5);
        max.microchip = QStringLiteral("985112003456780");
        max.buyer = QStringLiteral("Cara Lee");
        max.buyerAddress = QStringLiteral("2 Low Street, York");
        QCOMPARE(records::SaveDogDetails(folder(), 3, {}, max).outcome,
                 records::DetailsSaved::Saved);
        // saleCheck shows the index-th dog, opens the dialog, writes the summary label's text to
        // summary and returns the SaleCheck list's items; if no dialog opened, it returns a single
        // "no dialog" item.
        const auto saleCheck = [&](int index, QString* summary) {
            showReport(index);
            QStringList items;
            const bool opened = withDialog([&](QWidget* d) {
                QWidget* page = d->findChild<QWidget*>(QStringLiteral("SaleTab"));
                *summary = page->findChild<QLabel*>(QStringLiteral("SaleCheckSummary"))->text();
                auto* list = page->findChild<QListWidget*>(QStringLiteral("SaleCheck"));
                for (int i = 0; i < list->count(); ++i) {
                    items << list->item(i)->text();
                }
            });
            return opened ? items : QStringList{QStringLiteral("no dialog")};
        };
        // Filled in the dialog, a microchip leaves the list at once; nothing is saved.
        showReport(1);
        QStringList afterTyping;
        QVERIFY(withDialog([&](QWidget* d) {
            // Typing a microchip and a buyer's name takes those two items off the list while the
            // dialog is still open; the birth date, buyer's address, overdue vaccination and
            // shared photograph stay.
            typeInto(d, QStringLiteral("Microchip:"), QStringLiteral("985 112 003 456 781"));
            typeInto(d, QStringLiteral("Buyer:"), QStringLiteral("Cara Lee"));
            auto* list = d->findChild<QListWidget*>(QStringLiteral("SaleCheck"));
            for (int i = 0; i < list->count(); ++i) {
                afterTyping << list->item(i)->text();
            }
        }));
        QCOMPARE(afterTyping,
                 QStringList({"No date of birth given", "No buyer's address given",
                              "Vaccination Rabies overdue since " + date(2026, 3, 1),
                              "Photograph rex.jpg is also the photograph of File_num:1 Rex"}));
        QString summary;
        // Opened again, the list has all six items, since the typed values were never saved.
        QCOMPARE(saleCheck(1, &summary),
                 QStringList({"No date of birth given", "No microchip given",
                              "No buyer's name given", "No buyer's address given",
                              "Vaccination Rabies overdue since " + date(2026, 3, 1),
                              "Photograph rex.jpg is also the photograph of File_num:1 Rex"}));
        QCOMPARE(summary, QStringLiteral("Missing for the sale document:"));
        // Index 2 is the third dog, which lacks nothing, so the list is empty and the summary says
        // so.
        QCOMPARE(saleCheck(2, &summary), QStringList());
        QCOMPARE(summary, QStringLiteral("Nothing is missing for the sale document."));
        QVERIFY(h->messageBoxes.shown.empty());
    }

    // The dog sheet prints the history after the full record, oldest first; a long one goes on
    // to the next page, with the sale status and description after it.
    void dogSheetCarriesTheHistory_data() {
        QTest::addColumn<int>("resaves");
        QTest::addColumn<int>("pages");
        QTest::newRow("short") << 1 << 1;
        // 80 re-saves make the history long enough to run onto a second page.
        QTest::newRow("long") << 80 << 2;
    }

    void dogSheetCarriesTheHistory() {
        QFETCH(int, resaves);
        QFETCH(int, pages);
        const QStringList history = dogWithHistory(resaves);
        showReport(0);
        action("MenPrint")->trigger();
        QVERIFY(h->messageBoxes.shown.empty());
        const QString pdf = h->printDialog.pdfPath(0);
        const QString text = poppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                 .simplified();
        // pdfinfo's Pages: line gives the page count, matched as the whole number followed by a
        // line end.
        const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(info));
        // The search starts at "Sex: Male", the identity saved in dogWithHistory, so the history
        // has to come after the record.
        qsizetype at = text.indexOf(QStringLiteral("Sex: Male"));
        QVERIFY2(at > 0, qPrintable(text));
        QStringList lines{QStringLiteral("History")};
        for (const QString& row : history) {
            const QStringList parts = row.split(QLatin1Char('|'));
            // The dog sheet writes a sale's price in the shop's currency.
            const QString detail =
                parts[1] == QLatin1String("Sold") ? core::MoneyText(parts[2], QString()) : parts[2];
            lines << parts[0] + " " + parts[1] + (detail.isEmpty() ? QString() : ": " + detail);
        }
        // After the history come the sale status with its price, then the description, whose text
        // is the last re-save's.
        lines << QStringLiteral("Have Sell:$1500") << QStringLiteral("Description:")
              << QStringLiteral("Description %1").arg(resaves - 1);
        for (const QString& line : lines) {
            const qsizetype found = text.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line + QStringLiteral(" not in order in: ") + text));
            at = found + line.size();
        }
    }

    // The export adds the full record as columns after the fifteen.
    void exportCarriesTheRecord() {
        addDogs(folder(), {sampleDog("Rex"), sampleDog("Bella")});
        sell(2, QStringLiteral("1500"), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        showReport(1);
        QVERIFY(saveEverything());
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("dogs.csv"));
        // ExportDogs returns the number of dogs written, two, and the header adds a third record
        // to the file.
        QCOMPARE(vault::ExportDogs(folder(), file), qint64(2));
        const QVector<QStringList> rows = readCsv(file);
        QCOMPARE(rows.size(), 3);
        // Columns from index 15 on are the seventeen detail columns, added after the first
        // fifteen.
        QCOMPARE(
            rows[0].mid(15),
            QStringList({"Sex", "Date of birth", "Colour and markings", "Microchip",
                         "Registration number", "Supplier", "Supplier address", "Supplier phone",
                         "Supplier licence number", "Acquired on", "Health entries", "Sold on",
                         "Buyer", "Buyer address", "Buyer phone", "Buyer email", "Asking price"}));
        QCOMPARE(rows[1].size(), 32);
        // The first dog has no details, so all seventeen are empty, giving 15 + 17 = 32 cells.
        QCOMPARE(rows[1].mid(15), QStringList(17, QString()));
        QCOMPARE(rows[2].mid(0, 2), QStringList({"2", "Bella"}));
        // In the export, dates are yyyy-MM-dd, the health entries share one cell joined by a
        // newline, and a phone starting with + is written with a leading apostrophe.
        QCOMPARE(rows[2].mid(15),
                 QStringList({"Female", "2025-11-02", "White, liver spots", "985112003456789",
                              "KC-AB1234", "Hill Farm Kennels", "1 Hill Road, Leeds",
                              "0113 496 0000", "LA-2026-17", "2026-01-20",
                              "2026-01-22 Flea treatment: Frontline; given by Ben; next due "
                              "2026-02-22; Small dose\n2026-02-01 Vaccination: Nobivac DHPPi; "
                              "given by Dr Moss; next due 2027-02-01; First of two",
                              "2026-03-15 10:30", "Cara Lee", "2 Low Street, York",
                              "'+44 1904 000000", "cara@example.org", "1.250,00"}));
    }

    // The asking price on the Sale tab: stored as typed (its blanks at the ends taken off) when
    // it reads as an amount, or empty; the details' history row holds the old and the new
    // price. A text that is no amount is refused by name and nothing is written.
    void askingPriceKeptAsAnAmount_data() {
        QTest::addColumn<QString>("before"); // the asking price stored before
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // after the save
        QTest::addColumn<QString>("history"); // the detail of the last history row
        QTest::addColumn<QString>("said");
        QTest::newRow("first given") << ""
                                     << "1500"
                                     << "1500"
                                     << "Asking price: none \u2192 1500"
                                     << "";
        QTest::newRow("grouped, with decimals") << "900"
                                                << "1.250,50"
                                                << "1.250,50"
                                                << "Asking price: 900 \u2192 1.250,50"
                                                << "";
        // The euro sign is kept and only the blanks at the ends are taken off, so " € 950 " is
        // stored as "€ 950".
        QTest::newRow("blanks and a currency sign") << ""
                                                    << " \u20ac 950 "
                                                    << "\u20ac 950"
                                                    << "Asking price: none \u2192 \u20ac 950"
                                                    << "";
        QTest::newRow("taken away") << "900"
                                    << ""
                                    << ""
                                    << "Asking price: 900 \u2192 none"
                                    << "";
        // An unchanged price gives an empty detail, but the save still adds a details event.
        QTest::newRow("unchanged") << "900"
                                   << "900"
                                   << "900"
                                   << ""
                                   << "";
        QTest::newRow("no amount")
            << "900"
            << "nine hundred"
            << "900"
            << ""
            << "Asking price \"nine hundred\" is not an amount: type it as 1500 or 1,500.00, or "
               "leave it empty.";
    }

    void askingPriceKeptAsAnAmount() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, history);
        QFETCH(QString, said);
        addDogs(folder(), {sampleDog("Rex")});
        records::DogDetails asRead;
        // An empty before means no origin row is saved beforehand, so the history shows the old
        // price as none.
        if (!before.isEmpty()) {
            asRead.askingPrice = before;
            QCOMPARE(records::SaveDogDetails(folder(), 1, {}, asRead,
                                             QDateTime(QDate(2029, 12, 1), QTime(9, 0)))
                         .outcome,
                     records::DetailsSaved::Saved);
        }
        // The dialog's save is the dog's latest event.
        h->clock.now = QDateTime(QDate(2030, 1, 2), QTime(10, 0));
        showReport(0);
        const QStringList eventsBefore = eventsOf(1);
        QString shown;
        bool open = false;
        QVERIFY(withDialog([&](QWidget* d) {
            shown = qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Asking price:")))->text();
            // Typed as a keyboard without a euro key types it: pasted.
            auto* field = qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Asking price:")));
            field->selectAll();
            // insert replaces the selected text in one step, so the euro sign arrives without any
            // key event.
            field->insert(typed);
            click(buttonCaptioned(d, QStringLiteral("Save")));
            open = d->isVisible();
        }));
        QCOMPARE(shown, before);
        const auto storedPrice = [&] {
            const auto rows = readRows(registerPath(), QStringLiteral("SELECT asking_price FROM "
                                                                      "dog_origin"));
            // "<no row>" shows when no origin row exists at all, which is distinct from an empty
            // stored price.
            return rows.empty() ? QStringLiteral("<no row>") : rows[0][0].toString();
        };
        QCOMPARE(storedPrice(), stored);
        if (!said.isEmpty()) {
            QVERIFY(open);
            QCOMPARE(h->messageBoxes.texts(), QStringList{said});
            QCOMPARE(eventsOf(1), eventsBefore);
            // A refused price leaves the stored price and the events as they were, and the test
            // ends here.
            return;
        }
        QVERIFY(!open);
        QVERIFY(h->messageBoxes.shown.empty());
        QCOMPARE(eventsOf(1), eventsBefore + QStringList{"details"});
        // The history tab, and the dog sheet's line, show the change.
        const std::vector<records::HistoryRow> rows = records::ReadDogHistory(folder(), 1);
        QCOMPARE(records::HistoryDetailText(rows.back()), history);
        QString last;
        QString value;
        QVERIFY(withDialog([&](QWidget* d) {
            auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("HistoryRows"));
            last = tree->topLevelItem(tree->topLevelItemCount() - 1)->text(2);
            value = qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Asking price:")))->text();
        }));
        QCOMPARE(last, history);
        QCOMPARE(value, stored);
        if (!history.isEmpty()) {
            // The dog sheet's line writes the prices read as amounts in the shop's currency.
            QString printed = history;
            // Each non-empty price in the detail is replaced with its MoneyText form; with 900 and
            // 1.250,50, both numbers are rewritten.
            for (const QString& price : {before, stored}) {
                if (!price.isEmpty()) {
                    printed.replace(price, core::MoneyText(price, QString()));
                }
            }
            const QString line = records::HistoryLine(rows.back(), QString());
            // Only the end of the line is checked, from the colon before the detail on.
            QVERIFY2(line.endsWith(QStringLiteral(": ") + printed), qPrintable(line));
        }
    }

    // A save the register cannot take (a full disk, a server gone) says so with its number and
    // description, keeps the dialog open, and changes nothing.
    void failedSaveChangesNothing() {
        addDogs(folder(), {sampleDog("Rex")});
        showReport(0);
        // On a server the register is not a local file, so its bytes are kept and compared only
        // when it is one.
        const QByteArray before = onServer() ? QByteArray() : fileBytes(registerPath());
        bool open = false;
        QVERIFY(withDialog([&](QWidget* d) {
            fillEverything(d);
            if (onServer()) {
                // The server is stopped only around the Save click and started again straight
                // after, so the later reads can reach it.
                TestServer::instance().stop();
                click(buttonCaptioned(d, QStringLiteral("Save")));
                TestServer::instance().start();
            } else {
                // The FileSizeLimit of 1024 lasts only for the Save click, since its scope ends
                // with this block.
                const FileSizeLimit limit(1024);
                click(buttonCaptioned(d, QStringLiteral("Save")));
            }
            open = d->isVisible();
        }));
        QVERIFY(open);
        QCOMPARE(h->messageBoxes.shown.size(), std::size_t(1));
        const QString message = h->messageBoxes.shown[0].text;
        // Both ways of failing report "Unexpected error 3" and name the register.
        QVERIFY2(message.startsWith(QStringLiteral("Unexpected error 3")), qPrintable(message));
        QVERIFY2(message.contains(h->folder.registerName()), qPrintable(message));
        store::CloseIdleConnections();
        if (!onServer()) {
            QCOMPARE(fileBytes(registerPath()), before);
        }
        QVERIFY(storedDetails().isEmpty());
        // Only the saved event from addDogs remains; the failed save wrote no details event.
        QCOMPARE(eventsOf(1), QStringList{"saved"});
    }

    // The dialog opens wide enough for the dog's health entries, the texts sharing what the
    // dates leave; closed at another size, it opens at that size the next time.
    void opensShowingTheHealthEntriesThenAtItsLastSize() {
        const std::vector<qint64> numbers = addDogs(folder(), {sampleDog("Rex")});
        records::DogDetails details;
        details.health = {
            {QDate(2026, 3, 1), QStringLiteral("Vaccination"), QStringLiteral("Nobivac DHPPi"),
             QStringLiteral("Dr. Hughes"), QDate(2027, 3, 1), QStringLiteral("Booster in a year")},
            {QDate(2026, 3, 8), QStringLiteral("Flea treatment"), QStringLiteral("Frontline Plus"),
             QStringLiteral("the shop"), QDate(2026, 4, 8), QString()}};
        QCOMPARE(records::SaveDogDetails(folder(), numbers[0], {}, details).outcome,
                 records::DetailsSaved::Saved);
        showReport(0);
        QSize opened;
        QSize left;
        int length = -1;
        int room = -2;
        bool scrolls = true;
        QVERIFY(withDialog([&](QWidget* d) {
            // Tab 2 is Health; processEvents lets the layout settle before the table is measured.
            d->findChild<QTabWidget*>()->setCurrentIndex(2);
            QCoreApplication::processEvents();
            auto* table = d->findChild<QTableWidget*>(QStringLiteral("HealthEntries"));
            length = table->horizontalHeader()->length();
            room = table->viewport()->width();
            scrolls = table->horizontalScrollBar()->isVisible();
            opened = d->size();
            // The new size is 30 pixels narrower and 40 pixels taller than the size the dialog
            // opened at.
            left = opened + QSize(-30, 40);
            d->resize(left);
            QCoreApplication::processEvents();
        }));
        // The header's total length equals the viewport's width: the columns fill the table
        // exactly, with no horizontal scroll bar.
        QCOMPARE(length, room);
        QVERIFY(!scrolls);
        // The size is kept under the key "details" in the harness's window places, which is where
        // the next opening takes it from.
        QVERIFY(h->windowPlaces.places.contains(QStringLiteral("details")));
        QSize again;
        QVERIFY(withDialog([&](QWidget* d) { again = d->size(); }));
        QCOMPARE(again, left);
    }
};

QTEST_MAIN(DetailsTest)
#include "tst_details.moc"
