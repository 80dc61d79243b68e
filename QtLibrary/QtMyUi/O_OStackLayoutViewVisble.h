#pragma once

#include <QList>
#include <QQuickItem>
#include <QSet>

template <class Stack> struct O_OStackHistory;

// Page stack that hides the other pages by making them invisible.
// A page is addressed by its position among the stack's child items; the
// pages shown are remembered newest first.
class O_OStackLayoutViewVisble : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OStackLayoutViewVisble(QQuickItem* parent = nullptr);

    // Adopts a page without showing it through the stack.
    void anchorsFill(QQuickItem* page, bool shown = false);
    void push(QQuickItem* page);
    void pop();
    void setCurrentIndex(int index);
    void anchorsFillPush(QQuickItem* page);
    void clearHistory(QQuickItem* page);
    QQuickItem* itemAt(int index) const;
    int indexOf(QQuickItem* page) const;
    int count() const;
    int depth() const;

    int currentIndex = -1;
    QQuickItem* currentItem = nullptr;

signals:
    void currentItemChanged();
    void currentIndexChanged();

private:
    friend struct O_OStackHistory<O_OStackLayoutViewVisble>;

    QList<QQuickItem*> history;
    const int historyLimit = 250;
    QSet<QObject*> watched;
};
