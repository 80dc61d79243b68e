/*
 * Turns mouse input on a round pad into press, repeat and release signals, and draws the pad in
 * one of several styles. Mouse handlers store the pointer position and the pressed flag, and
 * areaAt maps a position to an area number computed from the present widget size. enterArea
 * records and reports the area and starts the delay timer, which starts the repeat timer, whose
 * ticks report again through checkPressed; a release stops both. Painting only reads this state,
 * and uses the same areaAt, so the highlighted key is the one a press would hit.
 */
#include "GaugeCloud.h"

#include "GaugePaint.h"
#include "GaugeValue.h"
#include "O_OGlobal.h"

#include <QConicalGradient>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
// Index of the centre in the area list, and at the same time the number of direction areas before
// it; the loops over directions run up to it.
constexpr int centreArea = 8;
const QString iconFamily = QStringLiteral("FontAwesome");

// Top-left corners of the eight direction squares, in units of a tenth of
// the side, from the bottom clockwise.
constexpr double corners[8][2] = {{-0.5, 2.6},   {-2.65, 1.65}, {-3.6, -0.5}, {-2.65, -2.65},
                                  {-0.5, -3.6},  {1.65, -2.65}, {2.6, -0.5},  {1.65, 1.65}};

// The glyph colours of the white, blue and purple styles, by style.
struct KeyColours {
    QColor text;
    QColor press;
};
// Indexed by the CloudStyle value, so the order must follow the enum. The empty first entry only
// holds the place of the black style, which sets its colours elsewhere.
const KeyColours keyColours[] = {
    {},
    {QColor(150, 150, 150), QColor(50, 50, 50)},
    {QColor(75, 165, 221), QColor(67, 193, 251)},
    {QColor(146, 144, 198), QColor(160, 160, 198)},
};

// Builds the areas in widget pixels, directions first and centre last, so that list positions are
// area numbers. On a 200 by 200 widget the unit is 20 and the middle is (99, 99), so the bottom
// square starts at (89, 151) and the centre square is about 60 wide.
QVector<QRectF> hitAreas(const QSize& size)
{
    const int side = std::min(size.width(), size.height());
    const double s = side / 10.0;
    const double big = side / 3.3333333333333335;
    // The halving is done in integers before the conversion: a width of 200 gives 99, not 99.5.
    const QPointF c((size.width() - 1) / 2, (size.height() - 1) / 2);
    QVector<QRectF> areas;
    for (const auto& corner : corners)
        areas.append(QRectF(c.x() + corner[0] * s, c.y() + corner[1] * s, s, s));
    areas.append(QRectF(c.x() - big / 2, c.y() - big / 2, big, big));
    return areas;
}

// A rectangle's edges belong to it.
bool onOrInside(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// Turns text such as "0xf0d7" into its character code, here 61655. Text that is not a hexadecimal
// number gives 0. The parameter is a copy because remove changes it.
uint glyph(QString text)
{
    return text.remove(QStringLiteral("0x")).toUInt(nullptr, 16);
}

QFont loadIconFont()
{
    QFontDatabase database;
    // Looks for the family first, so the font resource is registered only when no earlier pad or
    // the system has provided it.
    if (!database.families().contains(iconFamily)) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/image/fontawesome-webfont.ttf"));
        // A failed load yields an id without families, which is traced; the pad still works.
        if (QFontDatabase::applicationFontFamilies(id).isEmpty())
            O_ODEBUG << "load fontawesome-webfont.ttf error";
    }
    // Asked again after the load attempt. If the family is still absent the default font is
    // returned, and the icon codes are then drawn with whatever that font offers.
    if (!QFontDatabase().families().contains(iconFamily))
        return QFont();
    QFont font(iconFamily);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
}

