#pragma once

#include "O_OLineEditAuto.h"

class O_OFrame;

// Fitting input inside a frame of the given colour and width.
class O_OLineEditAutoFrame : public O_OLineEditAuto
{
    Q_OBJECT
public:
    O_OLineEditAutoFrame(const QColor& frameColor, int frameWidth, QQuickItem* parent = nullptr);

    O_OFrame* frame = nullptr;
};
