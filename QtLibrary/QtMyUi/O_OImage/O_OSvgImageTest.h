#pragma once

#include "O_OPaintedItem.h"

#include <QByteArray>

class QSvgRenderer;

// Load test for SVG drawing: the document is drawn a hundred times per paint.
class O_OSvgImageTest : public O_OPaintedItem
{
public:
    explicit O_OSvgImageTest(const QByteArray& svg, QQuickItem* parent = nullptr);

    void setSvg(const QByteArray& svg);
    void paint(QPainter* painter) override;

    QSvgRenderer* renderer = nullptr;
};
