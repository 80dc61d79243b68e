/*
 * Declares static forwards to O_OUi, leaving out centerIn and the margin form with four separate
 * sides; code that needs those calls O_OUi directly.
 */
#pragma once

class QQuickItem;

// The second helper set; behaves exactly as its O_OUi namesakes.
class O_OUiDefine
{
public:
    // Static helpers only, so no object can be made.
    O_OUiDefine() = delete;

    static void anchorsFill(QQuickItem *item, QQuickItem *other);
    static void anchorsFillP(QQuickItem *item);
    static void anchorsCenterIn(QQuickItem *item, QQuickItem *other);
    static void anchorsCenterInP(QQuickItem *item);
    static void setParentItem(QQuickItem *item, QQuickItem *parent);
    static void setParentAnchorsFill(QQuickItem *item, QQuickItem *parent);
    static void setParentAnchorsCenterIn(QQuickItem *item, QQuickItem *parent);
    static void setParentAnchorsMargins(QQuickItem *item, QQuickItem *parent, double margin);
};
