#pragma once

#include <QtQuickTemplates2/private/qquicktextfield_p.h>

class O_OTextLeftAuto;
class QQuickRectangle;

// One-line field with a rounded accent border and an auto-fitting
// placeholder; its font follows what the user types: one pixel smaller per
// added character while the text overflows, growing back when text goes,
// towards 4/7 of the height.
class O_OLineEdit : public QQuickTextField
{
    Q_OBJECT
public:
    explicit O_OLineEdit(QQuickItem* parent = nullptr);

    void mouseAreaInit() {}
    // A bound below 4/7 of the height, so that the field's text matches the
    // labels of its form; 0 for none. An empty field takes it at once, so
    // that typing starts at it; the placeholder is drawn no larger.
    void setLargestPixelSize(int pixelSize);

    QQuickRectangle* backgroundRect = nullptr;
    O_OTextLeftAuto* placeholder = nullptr;
    // The text length at the last shrink of the font.
    int fitLength = 0;
    int largestPixelSize = 0;

private:
    void fitFont();
};
