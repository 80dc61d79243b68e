#include "O_OPLCTableTopItem.h"

#include "La.h"

O_OPLCTableTopItem::O_OPLCTableTopItem(QQuickItem* parent)
    : O_OPLCTableTextCenterItem(parent)
{
}

void O_OPLCTableTopItem::reused()
{
    O_OPLCTableTextCenterItem::reused();
    // 3/16, 9/16 and 1/4 of the view, as the main view's cells.
    static const double divisors[] = {5.333, 1.7778, 4};
    if (column >= 0 && column < 3) {
        theW->type = La::WidthPart;
        theW->value = divisors[column];
    }
    setTheSize();
}
