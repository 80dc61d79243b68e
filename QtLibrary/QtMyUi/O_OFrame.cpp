/*
 * Makes an unfilled rectangle whose constructor and setters end in the two single-argument
 * setBorder overloads, which write to the border object owned by QQuickRectangle.
 */
#include "O_OFrame.h"

O_OFrame::O_OFrame(const QColor& borderColor, int borderWidth, QQuickItem* parent)
    : QQuickRectangle(parent)
{
    setColor(Qt::transparent);
    setBorder(borderColor, borderWidth);
}

void O_OFrame::setBorder(const QColor& color, int width)
{
    setBorder(color);
    setBorder(width);
}

void O_OFrame::setBorder(const QColor& color)
{
    border()->setColor(color);
}

void O_OFrame::setBorder(int width)
{
    border()->setWidth(width);
}

void O_OFrame::setWidth(int width)
{
    setBorder(width);
}
