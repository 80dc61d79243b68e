/*
 * Adds only the alignment: the base constructor has already set up wrapping and fitting when this
 * body runs.
 */
#pragma once

#include "O_OTextAuto.h"

// Wrapping auto-fitting label, centred at the bottom.
class O_OTextAutoBottom : public O_OTextAuto
{
public:
    O_OTextAutoBottom(int minimumPixelSize, int pixelSize, QQuickItem* parent = nullptr)
        : O_OTextAuto(minimumPixelSize, pixelSize, parent)
    {
        setHAlign(QQuickText::AlignHCenter);
        setVAlign(QQuickText::AlignBottom);
    }
};
