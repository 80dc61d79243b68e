/*
 * Colours a rectangle under a picture from the mouse area's own signals. Press and release set
 * their colours directly, and a hover change goes through hoverRule(), which picks among the
 * three. An invalid colour leaves the rectangle as it is.
 */
#include "O_OButtonImage.h"

#include "O_OButtonParts.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuick/private/qquickevents_p_p.h>

O_OButtonImage::O_OButtonImage(QQuickItem* parent)
    : QQuickMouseArea(parent)
{
    setHoverEnabled(true);
    // Made before the picture, because a later sibling is drawn on top.
    rect = new QQuickRectangle(this);
    O_OUi::anchorsFill(rect, this);
    image = O_OButtonParts::fillingImage(this);
    // QQuickMouseArea has both a signal and a getter named pressed, so the overload has to be
    // named.
    connect(this, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this,
            &O_OButtonImage::setPressed);
    connect(this, &QQuickMouseArea::released, this, &O_OButtonImage::setReleased);
    connect(this, &QQuickMouseArea::hoveredChanged, this, &O_OButtonImage::hoverRule);
}

void O_OButtonImage::setColor(const QColor& pressed, const QColor& normal, const QColor& hovered)
{
    pressedColor = pressed;
    normalColor = normal;
    hoveredColor = hovered;
    if (normalColor.isValid())
        rect->setColor(normalColor);
}

void O_OButtonImage::setPressed()
{
    if (pressedColor.isValid())
        rect->setColor(pressedColor);
}

void O_OButtonImage::setReleased()
{
    if (normalColor.isValid())
        rect->setColor(normalColor);
}

void O_OButtonImage::hoverRule()
{
    // A rectangle showing the pressed colour keeps it when the pointer leaves or enters; the
    // release puts the normal colour back.
    if (rect->color() == pressedColor)
        return;
    if (hoveredColor.isValid() && hovered())
        rect->setColor(hoveredColor);
    else if (QQuickMouseArea::pressed())
        setPressed();
    else
        setReleased();
}
