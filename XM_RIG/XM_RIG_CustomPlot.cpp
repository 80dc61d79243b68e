/*
 * Draws a channel's samples as three graphs that share one time axis. An update passes through
 * route and addCurrent, which keep the levels, to setValue, which drops samples that come too
 * close, scales the rest and appends them. Drawing is separate: whatever changes the picture calls
 * replot, which starts a timer, and replotStep redraws and then trims old points. The hover tracer
 * and the two markers read graph 0 through placeAt, turning a pixel position into a time on the x
 * axis.
 */
#include "XM_RIG_CustomPlot.h"

#include "La.h"
#include "MyTracer.h"
#include "O_OLayout.h"
#include "O_OLineVCenterItem.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <qcustomplot.h>

namespace {

constexpr int markerWidth = 10;
constexpr int markerHalf = 5;
constexpr int markerEnd = 25;
constexpr int deltaLabelWidth = 50;
// The room one "hh:mm" label takes with a gap to the next one.
constexpr int timeLabelRoom = 100;
const QString staticTitle = QStringLiteral("静态(μA)");
const QString dynamicTitle = QStringLiteral("动态(mA)");

// Labels seconds since the epoch as the local time of day, in the format
// of the time ticker ("%h:%m" or "%h:%m:%s.%z").
class LocalTimeTicker : public QCPAxisTickerTime
{
protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override
    {
        const qint64 ms = qRound64(tick * 1000.0);
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
        // The base class formats its number as a duration, so epoch seconds would show as a huge
        // hour count. Seconds since local midnight give the time of day: 00:01:30 becomes 90.
        const double ofDay = local.time().msecsSinceStartOfDay() / 1000.0;
        return QCPAxisTickerTime::getTickLabel(ofDay, locale, formatChar, precision);
    }
};

QPen curvePen(const QColor& colour, Qt::PenStyle style)
{
    QPen pen(colour, 1, style);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

// The last point of the graph before `key`, the first one when none is.
bool pointBefore(QCPGraph* graph, double key, QCPGraphData& point)
{
    const QSharedPointer<QCPGraphDataContainer> data = graph->data();
    if (data->isEmpty())
        return false;
    auto it = data->findBegin(key, false);  // first point with key >= `key`
    // When every point lies before the key, the iterator is at the end and the step back gives the
    // last point. A point exactly at the key does not count as before it.
    if (it != data->constBegin())
        --it;
    point = *it;
    return true;
}

} // namespace

XM_RIG_CustomPlot::XM_RIG_CustomPlot(QQuickItem* parent)
    : O_OCustomPlot(parent)
{
    // Without this Qt delivers no hover events, and the tracer would not follow the pointer.
    setAcceptHoverEvents(true);

    // The curves must exist before the tracers below are created, as each takes graph(0).
    title = setUpPlot(customPlot);
    timeTicker = QSharedPointer<QCPAxisTickerTime>(new LocalTimeTicker);
    timeTicker->setTimeFormat(QStringLiteral("%h:%m"));
    customPlot->xAxis->setTicker(timeTicker);
    spaceTimeLabels(this, timeTicker.data());

    replotTimer = new QTimer(this);
    replotTimer->setInterval(replotInterval);
    connect(replotTimer, &QTimer::timeout, this, &XM_RIG_CustomPlot::replotStep);

    sampleClock = new QElapsedTimer;
    sampleClock->start();
    clock = [] { return QDateTime::currentDateTime(); };
    // The sample gap is measured on a monotonic clock, so a change of the system time neither
    // blocks samples nor lets extra ones through.
    monotonicMs = [this] { return sampleClock->elapsed(); };

    hoverTracer = new MyTracer(customPlot, customPlot->graph(0), MyTracer::DataPointTracer, QColor(128, 0, 128));

    auto deltaRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    deltaRow->setHeight(markerEnd);
    connect(this, &QQuickItem::heightChanged, deltaRow, [this, deltaRow] { deltaRow->setHeight(height()); });
    // As wide as the chart, so the distance has a box of its own to fit.
    connect(this, &QQuickItem::widthChanged, deltaRow, [this, deltaRow] { deltaRow->setWidth(width()); });
    auto deltaName = new QQuickText(nullptr);
    deltaName->setText(QStringLiteral("时间差:"));
    deltaRow->push_back(deltaName, La(La::Fixed, deltaLabelWidth), La(La::Fill));
    deltaText = new QQuickText(nullptr);
    deltaRow->push_back(deltaText, La(La::Fill), La(La::Fill));

    tracer1 = new MyTracer(customPlot, customPlot->graph(0), MyTracer::DataPointTracer, QColor(255, 0, 0));
    tracer2 = new MyTracer(customPlot, customPlot->graph(0), MyTracer::DataPointTracer, QColor(0, 0, 255));
    marker1 = makeMarker(QColor(255, 0, 0), handle1, 1);
    marker2 = makeMarker(QColor(0, 0, 255), handle2, 2);
}

void XM_RIG_CustomPlot::spaceTimeLabels(QQuickItem* chart, QCPAxisTicker* ticker)
{
    // The ticker's five labels of a minute each ran together in a narrow
    // chart ("20:4520:4620:47").
    const auto fit = [chart, ticker] { ticker->setTickCount(qMax(1, int(chart->width()) / timeLabelRoom)); };
    fit();
    connect(chart, &QQuickItem::widthChanged, chart, fit);
}

QCPTextElement* XM_RIG_CustomPlot::setUpPlot(QCustomPlot* plot)
{
    // The new row pushes the axis rectangle down to row 1 and leaves cell (0, 0) free for the
    // title.
    plot->plotLayout()->insertRow(0);
    auto title = new QCPTextElement(plot, staticTitle, QFont(QStringLiteral("sans"), 12, QFont::Bold));
    plot->plotLayout()->addElement(0, 0, title);
    plot->plotLayout()->setColumnSpacing(0);
    plot->plotLayout()->setRowSpacing(0);
    addCurves(plot);
    plot->yAxis->setRange(0, 30);
    plot->axisRect()->setupFullAxesBox(false);
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    return title;
}

QString XM_RIG_CustomPlot::modeTitle(bool dynamic)
{
    return dynamic ? dynamicTitle : staticTitle;
}

// The order is fixed: graph 0 is the current, 1 the maximum, 2 the alarm level. setValue, trim and
// clearData reach the curves by these numbers.
void XM_RIG_CustomPlot::addCurves(QCustomPlot* plot)
{
    plot->addGraph()->setName(QStringLiteral("电流当前值"));
    plot->graph(plot->graphCount() - 1)->setPen(curvePen(QColor(71, 213, 181), Qt::SolidLine));
    plot->addGraph()->setName(QStringLiteral("电流最大值"));
    plot->graph(plot->graphCount() - 1)->setPen(curvePen(QColor(35, 69, 230), Qt::DashLine));
    plot->addGraph()->setName(QStringLiteral("电流报警值"));
    plot->graph(plot->graphCount() - 1)->setPen(curvePen(QColor(139, 0, 0), Qt::DashLine));
}

XM_RIG_CustomPlot::~XM_RIG_CustomPlot()
{
    delete hoverTracer;
    delete tracer1;
    delete tracer2;
    // QElapsedTimer is no QObject and so has no parent to delete it, unlike replotTimer.
    delete sampleClock;
}

O_OLayout* XM_RIG_CustomPlot::makeMarker(const QColor& colour, QQuickRectangle*& handle, int marker)
{
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    column->setWidth(markerWidth);
    // The marker's time is at its centre, so the column starts half its width to the left of x =
    // 0.
    column->setX(-markerHalf);
    column->setHeight(height());
    connect(this, &QQuickItem::heightChanged, column, [this, column] { column->setHeight(height()); });

    auto area = new QQuickMouseArea(column);
    // The mouse area is a plain child, not an item of the layout, so it gets its size by hand here
    // and on each height change. It covers the whole column, so the line can be dragged as well as
    // the handle.
    area->setSize(column->size());
    connect(column, &QQuickItem::heightChanged, area, [column, area] { area->setSize(column->size()); });
    connect(area, &QQuickMouseArea::positionChanged, this, [this, area, marker](QQuickMouseEvent* event) {
        // The column moves during the drag, so the event's x is mapped to the chart first. With
        // the column at 95, an event at 12 means 107, and dragMarker moves the column to 102.
        dragMarker(marker, area->mapToItem(this, QPointF(event->x(), event->y())).x());
    });

    column->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fixed, markerEnd));
    handle = new QQuickRectangle(nullptr);
    handle->setColor(colour);
    column->push_back(handle, La(La::Fill), La(La::Fixed, markerWidth));
    auto line = new O_OLineVCenterItem(2, colour, nullptr);
    column->push_back(line, La(La::Fill), La(La::Fill));
    column->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fixed, markerEnd));
    return column;
}

