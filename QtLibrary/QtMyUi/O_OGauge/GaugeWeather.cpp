/*
 * Keeps two independent ring values and paints them as arcs around an icon and two lines of text.
 * Both rings run through the same pair of helpers, setRingValue() and setRingRange(), but each has
 * its own GaugeValue and timer, so one can settle while the other still moves. The sign of the
 * inner ring's shown value picks the colour of its arc, its text and the icon. The icon is an SVG
 * resource whose path fills are rewritten before rendering; the result is cached between paints.
 */
#include "GaugeWeather.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include <cmath>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initQtMyUiWeatherResources()
{
    Q_INIT_RESOURCE(QtMyUiWeather);
}

namespace {
QString iconPath(int type)
{
    // The order must follow GaugeWeather::WeatherType, whose values index this table: 5 gives
    // weather-snowy-rainy.svg.
    static const char* const names[] = {"sunny", "rainy", "snowy",     "cloudy", "windy",
                                        "snowy-rainy", "hail", "lightning", "fog", "partlycloudy"};
    // The bound has to grow with the table. A type outside 0 to 9 falls back to the sunny icon.
    const char* name = type >= 0 && type < 10 ? names[type] : names[0];
    return QStringLiteral(":/svg/weather/weather-%1.svg").arg(QLatin1String(name));
}

// Returns the SVG text with the fill of every path element replaced by the colour. The file itself
// stays untouched, as only the parsed copy in memory is edited.
QByteArray recoloured(const QString& path, const QColor& color)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        document.setContent(file.readAll());
        file.close();
    }
    // If the file could not be opened, the document is still empty here and no element gets a
    // colour.
    GaugeWeather::setColor(document.documentElement(), QStringLiteral("path"), QStringLiteral("fill"),
                           GaugeWeather::rgb2HexStr(color));
    return document.toByteArray(1);
}
}

