/*
 * Draws the buttons and rows of a task switcher and keeps each button's fill in step with its
 * state. State changes and colour changes both end in refreshColor(), which paints whatever
 * fillColor() works out at that moment. The pair and row classes only arrange items handed to them
 * and keep the pointers for their subclasses.
 */
#include "O_OSwitchButtonBase.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OSwitchButtonBase::O_OSwitchButtonBase(QQuickItem* parent)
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
    // Every input of fillColor() needs its connection here: pressed, hovered, checked, enabled and
    // the three colours. One left out would leave a stale fill until another of them changed.
    connect(this, &QQuickAbstractButton::pressedChanged, this, &O_OSwitchButtonBase::refreshColor);
    connect(this, &QQuickControl::hoveredChanged, this, &O_OSwitchButtonBase::refreshColor);
    connect(this, &QQuickAbstractButton::checkedChanged, this, &O_OSwitchButtonBase::refreshColor);
    connect(this, &QQuickItem::enabledChanged, this, &O_OSwitchButtonBase::refreshColor);
    connect(this, &O_OSwitchButtonBase::pressedColorChanged, this, &O_OSwitchButtonBase::refreshColor);
    connect(this, &O_OSwitchButtonBase::hoveredColorChanged, this, &O_OSwitchButtonBase::refreshColor);
    connect(this, &O_OSwitchButtonBase::normalColorChanged, this, &O_OSwitchButtonBase::refreshColor);
    // The signals report changes only, so the first fill has to be painted by hand.
    refreshColor();
}

void O_OSwitchButtonBase::setPressedColor(const QColor& color)
{
    // An equal colour stops here, without a signal or a repaint. Writing the public field directly
    // skips both as well, so change colours through the setters.
    if (pressedColor == color)
        return;
    pressedColor = color;
    emit pressedColorChanged();
}

void O_OSwitchButtonBase::setHoveredColor(const QColor& color)
{
    if (hoveredColor == color)
        return;
    hoveredColor = color;
    emit hoveredColorChanged();
}

void O_OSwitchButtonBase::setNormalColor(const QColor& color)
{
    if (normalColor == color)
        return;
    normalColor = color;
    emit normalColorChanged();
}

void O_OSwitchButtonBase::setColors(const QColor& pressed, const QColor& hovered, const QColor& normal)
{
    // Each setter signals and repaints on its own: three new colours cause three repaints, and the
    // last one leaves the final fill.
    setPressedColor(pressed);
    setHoveredColor(hovered);
    setNormalColor(normal);
}

// The order of the tests is the priority: disabled, pressed, hovered, checked. A checked button
// under the mouse therefore shows hoveredColor and returns to normalColor when the mouse leaves,
// while a disabled one is gray even when checked. An enabled, unchecked button at rest shares that
// gray.
QColor O_OSwitchButtonBase::fillColor() const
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

void O_OSwitchButtonBase::refreshColor()
{
    rectangle->setColor(fillColor());
}

// Both buttons arrive ready made; the base pointers are kept so that a subclass can reach them
// after the layout has them.
O_OSwitchButtonPairBase::O_OSwitchButtonPairBase(O_OSwitchButtonBase* first, O_OSwitchButtonBase* second,
                                                 QQuickItem* parent)
    : QQuickItem(parent)
    , firstMade(first)
    , secondMade(second)
{
    auto* row = new O_OLayout(O_OLayout::Row, false, this);
    O_OUi::anchorsFill(row, this);
    row->push_back(first, La(La::Fill), La(La::Fill));
    row->push_back(second, La(La::Fill), La(La::Fill));
    row->refresh();
}

O_OSwitchItemBase::O_OSwitchItemBase(QQuickItem* buttonPair, QQuickItem* parent)
    : QQuickItem(parent)
    , pairMade(buttonPair)
{
    // Made before the margin layout, because siblings of equal z are painted in the order they
    // were added; made later, the white fill would cover the caption and buttons.
    background = new QQuickRectangle(this);
    O_OUi::anchorsFill(background, this);
    background->setColor(Qt::white);
    auto* margin = new O_OLayoutMargin(O_OLayout::Row, 1, this);
    O_OUi::anchorsFill(margin, this);
    text = new O_OTextCenterAuto;
    margin->layout->push_back(text, La(La::Fill), La(La::Fill));
    margin->layout->push_back(buttonPair, La(La::WidthPart, 3), La(La::Fill));
    margin->layout->refresh();
}
