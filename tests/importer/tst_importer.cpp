// "Import from CSV...": the window "Import Dogs" in the real program window, on both stores: the
// columns matched, the preview, the errors by line, "Import" and "Cancel".

#include "support/Harness.h"
#include "support/Modal.h"

#include "records/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

using namespace testing_support;

namespace {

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

QAction* action(Harness& h, const char* name) {
    return h.form->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class ImporterTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        h = std::make_unique<Harness>();
        file = h->folder.file(QStringLiteral("shop.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(shopFile());
    }
    void cleanup() { h.reset(); }

    void theWindowShowsThePlanAndImportsTheReadyRows() {
        QStringList headings;
        QStringList fields;
        QString summary;
        QStringList errors;
        int previewRows = -1;
        QString afterChange;
        h->chooser.answers.push_back(file);
        onNextModal([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Dogs"));
            auto* columns = dialog->findChild<QTableWidget*>(QStringLiteral("ImportColumns"));
            QCOMPARE(columns->horizontalHeaderItem(0)->text(), QStringLiteral("Column in file"));
            QCOMPARE(columns->horizontalHeaderItem(1)->text(), QStringLiteral("Field"));
            for (int r = 0; r < columns->rowCount(); ++r) {
                headings << columns->item(r, 0)->text();
                fields << qobject_cast<QComboBox*>(columns->cellWidget(r, 1))->currentText();
            }
            summary = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ImportErrors"));
            for (int i = 0; i < list->count(); ++i) {
                errors << list->item(i)->text();
            }
            previewRows =
                dialog->findChild<QTableWidget*>(QStringLiteral("ImportPreview"))->rowCount();
            // The breed left out: every row now lacks it.
            auto* breed = qobject_cast<QComboBox*>(columns->cellWidget(1, 1));
            breed->setCurrentIndex(0);
            emit breed->activated(0);
            afterChange = dialog->findChild<QLabel*>(QStringLiteral("ImportSummary"))->text();
            // And back.
            breed = qobject_cast<QComboBox*>(columns->cellWidget(1, 1));
            breed->setCurrentIndex(breed->findText(QStringLiteral("Breed")));
            emit breed->activated(breed->currentIndex());
            QTest::mouseClick(buttonCaptioned(dialog, QStringLiteral("Import")), Qt::LeftButton);
        });
        action(*h, "MenImport")->trigger();

        QCOMPARE(headings.size(), qsizetype(11));
        QCOMPARE(fields,
                 (QStringList{"Name", "Breed", "Kind", "Size class", "Age", "Country", "Height",
                              "Weight", "Buying cost", "Description", "Colour and markings"}));
        QCOMPARE(summary, QStringLiteral("2 dogs ready, 1 with errors, 0 already in the register"));
        QCOMPARE(errors, QStringList{"Line 3: no breed"});
        QCOMPARE(previewRows, 2);
        QCOMPARE(afterChange,
                 QStringLiteral("0 dogs ready, 3 with errors, 0 already in the register"));
        QCOMPARE(h->messageBoxes.texts(), QStringList{"Imported 2 dogs"});
        const auto rows = readRegister(h->folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Rex"));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Bella"));
    }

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

private:
    std::unique_ptr<Harness> h;
    QString file;
};

QTEST_MAIN(ImporterTest)
#include "tst_importer.moc"
