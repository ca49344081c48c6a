#include "charts/BarChart.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>

namespace charts {

namespace {

struct Module {
    ZiduvoMakeBarChart make = nullptr;
    ZiduvoShowBars show = nullptr;
    QString failure;
};

// Loads the module once: beside the program as it is installed (its library folder seen from
// the program's folder), else from the build folder, where the tests and benchmarks find it.
const Module& module() {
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
            m = Module();
        }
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

void BarChart::Show(const Bars& bars) const {
    if (m_show) {
        m_show(m_view, bars);
    }
}

} // namespace charts
