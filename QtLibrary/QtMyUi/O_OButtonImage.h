#pragma once

#include <QColor>
#include <QtQuick/private/qquickmousearea_p.h>

class QQuickColorImage;
class QQuickRectangle;

// A picture on a rectangle coloured by press, release and hover.
class O_OButtonImage : public QQuickMouseArea
{
    Q_OBJECT
public:
    explicit O_OButtonImage(QQuickItem* parent = nullptr);

    // Invalid colours are stored but never applied.
    void setColor(const QColor& pressed, const QColor& normal, const QColor& hovered);
    void setPressed();
    void setReleased();

    QQuickColorImage* image = nullptr;
    QQuickRectangle* rect = nullptr;
    QColor pressedColor;
    QColor normalColor;
    QColor hoveredColor;

private:
    void hoverRule();
};
