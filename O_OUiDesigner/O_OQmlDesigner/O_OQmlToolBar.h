#pragma once

#include <QQuickItem>

class O_OButtonTextImage;
class O_OQmlDesigner;
class O_OQmlToolBarItem;

// The QML designer's tool bar: the folder button, the layout group (layouts,
// signal editor, run) and the edit group (undo, redo, copy, cut, paste,
// delete).
class O_OQmlToolBar : public QQuickItem
{
    Q_OBJECT
public:
    O_OQmlToolBar(O_OQmlDesigner* designer, QQuickItem* parent = nullptr);

    // Gives a bound button its icon, caption and action by its list and row.
    static void setUpButton(O_OQmlToolBarItem* item);

    O_OButtonTextImage* folderButton = nullptr;
};
