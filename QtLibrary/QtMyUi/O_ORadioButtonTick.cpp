/*
 * Puts a tick box and a label in a row inside a clickable area. A click updates `checked`, then
 * the tick's visibility, then emits checkedChanged(), so listeners find both up to date.
 */
#include "O_ORadioButtonTick.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OTextLeftAuto.h"
#include "O_OTick.h"
#include "O_OTickRect.h"
#include "O_OUi.h"

#include <O_OGlobal.h>
#include <QtQuick/private/qquickevents_p_p.h>

O_ORadioButtonTick::O_ORadioButtonTick(QQuickItem* parent)
    : QQuickMouseArea(parent)
{
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    layout->spacing = 3;
    tick = new O_OTickRect(nullptr);
    layout->push_back(tick, La(La::ItemHeightPart, 1, layout), La(La::Fill));
    text = new O_OTextLeftAuto(nullptr);
    layout->push_back(text, La(La::Fill), La(La::Fill));
    O_OUi::setParentAnchorsFill(layout, this);

    connect(this, &QQuickMouseArea::clicked, this, &O_ORadioButtonTick::mouseAreaClicked);
    // Hides the tick from the start, since `checked` begins as false.
    checkedRefresh();
}

void O_ORadioButtonTick::checkedRefresh()
{
    tick->tick->setVisible(checked);
}

void O_ORadioButtonTick::mouseAreaClicked()
{
    O_ODEBUG << "&QQuickMouseArea::clicked====" << radio << checked << this;
    if (radio) {
        // A checked radio button stays checked and stays silent, so repeated clicks don't signal
        // again.
        if (checked)
            return;
        checked = true;
        tick->tick->setVisible(true);
        emit checkedChanged();
        return;
    }
    checked = !checked;
    checkedRefresh();
    emit checkedChanged();
}
