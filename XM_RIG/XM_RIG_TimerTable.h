#pragma once
// The step program of a rig model: 100 steps of none, run or stop with a
// length in seconds, run top to bottom for a number of passes. Each run or
// stop step announces itself with action(type) and then waits its length
// while its row counts down.

#include <QList>
#include <QQuickItem>

class O_OListViewOld;
class QTimer;
class XM_RIG_TimerTableItem;

class XM_RIG_TimerTable : public QQuickItem
{
    Q_OBJECT
public:
    struct TimerData {
        qint32 type = 0;    // 0 none, 1 run, 2 stop
        qint32 seconds = 0; // 0 or less: no wait
    };
    static constexpr int stepCount = 100;

    explicit XM_RIG_TimerTable(QQuickItem* parent = nullptr);
    ~XM_RIG_TimerTable() override;

    void start();
    void stop();
    void refresh();

    // The row delegate the view made for row `index`, if any.
    XM_RIG_TimerTableItem* rowItem(int index) const;

    O_OListViewOld* list = nullptr;
    QList<TimerData> steps;
    int loopCount = 1;
    int currentLoop = 1;
    int stepIndex = 0;
    QTimer* stepTimer = nullptr;
    QTimer* tickTimer = nullptr;
    int remainingSeconds = 0;
    // Seams for tests: the length of one second, and the longest single
    // wait a step is cut into (a QTimer holds no more than 2^31 - 1 ms).
    int secondMs = 1000;
    int maxWaitMs = 86400000;

signals:
    void currentLoopChanged();
    void action(int type);
    void changed(int index);

private:
    void waitNext();
    void tick();

    qint64 waitLeftMs = 0;
};

// The most recently built timer table: the one its row delegates serve.
extern XM_RIG_TimerTable* timerTable;
