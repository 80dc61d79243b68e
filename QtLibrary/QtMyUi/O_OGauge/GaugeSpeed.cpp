/*
 * Paints a gauge with a ring in three colours and feeds a child QLCDNumber with the same shown
 * value. setValue stores the target in m_value and then either copies it to m_shown or starts the
 * property animation, which writes m_shown through setAnimationValue at each step. Each of those
 * writes asks for a repaint, and the paint event draws the pointer and refreshes the number
 * display from m_shown. The ring shares are checked at the start of painting, before the ring and
 * the ticks are computed from them.
 */
#include "GaugeSpeed.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QLCDNumber>
#include <QPainter>
#include <QPropertyAnimation>

// The animation finds its target by the name "animationValue", which must match the Q_PROPERTY in
// the header. Both helper objects are children of the widget, which deletes them.
GaugeSpeed::GaugeSpeed(QWidget* parent)
    : QWidget(parent)
    , m_animator(new QPropertyAnimation(this, "animationValue", this))
    , m_lcd(new QLCDNumber(this))
{
    m_lcd->setDigitCount(m_digitCount);
    m_lcd->setSegmentStyle(QLCDNumber::Flat);
    m_lcd->setFrameShape(QFrame::NoFrame);
    m_lcd->setStyleSheet(QStringLiteral("color:%1;").arg(m_textColor.name()));
}

QSize GaugeSpeed::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeSpeed::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeSpeed::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeSpeed::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void GaugeSpeed::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeSpeed::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeSpeed::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // The signal takes an int, so decimals are cut off: 42.9 is sent as 42. truncated() also
    // limits the value to the int range, outside which the conversion would be undefined.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    if (m_animation) {
        // start() does nothing on a running animation, so it is stopped first. Starting from
        // m_shown avoids a jump: a run towards 80 that has got to 50 turns round there if the new
        // target is 20.
        m_animator->stop();
        m_animator->setDuration(m_animationDuration);
        m_animator->setEasingCurve(m_animationType);
        m_animator->setStartValue(m_shown);
        m_animator->setEndValue(m_value.value());
        m_animator->start();
    } else {
        m_shown = m_value.value();
        update();
    }
}

void GaugeSpeed::setValue(int value)
{
    setValue(double(value));
}

// Called by the animation for each step. It leaves the target in m_value alone and sends no
// valueChanged.
void GaugeSpeed::setAnimationValue(double animationValue)
{
    m_shown = animationValue;
    update();
}

void GaugeSpeed::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeSpeed::setDigitCount(int digitCount)
{
    if (!GaugeSetter::store(m_digitCount, digitCount))
        return;
    m_lcd->setDigitCount(digitCount);
    update();
}

void GaugeSpeed::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeSpeed::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeSpeed::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeSpeed::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeSpeed::setAnimation(bool animation)
{
    if (GaugeSetter::store(m_animation, animation))
        update();
}

void GaugeSpeed::setAnimationDuration(int animationDuration)
{
    // Read by the next setValue that starts an animation; a run in progress keeps its old
    // duration. The same goes for the easing curve.
    if (GaugeSetter::store(m_animationDuration, animationDuration))
        update();
}

void GaugeSpeed::setAnimationType(const QEasingCurve& animationType)
{
    if (GaugeSetter::store(m_animationType, animationType))
        update();
}

void GaugeSpeed::setRingWidth(int ringWidth)
{
    if (GaugeSetter::store(m_ringWidth, ringWidth))
        update();
}

void GaugeSpeed::setRingPercentStart(int ringPercentStart)
{
    // Only the single share is tested here, not the sum, so that shares can be changed one after
    // another. Going from 25/50/25 to 60/30/10 passes through 60 + 50 + 25 = 135. update() merely
    // schedules a paint, so make such calls together, before control returns to the event loop.
    if (GaugeSetter::storeIf(ringPercentStart > 0, m_ringPercentStart, ringPercentStart))
        update();
}

void GaugeSpeed::setRingPercentMid(int ringPercentMid)
{
    if (GaugeSetter::storeIf(ringPercentMid > 0, m_ringPercentMid, ringPercentMid))
        update();
}

void GaugeSpeed::setRingPercentEnd(int ringPercentEnd)
{
    if (GaugeSetter::storeIf(ringPercentEnd > 0, m_ringPercentEnd, ringPercentEnd))
        update();
}

void GaugeSpeed::setRingColorStart(const QColor& ringColorStart)
{
    if (GaugeSetter::store(m_ringColorStart, ringColorStart))
        update();
}

void GaugeSpeed::setRingColorMid(const QColor& ringColorMid)
{
    if (GaugeSetter::store(m_ringColorMid, ringColorMid))
        update();
}

void GaugeSpeed::setRingColorEnd(const QColor& ringColorEnd)
{
    if (GaugeSetter::store(m_ringColorEnd, ringColorEnd))
        update();
}

void GaugeSpeed::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeSpeed::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugeSpeed::setTextColor(const QColor& textColor)
{
    if (textColor == m_textColor)
        return;
    // The display changes colour at once; the painted texts at the next paint.
    m_lcd->setStyleSheet(QStringLiteral("color:%1;").arg(textColor.name()));
    m_textColor = textColor;
    update();
}

