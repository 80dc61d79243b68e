#include "O_OStatusLighting.h"

#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

O_OStatusLighting::O_OStatusLighting(const QColor& colour, O_OSquare* parent)
    : O_OSquare(parent)
{
    lamp = new QQuickRectangle;
    lamp->setColor(colour);
    O_OUi::setParentAnchorsFill(lamp, content);
    // The outer square's content is a sibling: filling it keeps the lamp
    // centred in the outer square whatever its shape.
    if (parent)
        O_OUi::anchorsFill(this, parent->content);
}

void O_OStatusLighting::refresh()
{
    O_OSquare::refresh();
    lamp->setRadius(lamp->width() / 2);
}
