/*
 * Index-addressed paging like O_OStackViewIndex, but pages are disabled and made transparent
 * instead of invisible.
 */
#include "O_OStackViewIndexEnable.h"

#include "O_OStackIndex.h"

namespace {
constexpr auto hiding = O_OStackPages::Hiding::EnabledOpacity;
using Index = O_OStackIndex<O_OStackViewIndexEnable>;
}

O_OStackViewIndexEnable::O_OStackViewIndexEnable(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OStackViewIndexEnable::anchorsFillIndex(int index, QQuickItem* page, bool shown)
{
    Index::anchorsFillIndex(this, index, page, shown, hiding);
}

void O_OStackViewIndexEnable::anchorsFill(QQuickItem* page, bool shown)
{
    anchorsFillIndex(Index::nextFreeIndex(this), page, shown);
}

void O_OStackViewIndexEnable::setCurrentIndex(int index)
{
    // Without force, an index registered with a null page leaves the display untouched.
    Index::setCurrentIndex(this, index, false, hiding);
}

QQuickItem* O_OStackViewIndexEnable::itemAt(int index) const
{
    return pages.value(static_cast<unsigned int>(index), nullptr);
}

int O_OStackViewIndexEnable::indexOf(QQuickItem* page) const
{
    return Index::indexOf(this, page);
}

int O_OStackViewIndexEnable::count() const
{
    // Counts indexes, not pages: a page registered under two indexes counts twice.
    return pages.size();
}
