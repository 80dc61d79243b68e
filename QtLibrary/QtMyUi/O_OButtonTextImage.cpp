#include "O_OButtonTextImage.h"

#include "La.h"
#include "O_OButtonParts.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

O_OButtonTextImage::O_OButtonTextImage(int n, QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    auto layout = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    layout->spacing = 0;
    image = O_OButtonParts::image();
    layout->push_back(image, La(La::Fill), La(La::Fill));
    text = new O_OTextCenterAuto(nullptr);
    layout->push_back(text, La(La::Fill), La(La::HeightPart, n));
    O_OUi::anchorsFill(layout, this);
}
