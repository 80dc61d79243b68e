#pragma once
// The ticks of a timer counted in its own thread, ahead of its own
// receivers: what a tick causes (a poll on the wire) is seen only after the
// tick is counted. A rate checked against these ticks holds on a machine of
// any speed, where a rate read from the real clock moves with the load.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QTimerEvent>

#include <atomic>
#include <memory>

namespace TestSupport {

class TimerTicks : public QObject
{
public:
    // Made in the timer's thread; goes with the timer.
    explicit TimerTicks(QTimer* timer, std::shared_ptr<std::atomic<int>> count)
        : QObject(timer)
        , m_timer(timer)
        , m_count(std::move(count))
    {
        timer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_timer && event->type() == QEvent::Timer
            && static_cast<QTimerEvent*>(event)->timerId() == m_timer->timerId())
            ++*m_count;
        return false;
    }

private:
    QTimer* m_timer;
    std::shared_ptr<std::atomic<int>> m_count;
};

} // namespace TestSupport
