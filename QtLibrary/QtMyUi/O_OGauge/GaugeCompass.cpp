/*
 * Stores a heading and paints it as a compass rose with a needle. setValue() records the new
 * heading and announces it; the picture then follows either at once or through timer timeouts that
 * call updateValue(). The colour and precision setters ask for a repaint when their store helper
 * returns true. paintEvent() layers everything from the outer crown to the printed heading, in
 * logical coordinates centred on the dial with y pointing down.
 */
#include "GaugeCompass.h"

#include "GaugePaint.h"

#include <QPainter>
#include <QTimer>

GaugeCompass::GaugeCompass(QWidget* parent)
    : QWidget(parent)
{
    // The timer is made here, before a caller can reach setValue(), so its timeouts are already
    // connected when the first heading arrives.
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeCompass::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeCompass::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeCompass::minimumSizeHint() const
{
    return QSize(50, 50);
}

// valueChanged() is emitted before the repaint is requested, so a directly connected slot already
// reads the new getValue() while the old picture is still on screen. When follow() returns false,
// the repaint is left to updateValue().
void GaugeCompass::setValue(double value)
{
    if (!m_value.store(value))
        return;
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    if (m_value.follow())
        update();
}

void GaugeCompass::setValue(int value)
{
    setValue(double(value));
}

void GaugeCompass::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeCompass::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeCompass::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeCompass::setCrownColorStart(const QColor& crownColorStart)
{
    if (GaugeSetter::store(m_crownColorStart, crownColorStart))
        update();
}

void GaugeCompass::setCrownColorEnd(const QColor& crownColorEnd)
{
    if (GaugeSetter::store(m_crownColorEnd, crownColorEnd))
        update();
}

void GaugeCompass::setBgColorStart(const QColor& bgColorStart)
{
    if (GaugeSetter::store(m_bgColorStart, bgColorStart))
        update();
}

void GaugeCompass::setBgColorEnd(const QColor& bgColorEnd)
{
    if (GaugeSetter::store(m_bgColorEnd, bgColorEnd))
        update();
}

void GaugeCompass::setDarkColor(const QColor& darkColor)
{
    if (GaugeSetter::store(m_darkColor, darkColor))
        update();
}

void GaugeCompass::setLightColor(const QColor& lightColor)
{
    if (GaugeSetter::store(m_lightColor, lightColor))
        update();
}

void GaugeCompass::setForeground(const QColor& foreground)
{
    if (GaugeSetter::store(m_foreground, foreground))
        update();
}

void GaugeCompass::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeCompass::setNorthPointerColor(const QColor& northPointerColor)
{
    if (GaugeSetter::store(m_northPointerColor, northPointerColor))
        update();
}

void GaugeCompass::setSouthPointerColor(const QColor& southPointerColor)
{
    if (GaugeSetter::store(m_southPointerColor, southPointerColor))
        update();
}

void GaugeCompass::setCenterColorStart(const QColor& centerColorStart)
{
    if (GaugeSetter::store(m_centerColorStart, centerColorStart))
        update();
}

void GaugeCompass::setCenterColorEnd(const QColor& centerColorEnd)
{
    if (GaugeSetter::store(m_centerColorEnd, centerColorEnd))
        update();
}

void GaugeCompass::updateValue()
{
    m_value.tick();
    update();
}

void GaugeCompass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(99), m_crownColorStart, m_crownColorEnd);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(90), m_bgColorStart, m_bgColorEnd);

    // Four short ticks on the diagonals.
    painter.save();
    QPen pen(m_foreground, 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The rotation adds up over the passes, so the lines fall at 45, 135, 225 and 315 degrees, for
    // i = 0, 2, 4 and 6. At i = 8 the angle is 405, which is 45 again, and the second test keeps
    // that tick from being drawn twice.
    for (int i = 0; i < 9; ++i) {
        painter.rotate(45);
        if (i % 2 == 0 && i < 8)
            painter.drawLine(QPoint(0, 75), QPoint(0, 85));
    }
    painter.restore();

    drawLetters(painter);
    // The same two colours in opposite order leave a rim 8 units wide that stands out from the
    // face inside it.
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(68), m_lightColor, m_darkColor);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(60), m_darkColor, m_lightColor);
    painter.save();
    painter.setOpacity(0.8);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(15), m_lightColor, m_darkColor);
    painter.restore();
    drawNeedle(painter);
    // Covers the needle's wide base, so it has to come after drawNeedle() and before the heading,
    // which is printed on top of it.
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(12), m_centerColorStart, m_centerColorEnd);
    drawHeading(painter);
}

void GaugeCompass::drawLetters(QPainter& painter)
{
    painter.save();
    painter.setPen(m_foreground);
    QFont font;
    font.setPixelSize(15);
    font.setWeight(75);
    painter.setFont(font);
    // Each letter is pushed against one edge of its square, so the radius sets its distance from
    // the rim. All four squares reach less far than the background disc of 90.
    painter.drawText(GaugePaint::discRect(88), Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("N"));
    painter.drawText(GaugePaint::discRect(88), Qt::AlignBottom | Qt::AlignHCenter, QStringLiteral("S"));
    painter.drawText(GaugePaint::discRect(86), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("W"));
    painter.drawText(GaugePaint::discRect(84), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("E"));
    painter.restore();
}

void GaugeCompass::drawNeedle(QPainter& painter)
{
    const QPolygon half = GaugePaint::triangle(QPoint(-10, 0), QPoint(10, 0), QPoint(0, 75));
    // The triangle points down when unturned, so the north half needs an extra 180. At heading 90
    // it turns 270 degrees clockwise and points right, to E, while the south half turns 90 and
    // points left, to W.
    const std::pair<QColor, double> halves[] = {{m_northPointerColor, 180 + m_value.shown()},
                                                {m_southPointerColor, m_value.shown()}};
    for (const auto& [color, turn] : halves) {
        painter.save();
        painter.setOpacity(0.7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.rotate(turn);
        painter.drawConvexPolygon(half);
        painter.restore();
    }
}

void GaugeCompass::drawHeading(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(11);
    font.setWeight(75);
    painter.setFont(font);
    // Prints value() where the needle uses shown(), so the number does not run through the
    // needle's positions during a swing.
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter, GaugePaint::fixed(m_value.value(), m_precision));
    painter.restore();
}
