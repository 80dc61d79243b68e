/*
 * Builds a text item aligned to the right edge and centred vertically.
 */
#include "O_OTextRight.h"

O_OTextRight::O_OTextRight(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignRight);
    setVAlign(QQuickText::AlignVCenter);
}
