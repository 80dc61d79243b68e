#pragma once

// Pointer moves of a drag that is under way, timed one by one: each move goes
// one pixel down and one pixel to the side, back and forth, so a follower of
// the dragged item must go down by one pixel per move.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <QWindow>

#include <algorithm>

struct PointerDragTiming
{
    double totalMs = 0;
    double worstMs = 0;
};

// Runs the benchmark's iterations from `at` (updated to the last point);
// false when `follower` did not follow every move.
inline bool timePointerDrag(benchmark::State& state, QWindow* window, QPoint& at, QQuickItem* follower,
                            PointerDragTiming* timing)
{
    const double followerY = follower->y();
    int step = 1;
    for (auto _ : state) {
        at += QPoint(step, 1);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseMove(window, at);
        const double ms = timer.nsecsElapsed() / 1e6;
        timing->totalMs += ms;
        timing->worstMs = std::max(timing->worstMs, ms);
        step = -step;
    }
    return follower->y() - followerY == state.iterations();
}
