/*
 * Draws the hue field once into a pixmap and reads picked colours back from that pixmap, so the
 * reported colour is the one on screen. A change of size or visibility rebuilds the picture. A
 * press or drag goes through pointerAt, which limits the cursor to the area inside the border,
 * updates the state and emits both signals. The setters only change the look and emit nothing.
 */
#include "O_OColorPanelHSB.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

O_OColorPanelHSB::O_OColorPanelHSB(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    // A QQuickItem accepts no mouse buttons by default, so without this the handlers below would
    // not be called.
    setAcceptedMouseButtons(Qt::AllButtons);
    connect(this, &QQuickItem::widthChanged, this, &O_OColorPanelHSB::showEvent);
    connect(this, &QQuickItem::heightChanged, this, &O_OColorPanelHSB::showEvent);
    connect(this, &QQuickItem::visibleChanged, this, &O_OColorPanelHSB::showEvent);
}

void O_OColorPanelHSB::showEvent()
{
    const int W = int(width());
    const int H = int(height());
    image = QPixmap(W, H);
    image.fill(Qt::transparent);
    // A width or height of 0 gives a null pixmap, on which a painter cannot be opened.
    if (image.isNull())
        return;
    QPainter painter(&image);
    for (int i = 0; i < W; ++i) {
        const double h = double(i) / W;
        // The gradient starts one height above the picture, so only its second half is visible:
        // the pure hue at y 0, lightness 0.75 halfway down and white at the bottom. With W at 400,
        // column 100 has h 0.25, a hue of 90 degrees.
        QLinearGradient column(QPointF(i, -H), QPointF(i, H));
        column.setColorAt(0, QColor::fromHslF(h, 1, 0, 1));
        column.setColorAt(0.5, QColor::fromHslF(h, 1, 0.5, 1));
        column.setColorAt(1, QColor::fromHslF(h, 1, 1, 1));
        painter.setPen(QPen(QBrush(column), 1));
        painter.drawLine(i, 0, i, H);
    }
}

void O_OColorPanelHSB::pointerAt(const QPointF& at)
{
    const int k = border;
    int x = qRound(at.x());
    int y = qRound(at.y());
    if (x <= k)
        x = k;
    else if (x >= width() - k)
        x = int(width() - k);
    if (y <= k)
        y = k;
    else if (y >= height() - k)
        y = int(height() - k);
    cursor = QPoint(x, y);
    const QImage pixels = image.toImage();
    // Without a picture, or outside it, the last colour is kept and still reported.
    if (pixels.valid(x, y)) {
        color = pixels.pixelColor(x, y);
        color.setAlpha(255);
    }
    // Sent before hue and sat are refreshed; listeners that need those should use colorChangedAll.
    emit colorChanged(color);
    // Measured between the borders: in a field 420 wide, x 110 gives 100 / 400 * 360 = 90.
    hue = double(x - k) / (width() - 2 * k) * 360;
    sat = 100 - double(y - k) / (height() - 2 * k) * 100;
    update();
    emit colorChangedAll(color, hue, sat);
}

void O_OColorPanelHSB::mousePressEvent(QMouseEvent* event)
{
    pointerAt(event->localPos());
}

void O_OColorPanelHSB::mouseMoveEvent(QMouseEvent* event)
{
    pointerAt(event->localPos());
}

void O_OColorPanelHSB::paint(QPainter* painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->save();
    if (!image.isNull())
        painter->drawPixmap(0, 0, image);
    painter->restore();

    painter->save();
    painter->setPen(cursorColor);
    QFont font;
    font.setPixelSize(cursorPixelSize());
    const QFontMetrics metrics(font);
    QPainterPath plus;
    // addText places the baseline, so the text is moved left by half its width and down by a
    // quarter of the line height to bring the plus over the cursor point.
    plus.addText(QPointF(cursor.x() - metrics.horizontalAdvance('+') / 2, cursor.y() + metrics.height() / 4), font,
                 QStringLiteral("+"));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(plus);
    painter->restore();

    painter->save();
    const int k = border;
    painter->setPen(QPen(borderColor, k, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    // Half of the pen falls on each side of the line, so an inset of 5 puts the 10 pixel border
    // just inside the item.
    painter->drawRect(k / 2, k / 2, int(width()) - k, int(height()) - k);
    painter->restore();
}

void O_OColorPanelHSB::setPercent(int v)
{
    if (percent == v)
        return;
    percent = v;
    update();
}

void O_OColorPanelHSB::setBorderColor(QColor v)
{
    if (borderColor == v)
        return;
    borderColor = v;
    update();
}

void O_OColorPanelHSB::setCursorColor(QColor v)
{
    if (cursorColor == v)
        return;
    cursorColor = v;
    update();
}
