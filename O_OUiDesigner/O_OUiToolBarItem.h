#pragma once

#include "O_OListViewItem.h"

// Bare tool-bar button base; neither designer derives from it.
class O_OUiToolBarItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OUiToolBarItem(QQuickItem* parent = nullptr);

    QQuickItem* button = nullptr;

public:
    void reused() override;
};
