// The import's data work without a window, on both stores: the program's own export read back
// with the same file numbers, a shop's own file, rows with errors, and an import stopped or
// failed in the middle.

#include "core/Failure.h"
#include "records/Schema.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "vault/Export.h"
#include "vault/Import.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtTest>

using namespace testing_support;

namespace {

QByteArray exportOf(const QString& dataFolder) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    vault::WriteDogs(dataFolder, buffer, QStringLiteral("the buffer"));
    return buffer.data();
}

// Dogs whose texts a CSV file has to take care of.
std::vector<DogRow> hostileDogs() {
    DogRow quotes = sampleDog(QStringLiteral("Rex, \"the\" dog"));
    quotes[5] = QStringLiteral("Line one\r\nline two, \"quoted\"\nthree");
    DogRow formula = sampleDog(QStringLiteral("=HYPERLINK(\"x\")"));
    formula[9] = QStringLiteral("-Terrier");
    formula[10] = QStringLiteral("@kind");
    formula[4] = QStringLiteral("-12");
    DogRow foreign = sampleDog(QStringLiteral("Шарик 柴犬 Ærø"));
    foreign[11] = QStringLiteral("Ísland; Ελλάδα");
    DogRow sold = sampleDog(QStringLiteral("'Quoted' Bella"));
    sold[14] = QStringLiteral("450");
    return {quotes, formula, foreign, sold, sampleDog(QStringLiteral("Max"))};
}

QByteArray windows1252(const QString& text) {
    QStringEncoder encoder("Windows-1252");
    if (encoder.isValid()) {
        return encoder.encode(text);
    }
    return text.toLatin1(); // the texts below are Latin-1's as well, bar none
}

} // namespace

class VaultImportTest : public QObject {
    Q_OBJECT

private slots:
    void ownExportComesBackWithItsNumbers() {
        ProgramFolder from;
        std::vector<qint64> numbers = addDogs(from.path(), hostileDogs());
        // A gap in the numbers: the import keeps them as they are.
        removeDog(from.path(), numbers[1]);
        const std::vector<std::vector<QVariant>> rows = readRegister(from.registerPath());

        ProgramFolder to;
        const QByteArray file = exportOf(from.path());
        vault::ImportPlan plan = vault::PlanImport(to.path(), file);
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("4 dogs ready, 0 with errors, 0 already in the register"));
        QCOMPARE(plan.readyLines, (std::vector<qint64>{2, 5, 7, 9}));
        QVERIFY(vault::ImportDogs(to.path(), plan));
        QCOMPARE(readRegister(to.registerPath()), rows);

