#pragma once

#include "O_OTextAuto.h"

// Wrapping auto-fitting label at the right, centred vertically.
class O_OTextAutoRight : public O_OTextAuto
{
public:
    O_OTextAutoRight(int minimumPixelSize, int pixelSize, QQuickItem* parent = nullptr)
        : O_OTextAuto(minimumPixelSize, pixelSize, parent)
    {
        setHAlign(QQuickText::AlignRight);
        setVAlign(QQuickText::AlignVCenter);
    }
};
