#pragma once

#include "O_OPaintedItem.h"

#include <QFont>
#include <QPen>

// A static ruler: a tick every 5 pixels and a numbered full-length tick
// every 100 pixels, along the bottom edge (horizontal) or the right edge.
class O_OScale : public O_OPaintedItem
{
    Q_OBJECT

public:
    O_OScale(Qt::Orientation orientation, QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    void drawHorizontalScale(QPainter* painter, double span, int count);
    void drawVerticalScale(QPainter* painter, double span, int count);

private:
    void drawScale(QPainter* painter, double span, int count, Qt::Orientation along);

    Qt::Orientation m_orientation;
    QFont m_font;
    QPen m_pen{Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
};
