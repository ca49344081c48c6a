// The export's data work without a window: every dog written to a QBuffer, from a register of
// the program's version or an older one, and a device that takes no bytes; a report's table
// written the same way.

#include "core/Failure.h"
#include "support/Harness.h"
#include "vault/Export.h"

#include <QBuffer>
#include <QtTest>

using namespace testing_support;

namespace {

// The lines of an export, the byte-order mark checked and taken off.
QStringList exportedLines(const QString& dataFolder, qint64* dogs) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    *dogs = vault::WriteDogs(dataFolder, buffer, QStringLiteral("the buffer"));
    const QByteArray bytes = buffer.data();
    if (!bytes.startsWith("\xef\xbb\xbf") || !bytes.endsWith("\r\n")) {
        throw std::runtime_error("no byte-order mark, or not ended by CR LF");
    }
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

} // namespace

class VaultExportTest : public QObject {
    Q_OBJECT

private slots:
    void everyDogInFileNumberOrder_data() {
        QTest::addColumn<bool>("version1");
        QTest::newRow("a register of the program's version") << false;
        QTest::newRow("a register of version 1") << true;
    }

    void everyDogInFileNumberOrder() {
        QFETCH(bool, version1);
        ProgramFolder folder(!version1);
        if (version1) {
            layOutVersion1Register(folder);
        } else {
            DogRow quoted = sampleDog(QStringLiteral("Rex, \"the\" dog"));
            quoted[5] = QStringLiteral("=HYPERLINK(\"x\")");
            addDogs(folder.path(), {sampleDog(QStringLiteral("Bella")), quoted});
        }
        const std::vector<std::vector<QVariant>> rows = readRegister(folder.registerPath());
        QVERIFY(!rows.empty());

        qint64 dogs = 0;
        const QStringList lines = exportedLines(folder.path(), &dogs);

        QCOMPARE(dogs, qint64(rows.size()));
        QCOMPARE(lines.size(), qsizetype(rows.size()) + 1);
        QCOMPARE(lines[0], QStringLiteral("file_num,dog_name,height,weight,buy_cost,description,"
                                          "picture,size_class,age,breed,kind,country,entry_date,"
                                          "entry_time,sale_price,Sex,Date of birth,Colour and "
                                          "markings,Microchip,Registration number,Supplier,"
                                          "Supplier address,Supplier phone,Supplier licence "
                                          "number,Acquired on,Health entries,Sold on,Buyer,Buyer "
                                          "address,Buyer phone,Buyer email"));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QString expected;
            for (std::size_t c = 0; c < rows[i].size(); ++c) {
                if (c > 0) {
                    expected += QLatin1Char(',');
                }
                if (!rows[i][c].isNull()) {
                    vault::AppendCsvField(expected, vault::CsvCellText(rows[i][c].toString()));
                }
            }
            expected += QString(16, QLatin1Char(',')); // no full record kept
            QCOMPARE(lines[qsizetype(i) + 1], expected);
        }
        if (!version1) {
            QVERIFY(lines[2].contains(QStringLiteral("\"Rex, \"\"the\"\" dog\"")));
            QVERIFY(lines[2].contains(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")));
        }
        // Only read: the register is as it was, of its own version.
        QCOMPARE(readRegister(folder.registerPath()), rows);
    }

    void aDeviceThatTakesNothingFails() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            vault::WriteDogs(folder.path(), buffer, QStringLiteral("the stick"));
            QFAIL("the export did not fail");
        } catch (const core::Failure& failure) {
            QCOMPARE(failure.number(), core::err::PathFileAccess);
            QVERIFY2(failure.description().startsWith(
                         QStringLiteral("The dogs could not be exported to the stick: ")),
                     qPrintable(failure.description()));
        }
        QVERIFY(bytes.isEmpty());
    }

    // A report's table: the same byte-order mark, line ends, quoting and formula guard as the
    // export of the dogs, rows of any length.
    void tableWrittenAsTheExportWrites() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        vault::WriteCsvTable(buffer,
                             {{QStringLiteral("Month"), QStringLiteral("Cost")},
                              {QStringLiteral("2026-03"), QStringLiteral("1500.00")},
                              {},
                              {QStringLiteral("Moor, \"North\""), QStringLiteral("=1+2"),
                               QStringLiteral("-12"), QStringLiteral("a\nb")}},
                             QStringLiteral("the buffer"));
        QCOMPARE(buffer.data(), QByteArray("\xef\xbb\xbfMonth,Cost\r\n2026-03,1500.00\r\n\r\n"
                                           "\"Moor, \"\"North\"\"\",'=1+2,-12,\"a\nb\"\r\n"));
    }

    void aTableOnADeviceThatTakesNothingFails() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            vault::WriteCsvTable(buffer, {{QStringLiteral("Month")}}, QStringLiteral("the stick"));
            QFAIL("the export did not fail");
        } catch (const core::Failure& failure) {
            QCOMPARE(failure.number(), core::err::PathFileAccess);
            QVERIFY2(failure.description().startsWith(
                         QStringLiteral("The report could not be exported to the stick: ")),
                     qPrintable(failure.description()));
        }
        QVERIFY(bytes.isEmpty());
    }

    void csvFieldQuoting_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Rex"
                               << "Rex";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank kept") << " a "
                                    << " a ";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\"a\r\nb\"";
        QTest::newRow("CR") << "a\rb"
                            << "\"a\rb\"";
        QTest::newRow("formula kept as typed") << "=1+1"
                                               << "=1+1";
    }

    void csvFieldQuoting() {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QString line = QStringLiteral("x,");
        vault::AppendCsvField(line, value);
        QCOMPARE(line, QStringLiteral("x,") + field);
    }
};

QTEST_MAIN(VaultExportTest)
#include "tst_export.moc"
