/*
 * Paints an instrument in layers, from the border discs inwards and then from the sky up to the
 * aircraft symbol. Two integers steer it: m_degValue rotates ground, ladder and pointer, while
 * m_rollValue sets the ground's chord and shifts the ladder. Each layer saves and restores any
 * painter state it changes, so it starts from the frame that squareFrame prepared; the ladder
 * alone builds its own. Sky and glass write alphas into their stored colours while painting. The
 * setters store through a helper and repaint when it reports a change.
 */
#include "GaugePlane.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"
#include "GaugeValue.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

GaugePlane::GaugePlane(QWidget* parent)
    : QWidget(parent)
{
}

QSize GaugePlane::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugePlane::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugePlane::setBorderOutColorStart(const QColor& borderOutColorStart)
{
    if (GaugeSetter::store(m_borderOutColorStart, borderOutColorStart))
        update();
}

void GaugePlane::setBorderOutColorEnd(const QColor& borderOutColorEnd)
{
    if (GaugeSetter::store(m_borderOutColorEnd, borderOutColorEnd))
        update();
}

void GaugePlane::setBorderInColorStart(const QColor& borderInColorStart)
{
    if (GaugeSetter::store(m_borderInColorStart, borderInColorStart))
        update();
}

void GaugePlane::setBorderInColorEnd(const QColor& borderInColorEnd)
{
    if (GaugeSetter::store(m_borderInColorEnd, borderInColorEnd))
        update();
}

void GaugePlane::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugePlane::setPlaneColor(const QColor& planeColor)
{
    if (GaugeSetter::store(m_planeColor, planeColor))
        update();
}

void GaugePlane::setGlassColor(const QColor& glassColor)
{
    if (GaugeSetter::store(m_glassColor, glassColor))
        update();
}

void GaugePlane::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugePlane::setLineColor(const QColor& lineColor)
{
    if (GaugeSetter::store(m_lineColor, lineColor))
        update();
}

void GaugePlane::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugePlane::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugePlane::setHandleColor(const QColor& handleColor)
{
    if (GaugeSetter::store(m_handleColor, handleColor))
        update();
}

void GaugePlane::setDegValue(int degValue)
{
    // Both ends count: 180 passes the test, while 181 fails it and is not wrapped round to -179.
    if (GaugeSetter::storeIf(degValue >= -180 && degValue <= 180, m_degValue, degValue))
        update();
}

void GaugePlane::setRollValue(int rollValue)
{
    // Bounds are inclusive here too, and a number beyond them is refused, not clamped.
    if (GaugeSetter::storeIf(rollValue >= -100 && rollValue <= 100, m_rollValue, rollValue))
        update();
}

void GaugePlane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    // Three discs of falling size, 99, 93 and 90 with the sky, so each leaves only a rim of the
    // one beneath: 6 units of the outer border and 3 of the inner.
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(99), m_borderOutColorStart, m_borderOutColorEnd);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(93), m_borderInColorStart, m_borderInColorEnd);
    // The order is the stacking: ground covers part of the sky, the glass tints both, and the
    // scale, ladder, pointer and symbol stay clear on top.
    drawSky(painter);
    drawGround(painter);
    drawGlass(painter);
    drawScale(painter);
    drawLadder(painter);
    drawPointer(painter);
    drawHandle(painter);
}

void GaugePlane::drawSky(QPainter& painter)
{
    // The sky fades downwards; the faded end lies under the ground. The
    // alphas go into the stored colour itself, as the instrument always did.
    m_bgColor.setAlpha(255);
    // The copy has to be taken between the two setAlpha calls; it keeps 255 while the member goes
    // on to 150.
    const QColor top = m_bgColor;
    m_bgColor.setAlpha(150);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(90), top, m_bgColor);
}

void GaugePlane::drawGround(QPainter& painter)
{
    // The chord is worked out for a level horizon from m_rollValue alone, and the tilt is added by
    // rotating the painter. Start and span go unchanged into drawChord, so they are in sixteenths
    // of a degree.
    const GaugeMapping::Chord chord = GaugeMapping::planeGroundChord(m_rollValue);
    painter.save();
    painter.rotate(m_degValue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_planeColor);
    // The same circle of radius 90 as the sky, so ground and sky share one edge at any tilt.
    painter.drawChord(QRectF(-90, -90, 180, 180), chord.start, chord.span);
    painter.restore();
}

void GaugePlane::drawGlass(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QLinearGradient gradient(-80, -80, 79, 79);
    // setColorAt takes its own copy, so one member can supply both stops. It is left at alpha 100
    // afterwards.
    m_glassColor.setAlpha(30);
    gradient.setColorAt(0.1, m_glassColor);
    m_glassColor.setAlpha(100);
    // The highlight strengthens from the upper left to the middle; beyond the last stop the
    // gradient keeps that colour, so the lower right is even.
    gradient.setColorAt(0.5, m_glassColor);
    painter.setBrush(gradient);
    // Positive spans run counter-clockwise from three o'clock, so this is the upper half. The
    // second pie, with a negative span, adds the lower half of a flat ellipse and gives the glass
    // a curved edge 20 units below the centre.
    painter.drawPie(QRectF(-80, -80, 160, 160), 0, 180 * 16);
    painter.drawPie(QRectF(-80, -20, 160, 40), 0, -180 * 16);
    painter.restore();
}

