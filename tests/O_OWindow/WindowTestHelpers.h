#pragma once

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QTest>

#include <algorithm>

namespace WindowTest {

// Clicks the middle of an item through its window, as a user would.
inline void click(QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Every item under `root` of class T, left to right.
template <class T>
QList<T*> itemsByX(QQuickItem* root)
{
    QList<T*> found;
    QList<QQuickItem*> pending = root->childItems();
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (T* match = qobject_cast<T*>(item))
            found.append(match);
        pending += item->childItems();
    }
    std::sort(found.begin(), found.end(), [](T* a, T* b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    return found;
}

inline QRectF sceneRect(const QQuickItem* item)
{
    return QRectF(item->mapToScene(QPointF()), QSizeF(item->width(), item->height()));
}

} // namespace WindowTest
