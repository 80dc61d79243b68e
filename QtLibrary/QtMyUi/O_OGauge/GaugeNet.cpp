/*
 * Runs and paints a dial that is fed by two separate timers. setValue() stores into m_value and
 * emits the signal; the painted value is m_value.shown(), which the animation timer moves on
 * through updateValue(). In the time style start() zeroes a second track, updateScale() advances
 * it at each timeout, and paintEvent() uses it for the arc and the ticks while the needle and the
 * readout stay with the value. Setters ask for a repaint only when their store helper returns
 * true, and painting itself changes no member.
 */
#include "GaugeNet.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QPainter>
#include <QTimer>

// m_clock must be set up before m_runStart, whose initialiser calls it; the order of the members
// in the class guarantees this, not the order written here.
GaugeNet::GaugeNet(QWidget* parent)
    : QWidget(parent)
    , m_clock(&QDateTime::currentDateTime)
    , m_runStart(m_clock())
{
    // The animation timer first: it is the gauge's first child timer, as in
    // every member of the family.
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeNet::updateValue);
    m_scaleTimer = new QTimer(this);
    m_scaleTimer->setInterval(m_interval);
    connect(m_scaleTimer, &QTimer::timeout, this, &GaugeNet::updateScale);
    // drawLabels() picks no font, so its painter starts with this one from the widget.
    // drawReadout() sets its own.
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize GaugeNet::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeNet::minimumSizeHint() const
{
    return QSize(50, 50);
}

// The clock must be callable, as start() and updateScale() call it without a check. Set it before
// start(), because a run compares later readings with the one taken at its start.
void GaugeNet::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

bool GaugeNet::timedRunActive() const
{
    return m_scaleTimer->isActive();
}

double GaugeNet::getRotateByValue(double value)
{
    return GaugeMapping::netRotateByValue(value);
}

double GaugeNet::getValueByRotate(double rotate)
{
    return GaugeMapping::netValueByRotate(rotate);
}

void GaugeNet::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeNet::setRange(int minValue, int maxValue)
{
    // The casts select the double overload; without them this method would call itself for ever.
    setRange(double(minValue), double(maxValue));
}

// A minimum at or above the present maximum is ignored, not swapped or clamped. With 0 to 20480,
// setMinValue(30000) does nothing, so to move both limits past the old range call setRange().
void GaugeNet::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeNet::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

// A value that store() turns down causes neither a signal nor a repaint. The signal carries what
// m_value holds after the store rather than the argument, and directly connected slots run before
// follow() is called. When follow() returns false no repaint is asked for here; updateValue() asks
// for one at each animation timeout.
void GaugeNet::setValue(double value)
{
    if (!m_value.store(value))
        return;
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    if (m_value.follow())
        update();
}

void GaugeNet::setValue(int value)
{
    setValue(double(value));
}

// A precision above 3 is ignored, and the old one stays.
void GaugeNet::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeNet::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeNet::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeNet::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeNet::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeNet::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeNet::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeNet::setArcColor(const QColor& arcColor)
{
    if (GaugeSetter::store(m_arcColor, arcColor))
        update();
}

void GaugeNet::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugeNet::setScaleNumColor(const QColor& scaleNumColor)
{
    if (GaugeSetter::store(m_scaleNumColor, scaleNumColor))
        update();
}

void GaugeNet::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeNet::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeNet::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeNet::setScaleStyle(const ScaleStyle& scaleStyle)
{
    if (GaugeSetter::store(m_scaleStyle, scaleStyle))
        update();
}

void GaugeNet::setSeconds(int seconds)
{
    if (GaugeSetter::store(m_seconds, seconds))
        update();
}

void GaugeNet::setInterval(int interval)
{
    // A run takes seconds x 1000 / interval steps: an interval of 0 would
    // divide by zero, a negative one makes no timer.
    if (!GaugeSetter::storeIf(interval > 0, m_interval, interval))
        return;
    // A running timer takes the new interval too, and updateScale() reads m_interval at each step,
    // so the pace and the step size change together.
    m_scaleTimer->setInterval(interval);
    update();
}

// Works only in the time style. Calling it during a run begins again from zero, since
// QTimer::start() restarts an active timer. No repaint is asked for here; the first comes with the
// first updateScale().
void GaugeNet::start()
{
    // A run of negative length has no steps to take.
    if (m_scaleStyle != ScaleStyle_Time || m_seconds < 0)
        return;
    m_timedAngle = 0;
    m_timedValue = 0;
    m_runStart = m_clock();
    m_scaleTimer->start();
}

// Empties the arc, whereas a run that ends by itself in updateScale() keeps its last angle on
// show.
void GaugeNet::stop()
{
    if (m_scaleStyle != ScaleStyle_Time)
        return;
    m_timedAngle = 0;
    m_timedValue = 0;
    m_scaleTimer->stop();
    update();
}

void GaugeNet::updateValue()
{
    m_value.tick();
    update();
}

