/*
 * Wraps a layout in an item and anchors it to that item's edges, less the margins. Both margin
 * constructors delegate to the first one, so the anchors exist before a margin is set.
 */
#include "O_OLayoutMargin.h"

#include "O_OLayout.h"

#include <QtQuick/private/qquickanchors_p.h>

// layout is declared before anchors in the class and so is built first, which the anchors need. Qt
// anchors an item only to its parent or a sibling, hence this as the layout's parent.
O_OLayoutMargin::O_OLayoutMargin(int type, QQuickItem *parent)
    : QQuickItem(parent),
      layout(new O_OLayout(O_OLayout::Type(type), O_OLayout::golbalLimitTime != 0, this)),
      anchors(new QQuickAnchors(layout, layout))
{
    anchors->setFill(this);
}

O_OLayoutMargin::O_OLayoutMargin(int type, int margin, QQuickItem *parent)
    : O_OLayoutMargin(type, parent)
{
    setMargin(margin);
}

O_OLayoutMargin::O_OLayoutMargin(int type, const QMargins &margins, QQuickItem *parent)
    : O_OLayoutMargin(type, parent)
{
    setMargin(margins);
}

void O_OLayoutMargin::setMargin(int margin)
{
    setMargin(QMargins(margin, margin, margin, margin));
}

void O_OLayoutMargin::setMargin(const QMargins &margins)
{
    anchors->setLeftMargin(margins.left());
    anchors->setRightMargin(margins.right());
    anchors->setTopMargin(margins.top());
    anchors->setBottomMargin(margins.bottom());
}
