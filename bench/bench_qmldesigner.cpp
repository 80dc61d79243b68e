// Dragging a group in the QML designer: 50 selected items, one frame dragged
// with real mouse events in the designer's window. Each pointer move runs the
// frame, the 49 followers' frames and items and the property table; it must
// fit in one frame at 60 Hz (16 ms) so the selection never lags behind the
// pointer. The release, with the macro it pushes, has the same budget. The
// parser writes a debug line per line it reads: run with 2>/dev/null.
#include "BenchPointerDrag.h"
#include "BenchQuickMain.h"
#include "O_OQmlData.h"
#include "O_OQmlDesigner.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlEngine.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {
constexpr double frameBudgetMs = 16.0;
constexpr int itemCount = 50;

struct Group
{
    std::unique_ptr<O_OQmlDesigner> window;
    O_OQmlEngine* engine = nullptr;
    QPoint handle;
    bool shown = false;
};

// The designer with 50 rectangles in a grid, all selected.
Group& group()
{
    static Group made;
    if (made.window)
        return made;
    made.window = std::make_unique<O_OQmlDesigner>();
    made.engine = made.window->engine;
    made.window->show();
    made.shown = QTest::qWaitForWindowExposed(made.window.get());
    QJsonArray texts;
    for (int i = 0; i < itemCount; ++i) {
        texts.append(QStringLiteral("import QtQuick 2.15\nRectangle {\nx: %1\ny: %2\nwidth: 40\nheight: 30\n"
                                    "color: 'steelblue'\n}\n")
                         .arg((i % 10) * 60)
                         .arg((i / 10) * 50));
    }
    made.engine->pasteWithJson(short(20), short(20), QJsonDocument(texts).toJson());
    made.engine->clearSelect();
    made.engine->selectedAll();
    QQuickItem* frame = made.engine->selectedDatas.first()->dragBorder;
    made.handle = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
    return made;
}

void report(benchmark::State& state, double totalMs, double worstMs, const char* error)
{
    const double meanMs = state.iterations() ? totalMs / state.iterations() : 0;
    state.counters["items"] = itemCount;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = frameBudgetMs;
    if (meanMs > frameBudgetMs)
        state.SkipWithError(error);
}

void BM_GroupDragMove(benchmark::State& state)
{
    Group& g = group();
    if (!g.shown) {
        state.SkipWithError("the designer's window was not shown");
        return;
    }
    QTest::mousePress(g.window.get(), Qt::LeftButton, Qt::NoModifier, g.handle);
    // The first move starts the body's drag.
    QPoint at = g.handle + QPoint(1, 0);
    QTest::mouseMove(g.window.get(), at);
    QQuickItem* follower = g.engine->selectedDatas.last()->item;
    PointerDragTiming timing;
    if (!timePointerDrag(state, g.window.get(), at, follower, &timing))
        state.SkipWithError("the followers did not follow the dragged frame");
    QTest::mouseRelease(g.window.get(), Qt::LeftButton, Qt::NoModifier, at);
    g.engine->undo();
    report(state, timing.totalMs, timing.worstMs, "a pointer move of 50 selected items takes longer than one frame at 60 Hz");
}

void BM_GroupDragRelease(benchmark::State& state)
{
    Group& g = group();
    if (!g.shown) {
        state.SkipWithError("the designer's window was not shown");
        return;
    }
    double totalMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint start = g.engine->selectedDatas.first()->dragBorder->mapToScene(QPointF(20, 15)).toPoint();
        QTest::mousePress(g.window.get(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(g.window.get(), start + QPoint(1, 0));
        QTest::mouseMove(g.window.get(), start + QPoint(4, 3));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseRelease(g.window.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(4, 3));
        const double ms = timer.nsecsElapsed() / 1e6;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    state.counters["macros"] = g.engine->undoStack->count();
    report(state, totalMs, worstMs, "the release of 50 selected items takes longer than one frame at 60 Hz");
}
} // namespace

BENCHMARK(BM_GroupDragMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_GroupDragRelease)->Unit(benchmark::kMillisecond)->Iterations(50);

KORVANE_BENCH_QUICK_MAIN()
