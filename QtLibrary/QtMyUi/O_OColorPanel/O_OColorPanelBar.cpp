/*
 * Draws a vertical gradient bar with a marker for the current level and lets the pointer move that
 * level. Size changes recompute the geometry, then render the gradient into an offscreen image,
 * from which the colour at the level is sampled. Pointer events all pass through one function that
 * sets level, value and colour together and emits the signals. The property setters keep value and
 * percent in step too, but emit nothing. Percent 100 is the top of the bar and 0 the bottom.
 */
#include "O_OColorPanelBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

O_OColorPanelBar::O_OColorPanelBar(O_OColorPanelBar* parent)
    : O_OPaintedItem(parent)
{
    // A Qt Quick item accepts no mouse buttons by default, so without this the press handler would
    // not be called.
    setAcceptedMouseButtons(Qt::AllButtons);
    connect(this, &QQuickItem::widthChanged, this, &O_OColorPanelBar::resizeEvent);
    connect(this, &QQuickItem::heightChanged, this, &O_OColorPanelBar::resizeEvent);
    connect(this, &QQuickItem::visibleChanged, this, &O_OColorPanelBar::showEvent);
}

void O_OColorPanelBar::resizeEvent()
{
    // Overwrites the marker height with a thirteenth of the item height: 260 gives 20.
    if (autoHeight)
        percentHeight = int(height() / 13.0);
    // The distance the marker can travel. Height 260, marker 20 and both borders 2 leave 260 - 20
    // - 4 - 4 = 232; it turns negative when the item is too small for its marker.
    track = int(height() - percentHeight - 2 * borderWidth - 2 * percentBorder);
    const int b = borderWidth / 2;
    // In this mode the bar is shortened by half a marker at each end, so the marker can stick out
    // past it.
    if (outMode)
        bar = QRect(b, b + percentHeight / 2, int(width() - borderWidth), int(height() - borderWidth - percentHeight));
    else
        bar = QRect(b, b, int(width() - borderWidth), int(height() - borderWidth));
    showEvent();
}

QBrush O_OColorPanelBar::gradient() const
{
    if (hsbMode) {
        QLinearGradient hue(QPointF(bar.x(), bar.height()), QPointF(bar.x(), bar.top()));
        // Seventeen stops run from hue 0 at the bottom to hue 1 at the top, both red. Close stops
        // are needed because the gradient blends linearly between neighbours and would miss the
        // hues in between.
        for (int i = 0; i <= 16; ++i) {
            const double s = i / 16.0;
            hue.setColorAt(s, QColor::fromHsvF(s, 1, 1, 1));
        }
        return hue;
    }
    QLinearGradient line(QPointF(0, 0), QPointF(0, height()));
    line.setColorAt(0, topColor);
    line.setColorAt(1, bottomColor);
    return line;
}

void O_OColorPanelBar::showEvent()
{
    // This image serves colour sampling only; paint draws the gradient afresh. A zero width or
    // height gives a null image, which cannot be painted on, and the current colour is then kept.
    image = QPixmap(int(width()), int(height()));
    image.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient());
        const int b = borderWidth / 2;
        painter.drawRect(b, b, int(width() - borderWidth), int(height() - borderWidth));
    }
    initColor();
}

void O_OColorPanelBar::initColor()
{
    if (image.isNull())
        return;
    const int h = int(height());
    // Converts the level to a pixel row counted from the top. With height 200, percent 50 gives
    // row 101 and percent 100 row 1, while percent 0 gives 201 and is pulled back to the last row,
    // 199.
    int y = int(h - percent / 100 * h + 1);
    if (y >= h)
        y = h - 1;
    const int x = bar.width() / 2;
    const QImage pixels = image.toImage();
    if (pixels.valid(x, y)) {
        color = pixels.pixelColor(x, y);
        // The reported colour is made opaque even if the gradient colours are translucent.
        color.setAlpha(255);
    }
}

