#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace charts {

// One set of bars: its name in the legend and a value for each category.
struct BarSet {
    QString name;
    QList<double> values;
};

// What a bar chart shows: the categories along the bottom, the sets of bars over each, and the
// range of the amounts' axis.
struct Bars {
    QStringList categories;
    QList<BarSet> sets;
    double low = 0;
    double high = 1;
};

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
    void (*m_show)(QWidget*, const Bars&) = nullptr;
};

} // namespace charts

// The module's two entries, resolved by name.
extern "C" {
using ZiduvoMakeBarChart = QWidget* (*)(QWidget* parent);
using ZiduvoShowBars = void (*)(QWidget* view, const charts::Bars& bars);
}
