#include "O_OPLCSwitchButton.h"

#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OPLCSwitchButton::O_OPLCSwitchButton(QQuickItem* parent)
    : QQuickAbstractButton(parent)
{
    setCheckable(true);
    setHoverEnabled(true);
    rectangle = new QQuickRectangle(this);
    O_OUi::anchorsFill(rectangle, this);
    rectangle->setRadius(5);
    rectangle->border()->setColor(Qt::black);
    rectangle->border()->setWidth(1);
    label = new O_OTextCenterAuto(rectangle);
    QQuickAnchors* anchors = QQuickItemPrivate::get(label)->anchors();
    anchors->setFill(rectangle);
    // The narrow run and stop buttons need every pixel for their captions.
    anchors->setMargins(1);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    connect(this, &QQuickAbstractButton::pressedChanged, this, &O_OPLCSwitchButton::refreshColor);
    connect(this, &QQuickControl::hoveredChanged, this, &O_OPLCSwitchButton::refreshColor);
    connect(this, &QQuickAbstractButton::checkedChanged, this, &O_OPLCSwitchButton::refreshColor);
    connect(this, &QQuickItem::enabledChanged, this, &O_OPLCSwitchButton::refreshColor);
    connect(this, &O_OPLCSwitchButton::pressedColorChanged, this, &O_OPLCSwitchButton::refreshColor);
    connect(this, &O_OPLCSwitchButton::hoveredColorChanged, this, &O_OPLCSwitchButton::refreshColor);
    connect(this, &O_OPLCSwitchButton::normalColorChanged, this, &O_OPLCSwitchButton::refreshColor);
    refreshColor();
}

void O_OPLCSwitchButton::setPressedColor(const QColor& color)
{
    if (pressedColor == color)
        return;
    pressedColor = color;
    emit pressedColorChanged();
}

void O_OPLCSwitchButton::setHoveredColor(const QColor& color)
{
    if (hoveredColor == color)
        return;
    hoveredColor = color;
    emit hoveredColorChanged();
}

void O_OPLCSwitchButton::setNormalColor(const QColor& color)
{
    if (normalColor == color)
        return;
    normalColor = color;
    emit normalColorChanged();
}

void O_OPLCSwitchButton::setColors(const QColor& pressed, const QColor& hovered, const QColor& normal)
{
    setPressedColor(pressed);
    setHoveredColor(hovered);
    setNormalColor(normal);
}

QColor O_OPLCSwitchButton::fillColor() const
{
    const QColor gray(0x80, 0x80, 0x80);
    if (!isEnabled())
        return gray;
    if (isPressed())
        return pressedColor;
    if (isHovered())
        return hoveredColor;
    if (isChecked())
        return normalColor;
    return gray;
}

void O_OPLCSwitchButton::refreshColor()
{
    rectangle->setColor(fillColor());
}
