#pragma once

// The timing of "Dog Details" (bench/Details.cpp): opening the dialog of a dog with its further
// photographs and a long history.

#include <QString>
#include <benchmark/benchmark.h>

class Form1;

namespace bench {

void RegisterDetailsBenchmarks(Form1& form, const QString& registerPath, qint64 fileNumber);

} // namespace bench
