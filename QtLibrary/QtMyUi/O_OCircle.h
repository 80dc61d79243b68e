#pragma once

#include "O_OSquare.h"

class O_OFrame;

// A round frame in the square: its diameter is the smaller side.
class O_OCircle : public O_OSquare
{
    Q_OBJECT
public:
    explicit O_OCircle(QQuickItem* parent = nullptr);

    void refresh() override;

    O_OFrame* frame = nullptr;
};
