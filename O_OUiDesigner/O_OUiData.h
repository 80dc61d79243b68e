#pragma once

#include <QObject>

class QQuickItem;

// Base of every design node: the kind of element it stands for, whether its
// Qt Quick item has been made, and that item. Derived nodes read and write
// these members directly and emit itemChanged() after they replace the item.
class O_OUiData : public QObject
{
    Q_OBJECT
public:
    explicit O_OUiData(QObject* parent = nullptr);

    int type = -1;
    bool isCreated = false;
    QQuickItem* item = nullptr;

signals:
    void itemChanged();
};