// The position names follow the area numbers: the directions from the bottom clockwise, then the
// centre. They are sent with the signals, so their order must match the corners table.
GaugeCloud::GaugeCloud(QWidget* parent)
    : QWidget(parent)
    , m_positions{QStringLiteral("底部"), QStringLiteral("左下角"), QStringLiteral("左侧"),
                  QStringLiteral("左上角"), QStringLiteral("顶部"), QStringLiteral("右上角"),
                  QStringLiteral("右侧"),   QStringLiteral("右下角"), QStringLiteral("中间")}
    , m_delayTimer(new QTimer(this))
    , m_repeatTimer(new QTimer(this))
{
    // The black style's colours are the defaults; the style is set from
    // another one so that they are filled in.
    m_cloudStyle = CloudStyle_Custom;
    setCloudStyle(CloudStyle_Black);
    // Fires once per start, handing over to the repeat timer.
    m_delayTimer->setSingleShot(true);
    m_delayTimer->setInterval(m_autoRepeatDelay);
    // QTimer::start is overloaded; the version without arguments is picked, so the repeat timer
    // runs with its stored interval.
    connect(m_delayTimer, &QTimer::timeout, m_repeatTimer, qOverload<>(&QTimer::start));
    m_repeatTimer->setInterval(m_autoRepeatInterval);
    connect(m_repeatTimer, &QTimer::timeout, this, &GaugeCloud::checkPressed);
    m_iconFont = loadIconFont();
    setFont(m_iconFont);
    // Without tracking, move events arrive only while a button is down, and hovering would not
    // highlight a key.
    setMouseTracking(true);
}

QSize GaugeCloud::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeCloud::minimumSizeHint() const
{
    return QSize(50, 50);
}

// Generates the setters for colours and glyph texts; a repaint is requested only when store
// returns true.
#define GAUGE_CLOUD_SETTER(Name, Type, member)                                                               \
    void GaugeCloud::set##Name(const Type& value)                                                            \
    {                                                                                                        \
        if (GaugeSetter::store(member, value))                                                               \
            update();                                                                                        \
    }
GAUGE_CLOUD_SETTER(BgColor, QColor, m_bgColor)
GAUGE_CLOUD_SETTER(BaseColor, QColor, m_baseColor)
GAUGE_CLOUD_SETTER(ArcColor, QColor, m_arcColor)
GAUGE_CLOUD_SETTER(BorderColor, QColor, m_borderColor)
GAUGE_CLOUD_SETTER(TextColor, QColor, m_textColor)
GAUGE_CLOUD_SETTER(EnterColor, QColor, m_enterColor)
GAUGE_CLOUD_SETTER(PressColor, QColor, m_pressColor)
GAUGE_CLOUD_SETTER(IconText, QString, m_iconText)
GAUGE_CLOUD_SETTER(CenterText, QString, m_centerText)
#undef GAUGE_CLOUD_SETTER

void GaugeCloud::setCloudStyle(const CloudStyle& cloudStyle)
{
    // Setting the current style again does nothing, so colours changed since then through their
    // setters are kept.
    if (cloudStyle == m_cloudStyle)
        return;
    m_cloudStyle = cloudStyle;
    switch (cloudStyle) {
    case CloudStyle_Black:
        m_baseColor = QColor(63, 67, 76);
        m_bgColor = QColor(25, 31, 37);
        m_arcColor = QColor(41, 45, 54);
        m_borderColor = QColor(34, 163, 169);
        m_textColor = QColor(210, 210, 210);
        m_enterColor = QColor(14, 153, 160);
        m_pressColor = QColor(255, 255, 255);
        break;
    case CloudStyle_White:
    case CloudStyle_Blue:
    case CloudStyle_Purple:
        // Only the glyph and pressed colours change here. The hover colour stays as it was, and
        // the discs of these three styles use fixed colours in drawArc.
        m_textColor = keyColours[cloudStyle].text;
        m_pressColor = keyColours[cloudStyle].press;
        break;
    // Keeps the colours now in force as the starting point for the colour setters; drawArc paints
    // this style with the same code as the black one.
    case CloudStyle_Custom:
        break;
    }
    update();
}

void GaugeCloud::setAutoRepeat(bool autoRepeat)
{
    // Nothing drawn depends on this, so there is no repaint. The flag is consulted in enterArea
    // when a repeat chain would start.
    GaugeSetter::store(m_autoRepeat, autoRepeat);
}

void GaugeCloud::setAutoRepeatDelay(int autoRepeatDelay)
{
    if (GaugeSetter::store(m_autoRepeatDelay, autoRepeatDelay))
        m_delayTimer->setInterval(autoRepeatDelay);
}

