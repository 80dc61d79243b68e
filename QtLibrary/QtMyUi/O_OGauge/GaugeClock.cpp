/*
 * Runs the clock from a periodic timer: each tick reads the current time into the hour, minute,
 * second and millisecond fields and works out the second hand's angle, and the paint event draws
 * from those fields alone. A second, short timer takes back the overshoot of the spring style.
 * Changing the style sets the tick rate and relabels the single menu action, whose text in turn
 * tells doAction which style was chosen. Setting the computer's clock is a separate path that
 * leaves the widget's fields alone until the next tick.
 */
#include "GaugeClock.h"

#include "GaugePaint.h"
#include "GaugeValue.h"
#include "O_OGlobal.h"
#include "SystemClock.h"

#include <QAction>
#include <QPainter>
#include <QTimer>

namespace {
// The style the context menu offers while the clock is in a style, and the
// name of each style in that menu.
GaugeClock::SecondStyle nextStyle(GaugeClock::SecondStyle style)
{
    // Wraps from Hide (3) to Normal (0). The 4 must equal the number of styles, and the styles
    // must stay numbered from 0 without gaps.
    return GaugeClock::SecondStyle((int(style) + 1) % 4);
}

// The names are also lookup keys in doAction, so they must differ from one another. A value
// outside the enum gives a null string.
QString styleName(GaugeClock::SecondStyle style)
{
    switch (style) {
    case GaugeClock::SecondStyle_Normal: return QStringLiteral("普通效果");
    case GaugeClock::SecondStyle_Spring: return QStringLiteral("弹簧效果");
    case GaugeClock::SecondStyle_Continue: return QStringLiteral("连续效果");
    case GaugeClock::SecondStyle_Hide: return QStringLiteral("隐藏效果");
    }
    return QString();
}

// Timer intervals in milliseconds. At 100 ms the continuous second hand advances about 0.6 degrees
// a tick, against 6 degrees at 1000 ms.
constexpr int normalInterval = 1000;
constexpr int continueInterval = 100;
constexpr int springInterval = 30;
}

