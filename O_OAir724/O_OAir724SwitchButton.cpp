#include "O_OAir724SwitchButton.h"

#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OAir724SwitchButton::O_OAir724SwitchButton(QQuickItem* parent)
    : QQuickAbstractButton(parent)
{
    setCheckable(true);
    setHoverEnabled(true);
    background = new QQuickRectangle(this);
    O_OUi::anchorsFill(background, this);
    background->setRadius(5);
    background->border()->setColor(Qt::black);
    background->border()->setWidth(1);
    text = new O_OTextCenterAuto(this);
    refreshColor();
    connect(this, &QQuickItem::enabledChanged, this, &O_OAir724SwitchButton::refreshColor);
    connect(this, &QQuickAbstractButton::pressedChanged, this, &O_OAir724SwitchButton::refreshColor);
    connect(this, &QQuickAbstractButton::checkedChanged, this, &O_OAir724SwitchButton::refreshColor);
    connect(this, &QQuickControl::hoveredChanged, this, &O_OAir724SwitchButton::refreshColor);
    connect(this, &O_OAir724SwitchButton::pressedColorChanged, this, &O_OAir724SwitchButton::refreshColor);
    connect(this, &O_OAir724SwitchButton::hoveredColorChanged, this, &O_OAir724SwitchButton::refreshColor);
    connect(this, &O_OAir724SwitchButton::normalColorChanged, this, &O_OAir724SwitchButton::refreshColor);
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(this);
    anchors->setMargins(3);
    QFont font = text->font();
    font.setPixelSize(20);
    text->setFont(font);
}

void O_OAir724SwitchButton::setPressedColor(const QColor& color)
{
    if (pressedColor == color)
        return;
    pressedColor = color;
    emit pressedColorChanged();
}

void O_OAir724SwitchButton::setHoveredColor(const QColor& color)
{
    if (hoveredColor == color)
        return;
    hoveredColor = color;
    emit hoveredColorChanged();
}

void O_OAir724SwitchButton::setNormalColor(const QColor& color)
{
    if (normalColor == color)
        return;
    normalColor = color;
    emit normalColorChanged();
}

QColor O_OAir724SwitchButton::fillColor() const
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

void O_OAir724SwitchButton::refreshColor()
{
    background->setColor(fillColor());
}
