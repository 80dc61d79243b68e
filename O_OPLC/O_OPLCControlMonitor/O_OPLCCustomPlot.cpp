#include "O_OPLCCustomPlot.h"

#include <QFont>
#include <QPen>
#include <QSharedPointer>
#include <qcustomplot.h>

#include <algorithm>

namespace {
constexpr double secondsPerDay = 24 * 3600;
const QColor rawColor(71, 213, 181);
const QColor convertedColor(35, 69, 230);
} // namespace

O_OPLCCustomPlot::O_OPLCCustomPlot(QQuickItem* parent)
    : O_OCustomPlot(parent)
{
    titleElement = new QCPTextElement(customPlot, graphName, QFont(QStringLiteral("sans"), 12, QFont::Bold));
    customPlot->plotLayout()->insertRow(0);
    customPlot->plotLayout()->addElement(0, 0, titleElement);
    customPlot->plotLayout()->setColumnSpacing(0);
    customPlot->plotLayout()->setRowSpacing(0);

    customPlot->legend->setVisible(true);
    customPlot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

    QCPGraph* raw = customPlot->addGraph();
    raw->setName(graphName);
    raw->setPen(QPen(rawColor, 3, Qt::SolidLine));

    customPlot->yAxis->setRange(axisLeastLower, axisLeastUpper);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%h:%m"));
    customPlot->xAxis->setTicker(ticker);
    customPlot->axisRect()->setupFullAxesBox(false);
    customPlot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // An hour of readings zoomed into view is thousands of segments of a
    // 3-pixel pen: drawn as one stroked polyline that alone took longer than
    // a frame; segment by segment it is a fraction of that.
    customPlot->setPlottingHint(QCP::phFastPolylines, true);
}

O_OPLCCustomPlot::~O_OPLCCustomPlot() = default;

void O_OPLCCustomPlot::setGraphName(int index, const QString& name)
{
    if (index < 0 || index >= customPlot->graphCount())
        return;
    customPlot->graph(index)->setName(name);
    if (index == 0)
        graphName = name;
}

void O_OPLCCustomPlot::setConversion(const QString& name, const QString& unit, const QString& formula)
{
    convertedName = name;
    convertedUnit = unit;
    formulaText = formula;
    converter.setFormula(formula);
    setGraphName(1, name);
}

void O_OPLCCustomPlot::setIsConversion(bool on)
{
    if (on == conversionOn)
        return;
    conversionOn = on;
    if (on && customPlot->graphCount() < 2) {
        QCPGraph* converted = customPlot->addGraph();
        converted->setName(convertedName);
        converted->setPen(QPen(convertedColor, 3, Qt::SolidLine));
    }
}

double O_OPLCCustomPlot::convert(double value)
{
    return converter.convert(value);
}

void O_OPLCCustomPlot::setValue(double value)
{
    const QTime now = clock();
    const double x = now.isValid() ? now.msecsSinceStartOfDay() / 1000.0 : 0;
    customPlot->graph(0)->addData(x, value);
    if (conversionOn) {
        const double y = convert(value);
        customPlot->graph(1)->addData(x, y);
        setTitleValue(QString::number(value, 'f', 2), QString::number(y, 'f', 2));
    } else {
        setTitleValue(QString::number(value, 'f', 2), QString());
    }
    dropOldReadings(x);
    customPlot->xAxis->setRange(x - windowSeconds, x);
    fitValueAxis(x - windowSeconds, x);
    replotChart();
}

// The value axis shows 0 to 30 at least and widens, with a margin, to every
// value in the time window outside that, raw or converted, below 0 as well as
// above 30: a curve is never drawn out of sight.
void O_OPLCCustomPlot::fitValueAxis(double from, double to)
{
    double low = axisLeastLower;
    double high = axisLeastUpper;
    for (int i = 0; i < customPlot->graphCount(); ++i) {
        const QSharedPointer<QCPGraphDataContainer> data = customPlot->graph(i)->data();
        for (auto it = data->findBegin(from, false); it != data->constEnd() && it->key <= to; ++it) {
            if (qIsNaN(it->value) || it->key < from)
                continue;
            if (it->value < axisLeastLower)
                low = std::min(low, it->value - axisMargin);
            else if (it->value > axisLeastUpper)
                high = std::max(high, it->value + axisMargin);
        }
    }
    customPlot->yAxis->setRange(low, high);
}

// Age is counted on a running time, not on x: x restarts at midnight, and
// the readings of two days must not pile up on one curve.
void O_OPLCCustomPlot::dropOldReadings(double x)
{
    if (lastX >= 0 && x < lastX)
        dayOffset += secondsPerDay;
    lastX = x;
    const double elapsed = dayOffset + x;
    readings.enqueue({x, elapsed});
    while (!readings.isEmpty() && elapsed - readings.head().elapsed > historySeconds) {
        const Reading old = readings.dequeue();
        for (int i = 0; i < customPlot->graphCount(); ++i)
            customPlot->graph(i)->data()->remove(old.x);
    }
}

void O_OPLCCustomPlot::setTitleValue(const QString& value, const QString& converted)
{
    if (conversionOn)
        titleElement->setText(graphName + ":" + value + "\t" + convertedName + ":" + converted + convertedUnit);
    else
        titleElement->setText(graphName + ":" + value);
}
