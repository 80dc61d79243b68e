#pragma once

#include "O_OListViewItem.h"

class O_OButtonTextImage;

// One square button of the QML designer's tool bar.
class O_OQmlToolBarItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OQmlToolBarItem(QQuickItem* parent = nullptr);

    O_OButtonTextImage* button = nullptr;

public:
    void reused() override;
};
