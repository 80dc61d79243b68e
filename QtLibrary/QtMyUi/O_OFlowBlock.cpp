/*
 * Slides a repeating pattern by changing one number: each timer tick adds step to offset, and
 * paint works out every block's place from it.
 */
#include "O_OFlowBlock.h"

#include <QPainter>
#include <QTimer>

O_OFlowBlock::O_OFlowBlock(QQuickItem* parent)
    : O_OPaintedItem(parent)
    , timer(new QTimer(this))
{
    setClip(true);
    QObject::connect(timer, &QTimer::timeout, this, [this] { updateValue(); });
}

void O_OFlowBlock::start(int msec)
{
    timer->start(msec);
}

void O_OFlowBlock::stop()
{
    timer->stop();
}

void O_OFlowBlock::setSpeed(int msec)
{
    // Changes the interval only; a stopped timer stays stopped.
    timer->setInterval(msec);
}

void O_OFlowBlock::updateValue()
{
    offset += step;
    // With the defaults the period is 70, so offset runs 0, 20, 40, 60 and then starts again at 0.
    if (offset > blockLength + gap)
        offset = 0;
    update();
}

void O_OFlowBlock::paint(QPainter* painter)
{
    const int p = blockLength + gap;
    // Blocks without length and gap have no period to repeat.
    if (p <= 0)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(blockColor);
    const int w = int(width());
    const int h = int(height());
    const bool across = direction == 0 || direction == 1;
    const int extent = across ? w : h;
    const int n = extent / p;
    const int rest = extent % p;
    // Begins one period before the edge so that blocks slide in: for an extent of 200 and offset
    // 0, direction 0 draws at -70, 0, 70 and 140.
    for (int k = 0; k <= n + 1; ++k) {
        switch (direction) {
        case 0: painter->drawRect(offset - p + k * p, 0, blockLength, h); break;
        case 1: painter->drawRect(-p + k * p - offset + rest, 0, blockLength, h); break;
        case 2: painter->drawRect(0, offset - p + k * p, w, blockLength); break;
        case 3: painter->drawRect(0, -p + k * p - offset + rest, w, blockLength); break;
        default: return;
        }
    }
}
