#pragma once

#include "O_OFrame.h"

class O_OTick;

// A small rounded box holding a check mark.
class O_OTickRect : public O_OFrame
{
public:
    explicit O_OTickRect(QQuickItem* parent = nullptr);

    O_OTick* tick = nullptr;
};
