#pragma once

#include <QQuickItem>

class O_OQmlData;
class O_OQmlEngine;
class QQuickListView;
class QTimer;

// The object tree: one row per design node in pre-order, rebuilt by a timer
// that the engine's refresh pushes further out while changes keep coming.
class O_OQmlTree : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OQmlTree(O_OQmlEngine* engine, QQuickItem* parent = nullptr);

    void refreshTreeView();
    int countOfQObject(O_OQmlData* node);
    // The node shown in a row, null for none.
    static O_OQmlData* nodeAt(int row);

    O_OQmlEngine* engine = nullptr;
    QQuickListView* listView = nullptr;
    int depth = 0;
    int row = 0;
    QTimer* timer = nullptr;
};
