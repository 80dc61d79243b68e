#pragma once

#include "O_OListViewItem.h"

class O_OTextCenterAuto;
class O_OTextLeftAuto;

// One row of an object tree: a name beside a narrower second text.
class O_OUiTreeItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OUiTreeItem(QQuickItem* parent = nullptr);

    O_OTextLeftAuto* text = nullptr;
    O_OTextCenterAuto* text2 = nullptr;

public:
    void reused() override;
    void pooled() override;
};
