#pragma once

#include "O_OListViewItem.h"

class O_OTextCenterAuto;
class O_OTextLeftAuto;

// One row of the object tree: the node's type indented by its depth, and
// its id.
class O_OQmlTreeItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OQmlTreeItem(QQuickItem* parent = nullptr);

    O_OTextLeftAuto* text = nullptr;
    O_OTextCenterAuto* text2 = nullptr;

public:
    void reused() override;
    void pooled() override;
};
