#pragma once
// Finds an object of a Qt Quick scene by its object name. List entries,
// popup contents and pages pushed on a stack view hang in the item tree,
// not always under their item as QObject children: both trees are searched.

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QString>

namespace TestSupport {

inline QObject* findNamed(QObject* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QObject* o : root->children()) {
        if (QObject* found = findNamed(o, name))
            return found;
    }
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* c : item->childItems()) {
            if (c->parent() != root) {
                if (QObject* found = findNamed(c, name))
                    return found;
            }
        }
    }
    return nullptr;
}

// Every item of class T below `root` in the item tree, depth first.
template <class T>
QList<T*> itemsOf(QQuickItem* root)
{
    QList<T*> found;
    for (QQuickItem* child : root->childItems()) {
        if (auto* item = qobject_cast<T*>(child))
            found << item;
        found << itemsOf<T>(child);
    }
    return found;
}

} // namespace TestSupport
