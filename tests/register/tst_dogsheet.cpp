// "Print Dog Sheet...": the sheet of the dog whose report is shown, printed to a PDF file
// through the injected print dialog and read back with poppler's pdftotext, pdfimages and
// pdfinfo; without a report nothing is printed.

#include "support/Harness.h"

#include "records/DogTable.h"
#include "records/Shop.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using namespace testing_support;

namespace {

const QString ChooseFirst = QStringLiteral("Please choose a dog first!!");

// Runs one of poppler's tools on a PDF file and hands back what it printed.
QString poppler(const QString& tool, QStringList arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error((tool + QStringLiteral(" failed: ")).toStdString() +
                                 process.readAllStandardError().toStdString());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    // -layout keeps each drawn line as it is (without it, a line ending in "-" is joined to the
    // next as a hyphenated word).
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pdfPages(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(poppler(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The images of a PDF file, one line each as "pdfimages -list" shows them (its two heading
// lines left out).
QStringList pdfImages(const QString& pdf) {
    QStringList lines = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);
}

// Text as pdftotext gives it, with every run of white space made one blank, for finding lines.
QString squeezed(const QString& text) {
    return text.simplified();
}

} // namespace

class DogSheetTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;

    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void showReport(int index) {
        Form1& f = *h->form;
        click(f.browsePanel().allButton());
        QTest::mouseClick(f.browsePanel().resultList()->viewport(), Qt::LeftButton, {},
                          f.browsePanel().resultList()->EntryRect(index).center());
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 18);
    }

private slots:
    void init() {
        h = std::make_unique<Harness>();
        h->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
        h->form->menus().showPanelAction()->trigger();
    }

    void cleanup() {
        h.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    void printsTheShownReport_data() {
        QTest::addColumn<QString>("picture");   // the dog's picture file in dogpic, or none
        QTest::addColumn<QSize>("pictureSize"); // its size
        QTest::addColumn<QString>("salePrice"); // column 14
        QTest::addColumn<QString>("status");    // the sale status the sheet shows
        QTest::newRow("unsold, wide picture") << "rex.jpg" << QSize(240, 60) << ""
                                              << "NOT SALE!";
        QTest::newRow("sold, tall picture") << "max.jpg" << QSize(50, 200) << "1500"
                                            << "Have Sell:$1500";
        QTest::newRow("picture missing, default shown") << "" << QSize(40, 30) << ""
                                                        << "NOT SALE!";
    }

    void printsTheShownReport() {
        QFETCH(QString, picture);
        QFETCH(QSize, pictureSize);
        QFETCH(QString, salePrice);
        QFETCH(QString, status);
        DogRow rex = sampleDog(QStringLiteral("Rex"),
                               picture.isEmpty() ? QStringLiteral("gone.jpg") : picture);
        rex[5] = QStringLiteral("Likes long walks.\nAfraid of cats, \"very\" much.");
        rex[14] = salePrice;
        if (!picture.isEmpty()) {
            writePicture(h->folder.file(QStringLiteral("dogpic/") + picture), QColor(200, 30, 30),
                         pictureSize);
        }
        addDogs(h->folder.path(),
                {sampleDog(QStringLiteral("Other"), QStringLiteral("snoopy.jpg")), rex});
        showReport(1);
        Form1& f = *h->form;
        QCOMPARE(f.browsePanel().saleStatusLabel()->Caption(), status);
        const QStringList report = entriesOf(f.browsePanel().reportList());

        f.menus().printAction()->trigger();

        QVERIFY2(h->messageBoxes.shown.empty(), qPrintable(h->messageBoxes.texts().join('|')));
        QCOMPARE(h->printDialog.requests, 1);
        const QString pdf = h->printDialog.pdfPath(0);
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(pdfPages(pdf), 1);
        const QString text = squeezed(pdfText(pdf));
        QVERIFY2(text.startsWith(QStringLiteral("Dog Sheet: Rex (File_Number 2)")),
                 qPrintable(text));
        qsizetype at = 0;
        for (const QString& line : report) { // every report line, in order
            const qsizetype found = text.indexOf(squeezed(line), at);
            QVERIFY2(found >= 0, qPrintable(line + QStringLiteral(" not in: ") + text));
            at = found + 1;
        }
        // Then the sale status, then the description.
        QVERIFY2(text.mid(at).contains(status + QStringLiteral(" Description: Likes long walks. "
                                                               "Afraid of cats, \"very\" much.")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Other")));

        // One image: the photograph, scaled alike in both directions.
        const QStringList images = pdfImages(pdf);
        QCOMPARE(images.size(), 1);
        const QStringList columns = images[0].simplified().split(QLatin1Char(' '));
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        QCOMPARE(columns.value(2), QStringLiteral("image"));
        const QSize shown = f.browsePanel().reportPicture()->Picture().size();
        QCOMPARE(columns.value(3).toInt(), shown.width());
        QCOMPARE(columns.value(4).toInt(), shown.height());
        QCOMPARE(columns.value(12), columns.value(13)); // x-ppi and y-ppi: no distortion
    }

    // The history's prices in the shop's currency, in the locale's form; the report lines and
    // the sale status keep the texts typed.
    void historyAmountsInTheShopsCurrency_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("English, the shop's pound")
            << "en_GB" << QStringLiteral("£")
            << QStringList{QStringLiteral("Sold: £1,500.00"),
                           QStringLiteral("Sale corrected: £1,500.00 \u2192 £1,250.00"),
                           QStringLiteral("Returned: £1,200.00")};
        QTest::newRow("German, the locale's euro")
            << "de_DE" << QString()
            << QStringList{QStringLiteral("Sold: 1.500,00 €"),
                           QStringLiteral("Sale corrected: 1.500,00 € \u2192 1.250,00 €"),
                           QStringLiteral("Returned: 1.200,00 €")};
    }

    void historyAmountsInTheShopsCurrency() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(QStringList, lines);
        const QLocale before;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale(locale));
        records::ShopDetails shop;
        shop.name = QStringLiteral("Paws and Tails");
        shop.currency = symbol;
        records::SaveShopDetails(h->folder.path(), shop);
        const qint64 rex = addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"))}).front();
        const QDateTime march(QDate(2026, 3, 10), QTime(10, 0));
        {
            records::DogTable table;
            table.Open(h->folder.path());
            QVERIFY(table.MoveToFileNumber(rex));
            table.SetField(14, QStringLiteral("1.500"));
            table.Update(march);
            QVERIFY(records::CorrectSale(table, QStringLiteral("1.250"), march.addDays(1)));
            QVERIFY(records::TakeBack(table, QStringLiteral("1200"), march.addDays(2)));
            QVERIFY(table.MoveToFileNumber(rex));
            table.SetField(14, QStringLiteral("ask"));
            table.Update(march.addDays(3));
        }
        showReport(0);
        h->form->menus().printAction()->trigger();
        QCOMPARE(h->printDialog.requests, 1);
        const QString text = squeezed(pdfText(h->printDialog.pdfPath(0)));
        qsizetype at = 0;
        // In order, then the sale that is no amount as typed, and the status as typed.
        for (const QString& line :
             lines + QStringList{QStringLiteral("Sold: ask"), QStringLiteral("Have Sell:$ask")}) {
            const qsizetype found = text.indexOf(squeezed(line), at);
            QVERIFY2(found >= 0, qPrintable(line + QStringLiteral(" not in: ") + text));
            at = found + 1;
        }
    }

    void nothingPrintedWithoutReport_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("fresh window") << "nothing";
        QTest::newRow("listed, none chosen") << "listed";
        QTest::newRow("after Ok(Cancel)") << "cancelled";
        QTest::newRow("after a deletion") << "deleted";
    }

    void nothingPrintedWithoutReport() {
        QFETCH(QString, before);
        Form1& f = *h->form;
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"))});
        if (before == QLatin1String("listed")) {
            click(f.browsePanel().allButton());
        } else if (before == QLatin1String("cancelled") || before == QLatin1String("deleted")) {
            showReport(0);
            click(f.browsePanel().okButton());
            if (before == QLatin1String("deleted")) {
                h->messageBoxes.answers.push_back(toolkit::Answer::Yes);
                click(f.browsePanel().deleteButton());
            } else {
                click(f.browsePanel().cancelButton());
            }
            h->messageBoxes.shown.clear();
        }
        QCOMPARE(f.browsePanel().reportList()->ListCount(), 0);

        f.menus().printAction()->trigger();

        QCOMPARE(h->messageBoxes.texts(), QStringList{ChooseFirst});
        QVERIFY(h->messageBoxes.shown[0].buttons == toolkit::Buttons::Ok);
        QCOMPARE(h->printDialog.requests, 0);
        QVERIFY(!QFile::exists(h->printDialog.pdfPath(0)));
    }

    void cancelledDialogPrintsNothing() {
        addDogs(h->folder.path(), {sampleDog(QStringLiteral("Rex"), QStringLiteral("snoopy.jpg"))});
        showReport(0);
        h->printDialog.cancel = true;

        h->form->menus().printAction()->trigger();

        QCOMPARE(h->printDialog.requests, 1);
        QVERIFY(h->messageBoxes.shown.empty());
        QVERIFY(!QFile::exists(h->printDialog.pdfPath(0)));
    }
};

QTEST_MAIN(DogSheetTest)
#include "tst_dogsheet.moc"
