#pragma once

#include "O_OPaintedItem.h"

#include <QByteArray>

class QSvgRenderer;

// An SVG document drawn over the whole item.
class O_OSvgImage : public O_OPaintedItem
{
    Q_OBJECT
public:
    explicit O_OSvgImage(const QByteArray& svg, QQuickItem* parent = nullptr);

    // An empty array unloads the document.
    void setSvg(const QByteArray& svg);
    void paint(QPainter* painter) override;

    QSvgRenderer* renderer = nullptr;
};
