/*
 * Paints a compass dial around the origin, in a painter frame that GaugePaint::squareFrame sets up
 * from the widget's size. The setters only store a field and ask for a repaint when it changed, so
 * all drawing happens in paintEvent. That derives one diameter from the border width and hands it
 * to the face and the labels, then draws the pointer and the text on top. The heading in m_value
 * turns the pointer, is printed in degrees and picks the direction word, so the three agree at
 * each repaint.
 */
#include "GaugeCompassPan.h"

#include "GaugePaint.h"
#include "GaugeValue.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// The name of a heading's direction; none outside 0 to 360.
QString compassDirectionWord(double v)
{
    // The tests run in rising order, so each one relies on those before it. The four main
    // directions need an exact match: 90 gives the word for due east, while 90.1 already falls in
    // the south-east quarter.
    if (v < 0 || v > 360)
        return QString();
    if (v == 0)
        return QStringLiteral("正北");
    if (v < 90)
        return QStringLiteral("东北");
    if (v == 90)
        return QStringLiteral("正东");
    if (v < 180)
        return QStringLiteral("东南");
    if (v == 180)
        return QStringLiteral("正南");
    if (v < 270)
        return QStringLiteral("西南");
    if (v == 270)
        return QStringLiteral("正西");
    return QStringLiteral("西北");
}
}

GaugeCompassPan::GaugeCompassPan(QWidget* parent)
    : QWidget(parent)
{
}

QSize GaugeCompassPan::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeCompassPan::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeCompassPan::setValue(double value)
{
    // Any heading is stored, but not NaN, which would turn the painter by
    // nothing defined.
    if (!std::isnan(value) && GaugeSetter::store(m_value, value))
        update();
}

// A precision outside 0 to 2 is dropped and the old one stays.
void GaugeCompassPan::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision >= 0 && precision <= 2, m_precision, precision))
        update();
}

// The dial's diameter is worked out from this width at each paint, so a new width also moves the
// dots and the labels.
void GaugeCompassPan::setBorderWidth(int borderWidth)
{
    if (GaugeSetter::store(m_borderWidth, borderWidth))
        update();
}

void GaugeCompassPan::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugeCompassPan::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeCompassPan::setBorderColor(const QColor& borderColor)
{
    if (GaugeSetter::store(m_borderColor, borderColor))
        update();
}

void GaugeCompassPan::setNorthDotColor(const QColor& northDotColor)
{
    if (GaugeSetter::store(m_northDotColor, northDotColor))
        update();
}

void GaugeCompassPan::setOtherDotColor(const QColor& otherDotColor)
{
    if (GaugeSetter::store(m_otherDotColor, otherDotColor))
        update();
}

void GaugeCompassPan::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeCompassPan::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    // The pen straddles the outline, half of it on each side, so the width is taken off first: a
    // border of 5 gives an outline 165 across whose painted edge measures 170.
    const double diameter = 170 - m_borderWidth;
    // The face is a filled disc and has to come first, or it would cover the labels, the ring and
    // the text.
    drawFace(painter, diameter);
    drawLabels(painter, diameter);
    drawPointer(painter);
    drawHeading(painter);
}

void GaugeCompassPan::drawFace(QPainter& painter, double diameter)
{
    painter.save();
    QPen pen(m_borderColor, m_borderWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(m_bgColor);
    const double corner = m_borderWidth / 2 - 85;
    painter.drawEllipse(QRectF(corner, corner, diameter, diameter));
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    // Each dot is 10 across and starts 5 beyond the outline. With the default border, half is 82.5
    // and the north dot spans y from -97.5 to -87.5, inside the frame's edge at -100.
    const double half = diameter / 2;
    painter.setBrush(m_northDotColor);
    painter.drawEllipse(QRectF(-5, -half - 15, 10, 10));
    painter.setBrush(m_otherDotColor);
    painter.drawEllipse(QRectF(-5, half + 5, 10, 10));
    painter.drawEllipse(QRectF(-half - 15, -5, 10, 10));
    painter.drawEllipse(QRectF(half + 5, -5, 10, 10));
    painter.restore();
}

void GaugeCompassPan::drawLabels(QPainter& painter, double diameter)
{
    painter.save();
    QFont font;
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(m_northDotColor);
    const QFontMetricsF metrics(painter.font());
    const double h = metrics.height();
    // The order follows the turns below: each -90 degrees is a quarter turn anticlockwise, so the
    // top is followed by the left, the bottom and the right. Changing the order would put words at
    // the wrong sides.
    const QString labels[] = {QStringLiteral("北"), QStringLiteral("西"), QStringLiteral("南"), QStringLiteral("东")};
    bool first = true;
    for (const QString& label : labels) {
        if (!first) {
            painter.setPen(m_textColor);
            // The turns add up within one save and restore, and each word is turned along with its
            // side of the dial.
            painter.rotate(-90);
        }
        first = false;
        const double w = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(-w / 2, -diameter / 2 + 5, w, h), Qt::AlignCenter, label);
    }
    painter.restore();
}

namespace {
// The ring pointer's shapes never change: the boolean path operations, the
// costly part of the pan's paint, run once (on the GUI thread, which alone
// paints widgets).
struct CompassPanPointer {
    QPainterPath ring;
    QPainterPath pointer;
};

// The shapes are built on the first call and shared by all pans, so they hold neither colour nor
// heading; drawPointer supplies both.
const CompassPanPointer& compassPanPointer()
{
    static const CompassPanPointer shapes = [] {
        QPainterPath triangle;
        triangle.addPolygon(QPolygonF(GaugePaint::triangle(QPoint(45, 0), QPoint(-45, 0), QPoint(0, -55))));
        triangle.closeSubpath();
        QPainterPath outer;
        outer.addEllipse(QRectF(-45, -45, 90, 90));
        QPainterPath inner;
        inner.addEllipse(QRectF(-39, -39, 78, 78));
        // The ring is 6 wide, between radius 45 and 39. The triangle's base is hidden in the outer
        // circle, so after the union only its tip, reaching 55, stands out by 10.
        return CompassPanPointer{outer - inner, triangle.united(outer) - inner};
    }();
    return shapes;
}
}

void GaugeCompassPan::drawPointer(QPainter& painter)
{
    const CompassPanPointer& shapes = compassPanPointer();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointerColor);
    // The tip lies straight up in the shape and positive angles turn clockwise, so 90 points
    // right, to the east label. A heading of 450 points there too, but gets no direction word.
    painter.rotate(m_value);
    painter.drawPath(shapes.ring);
    painter.fillPath(shapes.pointer, QBrush(m_pointerColor));
    painter.restore();
}

void GaugeCompassPan::drawHeading(QPainter& painter)
{
    painter.save();
    QFont font;
    // Without decimals the number is shorter and can be set larger.
    font.setPixelSize(m_precision == 0 ? 26 : 23);
    painter.setFont(font);
    painter.setPen(m_textColor);
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter,
                     GaugePaint::fixed(m_value, m_precision) + QStringLiteral("°"));
    QFont wordFont;
    wordFont.setPixelSize(10);
    painter.setFont(wordFont);
    painter.setPen(QColor(Qt::gray));
    // Top alignment in a box starting at 12 puts the word just below the middle, where the degrees
    // are centred.
    painter.drawText(QRect(-100, 12, 200, 200), Qt::AlignTop | Qt::AlignHCenter, compassDirectionWord(m_value));
    painter.restore();
}