void GaugeCloud::setAutoRepeatInterval(int autoRepeatInterval)
{
    if (GaugeSetter::store(m_autoRepeatInterval, autoRepeatInterval))
        m_repeatTimer->setInterval(autoRepeatInterval);
}

double GaugeCloud::twoPtDistance(const QPointF& pt1, const QPointF& pt2)
{
    return std::hypot(pt1.x() - pt2.x(), pt1.y() - pt2.y());
}

int GaugeCloud::areaAt(const QPoint& p) const
{
    const QVector<QRectF> areas = hitAreas(size());
    // The centre counts as a circle inscribed in its square, so the corners of that square belong
    // to no area. On a 200 by 200 widget, (125, 125) lies inside the square but about 37 from the
    // middle, beyond the radius of 30, and gives -1.
    if (twoPtDistance(areas.at(centreArea).center(), p) <= areas.at(centreArea).width() / 2)
        return centreArea;
    for (int i = 0; i < centreArea; ++i)
        if (onOrInside(areas.at(i), p))
            return i;
    return -1;
}

void GaugeCloud::enterEvent(QEvent*)
{
    update();
}

void GaugeCloud::leaveEvent(QEvent*)
{
    update();
}

// Presses are decided here, not in paint: a Qt Quick host paints on its
// render thread or late, and a paint must neither emit nor arm timers.
void GaugeCloud::mousePressEvent(QMouseEvent* event)
{
    m_mousePos = event->pos();
    // Must be set before enterArea, which starts the repeat delay only while the pad is pressed.
    m_pressed = true;
    enterArea(areaAt(m_mousePos));
    update();
}

void GaugeCloud::mouseMoveEvent(QMouseEvent* event)
{
    m_mousePos = event->pos();
    if (m_pressed) {
        const int area = areaAt(m_mousePos);
        // Movement within the reported area stays silent. Crossing a gap gives -1, which enterArea
        // ignores, so returning to the same area does not report it twice.
        if (area != m_pressedPosition)
            enterArea(area);
    }
    update();
}

// A held press over an area reports it once; the repeat chain (the delay,
// then every interval) starts with the first area of the press and carries
// on with the area now held.
void GaugeCloud::enterArea(int area)
{
    if (area < 0)
        return;
    m_pressedPosition = area;
    emit mousePressed(area, m_positions.at(area));
    // A running chain is left alone. With the defaults, sliding to another area 300 ms after the
    // press reports it at once; the delay still ends at 500 ms and the first repeat, at about 700
    // ms, names the new area.
    if (m_autoRepeat && m_pressed && !m_delayTimer->isActive() && !m_repeatTimer->isActive())
        m_delayTimer->start();
}

void GaugeCloud::mouseReleaseEvent(QMouseEvent*)
{
    // Timers and flag are settled before the signal goes out, so a slot that runs directly finds
    // the pad already released.
    m_delayTimer->stop();
    m_repeatTimer->stop();
    m_pressed = false;
    update();
    if (m_pressedPosition >= 0)
        emit mouseReleased(m_pressedPosition, m_positions.at(m_pressedPosition));
}

void GaugeCloud::checkPressed()
{
    // Each repeat tick reports the area held at that moment, not the one where the press began.
    if (m_pressed && m_pressedPosition >= 0)
        emit mousePressed(m_pressedPosition, m_positions.at(m_pressedPosition));
    else
        m_repeatTimer->stop();
}

void GaugeCloud::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    drawArc(&painter);
    drawText(&painter);
}

// Without a pen the disc is not widened by an outline, and save and restore keep the brush from
// leaking into later drawing.
void GaugeCloud::drawCircle(QPainter* painter, int radius, const QBrush& brush)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawEllipse(GaugePaint::discRect(radius));
    painter->restore();
}

namespace {
QConicalGradient conicalRing(const QColor& c0, const QColor& c4, const QColor& c7)
{
    // Centred on the origin and starting at 100 degrees. The first colour is used at both 0 and 1,
    // so no seam shows where the turn closes.
    QConicalGradient gradient(0, 0, 100);
    gradient.setColorAt(0, c0);
    gradient.setColorAt(0.4, c4);
    gradient.setColorAt(0.7, c7);
    gradient.setColorAt(1, c0);
    return gradient;
}
}

