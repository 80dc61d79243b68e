#pragma once

#include "O_OListViewItem.h"

#include <QList>
#include <QMetaObject>

class O_OButtonTextImage;

// One square action button of the LVGL designer's tool bar lists.
class O_OLvglToolBarItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OLvglToolBarItem(QQuickItem* parent = nullptr);

    O_OButtonTextImage* button = nullptr;
    // The action and tint of the row bound last; replaced at every binding.
    QList<QMetaObject::Connection> bindings;

public:
    void reused() override;
};
