#pragma once

#include <QColor>
#include <QtQuick/private/qquickmousearea_p.h>

class O_OTextCenter;
class QQuickRectangle;

// A label on a rectangle coloured by press and hover. With `pressLook` a
// press shows the pressed colour and black text, kept until setReleased():
// the hover rule never takes a pressed colour away.
class O_OMouseTextRectButton : public QQuickMouseArea
{
    Q_OBJECT
public:
    explicit O_OMouseTextRectButton(bool pressLook, QQuickItem* parent = nullptr);

    // Invalid colours are stored but never applied.
    void setColor(const QColor& pressed, const QColor& normal, const QColor& hovered);
    void setPressed();
    void setReleased();

    QQuickRectangle* rect = nullptr;
    O_OTextCenter* text = nullptr;
    QColor pressedColor;
    QColor normalColor;
    QColor hoveredColor;

private:
    void hoverRule();
};