void O_OColorPanelBar::pointerAt(double at)
{
    const int y = qRound(at);
    // Centres the marker on the pointer: d is where its top edge would lie along the track. With
    // marker height 20 and track 200, y = 60 gives d = 50 and percent 75; in a range of 0 to 255
    // the value is 191.25.
    const int d = y - percentHeight / 2;
    // Past the top end the level snaps to the maximum, and the exact end colour is used instead of
    // a sampled pixel. The same holds below the track for the minimum.
    if (d < 0 || (track < 0 && d == 0)) {
        value = maxValue;
        percent = 100;
        color = topColor;
    } else if (d > track) {
        value = minValue;
        percent = 0;
        color = bottomColor;
    } else if (y < height()) {
        // An empty track has no level between its ends.
        if (track > 0) {
            percent = (1 - double(d) / track) * 100;
            value = minValue + percent / 100 * (maxValue - minValue);
            // Samples with the percent just set, so it has to follow that assignment.
            initColor();
        }
    } else if (d == 0) {
        value = maxValue;
        percent = 100;
        color = topColor;
    } else if (d == track) {
        value = minValue;
        percent = 0;
        color = bottomColor;
    }
    // Runs for each pointer event, even when the level did not change, so listeners may receive
    // equal values in a row.
    update();
    emit colorChanged(color);
    emit colorChangedAll(color, value, percent);
}

void O_OColorPanelBar::mousePressEvent(QMouseEvent* event)
{
    // The event stays accepted, which Qt Quick requires before it delivers the following moves and
    // the release to this item.
    pointerAt(event->localPos().y());
}

void O_OColorPanelBar::mouseMoveEvent(QMouseEvent* event)
{
    pointerAt(event->localPos().y());
}

void O_OColorPanelBar::mouseReleaseEvent(QMouseEvent* event)
{
    pointerAt(event->localPos().y());
}

QString O_OColorPanelBar::markerText() const
{
    // Rounded to whole numbers for display only; the stored value and percent keep their
    // fractions.
    return showValue ? QString::number(value, 'f', 0) : QString::number(percent, 'f', 0) + QLatin1Char('%');
}

void O_OColorPanelBar::paint(QPainter* painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The order sets the stacking: the overlay covers the gradient and the marker lies on top of
    // both.
    drawBg(painter);
    drawOverlay(painter);
    drawPercent(painter);
}

