// The module ziduvo_barchart: the bar chart of charts/BarChart.h, drawn by Qt Charts.
#include "charts/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

// Returns the view as a plain QWidget holding a fresh, empty chart; ziduvo_show_bars later casts
// it back.
extern "C" Q_DECL_EXPORT QWidget* ziduvo_make_bar_chart(QWidget* parent) {
    return new QChartView(new QChart, parent);
}

// The view must come from ziduvo_make_bar_chart, since it is cast without a check. Each call
// replaces the earlier series and axes, so showing twice redraws instead of stacking.
extern "C" Q_DECL_EXPORT void ziduvo_show_bars(QWidget* view, const charts::Bars& bars,
                                               const charts::Scale& scale) {
    QChart* chart = static_cast<QChartView*>(view)->chart();
    // The amounts' labels in the locale's form, as the tables write them.
    chart->setLocalizeNumbers(true);
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // removeAxis hands the axis back to the caller, so it is deleted here.
        chart->removeAxis(axis);
        delete axis;
    }
    auto* series = new QBarSeries;
    for (const charts::BarSet& set : bars.sets) {
        auto* bar = new QBarSet(set.name);
        bar->append(set.values);
        series->append(bar);
    }
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(bars.categories);
    categories->setTitleText(bars.categoriesTitle);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* amounts = new QValueAxis;
    amounts->setRange(scale.low, scale.high);
    // The tick count and decimals follow the scale, so a tick falls on each step; a step of 0.5
    // gives "%.1f".
    amounts->setTickCount(scale.ticks());
    amounts->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals()));
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
}
