#include "O_OAir724SwitchItem.h"

#include "La.h"
#include "O_OAir724SwitchButton.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"

#include <QtQuick/private/qquickrectangle_p.h>

O_OAir724SwitchButtonTwo::O_OAir724SwitchButtonTwo(QQuickItem* parent)
    : QQuickItem(parent)
{
    auto* row = new O_OLayout(O_OLayout::Row, false, this);
    O_OUi::anchorsFill(row, this);
    run = new O_OAir724SwitchButton(row);
    run->text->setText(Tr::instance()->rn);
    stop = new O_OAir724SwitchButton(row);
    stop->setPressedColor(QColor(0x8b, 0x00, 0x00));
    stop->setHoveredColor(QColor(0xff, 0x00, 0x00));
    stop->setNormalColor(QColor(0xf0, 0x80, 0x80));
    stop->text->setText(Tr::instance()->stp);
    stop->setChecked(true);
    row->push_back(run, La(La::Fill), La(La::Fill));
    row->push_back(stop, La(La::Fill), La(La::Fill));
    row->refresh();
}

O_OAir724SwitchItem::O_OAir724SwitchItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = new QQuickRectangle(this);
    O_OUi::anchorsFill(background, this);
    background->setColor(Qt::white);
    auto* margin = new O_OLayoutMargin(O_OLayout::Row, 1, this);
    O_OUi::anchorsFill(margin, this);
    text = new O_OTextCenterAuto(margin);
    buttons = new O_OAir724SwitchButtonTwo(margin);
    margin->layout->push_back(text, La(La::Fill), La(La::Fill));
    margin->layout->push_back(buttons, La(La::WidthPart, 3), La(La::Fill));
    margin->layout->refresh();
}
