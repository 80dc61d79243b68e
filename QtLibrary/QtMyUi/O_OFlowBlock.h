#pragma once

#include "O_OPaintedItem.h"

#include <QColor>

class QTimer;

// A row (or column) of solid blocks sliding along the item on a timer, for a
// conveyor or a flow. Used from code: public members, no meta-object of its
// own. Moves only between start() and stop().
class O_OFlowBlock : public O_OPaintedItem
{
public:
    // 0 moving right, 1 left, 2 down, 3 up.
    int direction = 0;
    QColor blockColor{0, 0, 255};
    int blockLength = 50;
    int gap = 20;
    int step = 20;
    int offset = 0;
    QTimer* timer;

    explicit O_OFlowBlock(QQuickItem* parent = nullptr);

    void start(int msec);
    void stop();
    void setSpeed(int msec);
    // The timer's tick: the blocks move on by the step.
    void updateValue();
    void paint(QPainter* painter) override;
};
