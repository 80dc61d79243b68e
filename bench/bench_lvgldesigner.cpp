// Dragging 50 selected widgets in the LVGL designer: one frame dragged with
// real mouse events in the designer's window. Each pointer move runs the
// dragged frame, the 49 followers' frames and their items and the selection
// signal; every single move must fit in one 60 Hz frame (16 ms) so the
// selection keeps up with the pointer.
#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglEngine.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QStringList>
#include <QTest>

namespace {
constexpr double frameMs = 16.0;
constexpr int widgets = 50;

// The designer with 50 image buttons in a grid, all selected by the paste.
O_OLvglDesigner* designer()
{
    static O_OLvglDesigner* window = nullptr;
    if (window)
        return window;
    window = O_OLvglDesigner::instance();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return window;
    QStringList list;
    for (int i = 0; i < widgets; ++i)
        list << QStringLiteral(R"({"h":40,"id":"","w":50,"x":%1,"y":%2,"z":0})").arg((i % 10) * 60).arg((i / 10) * 50);
    const QString text = QStringLiteral(R"({"ImageButton":[%1]})").arg(list.join(QLatin1Char(',')));
    window->engine->pasteWithJson(short(10), short(10), text.toUtf8());
    return window;
}

void BM_LvglGroupDragMove(benchmark::State& state)
{
    O_OLvglDesigner* window = designer();
    O_OLvglEngine* engine = window->engine;
    if (engine->selection.size() != widgets) {
        state.SkipWithError("the paste did not select all widgets");
        return;
    }
    QQuickItem* frame = engine->selection.first()->dragBorder;
    const QPoint start = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start + QPoint(1, 0);
    // The first move only starts the body's drag.
    QTest::mouseMove(window, at);
    QQuickItem* last = engine->selection.last()->item;
    const double lastY = last->y();
    double worst = 0;
    double total = 0;
    int sideways = 1;
    for (auto _ : state) {
        at += QPoint(sideways, 1);
        sideways = -sideways;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(window, at);
        const double ms = clock.nsecsElapsed() / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    const bool followed = last->y() - lastY == state.iterations();
    engine->undo();
    state.counters["widgets"] = widgets;
    state.counters["mean_ms"] = state.iterations() ? total / state.iterations() : 0;
    state.counters["worst_ms"] = worst;
    state.counters["budget_ms"] = frameMs;
    if (!followed)
        state.SkipWithError("the selected widgets did not follow the dragged frame");
    else if (worst > frameMs)
        state.SkipWithError("a pointer move of 50 selected widgets took longer than one frame at 60 Hz");
}
} // namespace

BENCHMARK(BM_LvglGroupDragMove)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    O_OLvgl::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
