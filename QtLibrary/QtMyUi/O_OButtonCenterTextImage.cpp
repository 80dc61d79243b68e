/*
 * Stacks the button in its constructor: the factory's delegate first, the picture over it, and the
 * label inside the picture. The delegate may be null.
 */
#include "O_OButtonCenterTextImage.h"

#include "O_OButtonParts.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
constexpr double labelMargin = 3;
}

O_OButtonCenterTextImage::O_OButtonCenterTextImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    image = O_OButtonParts::fillingImage(this);
    text = new O_OTextCenterAuto(nullptr);
    O_OUi::setParentAnchorsMargins(text, image, labelMargin);
}