// The path must be set here for the default type, because setWeatherType() ignores a type equal to
// the current one. Nothing is read yet: the first paint loads the icon, by which time the
// resources are registered.
GaugeWeather::GaugeWeather(QWidget* parent)
    : QWidget(parent)
    , m_svgPath(iconPath(WeatherType_SUNNY))
{
    // The icons live in this static library's resources, which nothing
    // else loads.
    static const bool resourcesLoaded = [] {
        // Runs once per process, when the first gauge is built, since the result is a
        // function-local static.
        initQtMyUiWeatherResources();
        return true;
    }();
    Q_UNUSED(resourcesLoaded)
    connect(m_outer.makeTimer(this), &QTimer::timeout, this, &GaugeWeather::updateOuterValue);
    // Each ring has its own timer and slot, so a change to one does not advance the other.
    connect(m_inner.makeTimer(this), &QTimer::timeout, this, &GaugeWeather::updateInnerValue);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

GaugeWeather::~GaugeWeather() = default;

QSize GaugeWeather::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeWeather::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeWeather::setColor(QDomElement element, QString tagName, QString attribute, QString value)
{
    // The element is passed by value, but a QDomElement copy refers to the same node, so the
    // change reaches the caller's document.
    if (element.tagName() == tagName)
        element.setAttribute(attribute, value);
    // Text and comment nodes are passed over. The recursion is as deep as the nesting of elements.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement())
            setColor(child.toElement(), tagName, attribute, value);
}

QString GaugeWeather::rgb2HexStr(const QColor& color)
{
    // Each channel is padded to two digits, so (0, 254, 254) becomes "#00fefe" and (252, 81, 90)
    // becomes "#fc515a". Alpha is dropped.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

void GaugeWeather::setWeatherType(WeatherType& type)
{
    if (type == m_weatherType)
        return;
    m_weatherType = type;
    // The new path no longer equals the cached one, which makes drawCenterPixMap() rebuild the
    // icon at the next paint.
    m_svgPath = iconPath(type);
    update();
}

// Both rings: a value outside the range or equal to the target is ignored;
// otherwise it becomes the target, is announced and shown at once or by the
// ring's animation.
void GaugeWeather::setRingValue(GaugeValue& ring, double value)
{
    // The range test must come before store(), which would clamp instead: 60 on a ring of -50..50
    // is dropped, not turned into 50. A NaN passes both comparisons and is refused by store().
    if (value < ring.minValue() || value > ring.maxValue() || !ring.store(value))
        return;
    // Both rings emit this same signal, so a listener cannot tell from it which ring changed.
    emit valueChanged(value);
    if (ring.follow())
        update();
}

// The ring's own public setter is passed as a member pointer, so a target moved by the new range
// takes the usual path and is announced.
template <class SetValue>
bool GaugeWeather::setRingRange(GaugeValue& ring, double minValue, double maxValue, SetValue setValue)
{
    if (!ring.setBounds(minValue, maxValue))
        return false;
    // The bounds are already the new ones here, so the moved target passes the range test in
    // setRingValue(). With a target of 80 and a new range of 0..50, the setter receives 50.
    if (const auto move = ring.rangeMove())
        (this->*setValue)(*move);
    // Needed even when the target stays put, because the same value now covers a different part of
    // the ring.
    update();
    return true;
}

void GaugeWeather::setOuterRange(double minValue, double maxValue)
{
    setRingRange(m_outer, minValue, maxValue, &GaugeWeather::setOuterValue);
}

void GaugeWeather::setOuterMinValue(double minValue)
{
    // A minimum that is not below the current maximum is ignored, so moving a range upwards past
    // its old maximum needs the maximum set first.
    if (minValue < m_outer.maxValue())
        setOuterRange(minValue, m_outer.maxValue());
}

void GaugeWeather::setOuterMaxValue(double maxValue)
{
    if (m_outer.minValue() < maxValue)
        setOuterRange(m_outer.minValue(), maxValue);
}

void GaugeWeather::setOuterValue(double value)
{
    setRingValue(m_outer, value);
}

void GaugeWeather::setInnerRange(double minValue, double maxValue)
{
    setRingRange(m_inner, minValue, maxValue, &GaugeWeather::setInnerValue);
}

void GaugeWeather::setInnerMinValue(double minValue)
{
    if (minValue < m_inner.maxValue())
        setInnerRange(minValue, m_inner.maxValue());
}

void GaugeWeather::setInnerMaxValue(double maxValue)
{
    if (m_inner.minValue() < maxValue)
        setInnerRange(m_inner.minValue(), maxValue);
}

void GaugeWeather::setInnerValue(double value)
{
    setRingValue(m_inner, value);
}

// Generates the plain setters: an equal value does nothing, any other is stored and repainted. The
// rules on values live elsewhere, such as the test for a major count below 1 in
// drawInnerScaleNum().
#define GAUGE_WEATHER_SETTER(Name, Type, member)                                                             \
    void GaugeWeather::set##Name(Type value)                                                                 \
    {                                                                                                        \
        if (GaugeSetter::store(member, value))                                                               \
            update();                                                                                        \
    }
GAUGE_WEATHER_SETTER(Precision, int, m_precision)
GAUGE_WEATHER_SETTER(OuterStartAngle, int, m_outerStartAngle)
GAUGE_WEATHER_SETTER(OuterEndAngle, int, m_outerEndAngle)
GAUGE_WEATHER_SETTER(OuterRingBgColor, const QColor&, m_outerRingBgColor)
GAUGE_WEATHER_SETTER(OuterRingColor, const QColor&, m_outerRingColor)
GAUGE_WEATHER_SETTER(InnerStartAngle, int, m_innerStartAngle)
GAUGE_WEATHER_SETTER(InnerEndAngle, int, m_innerEndAngle)
GAUGE_WEATHER_SETTER(InnerRingBgColor, const QColor&, m_innerRingBgColor)
GAUGE_WEATHER_SETTER(InnerNegativeColor, const QColor&, m_innerRingNegativeColor)
GAUGE_WEATHER_SETTER(InnerPositiveColor, const QColor&, m_innerRingPositiveColor)
GAUGE_WEATHER_SETTER(InnerScaleMajor, int, m_innerScaleMajor)
GAUGE_WEATHER_SETTER(InnerScaleMinor, int, m_innerScaleMinor)
GAUGE_WEATHER_SETTER(InnerScaleColor, const QColor&, m_innerScaleColor)
GAUGE_WEATHER_SETTER(InnerScaleNumColor, const QColor&, m_innerScaleNumColor)
GAUGE_WEATHER_SETTER(CenterPixMapNegativeColor, const QColor&, m_centerPixMapNegativeColor)
GAUGE_WEATHER_SETTER(CenterPixMapPositiveColor, const QColor&, m_centerPixMapPositiveColor)
GAUGE_WEATHER_SETTER(OuterValueTextColor, const QColor&, m_outerValueTextColor)
GAUGE_WEATHER_SETTER(InnerNegativeValueTextColor, const QColor&, m_innerNegativeValueTextColor)
GAUGE_WEATHER_SETTER(InnerPositiveValueTextColor, const QColor&, m_innerPositiveValueTextColor)
#undef GAUGE_WEATHER_SETTER

// One animation switch and one step serve both rings.
void GaugeWeather::setAnimation(bool animation)
{
    // Both rings must be told. The outer ring's answer decides the repaint for both, because they
    // start with equal settings and are changed only together.
    m_inner.setAnimation(animation);
    if (m_outer.setAnimation(animation))
        update();
}

void GaugeWeather::setAnimationStep(double animationStep)
{
    // A step of 0 or less is refused by both rings alike, which keeps their steps equal.
    m_inner.setAnimationStep(animationStep);
    if (m_outer.setAnimationStep(animationStep))
        update();
}

void GaugeWeather::updateOuterValue()
{
    m_outer.tick();
    update();
}

void GaugeWeather::updateInnerValue()
{
    m_inner.tick();
    update();
}

void GaugeWeather::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    const double outerSweep = GaugePaint::sweep(m_outerStartAngle, m_outerEndAngle);
    // Converts to the angles of QPainter::drawArc, counter-clockwise from three o'clock: a start
    // angle of 0 becomes 270, which is six o'clock.
    const double outerStart = 270 - m_outerStartAngle;
    // A radius of 92.5 with a pen 13 wide covers 86 to 99, just inside the edge of the 200 x 200
    // logical square.
    const QRect outerRect(-93, -93, 185, 185);
    const QRect innerRect = GaugePaint::discRect(77);
    drawRing(painter, outerRect, m_outerRingBgColor, GaugePaint::sixteenths(outerStart - outerSweep),
             GaugePaint::sixteenths(outerSweep));
    const double outerAngle = outerSweep * m_outer.fraction(m_outer.shown());
    // The arc is drawn backwards from its far end so that it grows clockwise. For a sweep of 360
    // and a value of 25 in 0..100 the angle is 90: the arc starts at 180 and spans 90, filling
    // from six to nine o'clock.
    drawRing(painter, outerRect, m_outerRingColor, GaugePaint::sixteenths(outerStart - outerAngle),
             GaugePaint::sixteenths(outerAngle));
    const double innerSweep = GaugePaint::sweep(m_innerStartAngle, m_innerEndAngle);
    drawRing(painter, innerRect, m_innerRingBgColor, GaugePaint::sixteenths(270 - m_innerStartAngle - innerSweep),
             GaugePaint::sixteenths(innerSweep));
    const double inner = m_inner.shown();
    // The helper's start and span go to drawRing() unconverted, so they are already in sixteenths
    // of a degree.
    const GaugeMapping::Chord arc = GaugeMapping::weatherInnerArc(m_inner.minValue(), m_inner.maxValue(),
                                                                  m_innerStartAngle, m_innerEndAngle, inner);
    drawRing(painter, innerRect, inner >= 0 ? m_innerRingNegativeColor : m_innerRingPositiveColor, arc.start, arc.span);
    drawInnerScaleNum(painter);
    drawCenterPixMap(painter);
    drawValue(painter);
}

void GaugeWeather::drawRing(QPainter& painter, const QRect& rect, const QColor& color, int start, int span)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Flat caps end the arc exactly at its angle; round or square ones would add half the pen
    // width, 6.5, at both ends.
    painter.setPen(QPen(QBrush(color), 13, Qt::SolidLine, Qt::FlatCap, Qt::MPenJoinStyle));
    painter.drawArc(rect, start, span);
    painter.restore();
}

