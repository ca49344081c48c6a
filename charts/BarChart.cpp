/*
 * Finds the bar chart's drawing code in the ziduvo_barchart library on first use and works out
 * round axis scales for it. The library is searched for and resolved only once per process, and
 * the result is cached by module(). BarChart's constructor then makes either the library's chart
 * view or a label with the load error. When it makes the label it leaves m_show null, so Show does
 * nothing. NiceScale turns a raw low..high range into the axis that Show passes on.
 */
#include "charts/BarChart.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>

namespace charts {

namespace {

// Both pointers are set together or both are null; failure is filled only when no folder gave both
// entries.
struct Module {
    ZiduvoMakeBarChart make = nullptr;
    ZiduvoShowBars show = nullptr;
    QString failure;
};

// Loads the module once: beside the program as it is installed (its library folder seen from
// the program's folder), else from the build folder, where the tests and benchmarks find it.
const Module& module() {
    // A function-local static is initialised once, so a failed load is not tried again later in
    // the process.
    static const Module loaded = [] {
        Module m;
        const QStringList folders{QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral(ZIDUVO_MODULE_FOLDER)),
                                  QStringLiteral(ZIDUVO_BUILD_MODULE_FOLDER)};
        QStringList failures;
        for (const QString& folder : folders) {
            QLibrary library(QDir(folder).filePath(QStringLiteral("ziduvo_barchart")));
            if (!library.load()) {
                failures << library.errorString();
                continue;
            }
            m.make = reinterpret_cast<ZiduvoMakeBarChart>(library.resolve("ziduvo_make_bar_chart"));
            m.show = reinterpret_cast<ZiduvoShowBars>(library.resolve("ziduvo_show_bars"));
            if (m.make && m.show) {
                return m;
            }
            failures << library.errorString();
            // Drops a half-resolved entry so that one folder's single symbol never mixes with
            // another folder's.
            m = Module();
        }
        // With every folder failed, the installed folder's error is the one the label shows.
        m.failure = failures.value(0);
        return m;
    }();
    return loaded;
}

} // namespace

BarChart::BarChart(QWidget* parent) {
    const Module& m = module();
    if (m.make) {
        m_view = m.make(parent);
        m_show = m.show;
        return;
    }
    m_view = new QLabel(
        QCoreApplication::translate("charts", "The chart cannot be shown: %1").arg(m.failure),
        parent);
    static_cast<QLabel*>(m_view)->setWordWrap(true);
}

// Example: 0..37 with six steps gives rough 6.17 and power 1. Steps 1, 2 and 5 need 37, 19 and 8
// steps, so step 10 wins with 0..40 in four steps. When even ten times is too many, that last
// scale is kept.
Scale NiceScale(double low, double high, int mostSteps) {
    // The negated test also catches NaN, and an empty or reversed range becomes one unit wide.
    if (!(high > low)) {
        high = low + 1;
    }
    // Clamping keeps a zero or negative mostSteps from dividing by zero.
    const double rough = (high - low) / std::max(1, mostSteps);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    Scale scale;
    for (const double times : {1.0, 2.0, 5.0, 10.0}) {
        scale.step = times * power;
        // A little allowance, so that 0.3 / 0.1 counts as 3 steps and not 4.
        scale.low = std::floor(low / scale.step + 1e-9) * scale.step;
        scale.high = std::ceil(high / scale.step - 1e-9) * scale.step;
        if (scale.ticks() - 1 <= mostSteps) {
            break;
        }
    }
    return scale;
}

// The axis always uses NiceScale's default of at most six steps.
void BarChart::Show(const Bars& bars) const {
    if (m_show) {
        m_show(m_view, bars, NiceScale(bars.low, bars.high));
    }
}

} // namespace charts
