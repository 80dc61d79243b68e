/*
 * Both constructors differ only in argument order and end in init, which makes the title and lets
 * the shared frame builder arrange it.
 */
#include "O_OGroupBox.h"

#include "La.h"
#include "O_OGroupBoxFrame.h"
#include "O_OTextCenterAuto.h"

O_OGroupBox::O_OGroupBox(const QColor& colour, int lineWidth, const La& titleOffset,
                         QQuickItem* parent)
    : QQuickItem(parent)
{
    init(colour, lineWidth, titleOffset);
}

O_OGroupBox::O_OGroupBox(const La& titleOffset, const QColor& colour, int lineWidth,
                         QQuickItem* parent)
    : QQuickItem(parent)
{
    init(colour, lineWidth, titleOffset);
}

void O_OGroupBox::init(const QColor& colour, int lineWidth, const La& titleOffset)
{
    title = new O_OTextCenterAuto(nullptr);
    // Assigning to the base part fills in the inherited piece pointers. The title serves as both
    // placed item and measured label, so it must exist first.
    static_cast<O_OGroupBoxFrame&>(*this) =
        O_OGroupBoxFrame::build(this, colour, lineWidth, titleOffset, title,
                                                       title, &O_OGroupBoxFrame::textWidth);
}
