#include "O_OAir724ToolBarItem.h"

#include "La.h"
#include "O_OAir724ToolBar.h"
#include "O_OButtonTextImage.h"
#include "O_OUi.h"

O_OAir724ToolBarItem::O_OAir724ToolBarItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    // As wide as the row is high, until the button widens to its caption.
    setLayout(new La(La::HeightPart, 1.0), new La(La::Fill));
}

void O_OAir724ToolBarItem::reused()
{
    O_OListViewItem::reused();
    // The rows' models are fixed counts and their views keep every button:
    // a button is set up once, when its item is first bound.
    if (button)
        return;
    button = new O_OButtonTextImage(2, this);
    O_OUi::anchorsFill(button, this);
    button->keepEntryWideEnough(this);
    O_OAir724ToolBar* toolBar = O_OAir724ToolBar::last();
    const int row = toolBar ? toolBar->rowOf(view) : -1;
    if (row < 0)
        return;
    toolBar->setUpButton(this, row, index());
}
