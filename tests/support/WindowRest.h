#pragma once
// A window at rest: nothing waits for its polish pass, every changed item
// has gone to the scene graph in a drawn frame, and no animation of this
// thread runs. A grab taken then shows what the user sees, as soon as there
// is something to see, instead of after a guessed pause.

#include "EventWait.h"

#include <QQuickWindow>
#include <QtQml/private/qabstractanimationjob_p.h>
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

} // namespace TestSupport
