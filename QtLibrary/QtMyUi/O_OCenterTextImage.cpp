/*
 * Creates the image first because the label is anchored to it, not to this item, so the label
 * follows the image's geometry whatever the margin.
 */
#include "O_OCenterTextImage.h"

#include "O_OButtonParts.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

O_OCenterTextImage::O_OCenterTextImage(int margin, QQuickItem* parent)
    : QQuickItem(parent)
{
    image = O_OButtonParts::fillingImage(this);
    text = new O_OTextCenterAuto(nullptr);
    if (margin >= 1)
        O_OUi::setParentAnchorsMargins(text, image, margin);
    else
        O_OUi::setParentAnchorsFill(text, image);
}
