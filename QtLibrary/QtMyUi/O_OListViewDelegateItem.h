#pragma once

#include "O_OListViewItem.h"

// List delegate filled by a Quick Controls ItemDelegate.
class O_OListViewDelegateItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OListViewDelegateItem(QQuickItem* parent = nullptr);

    QObject* itemDelegate = nullptr;
};
