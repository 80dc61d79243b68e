/*
 * Draws a track with two handles and lets the left mouse button drag either one to select a
 * sub-range. The geometry flows one way: paint places the handles from the values and stores their
 * rectangles, mousePressEvent hit-tests those rectangles, and mouseMoveEvent turns the pointer
 * position back into a value. Nothing can therefore be grabbed before the first paint. Values set
 * by code go through setCurrentRange, while a drag writes the fields itself; both paths emit
 * valueChanged and ask for a repaint.
 */
#include "O_OSliderRange.h"

#include "GaugePaint.h"
#include "GaugeValue.h"
#include "SliderPaint.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QFontMetrics* sliderRangeMetrics = nullptr;
}

const QFontMetrics& O_OSliderRange::fontMetrics()
{
    return GaugePaint::classMetrics(sliderRangeMetrics, QStringLiteral("Arial"), 8);
}

O_OSliderRange::O_OSliderRange(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
}

QSize O_OSliderRange::sizeHint() const
{
    return QSize(300, 50);
}

QSize O_OSliderRange::minimumSizeHint() const
{
    return QSize(10, 10);
}

SLIDER_SETTERS(O_OSliderRange)

SliderPaint::Look O_OSliderRange::rangeLook()
{
    SliderPaint::Look look;
    look.showText = false;
    return look;
}

// Only the outer side of each value is limited. With 40..60 selected, a new range of 50..55 gives
// 50..55, and a range of 0..50 gives 40..50.
void O_OSliderRange::keepInRange()
{
    m_leftValue = std::max(m_leftValue, m_minValue);
    m_rightValue = std::min(m_rightValue, m_maxValue);
}

void O_OSliderRange::setCurrentRange(int leftValue, int rightValue)
{
    // A false result ends the call here, with neither signal nor repaint.
    if (!GaugeSetter::storeSubRange(m_leftValue, m_rightValue, leftValue, rightValue, m_minValue, m_maxValue))
        return;
    emit valueChanged(leftValue, rightValue);
    update();
}

void O_OSliderRange::setLeftValue(int leftValue)
{
    // Refuses a bad value instead of clamping it. With 40..60 selected in 0..100, 70 is ignored,
    // while 60 passes because the two values may be equal.
    if (leftValue <= m_rightValue && leftValue >= m_minValue && m_rightValue <= m_maxValue)
        setCurrentRange(leftValue, m_rightValue);
}

void O_OSliderRange::setRightValue(int rightValue)
{
    if (m_leftValue <= rightValue && m_leftValue >= m_minValue && rightValue <= m_maxValue)
        setCurrentRange(m_leftValue, rightValue);
}

std::optional<qint64> O_OSliderRange::valueAt(int x) const
{
    // Built from the same truncated width and the same step as in paint, so that pointer positions
    // and drawn handles agree.
    const SliderPaint::Track track{m_minValue, m_maxValue, SliderPaint::stepOver(int(width()), m_minValue, m_maxValue),
                                   0};
    return track.rawValueAt(x);
}

void O_OSliderRange::paint(QPainter* painter)
{
    const int w = int(width());
    const int h = int(height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int t = SliderPaint::tenths(m_look.sliderBgPercent, h);
    const double step = SliderPaint::stepOver(w, m_minValue, m_maxValue);
    // Maps a value to its x: at 3 pixels per unit with a minimum of 0, value 40 lies at 120.
    // Converting to double before subtracting keeps a very wide range from overflowing int.
    const auto at = [&](int v) { return (double(v) - m_minValue) * step; };
    SliderPaint::drawTrack(*painter, w, h, t, m_look.freeColor);
    if (m_look.sliderStyle == SliderStyle_Line) {
        const int s = SliderPaint::tenths(m_look.sliderPercent, h);
        m_handleSize = s;
        const int xl = int(at(m_leftValue));
        const int xr = int(at(m_rightValue));
        // A bar handle has its left edge at the value's x and can be grabbed over the full height
        // of the item.
        m_leftRect = QRect(xl, 0, s, h);
        m_rightRect = QRect(xr, 0, s, h);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_look.usedColor);
        painter->drawRect(xl, (h - t) / 2, xr - xl, t);
        painter->restore();
        SliderPaint::drawBarHandle(*painter, xl, s, h, m_look.usedColor);
        SliderPaint::drawBarHandle(*painter, xr, s, h, m_look.usedColor);
    } else if (m_look.sliderStyle == SliderStyle_Circle) {
        const int r = SliderPaint::circleRadius(m_look.sliderPercent, h);
        m_handleSize = r;
        const int y = (h - 2 * r) / 2;
        // A ring handle is centred on the value's x. With x = 120 and r = 10 its rectangle starts
        // at 110, and the used bar below adds r again to start at 120.
        const int xl = int(at(m_leftValue) - r);
        const int xr = int(at(m_rightValue) - r);
        m_leftRect = QRect(xl, y, 2 * r, 2 * r);
        m_rightRect = QRect(xr, y, 2 * r, 2 * r);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_look.usedColor);
        painter->drawRect(xl + r, (h - t) / 2, xr - xl, t);
        painter->restore();
        SliderPaint::drawRingHandle(*painter, m_leftRect, m_look.borderWidth, m_look.borderColor, m_look.sliderColor);
        SliderPaint::drawRingHandle(*painter, m_rightRect, m_look.borderWidth, m_look.borderColor, m_look.sliderColor);
    }
    if (m_look.showText) {
        // Both handles have the same width, so one size serves for both texts.
        const int size = m_leftRect.width();
        SliderPaint::drawValueText(*painter, m_leftRect, size, QString::number(m_leftValue), m_look.textColor);
        SliderPaint::drawValueText(*painter, m_rightRect, size, QString::number(m_rightValue), m_look.textColor);
    }
}

void O_OSliderRange::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->localPos().toPoint();
    // The left handle is tested first and wins where the two overlap.
    if (m_leftRect.contains(at))
        m_leftPressed = true;
    else if (m_rightRect.contains(at))
        m_rightPressed = true;
    else
        return;
    update();
}

void O_OSliderRange::mouseMoveEvent(QMouseEvent* event)
{
    const int x = qRound(event->localPos().x());
    const auto value = valueAt(x);
    if (!value)
        return;
    // No clamping: a handle stays where it is when the pointer leaves its
    // room, so the handles may meet but never cross.
    if (m_leftPressed) {
        // The limits are compared as qint64, before the cast to int, so the value stored fits its
        // field.
        if (x < 0 || *value < m_minValue || *value > m_rightValue)
            return;
        m_leftValue = int(*value);
    } else if (m_rightPressed) {
        if (x > width() || *value < m_leftValue || *value > m_maxValue)
            return;
        m_rightValue = int(*value);
    } else {
        return;
    }
    emit valueChanged(m_leftValue, m_rightValue);
    update();
}

void O_OSliderRange::mouseReleaseEvent(QMouseEvent*)
{
    // Both flags are cleared whichever button was released. No signal is sent, as each accepted
    // move has already reported its values.
    m_leftPressed = false;
    m_rightPressed = false;
    update();
}
