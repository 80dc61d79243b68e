/*
 * Moves six round rectangles on a circle with a varying radius. The constructor creates the dots
 * before anything lays them out, resize() derives the unit that scales their geometry, and each
 * timer tick places them from a shared angle and pulse. A resize puts the dots back at their table
 * positions but keeps angle and pulse, so a running animation continues from there at its next
 * tick.
 */
#include "O_OLoadingRound.h"

#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int spinnerDots = 6;
constexpr int spinnerInterval = 13;

struct SpinnerDot {
    QColor color;
    int x; // start position in units
    int y;
};

const std::array<SpinnerDot, spinnerDots> spinnerDotTable = {{
    {QColor(0, 255, 255, 170), 4, 2},
    {QColor(255, 0, 255, 170), 3, 3},
    {QColor(0, 250, 0, 170), 2, 3},
    {QColor(255, 255, 0, 170), 1, 2},
    {QColor(255, 0, 0, 170), 2, 1},
    {QColor(0, 0, 255, 170), 3, 1},
}};
}

O_OLoadingRound::O_OLoadingRound(QQuickItem* parent)
    : QQuickItem(parent)
{
    for (int i = 0; i < spinnerDots; ++i) {
        auto dot = new QQuickRectangle(this);
        dot->setParentItem(this);
        m_dots.insert(i, dot);
    }
    initWidget();
    m_timer = new QTimer(this);
    m_timer->setInterval(spinnerInterval);
    connect(m_timer, &QTimer::timeout, this, &O_OLoadingRound::updateValue);
    resize();
    connect(this, &QQuickItem::widthChanged, this, &O_OLoadingRound::resize);
    connect(this, &QQuickItem::heightChanged, this, &O_OLoadingRound::resize);
}

O_OLoadingRound::~O_OLoadingRound()
{
    m_timer->stop();
}

QSize O_OLoadingRound::sizeHint() const
{
    return QSize(300, 300);
}

QSize O_OLoadingRound::minimumSizeHint() const
{
    return QSize(50, 50);
}

void O_OLoadingRound::start()
{
    m_timer->start();
}

void O_OLoadingRound::stop()
{
    if (m_timer->isActive())
        m_timer->stop();
}

void O_OLoadingRound::resize()
{
    // A sixth of the shorter side, rounded down: 100 by 80 gives 13. The widest start position
    // ends at 4 + 2 = 6 units, so the resting dots fit.
    m_unit = int(int(std::min(width(), height())) / 6.0);
    initWidget();
}

void O_OLoadingRound::initWidget()
{
    for (int i = 0; i < spinnerDots; ++i) {
        QQuickRectangle* dot = m_dots.value(i);
        const SpinnerDot& start = spinnerDotTable[std::size_t(i)];
        dot->setX(start.x * m_unit);
        dot->setY(start.y * m_unit);
        dot->setWidth(2 * m_unit);
        dot->setHeight(2 * m_unit);
        dot->setColor(start.color);
        dot->setRadius(m_unit);
    }
}

void O_OLoadingRound::updateValue()
{
    // Three degrees back per tick: 0 goes to -3, and the next tick restarts at 359.
    m_angle = m_angle < 0 ? 359 : m_angle - 3;
    int extra;
    // The pulse climbs from -300 to 300 in steps of 6. A tenth of its absolute value widens the
    // ring, from 30 pixels down to 0 and up again.
    if (m_pulse > 299) {
        m_pulse = -300;
        extra = 30;
    } else {
        m_pulse += 6;
        extra = std::abs(m_pulse) / 10;
    }
    const double radius = m_unit + extra;
    for (int i = 0; i < spinnerDots; ++i) {
        // Degrees become radians, and each dot sits 60 degrees after the one before.
        const double theta = m_angle * 0.017453292519943295 + i * 1.0471975511965976;
        QQuickRectangle* dot = m_dots.value(i);
        dot->setX(int(std::sin(theta) * radius + 2 * m_unit));
        dot->setY(int(2 * m_unit + std::cos(theta) * radius));
    }
}
