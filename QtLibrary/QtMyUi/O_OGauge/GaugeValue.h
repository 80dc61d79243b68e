#pragma once

#include <QtGlobal>

#include <optional>

class QObject;
class QTimer;

// The value state every gauge and ruler of the instrument family keeps: the
// range, the target, the shown value that an animation moves towards the
// target in 10 ms ticks, and the direction of the last change. Gauges own one
// as a member (there is no gauge base class); the timer, when a gauge
// animates, is a child of the gauge itself.
class GaugeValue
{
public:
    static constexpr int tickInterval = 10;

    GaugeValue(double minValue, double maxValue, double animationStep = 0.5, bool animation = false);
    ~GaugeValue();
    GaugeValue(const GaugeValue&) = delete;
    GaugeValue& operator=(const GaugeValue&) = delete;

    // Creates the idle 10 ms timer as a child of the gauge; the gauge
    // connects its timeout to its own tick slot.
    QTimer* makeTimer(QObject* gauge);
    QTimer* timer() const { return m_timer; }
    bool running() const;

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double value() const { return m_value; }
    double shown() const { return m_shown; }
    bool falling() const { return m_falling; }
    bool animation() const { return m_animation; }
    double animationStep() const { return m_animationStep; }

    // Range rule: refused (false) unless min < max, both finite, and their
    // span finite. On
    // acceptance, rangeMove() tells the target setValue must now take.
    bool setBounds(double minValue, double maxValue);
    static bool acceptsBounds(double minValue, double maxValue);
    std::optional<double> rangeMove() const;

    // Value rule, first half: false when v equals the target (compared
    // before clamping) or is not a number; otherwise clamps, sets the falling
    // flag and stores the target.
    bool store(double v);
    // Value rule, second half: with animation on, (re)starts the timer and
    // returns false; otherwise the shown value jumps to the target and it
    // returns true (the gauge repaints).
    bool follow();

    // One animation tick; true when it settled the shown value on the
    // target and stopped the timer (also when the step no longer moves it).
    bool tick();

    bool setAnimation(bool on);
    // A step of 0 or less would never reach the target, so the timer would
    // repaint for ever: such a step is refused and the old one stays.
    bool setAnimationStep(double step);

    double clamp(double v) const;
    // Where x lies in the range, 0 at the minimum and 1 at the maximum.
    double fraction(double x) const { return (x - m_minValue) / (m_maxValue - m_minValue); }

    // valueChanged(int) carries the target truncated towards zero; a target
    // beyond int's range is held at its ends instead of overflowing.
    static int truncated(double v);

private:
    double m_minValue;
    double m_maxValue;
    double m_value = 0;
    double m_shown = 0;
    bool m_falling = false;
    bool m_animation;
    double m_animationStep;
    QTimer* m_timer = nullptr;
};

// The simple-setter rule of the family: a setter given the current value does
// nothing; otherwise it stores the value and the caller repaints.
namespace GaugeSetter {
template <class T, class U>
bool store(T& member, const U& argument)
{
    if (member == argument)
        return false;
    member = argument;
    return true;
}

// A bounded setter: an argument the rule refuses changes nothing.
template <class T, class U>
bool storeIf(bool acceptable, T& member, const U& argument)
{
    return acceptable && store(member, argument);
}

// The longest scale a gauge draws is a full circle in the logical 200 x 200
// square, 2 pi x 100 logical pixels long: more ticks than that cannot be
// told apart, and each costs the paint a line (and each major one a text).
constexpr int maxScaleTicks = 628;

// The tick-count rule of the family: major x minor ticks, at most one per
// pixel of the scale; `other` is the count the argument multiplies (1 for a
// gauge without minor ticks).
inline bool storeScaleTicks(int& member, int argument, int other)
{
    return storeIf(argument > 0 && other > 0 && qint64(argument) * other <= maxScaleTicks, member, argument);
}

// A sub-range (left, right) of a scale from minValue to maxValue: accepted
// when left <= right and both lie on the scale; true when stored (the
// caller announces it and repaints, even for the pair it already held).
inline bool storeSubRange(int& left, int& right, int newLeft, int newRight, int minValue, int maxValue)
{
    if (newLeft > newRight || newLeft < minValue || newRight > maxValue)
        return false;
    left = newLeft;
    right = newRight;
    return true;
}

// The family's range rule: bounds accepted only when min < max; a target
// left outside the new range is moved to the nearer bound through the
// gauge's own setValue (which emits its own signal). True when accepted: the
// caller repaints.
template <class Gauge>
bool setRange(Gauge& gauge, GaugeValue& state, double minValue, double maxValue)
{
    if (!state.setBounds(minValue, maxValue))
        return false;
    if (const auto move = state.rangeMove())
        gauge.setValue(*move);
    return true;
}
}