void GaugePlane::drawScale(QPainter& painter)
{
    painter.save();
    QPen pen(m_scaleColor);
    pen.setWidth(4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Each mark saves and restores, so turns do not add up. The line is drawn below the centre, so
    // 90 lands on the left, 180 at the top and 270 on the right.
    const auto mark = [&painter](int turn) {
        painter.save();
        painter.rotate(turn);
        painter.drawLine(QPoint(0, 80), QPoint(0, 88));
        painter.restore();
    };
    // Seven thick marks, 30 degrees apart, from the left over the top to the right.
    for (int turn = 90; turn <= 270; turn += 30)
        mark(turn);
    pen.setWidth(2);
    painter.setPen(pen);
    // Finer marks within 20 degrees of the top. The one at 180 falls on a thick mark of the same
    // colour and does not show.
    for (int turn = 160; turn <= 200; turn += 10)
        mark(turn);
    painter.restore();
}

void GaugePlane::drawLadder(QPainter& painter)
{
    // The ladder moves by rollValue widget pixels, not in step with the
    // horizon's chord: that is how the instrument reads.
    painter.save();
    // The shift is meant in widget pixels, so the prepared frame is dropped, and centre and scale
    // are built again by hand. Translating before scaling keeps the shift unscaled, and before
    // rotating keeps it vertical on screen whatever the tilt.
    painter.resetTransform();
    painter.translate(width() / 2, height() / 2 + m_rollValue);
    const double scale = std::min(width(), height()) / GaugePaint::logicalSide;
    painter.scale(scale, scale);
    painter.rotate(m_degValue);
    QPen pen(m_lineColor);
    pen.setWidth(2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QFont font;
    font.setPixelSize(10);
    font.setWeight(75);
    painter.setFont(font);
    // Taken after setFont, so the label boxes are measured with the font they are drawn in.
    const QFontMetricsF metrics(painter.font());
    for (int n = -30; n <= 30; n += 10) {
        // Zero is the ladder's own centre and gets no line or label.
        if (n == 0)
            continue;
        // Lines lengthen with distance: 10 lies about 13.6 units from the centre and reaches 9.5
        // to each side, 30 lies about 40.7 away and reaches 28.5. Negative steps are above the
        // centre, as y grows downwards.
        const double y = n * 95.0 / 70;
        const double half = 0.95 * std::abs(n);
        painter.drawLine(QPointF(-half, y), QPointF(half, y));
        const QString text = QString::number(std::abs(n));
        const QRectF box = metrics.boundingRect(QRectF(), Qt::AlignCenter, text);
        const double w = box.width();
        const double h = box.height();
        // Each label is centred 9.5 units beyond the end of its line; for 20 that is 28.5 to the
        // left and to the right.
        painter.drawText(QRectF(-half - 9.5 - w / 2, y - h / 2, w, h), Qt::AlignCenter, text);
        painter.drawText(QRectF(half + 9.5 - w / 2, y - h / 2, w, h), Qt::AlignCenter, text);
    }
    painter.restore();
}

void GaugePlane::drawPointer(QPainter& painter)
{
    painter.save();
    painter.rotate(m_degValue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointerColor);
    // The tip points up at radius 70, and the triangle turns with the tilt while the scale marks
    // outside it stay put.
    painter.drawConvexPolygon(GaugePaint::triangle(QPoint(0, -70), QPoint(-5, -60), QPoint(5, -60)));
    painter.restore();
}

void GaugePlane::drawHandle(QPainter& painter)
{
    painter.save();
    // The symbol is never rotated or shifted, so the horizon moves behind it. The miter join keeps
    // the corners of the foot sharp.
    painter.setPen(QPen(QBrush(m_handleColor), 4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(m_handleColor);
    // A negative span goes clockwise, giving the lower half circle. Its ends at -15 and 15 meet
    // the two side lines, and its lowest point meets the stem.
    painter.drawArc(QRectF(-15, -15, 30, 30), 0, -180 * 16);
    painter.drawEllipse(GaugePaint::discRect(2));
    painter.drawLine(QPoint(-30, 0), QPoint(-15, 0));
    painter.drawLine(QPoint(30, 0), QPoint(15, 0));
    painter.drawLine(QPoint(0, 15), QPoint(0, 80));
    painter.drawConvexPolygon(QPolygon(QVector<QPoint>{{-30, 82}, {-20, 60}, {20, 60}, {30, 82}}));
    painter.setPen(Qt::NoPen);
    // Rounds off the foot: 64 wide, the polygon's 60 plus half a pen width on each side, and
    // ending at 90, the edge of the sky.
    painter.drawPie(QRectF(-32, 77, 64, 13), 0, -180 * 16);
    painter.restore();
}
