/*
 * Paints a half-round gauge standing on the bottom edge of the widget, with one arc split into a
 * used and a free part. Setters store and request repaints; setValue signals the change and then
 * either repaints at once or leaves it to the timer, whose updateValue ticks m_value. paintEvent
 * sets up its own coordinates with the origin at the middle of the bottom edge, then draws arc,
 * scale, pointer, cap, text and overlay. The shown value, not the stored one, drives each of these
 * that depends on it.
 */
#include "GaugeCircle.h"

#include "GaugePaint.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

GaugeCircle::GaugeCircle(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeCircle::updateValue);
    // The scale labels are measured with this font through fontMetrics().
    setFont(QFont(QStringLiteral("Arial"), 6));
}

QSize GaugeCircle::sizeHint() const
{
    // Twice as wide as high, which is the shape the half disc fits exactly.
    return QSize(200, 100);
}

QSize GaugeCircle::minimumSizeHint() const
{
    return QSize(50, 25);
}

void GaugeCircle::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeCircle::setMinValue(double minValue)
{
    // A minimum that is not below the maximum is dropped, so the range cannot become empty or
    // reversed through this setter.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeCircle::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeCircle::setValue(double value)
{
    // When store() returns false, neither the signal nor a repaint follows.
    if (!m_value.store(value))
        return;
    emit valueChanged(m_value.value());
    // A false result means no repaint here; updateValue brings the pointer along on later ticks.
    if (m_value.follow())
        update();
}

void GaugeCircle::setValue(int value)
{
    setValue(double(value));
}

void GaugeCircle::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeCircle::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeCircle::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeCircle::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeCircle::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeCircle::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeCircle::setUsedColor(const QColor& usedColor)
{
    if (GaugeSetter::store(m_usedColor, usedColor))
        update();
}

void GaugeCircle::setFreeColor(const QColor& freeColor)
{
    if (GaugeSetter::store(m_freeColor, freeColor))
        update();
}

void GaugeCircle::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugeCircle::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeCircle::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeCircle::setTitleColor(const QColor& titleColor)
{
    if (GaugeSetter::store(m_titleColor, titleColor))
        update();
}

void GaugeCircle::setShowOverlay(bool showOverlay)
{
    if (GaugeSetter::store(m_showOverlay, showOverlay))
        update();
}

void GaugeCircle::setOverlayColor(const QColor& overlayColor)
{
    if (GaugeSetter::store(m_overlayColor, overlayColor))
        update();
}

void GaugeCircle::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeCircle::updateValue()
{
    // The tick has to come before the repaint request, so that the coming paint event finds the
    // new shown value.
    m_value.tick();
    update();
}

void GaugeCircle::paintEvent(QPaintEvent*)
{
    // A half disc standing on the bottom edge: the longer side decides the
    // scale, so a widget of another shape than 2 : 1 cuts the drawing off.
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The origin goes to the bottom middle. Since y grows downwards in Qt, the visible half of the
    // dial has negative y.
    painter.translate(width() * 0.5, height());
    // The halving is done in integers: widths of 200 and 201 both give 100 and so a scale of 1.0.
    // One dial unit is then one pixel.
    const double scale = (std::max(width(), height()) / 2) / 100.0;
    painter.scale(scale, scale);

    // The third argument limits the dial to a half circle, unlike the full dials of GaugeArc and
    // GaugeCar.
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle, 180);
    const double valueAngle = m_value.fraction(m_value.shown()) * sweep;
    drawArc(painter, sweep, valueAngle);
    // The start angle counts from the left end of the half disc, a quarter turn on from the
    // bottom, hence the 90. The numbers and arcs use 180 - m_startAngle, which is 270 -
    // (m_startAngle + 90), the same direction.
    GaugePaint::ticks(painter, m_startAngle + 90, sweep, m_scaleMajor, m_scaleMinor, m_scaleColor,
                      {1.5, 57, 67, 0.5, 62, 67});
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabelsGeneral(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                            fontMetrics()),
                             m_scaleColor, 77, 180 - m_startAngle, sweep, numberOffset);
    // capOffset goes into the pointer shape as well as into the discs and the text, so a change to
    // it moves them together.
    const GaugePaint::PointerShape shape{QRect(-8, 40, 16, 16), capOffset, 85, 0.6, 45, 55};
    GaugePaint::pointer(painter, m_pointerStyle, m_pointerColor, m_startAngle + 90 + valueAngle, shape);
    // A positive capOffset moves the disc up. The larger disc is drawn first and leaves a rim 5
    // units wide around the one of radius 13.
    GaugePaint::disc(painter, QRect(-18, -18 - capOffset, 36, 36), m_pointerColor, 0.6);
    GaugePaint::disc(painter, QRect(-13, -13 - capOffset, 26, 26), m_pointerColor);
    drawValue(painter);
    if (m_showOverlay)
        GaugePaint::glassOverlay(painter, m_overlayColor);
}

void GaugeCircle::drawArc(QPainter& painter, double sweep, double valueAngle)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The flat cap ends each part exactly at its angle; QPen's default square cap would run over
    // into the other part and past the ends of the scale. The width of 10 on radius 94 covers 89
    // to 99.
    QPen pen(QBrush(m_usedColor), 10, Qt::SolidLine, Qt::FlatCap, Qt::MPenJoinStyle);
    painter.setPen(pen);
    const QRect rect = GaugePaint::discRect(94);
    const double start = 180 - m_startAngle;
    const double rest = sweep - valueAngle;
    // With a start angle of 0, a sweep of 180 and a value angle of 45, the used part runs from 135
    // to 180 at the left and the free part from 0 to 135.
    painter.drawArc(rect, GaugePaint::sixteenths(start - valueAngle), GaugePaint::sixteenths(valueAngle));
    pen.setColor(m_freeColor);
    // The painter keeps its own copy of the pen, so the new colour takes effect only after setting
    // it again.
    painter.setPen(pen);
    painter.drawArc(rect, GaugePaint::sixteenths(start - valueAngle - rest), GaugePaint::sixteenths(rest));
    painter.restore();
}

void GaugeCircle::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    // The box is shifted by the same offset as the cap, which keeps the number centred on it. The
    // value is formatted with 0 decimals.
    painter.drawText(QRect(-100, -100 - capOffset, 200, 200), Qt::AlignCenter,
                     GaugePaint::fixed(m_value.shown(), 0));
    painter.restore();
}
