#pragma once

#include "O_OTextAuto.h"

// Wrapping auto-fitting label, centred at the top.
class O_OTextAutoTop : public O_OTextAuto
{
public:
    O_OTextAutoTop(int minimumPixelSize, int pixelSize, QQuickItem* parent = nullptr)
        : O_OTextAuto(minimumPixelSize, pixelSize, parent)
    {
        setHAlign(QQuickText::AlignHCenter);
        setVAlign(QQuickText::AlignTop);
    }
};
