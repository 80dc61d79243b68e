#pragma once

#include "O_OUiDragList.h"

// The QML designer's palette: ten rows, of which Text and Button drag.
class O_OQmlDragList : public O_OUiDragList
{
    Q_OBJECT
public:
    explicit O_OQmlDragList(QQuickItem* parent = nullptr);
};
