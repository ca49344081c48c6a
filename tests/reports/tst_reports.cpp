// The Reports menu through the real window: the shop's details kept in the register, and the
// sale document printed to PDF and read back, with the number the register gives on its first
// print and shows again on every reprint. On both stores.

#include "support/Harness.h"
#include "support/Modal.h"

#include "records/DogTable.h"
#include "records/Shop.h"

#include "core/Amount.h"
#include <QApplication>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

using namespace testing_support;

namespace {

const QString ChooseFirst = QStringLiteral("Please choose a dog first!!");
const QString NotSold = QStringLiteral("This dog is not sold yet!!");

QWidget* fieldOf(QWidget* dialog, const QString& caption) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == caption) {
            return label->buddy();
        }
    }
    throw std::runtime_error(("no field " + caption).toStdString());
}

void typeInto(QWidget* dialog, const QString& caption, const QString& text) {
    QWidget* field = fieldOf(dialog, caption);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(field, text);
}

QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        throw std::runtime_error("pdftotext failed");
    }
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;

    template <typename T = QWidget> T* named(const char* name) const {
        T* found = h->form->findChild<T*>(QString::fromLatin1(name));
        if (!found) {
            throw std::runtime_error(std::string("no ") + name + " in the window");
        }
        return found;
    }
    QAction* action(const char* name) const { return named<QAction>(name); }
    QString folder() const { return h->folder.path(); }

    void showReport(int index) {
        action("Menshow")->trigger();
        QTest::mouseClick(named("CmdSelall"), Qt::LeftButton);
        auto* results = named<toolkit::ListBox>("List2");
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->EntryRect(index).center());
    }

    void sell(qint64 fileNumber, const QString& price, const QDateTime& moment) {
        records::DogTable table;
        table.Open(folder());
        QVERIFY(table.MoveToFileNumber(fileNumber));
        table.SetField(records::SaleColumn, price);
        table.Update(moment);
    }

    // Types the shop's details into "Shop Details..." and takes them with "OK".
    void enterShop(const records::ShopDetails& shop) {
        bool opened = false;
        onNextModal([&](QWidget* d) {
            opened = d->objectName() == QStringLiteral("ShopDetailsDialog");
            try {
                typeInto(d, QStringLiteral("Shop name:"), shop.name);
                typeInto(d, QStringLiteral("Address:"), shop.address);
                typeInto(d, QStringLiteral("Phone:"), shop.phone);
                typeInto(d, QStringLiteral("Licence number:"), shop.licence);
                typeInto(d, QStringLiteral("Sale document footer:"), shop.footer);
                QTest::mouseClick(buttonCaptioned(d, QStringLiteral("OK")), Qt::LeftButton);
            } catch (const std::exception& e) {
                qWarning("%s", e.what());
                opened = false;
            }
            if (d->isVisible()) {
                static_cast<QDialog*>(d)->reject();
            }
        });
        action("MenShop")->trigger();
        QVERIFY(opened);
    }

    std::vector<std::vector<QVariant>> numbers() const {
        return readRows(h->folder.registerPath(),
                        QStringLiteral("SELECT document_no, file_num FROM sale_documents"));
    }

