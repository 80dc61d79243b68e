#pragma once

#include "O_OParentFollower.h"

#include <QtQuick/private/qquickrectangle_p.h>

// 1-pixel gray line along the top edge of its parent item.
class O_OLineTop : public QQuickRectangle
{
    Q_OBJECT
public:
    explicit O_OLineTop(QQuickItem* parent = nullptr);

private:
    O_OParentFollower follower;
};
