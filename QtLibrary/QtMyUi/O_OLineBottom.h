#pragma once

#include "O_OParentFollower.h"

#include <QtQuick/private/qquickrectangle_p.h>

// 1-pixel gray line on the last pixel row of its parent item.
class O_OLineBottom : public QQuickRectangle
{
    Q_OBJECT
public:
    explicit O_OLineBottom(QQuickItem* parent = nullptr);

private:
    O_OParentFollower follower;
};
