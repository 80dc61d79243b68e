/*
 * Shows one page at a time and can step back through those shown before, making the other child
 * items transparent and disabled. Showing goes through O_OStackHistory, which works directly on
 * this class's members; adoption and lookup by child position go through O_OStackPages.
 */
#include "O_OStackLayoutView.h"

#include "O_OStackHistory.h"

namespace {
constexpr auto hiding = O_OStackPages::Hiding::Opacity;
using History = O_OStackHistory<O_OStackLayoutView>;
}

O_OStackLayoutView::O_OStackLayoutView(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OStackLayoutView::anchorsFill(QQuickItem* page, bool shown)
{
    O_OStackPages::adopt(this, page, shown, hiding);
}

void O_OStackLayoutView::push(QQuickItem* page)
{
    History::push(this, page, hiding);
}

void O_OStackLayoutView::pop()
{
    History::pop(this, hiding);
}

void O_OStackLayoutView::setCurrentIndex(int index)
{
    // An index out of range yields null, which push ignores, so the current page stays.
    push(itemAt(index));
}

void O_OStackLayoutView::anchorsFillPush(QQuickItem* page)
{
    anchorsFill(page, false);
    push(page);
}

void O_OStackLayoutView::clearHistory(QQuickItem* page)
{
    history.removeAll(page);
}

QQuickItem* O_OStackLayoutView::itemAt(int index) const
{
    return O_OStackPages::childAt(this, index);
}

int O_OStackLayoutView::indexOf(QQuickItem* page) const
{
    return O_OStackPages::childIndex(this, page);
}

int O_OStackLayoutView::count() const
{
    return childItems().size();
}

int O_OStackLayoutView::depth() const
{
    return history.size();
}
