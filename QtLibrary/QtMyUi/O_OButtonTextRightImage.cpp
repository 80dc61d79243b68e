/*
 * Lays a picture and a label side by side in a row that fills the item, over the factory's
 * delegate.
 */
#include "O_OButtonTextRightImage.h"

#include "La.h"
#include "O_OButtonParts.h"
#include "O_OLayout.h"
#include "O_OTextLeft.h"
#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

O_OButtonTextRightImage::O_OButtonTextRightImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    layout->spacing = 1;
    image = O_OButtonParts::image();
    // As wide as the row is high: a square picture at the left.
    layout->push_back(image, La(La::HeightPart), La(La::Fill));
    // The label gets what is left: about 159 in a row of 200 by 40, after the picture and the
    // spacing.
    text = new O_OTextLeft(nullptr);
    layout->push_back(text, La(La::Fill), La(La::Fill));
    O_OUi::anchorsFill(layout, this);
}
