// One repaint of a full dashboard: 24 round gauges of 200 x 200 in six
// columns and four rows on a 1280 x 800 page (the screen size the project
// tests with), every animated one mid-animation: the first round gauges, and
// the knobs page of dials, knobs, network, panel, percent, attitude,
// progress, simple and speed gauges (the speed gauges with their number
// displays), and one of each of the 24 kinds (the weather gauge with both
// rings animating and its recoloured icon). All animated gauges repaint together at each animation tick,
// and a 60 Hz frame lasts 16.7 ms: one repaint of a page must stay under
// 16 ms. So must one gauge whose scale holds the most ticks its setters
// allow (one per pixel of the scale) at the size a dashboard cell gives it,
// its own logical size; at a full 800-pixel window the figure is shown for
// comparison (each scale number is then drawn four times larger).
#include "GaugeArc.h"
#include "GaugeCar.h"
#include "GaugeCircle.h"
#include "GaugeColor.h"
#include "GaugeDial.h"
#include "GaugeNet.h"
#include "GaugePage.h"
#include "GaugePanel.h"
#include "GaugePercent.h"
#include "GaugeRange.h"
#include "GaugeSimple.h"
#include "GaugeSpeed.h"
#include "GaugeValue.h"
#include "GaugeWatch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {
constexpr int pageWidth = 1280;
constexpr int pageHeight = 800;
constexpr qint64 frameBudgetNs = 16'000'000;

using PageMaker = std::unique_ptr<GaugePage> (*)();

std::unique_ptr<GaugePage> firstRound()
{
    return std::make_unique<GaugePage>();
}

std::unique_ptr<GaugePage> knobs()
{
    return std::make_unique<GaugePage>(GaugePage::Knobs{});
}

std::unique_ptr<GaugePage> allKinds()
{
    return std::make_unique<GaugePage>(GaugePage::AllKinds{});
}

void BM_DashboardRepaint(benchmark::State& state, PageMaker make)
{
    const std::unique_ptr<GaugePage> page = make();
    GaugePage& dashboard = *page;
    dashboard.startAnimations();
    for (int i = 0; i < 5; ++i)
        dashboard.tick();
    QImage screen(pageWidth, pageHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    int overBudget = 0;
    for (auto _ : state) {
        // One animation tick of every gauge, then the whole page's paint.
        clock.start();
        dashboard.tick();
        screen.fill(Qt::white);
        QPainter painter(&screen);
        dashboard.page->render(&painter);
        dashboard.paintItems(painter);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        overBudget += clock.nsecsElapsed() > frameBudgetNs;
    }
    state.counters["gauges"] = double(dashboard.gauges.size() + dashboard.items.size());
    // Repaints that missed the frame; 0 is the aim.
    state.counters["over_16ms"] = overBudget;
}

// One gauge of the page alone, to see which share of the frame each takes.
void BM_GaugeRepaint(benchmark::State& state, PageMaker make)
{
    const std::unique_ptr<GaugePage> page = make();
    GaugePage& dashboard = *page;
    dashboard.startAnimations();
    QWidget* gauge = dashboard.gauges.at(std::size_t(state.range(0)));
    state.SetLabel(gauge->metaObject()->className());
    QImage screen(GaugePage::cell, GaugePage::cell, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        dashboard.tick();
        screen.fill(Qt::white);
        QPainter painter(&screen);
        gauge->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
// GaugeRange has major ticks only.
template <class Gauge>
auto setMinor(Gauge& gauge, int minor, int) -> decltype(gauge.setScaleMinor(minor), void())
{
    gauge.setScaleMinor(minor);
}
template <class Gauge>
void setMinor(Gauge&, int, long)
{
}

// The most ticks the setters take: all of them major (one text each), or
// ten minor ones to each major one.
template <class Gauge>
void BM_MostTicksRepaint(benchmark::State& state)
{
    const int side = int(state.range(0));
    const bool allMajor = state.range(1) != 0;
    Gauge gauge;
    gauge.resize(side, side);
    // Asked beyond the bound first: the setters must refuse that.
    setMinor(gauge, 1, 0);
    gauge.setScaleMajor(GaugeSetter::maxScaleTicks + 1);
    if (allMajor) {
        gauge.setScaleMajor(GaugeSetter::maxScaleTicks);
    } else {
        gauge.setScaleMajor(GaugeSetter::maxScaleTicks / 10);
        setMinor(gauge, 10, 0);
    }
    QImage screen(side, side, QImage::Format_ARGB32_Premultiplied);
    qint64 worstNs = 0;
    qint64 totalNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        screen.fill(Qt::white);
        QPainter painter(&screen);
        gauge.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        const qint64 ns = clock.nsecsElapsed();
        worstNs = std::max(worstNs, ns);
        totalNs += ns;
    }
    state.SetLabel(gauge.metaObject()->className());
    state.counters["major"] = gauge.property("scaleMajor").toDouble();
    state.counters["minor"] = gauge.property("scaleMinor").toDouble();
    state.counters["worst_ms"] = worstNs / 1e6;
    if (side == GaugePage::cell && state.iterations() && totalNs / state.iterations() > frameBudgetNs)
        state.SkipWithError("one paint at the most ticks misses the 16 ms frame");
}
} // namespace

#define MOST_TICKS(Gauge)                                                                                    \
    BENCHMARK_TEMPLATE(BM_MostTicksRepaint, Gauge)                                                           \
        ->ArgsProduct({{GaugePage::cell, 800}, {1, 0}})                                                      \
        ->Unit(benchmark::kMillisecond)
MOST_TICKS(GaugeArc);
MOST_TICKS(GaugeCar);
MOST_TICKS(GaugeCircle);
MOST_TICKS(GaugeColor);
MOST_TICKS(GaugeDial);
MOST_TICKS(GaugeNet);
MOST_TICKS(GaugePanel);
MOST_TICKS(GaugePercent);
MOST_TICKS(GaugeRange);
MOST_TICKS(GaugeSimple);
MOST_TICKS(GaugeSpeed);
MOST_TICKS(GaugeWatch);

BENCHMARK_CAPTURE(BM_DashboardRepaint, first_round, firstRound)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DashboardRepaint, knobs, knobs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DashboardRepaint, all_kinds, allKinds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GaugeRepaint, first_round, firstRound)->DenseRange(0, 21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GaugeRepaint, knobs, knobs)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GaugeRepaint, all_kinds, allKinds)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