void XM_RIG_CustomPlot::setData(XM_RIG_Device::AllSender* record, bool wide, int index)
{
    route(*this, record->uint32Values, record->uint16Values, wide, index);
}

void XM_RIG_CustomPlot::setData(const XM_RIG_Device::ChannelValues& values, bool wide, int index)
{
    route(*this, values.uint32Values, values.uint16Values, wide, index);
}

void XM_RIG_CustomPlot::setCurrentValue(double value)
{
    // addCurrent raises maxValue before setValue may drop the sample, so a short peak still
    // reaches the maximum curve.
    addCurrent(*this, value);
}

void XM_RIG_CustomPlot::setValue(double current, double maximum, double alarm)
{
    const qint64 now = monotonicMs();
    // A dropped sample leaves lastSampleMs alone, so the gap counts from the last one kept: of
    // samples at 0, 20 and 40 ms, the first and third are drawn.
    if (sampled && now - lastSampleMs < minSampleGapMs)
        return;
    sampled = true;
    lastSampleMs = now;

    const QDateTime time = clock();
    const double t = time.isValid() ? time.toMSecsSinceEpoch() / 1000.0 : 0.0;
    // Scales all three values to the mA of the dynamic title, so 2500 is plotted as 2.5. Only
    // these local copies change; maxValue and the warning levels stay unscaled.
    if (isDynamics) {
        current /= 1000;
        maximum /= 1000;
        alarm /= 1000;
    }
    customPlot->graph(0)->addData(t, current);
    // Both counters start at 100, so the first sample puts a point on every curve. After that the
    // maximum gets one at samples 12, 23 and so on, the alarm at 52, 103 and so on.
    if (++maxCount >= maximumEvery) {
        customPlot->graph(1)->addData(t, maximum);
        maxCount = 0;
    }
    if (++warningCount >= alarmEvery) {
        customPlot->graph(2)->addData(t, alarm);
        warningCount = 0;
    }
    // While interactionTimer runs, new samples are stored but neither axis moves. Otherwise t
    // becomes the right edge: at t = 1000 the window is 760 to 1000.
    if (!interactionTimer->isActive()) {
        customPlot->xAxis->setRange(t, windowSeconds, Qt::AlignRight);
        rescaleValues();
    }
    replot();
}

