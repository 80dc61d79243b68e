/*
 * Draws one channel's values against the time of day in seconds, either a stored list in one go or
 * sample by sample. The constructor has XM_RIG_CustomPlot prepare the plot and then puts an hour
 * and minute ticker on the x axis. setDate refills the first curve from records, setValue appends
 * to all three, and setData and setCurrentValue pass this chart on to XM_RIG_CustomPlot.
 * isDynamics must be set before isDynamicsRefresh, which reads it for the title.
 */
#include "XM_RIG_CustomPlotHistory.h"

#include "XM_RIG_CustomPlot.h"

#include <qcustomplot.h>

XM_RIG_CustomPlotHistory::XM_RIG_CustomPlotHistory(QQuickItem* parent)
    : O_OCustomPlot(parent)
{
    title = XM_RIG_CustomPlot::setUpPlot(customPlot);
    timeTicker = QSharedPointer<QCPAxisTickerTime>(new QCPAxisTickerTime);
    timeTicker->setTimeFormat(QStringLiteral("%h:%m"));
    customPlot->xAxis->setTicker(timeTicker);
    XM_RIG_CustomPlot::spaceTimeLabels(this, timeTicker.data());
    clock = [] { return QTime::currentTime(); };
}

namespace {

// The day's values are shown with a little room above and below, so that
// its extremes are not drawn on the frame.
QCPRange withMargin(double lower, double upper)
{
    // Room is the largest of 5% of the span, 5% of the upper value and 1: 200 to 300 is shown as
    // 185 to 315, and a flat 0 as -1 to 1, so the range never collapses.
    const double room = qMax((upper - lower) * 0.05, qMax(1.0, qAbs(upper) * 0.05));
    return QCPRange(lower - room, upper + room);
}

} // namespace

void XM_RIG_CustomPlotHistory::setDate(const XM_RIG_History::SaveList& records)
{
    QCPGraph* current = customPlot->graph(0);
    current->data()->clear();
    bool added = false;
    double last = 0;
    double lowest = 0;
    double highest = 0;
    for (const XM_RIG_History::SaveData& record : records) {
        if (record.flag != 0)
            continue;
        last = record.time / 1000.0;
        const double value = record.value;
        // The first accepted value seeds both extremes; starting from 0 would stretch the axis
        // down to zero for values that lie far above it.
        lowest = added ? qMin(lowest, value) : value;
        highest = added ? qMax(highest, value) : value;
        current->addData(last, value);
        added = true;
    }
    // Without an accepted record both axes keep their former range.
    if (added && last > 0)
        customPlot->xAxis->setRange(last, XM_RIG_CustomPlot::windowSeconds, Qt::AlignRight);
    if (added)
        customPlot->yAxis->setRange(withMargin(lowest, highest));
    replotChart();
}

void XM_RIG_CustomPlotHistory::setData(XM_RIG_Device::AllSender* record, bool wide, int index)
{
    XM_RIG_CustomPlot::route(*this, record->uint32Values, record->uint16Values, wide, index);
}

void XM_RIG_CustomPlotHistory::setCurrentValue(double value)
{
    XM_RIG_CustomPlot::addCurrent(*this, value);
}

// Unlike the live chart, every sample reaches all three curves and is
// drawn at once: this path is not fed at a device's polling rate.
void XM_RIG_CustomPlotHistory::setValue(double current, double maximum, double alarm)
{
    const QTime now = clock();
    const double t = now.isValid() ? now.msecsSinceStartOfDay() / 1000.0 : 0.0;
    // All three are scaled alike, 1500 becoming 1.5, so the limits stay comparable with the
    // current.
    if (isDynamics) {
        current /= 1000;
        maximum /= 1000;
        alarm /= 1000;
    }
    customPlot->graph(0)->addData(t, current);
    customPlot->graph(1)->addData(t, maximum);
    customPlot->graph(2)->addData(t, alarm);
    // While interactionTimer runs the sample is still added, but the view stays where it is.
    if (!interactionTimer->isActive()) {
        customPlot->xAxis->setRange(t, XM_RIG_CustomPlot::windowSeconds, Qt::AlignRight);
        customPlot->yAxis->rescale(true);
    }
    replotChart();
}

void XM_RIG_CustomPlotHistory::setMaxValue(double value)
{
    maxValue = value;
}

void XM_RIG_CustomPlotHistory::setWarningValue(double)
{
}

void XM_RIG_CustomPlotHistory::setTitle(const QString& text)
{
    title->setText(text);
}

void XM_RIG_CustomPlotHistory::isDynamicsRefresh()
{
    title->setText(XM_RIG_CustomPlot::modeTitle(isDynamics));
    // Points added under the other mode differ in scale by 1000 and cannot share a curve with new
    // ones.
    for (int g = 0; g < 3; ++g)
        customPlot->graph(g)->data()->clear();
}
