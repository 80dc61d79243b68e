#pragma once

#include "O_OTextAuto.h"

// Wrapping auto-fitting label at the left, centred vertically.
class O_OTextAutoLeft : public O_OTextAuto
{
public:
    O_OTextAutoLeft(int minimumPixelSize, int pixelSize, QQuickItem* parent = nullptr)
        : O_OTextAuto(minimumPixelSize, pixelSize, parent)
    {
        setHAlign(QQuickText::AlignLeft);
        setVAlign(QQuickText::AlignVCenter);
    }
};
