#include "O_OUiTree.h"

#include <QMap>

namespace {
// The base numbers no rows.
QMap<int, QObject*> qmlDataMap;
}

O_OUiTree::O_OUiTree(O_OQmlEngine*, QQuickItem* parent)
    : QQuickItem(parent)
{
    Q_UNUSED(qmlDataMap)
}
