#pragma once

#include "O_OSliderBarItem.h"

// A slider on a horizontal track, drawn as a Qt Quick item and driven from
// code: plain setters, and drags reported through valueCallback.
class O_OScaleLine : public O_OSliderBarItem
{
public:
    using O_OSliderBarItem::O_OSliderBarItem;
};
