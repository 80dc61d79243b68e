/*
 * Builds a text item centred vertically that keeps the default horizontal alignment.
 */
#include "O_OTextLeft.h"

O_OTextLeft::O_OTextLeft(QQuickItem* parent)
    : QQuickText(parent)
{
    setVAlign(QQuickText::AlignVCenter);
}
