/*
 * Draws a ruler with a draggable handle and turns pointer and wheel input into values. Setters
 * change m_value or a layout member, call relayout() where the handle's place depends on it, and
 * request a repaint. Painting also records the ruler line and the handle's body, which the mouse
 * handlers use for hit tests and for turning x into a value, so input is always judged against
 * what was last drawn. A press starts a drag, moves store and report values, and a release ends
 * it.
 */
#include "RulerSlider.h"

#include "GaugePaint.h"
#include "RulerSlots.h"
#include "RulerTicks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int wheelNotch = 120;
}

RulerSlider::RulerSlider(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 8));
    relayout();
}

QSize RulerSlider::sizeHint() const
{
    return QSize(500, 70);
}

QSize RulerSlider::minimumSizeHint() const
{
    return QSize(50, 50);
}

void RulerSlider::relayout()
{
    const int h = height();
    m_longLineHeight = h / 5;
    m_shortLineHeight = h / 7;
    m_arrowHeight = h / 7;
    m_bodyHeight = h / 6;
    // Depends on width, margin, range and value, so a change to one of them must lead back here
    // before the repaint, or the handle stays at its old place.
    m_handleX = m_space + (width() - 2 * m_space) * m_value.fraction(m_value.value());
}

void RulerSlider::setRange(double minValue, double maxValue)
{
    if (!GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        return;
    relayout();
    update();
}

void RulerSlider::setRange(int minValue, int maxValue)
{
    // The casts select the double overload; without them this function would call itself forever.
    setRange(double(minValue), double(maxValue));
}

void RulerSlider::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void RulerSlider::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void RulerSlider::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // Comes before the signal, so that a slot reading handleX() already gets the position of the
    // new value.
    relayout();
    update();
    emit valueChanged(m_value.value());
}

void RulerSlider::setValue(int value)
{
    setValue(double(value));
}

void RulerSlider::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void RulerSlider::setLongStep(int longStep)
{
    // Judged against the short step now in force, so the order of calls can matter when both steps
    // change.
    if (GaugeSetter::storeIf(RulerTicks::acceptsLongStep(longStep, m_shortStep), m_longStep, longStep))
        update();
}

void RulerSlider::setShortStep(int shortStep)
{
    if (GaugeSetter::storeIf(RulerTicks::acceptsShortStep(shortStep, m_longStep), m_shortStep, shortStep))
        update();
}

void RulerSlider::setSpace(int space)
{
    if (!GaugeSetter::store(m_space, space))
        return;
    relayout();
    update();
}

RULER_SETTER(RulerSlider, const QColor&, BgColorStart, m_bgColorStart)
RULER_SETTER(RulerSlider, const QColor&, BgColorEnd, m_bgColorEnd)
RULER_SETTER(RulerSlider, const QColor&, LineColor, m_lineColor)
RULER_SETTER(RulerSlider, const QColor&, SliderColorTop, m_sliderColorTop)
RULER_SETTER(RulerSlider, const QColor&, SliderColorBottom, m_sliderColorBottom)
RULER_SETTER(RulerSlider, const QColor&, TipBgColor, m_tipBgColor)
RULER_SETTER(RulerSlider, const QColor&, TipTextColor, m_tipTextColor)

void RulerSlider::resizeEvent(QResizeEvent*)
{
    relayout();
    update();
}

void RulerSlider::showEvent(QShowEvent*)
{
    relayout();
    update();
}

void RulerSlider::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Integer division drops anything short of a full notch. Turning up lowers the value by one
    // per notch: from 50, a delta of 240 gives 48 and -120 gives 51. Only the bound ahead needs
    // checking.
    const int notches = delta / wheelNotch;
    if (notches == 0)
        return;
    const double value = m_value.value();
    double candidate = value - notches;
    candidate = delta > 0 ? std::max(candidate, m_value.minValue()) : std::min(candidate, m_value.maxValue());
    if (candidate != value)
        setValue(candidate);
}

