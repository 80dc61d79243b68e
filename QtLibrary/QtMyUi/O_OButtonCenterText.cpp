/*
 * Wires a button, its background rectangle and its caption together as they are handed over one by
 * one through the set_ methods. Each setter styles its own item. The root and background setters
 * then call wireBackground(), which connects the button's state signals and the colour signals to
 * colourBackground() once both items are known. stateColor() alone decides the colour, so each of
 * those signals leads to the same fresh evaluation.
 */
#include "O_OButtonCenterText.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

namespace {
constexpr double backgroundRadius = 5;
constexpr int textMargin = 3;
constexpr int textPixelSize = 20;
const QColor svgGray(0x80, 0x80, 0x80);
const QColor svgGreen(0x00, 0x80, 0x00);
const QColor svgLightGreen(0x90, 0xEE, 0x90);

// Fills the item's parent item, now or as soon as it has one: QML may hand
// the item over before parenting it.
void fillParent(QQuickItem* item, double margin)
{
    auto fill = [item, margin] {
        QQuickItem* parent = item->parentItem();
        if (!parent)
            return;
        QQuickAnchors* anchors = QQuickItemPrivate::get(item)->anchors();
        anchors->setMargins(margin);
        anchors->setFill(parent);
    };
    // Covers an item that already has a parent; without one the lambda returns and the connection
    // below does the work later.
    fill();
    // The item is also the context object, so the connection ends with it. It stays in place after
    // the first fill: an item moved to another parent is anchored to that one too.
    QObject::connect(item, &QQuickItem::parentChanged, item, fill);
}
}

// lighter(150) scales the brightness by 1.5, so the hover green goes from 128 to 192.
O_OButtonCenterText::O_OButtonCenterText(QObject* parent)
    : QObject(parent)
    , pressedColor(svgGreen)
    , hoveredColor(svgGreen.lighter(150))
    , normalColor(svgLightGreen)
{
}

QColor O_OButtonCenterText::stateColor() const
{
    // The order matters because a pressed button is mostly hovered and may be checked as well. An
    // enabled button that is none of the three gets the same gray as a disabled one.
    if (root && root->isEnabled()) {
        if (root->isPressed())
            return pressedColor;
        if (root->isHovered())
            return hoveredColor;
        if (root->isChecked())
            return normalColor;
    }
    return svgGray;
}

void O_OButtonCenterText::setColors(const QColor& pressed, const QColor& hovered, const QColor& normal)
{
    // Each colour is stored before its signal goes out, since the connected background calls
    // stateColor() at once and must find the new value. With two colours changed, the background
    // is set twice.
    if (pressedColor != pressed) {
        pressedColor = pressed;
        emit pressedColorChanged();
    }
    if (hoveredColor != hovered) {
        hoveredColor = hovered;
        emit hoveredColorChanged();
    }
    if (normalColor != normal) {
        normalColor = normal;
        emit normalColorChanged();
    }
}

void O_OButtonCenterText::set_root(QQuickButton* value)
{
    if (root == value)
        return;
    root = value;
    if (root) {
        root->setCheckable(true);
        root->setAutoExclusive(true);
        // Checking it unchecks a checked sibling: the button set up last
        // stays checked.
        root->setChecked(true);
    }
    // Comes after the button is checked, so the first colour already counts that state: light
    // green for an idle button, not gray.
    wireBackground();
    emit rootChanged();
}

void O_OButtonCenterText::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background) {
        // Margin 0 makes the background cover its whole parent item.
        fillParent(background, 0);
        background->setRadius(backgroundRadius);
        background->border()->setColor(Qt::black);
        background->border()->setWidth(1);
    }
    wireBackground();
    emit backgroundChanged();
}

void O_OButtonCenterText::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    if (text) {
        // The margin applies on each side: a parent of 100 by 40 leaves 94 by 34 for the caption.
        fillParent(text, textMargin);
        // Changing a copy of the font keeps the family, weight and other settings the caption came
        // with.
        QFont font = text->font();
        font.setPixelSize(textPixelSize);
        text->setFont(font);
    }
    emit textChanged();
}

// QML assigns a document's properties in no fixed order: the background is
// coloured and follows the button once both are known, whichever came last.
void O_OButtonCenterText::wireBackground()
{
    // The old connections go first, so that a replaced button no longer colours the background and
    // a second call doesn't connect twice.
    for (const QMetaObject::Connection& hook : qAsConst(backgroundHooks))
        disconnect(hook);
    backgroundHooks.clear();
    // With either item null nothing is connected, and a remaining background keeps its last
    // colour.
    if (!root || !background)
        return;
    auto colour = [this] { colourBackground(); };
    // The background is the context object, so destroying it drops these connections.
    backgroundHooks << connect(root, &QQuickItem::enabledChanged, background, colour)
                    << connect(root, &QQuickAbstractButton::pressedChanged, background, colour)
                    << connect(root, &QQuickControl::hoveredChanged, background, colour)
                    << connect(root, &QQuickAbstractButton::checkedChanged, background, colour)
                    << connect(this, &O_OButtonCenterText::pressedColorChanged, background, colour)
                    << connect(this, &O_OButtonCenterText::hoveredColorChanged, background, colour)
                    << connect(this, &O_OButtonCenterText::normalColorChanged, background, colour);
    // The signals report changes only, so the present state has to be applied once by hand.
    colourBackground();
}

void O_OButtonCenterText::colourBackground()
{
    if (background)
        background->setColor(stateColor());
}
