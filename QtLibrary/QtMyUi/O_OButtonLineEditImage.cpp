/*
 * Stacks the button in its constructor: the factory's delegate, the picture over it, and the
 * editor inside the picture, inset by 3.
 */
#include "O_OButtonLineEditImage.h"

#include "O_OButtonParts.h"
#include "O_OTextInput.h"
#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
constexpr double editMargin = 3;
}

O_OButtonLineEditImage::O_OButtonLineEditImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    image = O_OButtonParts::fillingImage(this);
    edit = new O_OTextInput(nullptr);
    O_OUi::setParentAnchorsMargins(edit, image, editMargin);
}