void GaugeSpeed::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugeSpeed::setText(const QString& text)
{
    if (GaugeSetter::store(m_text, text))
        update();
}

// A sum of exactly 100 passes, and so does a smaller one: 25/50/15 leaves the last tenth of the
// sweep without a ring.
void GaugeSpeed::checkPercent()
{
    // Shares adding up to more than the whole sweep fall back to 25/50/25;
    // the getters report the reset values from then on.
    if (m_ringPercentStart + m_ringPercentMid + m_ringPercentEnd > 100) {
        m_ringPercentStart = 25;
        m_ringPercentMid = 50;
        m_ringPercentEnd = 25;
    }
}

void GaugeSpeed::resizeEvent(QResizeEvent*)
{
    // The display is a child widget and is placed in widget pixels, not in dial coordinates. For
    // 200 x 200 that gives w = 57, h = 33, x = 71 and y = 134, which leaves one display height
    // free below it.
    const int w = int(width() / 3.5);
    const int h = height() / 6;
    m_lcd->setGeometry((width() - w) / 2, height() - 2 * h, w, h);
}

void GaugeSpeed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled from rect() in widget pixels, so it has to come before squareFrame changes the
    // coordinates.
    GaugePaint::background(painter, rect(), m_bgColor);
    GaugePaint::squareFrame(painter, width(), height());
    checkPercent();
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    drawRing(painter, sweep);
    drawScale(painter, sweep);
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor, 0,
                                                     fontMetrics(), m_unit),
                             m_textColor, 70, 270 - m_startAngle, sweep);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointerColor);
    painter.rotate(m_startAngle + m_value.fraction(m_shown) * sweep);
    painter.drawConvexPolygon(GaugePaint::kite(8, 62));
    painter.restore();
    drawValue(painter);
}

// Zones run clockwise but drawArc sweeps anticlockwise, so each arc begins at its far end, start -
// from - span. With start angle 50, a sweep of 260 and shares 25/50/25, start is 220 and the zones
// cover 155 to 220, 25 to 155 and -40 to 25 degrees.
void GaugeSpeed::drawRing(QPainter& painter, double sweep)
{
    const double start = 270 - m_startAngle;
    const double angleStart = m_ringPercentStart * sweep / 100;
    const double angleMid = m_ringPercentMid * sweep / 100;
    const double angleEnd = sweep * m_ringPercentEnd / 100;
    // The pen is centred on the radius: a ring width of 10 gives r = 90 and a ring from 85 to 95.
    const double r = 100 - m_ringWidth;
    const QRectF rect(-r, -r, 2 * r, 2 * r);
    painter.save();
    QPen pen;
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(m_ringWidth);
    painter.setBrush(Qt::NoBrush);
    const auto zone = [&](const QColor& color, double from, double span) {
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawArc(rect, GaugePaint::sixteenths(start - from - span), GaugePaint::sixteenths(span));
    };
    zone(m_ringColorStart, 0, angleStart);
    zone(m_ringColorMid, angleStart, angleMid);
    zone(m_ringColorEnd, angleStart + angleMid, angleEnd);
    painter.restore();
}

void GaugeSpeed::drawScale(QPainter& painter, double sweep)
{
    // Both tick counts must be at least 1, as the loop divides by them. With 8 major ticks, 1
    // minor and shares 25/50/25 the limits are 3, 6 and 9: ticks 0 to 2 take the start colour, 3
    // to 5 the middle one, 6 to 8 the end one.
    const int steps = m_scaleMajor * m_scaleMinor;
    // Zone limits counted in major ticks.
    const int limitStart = int(m_ringPercentStart * steps / 100.0 + 1);
    const int limitMid = limitStart + int(m_ringPercentMid * steps / 100.0 - 1);
    const int limitEnd = limitMid + int(m_ringPercentEnd * steps / 100.0 + 1);
    painter.save();
    painter.rotate(m_startAngle);
    QPen pen(m_textColor);
    pen.setCapStyle(Qt::RoundCap);
    int major = 0;
    // Runs to steps inclusive, as 8 intervals need 9 ticks. Minor ticks keep the colour set by the
    // major tick before them.
    for (int i = 0; i <= steps; ++i) {
        if (i % m_scaleMinor == 0) {
            if (major < limitStart)
                pen.setColor(m_ringColorStart);
            else if (major < limitMid)
                pen.setColor(m_ringColorMid);
            else if (major < limitEnd)
                pen.setColor(m_ringColorEnd);
            ++major;
            pen.setWidthF(1.5);
            painter.setPen(pen);
            painter.drawLine(QPoint(0, 81), QPoint(0, 94));
        } else {
            pen.setWidthF(0.5);
            painter.setPen(pen);
            painter.drawLine(QPoint(0, 89), QPoint(0, 94));
        }
        painter.rotate(sweep / steps);
    }
    painter.restore();
}

void GaugeSpeed::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRectF(-100, 16, 200, 16), Qt::AlignCenter, m_text);
    painter.restore();
    // The display shows the value as of this paint.
    m_lcd->display(GaugeMapping::speedReadout(m_shown, m_precision));
}
