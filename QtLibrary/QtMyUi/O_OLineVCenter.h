#pragma once

#include "O_OParentFollower.h"

#include <QtQuick/private/qquickrectangle_p.h>

// Vertical line of a given thickness through the middle of its parent item.
class O_OLineVCenter : public QQuickRectangle
{
    Q_OBJECT
public:
    O_OLineVCenter(int thickness, const QColor& color, QQuickItem* parent = nullptr);

private:
    O_OParentFollower follower;
};
