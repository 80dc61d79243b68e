#include "O_OLvglPaintedItem.h"

#include "O_OLvglPort.h"

#include <QMouseEvent>
#include <QtMath>

int last_state = 0;

namespace {

// Halves round away from zero, as the pointer positions are specified.
int pointerCoordinate(qreal value)
{
    return static_cast<int>(value < 0 ? -qFloor(-value + 0.5) : qFloor(value + 0.5));
}

void updatePointer(QMouseEvent* event, int state)
{
    lv_integr_update_pointer(pointerCoordinate(event->localPos().x()), pointerCoordinate(event->localPos().y()),
                             state);
}

} // namespace

O_OLvglPaintedItem::O_OLvglPaintedItem(QQuickItem* parent)
    : O_OImagePaintedItem(parent)
{
    lvglPaintedItem = this;
    image = QImage(lvglMainWidth, lvglMainHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    // The main display and the pointer exist once; a second display item
    // takes over the picture instead of registering the same driver again.
    if (!lv_disp)
        init_disp();
    else
        lv_disp_invalidate(lv_disp);
    init_pointer();
    lv_integr_reset_pointer();
    setAcceptedMouseButtons(Qt::AllButtons);
}

O_OLvglPaintedItem::~O_OLvglPaintedItem()
{
    if (lvglPaintedItem != this)
        return;
    lvglPaintedItem = nullptr;
    lv_disp_remove(lv_disp);
    lv_disp = nullptr;
    lv_integr_reset_pointer();
}

lv_obj_t* O_OLvglPaintedItem::getRootObj()
{
    return lv_disp_get_scr_act(lv_disp);
}

void O_OLvglPaintedItem::clearScreen()
{
    if (lv_disp)
        lv_obj_clean(lv_disp_get_scr_act(lv_disp));
}

void O_OLvglPaintedItem::mousePressEvent(QMouseEvent* event)
{
    last_state = 1;
    updatePointer(event, 1);
    event->accept();
}

void O_OLvglPaintedItem::mouseMoveEvent(QMouseEvent* event)
{
    updatePointer(event, last_state);
    event->accept();
}

void O_OLvglPaintedItem::mouseReleaseEvent(QMouseEvent* event)
{
    last_state = 0;
    updatePointer(event, 0);
    event->accept();
}
