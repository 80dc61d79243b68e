#pragma once

#include "O_OSquare.h"

class O_OFrame;

// A round frame in the square that follows the content's width itself, for
// lamps whose content is resized from outside the square.
class DoubleCircle : public O_OSquare
{
    Q_OBJECT
public:
    explicit DoubleCircle(QQuickItem* parent = nullptr);

    O_OFrame* frame = nullptr;
};
