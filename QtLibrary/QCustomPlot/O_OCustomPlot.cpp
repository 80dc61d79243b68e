#include "O_OCustomPlot.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>
#include <qcustomplot.h>

namespace {

// A replot draws every layer of the chart into the chart's paint buffers,
// which a shown widget would then copy to the screen. The chart is never
// shown: the item copies them itself, as the widget's paint event does,
// instead of drawing the whole chart a second time.
class BufferedPlot : public QCustomPlot
{
public:
    // QCustomPlot queues a replot of its own at construction. It would run
    // at whatever size the item has by then: for a chart laid out later,
    // none, and null paint buffers; for one on a page not shown, a drawing
    // nobody sees. The item's first paint draws the chart at its size.
    BufferedPlot()
    {
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        mReplotQueued = false;
    }

    void drawLastReplot(QCPPainter* painter)
    {
        if (mBackgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(mViewport, mBackgroundBrush);
        drawBackground(painter);
        for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : qAsConst(mPaintBuffers))
            buffer->draw(painter);
    }
};

} // namespace

O_OCustomPlot::O_OCustomPlot(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    customPlot = new BufferedPlot;
    setFlag(QQuickItem::ItemHasContents, true);
    setRenderTarget(QQuickPaintedItem::Image);
    setAcceptedMouseButtons(Qt::AllButtons);
    connect(this, &QQuickItem::widthChanged, this, &O_OCustomPlot::updateCustomPlotSize);
    connect(this, &QQuickItem::heightChanged, this, &O_OCustomPlot::updateCustomPlotSize);
    connect(customPlot, &QCustomPlot::afterReplot, this, &O_OCustomPlot::onCustomReplot);
    interactionTimer = new QTimer(this);
    interactionTimer->setInterval(interactionInterval);
    connect(interactionTimer, &QTimer::timeout, customPlot, [this] { interactionTimer->stop(); });
}

// The chart has no Qt parent: pages that rebuild their charts would leak one
// at every showing.
O_OCustomPlot::~O_OCustomPlot()
{
    delete customPlot;
}

void O_OCustomPlot::updateCustomPlotSize()
{
    const QRect r(0, 0, int(width()), int(height()));
    customPlot->setGeometry(r);
    customPlot->setViewport(r);
    // The buffers hold the old size until the next replot.
    replotShown = false;
}

void O_OCustomPlot::replotChart()
{
    // Laid out a side at a time, a chart is for a moment a line: a replot
    // then sizes its paint buffers to null pixmaps and paints on them
    // ("QPainter::begin: Paint device returned engine == 0").
    if (customPlot->viewport().isEmpty())
        return;
    customPlot->replot(QCustomPlot::rpRefreshHint);
}

void O_OCustomPlot::onCustomReplot()
{
    replotShown = true;
    update();
}

void O_OCustomPlot::routeMouseEvents(QMouseEvent* event)
{
    interactionTimer->start();
    auto copy = new QMouseEvent(event->type(), event->localPos(), event->button(), event->buttons(),
                                event->modifiers());
    QCoreApplication::postEvent(customPlot, copy);
}

void O_OCustomPlot::routeWheelEvents(QWheelEvent* event)
{
    interactionTimer->start();
    auto copy = new QWheelEvent(event->position(), event->globalPosition(), event->pixelDelta(),
                                event->angleDelta(), event->buttons(), event->modifiers(),
                                event->phase(), event->inverted(), event->source());
    QCoreApplication::postEvent(customPlot, copy);
}

void O_OCustomPlot::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = boundingRect();
    QPixmap picture(qRound(bounds.width()), qRound(bounds.height()));
    if (picture.isNull())
        return;
    // The chart is the truncated size, the pixmap the rounded one: the
    // column or row between them would show uninitialised pixels.
    picture.fill(Qt::transparent);
    QCPPainter chartPainter(&picture);
    if (replotShown)
        static_cast<BufferedPlot*>(customPlot)->drawLastReplot(&chartPainter);
    else
        customPlot->toPainter(&chartPainter);
    chartPainter.end();
    painter->drawPixmap(0, 0, picture);
}

void O_OCustomPlot::mousePressEvent(QMouseEvent* event)
{
    routeMouseEvents(event);
}

void O_OCustomPlot::mouseMoveEvent(QMouseEvent* event)
{
    routeMouseEvents(event);
}

void O_OCustomPlot::mouseReleaseEvent(QMouseEvent* event)
{
    routeMouseEvents(event);
}

void O_OCustomPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    routeMouseEvents(event);
}

void O_OCustomPlot::wheelEvent(QWheelEvent* event)
{
    routeWheelEvents(event);
}
