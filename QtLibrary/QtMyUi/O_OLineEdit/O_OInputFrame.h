#pragma once

class O_OFrame;
class QColor;
class QQuickItem;

// The frame behind a framed input: under the text, filling the input.
class O_OInputFrame
{
public:
    O_OInputFrame() = delete;

    static O_OFrame* add(QQuickItem* input, const QColor& color, int width);
};
