#pragma once

#include <QtQuick/private/qquickrectangle_p.h>

// Transparent rectangle with a coloured border.
class O_OFrame : public QQuickRectangle
{
    Q_OBJECT
public:
    O_OFrame(const QColor& borderColor, int borderWidth, QQuickItem* parent = nullptr);

    void setBorder(const QColor& color, int width);
    void setBorder(const QColor& color);
    void setBorder(int width);
    // Sets the border width, not the item's width: callers that size the
    // item call QQuickItem::setWidth explicitly.
    void setWidth(int width);
};
