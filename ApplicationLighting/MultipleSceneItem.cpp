/*
 * Shows one group of the list and makes it current: a click checks the row and moves the view's
 * currentIndex, and the fill follows the checked state.
 */
#include "MultipleSceneItem.h"

#include "La.h"
#include "O_OFrame.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QCoreApplication>

namespace {
const QColor checkedColor(0x89, 0xB3, 0xFF); // darkColor
}

MultipleSceneItem::MultipleSceneItem(QQuickItem* parent)
    : O_OListViewAbstractButton(parent)
{
    setLayout(new La(La::Fill, 1.0), new La(La::Fixed, 30));
    setCheckable(true);
    setAutoExclusive(true);
    caption = new O_OItemDelegateTextFrame;
    caption->frame->setBorder(QColorConstants::Svg::white, 1);
    caption->text->setColor(QColorConstants::Svg::white);
    O_OUi::setParentAnchorsFill(caption, this);
    if (auto* button = qobject_cast<QQuickAbstractButton*>(caption->background))
        connect(button, &QQuickAbstractButton::clicked, this, &MultipleSceneItem::makeCurrent);
    // Tied to the checked state rather than to the click, so a row that auto-exclusion unchecks
    // loses its fill as well.
    connect(this, &QQuickAbstractButton::checkedChanged, this, [this] {
        caption->frame->setColor(isChecked() ? checkedColor : QColor(QColorConstants::Transparent));
    });
}

void MultipleSceneItem::makeCurrent()
{
    setChecked(true);
    if (view)
        view->setProperty("currentIndex", index());
}

void MultipleSceneItem::modelItemInit()
{
    O_OListViewAbstractButton::modelItemInit();
    const int row = index();
    caption->text->setText(QCoreApplication::translate("MultipleSceneItem", "Group %1", "分组%1").arg(row + 1));
    // The first row picks itself, so the list starts with group 1 current.
    if (row == 0)
        makeCurrent();
}
