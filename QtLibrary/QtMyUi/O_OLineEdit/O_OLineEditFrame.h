#pragma once

#include "O_OLineEditFixed.h"

class O_OFrame;

// Fixed-font input inside a frame of a random colour.
class O_OLineEditFrame : public O_OLineEditFixed
{
    Q_OBJECT
public:
    explicit O_OLineEditFrame(QQuickItem* parent = nullptr);

    O_OFrame* frame = nullptr;
};
