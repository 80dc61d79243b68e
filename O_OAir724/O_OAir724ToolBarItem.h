#pragma once

#include "O_OListViewItem.h"

class O_OButtonTextImage;

// One button of a tool bar row, square unless its caption needs more width; the tool bar gives it its picture,
// caption and action by the row and index it is bound to.
class O_OAir724ToolBarItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OAir724ToolBarItem(QQuickItem* parent = nullptr);

    O_OButtonTextImage* button = nullptr;

public slots:
    void reused() override;
};
