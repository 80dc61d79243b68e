#pragma once

#include <QtQuick/QQuickItem>

// An item whose initialisation runs once, on the first show or initial().
class O_ODelayItem : public QQuickItem
{
public:
    explicit O_ODelayItem(QQuickItem *parent);

    void initial();
    // Hides QQuickItem::setVisible on purpose: only calls made through an
    // O_ODelayItem run the hook.
    void setVisible(bool visible);

    virtual void init() = 0;

protected:
    bool initialized = false;
};
