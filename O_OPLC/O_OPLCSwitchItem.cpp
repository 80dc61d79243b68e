#include "O_OPLCSwitchItem.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OPLCSwitchButton.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

O_OPLCSwitchButtonTwo::O_OPLCSwitchButtonTwo(QQuickItem* parent)
    : QQuickItem(parent)
{
    auto* row = new O_OLayout(O_OLayout::Row, false, this);
    O_OUi::anchorsFill(row, this);
    firstButton = new O_OPLCSwitchButton;
    secondButton = new O_OPLCSwitchButton;
    row->push_back(firstButton, La(La::Fill), La(La::Fill));
    row->push_back(secondButton, La(La::Fill), La(La::Fill));
    row->refresh();
}

O_OPLCSwitchItem::O_OPLCSwitchItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = new QQuickRectangle(this);
    O_OUi::anchorsFill(background, this);
    background->setColor(Qt::white);
    auto* margin = new O_OLayoutMargin(O_OLayout::Row, 1, this);
    O_OUi::anchorsFill(margin, this);
    text = new O_OTextCenterAuto;
    buttons = new O_OPLCSwitchButtonTwo;
    margin->layout->push_back(text, La(La::Fill), La(La::Fill));
    margin->layout->push_back(buttons, La(La::WidthPart, 3), La(La::Fill));
    margin->layout->refresh();
}
