#include "O_OQmlToolBarItem.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OQmlToolBar.h"
#include "O_OUi.h"
#include "O_OUiToolBar.h"

O_OQmlToolBarItem::O_OQmlToolBarItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::HeightPart, 1.0), new La(La::HeightPart, 1.0));
}

void O_OQmlToolBarItem::reused()
{
    // The lists have fixed counts and keep their buttons: one button each.
    if (button)
        return;
    button = O_OUiToolBar::newButton(this);
    O_OUi::anchorsFill(button, this);
    O_OQmlToolBar::setUpButton(this);
}
