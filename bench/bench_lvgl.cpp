// A full refresh of the simulator's 800 x 480 LVGL display: 48 flushes of
// ten lines, RGB565 widened into the display item's image, and the one
// repaint of the item. It must fit one 60 Hz frame (16 ms), so that a drag
// over the simulator is followed without lag and the 10 ms clock, whose
// sixth step runs the refresh, never falls behind.
#include "O_OLvgl.h"
#include "O_OLvglPaintedItem.h"
#include "O_OLvglPort.h"
#include "O_OLvglSimulator.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>

namespace {

int flushes = 0;

void countingFlush(lv_disp_drv_t* driver, const lv_area_t* area, lv_color_t* pixels)
{
    ++flushes;
    disp_flush(driver, area, pixels);
}

// The sixth step of the clock, which runs LVGL's handler 60 ms after the
// last, with the whole display to draw again.
void fullRefresh()
{
    lv_disp_invalidate(lv_disp);
    lv_tick_inc(50);
    cnt = 5;
    lv_integr_timer();
}

void BM_LvglFullRefresh(benchmark::State& state)
{
    O_OLvgl::instance();
    O_OLvglSimulator window;
    QFile file(QStringLiteral(LVGL_FIXTURES "/twoPages.json"));
    if (!file.open(QIODevice::ReadOnly) || !O_OLvglSimulator::simulate(QString::fromUtf8(file.readAll()))) {
        state.SkipWithError("the screen description could not be read");
        return;
    }
    O_OLvglPaintedItem* item = window.displayItem();
    item->setSize(QSizeF(lvglMainWidth, lvglMainHeight));
    disp_drv.flush_cb = countingFlush;
    QImage target(lvglMainWidth, lvglMainHeight, QImage::Format_ARGB32_Premultiplied);
    fullRefresh(); // glyphs rasterised once, outside the measurement
    flushes = 0;
    for (auto _ : state) {
        fullRefresh();
        QPainter painter(&target);
        item->paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["flushes per refresh"] = double(flushes) / double(state.iterations());
    disp_drv.flush_cb = disp_flush;
}

} // namespace

BENCHMARK(BM_LvglFullRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
