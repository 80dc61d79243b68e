#pragma once

#include "O_OPaintedItem.h"

#include <QImage>

// Shows a picture stretched over the whole item; the owner writes the
// picture into `image` and asks for a repaint.
class O_OImagePaintedItem : public O_OPaintedItem
{
    Q_OBJECT
public:
    explicit O_OImagePaintedItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QImage image;
};