// The timers and the action are children of the widget, so Qt deletes them with it.
GaugeClock::GaugeClock(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_springTimer(new QTimer(this))
    , m_action(new QAction(styleName(SecondStyle_Spring), this))
{
    addAction(m_action);
    // With this policy Qt builds the context menu from the widget's own actions, so adding the
    // action above is enough.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_action, &QAction::triggered, this, &GaugeClock::doAction);
    m_timer->setInterval(normalInterval);
    connect(m_timer, &QTimer::timeout, this, &GaugeClock::updateTime);
    m_springTimer->setInterval(springInterval);
    connect(m_springTimer, &QTimer::timeout, this, &GaugeClock::updateSpring);
    m_timer->start();
    // Reads the time at once, because the normal style calls updateTime; otherwise the hands would
    // stand at zero until the first tick.
    setSecondStyle(SecondStyle_Normal);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

GaugeClock::~GaugeClock()
{
    m_timer->stop();
    m_springTimer->stop();
}

QSize GaugeClock::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeClock::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeClock::setSecondStyle(const SecondStyle& secondStyle)
{
    m_secondStyle = secondStyle;
    // Changing the interval of a running timer restarts it, so the next tick comes one full new
    // interval from now.
    m_timer->setInterval(secondStyle == SecondStyle_Continue ? continueInterval : normalInterval);
    m_action->setText(styleName(nextStyle(secondStyle)));
    // Only the normal style reads the time straight away. The others repaint with the stored
    // fields and pick up their own behaviour at the next tick.
    if (secondStyle == SecondStyle_Normal)
        updateTime();
    else
        update();
}

void GaugeClock::setSystemDateTime(const QString& year, const QString& month, const QString& day,
                                   const QString& hour, const QString& min, const QString& sec)
{
    const QString text = SystemClock::dateTimeText(year, month, day, hour, min, sec);
    // A null string is the refusal; nothing is passed to the setter in that case.
    if (text.isNull()) {
        O_ODEBUG << "refused to set the clock to" << QStringList{year, month, day, hour, min, sec};
        return;
    }
    SystemClock::setter().setTime(text);
}

void GaugeClock::doAction()
{
    // sender() is null when the slot is called directly and not through a signal, and then nothing
    // happens.
    const auto action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    for (int s = SecondStyle_Normal; s <= SecondStyle_Hide; ++s) {
        // Finds the style whose successor has the action's text. In Normal the action carries the
        // name of Spring, so s = 0 matches and Spring is set.
        if (action->text() == styleName(nextStyle(SecondStyle(s)))) {
            setSecondStyle(nextStyle(SecondStyle(s)));
            // Leaving here matters: setSecondStyle has just given the action the next name, which
            // the following round would match too, skipping on through the styles.
            return;
        }
    }
}

double GaugeClock::secondsAngle() const
{
    // Six degrees a second, clockwise from the top: 15 s and 500 ms give 93 degrees.
    return 6.0 * (m_second + m_msec / 1000.0);
}

void GaugeClock::updateTime()
{
    // One reading feeds all four fields, so they cannot straddle a change of minute or hour.
    const QTime time = SystemClock::now().time();
    m_hour = time.hour();
    m_minute = time.minute();
    m_second = time.second();
    m_msec = time.msec();
    if (m_secondStyle == SecondStyle_Spring) {
        // Five degrees too far now, back in place 30 ms later.
        m_secondAngle = secondsAngle() + 5.0;
        m_springTimer->start();
    } else if (m_secondStyle != SecondStyle_Hide) {
        m_secondAngle = secondsAngle();
    }
    update();
}

void GaugeClock::updateSpring()
{
    // Uses the second and millisecond stored by the last tick, not a new reading, so the hand
    // falls back by exactly the five degrees.
    m_secondAngle = secondsAngle();
    update();
    // The timer is not single-shot; without the stop it would repaint every 30 ms.
    m_springTimer->stop();
}

// Generates one colour setter for each field named below; a repaint is requested only when store
// returns true.
#define GAUGE_CLOCK_SETTER(Name, member)                                                                     \
    void GaugeClock::set##Name(const QColor& color)                                                          \
    {                                                                                                        \
        if (GaugeSetter::store(member, color))                                                               \
            update();                                                                                        \
    }
GAUGE_CLOCK_SETTER(CrownColorStart, m_crownColorStart)
GAUGE_CLOCK_SETTER(CrownColorEnd, m_crownColorEnd)
GAUGE_CLOCK_SETTER(Foreground, m_foreground)
GAUGE_CLOCK_SETTER(Background, m_background)
GAUGE_CLOCK_SETTER(PointerHourColor, m_pointerHourColor)
GAUGE_CLOCK_SETTER(PointerMinColor, m_pointerMinColor)
GAUGE_CLOCK_SETTER(PointerSecColor, m_pointerSecColor)
#undef GAUGE_CLOCK_SETTER

void GaugeClock::paintEvent(QPaintEvent*)
{
    // Painted back to front: face, ticks, numbers, hour, minute and second hand, then the dot over
    // the pivot.
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    GaugePaint::watchFace(painter, m_crownColorStart, m_crownColorEnd, m_background);
    // 61 ticks: the ring starts and ends at the bottom.
    GaugePaint::ticks(painter, 0, 360, 12, 5, m_foreground, {1.5, 80, 90, 0.5, 85, 90});
    // 1 at 60 degrees, counter-clockwise from 3 o'clock, on to 12 at the top.
    GaugePaint::scaleNumbers(painter, GaugePaint::scaleLabelsGeneral(1, 12, 11, fontMetrics()), m_foreground, 70,
                             60, 330);
    // The minutes move the hour hand between numbers: 3:30 gives 105 degrees. Afternoon hours need
    // no reduction, since 15:30 gives 465, one full turn more.
    drawHand(painter, m_pointerHourColor, 30 * (m_hour + m_minute / 60.0),
             QPolygon({QPoint(-3, 8), QPoint(3, 8), QPoint(2, -40), QPoint(-2, -40)}));
    drawHand(painter, m_pointerMinColor, 6 * (m_minute + m_second / 60.0),
             QPolygon({QPoint(-2, 8), QPoint(2, 8), QPoint(1, -60), QPoint(-1, -60)}));
    if (m_secondStyle != SecondStyle_Hide)
        drawHand(painter, m_pointerSecColor, m_secondAngle,
                 GaugePaint::triangle(QPoint(-1, 10), QPoint(1, 10), QPoint(0, -70)));
    painter.setOpacity(0.9);
    GaugePaint::shadedDot(painter, m_background, m_foreground);
}

void GaugeClock::drawHand(QPainter& painter, const QColor& color, double rotation, const QPolygon& shape)
{
    // Without save and restore the rotations would add up from hand to hand. The shapes point up
    // along negative y, with a short tail behind the pivot, so a rotation of 0 means twelve
    // o'clock.
    painter.save();
    painter.setPen(color);
    painter.setBrush(color);
    painter.rotate(rotation);
    painter.drawConvexPolygon(shape);
    painter.restore();
}
