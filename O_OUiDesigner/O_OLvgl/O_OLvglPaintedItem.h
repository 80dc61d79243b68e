#pragma once

#include "O_OImagePaintedItem.h"

#include "lvgl.h"

// Shows the main 800 x 480 LVGL display; the mouse over it is LVGL's
// pointer, in item coordinates (the picture stretches, the pointer does not).
class O_OLvglPaintedItem : public O_OImagePaintedItem
{
    Q_OBJECT
public:
    explicit O_OLvglPaintedItem(QQuickItem* parent = nullptr);
    // Removes the main display, so that no later flush reaches this item.
    ~O_OLvglPaintedItem() override;

    static lv_obj_t* getRootObj();
    static void clearScreen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// 1 while a mouse button is held over the display item, 0 after release.
extern int last_state;