private slots:
    void init() {
        h = std::make_unique<Harness>();
        h->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->form));
    }

    void cleanup() {
        h.reset();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void shopDetailsKeptInTheRegister() {
        const records::ShopDetails shop{"Paws and Tails", "3 Mill Lane, Bath", "01225 000111",
                                        "BA-2026-4", "Healthy for 14 days or your money back."};
        enterShop(shop);
        QCOMPARE(records::ReadShopDetails(folder()), shop);
        // Opened again, it shows what is kept; Cancel keeps it.
        QStringList shown;
        onNextModal([&](QWidget* d) {
            shown << qobject_cast<QLineEdit*>(fieldOf(d, QStringLiteral("Shop name:")))->text()
                  << qobject_cast<QPlainTextEdit*>(
                         fieldOf(d, QStringLiteral("Sale document footer:")))
                         ->toPlainText();
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        action("MenShop")->trigger();
        QCOMPARE(shown, QStringList({shop.name, shop.footer}));
        QCOMPARE(records::ReadShopDetails(folder()), shop);
    }

    void saleDocumentRefused_data() {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("message");
        QTest::newRow("no report") << false << ChooseFirst;
        QTest::newRow("not sold") << true << NotSold;
    }

    void saleDocumentRefused() {
        QFETCH(bool, report);
        QFETCH(QString, message);
        addDogs(folder(), {sampleDog("Rex")});
        action("Menshow")->trigger();
        if (report) {
            showReport(0);
        }
        h->messageBoxes.shown.clear();
        action("MenSaleDocument")->trigger();
        QCOMPARE(h->messageBoxes.texts(), QStringList{message});
        QCOMPARE(h->printDialog.requests, 0);
        QVERIFY(numbers().empty());
    }

    void saleDocumentPrintedAndReprinted() {
        enterShop({"Paws and Tails", "3 Mill Lane, Bath", "01225 000111", "BA-2026-4",
                   "Healthy for 14 days or your money back."});
        const std::vector<qint64> dogs = addDogs(folder(), {sampleDog("Rex"), sampleDog("Bella")});
        // Another sale numbered first, so the document's number is not simply 1.
        sell(dogs[0], QStringLiteral("900"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        QVERIFY(records::SaleDocumentNumber(folder(), dogs[0]).has_value());
        sell(dogs[1], QStringLiteral("1,500"), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        records::DogDetails details;
        details.sex = QStringLiteral("Female");
        details.microchip = QStringLiteral("985112003456789");
        details.supplier = QStringLiteral("Hill Farm Kennels");
        details.buyer = QStringLiteral("Cara Lee");
        details.buyerAddress = QStringLiteral("2 Low Street, York");
        details.buyerPhone = QStringLiteral("01904 000000");
        details.health.push_back({QDate(2026, 2, 1), QStringLiteral("Vaccination"),
                                  QStringLiteral("Nobivac DHPPi"), QStringLiteral("Dr Moss"),
                                  QDate(2027, 2, 1), QString()});
        QCOMPARE(records::SaveDogDetails(folder(), dogs[1], {}, details).outcome,
                 records::DetailsSaved::Saved);
        showReport(1);
        h->messageBoxes.shown.clear();
        action("MenSaleDocument")->trigger();
        QVERIFY(h->messageBoxes.shown.empty());
        QCOMPARE(h->printDialog.requests, 1);
        const auto given = numbers();
        QCOMPARE(given.size(), size_t(2));
        const qint64 number = given[1][0].toLongLong();
        QCOMPARE(given[1][1].toLongLong(), dogs[1]);
        QVERIFY(number != given[0][0].toLongLong());
        const QString first = pdfText(h->printDialog.pdfPath(0));
        for (const QString& shown :
             {QStringLiteral("Sale Document No. %1").arg(number), QStringLiteral("Paws and Tails"),
              QStringLiteral("Licence number: BA-2026-4"), QStringLiteral("Bella"),
              QStringLiteral("985112003456789"), QStringLiteral("Hill Farm Kennels"),
              QStringLiteral("Nobivac DHPPi"), QStringLiteral("1,500"), QStringLiteral("Cara Lee"),
              QStringLiteral("2 Low Street, York"), QStringLiteral("01904 000000"),
              QStringLiteral("Healthy for 14 days or your money back."),
              QStringLiteral("Date of sale: ") + records::ShortDateText(QDate(2026, 3, 15))}) {
            QVERIFY2(first.contains(shown), qPrintable(shown + QStringLiteral(" in ") + first));
        }

        // Printed again: the same number, the same content, no new number given.
        action("MenSaleDocument")->trigger();
        QCOMPARE(h->printDialog.requests, 2);
        QCOMPARE(numbers(), given);
        QCOMPARE(pdfText(h->printDialog.pdfPath(1)), first);
    }

    // The hand-worked register: three unsold dogs costing 300, 400 and 500, two sold in March
    // (bought for 200, sold for 600; bought for 250, sold for 500), one sold and deleted.
    void stockAndProfitWindow() {
        const QDate february(2026, 2, 10);
        std::vector<DogRow> rows;
        for (const char* cost : {"300", "400", "500", "200", "250", "999"}) {
            DogRow row = sampleDog(QStringLiteral("Dog ") + cost);
            row[core::BuyingCostColumn] = cost;
            row[core::EntryDateColumn] = records::ShortDateText(february);
            rows.push_back(row);
        }
        const std::vector<qint64> dogs = addDogs(folder(), rows);
        sell(dogs[3], QStringLiteral("600"), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        sell(dogs[4], QStringLiteral("500"), QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        sell(dogs[5], QStringLiteral("9 hundred"), QDateTime(QDate(2026, 3, 21), QTime(10, 0)));
        removeDog(folder(), dogs[5]);
        h->clock.now = QDateTime(QDate(2026, 3, 31), QTime(18, 0));
        QStringList shown;
        bool opened = false;
        onNextModal([&](QWidget* d) {
            opened = d->objectName() == QStringLiteral("StockAndProfitDialog");
            const auto text = [d](const char* name) {
                return d->findChild<QLabel*>(QString::fromLatin1(name))->text();
            };
            auto* months = d->findChild<QTableWidget*>(QStringLiteral("Months"));
            const int march = months->rowCount() - 1;
            shown << text("InStock") << text("StockValue") << months->item(march, 3)->text()
                  << months->item(march, 4)->text() << months->item(march, 5)->text();
            auto* chart = d->findChild<QChartView*>(QStringLiteral("MonthsChart"))->chart();
            auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
            shown << QString::number(series ? series->count() : 0);
            d->findChild<QDateEdit*>(QStringLiteral("AsOf"))->setDate(QDate(2026, 2, 28));
            shown << text("InStock") << text("StockValue");
            QTest::mouseClick(buttonCaptioned(d, QStringLiteral("Close")), Qt::LeftButton);
        });
        action("MenStock")->trigger();
        QVERIFY(opened);
        QCOMPARE(shown,
                 QStringList({QStringLiteral("Dogs in stock: 3"),
                              "Stock value: " + core::AmountText(1200), core::AmountText(1100),
                              core::AmountText(450), core::AmountText(650), QStringLiteral("3"),
                              QStringLiteral("Dogs in stock: 5"),
                              "Stock value: " + core::AmountText(1650)}));
    }
};

QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"
