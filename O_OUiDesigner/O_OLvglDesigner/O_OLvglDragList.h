#pragma once

#include "O_OUiDragList.h"

// The LVGL designer's palette: ten rows, of which ImageButton and Slider
// have a kind.
class O_OLvglDragList : public O_OUiDragList
{
    Q_OBJECT
public:
    explicit O_OLvglDragList(QQuickItem* parent = nullptr);
};
