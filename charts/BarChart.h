#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

class QWidget;

namespace charts {

// One set of bars: its name in the legend and a value for each category.
struct BarSet {
    QString name;
    QList<double> values;
};

// What a bar chart shows: the categories along the bottom (under a title, when given), the sets
// of bars over each, and the range of the amounts the axis must cover. The axis is drawn from
// NiceScale's low to its high, a tick at each of its steps.
struct Bars {
    QStringList categories;
    QList<BarSet> sets;
    double low = 0;
    double high = 1;
    QString categoriesTitle;
};

// An axis's round scale: from low to high in steps of step, where step is 1, 2 or 5 times a
// power of ten and low and high are whole multiples of it.
struct Scale {
    double low = 0;
    double high = 1;
    double step = 1;
    // The ticks from low to high, both ends included.
    int ticks() const { return int(std::lround((high - low) / step)) + 1; }
    // The decimals a tick's label needs.
    int decimals() const { return std::max(0, int(-std::floor(std::log10(step) + 1e-9))); }
};

// The round scale covering low..high (0..1 when they are the same) in at most mostSteps steps.
Scale NiceScale(double low, double high, int mostSteps = 6);

// A bar chart drawn by Qt Charts. Qt Charts and the OpenGL libraries it needs are a good part
// of what a process loads before it can start, and only a report draws a chart, so the chart
// lives in a module of its own (ziduvo_barchart) that is loaded the first time a chart is
// made, not when the program starts.
class BarChart {
public:
    // Makes the chart's view as a child of parent, loading the module if it is not loaded yet.
    // When it cannot be loaded, the view is a label that says why and Show does nothing.
    explicit BarChart(QWidget* parent);

    QWidget* view() const { return m_view; }
    // Whether the module was loaded and the view is a chart.
    bool drawn() const { return m_show != nullptr; }
    void Show(const Bars& bars) const;

private:
    QWidget* m_view = nullptr;
    void (*m_show)(QWidget*, const Bars&, const Scale&) = nullptr;
};

} // namespace charts

// The module's two entries, resolved by name.
extern "C" {
using ZiduvoMakeBarChart = QWidget* (*)(QWidget* parent);
using ZiduvoShowBars = void (*)(QWidget* view, const charts::Bars& bars,
                                const charts::Scale& scale);
}
