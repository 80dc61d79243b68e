#pragma once

#include <QMap>
#include <QQuickItem>
#include <QSet>

template <class Stack> struct O_OStackIndex;

// Page stack that hides the other pages by making them invisible.
// A page is addressed by the index it was added under.
class O_OStackViewIndex : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OStackViewIndex(QQuickItem* parent = nullptr);

    void anchorsFillIndex(int index, QQuickItem* page, bool shown = false);
    void anchorsFill(QQuickItem* page, bool shown = false);
    void setCurrentIndex(int index, bool force = false);
    QQuickItem* itemAt(int index) const;
    int indexOf(QQuickItem* page) const;
    int count() const;

    int currentIndex = -1;
    QQuickItem* currentItem = nullptr;

signals:
    void currentItemChanged();
    void currentIndexChanged();

private:
    friend struct O_OStackIndex<O_OStackViewIndex>;

    QMap<unsigned int, QQuickItem*> pages;
    QSet<QObject*> watched;
};
