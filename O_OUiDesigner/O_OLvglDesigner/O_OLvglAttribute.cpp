#include "O_OLvglAttribute.h"

#include "O_OLvglAttributeBase.h"
#include "O_OLvglAttributeItem.h"
#include "O_OLvglDragBorder.h"
#include "O_OLineEdit2.h"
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
    for (const QMetaObject::Connection& connection : qAsConst(frameConnections))
        disconnect(connection);
    frameConnections.clear();
    lvglattribute::dragBorder = frame;
    if (frame) {
        // The rows follow the frame while it is moved or resized.
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            frameConnections << connect(frame, signal, this, &O_OLvglAttribute::showFrame);
        frameConnections << connect(frame, &QObject::destroyed, this, [this] { dataSelectedChanged(nullptr); });
    }
    showFrame();
}

void O_OLvglAttribute::showFrame()
{
    for (int row = 0; row < base->edits.size(); ++row)
        base->edits.at(row)->setText(O_OLvglAttributeItem::valueText(row));
}
