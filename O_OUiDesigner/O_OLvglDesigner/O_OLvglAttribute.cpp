#include "O_OLvglAttribute.h"

#include "O_OLvglAttributeBase.h"
#include "O_OLvglDragBorder.h"
#include "O_OUi.h"

#include <QPointer>

namespace lvglattribute {
// One per designer: the page designer has its own selected frame.
QPointer<O_OLvglDragBorder> dragBorder;
}

O_OLvglAttribute::O_OLvglAttribute(QQuickItem* parent)
    : QQuickItem(parent)
{
    base = new O_OLvglAttributeBase;
    base->setParent(this);
    O_OUi::setParentAnchorsFill(base, this);
}

O_OLvglDragBorder* O_OLvglAttribute::dragBorder()
{
    return lvglattribute::dragBorder;
}

void O_OLvglAttribute::dataSelectedChanged(O_OLvglDragBorder* frame)
{
    lvglattribute::dragBorder = frame;
}
