/*
 * Shows one page at a time, found by the index it was registered under, and makes the other
 * registered pages invisible. The work is done by O_OStackIndex on this class's members.
 */
#include "O_OStackViewIndex.h"

#include "O_OStackIndex.h"

namespace {
constexpr auto hiding = O_OStackPages::Hiding::Visibility;
using Index = O_OStackIndex<O_OStackViewIndex>;
}

O_OStackViewIndex::O_OStackViewIndex(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OStackViewIndex::anchorsFillIndex(int index, QQuickItem* page, bool shown)
{
    Index::anchorsFillIndex(this, index, page, shown, hiding);
}

void O_OStackViewIndex::anchorsFill(QQuickItem* page, bool shown)
{
    // With pages at 0 and 2 the count, 2, is taken, so the new page gets 3.
    anchorsFillIndex(Index::nextFreeIndex(this), page, shown);
}

void O_OStackViewIndex::setCurrentIndex(int index, bool force)
{
    Index::setCurrentIndex(this, index, force, hiding);
}

QQuickItem* O_OStackViewIndex::itemAt(int index) const
{
    return pages.value(static_cast<unsigned int>(index), nullptr);
}

int O_OStackViewIndex::indexOf(QQuickItem* page) const
{
    return Index::indexOf(this, page);
}

int O_OStackViewIndex::count() const
{
    return pages.size();
}
