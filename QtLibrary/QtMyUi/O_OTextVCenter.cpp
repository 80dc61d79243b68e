/*
 * Builds a text item whose only change from the defaults is vertical centring.
 */
#include "O_OTextVCenter.h"

O_OTextVCenter::O_OTextVCenter(QQuickItem* parent)
    : QQuickText(parent)
{
    setVAlign(QQuickText::AlignVCenter);
}