// The y axis fits the visible graphs' points inside the x window. Fitting
// all points would scan millions of them with every sample.
void XM_RIG_CustomPlot::rescaleValues()
{
    const QCPRange window = customPlot->xAxis->range();
    QCPRange fitted;
    bool any = false;
    for (int g = 0; g < customPlot->graphCount(); ++g) {
        QCPGraph* graph = customPlot->graph(g);
        if (!graph->visible())
            continue;
        bool found = false;
        const QCPRange range = graph->getValueRange(found, QCP::sdBoth, window);
        if (!found)
            continue;
        // The first range found replaces the default 0 to 0, which would otherwise pull zero into
        // the fit.
        fitted = any ? QCPRange(qMin(fitted.lower, range.lower), qMax(fitted.upper, range.upper)) : range;
        any = true;
    }
    if (!any)
        return;
    if (fitted.lower == fitted.upper) {
        // One value: keep the present height around it, as a rescale does.
        const double half = customPlot->yAxis->range().size() / 2;
        // With the axis at 0 to 30 and every value at 5, half is 15 and the new range is -10 to
        // 20.
        fitted = QCPRange(fitted.lower - half, fitted.upper + half);
    }
    customPlot->yAxis->setRange(fitted);
}

void XM_RIG_CustomPlot::setMaxValue(double value)
{
    maxValue = value;
}

void XM_RIG_CustomPlot::setWarningValue(double)
{
}

void XM_RIG_CustomPlot::setTitle(const QString& text)
{
    title->setText(text);
}

void XM_RIG_CustomPlot::replot()
{
    // Calls made while the timer runs are merged into its one redraw. Restarting it on each call
    // would put the redraw off for as long as samples kept coming faster than the interval.
    if (!replotTimer->isActive())
        replotTimer->start();
}

void XM_RIG_CustomPlot::replotStep()
{
    // Makes the timer single-shot: it stays idle until the next replot() starts it.
    replotTimer->stop();
    replotChart();
    trim();
}

