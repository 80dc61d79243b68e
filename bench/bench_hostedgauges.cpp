// One frame of a Qt Quick page of hosted gauges: 24 items of 200 x 200 in six
// columns and four rows on a 1280 x 800 page, every animated gauge mid
// animation. A frame is one animation tick of every gauge, each item's
// render of its widget (its polish step) and the items' paint. The gauges
// tick every 10 ms and a 60 Hz frame lasts 16.7 ms: a frame must stay under
// 16 ms.
#include "HostedGaugePage.h"

#include "BenchQtMain.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>


namespace {
constexpr int pageWidth = 1280;
constexpr int pageHeight = 800;
constexpr qint64 frameBudgetNs = 16'000'000;

void BM_HostedGaugeFrame(benchmark::State& state)
{
    HostedGaugePage page;
    page.startAnimations();
    std::vector<HostedGaugePage::Cell>& cells = page.cells;
    QImage screen(pageWidth, pageHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    int overBudget = 0;
    for (auto _ : state) {
        clock.start();
        for (HostedGaugePage::Cell& c : cells)
            GaugePage::tickOne(c.gauge);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        for (HostedGaugePage::Cell& c : cells) {
            c.render();
            painter.save();
            painter.translate(c.rect.topLeft());
            c.item->paint(&painter);
            painter.restore();
        }
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        overBudget += clock.nsecsElapsed() > frameBudgetNs;
    }
    state.counters["items"] = double(cells.size());
    // Frames that missed 16 ms; 0 is the aim.
    state.counters["over_16ms"] = overBudget;
}
} // namespace

BENCHMARK(BM_HostedGaugeFrame)->Unit(benchmark::kMillisecond);

// Offscreen: the page is painted into an image, no window is shown.
const bool offscreenPlatform = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

KORVANE_BENCHMARK_QAPPLICATION_MAIN()
