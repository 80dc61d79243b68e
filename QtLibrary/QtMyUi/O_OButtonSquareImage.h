#pragma once

#include "O_OSquare.h"

class QQuickColorImage;

// A picture-only button kept square and centred in its rectangle.
class O_OButtonSquareImage : public O_OSquare
{
    Q_OBJECT
public:
    explicit O_OButtonSquareImage(QQuickItem* parent = nullptr);

    QQuickColorImage* image = nullptr;
    QObject* background = nullptr;
};
