/*
 * Paints a slider and lets the left button drag its handle. Each paint stores the handle's
 * rectangle, a press is tested against that rectangle, and moves turn the pointer's x into a value
 * until the release. Both setValue() and a drag store the value before emitting valueChanged, then
 * schedule a repaint.
 */
#include "O_OSlider.h"

#include "GaugePaint.h"
#include "SliderPaint.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QFontMetrics* sliderMetrics = nullptr;
}

const QFontMetrics& O_OSlider::fontMetrics()
{
    return GaugePaint::classMetrics(sliderMetrics, QStringLiteral("Arial"), 8);
}

O_OSlider::O_OSlider(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    // A QQuickItem accepts no mouse buttons by default; the press handler then narrows this to the
    // left one.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
}

QSize O_OSlider::sizeHint() const
{
    return QSize(300, 50);
}

QSize O_OSlider::minimumSizeHint() const
{
    return QSize(10, 10);
}

SLIDER_SETTERS(O_OSlider)

void O_OSlider::keepInRange()
{
    m_value = SliderPaint::clamp(m_value, m_minValue, m_maxValue);
}

void O_OSlider::setValue(int value, bool isEmit)
{
    // Clamping comes first, so both the stored and the emitted value lie in the range: 130 becomes
    // 100 under the default limits.
    m_value = SliderPaint::clamp(value, m_minValue, m_maxValue);
    if (isEmit)
        emit valueChanged(m_value);
    update();
}

void O_OSlider::paint(QPainter* painter)
{
    const int w = int(width());
    const int h = int(height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int t = SliderPaint::tenths(m_look.sliderBgPercent, h);
    const SliderPaint::Track track{m_minValue, m_maxValue, SliderPaint::stepOver(w, m_minValue, m_maxValue), 0};
    SliderPaint::drawTrack(*painter, w, h, t, m_look.freeColor);
    if (m_look.sliderStyle == SliderStyle_Circle) {
        const int r = SliderPaint::circleRadius(m_look.sliderPercent, h);
        m_handleSize = r;
        // Places the circle's centre on the value: 50 in a range from 0, at 3 pixels a step and
        // radius 10, gives 150 - 10 = 140.
        const int x = int((double(m_value) - m_minValue) * track.step - r);
        m_handleRect = QRect(x, (h - 2 * r) / 2, 2 * r, 2 * r);
        SliderPaint::fillUsed(*painter, h, t, x, m_look.usedColor);
        SliderPaint::drawRingHandle(*painter, m_handleRect, m_look.borderWidth, m_look.borderColor, m_look.sliderColor);
    } else if (m_look.sliderStyle == SliderStyle_Line) {
        const int s = SliderPaint::tenths(m_look.sliderPercent, h);
        m_handleSize = s;
        const int x = track.pixelOf(m_value);
        m_handleRect = QRect(x, 0, s, h);
        // The used part runs from the track's start to the handle, outlined
        // by the handle's thick round pen.
        SliderPaint::fillUsed(*painter, h, t, x, m_look.usedColor);
        painter->save();
        QPen pen(m_look.usedColor, s);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->setBrush(m_look.usedColor);
        painter->drawRect(0, (h - t) / 2, x, t);
        painter->restore();
    }
    if (m_look.showText)
        SliderPaint::drawValueText(*painter, m_handleRect, m_handleRect.width(), QString::number(m_value), m_look.textColor);
}

void O_OSlider::mousePressEvent(QMouseEvent* event)
{
    // The rectangle comes from the last paint and is empty before it, so a press can't start a
    // drag until the handle has been drawn.
    if (event->button() != Qt::LeftButton || !m_handleRect.contains(event->localPos().toPoint()))
        return;
    m_pressed = true;
    update();
}

void O_OSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const SliderPaint::Track track{m_minValue, m_maxValue, SliderPaint::stepOver(int(width()), m_minValue, m_maxValue), 0};
    const auto value = track.valueAt(qRound(event->localPos().x()));
    // Without a value for this position the old one stays and nothing is emitted.
    if (!value)
        return;
    m_value = *value;
    emit valueChanged(m_value);
    update();
}

void O_OSlider::mouseReleaseEvent(QMouseEvent*)
{
    // Ends the drag whichever button was released.
    m_pressed = false;
    update();
}
