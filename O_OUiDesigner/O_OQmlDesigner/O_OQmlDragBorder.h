#pragma once

#include "O_OUiDragBorder.h"

#include <QMetaObject>

class O_OQmlData;

// The frame of one QML design node: the node's item takes every move and
// resize of the frame; a new item of the node is attached when it is built.
class O_OQmlDragBorder : public O_OUiDragBorder
{
    Q_OBJECT
public:
    explicit O_OQmlDragBorder(QQuickItem* parent = nullptr);

    static O_OQmlDragBorder* newDragBorder(QQuickItem* parent);
    void setUiData(O_OQmlData* node);
    void release();

    O_OQmlData* qmlData = nullptr;

private:
    void retarget();
    void dropTarget();

    QList<QMetaObject::Connection> targetConnections;
    QMetaObject::Connection nodeConnection;
};