void O_OColorPanelBar::drawBg(QPainter* painter)
{
    painter->save();
    // A disabled item is filled with one flat colour, without gradient or border.
    if (!isEnabled()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(disableColor);
    } else if (hsbMode) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient());
    } else {
        painter->setPen(QPen(borderColor, borderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(gradient());
    }
    painter->drawRoundedRect(bar, std::abs(borderRadius), std::abs(borderRadius));
    painter->restore();
}

void O_OColorPanelBar::drawOverlay(QPainter* painter)
{
    if (!showOverlay || !isEnabled())
        return;
    painter->save();
    // The overlay covers the part above the level: with 200 usable rows and percent 75 it is 50
    // rows high.
    const int hb = bar.height() - borderWidth;
    const int oh = int(hb - percent / 100 * hb);
    const int top = outMode ? borderWidth + percentHeight / 2 : borderWidth;
    painter->setPen(Qt::NoPen);
    painter->setBrush(overlayColor);
    // A QRect built from two points includes both corners, hence the - 1. At percent 100 this
    // makes the rectangle empty.
    painter->drawRect(QRect(QPoint(borderWidth, top), QPoint(bar.right() - bar.left(), top + oh - 1)));
    painter->restore();
}

void O_OColorPanelBar::drawPercent(QPainter* painter)
{
    painter->save();
    // The inverse of the calculation in pointerAt: percent 75 on a track of 200 puts the marker 50
    // down.
    const int o = int((1 - percent / 100) * track);
    const int m = borderWidth + 2;
    painter->setPen(QPen(isEnabled() ? percentColor : disableColor, percentBorder));
    painter->setBrush(QColor(0, 0, 0, 50));
    const QRect marker(m, m + o, int(width() - 2 * m), percentHeight);
    painter->drawRoundedRect(marker, percentRadius, percentRadius);
    QFont font;
    // QFont rejects pixel sizes of zero or less, so a very narrow marker still asks for 1.
    font.setPixelSize(qMax(1, marker.width() / 3));
    painter->setFont(font);
    painter->drawText(marker, Qt::AlignCenter, markerText());
    painter->restore();
}

void O_OColorPanelBar::percentFromValue()
{
    // Guarded: an empty range has no level.
    const double span = maxValue - minValue;
    // Value 50 in a range of 0 to 200 gives percent 25.
    if (span != 0)
        percent = (value - minValue) / span * 100;
}

// Stores a new value and tells whether it differed, so setters skip the redraw when nothing
// changed.
template <class T>
static bool storeChanged(T& field, const T& v)
{
    if (field == v)
        return false;
    field = v;
    return true;
}

void O_OColorPanelBar::setBorderWidth(int v)
{
    // The border width enters both the track and the bar rectangle, so the geometry is recomputed
    // before the repaint.
    if (storeChanged(borderWidth, v)) {
        resizeEvent();
        update();
    }
}

void O_OColorPanelBar::setPercentHeight(int v)
{
    // With autoHeight on, resizeEvent replaces this value at once with the computed one.
    if (storeChanged(percentHeight, v)) {
        resizeEvent();
        update();
    }
}

void O_OColorPanelBar::setPercentBorder(int v)
{
    if (storeChanged(percentBorder, v)) {
        resizeEvent();
        update();
    }
}

void O_OColorPanelBar::setTopColor(QColor v)
{
    if (storeChanged(topColor, v)) {
        // In static mode the sampling image keeps the old gradient until the next size or
        // visibility change, while the repaint already shows the new colour.
        if (!staticMode)
            showEvent();
        update();
    }
}

void O_OColorPanelBar::setBottomColor(QColor v)
{
    if (storeChanged(bottomColor, v)) {
        if (!staticMode)
            showEvent();
        update();
    }
}

// Setters made here only request a repaint. Track, bar rectangle and sampling image stay as they
// are, so the auto height and out modes take effect on the geometry with the next resizeEvent.
#define O_OCOLORPANELBAR_PLAIN_SETTER(Name, field, Type) \
    void O_OColorPanelBar::Name(Type v)                  \
    {                                                    \
        if (storeChanged(field, v))                      \
            update();                                    \
    }
O_OCOLORPANELBAR_PLAIN_SETTER(setBorderRadius, borderRadius, int)
O_OCOLORPANELBAR_PLAIN_SETTER(setBorderColor, borderColor, QColor)
O_OCOLORPANELBAR_PLAIN_SETTER(setAutoHeight, autoHeight, bool)
O_OCOLORPANELBAR_PLAIN_SETTER(setPercentRadius, percentRadius, int)
O_OCOLORPANELBAR_PLAIN_SETTER(setPercentColor, percentColor, QColor)
O_OCOLORPANELBAR_PLAIN_SETTER(setDisableColor, disableColor, QColor)
O_OCOLORPANELBAR_PLAIN_SETTER(setShowOverlay, showOverlay, bool)
O_OCOLORPANELBAR_PLAIN_SETTER(setOverlayColor, overlayColor, QColor)
O_OCOLORPANELBAR_PLAIN_SETTER(setStaticMode, staticMode, bool)
O_OCOLORPANELBAR_PLAIN_SETTER(setOutMode, outMode, bool)
O_OCOLORPANELBAR_PLAIN_SETTER(setHSBMode, hsbMode, bool)
O_OCOLORPANELBAR_PLAIN_SETTER(setShowValue, showValue, bool)
#undef O_OCOLORPANELBAR_PLAIN_SETTER

void O_OColorPanelBar::setMinValue(double v)
{
    // A minimum at the maximum leaves no range: refused.
    if (v == minValue || v == maxValue)
        return;
    minValue = v;
    // The value stays and its percent follows: value 50 in 0 to 100 is 50%, and with the minimum
    // raised to 25 it becomes 33.3%.
    percentFromValue();
    update();
}

void O_OColorPanelBar::setMinValue(int v)
{
    // The cast selects the double overload; passing v unchanged would call this function again.
    setMinValue(double(v));
}

void O_OColorPanelBar::setMaxValue(double v)
{
    if (v == maxValue || v == minValue)
        return;
    maxValue = v;
    percentFromValue();
    update();
}

void O_OColorPanelBar::setMaxValue(int v)
{
    setMaxValue(double(v));
}

void O_OColorPanelBar::setValue(double v)
{
    // Values outside the range are refused, not clamped, so the previous level stays.
    if (v == value || v < minValue || v > maxValue)
        return;
    // No signal is sent, so a slot of colorChangedAll can call this without starting a loop.
    value = v;
    percentFromValue();
    update();
}

void O_OColorPanelBar::setValue(int v)
{
    setValue(double(v));
}

void O_OColorPanelBar::setPercent(double p)
{
    if (p == percent)
        return;
    percent = p;
    // Here the percent determines the value, the reverse of setValue: 25 in a range of 100 to 300
    // gives 150.
    value = minValue + (maxValue - minValue) * (p / 100);
    update();
}

void O_OColorPanelBar::setPercent(int p)
{
    setPercent(double(p));
}
