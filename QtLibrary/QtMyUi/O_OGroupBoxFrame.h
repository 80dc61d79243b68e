#pragma once

#include <QColor>

class La;
class O_OLineHCenter;
class QQuickItem;
class QQuickRectangle;
class QQuickText;

// The border pieces and layouts shared by the titled group boxes: a title
// row whose top border is interrupted by the title, a middle row with the
// side borders around the content, and the bottom border.
struct O_OGroupBoxFrame
{
    // How wide the title item must be for the text of `label`.
    using Measure = double (*)(const QQuickText* label);

    // Builds the frame into `box` around `title`, whose text is `label`
    // (the title itself or a part of it). The title row follows the label's
    // text and font from then on.
    static O_OGroupBoxFrame build(QQuickItem* box, const QColor& colour, int lineWidth,
                                  const La& titleOffset, QQuickItem* title, QQuickText* label,
                                  Measure measure);

    // The width of the text's bounding rectangle in the label's font.
    static double textWidth(const QQuickText* label);
    // That width plus the rectangle's height, room for a tick box.
    static double textWidthAndHeight(const QQuickText* label);

    QQuickRectangle* lineRight = nullptr;
    QQuickRectangle* lineLeft = nullptr;
    QQuickRectangle* cornerLeft = nullptr;
    QQuickRectangle* cornerRight = nullptr;
    O_OLineHCenter* lineTopLeft = nullptr;
    O_OLineHCenter* lineTopRight = nullptr;
    QQuickRectangle* lineBottom = nullptr;
    QQuickItem* content = nullptr;
};
