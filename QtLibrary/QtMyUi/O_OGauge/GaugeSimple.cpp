/*
 * Keeps a gauge's settings and redraws the whole dial from them on every paint event. Setters hand
 * a new setting to GaugeSetter or m_value and ask for a repaint only when the call reports true. A
 * new value first becomes the target in m_value; the shown value then jumps to it or is moved by
 * the timer, one step per tick, and the pointer and the number are drawn from that shown value.
 * The constructor has to make the timer, because follow() does not animate without one.
 */
#include "GaugeSimple.h"

#include "GaugePaint.h"

#include <QPainter>
#include <QTimer>

GaugeSimple::GaugeSimple(QWidget* parent)
    : QWidget(parent)
{
    // The timer is a child of this widget; m_value keeps a pointer to it, so follow() can start it
    // and tick() can stop it.
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeSimple::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeSimple::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeSimple::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeSimple::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeSimple::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeSimple::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeSimple::setValue(double value)
{
    // store() refuses NaN and a value equal to the current one, and clamps the rest. On 0..100 a
    // call with 150 stores 100, and the signal carries 100.
    if (!m_value.store(value))
        return;
    emit valueChanged(m_value.value());
    // With animation on, follow() starts the timer and returns false, since the ticks repaint.
    // Otherwise it moves the shown value to the target at once and the repaint is due here.
    if (m_value.follow())
        update();
}

void GaugeSimple::setValue(int value)
{
    setValue(double(value));
}

void GaugeSimple::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeSimple::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeSimple::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeSimple::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeSimple::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeSimple::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeSimple::setShowUserValue(bool showUserValue)
{
    if (GaugeSetter::store(m_showUserValue, showUserValue))
        update();
}

void GaugeSimple::setUserValue(double userValue)
{
    // Checked against the range at the time of the call, so set the range first. Both ends pass
    // and NaN fails; 120 on 0..100 fails too, where setValue would clamp it.
    const bool inRange = userValue >= m_value.minValue() && userValue <= m_value.maxValue();
    if (GaugeSetter::storeIf(inRange, m_userValue, userValue))
        update();
}

void GaugeSimple::setUserValue(int userValue)
{
    setUserValue(double(userValue));
}

void GaugeSimple::setUserValueColor(const QColor& userValueColor)
{
    if (GaugeSetter::store(m_userValueColor, userValueColor))
        update();
}

void GaugeSimple::setUsedColor(const QColor& usedColor)
{
    if (GaugeSetter::store(m_usedColor, usedColor))
        update();
}

void GaugeSimple::setFreeColor(const QColor& freeColor)
{
    if (GaugeSetter::store(m_freeColor, freeColor))
        update();
}

void GaugeSimple::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugeSimple::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeSimple::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeSimple::setTitleColor(const QColor& titleColor)
{
    if (GaugeSetter::store(m_titleColor, titleColor))
        update();
}

void GaugeSimple::setTitle(const QString& title)
{
    if (GaugeSetter::store(m_title, title))
        update();
}

void GaugeSimple::setShowOverlay(bool showOverlay)
{
    if (GaugeSetter::store(m_showOverlay, showOverlay))
        update();
}

void GaugeSimple::setOverlayColor(const QColor& overlayColor)
{
    if (GaugeSetter::store(m_overlayColor, overlayColor))
        update();
}

void GaugeSimple::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeSimple::updateValue()
{
    // The tick that finds the target reached sets the shown value to it exactly and stops the
    // timer, so that last tick needs a repaint as well.
    m_value.tick();
    update();
}

void GaugeSimple::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    drawArc(painter, sweep);
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_scaleColor,
                      {1.5, 50, 60, 0.5, 55, 60});
    // Qt counts arc angles anticlockwise from three o'clock, m_startAngle runs clockwise from the
    // bottom. A start angle of 45 thus becomes 270 - 45 = 225 degrees, the lower left.
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabelsGeneral(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                            fontMetrics()),
                             m_scaleColor, 75, 270 - m_startAngle, sweep);
    // Follows the shown value even while the arc displays the user value. With start angle 45, a
    // sweep of 270 and a fraction of 0.5 the angle is 45 + 135 = 180, straight up.
    GaugePaint::pointer(painter, m_pointerStyle, m_pointerColor,
                        m_startAngle + m_value.fraction(m_value.shown()) * sweep,
                        GaugePaint::PointerShape{QRect(-6, 36, 12, 12), 0, 75, 0.6, 45, 55});
    GaugePaint::disc(painter, GaugePaint::discRect(25), m_pointerColor, 0.6);
    GaugePaint::disc(painter, GaugePaint::discRect(20), m_pointerColor);
    drawTexts(painter);
    if (m_showOverlay)
        GaugePaint::glassOverlay(painter, m_overlayColor);
}

void GaugeSimple::drawArc(QPainter& painter, double sweep)
{
    // A user value left outside a narrowed range is kept, but drawn at the
    // range's end: unclamped, the used arc would run past the whole sweep
    // and the free arc turn negative.
    const double shown = m_showUserValue ? m_value.clamp(m_userValue) : m_value.shown();
    // Flat caps end each arc exactly at its angle; round or square ones would reach over the split
    // into the other colour.
    QPen used(QBrush(m_showUserValue ? m_userValueColor : m_usedColor), 10, Qt::SolidLine, Qt::FlatCap,
              Qt::MPenJoinStyle);
    QPen free = used;
    free.setColor(m_freeColor);
    GaugePaint::splitArc(painter, GaugePaint::discRect(94), 270 - m_startAngle, m_value.fraction(shown) * sweep,
                         sweep, used, free);
}

void GaugeSimple::drawTexts(QPainter& painter)
{
    painter.save();
    QFont font;
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(m_textColor);
    painter.drawText(QRectF(-100, -100, 200, 200), Qt::AlignCenter, GaugePaint::fixed(m_value.shown(), 0));
    if (!m_title.isEmpty()) {
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(m_titleColor);
        painter.drawText(QRectF(-100, 30, 200, 70), Qt::AlignCenter, m_title);
    }
    painter.restore();
}
