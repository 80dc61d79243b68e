#include "O_OCustomPlotSpeedTest.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <qcustomplot.h>

#include "O_OGlobal.h"

O_OCustomPlotSpeedTest::O_OCustomPlotSpeedTest(QQuickItem* parent)
    : O_OCustomPlot(parent)
{
    QCPGraph* graph = customPlot->addGraph();
    graph->setPen(QPen(QBrush(QColor(71, 213, 181, 255)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    customPlot->yAxis->setRange(0, 45);
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss.zzz\nyyyy-MM-dd"));
    customPlot->xAxis->setTicker(ticker);
    // Keys are seconds since the epoch: before the first frame the axis
    // shows the seconds up to now, not the first seconds of 1970.
    customPlot->xAxis->setRange(QDateTime::currentMSecsSinceEpoch() / 1000.0, shownSeconds, Qt::AlignRight);
    customPlot->axisRect()->setupFullAxesBox(false);
    customPlot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_timer = new QTimer(this);
    m_timer->setInterval(replotInterval);
    connect(m_timer, &QTimer::timeout, this, &O_OCustomPlotSpeedTest::tick);
    m_timer->start();
}

void O_OCustomPlotSpeedTest::setValue(double key, double value)
{
    customPlot->graph(0)->addData(key, value);
    ++m_received;
    moveRange(key);
}

void O_OCustomPlotSpeedTest::addValues(const QVector<double>& keys, const QVector<double>& values)
{
    if (keys.isEmpty())
        return;
    customPlot->graph(0)->addData(keys, values, true);
    m_received += keys.size();
    moveRange(keys.last());
}

// An axis that stopped after the first points showed a stream of minutes
// as a sliver at its right edge.
void O_OCustomPlotSpeedTest::moveRange(double key)
{
    if (m_following)
        customPlot->xAxis->setRange(key, shownSeconds, Qt::AlignRight);
}

void O_OCustomPlotSpeedTest::setFollowing(bool follow)
{
    if (m_following == follow)
        return;
    m_following = follow;
    if (follow && !customPlot->graph(0)->data()->isEmpty())
        moveRange((customPlot->graph(0)->data()->constEnd() - 1)->key);
    emit followingChanged();
}

void O_OCustomPlotSpeedTest::mousePressEvent(QMouseEvent* event)
{
    // A press may start a drag of the axis: the user's from then on.
    setFollowing(false);
    O_OCustomPlot::mousePressEvent(event);
}

void O_OCustomPlotSpeedTest::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFollowing(true);
    event->accept();
}

int O_OCustomPlotSpeedTest::pointCount() const
{
    return customPlot->graph(0)->data()->size();
}

void O_OCustomPlotSpeedTest::trim()
{
    QSharedPointer<QCPGraphDataContainer> data = customPlot->graph(0)->data();
    const int n = data->size();
    O_ODEBUG << "点数====" << n << (n > m_pointLimit);
    if (n <= m_pointLimit)
        return;
    O_ODEBUG << "超过10000000个点,清除!" << n << true;
    const int k = qBound(0, n / 10, n);
    const double key = (data->constBegin() + k)->key;
    // Points sharing the key of point k stay.
    data->removeBefore(key);
}

void O_OCustomPlotSpeedTest::tick()
{
    trim();
    QElapsedTimer clock;
    clock.start();
    replotChart();
    m_lastReplotMs = clock.nsecsElapsed() / 1e6;
}

void O_OCustomPlotSpeedTest::wheelEvent(QWheelEvent* event)
{
    setFollowing(false);
    O_OCustomPlot::wheelEvent(event);
}
