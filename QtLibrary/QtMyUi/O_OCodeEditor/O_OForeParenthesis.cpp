/*
 * Puts a centred text label inside a coloured rectangle. The label is anchored to fill the box, so
 * resizing the box resizes it too, and it alone stores the string.
 */
#include "O_OForeParenthesis.h"

#include "O_OTextCenterAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

O_OForeParenthesis::O_OForeParenthesis(QQuickItem* parent)
    : QQuickRectangle(parent)
{
    setColor(QColor(0x90, 0xee, 0x90));
    label = new O_OTextCenterAuto(this);
    label->setColor(QColor(0xff, 0, 0));
    QQuickItemPrivate::get(label)->anchors()->setFill(this);
}

QString O_OForeParenthesis::text() const
{
    return label->text();
}

void O_OForeParenthesis::setText(const QString& text)
{
    label->setText(text);
}