void GaugeWeather::drawInnerScaleNum(QPainter& painter)
{
    // A count below 1 has no spacing between numbers: none are drawn.
    if (m_innerScaleMajor < 1)
        return;
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_inner.minValue(), m_inner.maxValue(), m_innerScaleMajor,
                                                     m_precision, fontMetrics()),
                             m_innerScaleNumColor, 60, 270 - m_innerStartAngle,
                             GaugePaint::sweep(m_innerStartAngle, m_innerEndAngle));
}

void GaugeWeather::drawCenterPixMap(QPainter& painter)
{
    // Decided by the shown value, so during an animation the icon changes colour as the value
    // crosses zero, not when the target is set.
    const QColor color = m_inner.shown() >= 0 ? m_centerPixMapNegativeColor : m_centerPixMapPositiveColor;
    // Without this check each 10 ms animation tick would read and parse the SVG again.
    if (!m_icon || m_iconPath != m_svgPath || m_iconColor != color) {
        m_icon = std::make_unique<QSvgRenderer>(recoloured(m_svgPath, color));
        m_iconPath = m_svgPath;
        m_iconColor = color;
    }
    painter.save();
    // The icon fills the area left of the centre, x from -50 to 0, leaving the right side to the
    // texts that start at x = 5.
    m_icon->render(&painter, QRectF(-50, -25, 50, 50));
    painter.restore();
}

void GaugeWeather::drawValue(QPainter& painter)
{
    painter.save();
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString outerText = QStringLiteral("h: %1%").arg(GaugePaint::fixed(m_outer.shown(), m_precision));
    painter.setPen(m_outerValueTextColor);
    painter.drawText(QRect(5, 0, metrics.horizontalAdvance(outerText), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, outerText);
    const double inner = m_inner.shown();
    // The sign is written separately from the absolute value, so that 0 and above carry a plus: 12
    // reads "t: +12℃" and -12 reads "t: -12℃".
    const QString innerText = QStringLiteral("t: %1%2℃")
                                  .arg(inner >= 0 ? QStringLiteral("+") : QStringLiteral("-"),
                                       GaugePaint::fixed(std::abs(inner), m_precision));
    painter.setPen(inner >= 0 ? m_innerNegativeValueTextColor : m_innerPositiveValueTextColor);
    // One line height above the centre line, so it ends where the outer ring's text begins.
    painter.drawText(QRect(5, -metrics.height(), metrics.horizontalAdvance(innerText), metrics.height()), Qt::AlignCenter,
                     innerText);
    painter.restore();
}
