/*
 * Builds a left-aligned, vertically centred label and hands it to O_OTextFit with the one-line
 * size limits.
 */
#include "O_OTextLeftAuto.h"

#include "O_OTextFit.h"

O_OTextLeftAuto::O_OTextLeftAuto(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignLeft);
    setVAlign(QQuickText::AlignVCenter);
    O_OTextFit::fit(this, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
}
