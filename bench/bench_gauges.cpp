// One repaint of a full dashboard: 24 round gauges of 200 x 200 in six
// columns and four rows on a 1280 x 800 page (the screen size the project
// tests with), every animated one mid-animation: the first round gauges, and
// the knobs page of dials, knobs, network, panel, percent, attitude,
// progress, simple and speed gauges (the speed gauges with their number
// displays), and one of each of the 24 kinds (the weather gauge with both
// rings animating and its recoloured icon). All animated gauges repaint together at each animation tick,
// and a 60 Hz frame lasts 16.7 ms: one repaint of a page must stay under
// 16 ms.
#include "GaugePage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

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
} // namespace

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
