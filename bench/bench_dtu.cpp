// Drag-selecting across the DTU auto-update table of 5,000 rows, with the
// pointer running past the bottom edge so the view scrolls: every pointer
// move, with the repaint it causes, must fit one 60 Hz frame (16 ms), or an
// operator's sweep lags behind the hand.

#include "DTUAutoUpdateTable.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"
#include "QmlRegisterType.h"
#include "StartUp.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// Fills a table with rows, then replays a pointer sweep three times by sending synthetic mouse
// events to the window: a press near the top, 120 moves and a release. Each move is timed together
// with one round of event processing, and the slowest one of the whole run decides whether the
// benchmark ends in an error. Setup happens once, before the timed loop, so the sweeps share one
// window, table and model.
constexpr int tableRows = 5000;
constexpr double frameMs = 16.0;

void send(QQuickWindow& window, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    // Delivery is synchronous, so the handlers have run when this returns and a caller's timer
    // includes them. A move names no button of its own but keeps the left one in `buttons`, which
    // is what makes it a drag.
    QMouseEvent event(type, at, at, window.mapToGlobal(at.toPoint()), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

void BM_DragSelectWithEdgeScroll(benchmark::State& state)
{
    QQuickWindow window;
    window.resize(1000, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    auto* table = new DTUAutoUpdateTable(window.contentItem());
    table->setSize(window.size());
    O_OTableBaseModel* model = table->model;
    model->setColumnCount(3);
    model->setRowCount(tableRows);
    for (int row = 0; row < tableRows; ++row) {
        // Row 42 gets 860000000000042: the prefix, then the number zero-padded to 13 digits.
        model->setItemText(row, 0, QStringLiteral("86%1").arg(row, 13, 10, QLatin1Char('0')));
        model->setItemText(row, 1, QStringLiteral("update %1").arg(row));
        model->setItemText(row, 2, QStringLiteral("v1.0"));
    }
    if (!QTest::qWaitFor([table] { return table->mainView->itemAtCell(0, 1) != nullptr; }, 5000)) {
        state.SkipWithError("the table showed no rows");
        return;
    }
    O_OTableView* view = table->mainView;
    // The events go to the window, so both points are converted from view to scene coordinates.
    const QPointF top = view->mapToScene(QPointF(view->width() / 2, 15));
    const QPointF below = view->mapToScene(QPointF(view->width() / 2, view->height() + 20));

    double worstMs = 0;
    long moves = 0;
    for (auto _ : state) {
        // A flick left over from the previous sweep could move the content away from the top
        // again.
        view->cancelFlick();
        view->setContentY(0);
        QCoreApplication::processEvents();
        send(window, QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
        // Down the view, then held past its bottom edge while it scrolls.
        for (int step = 0; step < 120; ++step) {
            // In a view 600 high, step 19 lies 570 below the start, at 585 and still inside; steps
            // 20 to 119 repeat one point 20 past the edge.
            const QPointF at = step < 20 ? QPointF(top.x(), top.y() + step * view->height() / 20) : below;
            QElapsedTimer timer;
            timer.start();
            send(window, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (ms > frameMs)
                std::fprintf(stderr, "slow move %d: %.2f ms, content y %.0f\n", step, ms, view->contentY());
            worstMs = std::max(worstMs, ms);
            ++moves;
            // The hand moves once a frame; the flick runs in between.
            state.PauseTiming();
            QTest::qWait(16);
            state.ResumeTiming();
        }
        send(window, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    state.counters["worst_move_ms"] = worstMs;
    state.counters["moves"] = double(moves);
    state.counters["selected_rows"] = double(model->itemSelectionModel->selectedRows().size());
    std::fprintf(stderr, "worst pointer move %.2f ms over %ld moves, %d rows selected\n", worstMs, moves,
                 model->itemSelectionModel->selectedRows().size());
    // One slow move among the 360 is enough to fail the run; an average would hide it.
    if (worstMs > frameMs)
        state.SkipWithError("a pointer move took longer than one 60 Hz frame");
    delete table;
}
BENCHMARK(BM_DragSelectWithEdgeScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    myQmlRegisterType();
    installTranslator(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
