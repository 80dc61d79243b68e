#pragma once

#include <QtQuick/private/qquickmousearea_p.h>

// A mouse area that keeps where its last press was, in its own coordinates.
// It stores the point on its own `pressed` signal before any other receiver.
class O_OUiDragBorderMouseArea : public QQuickMouseArea
{
    Q_OBJECT
public:
    explicit O_OUiDragBorderMouseArea(QQuickItem* parent = nullptr);

    double pressX = 0;
    double pressY = 0;
};
