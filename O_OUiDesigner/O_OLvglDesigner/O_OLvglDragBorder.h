#pragma once

#include "O_OUiDragBorder.h"

#include <QMetaObject>
#include <QPointer>

class O_OLvglData;
class O_OLvglEngine;

// The frame of one LVGL design node: it takes the node's item geometry when
// bound, then every move and resize of the frame is copied to the item, and
// the frame shows and hides with it.
class O_OLvglDragBorder : public O_OUiDragBorder
{
    Q_OBJECT
public:
    explicit O_OLvglDragBorder(QQuickItem* parent = nullptr);

    static O_OLvglDragBorder* newDragBorder(QQuickItem* parent);
    void setUiData(O_OLvglData* data);
    void itemChanged();
    void release();

    O_OLvglData* uiData = nullptr;
    // The engine this frame's mouse signals are wired to.
    QPointer<O_OLvglEngine> engine;

private:
    void dropItem();

    QMetaObject::Connection nodeConnection;
    QList<QMetaObject::Connection> itemConnections;
};
