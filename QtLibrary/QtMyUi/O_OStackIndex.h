#pragma once

#include "O_OStackPages.h"

#include <QQuickItem>

// Registering and showing pages of the stacks that address pages by an index
// given when the page is added. Stack provides currentItem, currentIndex,
// pages, watched and the two change signals.
template <class Stack>
struct O_OStackIndex
{
    static void anchorsFillIndex(Stack* stack, int index, QQuickItem* page, bool shown,
                                 O_OStackPages::Hiding hiding)
    {
        O_OStackPages::adopt(stack, page, shown, hiding);
        if (page)
            watch(stack, page);
        stack->pages.insert(static_cast<unsigned int>(index), page);
    }

    // The count, or the next index above it that is free: the count alone
    // may already be taken once indexes were given with gaps.
    static int nextFreeIndex(const Stack* stack)
    {
        auto index = static_cast<unsigned int>(stack->pages.size());
        while (stack->pages.contains(index))
            ++index;
        return static_cast<int>(index);
    }

    static void setCurrentIndex(Stack* stack, int index, bool force, O_OStackPages::Hiding hiding)
    {
        const auto key = static_cast<unsigned int>(index);
        if (index == stack->currentIndex || !stack->pages.contains(key))
            return;
        QQuickItem* page = stack->pages.value(key);
        if (!page) {
            if (force)
                hideAllBut(stack, nullptr, hiding);
            return;
        }
        if (page == stack->currentItem) {
            if (force)
                hideAllBut(stack, page, hiding);
            return;
        }
        if (page->parentItem() != stack)
            page->setParentItem(stack);
        hideAllBut(stack, page, hiding);
        O_OStackPages::show(page, hiding);
        if (page != stack->currentItem) {
            stack->currentItem = page;
            emit stack->currentItemChanged();
        }
        if (index != stack->currentIndex) {
            stack->currentIndex = index;
            emit stack->currentIndexChanged();
        }
    }

    static int indexOf(const Stack* stack, QQuickItem* page)
    {
        if (!page)
            return -1;
        for (auto it = stack->pages.cbegin(); it != stack->pages.cend(); ++it) {
            if (it.value() == page)
                return static_cast<int>(it.key());
        }
        return -1;
    }

    // A deleted page is unregistered at once, so that no index shows it.
    static void forget(Stack* stack, QObject* gone)
    {
        stack->watched.remove(gone);
        for (auto it = stack->pages.begin(); it != stack->pages.end();) {
            if (static_cast<QObject*>(it.value()) == gone)
                it = stack->pages.erase(it);
            else
                ++it;
        }
        if (static_cast<QObject*>(stack->currentItem) == gone) {
            stack->currentItem = nullptr;
            emit stack->currentItemChanged();
            if (stack->currentIndex != -1) {
                stack->currentIndex = -1;
                emit stack->currentIndexChanged();
            }
        }
    }

private:
    static void hideAllBut(Stack* stack, QQuickItem* page, O_OStackPages::Hiding hiding)
    {
        for (QQuickItem* other : qAsConst(stack->pages)) {
            if (other && other != page)
                O_OStackPages::hide(other, hiding);
        }
    }

    static void watch(Stack* stack, QQuickItem* page)
    {
        if (stack->watched.contains(page))
            return;
        stack->watched.insert(page);
        QObject::connect(page, &QObject::destroyed, stack,
                         [stack](QObject* gone) { forget(stack, gone); });
    }
};
