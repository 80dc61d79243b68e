/*
 * Fills itself with a red child rectangle anchored to its edges, while paint sets an elliptical
 * clip on its own painter and logs the geometry without drawing.
 */
#include "O_OGroupBoxRect.h"

#include "O_OUi.h"

#include <O_OGlobal.h>

#include <QPainter>
#include <QPainterPath>
#include <QtQuick/private/qquickrectangle_p.h>

O_OGroupBoxRect::O_OGroupBoxRect(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    auto rect = new QQuickRectangle(this);
    rect->setColor(Qt::red);
    O_OUi::anchorsFill(rect, this);
}

void O_OGroupBoxRect::paint(QPainter* painter)
{
    QPainterPath ellipse;
    ellipse.addEllipse(boundingRect());
    painter->setClipPath(ellipse, Qt::ReplaceClip);
    O_ODEBUG << boundingRect().center() << width() << height();
}
