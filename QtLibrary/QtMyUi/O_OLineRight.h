#pragma once

#include "O_OParentFollower.h"

#include <QtQuick/private/qquickrectangle_p.h>

// 1-pixel gray line on the last pixel column of its parent item.
class O_OLineRight : public QQuickRectangle
{
    Q_OBJECT
public:
    explicit O_OLineRight(QQuickItem* parent = nullptr);

private:
    O_OParentFollower follower;
};
