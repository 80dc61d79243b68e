/*
 * Builds a ringed mark and a label in a row and turns clicks into check changes. Both click paths
 * store the new state, recolour the dot, then emit checkedChanged(), so a slot already reads the
 * new state.
 */
#include "O_ORadioButton.h"

#include "La.h"
#include "O_OCircle.h"
#include "O_OFrame.h"
#include "O_OLayout.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include <QtQuick/private/qquickevents_p_p.h>

O_ORadioButton::O_ORadioButton(QQuickItem* parent)
    : QQuickMouseArea(parent)
{
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    layout->spacing = 3;

    auto outer = new O_OCircle(nullptr);
    outer->frame->setBorder(Qt::black, 2);
    outer->frame->setColor(Qt::white);
    ring = outer->frame;

    auto inner = new O_OCircle(nullptr);
    inner->frame->setBorder(0);
    inner->frame->setColor(Qt::white);
    dot = inner->frame;
    O_OUi::setParentAnchorsMargins(inner, outer, 4);

    // A square mark as high as the button.
    layout->push_back(outer, La(La::ItemHeightPart, 1, layout), La(La::Fill));
    text = new O_OTextLeftAuto(nullptr);
    layout->push_back(text, La(La::Fill), La(La::Fill));
    O_OUi::setParentAnchorsFill(layout, this);

    connect(this, &QQuickMouseArea::clicked, this, &O_ORadioButton::onClicked);
}

void O_ORadioButton::checkedRefresh()
{
    // White matches the mark's own fill, so an unchecked dot disappears into it.
    dot->setColor(checked ? color : QColor(Qt::white));
}

void O_ORadioButton::colorRefresh()
{
    ring->setBorder(color);
    dot->setColor(color);
}

void O_ORadioButton::onClicked()
{
    if (radio) {
        // Clicking a checked radio button emits nothing; unchecking it is left to code that writes
        // `checked`.
        if (checked)
            return;
        checked = true;
        dot->setColor(color);
        emit checkedChanged();
        return;
    }
    checked = !checked;
    checkedRefresh();
    emit checkedChanged();
}
