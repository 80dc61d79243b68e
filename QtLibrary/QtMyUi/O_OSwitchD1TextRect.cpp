/*
 * Colours a rectangle from the signals of the cell's delegate. Each setColor first has rewire drop
 * the former handlers, then connects lambdas that hold their own copies of the colours and records
 * them in handlers. The rectangle is painted only inside those lambdas, so a new colouring shows
 * from the next matching signal on.
 */
#include "O_OSwitchD1TextRect.h"

#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {
// QColor::darker divides the brightness by factor / 100: at 150, a value of 240 becomes 160.
constexpr int pressedDarker = 150;
constexpr int hoveredDarker = 130;
// Qt::gray is a different, lighter colour (160, 160, 164).
const QColor svgGray(0x80, 0x80, 0x80);
}

O_OSwitchD1TextRect::O_OSwitchD1TextRect(QQuickItem* parent)
    : O_OSwitchD1Text(parent)
{
    rect = new QQuickRectangle(this);
    // Drawn beneath siblings with a higher z, although it is created after the delegate and the
    // label.
    rect->setZ(-61440);
    O_OUi::anchorsFill(rect, this);
}

// Drops the handlers of the previous call: a recoloured cell must not keep
// running old colours (an earlier disabled colour would still apply).
void O_OSwitchD1TextRect::rewire()
{
    // qAsConst keeps the loop from detaching, and so copying, the shared list.
    for (const QMetaObject::Connection& handler : qAsConst(handlers))
        disconnect(handler);
    handlers.clear();
    // Without being checkable the delegate would not toggle on a click, and no checkedChanged
    // would come. A null background fails the cast and is skipped.
    if (auto button = qobject_cast<QQuickAbstractButton*>(background); button && !button->isCheckable())
        button->setCheckable(true);
}

void O_OSwitchD1TextRect::setColor(const QColor& c)
{
    rewire();
    auto button = qobject_cast<QQuickAbstractButton*>(background);
    if (!button)
        return;
    // With rect as context, the connection ends when the rectangle is destroyed.
    handlers << connect(button, &QQuickAbstractButton::pressedChanged, rect, [this, button, c] {
        if (button->isPressed())
            rect->setColor(c.darker(pressedDarker));
    });
    handlers << connect(button, &QQuickControl::hoveredChanged, rect, [this, button, c] {
        if (button->isHovered())
            rect->setColor(c.darker(hoveredDarker));
    });
    handlers << connect(button, &QQuickAbstractButton::checkedChanged, rect, [this, button, c] {
        rect->setColor(button->isChecked() ? c : svgGray);
    });
}

void O_OSwitchD1TextRect::setColor(const QColor& on, const QColor& off)
{
    rewire();
    auto button = qobject_cast<QQuickAbstractButton*>(background);
    if (!button)
        return;
    // Reads the checked state when called, not when connected, so a press on a cell that is on
    // darkens the on colour.
    auto state = [button, on, off] { return button->isChecked() ? on : off; };
    handlers << connect(button, &QQuickAbstractButton::pressedChanged, rect, [this, button, state] {
        if (button->isPressed())
            rect->setColor(state().darker(pressedDarker));
    });
    handlers << connect(button, &QQuickControl::hoveredChanged, rect, [this, button, state] {
        if (button->isHovered())
            rect->setColor(state().darker(hoveredDarker));
    });
    handlers << connect(button, &QQuickAbstractButton::checkedChanged, rect,
                        [this, state] { rect->setColor(state()); });
}

void O_OSwitchD1TextRect::setColor(const QColor& on, const QColor& off, const QColor& disabled)
{
    // Has to run first: its rewire empties handlers and would drop the enabled handler if that
    // were connected before.
    setColor(on, off);
    auto button = qobject_cast<QQuickAbstractButton*>(background);
    if (!button)
        return;
    handlers << connect(button, &QQuickItem::enabledChanged, rect, [this, button, disabled] {
        if (!button->isEnabled())
            rect->setColor(disabled);
    });
}

void O_OSwitchD1TextRect::setColorTwoGray(const QColor& on, const QColor& off)
{
    setColor(on, off, svgGray);
}
