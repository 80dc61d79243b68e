#pragma once

#include "O_OListViewItem.h"

// Full-width, 30 px row of O_OTreeView.
class O_OTreeViewItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OTreeViewItem(QQuickItem* parent = nullptr);
};
