/*
 * Builds a text item that centres its lines across its width and leaves the vertical alignment at
 * the default, the top.
 */
#include "O_OTextHCenter.h"

O_OTextHCenter::O_OTextHCenter(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignHCenter);
}
