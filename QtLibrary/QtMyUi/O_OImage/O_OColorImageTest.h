#pragma once

#include "O_OPaintedItem.h"

#include <QImage>
#include <optional>

// Load test for picture drawing: the picture is drawn a hundred times per
// paint.
class O_OColorImageTest : public O_OPaintedItem
{
    Q_OBJECT
public:
    explicit O_OColorImageTest(QQuickItem* parent = nullptr);

    // Keeps a copy: the item repaints on every resize, long after the
    // caller's picture may be gone. Null clears it. No repaint is asked for.
    void setImage(const QImage* image);
    void paint(QPainter* painter) override;

private:
    std::optional<QImage> image;
};