void RulerSlider::mousePressEvent(QMouseEvent* event)
{
    // Only the rectangular body starts a drag, not the arrow above it, and before the first paint
    // there is no body to hit.
    if (event->button() != Qt::LeftButton || !m_body.contains(event->localPos().toPoint()))
        return;
    m_pressed = true;
    update();
}

void RulerSlider::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    update();
}

void RulerSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const int x = qRound(event->localPos().x());
    const double start = m_line.x1();
    const double end = m_line.x2();
    // A ruler without length has no value under the pointer.
    if (x < start || x > end || !(end > start))
        return;
    m_handleX = x;
    // Reverses the handle's placement: on a ruler from 20 to 480 with range 0..100, x = 135 gives
    // 115 / 460 * 100 = 25. The handle keeps the pointer's own pixel, so no relayout() is needed.
    m_value.store(m_value.minValue() + (x - start) / (end - start) * (m_value.maxValue() - m_value.minValue()));
    // Every accepted move reports, also when the value stays.
    emit valueChanged(m_value.value());
    update();
}

void RulerSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    RulerTicks::gradientBackground(painter, width(), height(), m_bgColorStart, m_bgColorEnd);
    // The order matters: the handle must cover the ruler, and drawSlider() sets the rectangle that
    // drawTip() fills.
    drawRule(painter);
    drawSlider(painter);
    if (m_pressed)
        drawTip(painter);
}

void RulerSlider::drawRule(QPainter& painter)
{
    painter.save();
    painter.setPen(m_lineColor);
    const int s = m_space;
    const double ym = height() * 0.5;
    // Kept for mouseMoveEvent(), which takes both ends of the scale from it.
    m_line = QLineF(s, ym, width() - s, ym);
    painter.drawLine(m_line);
    const QFontMetrics metrics = fontMetrics();
    const int h = metrics.height();
    RulerTicks::walk({m_value.minValue(), m_value.maxValue(), m_shortStep, double(s), double(width() - 2 * s)},
                     [&](qint64 i, double x) {
                         const bool isLong = RulerTicks::kindOf(i, m_longStep) == RulerTicks::Long;
                         painter.drawLine(QPointF(x, ym - (isLong ? m_longLineHeight : m_shortLineHeight)),
                                          QPointF(x, ym));
                         if (!isLong)
                             return;
                         const QString text = RulerTicks::number(i, m_precision);
                         painter.drawText(QPointF(x - metrics.horizontalAdvance(text) * 0.5, ym + h), text);
                     });
    painter.restore();
}

void RulerSlider::drawSlider(QPainter& painter)
{
    painter.save();
    const double ym = height() * 0.5;
    // The arrow's point reaches slightly above the line. At height 70 the line is at 35 and a long
    // tick is 14, so the point is at 31.5, the body's top at 41.5 and its bottom at 52.5.
    const double yt = ym - 0.25 * m_longLineHeight;
    const double yb = yt + m_arrowHeight;
    const int d = width() / 100;
    m_arrow = QPolygonF({QPointF(m_handleX, yt), QPointF(m_handleX - d, yb), QPointF(m_handleX + d, yb)});
    painter.setPen(m_sliderColorTop);
    painter.setBrush(m_sliderColorTop);
    painter.drawPolygon(m_arrow);
    m_body = QRectF(m_handleX - d, yb, 2 * d, m_bodyHeight);
    painter.setPen(m_sliderColorBottom);
    painter.setBrush(m_sliderColorBottom);
    painter.drawRect(m_body);
    const QFontMetrics metrics = fontMetrics();
    const QString text = GaugePaint::fixed(m_value.value(), m_precision);
    // Sized for the same text that drawTip() writes, plus padding, and placed right of the handle.
    m_tip = QRectF(m_handleX + d + 2, yb, metrics.horizontalAdvance(text) + 10, metrics.height() + 5);
    painter.restore();
}

void RulerSlider::drawTip(QPainter& painter)
{
    painter.save();
    painter.setPen(m_tipTextColor);
    painter.setBrush(m_tipBgColor);
    painter.drawRect(m_tip);
    painter.drawText(m_tip, Qt::AlignCenter, GaugePaint::fixed(m_value.value(), m_precision));
    painter.restore();
}
