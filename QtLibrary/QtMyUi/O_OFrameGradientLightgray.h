#pragma once

#include "O_OFrameGradient.h"

// Gradient frame on the light gray base colour.
class O_OFrameGradientLightgray : public O_OFrameGradient
{
    Q_OBJECT
public:
    explicit O_OFrameGradientLightgray(const QList<quint16>& steps, QQuickItem* parent = nullptr);
};
