#pragma once

class QQuickItem;

// Parenting and anchoring helpers for items built in code. Every anchoring
// call makes a new anchor object; none reuses one the item already has.
class O_OUi
{
public:
    O_OUi() = delete;

    static void centerIn(QQuickItem *item, QQuickItem *other);
    static void anchorsFill(QQuickItem *item, QQuickItem *other);
    static void anchorsFillP(QQuickItem *item);
    static void anchorsCenterIn(QQuickItem *item, QQuickItem *other);
    static void anchorsCenterInP(QQuickItem *item);
    static void setParentItem(QQuickItem *item, QQuickItem *parent);
    static void setParentAnchorsFill(QQuickItem *item, QQuickItem *parent);
    static void setParentAnchorsCenterIn(QQuickItem *item, QQuickItem *parent);
    static void setParentAnchorsMargins(QQuickItem *item, QQuickItem *parent, double margin);
    static void setParentAnchorsMargins(QQuickItem *item, QQuickItem *parent, double left,
                                        double right, double top, double bottom);
};
