/*
 * Makes the band once and reshapes it on each pointer move. Every stretch() starts from the press
 * point again, so no state builds up between moves and the band can flip to either side of it.
 */
#include "O_OUiRubberBand.h"

#include <QtMath>
#include <QtQuick/private/qquickrectangle_p.h>

QQuickRectangle* O_OUiRubberBand::create(QQuickItem* parent, double z)
{
    auto* band = new QQuickRectangle(parent);
    band->setSize(QSizeF(100, 100));
    const QColor red(0xFF, 0x00, 0x00);
    band->setColor(red);
    band->setOpacity(0.3);
    band->setZ(z);
    band->setVisible(false);
    band->border()->setColor(red.darker(200));
    return band;
}

void O_OUiRubberBand::stretch(QQuickRectangle* band, int pressX, int pressY, double mouseX, double mouseY)
{
    QQuickItem* canvas = band->parentItem();
    const double W = canvas ? canvas->width() : 0;
    const double H = canvas ? canvas->height() : 0;
    // In a parent 200 wide, a press at 150 and a pointer at 260 give 200 here, so left is 150 and
    // the width 50. A pointer at 90 gives left 90 and width 60.
    const double cx = qMin(mouseX, W);
    const double cy = qMin(mouseY, H);
    const int currentX = cx > 0 ? int(cx) : 0;
    const int currentY = cy > 0 ? int(cy) : 0;
    const int left = qMin(pressX, currentX);
    const int top = qMin(pressY, currentY);
    band->setX(qMax(left, 0));
    band->setY(qMax(top, 0));
    band->setWidth(qMin(double(qAbs(currentX - pressX)), qFloor(W - left) * 1.0));
    band->setHeight(qMin(double(qAbs(currentY - pressY)), qFloor(H - top) * 1.0));
    band->setVisible(true);
}
