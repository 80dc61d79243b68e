#include "LightingItems.h"

#include "O_OFrame.h"

O_OFrame* createFrame()
{
    return new O_OFrame(purpleYG, 1);
}

QQuickRectangle* createShadow(QQuickItem* parent)
{
    auto* shadow = new QQuickRectangle(parent);
    shadow->setZ(1);
    shadow->setOpacity(0.15);
    shadow->setColor(QColorConstants::Svg::lightgreen);
    return shadow;
}
