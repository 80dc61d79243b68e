#pragma once
// Real mouse gestures on a designer's window, shared by the designers' tests.

#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qdnd_p.h>

// Presses at `start`, moves by `by` and releases. The first move of one pixel
// only starts a mouse area's drag (its threshold), so the whole gesture ends
// one pixel right of `start + by`.
inline void dragBy(QWindow* window, QPoint start, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(window, Qt::LeftButton, modifiers, start);
    QTest::mouseMove(window, start + QPoint(1, 0));
    QTest::mouseMove(window, start + QPoint(1, 0) + by / 2);
    QTest::mouseMove(window, start + QPoint(1, 0) + by);
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, start + QPoint(1, 0) + by);
}

// A platform drag from `from` to `to`, both in window coordinates. The drag
// runs its own loop from the press until the release, so the pointer's way is
// walked from inside it; returns whether the walk ran to its release.
// `startsOnMove`: the drag starts when a mouse area's own drag turns active
// on the first moves, so those are made before the walk, not inside it.
inline bool platformDrag(QWindow* window, QPoint from, QPoint to, bool startsOnMove = false)
{
    bool walked = false;
    // The walk starts once the drag runs (its loop is where the timer fires)
    // and each step goes on once the moves it made have been handled.
    QTimer walk;
    QObject::connect(&walk, &QTimer::timeout, window, [&] {
        if (!QDragManager::self()->object())
            return;
        walk.stop();
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window, from + (to - from) * step / 10);
            QCoreApplication::processEvents();
        }
        QTest::mouseMove(window, to);
        QCoreApplication::processEvents();
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        walked = true;
    });
    walk.start(5);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    if (startsOnMove) {
        // The first move only marks where the mouse area's drag starts from.
        QTest::mouseMove(window, from + QPoint(2, 0));
        QTest::mouseMove(window, from + QPoint(4, 0));
    }
    return QTest::qWaitFor([&] { return walked; });
}
