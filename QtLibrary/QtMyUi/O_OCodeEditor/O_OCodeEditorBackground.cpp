/*
 * Keeps one coloured rectangle as wide as its item and moves it to the line the caller gives; it
 * starts with no size, so nothing shows before the first call.
 */
#include "O_OCodeEditorBackground.h"

#include <QtQuick/private/qquickrectangle_p.h>

O_OCodeEditorBackground::O_OCodeEditorBackground(QQuickItem* parent)
    : QQuickItem(parent)
{
    band = new QQuickRectangle(this);
    band->setColor(QColor(0xd9, 0xeb, 0xf9));
    band->setX(0);
    band->setSize(QSizeF(0, 0));
    connect(this, &QQuickItem::widthChanged, band, [this] { band->setWidth(width()); });
}

void O_OCodeEditorBackground::drawCurrentLine(double y, double height)
{
    band->setWidth(width());
    band->setY(y);
    band->setHeight(height);
    band->setVisible(true);
}
