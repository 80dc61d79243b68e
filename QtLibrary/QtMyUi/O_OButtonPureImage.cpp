/*
 * Creates the delegate before the picture, since a later sibling is drawn on top.
 */
#include "O_OButtonPureImage.h"

#include "O_OButtonParts.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

O_OButtonPureImage::O_OButtonPureImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    image = O_OButtonParts::fillingImage(this);
}
