#pragma once

#include "O_OStackPages.h"

#include <QQuickItem>
#include <algorithm>

// Showing pages and keeping the history of the stacks that address pages by
// their position among the child items. Stack provides currentItem,
// currentIndex, history, historyLimit, watched and the two change signals.
template <class Stack>
struct O_OStackHistory
{
    static void push(Stack* stack, QQuickItem* page, O_OStackPages::Hiding hiding)
    {
        if (!page || page == stack->currentItem)
            return;
        if (page->parentItem() != stack)
            page->setParentItem(stack);
        watch(stack, page);
        stack->history.prepend(page);
        while (stack->history.size() > stack->historyLimit)
            stack->history.removeLast();
        showOnly(stack, page, hiding);
    }

    static void pop(Stack* stack, O_OStackPages::Hiding hiding)
    {
        if (!stack->history.isEmpty())
            stack->history.removeFirst();
        showOnly(stack, stack->history.value(0, nullptr), hiding);
    }

    // A deleted page leaves the history at once, so that pop never shows it.
    static void forget(Stack* stack, QObject* gone)
    {
        stack->watched.remove(gone);
        auto& history = stack->history;
        history.erase(std::remove_if(history.begin(), history.end(),
                                     [gone](QQuickItem* entry) { return entry == gone; }),
                      history.end());
        if (static_cast<QObject*>(stack->currentItem) == gone)
            setCurrent(stack, nullptr);
    }

private:
    static void showOnly(Stack* stack, QQuickItem* page, O_OStackPages::Hiding hiding)
    {
        const QList<QQuickItem*> children = stack->childItems();
        for (QQuickItem* child : children) {
            if (child != page)
                O_OStackPages::hide(child, hiding);
        }
        if (page)
            O_OStackPages::show(page, hiding);
        setCurrent(stack, page);
    }

    static void setCurrent(Stack* stack, QQuickItem* page)
    {
        if (page != stack->currentItem) {
            stack->currentItem = page;
            emit stack->currentItemChanged();
        }
        const int index = O_OStackPages::childIndex(stack, page);
        if (index != stack->currentIndex) {
            stack->currentIndex = index;
            emit stack->currentIndexChanged();
        }
    }

    static void watch(Stack* stack, QQuickItem* page)
    {
        if (stack->watched.contains(page))
            return;
        stack->watched.insert(page);
        // The stack is the context: the connection ends with it.
        QObject::connect(page, &QObject::destroyed, stack,
                         [stack](QObject* gone) { forget(stack, gone); });
    }
};