// The oldest tenth goes once graph 0 is full; the maximum and alarm curves
// go with it to the same time, or they would grow without end.
void XM_RIG_CustomPlot::trim()
{
    const QSharedPointer<QCPGraphDataContainer> current = customPlot->graph(0)->data();
    const int n = current->size();
    if (n <= trimLimit)
        return;
    // With a limit of 100 and 101 points, the cut is the key of the eleventh point, so the first
    // ten go. Cutting by time instead of by count suits the other two curves, which hold far fewer
    // points.
    const double cut = (current->constBegin() + n / 10)->key;
    for (int g = 0; g < 3; ++g)
        customPlot->graph(g)->data()->removeBefore(cut);
}

// Only the points go. maxValue and the two counters stay, so the maximum curve may get its next
// point as late as the eleventh sample.
void XM_RIG_CustomPlot::clearData()
{
    for (int g = 0; g < 3; ++g)
        customPlot->graph(g)->data()->clear();
}

void XM_RIG_CustomPlot::isDynamicsRefresh()
{
    title->setText(modeTitle(isDynamics));
    // The old points are in the other unit and would be off by a factor of 1000 beside the new
    // ones. isDynamics must be set before this method is called, as route does.
    clearData();
}

QString XM_RIG_CustomPlot::timeText(double key)
{
    return QDateTime::fromMSecsSinceEpoch(qRound64(key * 1000)).time().toString(QStringLiteral("hh:mm:ss.zzz"));
}

bool XM_RIG_CustomPlot::placeAt(MyTracer* tracer, double x)
{
    QCPGraphData point;
    // Snaps to the last point left of x, or to the first point when none is. With an empty graph
    // the tracer stays as it was and the caller gets false.
    if (!pointBefore(customPlot->graph(0), customPlot->xAxis->pixelToCoord(x), point))
        return false;
    tracer->updatePosition(point.key, point.value);
    tracer->setText(timeText(point.key), QString::number(point.value, 'f', 2));
    return true;
}

void XM_RIG_CustomPlot::showDeltaTime()
{
    // x() is the column's left edge; adding half the width gives the centre, where the marker's
    // line is.
    const double t1 = customPlot->xAxis->pixelToCoord(marker1->x() + markerHalf);
    const double t2 = customPlot->xAxis->pixelToCoord(marker2->x() + markerHalf);
    // Rounded, not cut: epoch seconds in a double carry noise below a
    // microsecond that must not turn 60 s into 59.999 s.
    const qint64 ms = qRound64(std::abs(t2 - t1) * 1000);
    // QTime holds less than a day, so a distance of 24 hours or more shows an empty text. The cap
    // keeps the value within int for the conversion.
    const QTime delta = QTime::fromMSecsSinceStartOfDay(int(qMin<qint64>(ms, 86400000)));
    deltaText->setText(ms < 86400000 ? delta.toString(QStringLiteral("hh:mm:ss.zzz")) : QString());
    replot();
}

void XM_RIG_CustomPlot::dragMarker(int marker, double x)
{
    O_OLayout* column = marker == 1 ? marker1 : marker2;
    // The column must move before showDeltaTime, which reads the positions of both columns. That
    // call also asks for the redraw, so the result of placeAt is not needed here.
    column->setX(x - markerHalf);
    placeAt(marker == 1 ? tracer1 : tracer2, x);
    showDeltaTime();
}

void XM_RIG_CustomPlot::hoverAt(double x)
{
    if (placeAt(hoverTracer, x))
        replot();
}

void XM_RIG_CustomPlot::mouseMoveEvent(QMouseEvent* event)
{
    O_OCustomPlot::mouseMoveEvent(event);
}

void XM_RIG_CustomPlot::wheelEvent(QWheelEvent* event)
{
    O_OCustomPlot::wheelEvent(event);
    // Zooming changes the time axis while the markers keep their pixel positions, so the time
    // between them has to be worked out again.
    showDeltaTime();
}

void XM_RIG_CustomPlot::hoverEnterEvent(QHoverEvent*)
{
    hoverTracer->setVisible(true);
}

void XM_RIG_CustomPlot::hoverMoveEvent(QHoverEvent* event)
{
    hoverAt(event->posF().x());
}

void XM_RIG_CustomPlot::hoverLeaveEvent(QHoverEvent*)
{
    hoverTracer->setVisible(false);
}
