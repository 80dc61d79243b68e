#include "O_OPLCCustomPlot.h"

#include <QFont>
#include <QPen>
#include <QSharedPointer>
#include <qcustomplot.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
constexpr double secondsPerDay = 24 * 3600;
const QColor rawColor(71, 213, 181);
const QColor convertedColor(35, 69, 230);
} // namespace

// Interrupts the engine when a call outlives the limit. The engine's
// interrupt flag is the one part of it that may be set from another thread;
// it is set only while the call is still armed, under the lock that
// disarming takes, so no interrupt falls on a later call.
class O_OFormulaWatchdog
{
public:
    O_OFormulaWatchdog(QJSEngine* engine, int limitMs)
        : engine(engine), limit(limitMs), thread([this] { run(); })
    {
    }
    ~O_OFormulaWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        cv.notify_one();
        thread.join();
    }
    void arm()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            armed = true;
            ++call;
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
        }
        cv.notify_one();
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(mutex);
        armed = false;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            if (!armed) {
                cv.wait(lock, [this] { return stopping || armed; });
                continue;
            }
            const quint64 watchedCall = call;
            if (cv.wait_until(lock, deadline, [this, watchedCall] { return stopping || !armed || call != watchedCall; }))
                continue;
            engine->setInterrupted(true);
            armed = false;
        }
    }

    QJSEngine* engine;
    const int limit;
    std::mutex mutex;
    std::condition_variable cv;
    bool stopping = false;
    bool armed = false;
    quint64 call = 0;
    std::chrono::steady_clock::time_point deadline;
    std::thread thread; // last: started once the members it reads exist
};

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

// The watchdog goes (its thread joined) before the engine it watches.
O_OPLCCustomPlot::~O_OPLCCustomPlot() = default;

template<typename Call>
QJSValue O_OPLCCustomPlot::watched(Call call)
{
    if (!watchdog)
        watchdog = std::make_unique<O_OFormulaWatchdog>(&jsEngine, formulaLimitMs);
    watchdog->arm();
    QJSValue result = call();
    watchdog->disarm();
    return result;
}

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
    const QString source = QStringLiteral("(function(y) { return ") + formula + QStringLiteral(" ;})");
    // A formula like "(function(){while(1);})()" would otherwise hang here.
    formulaFunction = watched([this, &source] { return jsEngine.evaluate(source, QString(), 1); });
    jsEngine.setInterrupted(false);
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
    if (!formulaFunction.isCallable())
        return qQNaN();
    // A stored formula that never returns would block the window at every
    // opening of the page.
    const QJSValue result = watched([this, value] { return formulaFunction.call({QJSValue(value)}); });
    const bool interrupted = jsEngine.isInterrupted();
    jsEngine.setInterrupted(false);
    if (interrupted || result.isError())
        return qQNaN();
    return result.toNumber();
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
    customPlot->replot(QCustomPlot::rpRefreshHint);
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
