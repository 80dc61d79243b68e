#pragma once

#include "O_OSliderBarItem.h"

// A single-value slider item for code, reporting drags through
// valueCallback; its handle travels inside the item.
class O_OSlideBar : public O_OSliderBarItem
{
public:
    using O_OSliderBarItem::O_OSliderBarItem;
};
