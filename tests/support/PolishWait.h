#pragma once
// Qt Quick's layouts and views place their items in the polish pass before
// a frame, and a sliding view moves them on every frame: a click aimed at a
// place read before they hold still may miss.

#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuick/private/qquickwindow_p.h>

namespace TestSupport {
// True once `item`'s centre lies in its window and holds still: nothing
// waits for its polish pass, and two looks an event-loop turn of 50 ms apart
// find it at the same place.
inline bool waitForPlaced(QQuickItem* item, int timeout = 5000)
{
    QQuickWindow* window = item->window();
    if (!window)
        return false;
    QPointF last(qQNaN(), qQNaN());
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (at == last && QQuickWindowPrivate::get(window)->itemsToPolish.isEmpty()
            && QRectF(QPointF(), QSizeF(window->size())).contains(at))
            return true;
        if (deadline.hasExpired())
            return false;
        last = at;
        QTest::qWait(50);
    }
}
}
