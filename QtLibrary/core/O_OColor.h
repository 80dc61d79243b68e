#pragma once

#include <QColor>

class O_OColor
{
public:
    // An opaque colour, each of red, green and blue in 0..254.
    static QColor randomColor();

    O_OColor() = delete;
};
