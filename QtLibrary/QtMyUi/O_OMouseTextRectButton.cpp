/*
 * Recolours a rectangle and its label as the mouse presses, enters and leaves. No separate flag
 * holds the pressed look: the rectangle's current colour is the state that the hover rule reads.
 */
#include "O_OMouseTextRectButton.h"

#include "O_OTextCenter.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquickevents_p_p.h>

O_OMouseTextRectButton::O_OMouseTextRectButton(bool pressLook, QQuickItem* parent)
    : QQuickMouseArea(parent)
{
    setHoverEnabled(true);
    rect = new QQuickRectangle(this);
    O_OUi::anchorsFill(rect, this);
    text = new O_OTextCenter(this);
    O_OUi::anchorsFill(text, this);
    if (pressLook)
        connect(this, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this,
                &O_OMouseTextRectButton::setPressed);
    connect(this, &QQuickMouseArea::hoveredChanged, this, &O_OMouseTextRectButton::hoverRule);
}

void O_OMouseTextRectButton::setColor(const QColor& pressed, const QColor& normal,
                                      const QColor& hovered)
{
    pressedColor = pressed;
    normalColor = normal;
    hoveredColor = hovered;
    // Shown at once, whatever the state; the other two colours wait for the next press or hover
    // change.
    if (normalColor.isValid())
        rect->setColor(normalColor);
}

void O_OMouseTextRectButton::setPressed()
{
    text->setColor(Qt::black);
    if (pressedColor.isValid())
        rect->setColor(pressedColor);
}

void O_OMouseTextRectButton::setReleased()
{
    text->setColor(Qt::white);
    if (normalColor.isValid())
        rect->setColor(normalColor);
}

void O_OMouseTextRectButton::hoverRule()
{
    // The pressed state is recognised by its colour alone, so the pressed colour has to differ
    // from the other two for hovering to show.
    if (rect->color() == pressedColor)
        return;
    // Hovering wins over a held button and leaves the text colour as it is; the other two branches
    // set both colours.
    if (hoveredColor.isValid() && hovered())
        rect->setColor(hoveredColor);
    else if (QQuickMouseArea::pressed())
        setPressed();
    else
        setReleased();
}
