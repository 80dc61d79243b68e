/*
 * Paints a dashboard dial as a stack of discs, a coloured band, a scale, a pointer and a glass
 * layer. Setters store through GaugeSetter or m_value and request a repaint when something was
 * taken over. There is no timer: setValue stores the number and the next paint event draws it
 * straight away. The order of calls in paintEvent matters, because the cover disc turns a full pie
 * into a ring and the cap hides the inner end of the pointer.
 */
#include "GaugeCar.h"

#include "GaugePaint.h"

#include <QPainter>

GaugeCar::GaugeCar(QWidget* parent)
    : QWidget(parent)
{
    // fontMetrics() is taken from this font when the scale labels are made, so the labels depend
    // on it.
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize GaugeCar::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeCar::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeCar::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeCar::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void GaugeCar::setMinValue(double minValue)
{
    // Keeps the minimum strictly below the maximum: with 0 to 100, a minimum of 100 is ignored and
    // 99 is passed on to setRange.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeCar::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeCar::setValue(double value)
{
    // No animation: the repaint comes before the signal.
    if (!m_value.store(value))
        return;
    // The result of follow() is not needed, since paintEvent draws value() and a repaint is due in
    // any case.
    m_value.follow();
    // update() only schedules a paint event, so slots called directly by the signal below still
    // run before the new value is drawn.
    update();
    emit valueChanged(GaugeValue::truncated(m_value.value()));
}

void GaugeCar::setValue(int value)
{
    setValue(double(value));
}

void GaugeCar::setPrecision(int precision)
{
    // The limit of 3 decimals holds for the scale numbers and the centre text alike, as both use
    // m_precision.
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeCar::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeCar::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeCar::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeCar::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeCar::setOuterCircleColor(const QColor& outerCircleColor)
{
    if (GaugeSetter::store(m_outerCircleColor, outerCircleColor))
        update();
}

void GaugeCar::setInnerCircleColor(const QColor& innerCircleColor)
{
    if (GaugeSetter::store(m_innerCircleColor, innerCircleColor))
        update();
}

void GaugeCar::setPieColorStart(const QColor& pieColorStart)
{
    if (GaugeSetter::store(m_pieColorStart, pieColorStart))
        update();
}

void GaugeCar::setPieColorMid(const QColor& pieColorMid)
{
    if (GaugeSetter::store(m_pieColorMid, pieColorMid))
        update();
}

void GaugeCar::setPieColorEnd(const QColor& pieColorEnd)
{
    if (GaugeSetter::store(m_pieColorEnd, pieColorEnd))
        update();
}

void GaugeCar::setCoverCircleColor(const QColor& coverCircleColor)
{
    if (GaugeSetter::store(m_coverCircleColor, coverCircleColor))
        update();
}

void GaugeCar::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugeCar::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeCar::setCenterCircleColor(const QColor& centerCircleColor)
{
    if (GaugeSetter::store(m_centerCircleColor, centerCircleColor))
        update();
}

void GaugeCar::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeCar::setShowOverlay(bool showOverlay)
{
    if (GaugeSetter::store(m_showOverlay, showOverlay))
        update();
}

void GaugeCar::setOverlayColor(const QColor& overlayColor)
{
    if (GaugeSetter::store(m_overlayColor, overlayColor))
        update();
}

void GaugeCar::setCircleWidth(int circleWidth)
{
    // Any int is taken here, negative ones too; paintEvent deals with widths that give no disc.
    if (GaugeSetter::store(m_circleWidth, circleWidth))
        update();
}

void GaugeCar::setPieStyle(const PieStyle& pieStyle)
{
    if (GaugeSetter::store(m_pieStyle, pieStyle))
        update();
}

void GaugeCar::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeCar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // After this call the drawing uses fixed coordinates around the centre, whatever the size of
    // the widget.
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    // Takes value() rather than shown(), so the pointer jumps to a new value in one paint.
    const double valueAngle = m_value.fraction(m_value.value()) * sweep;
    GaugePaint::disc(painter, GaugePaint::discRect(99), m_outerCircleColor);
    GaugePaint::disc(painter, GaugePaint::discRect(90), m_innerCircleColor);
    drawPie(painter, sweep, valueAngle);
    // The pie has radius 60, so this disc of radius 50 leaves a band 10 units wide. Drawn before
    // the pie, it would be hidden.
    GaugePaint::disc(painter, GaugePaint::discRect(50), m_coverCircleColor);
    // The ticks lie between 62 and 72, just outside the band, and the numbers further out at 82.
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_scaleColor,
                      {1.5, 62, 72, 0.5, 67, 72});
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                     m_precision, fontMetrics()),
                             m_scaleColor, 82, 270 - m_startAngle, sweep);
    // Starts from the shared pointer shape and replaces the circle and triangle measures, so that
    // both end at 48, inside the cover disc of radius 50.
    GaugePaint::PointerShape shape = GaugePaint::arcPointer();
    shape.circle = QRect(-6, 36, 12, 12);
    shape.triangleBase = 38;
    shape.triangleTip = 48;
    GaugePaint::pointer(painter, m_pointerStyle, m_pointerColor, m_startAngle + valueAngle, shape);
    // A negative circle width gives no disc at all rather than a mirrored one.
    const QRect round = GaugePaint::discRect(m_circleWidth + 3);
    // QRect::isValid() is false when the width or height is not positive.
    if (round.isValid())
        GaugePaint::disc(painter, round, m_pointerColor, 0.8);
    const QRect centre = GaugePaint::discRect(m_circleWidth);
    // Tested apart from the rim, which is three units larger: a width of -1 asks for a rim of
    // radius 2 but leaves no centre disc.
    if (centre.isValid())
        GaugePaint::disc(painter, centre, m_centerCircleColor);
    // The text sits in the middle of the dial, so it has to come after the cap.
    drawValue(painter);
    // The overlay goes last to lie over the whole dial, text included.
    if (m_showOverlay)
        GaugePaint::glassOverlay(painter, m_overlayColor);
}

