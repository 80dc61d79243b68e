#include "O_OLvglToolBarItem.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OLvglToolBar.h"
#include "O_OUi.h"
#include "O_OUiToolBar.h"

O_OLvglToolBarItem::O_OLvglToolBarItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::HeightPart, 1.0), new La(La::Fill, 1.0));
}

void O_OLvglToolBarItem::reused()
{
    // One button for the delegate's whole life; a reuse only rebinds it.
    if (!button) {
        button = O_OUiToolBar::newButton(this);
        O_OUi::anchorsFill(button, this);
    }
    O_OLvglToolBar::bind(this);
}
