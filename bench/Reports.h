#pragma once

// The timings of the Reports menu (bench/Reports.cpp), registered after all others: the sales
// they add to the register are made only when one of them runs.

#include <QString>
#include <benchmark/benchmark.h>

class Form1;

namespace bench {

void RegisterReportBenchmarks(Form1& form, const QString& registerPath);

} // namespace bench
