#include "GaugeValue.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

GaugeValue::GaugeValue(double minValue, double maxValue, double animationStep, bool animation)
    : m_minValue(minValue)
    , m_maxValue(maxValue)
    , m_animation(animation)
    , m_animationStep(animationStep)
{
}

GaugeValue::~GaugeValue()
{
    // The timer is the gauge's child and outlives this member by a moment;
    // stop it so no tick reaches a gauge being destroyed.
    if (m_timer && m_timer->isActive())
        m_timer->stop();
}

QTimer* GaugeValue::makeTimer(QObject* gauge)
{
    m_timer = new QTimer(gauge);
    m_timer->setInterval(tickInterval);
    return m_timer;
}

bool GaugeValue::running() const
{
    return m_timer && m_timer->isActive();
}

bool GaugeValue::acceptsBounds(double minValue, double maxValue)
{
    // The span must be finite too: -max..max of doubles spans an infinity,
    // and every value-to-pixel conversion divides by it.
    return std::isfinite(minValue) && std::isfinite(maxValue) && minValue < maxValue
           && std::isfinite(maxValue - minValue);
}

bool GaugeValue::setBounds(double minValue, double maxValue)
{
    if (!acceptsBounds(minValue, maxValue))
        return false;
    m_minValue = minValue;
    m_maxValue = maxValue;
    return true;
}

std::optional<double> GaugeValue::rangeMove() const
{
    if (m_minValue > m_value)
        return m_minValue;
    if (m_value > m_maxValue)
        return m_maxValue;
    return std::nullopt;
}

double GaugeValue::clamp(double v) const
{
    return v < m_minValue ? m_minValue : std::min(v, m_maxValue);
}

bool GaugeValue::store(double v)
{
    // A NaN target would never be reached: the animation would tick for ever.
    if (v == m_value || std::isnan(v))
        return false;
    const double clamped = clamp(v);
    if (clamped > m_value)
        m_falling = false;
    else if (clamped < m_value)
        m_falling = true;
    m_value = clamped;
    return true;
}

bool GaugeValue::follow()
{
    if (m_animation && m_timer) {
        m_timer->start();
        return false;
    }
    m_shown = m_value;
    return true;
}

bool GaugeValue::tick()
{
    const double next = m_shown + (m_falling ? -m_animationStep : m_animationStep);
    // Far from zero a small step no longer changes the value: the shown value
    // would never reach its target and the timer would tick for ever.
    const bool reached = (m_falling ? m_shown <= m_value : m_shown >= m_value) || next == m_shown;
    if (reached) {
        m_shown = m_value;
        if (m_timer)
            m_timer->stop();
        return true;
    }
    m_shown = next;
    return false;
}

bool GaugeValue::setAnimation(bool on)
{
    if (m_animation == on)
        return false;
    m_animation = on;
    return true;
}

bool GaugeValue::setAnimationStep(double step)
{
    if (!(step > 0) || std::isinf(step) || step == m_animationStep)
        return false;
    m_animationStep = step;
    return true;
}

int GaugeValue::truncated(double v)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::clamp(v, lowest, highest));
}