void GaugeCar::drawPie(QPainter& painter, double sweep, double valueAngle)
{
    painter.save();
    // Without this the current pen would outline each pie, and its straight edges would show as
    // lines in the band.
    painter.setPen(Qt::NoPen);
    const QRect rect = GaugePaint::discRect(60);
    const double start = 270 - m_startAngle;
    if (m_pieStyle == PieStyle_Three) {
        // 70 %, 15 % and 15 % of the sweep; the later zones step back by
        // 3/16 of a degree each so no seam shows between them.
        const double a = 0.7 * sweep;
        const double b = 0.15 * sweep;
        painter.setBrush(m_pieColorStart);
        // With start 225 and sweep 270, a is 189 and b is 40.5: this zone covers 36 to 225, the
        // middle one -4.5 to 36 and the last one -45 to -4.5, before the small shifts.
        painter.drawPie(rect, GaugePaint::sixteenths(start - a), GaugePaint::sixteenths(a));
        painter.setBrush(m_pieColorMid);
        painter.drawPie(rect, int((start - a - b) * 16 + 3), GaugePaint::sixteenths(b));
        painter.setBrush(m_pieColorEnd);
        // Shifted by 6/16 because the middle zone has already moved by 3/16; each seam then
        // overlaps by 3/16 and the band ends 6/16 of a degree short of the sweep.
        painter.drawPie(rect, int((start - a - 2 * b) * 16 + 6), GaugePaint::sixteenths(b));
    } else if (m_pieStyle == PieStyle_Current) {
        // This style uses the start colour up to the value and the end colour for the rest; the
        // middle colour plays no part.
        painter.setBrush(m_pieColorStart);
        painter.drawPie(rect, GaugePaint::sixteenths(start - valueAngle), GaugePaint::sixteenths(valueAngle));
        painter.setBrush(m_pieColorEnd);
        const double rest = sweep - valueAngle;
        // start - valueAngle - rest is the same as start - sweep, so the far end of the band stays
        // put while the value moves.
        painter.drawPie(rect, GaugePaint::sixteenths(start - valueAngle - rest), GaugePaint::sixteenths(rest));
    }
    painter.restore();
}

void GaugeCar::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(18);
    painter.setFont(font);
    // The box reaches equally far to each side of the centre, so AlignCenter puts the text on the
    // cap.
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter,
                     GaugePaint::fixed(m_value.value(), m_precision));
    painter.restore();
}