// One step of the timed run. With the defaults a run takes 15 x 1000 / 100 = 150 steps over a
// sweep of 270 degrees, 1.8 degrees each on average.
void GaugeNet::updateScale()
{
    const qint64 elapsed = m_runStart.secsTo(m_clock());
    // secsTo() counts whole seconds, so a run of 15 seconds ends at the first timeout that reads
    // 17. The margin gives late timeouts time to fill the arc.
    if (elapsed > m_seconds + 1) {
        m_scaleTimer->stop();
        update();
        return;
    }
    m_timedAngle = GaugeMapping::netTimedStep(m_timedAngle, GaugePaint::sweep(m_startAngle, m_endAngle), m_seconds,
                                              m_interval);
    // The value is derived from the angle, so the ticks light up level with the end of the arc.
    m_timedValue = getValueByRotate(m_timedAngle);
    update();
}

void GaugeNet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Must come first: all coordinates below are in the logical square centred on the origin.
    GaugePaint::squareFrame(painter, width(), height());
    const double shown = m_value.shown();
    const bool timed = m_scaleStyle == ScaleStyle_Time;
    drawArc(painter, GaugePaint::sweep(m_startAngle, m_endAngle), timed ? m_timedAngle : getRotateByValue(shown));
    drawScale(painter, timed ? m_timedValue : shown);
    drawLabels(painter);
    GaugePaint::PointerShape shape = GaugePaint::arcPointer();
    if (m_pointerStyle == PointerStyle_IndicatorR)
        shape.indicatorTip = 65; // shorter than the arc gauge's, to clear the readout
    GaugePaint::pointer(painter, m_pointerStyle, m_pointerColor, m_startAngle + getRotateByValue(shown), shape);
    // The hub goes over the needle's root, a half-transparent disc of radius 12 under a solid one
    // of radius 8.
    GaugePaint::disc(painter, GaugePaint::discRect(12), m_pointerColor, 0.5);
    GaugePaint::disc(painter, GaugePaint::discRect(8), m_pointerColor);
    // Drawn last so that the needle cannot cover the figures.
    drawReadout(painter);
}

void GaugeNet::drawArc(QPainter& painter, double sweep, double arcAngle)
{
    // Painter arcs count counter-clockwise from three o'clock, which puts straight down at 270. A
    // start angle of 45 gives 225, the lower left.
    const double start = 270 - m_startAngle;
    QPen reached(m_textColor);
    reached.setWidthF(2.0);
    QPen rest = reached;
    rest.setColor(m_arcColor);
    for (int radius : {98, 90})
        GaugePaint::splitArc(painter, GaugePaint::discRect(radius), start, arcAngle, sweep, reached, rest);
    // The glow over the reached part.
    QColor glow = m_textColor;
    // The glow is 7 wide around radius 94, from 90.5 to 97.5, and so fills the gap between the two
    // rings at 90 and 98.
    glow.setAlpha(120);
    QPen glowPen(glow);
    glowPen.setWidthF(7);
    // The default square cap would push the glow 3.5 units past both ends of the arc.
    glowPen.setCapStyle(Qt::FlatCap);
    GaugePaint::splitArc(painter, GaugePaint::discRect(94), start, arcAngle, arcAngle, glowPen, Qt::NoPen);
}

void GaugeNet::drawScale(QPainter& painter, double compared)
{
    // The ticks always cover 270 degrees, whatever the end angle is.
    static const QVector<GaugeMapping::NetTick> ticks = GaugeMapping::netTicks();
    painter.save();
    painter.rotate(m_startAngle);
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(1.5);
    for (const GaugeMapping::NetTick& tick : ticks) {
        // A tick lights as soon as the value reaches it, equality included.
        pen.setColor(compared >= tick.value ? m_textColor : m_scaleColor);
        painter.setPen(pen);
        painter.drawLine(QPoint(0, tick.major ? 86 : 92), QPoint(0, 98));
        // Turning after each tick places the next one; 36 turns of 7.5 degrees make up the 270.
        painter.rotate(7.5);
    }
    painter.restore();
}

void GaugeNet::drawLabels(QPainter& painter)
{
    struct Label {
        const char* text;
        QPoint at;
    };
    // Each point is the left end of the text's baseline, with y growing downwards, so "0k" at
    // (-65, 53) stands at the lower left.
    static const Label labels[] = {
        {"0k", {-65, 53}},     {"64k", {-80, 3}},   {"128k", {-65, -50}}, {"256k", {-10, -75}},
        {"512k", {45, -50}},   {"1M", {65, -17}},   {"5M", {70, 15}},     {"10M", {55, 45}},
    };
    painter.save();
    painter.setPen(m_scaleNumColor);
    for (const Label& label : labels)
        painter.drawText(label.at, QString::fromLatin1(label.text));
    painter.restore();
}

void GaugeNet::drawReadout(QPainter& painter)
{
    // The readout gets both the stored and the shown value, which can differ while the animation
    // is under way.
    const GaugeMapping::Readout readout = GaugeMapping::netReadout(m_value.value(), m_value.shown(), m_precision);
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(QRectF(-100, 50, 200, 33), Qt::AlignCenter, readout.number);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRectF(-100, 1000.0 / 13, 200, 25), Qt::AlignCenter, readout.unit);
    painter.restore();
}