// The blue and purple pads: a gradient rim, a flat ring, a border and the
// centre key.
void GaugeCloud::drawGradientStyle(QPainter* painter, const GradientStyle& style)
{
    // Each disc covers the middle of the one before, so only rims stay visible: 99 less 91 leaves
    // a gradient rim 8 units wide. The order from large to small is essential.
    drawCircle(painter, 99, style.rim);
    drawCircle(painter, 91, style.ring);
    drawCircle(painter, 33, style.border);
    drawCircle(painter, 30, style.base);
    drawCircle(painter, 30, style.centre);
}

void GaugeCloud::drawArc(QPainter* painter)
{
    const bool inCentre = areaAt(m_mousePos) == centreArea;
    switch (m_cloudStyle) {
    case CloudStyle_Black:
    case CloudStyle_Custom: {
        drawCircle(painter, 99, m_bgColor);
        painter->save();
        // The pen straddles the outline, so a width of 10 on a radius of 91 paints from 86 to 96.
        // The disc of 83 drawn next leaves a narrow band of background inside it.
        QPen pen(m_arcColor, 10);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(GaugePaint::discRect(91));
        painter->restore();
        drawCircle(painter, 83, m_baseColor);
        drawCircle(painter, 40, m_arcColor);
        drawCircle(painter, 33, m_borderColor);
        drawCircle(painter, 30, inCentre ? m_bgColor : m_baseColor);
        break;
    }
    case CloudStyle_White:
        drawCircle(painter, 99, QColor(249, 249, 249));
        // The disc of 83 drawn after this covers all but a coloured ring 7 units wide.
        drawCircle(painter, 90, conicalRing(QColor(34, 163, 169), QColor(240, 201, 136), QColor(211, 77, 37)));
        drawCircle(painter, 83, QColor(245, 245, 245));
        drawCircle(painter, 33, QColor(208, 208, 208));
        drawCircle(painter, 32, QColor(208, 208, 208));
        drawCircle(painter, 30, inCentre ? QColor(255, 255, 255) : QColor(245, 245, 245));
        break;
    case CloudStyle_Blue:
        drawGradientStyle(painter,
                          {conicalRing(QColor(79, 163, 219), QColor(227, 183, 106), QColor(217, 178, 109)),
                           QColor(31, 66, 98), QColor(23, 54, 81), QColor(150, 150, 150),
                           inCentre ? QColor(35, 82, 133) : QColor(34, 73, 115)});
        break;
    case CloudStyle_Purple:
        drawGradientStyle(painter,
                          {conicalRing(QColor(87, 87, 155), QColor(129, 82, 130), QColor(54, 89, 166)),
                           QColor(55, 55, 92), QColor(49, 48, 82), QColor(82, 78, 131),
                           inCentre ? QColor(85, 81, 137) : QColor(62, 59, 103)});
        break;
    }
}

void GaugeCloud::drawText(QPainter* painter)
{
    painter->save();
    const int hovered = areaAt(m_mousePos);
    const auto penFor = [&](int area) {
        // Areas run from 0 to 8, so a hovered value of -1 matches none of them and all glyphs get
        // the plain text colour.
        if (area != hovered)
            return m_textColor;
        return m_pressed ? m_pressColor : m_enterColor;
    };
    QFont font = m_iconFont;
    // A pixel size is measured in the painter's own units, so the glyphs scale with the pad and do
    // not depend on the screen's resolution.
    font.setPixelSize(30);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter->setFont(font);
    painter->setPen(penFor(centreArea));
    painter->drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter, QString(QChar(glyph(m_centerText))));

    font.setPixelSize(28);
    painter->setFont(font);
    const QString direction(QChar(glyph(m_iconText)));
    // The same glyph is drawn at the bottom each time while the painter turns 45 degrees clockwise
    // between rounds. Round 0 is the bottom, round 2 the left, round 4 the top, which agrees with
    // the area numbers that penFor compares.
    for (int i = 0; i < centreArea; ++i) {
        painter->setPen(penFor(i));
        painter->drawText(QRect(-7, 55, 15, 15), Qt::AlignCenter, direction);
        painter->rotate(45);
    }
    painter->restore();
}
