/*
 * Same paging by child position with a history, but the other pages are made invisible. Setting an
 * index is a push too, so it can be undone by pop.
 */
#include "O_OStackLayoutViewVisble.h"

#include "O_OStackHistory.h"

namespace {
constexpr auto hiding = O_OStackPages::Hiding::Visibility;
using History = O_OStackHistory<O_OStackLayoutViewVisble>;
}

O_OStackLayoutViewVisble::O_OStackLayoutViewVisble(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OStackLayoutViewVisble::anchorsFill(QQuickItem* page, bool shown)
{
    O_OStackPages::adopt(this, page, shown, hiding);
}

void O_OStackLayoutViewVisble::push(QQuickItem* page)
{
    // A page shown again gets another entry: A, B, A makes a depth of 3. Beyond historyLimit the
    // oldest entries drop out.
    History::push(this, page, hiding);
}

void O_OStackLayoutViewVisble::pop()
{
    History::pop(this, hiding);
}

void O_OStackLayoutViewVisble::setCurrentIndex(int index)
{
    push(itemAt(index));
}

void O_OStackLayoutViewVisble::anchorsFillPush(QQuickItem* page)
{
    anchorsFill(page, false);
    push(page);
}

void O_OStackLayoutViewVisble::clearHistory(QQuickItem* page)
{
    // Removes each entry of the page but leaves it on display if it is current.
    history.removeAll(page);
}

QQuickItem* O_OStackLayoutViewVisble::itemAt(int index) const
{
    return O_OStackPages::childAt(this, index);
}

int O_OStackLayoutViewVisble::indexOf(QQuickItem* page) const
{
    return O_OStackPages::childIndex(this, page);
}

int O_OStackLayoutViewVisble::count() const
{
    return childItems().size();
}

int O_OStackLayoutViewVisble::depth() const
{
    return history.size();
}
