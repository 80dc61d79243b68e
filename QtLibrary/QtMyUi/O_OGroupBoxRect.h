#pragma once

#include "O_OPaintedItem.h"

// A painted item holding a red rectangle; its painting only clips to the
// inscribed ellipse.
class O_OGroupBoxRect : public O_OPaintedItem
{
    Q_OBJECT
public:
    explicit O_OGroupBoxRect(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
