#pragma once

#include <QtQuick/private/qquicktextinput_p.h>

// One-line input that fits its font to its box: it grows towards one pixel
// less than the height while the text has room, and shrinks (not below 10
// pixels) while the text overflows. The text ends inside the padding on
// both sides, and its line inside the field's height.
class O_OLineEdit2 : public QQuickTextInput
{
    Q_OBJECT
public:
    explicit O_OLineEdit2(QQuickItem* parent = nullptr);

    void mouseAreaInit() {}
    // A bound below the height, so that the field's text matches the labels
    // of its form; 0 for none.
    void setLargestPixelSize(int pixelSize);

protected:
    void fitFont();

private:
    qreal roomForText() const;
    qreal roomForLine() const;

    int largestPixelSize = 0;
    // A fit asked for before the text was laid out, done once it is.
    bool fitWaitsForLayout = false;
};
