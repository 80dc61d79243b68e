#pragma once

#include "O_OSquare.h"

#include <QColor>

class QQuickRectangle;

// A lamp: a square set into another square's content, showing its colour
// as a disc.
class O_OStatusLighting : public O_OSquare
{
    Q_OBJECT
public:
    O_OStatusLighting(const QColor& colour, O_OSquare* parent);

    void refresh() override;

private:
    QQuickRectangle* lamp = nullptr;
};
