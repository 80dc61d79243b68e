/*
 * Builds the picture without a parent, fills it with the delegate, then fits it into the square's
 * content item.
 */
#include "O_OButtonSquareImage.h"

#include "O_OButtonParts.h"
#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

O_OButtonSquareImage::O_OButtonSquareImage(QQuickItem* parent)
    : O_OSquare(parent)
{
    image = O_OButtonParts::image();
    background = O_OButtonParts::fillingDelegate(image);
    O_OUi::setParentAnchorsFill(image, content);
}
