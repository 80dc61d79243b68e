#pragma once

#include "O_OListViewItem.h"

#include <QQuickItem>

class O_OButtonTextImage;

// A reduced tool bar of four debug buttons (debug on and off, step up, step
// down, full speed) acting on the current controller as the debug row of the
// PLC tool bar does. No page places it; its delegate type is registered so
// that one can. GUI thread only.
class O_OPLCToolBar2 : public QQuickItem
{
    Q_OBJECT
public:
    O_OPLCToolBar2(QObject* owner, QQuickItem* parent = nullptr);
};

class O_OPLCToolBarItem2 : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OPLCToolBarItem2(QQuickItem* parent = nullptr);

    O_OButtonTextImage* button = nullptr;

    // The operation of a button: the debug code sent for it, given whether
    // the controller is in debug mode; -1 sends nothing.
    static int operation(int index, bool debugging);

public slots:
    void reused() override;
};
