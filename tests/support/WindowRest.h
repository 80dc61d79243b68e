#pragma once
// A window at rest: nothing waits for its polish pass, every changed item
// has gone to the scene graph in a drawn frame, and no animation of this
// thread runs. A grab taken then shows what the user sees, as soon as there
// is something to see, instead of after a guessed pause.

#include "EventWait.h"

#include <QQuickWindow>
#include <QtQml/private/qabstractanimationjob_p.h>

#include <memory>
#include <QtQuick/private/qquickwindow_p.h>

namespace TestSupport {

inline bool waitForRest(QQuickWindow* window, int timeoutMs = 5000)
{
    QQuickWindowPrivate* d = QQuickWindowPrivate::get(window);
    const auto atRest = [d] {
        QQmlAnimationTimer* animations = QQmlAnimationTimer::instance(false);
        return d->itemsToPolish.isEmpty() && !d->dirtyItemList
               && (!animations || (animations->runningAnimationCount() == 0 && !animations->hasStartAnimationPending()));
    };
    window->requestUpdate();
    return waitFor(atRest, timeoutMs);
}

// One frame drawn from now on: what the window's items hold now (their
// polish pass included) is on screen. For a grab of the last change where an
// animation elsewhere in the window may run on: at rest would wait it out.
inline bool waitForFrame(QQuickWindow* window, int timeoutMs = 5000)
{
    // The render thread's signal is queued here: it may arrive after the wait.
    const auto drawn = std::make_shared<bool>(false);
    const QMetaObject::Connection swapped
        = QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn] { *drawn = true; });
    // update(), not requestUpdate(): a frame with no change is drawn too.
    window->update();
    const bool done = waitFor([&drawn] { return *drawn; }, timeoutMs);
    QObject::disconnect(swapped);
    return done;
}

} // namespace TestSupport
