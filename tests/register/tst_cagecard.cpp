// "Print Cage Card...": the card of the dog whose report is shown, on A6 or A5 as chosen,
// printed to a PDF file through the injected print dialog and read back with poppler's
// pdftotext, pdfinfo and pdfimages: the dog's photograph, identity, asking price and
// vaccinations, never its buying cost. Without a report it asks for a dog. On both stores.

#include "support/Harness.h"

#include "core/Amount.h"
#include "core/Dates.h"
#include "records/DogRecord.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace testing_support;

namespace {

const QString ChooseFirst = QStringLiteral("Please choose a dog first!!");

// The exact warning expected when the card is asked for before any dog's report is shown.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // Waits at most 60 seconds, then throws if the tool timed out, crashed or exited non-zero, so
    // a broken poppler run is never read as an empty PDF.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error((tool + QStringLiteral(" failed")).toStdString());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// -layout keeps the card's columns and "-" sends the text to stdout; simplified() turns each run
// of spaces and newlines into one space, so "Breed:    Dalmatian" compares as "Breed: Dalmatian".
QString pdfText(const QString& pdf) {
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .simplified();
}

// "Pages" and "Page size" as pdfinfo tells them.
QString pdfInfo(const QString& pdf, const QString& field) {
    // MultilineOption lets ^ and $ match at each line of pdfinfo's output; the field name goes
    // into the pattern unescaped, which works for plain words like "Pages". An absent field gives
    // an empty string.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(field),
                                                         QRegularExpression::MultilineOption)
                                          .match(poppler(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

int pdfImageCount(const QString& pdf) {
    // pdfimages -list prints a header line and a dashed rule before one line per image, so three
    // non-empty lines mean one image.
    return int(poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   .size()) -
           2;
}

} // namespace

// init() gives each test a fresh Harness, and cleanup() destroys it before checking that no window
// is left open.
class CageCardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;

    // Clicks "All" so the result list holds every dog, then clicks the centre of the entry at
    // index; 18 report lines show that a report is on screen.
    void showReport(int index) {
        Form1& f = *h->form;
        QTest::mouseClick(f.browsePanel().allButton(), Qt::LeftButton);
        QTest::mouseClick(f.browsePanel().resultList()->viewport(), Qt::LeftButton, {},
                          f.browsePanel().resultList()->EntryRect(index).center());
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
    }

    QAction* cageCard() const {
        // Found by object name, so this is null if the menu lacks the action; printsTheShownDog
        // checks that first.
        return h->form->findChild<QAction*>(QStringLiteral("MenCageCard"));
    }

private slots:
    void init() {
        h = std::make_unique<Harness>();
        h->form->show();
        // The panel is shown only once the form is exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
        h->form->menus().showPanelAction()->trigger();
    }

    void cleanup() {
        h.reset();
        // Any top-level widget still visible after the harness is gone fails the test, named by
        // its objectName.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    void printsTheShownDog_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QSizeF>("page"); // millimetres
        QTest::newRow("A6") << 0 << QSizeF(105, 148);
        QTest::newRow("A5") << 1 << QSizeF(148, 210);
    }

    void printsTheShownDog() {
        QFETCH(int, choice);
        QFETCH(QSizeF, page);
        // The breed must appear on the card, while the buying cost of 777 must not.
        DogRow bella = sampleDog(QStringLiteral("Bella"), QStringLiteral("bella.jpg"));
        bella[core::BreedColumn] = QStringLiteral("Dalmatian");
        bella[core::BuyingCostColumn] = QStringLiteral("777");
        // A 120×90 picture at dogpic/bella.jpg, so the card contains exactly one image.
        writePicture(h->folder.file(QStringLiteral("dogpic/bella.jpg")), QColor(20, 120, 200),
                     QSize(120, 90));
        // numbers[1] is Bella's number, the second dog passed in.
        const std::vector<qint64> numbers =
            addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex")), bella});
        records::DogDetails d;
        d.sex = QStringLiteral("Female");
        d.born = QDate(2025, 11, 2);
        d.microchip = QStringLiteral("985112003456789");
        d.supplier = QStringLiteral("Hill Farm Kennels");
        // The card is expected to show this as MoneyText(1250).
        d.askingPrice = QStringLiteral("1.250");
        // The vaccination must be printed; the worming row, with its medicine Drontal, must not.
        d.health = {{QDate(2026, 2, 1), QStringLiteral("Vaccination"),
                     QStringLiteral("Nobivac DHPPi"), QStringLiteral("Dr Moss"), QDate(2027, 2, 1),
                     QString()},
                    {QDate(2026, 2, 5), QStringLiteral("Worming"), QStringLiteral("Drontal"),
                     QString(), QDate(), QString()}};
        QCOMPARE(records::SaveDogDetails(h->folder.path(), numbers[1], {}, d).outcome,
                 records::DetailsSaved::Saved);
        showReport(1);
        // The row chooser's queued answer is the index of the chosen row: 0 for A6, 1 for A5, -1
        // for none.
        h->rowChooser.answers.push_back(choice);

        QVERIFY(cageCard());
        QCOMPARE(cageCard()->text(), QStringLiteral("Print Cage Card..."));
        cageCard()->trigger();

        QVERIFY2(h->messageBoxes.shown.empty(), qPrintable(h->messageBoxes.texts().join('|')));
        QCOMPARE(h->rowChooser.requests.size(), std::size_t(1));
        QCOMPARE(h->rowChooser.requests[0].rows,
                 (QVector<QStringList>{{QString::fromUtf8("A6 (105 \u00d7 148 mm)")},
                                       {QString::fromUtf8("A5 (148 \u00d7 210 mm)")}}));
        QCOMPARE(h->printDialog.requests, 1);
        const QString pdf = h->printDialog.pdfPath(0);
        QVERIFY(QFile::exists(pdf));
        // pdfinfo reports a size such as "297.638 x 419.528 pts", so the width is field 0 and the
        // height field 2.
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        // "297.638 x 419.528 pts (A6)", or rounded to whole points.
        const QString size = pdfInfo(pdf, QStringLiteral("Page size"));
        const QStringList points = size.split(QLatin1Char(' '));
        QVERIFY2(points.size() >= 3, qPrintable(size));
        // Millimetres convert to points as mm × 72 / 25.4, so 105 mm gives 297.64; the tolerance
        // of one point still accepts whole-point rounding.
        QVERIFY2(qAbs(points[0].toDouble() - page.width() * 72 / 25.4) < 1.0, qPrintable(size));
        QVERIFY2(qAbs(points[2].toDouble() - page.height() * 72 / 25.4) < 1.0, qPrintable(size));
        QCOMPARE(pdfImageCount(pdf), 1); // the photograph
        const QString text = pdfText(pdf);
        qsizetype at = 0;
        for (const QString& line :
             {QStringLiteral("Bella"), QStringLiteral("Breed: Dalmatian"),
              QStringLiteral("Sex: Female"),
              QStringLiteral("Born: ") + core::ShortDateText(QDate(2025, 11, 2)),
              QStringLiteral("Microchip: 985112003456789"),
              QStringLiteral("Price: ") + core::MoneyText(1250, QString()),
              QStringLiteral("Vaccinations"),
              core::ShortDateText(QDate(2026, 2, 1)) + QStringLiteral(" Nobivac DHPPi")}) {
            // Each search starts where the last match ended, so the lines must appear in this
            // order and not merely somewhere in the text.
            const qsizetype found = text.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line + QStringLiteral(" not in order in: ") + text));
            at = found + line.size();
        }
        // Never the buying cost, nor what is not for the kennel.
        for (const char* kept : {"777", "Cost", "cost", "Hill Farm", "Drontal"}) {
            QVERIFY2(!text.contains(QString::fromLatin1(kept)), qPrintable(text));
        }
    }

    // Without a report shown it asks for a dog, as the dog sheet does; a size not chosen, or
    // the print dialog cancelled, prints nothing.
    void printsNothingWithoutADogOrAChoice_data() {
        QTest::addColumn<bool>("reportShown");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("printCancelled");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("printRequests");
        // With no report shown, only the warning appears and no size is asked for.
        QTest::newRow("no report") << false << 0 << false << QStringList{ChooseFirst} << 0;
        // Answering -1 means the size was asked for but no print dialog was opened.
        QTest::newRow("size not chosen") << true << -1 << false << QStringList{} << 0;
        // The dialog is reached once but cancelled, so no file is written.
        QTest::newRow("print cancelled") << true << 1 << true << QStringList{} << 1;
    }

    void printsNothingWithoutADogOrAChoice() {
        QFETCH(bool, reportShown);
        QFETCH(int, choice);
        QFETCH(bool, printCancelled);
        QFETCH(QStringList, said);
        QFETCH(int, printRequests);
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"))});
        if (reportShown) {
            showReport(0);
        }
        h->rowChooser.answers.push_back(choice);
        h->printDialog.cancel = printCancelled;
        cageCard()->trigger();
        QCOMPARE(h->messageBoxes.texts(), said);
        QCOMPARE(h->rowChooser.requests.size(), std::size_t(reportShown ? 1 : 0));
        QCOMPARE(h->printDialog.requests, printRequests);
        // pdfPath(0) is where the first print would land; it must stay absent in every row.
        QVERIFY(!QFile::exists(h->printDialog.pdfPath(0)));
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot in turn, calling init() before and
// cleanup() after each one.
QTEST_MAIN(CageCardTest)
#include "tst_cagecard.moc"
