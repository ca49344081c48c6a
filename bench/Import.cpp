#include "Import.h"

#include "Far.h"
#include "LargeRegister.h"
#include "csv/Reader.h"
#include "csv/RecordColumns.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "store/Paths.h"
#include "support/Harness.h"
#include "vault/Export.h"
#include "vault/Import.h"

#include <QBuffer>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <memory>

namespace bench {

namespace {

// The shop's own export of every dog: the file the import reads back most often, with the dogs'
// file numbers, texts that need quoting and the full record's columns.
QByteArray& exportFile() {
    static QByteArray bytes;
    return bytes;
}

// The large register's dogs were entered on a till in American English ("3/14/26",
// "9:26:53 AM"): the import runs in that locale, so that it reads their entry dates as that till
// does, and the locale before is put back after.
class TillLocale {
public:
    TillLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~TillLocale() { QLocale::setDefault(m_before); }
    TillLocale(const TillLocale&) = delete;
    TillLocale& operator=(const TillLocale&) = delete;

private:
    QLocale m_before;
};

bool checkPlan(benchmark::State& state, const vault::ImportPlan& plan) {
    if (plan.ready.size() != std::size_t(RegisterSize) || !plan.errors.isEmpty()) {
        state.SkipWithError(qPrintable(
            QStringLiteral("the file was not read whole: %1").arg(vault::PlanSummary(plan))));
        return false;
    }
    return true;
}

// The preview: the file decoded, parsed, matched and every row checked against an empty
// register, as the window "Import Dogs" does before it shows.
void ImportCsvPreview(benchmark::State& state) {
    const TillLocale till;
    testing_support::ProgramFolder folder;
    for (auto _ : state) {
        const vault::ImportPlan plan = vault::PlanImport(folder.path(), exportFile());
        state.PauseTiming();
        const bool whole = checkPlan(state, plan);
        state.ResumeTiming();
        if (!whole) {
            break;
        }
    }
}

// "Import": every row written in one transaction into an empty register, made afresh and
// planned outside the timing.
void ImportCsvWrite(benchmark::State& state) {
    const TillLocale till;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<testing_support::ProgramFolder>();
        const vault::ImportPlan plan = vault::PlanImport(folder->path(), exportFile());
        if (!checkPlan(state, plan)) {
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
        const bool stored = vault::ImportDogs(folder->path(), plan);
        state.PauseTiming();
        if (!stored) {
            state.SkipWithError("the import did not store the dogs");
        }
        folder.reset();
        state.ResumeTiming();
    }
}

// The shop's register and its last dog: the dogs ImportThousand writes come after it.
QString shop;
qint64 shopLastDog = 0;

// A field of a CSV file, quoted.
QString quoted(const QString& field) {
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// A file of ThousandRows new dogs in the export's columns, without file numbers: each a dog of
// the shop's export with a name of its own; every other one with its identity, origin and two
// health entries. round makes the microchips differ from one file to the next.
constexpr int ThousandRows = 1'000;
QByteArray thousandFile(int round) {
    const std::vector<csv::Record> rows = csv::Read(exportFile().left(1 << 20));
    const QStringList& headings = rows.front().fields;
    const auto column = [&](int field) {
        for (qsizetype c = 0; c < headings.size(); ++c) {
            if (vault::FieldOfHeading(headings[c]) == field) {
                return c;
            }
        }
        return qsizetype(-1);
    };
    QStringList lines;
    QStringList heading;
    for (const QString& h : headings) {
        heading << quoted(h);
    }
    lines << heading.join(QLatin1Char(','));
    for (int i = 0; i < ThousandRows; ++i) {
        QStringList fields = rows[std::size_t(1 + i)].fields;
        fields[column(0)] = QString();
        fields[column(1)] = QStringLiteral("Imported%1").arg(i + 1);
        if (i % 2 == 0) {
            records::DogDetails details;
            details.sex = i % 4 ? QStringLiteral("Male") : QStringLiteral("Female");
            details.born = QDate(2025, 6, 1).addDays(i % 90);
            details.colour = QStringLiteral("Black and tan");
            details.microchip = QStringLiteral("9851%1%2")
                                    .arg(round % 1000, 3, 10, QLatin1Char('0'))
                                    .arg(i, 8, 10, QLatin1Char('0'));
            details.supplier = QStringLiteral("Hill Farm Kennels");
            details.acquired = QDate(2026, 1, 20);
            details.health = {
                {QDate(2026, 1, 22), QStringLiteral("Worming"), QStringLiteral("Drontal"),
                 QStringLiteral("Ben"), QDate(2026, 4, 22), QString()},
                {QDate(2026, 2, 1), QStringLiteral("Vaccination"), QStringLiteral("Nobivac DHPPi"),
                 QStringLiteral("Dr Moss"), QDate(2027, 2, 1), QString()}};
            const QStringList cells = csv::DetailsCells(details, QDateTime());
            for (qsizetype d = 0; d < cells.size(); ++d) {
                const qsizetype c = column(vault::FirstDetailsField + int(d));
                if (c >= 0) {
                    fields[c] = cells[d];
                }
            }
        }
        for (QString& field : fields) {
            field = quoted(field);
        }
        lines << fields.join(QLatin1Char(','));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// "Import" of ThousandRows new dogs, half of them with their details, into the shop's register
// of RegisterSize dogs: the rows written in one transaction with their details, history and
// search rows. The file is read and checked against the register (the preview) outside the
// timing, and the dogs are removed again after each run.
void ImportThousand(benchmark::State& state) {
    const TillLocale till;
    TripCount trips(state);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const vault::ImportPlan plan = vault::PlanImport(shop, thousandFile(++round));
        if (plan.ready.size() != std::size_t(ThousandRows) || !plan.errors.isEmpty()) {
            state.SkipWithError(qPrintable(
                QStringLiteral("the file was not read whole: %1").arg(vault::PlanSummary(plan))));
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
        trips.begin();
        const bool stored = vault::ImportDogs(shop, plan);
        trips.end();
        state.PauseTiming();
        if (!stored) {
            state.SkipWithError("the import did not store the dogs");
        }
        ForgetDogsAfter(store::RegisterPath(shop), shopLastDog);
        state.ResumeTiming();
    }
}

} // namespace

void RegisterImportBenchmarks(const QString& shopFolder, qint64 lastFileNumber) {
    shop = shopFolder;
    shopLastDog = lastFileNumber;
    QBuffer buffer(&exportFile());
    buffer.open(QIODevice::WriteOnly);
    vault::WriteDogs(shopFolder, buffer, QStringLiteral("the benchmark's file"));
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("ImportCsvPreview", ImportCsvPreview)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("ImportCsvWrite", ImportCsvWrite)
        ->Unit(ms)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("ImportThousand", ImportThousand)->Unit(ms)->UseRealTime();
}

} // namespace bench
