#pragma once

#include "O_OLineEdit2.h"

class O_OFrame;

// Fitting input inside a frame of a random colour.
class O_OLineEditFrameAuto : public O_OLineEdit2
{
    Q_OBJECT
public:
    explicit O_OLineEditFrameAuto(QQuickItem* parent = nullptr);

    O_OFrame* frame = nullptr;
};
