#include "O_OUiDragBorderMouseArea.h"

#include <QtQuick/private/qquickevents_p_p.h>

O_OUiDragBorderMouseArea::O_OUiDragBorderMouseArea(QQuickItem* parent)
    : QQuickMouseArea(parent)
{
    // Connected first, so every later receiver of the press sees the point.
    connect(this, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this, [this](QQuickMouseEvent* mouse) {
        pressX = mouse->x();
        pressY = mouse->y();
    });
}
