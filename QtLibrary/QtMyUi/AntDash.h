#pragma once

#include <QVector>

#include <functional>

class QObject;
class QTimer;

// The marching dash of the ant lines: a pen pattern of twenty entries whose
// first dash and gap grow in turn by the step on every tick of the line's
// own timer, so that the dashes seem to move along the line.
class AntDash
{
public:
    static constexpr int entries = 20;

    AntDash(int lineLen, int lineSpeed);
    ~AntDash();
    AntDash(const AntDash&) = delete;
    AntDash& operator=(const AntDash&) = delete;

    // Creates the timer as a child of the line and starts it at the speed;
    // each timeout calls the line's tick.
    void start(QObject* line, std::function<void()> onTimeout);
    // Milliseconds between ticks; the running timer takes a new speed at
    // once. Below 1 ms it would tick without pause: refused.
    bool setLineSpeed(int lineSpeed);
    int lineSpeed() const { return m_lineSpeed; }
    QTimer* timer() const { return m_timer; }

    // A length of 0 or less makes an all-zero pattern, which a pen cannot
    // stroke: refused (false).
    bool setLineLen(int lineLen);
    bool setLineStep(int lineStep);
    // One step of the march. A step that does not divide the length stops
    // the march at its first overshoot.
    void tick();

    int lineLen() const { return m_lineLen; }
    int lineStep() const { return m_lineStep; }
    int dash() const { return m_dash; }
    int gap() const { return m_gap; }
    const QVector<qreal>& pattern() const { return m_pattern; }

private:
    int m_lineLen;
    int m_lineSpeed;
    QTimer* m_timer = nullptr;
    int m_lineStep = 1;
    int m_dash;
    int m_gap;
    QVector<qreal> m_pattern;
};
