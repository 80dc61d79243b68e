/*
 * Builds a titled frame around a tick item; both constructors pass through init, which must create
 * the title before the frame measures its label.
 */
#include "O_OGroupBoxRadio.h"

#include "La.h"
#include "O_OGroupBoxFrame.h"
#include "O_ORadioButtonTick.h"
#include "O_OTextLeftAuto.h"

O_OGroupBoxRadio::O_OGroupBoxRadio(const QColor& colour, int lineWidth, const La& titleOffset,
                                   QQuickItem* parent)
    : QQuickItem(parent)
{
    init(colour, lineWidth, titleOffset);
}

O_OGroupBoxRadio::O_OGroupBoxRadio(const La& titleOffset, const QColor& colour, int lineWidth,
                                   QQuickItem* parent)
    : QQuickItem(parent)
{
    init(colour, lineWidth, titleOffset);
}

void O_OGroupBoxRadio::init(const QColor& colour, int lineWidth, const La& titleOffset)
{
    // The whole tick item is placed in the title row, but only its text is measured: a text
    // rectangle 80 wide and 24 high reserves 80 + 24 = 104.
    title = new O_ORadioButtonTick(nullptr);
    // The label is the tick item's: room is left beside it for the box.
    static_cast<O_OGroupBoxFrame&>(*this) =
        O_OGroupBoxFrame::build(this, colour, lineWidth, titleOffset, title, title->text,
                                &O_OGroupBoxFrame::textWidthAndHeight);
}
