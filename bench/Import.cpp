#include "Import.h"

#include "LargeRegister.h"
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

} // namespace

void RegisterImportBenchmarks(const QString& shopFolder) {
    QBuffer buffer(&exportFile());
    buffer.open(QIODevice::WriteOnly);
    vault::WriteDogs(shopFolder, buffer, QStringLiteral("the benchmark's file"));
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("ImportCsvPreview", ImportCsvPreview)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("ImportCsvWrite", ImportCsvWrite)
        ->Unit(ms)
        ->UseRealTime()
        ->Iterations(3);
}

} // namespace bench
