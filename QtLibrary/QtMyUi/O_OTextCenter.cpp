/*
 * Sets both alignments once, at construction; font size and wrapping stay QQuickText's defaults.
 */
#include "O_OTextCenter.h"

O_OTextCenter::O_OTextCenter(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignHCenter);
    setVAlign(QQuickText::AlignVCenter);
}
