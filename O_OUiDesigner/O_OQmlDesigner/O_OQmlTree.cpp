/*
 * Shows the engine's node tree as a flat list. When the timer fires, refreshTreeView walks the
 * nodes from the root, records each under its row number in qmlDataMap and hands the list view the
 * row count as its model. The row items then fetch their node through nodeAt.
 */
#include "O_OQmlTree.h"

#include "O_OQmlData.h"
#include "O_OQmlDesignerRegister.h"
#include "O_OQmlEngine.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

namespace {
// Row number to the node shown in it; only ever overwritten.
QMap<int, QPointer<O_OQmlData>> qmlDataMap;
}

O_OQmlTree::O_OQmlTree(O_OQmlEngine* engine, QQuickItem* parent)
    : QQuickItem(parent)
    , engine(engine)
{
    registerO_OQmlDesignerTypes();
    listView = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, QStringLiteral("O_OQmlTreeItem")));
    if (listView) {
        listView->setSpacing(1);
        listView->setReuseItems(true);
        // In pixels: rows this far outside the visible area are kept instantiated.
        listView->setCacheBuffer(100000);
        listView->setFlickDeceleration(4500);
        listView->setParent(this);
        O_OUi::setParentAnchorsFill(listView, this);
        auto* bars = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(listView, true));
        auto* horizontal = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
        auto* vertical = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
        for (QQuickScrollBar* bar : {horizontal, vertical}) {
            if (bar)
                bar->setParent(listView);
        }
        if (bars) {
            bars->setHorizontal(horizontal);
            bars->setVertical(vertical);
        }
    }
    timer = new QTimer(this);
    timer->setInterval(50);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, [this] {
        // The timer repeats, so it is stopped by hand after one rebuild. The first wait is 50 ms,
        // later ones 20 ms.
        timer->stop();
        timer->setInterval(20);
        refreshTreeView();
    });
}

O_OQmlData* O_OQmlTree::nodeAt(int row)
{
    // An unknown row or a destroyed node gives null.
    return qmlDataMap.value(row);
}

void O_OQmlTree::refreshTreeView()
{
    if (!engine || !engine->root)
        return;
    depth = 0;
    row = 0;
    // The walk must precede setModel, because rows look up their nodes in the map it fills.
    const int count = countOfQObject(engine->root);
    if (listView)
        listView->setModel(count);
}

// Numbers the subtree in pre-order and returns its size. For a root with children A and C, and B
// under A, the rows are 0, A 1, B 2, C 3 and the result is 4.
int O_OQmlTree::countOfQObject(O_OQmlData* node)
{
    node->treeRow = row;
    qmlDataMap[row] = node;
    ++depth;
    ++row;
    int count = 1;
    for (O_OQmlData* child : node->childDatas())
        count += countOfQObject(child);
    --depth;
    // Stored after the decrement, so the root gets 0 and its children 1.
    node->treeDepth = depth;
    return count;
}
