// One repaint of a 1280 x 800 control panel: every ruler twice at its size
// hint over the range 0 to 10000 with a short step of 1 (the most ticks the
// one-tick-per-pixel cap lets through), and every painted control at
// 300 x 50. A 60 Hz frame lasts 16.7 ms: one repaint of the panel must stay
// under 16 ms.
#include "RulerPage.h"
#include "RulerScale.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {
constexpr qint64 frameBudgetNs = 16'000'000;
constexpr double wideRange = 10000;
constexpr int smallestStep = 1;

// One repaint of the screen per iteration; returns how many missed the
// frame.
template <class Paint>
int timedRepaints(benchmark::State& state, QImage& screen, Paint paint)
{
    QElapsedTimer clock;
    int overBudget = 0;
    for (auto _ : state) {
        clock.start();
        screen.fill(Qt::white);
        QPainter painter(&screen);
        paint(painter);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        overBudget += clock.nsecsElapsed() > frameBudgetNs;
    }
    return overBudget;
}

void BM_ControlPanelRepaint(benchmark::State& state)
{
    RulerPage panel(wideRange, smallestStep);
    QImage screen(RulerPage::pageWidth, RulerPage::pageHeight, QImage::Format_ARGB32_Premultiplied);
    const int overBudget = timedRepaints(state, screen, [&](QPainter& painter) {
        panel.page->render(&painter);
        panel.paintItems(painter);
    });
    state.counters["controls"] = double(panel.rulers.size() + panel.items.size());
    // Repaints that missed the frame; 0 is the aim.
    state.counters["over_16ms"] = overBudget;
}

// One ruler of the panel alone, to see which share of the frame each takes.
void BM_RulerRepaint(benchmark::State& state)
{
    RulerPage panel(wideRange, smallestStep);
    QWidget* ruler = panel.rulers.at(std::size_t(state.range(0)));
    state.SetLabel(ruler->metaObject()->className());
    QImage screen(ruler->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter painter(&screen);
        ruler->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

// The scale ruler at 300 x 300 with the most ticks it draws: any major step,
// minor count and range give at most one tick per pixel of its arc (major 1
// with 10000 minor ticks over 0 to 1000, or major 1 over 0 to 10^9, drew
// ten million lines before, half a minute a paint).
void BM_ScaleRulerLargestTicks(benchmark::State& state)
{
    RulerScale ruler;
    ruler.resize(300, 300);
    ruler.setRange(0, int(state.range(0)));
    ruler.setScaleMajor(int(state.range(1)));
    ruler.setScaleMinor(int(state.range(2)));
    QImage screen(ruler.size(), QImage::Format_ARGB32_Premultiplied);
    state.counters["over_16ms"] = timedRepaints(state, screen, [&](QPainter& painter) { ruler.render(&painter); });
}
} // namespace

BENCHMARK(BM_ControlPanelRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleRulerLargestTicks)
        ->Args({1000, 1, 10000})
        ->Args({1000000000, 1, 1})
        ->Args({1000, 1, 1})
        ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulerRepaint)->DenseRange(0, 13, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
