/*
 * Builds a left-aligned label fitted between the one-line size limits, and asks O_OTextFit for the
 * font it is scaled to.
 */
#include "O_OTextLeftAuto2.h"

#include "O_OTextFit.h"

O_OTextLeftAuto2::O_OTextLeftAuto2(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignLeft);
    setVAlign(QQuickText::AlignVCenter);
    O_OTextFit::fit(this, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
}

QFont O_OTextLeftAuto2::scaledFont()
{
    return O_OTextFit::scaledFont(this);
}
