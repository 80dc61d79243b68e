/*
 * Sets two alignments after the base class has prepared wrapping and the size range, and keeps no
 * state of its own.
 */
#pragma once

#include "O_OTextAuto.h"

// Wrapping auto-fitting label, centred both ways.
class O_OTextAutoCenter : public O_OTextAuto
{
public:
    O_OTextAutoCenter(int minimumPixelSize, int pixelSize, QQuickItem* parent = nullptr)
        : O_OTextAuto(minimumPixelSize, pixelSize, parent)
    {
        setHAlign(QQuickText::AlignHCenter);
        setVAlign(QQuickText::AlignVCenter);
    }
};
