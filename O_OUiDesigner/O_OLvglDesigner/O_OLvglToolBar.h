#pragma once

#include <QQuickItem>

class O_OButtonTextImage;
class O_OLvglDesigner;
class O_OLvglToolBarItem;

// The strip across the top of the LVGL designer: the file button, the layout
// and tool list (of which only Simulate acts) and the edit list.
class O_OLvglToolBar : public QQuickItem
{
    Q_OBJECT
public:
    O_OLvglToolBar(O_OLvglDesigner* designer, QQuickItem* parent = nullptr);

    // Gives a bound button the icon, caption and action of its list and row.
    static void bind(O_OLvglToolBarItem* item);

    O_OButtonTextImage* fileButton = nullptr;
    QQuickItem* layoutList = nullptr;
    QQuickItem* editList = nullptr;
};