        // Again: everything is there already.
        plan = vault::PlanImport(to.path(), file);
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("0 dogs ready, 0 with errors, 4 already in the register"));
        QVERIFY(vault::ImportDogs(to.path(), plan));
        QCOMPARE(readRegister(to.registerPath()), rows);

        // The counter stands past the numbers kept: the next dog gets a new one.
        const std::vector<qint64> next = addDogs(to.path(), {sampleDog(QStringLiteral("New"))});
        QCOMPARE(next.front(), numbers.back() + 1);
    }

    void aShopsOwnFile() {
        ProgramFolder folder;
        const std::vector<qint64> before =
            addDogs(folder.path(), {sampleDog(QStringLiteral("Old"))});
        const QString text = QStringLiteral(
            "Dog Name;Breed;Type;Size;AGE;Country;Height;Weight;Price paid;Notes;Colour\r\n"
            "Bäckerhündin;Épagneul;Family;SMALL;2 years;Österreich;30cm;8kg;€ 250;\"Calm; "
            "quiet\";brown\r\n"
            "Señor;Chihuahua;Toy;TINY;1 year;España;20cm;2kg;150;Small “and” loud;tan\r\n");
        vault::ImportPlan plan = vault::PlanImport(folder.path(), windows1252(text));
        QCOMPARE(plan.errors, QStringList());
        QCOMPARE(plan.headings.size(), qsizetype(11));
        QCOMPARE(plan.fields, (std::vector<int>{1, 9, 10, 7, 8, 11, 2, 3, 4, 5, -1}));
        QCOMPARE(plan.ready.size(), std::size_t(2));
        QVERIFY(vault::ImportDogs(folder.path(), plan));

        const auto rows = readRegister(folder.registerPath());
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[1][0].toLongLong(), before.front() + 1);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Bäckerhündin"));
        QCOMPARE(rows[1][4].toString(), QStringLiteral("€ 250"));
        QCOMPARE(rows[1][5].toString(), QStringLiteral("Calm; quiet"));
        QCOMPARE(rows[1][6].toString(), QStringLiteral("snoopy.jpg")); // the default picture
        QVERIFY(!rows[1][12].toString().isEmpty());                    // entered now
        QCOMPARE(rows[1][14].toString(), QString(""));
        QCOMPARE(rows[2][5].toString(), QStringLiteral("Small “and” loud"));
        QCOMPARE(rows[2][11].toString(), QStringLiteral("España"));
    }

    void rowsWithErrorsAreListedAndLeftOut() {
        ProgramFolder folder;
        const qint64 rex = addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))}).front();
        const qint64 gone = addDogs(folder.path(), {sampleDog(QStringLiteral("Gone"))}).front();
        removeDog(folder.path(), gone);
        DogRow dog = sampleDog(QStringLiteral("x"));
        dog[5] = QStringLiteral("One line");
        auto line = [&](const QString& number, const QString& name, const QString& breed) {
            QStringList cells{number, name};
            for (int c = 2; c < 15; ++c) {
                cells << (c == 9 ? breed : dog[std::size_t(c)]);
            }
            for (QString& cell : cells) {
                QString field;
                vault::AppendCsvField(field, cell);
                cell = field;
            }
            return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        };
        const QString heading = records::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        const QString text = heading + line("", "Good", "Pug")            // line 2
                             + line("", "", "Pug")                        // 3: no name
                             + line(QString::number(rex), "Rex", "Boxer") // 4: not Rex's row
                             + line(QString::number(gone), "Gone", "Pug") // 5: deleted number
                             + line("", "Also good", "")                  // 6: no breed
                             + line("77", "Kept", "Pug")                  // 7: its number kept
                             + line("x7", "Bad", "Pug")                   // 8
                             + line("", "Last", "Pug");                   // 9
        vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(
            plan.errors,
            (QStringList{"Line 3: no dog_name",
                         QStringLiteral("Line 4: File_num:%1 differs from the register").arg(rex),
                         QStringLiteral("Line 5: File_num:%1 was given to a dog since deleted; "
                                        "recover it first")
                             .arg(gone),
                         "Line 6: no breed", "Line 8: File_num 'x7' is not a file number"}));
        QCOMPARE(vault::PlanSummary(plan),
                 QStringLiteral("3 dogs ready, 5 with errors, 0 already in the register"));
        QCOMPARE(plan.readyLines, (std::vector<qint64>{2, 7, 9}));
        QVERIFY(vault::ImportDogs(folder.path(), plan));
        const auto rows = readRegister(folder.registerPath());
        QStringList names;
        for (const auto& row : rows) {
            names << QStringLiteral("%1 %2").arg(row[0].toLongLong()).arg(row[1].toString());
        }
        QCOMPARE(names,
                 (QStringList{QStringLiteral("%1 Rex").arg(rex),
                              QStringLiteral("%1 Good").arg(gone + 1), "77 Kept", "78 Last"}));
    }

    void anImportStoppedInTheMiddleWritesNothing() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        const auto before = readRegister(folder.registerPath());
        QString text = records::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        for (int i = 0; i < 50; ++i) {
            DogRow dog = sampleDog(QStringLiteral("Dog %1").arg(i));
            dog[5] = QStringLiteral("plain");
            text +=
                QStringLiteral(",") + QStringList(dog.begin() + 1, dog.end()).join(',') + "\r\n";
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.ready.size(), std::size_t(50));
        qint64 told = 0;
        QVERIFY(!vault::ImportDogs(folder.path(), plan, [&](qint64 written) {
            told = written;
            return written < 20; // Cancel on the twentieth dog
        }));
        QCOMPARE(told, qint64(20));
        QCOMPARE(readRegister(folder.registerPath()), before);
    }

    void aFailureInTheMiddleWritesNothing() {
        ProgramFolder folder;
        addDogs(folder.path(), {sampleDog(QStringLiteral("Rex"))});
        const auto before = readRegister(folder.registerPath());
        QString text = records::DogColumnNames().join(QLatin1Char(',')) + "\r\n";
        for (int i = 0; i < 400; ++i) {
            DogRow dog = sampleDog(QStringLiteral("Dog %1").arg(i));
            dog[5] = QString(2000, QLatin1Char('x'));
            text +=
                QStringLiteral(",") + QStringList(dog.begin() + 1, dog.end()).join(',') + "\r\n";
        }
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), text.toUtf8());
        QCOMPARE(plan.ready.size(), std::size_t(400));
        try {
            if (onServer()) {
                // The server goes away half way.
                vault::ImportDogs(folder.path(), plan, [&](qint64 written) {
                    if (written == 200) {
                        TestServer::instance().stop();
                    }
                    return true;
                });
            } else {
                // The disk fills half way.
                const FileSizeLimit limit(QFileInfo(folder.registerPath()).size() + 400 * 1000);
                vault::ImportDogs(folder.path(), plan);
            }
            QFAIL("the import did not fail");
        } catch (const core::Failure& failure) {
            QVERIFY(!failure.description().isEmpty());
        }
        if (onServer()) {
            TestServer::instance().start();
        }
        QCOMPARE(readRegister(folder.registerPath()), before);
    }

    void csvReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::newRow("BOM, CR LF") << QByteArray("\xef\xbb\xbf"
                                                  "a,b\r\n1,2\r\n")
                                    << QList<QStringList>{{"a", "b"}, {"1", "2"}};
        QTest::newRow("tabs, LF, no end") << QByteArray("a\tb\tc,d\n\"x\ty\"\t\"\"")
                                          << QList<QStringList>{{"a", "b", "c,d"}, {"x\ty", ""}};
        QTest::newRow("quoted breaks and quotes")
            << QByteArray("a;b\n\"1\r\n2\";\"say \"\"hi\"\"\"\n\n3;")
            << QList<QStringList>{{"a", "b"}, {"1\r\n2", "say \"hi\""}, {"3", ""}};
        QTest::newRow("Windows-1252")
            << QByteArray("caf\xe9,\x80\x93") << QList<QStringList>{{"café", "€“"}};
    }

    void csvReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, records);
        const QString text = vault::DecodeCsv(bytes);
        QList<QStringList> read;
        for (const vault::CsvRecord& record : vault::ParseCsv(text, vault::SniffSeparator(text))) {
            read << record.fields;
        }
        QCOMPARE(read, records);
    }
};

QTEST_GUILESS_MAIN(VaultImportTest)
#include "tst_import.moc"
