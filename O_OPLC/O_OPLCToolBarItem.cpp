#include "O_OPLCToolBarItem.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OPLCToolBar.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

O_OPLCToolBarItem::O_OPLCToolBarItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::HeightPart, 1), new La(La::Fill));
}

void O_OPLCToolBarItem::reused()
{
    O_OListViewItem::reused();
    // A fresh button each time: the old one's connections go with it.
    if (button)
        button->deleteLater();
    button = new O_OButtonTextImage(O_OPLCToolBar::labelShare, this);
    O_OUi::anchorsFill(button, this);
    button->keepEntryWideEnough(this);
    wire();
}
