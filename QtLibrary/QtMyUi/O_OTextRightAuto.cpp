/*
 * Builds a right-aligned, vertically centred label and hands it to O_OTextFit with the one-line
 * size limits.
 */
#include "O_OTextRightAuto.h"

#include "O_OTextFit.h"

O_OTextRightAuto::O_OTextRightAuto(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignRight);
    setVAlign(QQuickText::AlignVCenter);
    O_OTextFit::fit(this, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
}
