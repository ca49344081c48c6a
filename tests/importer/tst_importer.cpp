// "Import from CSV...": the window "Import Dogs" in the real program window, on both stores: the
// columns matched, the preview, the errors by line, "Import" and "Cancel".

#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "support/Modal.h"

#include "store/Engine.h"
#include "store/Schema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace testing_support;

namespace {

// Cells are joined exactly as given, with no quoting, so every cell passed here must hold no
// comma, quote or line break. Each line ends in CR LF, the same ending as the heading lines in the
// files built below.
QString csvLine(QStringList cells) {
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// A shop's file: two good rows, one without a breed (line 3), a column the register has no
// field for.
QByteArray shopFile() {
    const QString heading =
        "Dog name,Breed,Kind,Size,Age,Country,Height,Weight,Price paid,Notes,Colour\r\n";
    return (heading +
            csvLine({"Rex", "Boxer", "Guard", "BIG", "2", "Wales", "60cm", "30kg", "400", "Calm",
                     "brown"}) +
            csvLine({"NoBreed", "", "Guard", "BIG", "2", "Wales", "60cm", "30kg", "400", "Calm",
                     "brown"}) +
            csvLine({"Bella", "Pug", "Toy", "SMALL", "1", "Spain", "20cm", "6kg", "250", "Loud",
                     "fawn"}))
        .toUtf8();
}

// A shop's file of many good rows.
QByteArray longFile(int rows) {
    // Ten columns, the same as the shop file without Colour. Each row gets a distinct name, "Dog
    // 0", "Dog 1" and so on, so no row looks like another and every row counts as ready.
    QString text =
        QStringLiteral("Dog name,Breed,Kind,Size,Age,Country,Height,Weight,Price paid,Notes\r\n");
    for (int i = 0; i < rows; ++i) {
        text += csvLine({QStringLiteral("Dog %1").arg(i), "Pug", "Toy", "SMALL", "1", "Spain",
                         "20cm", "6kg", "250", "Loud"});
    }
    return text.toUtf8();
}

// Looks the action up by object name under the main form. A name that is not found gives null, and
// the caller's trigger() would then crash rather than fail cleanly.
QAction* action(Harness& h, const char* name) {
    return h.form->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

// Each test gets a fresh Harness from init() and loses it in cleanup(). Every import runs inside
// action->trigger(); the callback given to onNextModal drives the modal window and copies what it
// sees into locals, and the checks on those locals run after trigger() returns.
class ImporterTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with shop.csv holding the shop file. The QFile closes when init() returns,
    // so the bytes are on disk before any test opens the chooser. Tests that need other contents
    // rewrite the file themselves.
    void init() {
        h = std::make_unique<Harness>();
        file = h->folder.file(QStringLiteral("shop.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(shopFile());
    }
    // Dropping the harness here means no window, register or queued answer from one test reaches
    // the next.
    void cleanup() { h.reset(); }

    // A failing QCOMPARE inside the lambda only returns from the lambda. That is why the values
    // are gathered into locals and checked again after trigger().
    void theWindowShowsThePlanAndImportsTheReadyRows() {
        QStringList headings;
        QStringList fields;
        QString summary;
        QStringList errors;
        // Starts at -1 so that a callback which never runs cannot pass the later compare against
        // 2.
        int previewRows = -1;
        QString previewColour; // of the second dog ready
        QString afterChange;
        // Queues the path that the harness's chooser will hand back when the import action asks
        // for a file.
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Dogs"));
            auto* columns = dialog->findChild<QTableWidget*>(QStringLiteral("ImportColumns"));
            QCOMPARE(columns->horizontalHeaderItem(0)->text(), QStringLiteral("Column in file"));
            QCOMPARE(columns->horizontalHeaderItem(1)->text(), QStringLiteral("Field"));
            // One row per column heading of the file: column 0 holds the heading's text, column 1
            // a combo box with the field it is matched to.
            for (int r = 0; r < columns->rowCount(); ++r) {
                headings << columns->item(r, 0)->text();
                fields << qobject_cast<QComboBox*>(columns->cellWidget(r, 1))->currentText();
            }
            summary = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ImportErrors"));
            for (int i = 0; i < list->count(); ++i) {
                errors << list->item(i)->text();
            }
            auto* preview = dialog->findChild<QTableWidget*>(QStringLiteral("ImportPreview"));
            previewRows = preview->rowCount();
            for (int c = 0; c < preview->columnCount(); ++c) {
                // The colour column is found by its heading, so the check does not depend on the
                // order of the preview's columns. Row 1 is the second ready dog, Bella, because
                // NoBreed is not among the ready rows.
                if (preview->horizontalHeaderItem(c)->text() ==
                    QStringLiteral("Colour and markings")) {
                    previewColour = preview->item(1, c)->text();
                }
            }
            // The breed left out: every row now lacks it.
            auto* breed = qobject_cast<QComboBox*>(columns->cellWidget(1, 1));
            // setCurrentIndex does not emit activated; only a user's choice does. The signal is
            // therefore emitted by hand so the dialog reacts to the change. Index 0 leaves Breed
            // unmatched, so all three rows fail.
            breed->setCurrentIndex(0);
            emit breed->activated(0);
            afterChange = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            // And back.
            breed = qobject_cast<QComboBox*>(columns->cellWidget(1, 1));
            breed->setCurrentIndex(breed->findText(QStringLiteral("Breed")));
            emit breed->activated(breed->currentIndex());
            // With Breed matched again, the two ready rows are imported.
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Import")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();

        // The automatic match maps Dog name to Name, Price paid to Buying cost, Notes to
        // Description and Colour to Colour and markings.
        QCOMPARE(headings.size(), qsizetype(11));
        QCOMPARE(fields,
                 (QStringList{"Name", "Breed", "Kind", "Size class", "Age", "Country", "Height",
                              "Weight", "Buying cost", "Description", "Colour and markings"}));
        QCOMPARE(summary, QStringLiteral("2 dogs ready, 1 with errors, 0 already in the register"));
        QCOMPARE(errors, QStringList{"Line 3: no breed"});
        QCOMPARE(previewRows, 2);
        QCOMPARE(previewColour, QStringLiteral("fawn"));
        QCOMPARE(afterChange,
                 QStringLiteral("0 dogs ready, 3 with errors, 0 already in the register"));
        QCOMPARE(h->messageBoxes.texts(), QStringList{"Imported 2 dogs"});
        // Column 1 of each register row is the name; the rows come back in file order.
        const auto rows = readRegister(h->folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Rex"));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Bella"));
    }

    // A stock list without the kind and the country, one row without its height: the window
    // offers a value for each (the entry panel's own choices for a pick list), and the preview
    // names what was filled in.
    void fillsWhatTheFileLacks() {
        QFile out(file);
        // out.close() below flushes the new contents before the dialog reads them. This file has
        // no Kind or Country column, and Bella's height is empty.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("Dog name,Breed,Size,Age,Height,Weight,Cost price,Notes\r\n"
                  "Rex,Boxer,LARGE-DOG,2year old,60cm,30kg,400,Calm\r\n"
                  "Bella,Pug,SMALL-DOG,1year old,,6kg,250,Loud\r\n");
        out.close();
        QStringList captions;
        QStringList kinds;
        QStringList summaries;
        bool openAfterEnter = false;
        QStringList filledIn;
        bool heightItalic = false;
        bool rexHeightItalic = true;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            // The fill box lists one caption per missing value, in the order Height, Kind,
            // Country. The number in each Fill_ name matches the register column that the stored
            // check below reads for that field: 2 for height, 10 for kind, 11 for country.
            auto* fills = dialog->findChild<QGroupBox*>(QStringLiteral("ImportFills"));
            QVERIFY(fills && fills->isVisible());
            for (QLabel* label : fills->findChildren<QLabel*>()) {
                captions << label->text();
            }
            auto summary = [&] {
                summaries << dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            };
            // Three snapshots are taken: before any fill, after Kind and Country, and after
            // Height.
            summary();
            auto* kind = fills->findChild<QComboBox*>(QStringLiteral("Fill_10"));
            QVERIFY(kind);
            for (int i = 0; i < kind->count(); ++i) {
                kinds << kind->itemText(i);
            }
            kind->setCurrentIndex(kind->findText(QStringLiteral("Family-dog")));
            emit kind->activated(kind->currentIndex());
            auto* country = fills->findChild<QComboBox*>(QStringLiteral("Fill_11"));
            QVERIFY(country);
            country->setCurrentIndex(country->findText(QStringLiteral("England")));
            emit country->activated(country->currentIndex());
            summary();
            // Enter in the height's box fills it; it does not press "Import".
            auto* height = fills->findChild<QLineEdit*>(QStringLiteral("Fill_2"));
            QVERIFY(height);
            // In a dialog, Return can press the default button. The test checks that the window is
            // still open and that no "Imported" message was shown, so the key only commits the
            // height.
            height->setFocus();
            QTest::keyClicks(height, QStringLiteral("20cm"));
            QTest::keyClick(height, Qt::Key_Return);
            openAfterEnter = dialog->isVisible() && h->messageBoxes.texts().isEmpty();
            summary();
            auto* preview = dialog->findChild<QTableWidget*>(QStringLiteral("ImportPreview"));
            // The last preview column names the filled fields for each row. Rex lacks Kind and
            // Country; Bella also lacks Height, hence three names for her.
            const int last = preview->columnCount() - 1;
            QCOMPARE(preview->horizontalHeaderItem(last)->text(), QStringLiteral("Filled in"));
            for (int r = 0; r < preview->rowCount(); ++r) {
                filledIn << preview->item(r, last)->text();
            }
            // Preview column 2 is the height. Only a filled-in value is italic: Bella's added 20cm
            // is, Rex's own 60cm is not.
            heightItalic = preview->item(1, 2)->font().italic();
            rexHeightItalic = preview->item(0, 2)->font().italic();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Import")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();

        QCOMPARE(captions, (QStringList{"Fill empty Height with:", "Fill empty Kind with:",
                                        "Fill empty Country with:"}));
        // The kind fill offers the entry panel's kind choices, in the same order, after a "(leave
        // empty)" entry.
        QStringList panelKinds;
        toolkit::ComboBox* kindBox = h->form->entryPanel().kindBox();
        for (int i = 0; i < kindBox->count(); ++i) {
            panelKinds << kindBox->itemText(i);
        }
        QCOMPARE(kinds, QStringList{"(leave empty)"} + panelKinds);
        // Worked counts: with no fills both rows fail. Kind and Country make Rex ready, while
        // Bella still lacks a height. Height then makes both ready, both with fills.
        QCOMPARE(summaries,
                 (QStringList{"0 dogs ready, 2 with errors, 0 already in the register",
                              "1 dogs ready, 1 with errors, 0 already in the register; 1 of "
                              "them with fields filled in",
                              "2 dogs ready, 0 with errors, 0 already in the register; 2 of "
                              "them with fields filled in"}));
        QVERIFY(openAfterEnter);
        QCOMPARE(filledIn, (QStringList{"Kind, Country", "Kind, Country, Height"}));
        QVERIFY(heightItalic);
        QVERIFY(!rexHeightItalic);
        QCOMPARE(h->messageBoxes.texts(), QStringList{"Imported 2 dogs"});
        const auto rows = readRegister(h->folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(2));
        QStringList stored;
        // Register columns 1, 2, 10 and 11 are read as name, height, kind and country.
        for (const auto& row : rows) {
            stored << QStringList{row[1].toString(), row[2].toString(), row[10].toString(),
                                  row[11].toString()}
                          .join(QLatin1Char('|'));
        }
        QCOMPARE(stored,
                 (QStringList{"Rex|60cm|Family-dog|England", "Bella|20cm|Family-dog|England"}));
    }

    // A file with every field the entry panel asks for offers nothing to fill.
    void nothingToFillNoFillBox() {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(longFile(2));
        out.close();
        // Starts true so that a callback which never runs cannot pass !fillShown. longFile has
        // every column, so nothing is missing.
        bool fillShown = true;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            fillShown = dialog->findChild<QGroupBox*>(QStringLiteral("ImportFills"))->isVisible();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();
        QVERIFY(!fillShown);
    }

    // The same file a second time: its dogs are in the register already, the window says so
    // and has nothing to import.
    void theSameFileAgainAddsNothing() {
        // The first pass imports Rex and Bella, which gives the register the two rows that the
        // second pass should recognise.
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Import")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();
        const auto rows = readRegister(h->folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(2));

        QString summary;
        QStringList errors;
        QStringList previewNames;
        QStringList previewNotes;
        // Starts true so that the check fails unless the dialog was actually read.
        bool importOffered = true;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            summary = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            auto* preview = dialog->findChild<QTableWidget*>(QStringLiteral("ImportPreview"));
            for (int r = 0; r < preview->rowCount(); ++r) {
                previewNames << preview->item(r, 1)->text();
                previewNotes << preview->item(r, preview->columnCount() - 1)->text();
            }
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ImportErrors"));
            for (int i = 0; i < list->count(); ++i) {
                errors << list->item(i)->text();
            }
            importOffered = buttonCaptioned(dialog, QStringLiteral("Import"))->isEnabled();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();
        QCOMPARE(summary, QStringLiteral("0 dogs ready, 1 with errors, 2 already in the register"));
        QCOMPARE(errors, QStringList{"Line 3: no breed"});
        // The preview shows the rows that are in the register already, with the dog each is.
        QCOMPARE(previewNames, (QStringList{"Rex", "Bella"}));
        // Column 0 of a register row is the number that the preview quotes as File_num.
        QCOMPARE(previewNotes, (QStringList{QStringLiteral("Already in the register as File_num:%1")
                                                .arg(rows[0][0].toLongLong()),
                                            QStringLiteral("Already in the register as File_num:%1")
                                                .arg(rows[1][0].toLongLong())}));
        // With nothing ready, Import is disabled. The register must also equal its state after the
        // first pass.
        QVERIFY(!importOffered);
        QCOMPARE(readRegister(h->folder.registerPath()), rows);
    }

    // The window opens as wide as the screen allows for the file's columns and first rows,
    // the list of the file's columns laid out to its width and the preview leaving no gap;
    // closed at another size, it opens at that size the next time.
    void opensShowingTheFileThenAtItsLastSize() {
        // The start values differ in each pair, -1 against -2 and -1 against 0, so neither check
        // can pass unless the dialog was really measured.
        QSize opened;
        int columnsLength = -1;
        int columnsRoom = -2;
        bool columnsScroll = true;
        int previewLength = -1;
        int previewRoom = 0;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            // Lets layout and pending resize events settle before the widths are read.
            QCoreApplication::processEvents();
            auto* columns = dialog->findChild<QTableWidget*>(QStringLiteral("ImportColumns"));
            columnsLength = columns->horizontalHeader()->length();
            columnsRoom = columns->viewport()->width();
            columnsScroll = columns->horizontalScrollBar()->isVisible();
            auto* preview = dialog->findChild<QTableWidget*>(QStringLiteral("ImportPreview"));
            previewLength = preview->horizontalHeader()->length();
            previewRoom = preview->viewport()->width();
            opened = dialog->size();
            // Shrinks the window by 40 by 30. processEvents lets the resize be handled before
            // Cancel, so the saved size is the new one.
            dialog->resize(opened - QSize(40, 30));
            QCoreApplication::processEvents();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();
        // The column table's header exactly fills its viewport, with no horizontal scroll bar. The
        // preview's columns reach at least to its viewport's edge.
        QCOMPARE(columnsLength, columnsRoom);
        QVERIFY(!columnsScroll);
        QVERIFY(previewLength >= previewRoom);
        // The size is kept under the key "import" in the harness's window places, and the second
        // opening reads it back.
        QVERIFY(h->windowPlaces.places.contains(QStringLiteral("import")));

        QSize again;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            again = dialog->size();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();
        QCOMPARE(again, opened - QSize(40, 30));
    }

    // Cancel straight away: no register rows and no message box.
    void cancelWritesNothing() {
        h->chooser.answers.push_back(file);
        bool shown = false;
        onNextModal([&](QWidget* dialog) {
            shown = dialog->windowTitle() == QStringLiteral("Import Dogs");
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();
        QVERIFY(shown);
        QVERIFY(readRegister(h->folder.registerPath()).empty());
        QVERIFY(h->messageBoxes.texts().isEmpty());
    }

    void cancelDuringTheImportWritesNothing() {
        // The snapshot includes the dog Old, so the check at the end shows that the import neither
        // added rows nor touched existing ones.
        const auto before = oldDogAndLongFile();
        // Presses the progress's cancel once "Importing the dogs..." reaches 150 of its 300 rows.
        h->progress.cancelLabel = QStringLiteral("Importing the dogs...");
        h->progress.cancelAt = 150;
        QString summary;
        bool stillOpen = false;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            summary = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Import")), Qt::LeftButton);
            // The window stays, for the assistant to import again or leave.
            stillOpen = dialog->isVisible();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();

        QCOMPARE(summary,
                 QStringLiteral("300 dogs ready, 0 with errors, 0 already in the register"));
        QVERIFY(stillOpen);
        // Two progress runs: index 0 is reading the file and index 1 is the import. Even though
        // 150 rows were processed, the register still equals the snapshot.
        QCOMPARE(h->progress.started.size(), std::size_t(2));
        QCOMPARE(h->progress.started[1].label, QStringLiteral("Importing the dogs..."));
        QCOMPARE(h->progress.started[1].total, qint64(300));
        QCOMPARE(h->progress.started[1].lastDone, qint64(150)); // stopped there
        QCOMPARE(h->messageBoxes.texts(), QStringList{"Nothing was imported."});
        QCOMPARE(readRegister(h->folder.registerPath()), before);
    }

    // An import the register cannot take (a full disk, a server gone) is reported as every
    // failure the program did not expect, with its number and description, and says that nothing
    // was imported; the window stays and the register keeps what it had.
    void failedImportSaysSoAndWritesNothing() {
        // Same start as the cancel test: the register holds Old, and the file holds 300 ready
        // dogs.
        const auto before = oldDogAndLongFile();
        bool stillOpen = false;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            QPushButton* import = buttonCaptioned(dialog, QStringLiteral("Import"));
            // The server store loses its server only for the click and gets it back before the
            // register is read. On the file store, the FileSizeLimit object lives only inside the
            // else block, so it applies during the click and not after.
            if (onServer()) {
                TestServer::instance().stop();
                QTest::mouseClick(import, Qt::LeftButton);
                TestServer::instance().start();
            } else {
                const FileSizeLimit limit(1024);
                QTest::mouseClick(import, Qt::LeftButton);
            }
            stillOpen = dialog->isVisible();
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();

        QVERIFY(stillOpen);
        const QStringList texts = h->messageBoxes.texts();
        QCOMPARE(texts.size(), 1);
        // The message must be "Unexpected error", a number and a colon, then a description on its
        // own line (possibly several lines, hence DotMatchesEverythingOption), then a last line
        // saying nothing was imported. QVERIFY2 prints the actual text on failure.
        const QRegularExpression said(
            QStringLiteral("^Unexpected error \\d+:\n.+\nNothing was imported\\.$"),
            QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(said.match(texts[0]).hasMatch(), qPrintable(texts[0]));
        store::CloseIdleConnections();
        QCOMPARE(readRegister(h->folder.registerPath()), before);
    }

    void cancelWhileReadingClosesTheWindow() {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(longFile(300));
        out.close();
        // Cancels the reading progress at 100 of 300 rows, before the dialog can open.
        h->progress.cancelLabel = QStringLiteral("Reading the file...");
        h->progress.cancelAt = 100;
        h->chooser.answers.push_back(file);
        // Should the window open after all, it is recorded and closed (this test's own watch,
        // gone with the test).
        QPointer<QWidget> shown;
        // If the dialog opens anyway, its modal loop would block trigger(). The timer checks every
        // 20 ms for a modal widget and closes it, so the test ends and the failure shows in the
        // shown pointer. The timer is local, so it stops with the test.
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal;
                modal->close();
            }
        });
        watch.start();
        action(*h, "MenImport")->trigger();

        QVERIFY(!shown);
        // Only the reading progress ran. Its total of 300 counts data rows, not the heading.
        QCOMPARE(h->progress.started.size(), std::size_t(1));
        QCOMPARE(h->progress.started[0].label, QStringLiteral("Reading the file..."));
        QCOMPARE(h->progress.started[0].lastDone, qint64(100));
        QCOMPARE(h->progress.started[0].total, qint64(300));
        QVERIFY(h->messageBoxes.texts().isEmpty());
        QVERIFY(readRegister(h->folder.registerPath()).empty());
        // The window is not left behind, open or hidden.
        QVERIFY(h->form->findChildren<QDialog*>(QStringLiteral("ImportDogs")).isEmpty());
    }

    void cancelWhileReadingAgainClosesTheWindow() {
        h->chooser.answers.push_back(file);
        bool closed = false;
        onNextModal([&](QWidget* dialog) {
            // A field chosen anew reads the file again; "Cancel" there closes the window.
            h->progress.cancelLabel = QStringLiteral("Reading the file...");
            // Cancels the second read at its first step. Choosing a field starts that read, which
            // is why two progress runs are expected.
            h->progress.cancelAt = 1;
            auto* columns = dialog->findChild<QTableWidget*>(QStringLiteral("ImportColumns"));
            auto* breed = qobject_cast<QComboBox*>(columns->cellWidget(1, 1));
            breed->setCurrentIndex(0);
            emit breed->activated(0);
            closed = !dialog->isVisible();
            // If the dialog stayed open, the test closes it itself so that trigger() returns and
            // the failed check is reported.
            if (!closed) {
                dialog->close();
            }
        });
        action(*h, "MenImport")->trigger();
        QVERIFY(closed);
        QCOMPARE(h->progress.started.size(), std::size_t(2));
        QVERIFY(h->messageBoxes.texts().isEmpty());
        QVERIFY(readRegister(h->folder.registerPath()).empty());
    }

private:
    // A register with one dog, Old, and a file of 300 dogs to import; the register as it is.
    std::vector<std::vector<QVariant>> oldDogAndLongFile() {
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Old"))});
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(longFile(300)) < 0) {
            throw std::runtime_error("the file to import could not be written");
        }
        out.close();
        return readRegister(h->folder.registerPath());
    }

    // Created in init() and destroyed in cleanup(); file is the shop.csv path inside the harness's
    // folder.
    std::unique_ptr<Harness> h;
    QString file;
};

// QTEST_MAIN builds the application and runs every private slot, with init() and cleanup() around
// each. The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ImporterTest)
#include "tst_importer.moc"
