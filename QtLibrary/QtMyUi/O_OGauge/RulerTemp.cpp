/*
 * Draws a vertical scale with a filled tube and bulb, placed from a small cached geometry and the
 * widget's height. computeTube refreshes that geometry in the constructor, on a resize and when
 * the bar position changes; the other settings are read at paint time. paintEvent then layers
 * background, rulers, tube, fill and number. scaleY maps values to pixels for the fill and the
 * marker, while RulerTicks::walk spreads the ticks over the same pixel length. drawBar leaves the
 * bulb's rectangle for drawValue, so those two must keep their order.
 */
#include "RulerTemp.h"

#include "RulerSlots.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

RulerTemp::RulerTemp(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &RulerTemp::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 9));
    // Uses the size the widget has now, so tube() holds real numbers before the first resize
    // event.
    computeTube();
}

QSize RulerTemp::sizeHint() const
{
    return QSize(130, 350);
}

QSize RulerTemp::minimumSizeHint() const
{
    return QSize(20, 50);
}

RULER_VALUE_SLOTS(RulerTemp)
RULER_SETTER(RulerTemp, int, Space, m_space)
RULER_SETTER(RulerTemp, bool, ShowUserValue, m_showUserValue)
RULER_SETTER(RulerTemp, const QColor&, UserValueColor, m_userValueColor)
RULER_SETTER(RulerTemp, const QColor&, BgColorStart, m_bgColorStart)
RULER_SETTER(RulerTemp, const QColor&, BgColorEnd, m_bgColorEnd)
RULER_SETTER(RulerTemp, const QColor&, LineColor, m_lineColor)
RULER_SETTER(RulerTemp, const QColor&, BarBgColor, m_barBgColor)
RULER_SETTER(RulerTemp, const QColor&, BarColor, m_barColor)
RULER_SETTER(RulerTemp, const TickPosition&, TickPosition, m_tickPosition)

void RulerTemp::setUserValue(double userValue)
{
    // Refused, not clamped: with a range of 0 to 100, a value of 120 leaves the marker where it
    // was.
    if (userValue < m_value.minValue() || userValue > m_value.maxValue())
        return;
    if (GaugeSetter::store(m_userValue, userValue))
        update();
}

void RulerTemp::setUserValue(int userValue)
{
    // The cast picks the double overload; without it this would call itself without end.
    setUserValue(double(userValue));
}

void RulerTemp::setBarPosition(const BarPosition& barPosition)
{
    if (!GaugeSetter::store(m_barPosition, barPosition))
        return;
    computeTube();
    update();
}

void RulerTemp::resizeEvent(QResizeEvent*)
{
    computeTube();
}

void RulerTemp::computeTube()
{
    const int w = width();
    const int h = height();
    const int m = qMin(w, h);
    // Integer division rounds down: at 130 x 350, r = 130 / 5 = 26, tw = 52 / 3 = 17 and th = 350
    // - 52 = 298.
    m_tube.r = m / 5;
    m_tube.tw = 2 * m_tube.r / 3;
    m_tube.th = h - 2 * m_tube.r;
    switch (m_barPosition) {
    case BarPosition_Left: m_tube.cx = w / 4; break;
    case BarPosition_Right: m_tube.cx = int(w / 1.3); break;
    case BarPosition_Center: m_tube.cx = w / 2; break;
    }
}

int RulerTemp::rulerX(int side) const
{
    return m_tube.cx + side * (m_tube.tw / 2 + 5);
}

double RulerTemp::scaleY(double v) const
{
    // Widget y grows downwards, so the value's part is subtracted from the scale's lower end. With
    // height 350, space 10, r = 26 and a range of 0 to 100, k = 278 / 100 = 2.78: 100 lands at y =
    // 10, 50 at 149 and 0 at 288.
    const double k = (height() - 2 * m_space - 2 * m_tube.r) / (m_value.maxValue() - m_value.minValue());
    return (height() - m_space - 2 * m_tube.r) - k * (v - m_value.minValue());
}

void RulerTemp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    RulerTicks::gradientBackground(painter, width(), height(), m_bgColorStart, m_bgColorEnd);
    if (m_tickPosition == TickPosition_Left || m_tickPosition == TickPosition_Both)
        drawRuler(painter, -1);
    if (m_tickPosition == TickPosition_Right || m_tickPosition == TickPosition_Both)
        drawRuler(painter, 1);
    drawBarBg(painter);
    drawBar(painter);
    drawValue(painter);
}

