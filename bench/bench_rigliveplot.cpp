// One live channel chart of the rig holding the trim limit of 4,194,304
// points in its current curve (about 34 hours at the throttle's 34 samples
// a second): adding a sample, then the replot timer's step and the item's
// paint. The 16 charts of a zone page share each 250 ms tick on the GUI
// thread, so one chart's share must stay under 15 ms.

#include "BenchQtMain.h"

#include "XM_RIG_CustomPlot.h"

#include <QImage>
#include <QPainter>
#include <QtMath>
#include <qcustomplot.h>

namespace {

constexpr int sampleGapMs = 30;

void addAndReplotAtTheLimit(benchmark::State& state)
{
    XM_RIG_CustomPlot chart;
    chart.setSize(QSizeF(315, 250));
    QDateTime now = QDateTime::currentDateTime();
    qint64 elapsed = 0;
    chart.clock = [&now] { return now; };
    chart.monotonicMs = [&elapsed] { return elapsed; };

    const int n = XM_RIG_CustomPlot::pointLimit;
    QVector<double> keys(n), values(n);
    const double start = now.addMSecs(-qint64(n) * sampleGapMs).toMSecsSinceEpoch() / 1000.0;
    for (int i = 0; i < n; ++i) {
        keys[i] = start + i * (sampleGapMs / 1000.0);
        values[i] = 1500 + 300 * qSin(i / 500.0);
    }
    chart.customPlot->graph(0)->setData(keys, values, true);
    chart.setCurrentValue(1500);
    chart.replotStep();
    QImage canvas(chart.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        elapsed += sampleGapMs;
        now = now.addMSecs(sampleGapMs);
        chart.setCurrentValue(1500 + 300 * qSin(++i / 500.0));
        chart.replotStep();
        QPainter painter(&canvas);
        chart.paint(&painter);
    }
    state.counters["points"] = chart.customPlot->graph(0)->dataCount();
}

} // namespace

BENCHMARK(addAndReplotAtTheLimit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

KORVANE_BENCHMARK_QAPPLICATION_MAIN()
