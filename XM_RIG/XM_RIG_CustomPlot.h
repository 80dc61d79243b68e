#pragma once
// The live chart of one channel: its current, running maximum and alarm
// level against the local time, in μA (static mode) or mA (dynamic and
// clutch modes), with a tracer under the pointer and two draggable time
// markers whose distance it shows. x is seconds since the epoch, labelled
// as the local time of day, so a run across midnight keeps its order.

#include "O_OCustomPlot.h"
#include "XM_RIG_Device.h"

#include <QDateTime>
#include <QSharedPointer>

#include <functional>

class MyTracer;
class O_OLayout;
class QCPAxisTicker;
class QCPAxisTickerTime;
class QCPTextElement;
class QCustomPlot;
class QElapsedTimer;
class QQuickRectangle;
class QQuickText;
class QTimer;

class XM_RIG_CustomPlot : public O_OCustomPlot
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using Monotonic = std::function<qint64()>;

    static constexpr int minSampleGapMs = 30;  // closer samples are dropped
    static constexpr int replotInterval = 250;
    static constexpr int windowSeconds = 240;
    static constexpr int maximumEvery = 11;
    static constexpr int alarmEvery = 51;
    static constexpr int pointLimit = 4 * 1024 * 1024;

    explicit XM_RIG_CustomPlot(QQuickItem* parent = nullptr);
    ~XM_RIG_CustomPlot() override;

    void setData(XM_RIG_Device::AllSender* record, bool wide, int index);
    // The same from the copies a zone device sends with receive().
    void setData(const XM_RIG_Device::ChannelValues& values, bool wide, int index);
    void setCurrentValue(double value);
    void setValue(double current, double maximum, double alarm);
    void setMaxValue(double value);
    void setWarningValue(double value);
    void setTitle(const QString& text);
    void replot();
    void clearData();
    void isDynamicsRefresh();
    void showDeltaTime();

    // The three curves of a channel chart, with their names and pens.
    static void addCurves(QCustomPlot* plot);
    // The look every channel chart shares: the title row, the three
    // curves, y from 0 to 30, the full axes box, drag and zoom. Returns
    // the title.
    static QCPTextElement* setUpPlot(QCustomPlot* plot);
    // As many time labels as the chart's width holds apart, from now on.
    static void spaceTimeLabels(QQuickItem* chart, QCPAxisTicker* ticker);
    static QString modeTitle(bool dynamic);
    // A record update into a chart's levels and samples: the live and the
    // history chart take the same updates the same way.
    template<typename Chart>
    static void route(Chart& chart, const QList<uint>& values32, const QList<ushort>& values16, bool wide, int index);
    template<typename Chart>
    static void addCurrent(Chart& chart, double value);
    // The time of a point under the pointer or a marker, as shown.
    static QString timeText(double key);

    O_OLayout* marker1 = nullptr;
    O_OLayout* marker2 = nullptr;
    QQuickRectangle* handle1 = nullptr;
    QQuickRectangle* handle2 = nullptr;
    QQuickText* deltaText = nullptr;
    MyTracer* hoverTracer = nullptr;
    MyTracer* tracer1 = nullptr;
    MyTracer* tracer2 = nullptr;
    double maxValue = 0;
    double dynamicWarning = 0;
    double staticWarning = 0;
    bool isDynamics = false;
    QCPTextElement* title = nullptr;
    QSharedPointer<QCPAxisTickerTime> timeTicker;
    QTimer* replotTimer = nullptr;
    QElapsedTimer* sampleClock = nullptr;
    int maxCount = 100;
    int warningCount = 100;

    // Seams for tests: the wall clock of the x axis, the clock of the
    // sample throttle, and where graph 0 is trimmed.
    Clock clock;
    Monotonic monotonicMs;
    int trimLimit = pointLimit;

    // The replot timer's step: one replot, then the trim of graph 0.
    void replotStep();
    // A marker's drag step, as its mouse area runs it (x in the chart).
    void dragMarker(int marker, double x);
    // The hover tracer at a pointer's x, as a hover move places it.
    void hoverAt(double x);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    O_OLayout* makeMarker(const QColor& colour, QQuickRectangle*& handle, int marker);
    void trim();
    void rescaleValues();
    bool placeAt(MyTracer* tracer, double x);

    qint64 lastSampleMs = 0;
    bool sampled = false;
};

template<typename Chart>
void XM_RIG_CustomPlot::route(Chart& chart, const QList<uint>& v32, const QList<ushort>& v16, bool wide, int index)
{
    auto at32 = [&v32](int i) { return i < v32.size() ? double(v32.at(i)) : 0.0; };
    if (!wide) {
        if (index != -1 && index != 0)
            return;
        // The clutch test (mode 2) is measured in mA like the dynamic one.
        const bool dynamic = !v16.isEmpty() && v16.at(0) != 0;
        if (dynamic != chart.isDynamics) {
            chart.isDynamics = dynamic;
            chart.isDynamicsRefresh();
        }
        return;
    }
    switch (index) {
    case 0:
        chart.setCurrentValue(at32(0));
        break;
    case 1:
        chart.maxValue = at32(1);
        break;
    case 4:
        chart.staticWarning = at32(4);
        break;
    case 6:
        chart.dynamicWarning = at32(6);
        break;
    case -1:
        chart.maxValue = at32(1);
        chart.staticWarning = at32(4);
        chart.dynamicWarning = at32(6);
        chart.setCurrentValue(at32(0));
        break;
    default:
        break;
    }
}

template<typename Chart>
void XM_RIG_CustomPlot::addCurrent(Chart& chart, double value)
{
    if (value > chart.maxValue)
        chart.maxValue = value;
    chart.setValue(value, chart.maxValue, chart.isDynamics ? chart.dynamicWarning : chart.staticWarning);
}
