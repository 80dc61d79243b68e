/*
 * Layers a mouse area, a picture and a label in one item. The picture must exist before the label,
 * which is anchored to it with a margin of 3.
 */
#include "O_OMouseCenterTextImage.h"

#include "O_OButtonParts.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
constexpr double labelMargin = 3;
}

O_OMouseCenterTextImage::O_OMouseCenterTextImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    mouseArea = new QQuickMouseArea;
    O_OUi::setParentAnchorsFill(mouseArea, this);
    image = O_OButtonParts::fillingImage(this);
    text = new O_OTextCenterAuto(nullptr);
    O_OUi::setParentAnchorsMargins(text, image, labelMargin);
}
