/*
 * Lays out a fitting label and an image in a row that fills the item, with no gap between them. In
 * an item 200 wide and 30 high the image gets 30 by 30 and the label the remaining 170.
 */
#include "O_OTextLeftImage.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OTextLeftAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

O_OTextLeftImage::O_OTextLeftImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    layout->spacing = 0;
    image = new QQuickColorImage(layout);
    // The picture keeps its proportions inside the square instead of being stretched.
    image->setFillMode(QQuickImage::PreserveAspectFit);
    label = new O_OTextLeftAuto(layout);
    layout->push_back(label, La(La::Fill, 1), La(La::Fill, 1));
    // A width of the layout's height: a square at the right end.
    layout->push_back(image, La(La::HeightPart, 1), La(La::Fill, 1));
    QQuickItemPrivate::get(layout)->anchors()->setFill(this);
}
