#pragma once

#include "O_OUiDragBorder.h"
#include "O_OUiDragBorderMouseArea.h"

// The handle areas of the page designer's frame keep their press point just
// as the bases' ones do.
using DragBorderMouseArea1 = O_OUiDragBorderMouseArea;

// The page designer's selection frame: the bases' frame, made to lead one
// attached item (the item follows every move and resize of the frame) and
// selected by showing its handles. A press on its body is left to the canvas,
// which decides between selecting and starting a copy drag.
class O_ODragBorder1 : public O_OUiDragBorder
{
    Q_OBJECT
public:
    explicit O_ODragBorder1(QQuickItem* parent = nullptr);

    void setAttached(QQuickItem* item);

signals:
    void attachedChanged();
};