namespace {
// The tube's inset for the fill and the bulb's, in pixels.
int tubeInset(int tw)
{
    // Up to a width of 15 an eighth would round down to 1 or 0, so 2 is used; a width of 24 gives
    // 3.
    return tw > 15 ? tw >> 3 : 2;
}

int bulbInset(int r)
{
    return r > 11 ? r / 6 : 2;
}
}

void RulerTemp::drawRuler(QPainter& painter, int side)
{
    painter.save();
    painter.setPen(m_lineColor);
    const int x0 = rulerX(side);
    const int s = m_space;
    // drawBar lowers the fill's top by the same inset, so fill and tick meet: with space 10 and
    // inset 2, the maximum is at 12 for both.
    const double top = s + tubeInset(m_tube.tw);
    painter.drawLine(QPointF(x0, top), QPointF(x0, height() - 2 * m_tube.r - 5));
    const int h = fontMetrics().height();
    const double length = height() - 2 * s - 2 * m_tube.r;
    // Walking from the maximum to the minimum lets the positions grow down the screen.
    RulerTicks::walk({m_value.maxValue(), m_value.minValue(), m_shortStep, top, length}, [&](qint64 i, double y) {
        const bool isLong = RulerTicks::kindOf(i, m_longStep) == RulerTicks::Long;
        painter.drawLine(QPointF(x0 + side * (isLong ? 10 : 7), y), QPointF(x0, y));
        if (!isLong)
            return;
        const int textTop = int(y - h / 3.0);
        const QRect box = side < 0 ? QRect(int(x0 - 45), textTop, 30, 15) : QRect(int(x0 + 15), textTop, 30, 15);
        painter.drawText(box, (side < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                         RulerTicks::number(i, m_precision));
    });
    painter.restore();
}

void RulerTemp::drawBarBg(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barBgColor);
    const Tube& t = m_tube;
    QPainterPath path;
    // The tube runs m_space + 2 pixels into the bulb; an odd-even fill would leave that overlap
    // unpainted.
    path.setFillRule(Qt::WindingFill);
    path.addRect(t.cx - t.tw / 2, m_space, t.tw, t.th);
    path.addEllipse(t.cx - t.r, height() - 2 * t.r - 2, 2 * t.r, 2 * t.r);
    painter.drawPath(path);
    painter.restore();
}

void RulerTemp::drawBar(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barColor);
    const Tube& t = m_tube;
    const int o = tubeInset(t.tw);
    const int ri = bulbInset(t.r);
    const int yv = RulerTicks::pixel(scaleY(m_value.shown()));
    // The bottom edge is height() - r + o whatever the value, just below the bulb's centre, so
    // column and bulb stay joined.
    m_fillRect = QRectF(t.cx - t.tw / 2 + o, yv + o, t.tw - 2 * o, height() - t.r - yv);
    m_bulbFillRect = QRectF(t.cx - t.r + ri, height() - 2 * t.r - 2 + ri, 2 * (t.r - ri), 2 * (t.r - ri));
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(m_fillRect);
    path.addEllipse(m_bulbFillRect);
    painter.drawPath(path);

    if (m_showUserValue) {
        painter.setBrush(m_userValueColor);
        const double yu = scaleY(m_userValue);
        for (int side : {-1, 1}) {
            // The marker's tip sits on a ruler line, so it shows only on sides that have a ruler,
            // and nowhere with TickPosition_Null.
            const bool drawn = side < 0 ? (m_tickPosition == TickPosition_Left || m_tickPosition == TickPosition_Both)
                                        : (m_tickPosition == TickPosition_Right || m_tickPosition == TickPosition_Both);
            if (!drawn)
                continue;
            const int x0 = rulerX(side);
            const QPoint points[3] = {QPoint(x0, RulerTicks::pixel(yu)),
                                      QPoint(x0 + side * 15, RulerTicks::pixel(yu - 7)),
                                      QPoint(x0 + side * 15, RulerTicks::pixel(yu + 7))};
            painter.drawPolygon(points, 3, Qt::OddEvenFill);
        }
    }
    painter.restore();
}

void RulerTemp::drawValue(QPainter& painter)
{
    painter.save();
    QFont font;
    const int pixelSize = int(0.55 * 2 * (m_tube.r - bulbInset(m_tube.r)));
    // A tiny bulb gives zero or less, as r = 2 with inset 2 does, and QFont takes only positive
    // pixel sizes; the default size then stays.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(m_bulbFillRect, Qt::AlignCenter, QStringLiteral("%1").arg(m_value.shown(), 0, 'g', -1));
    painter.restore();
}
