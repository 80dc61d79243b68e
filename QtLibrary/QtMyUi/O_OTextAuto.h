#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Wrapping label that fills its item with the largest text that fits,
// between the given floor and ceiling.
class O_OTextAuto : public QQuickText
{
    Q_OBJECT
public:
    O_OTextAuto(int minimumPixelSize, int pixelSize, QQuickItem* parent = nullptr);

    QFont scaledFont();
};
