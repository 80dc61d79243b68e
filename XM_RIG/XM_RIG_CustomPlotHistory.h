#pragma once
// The chart of one channel's stored day: the live chart's look and record
// interface, without tracers, markers or timers. x is the time of day in
// seconds, as the history files keep it (milliseconds since midnight).

#include "O_OCustomPlot.h"
#include "XM_RIG_Device.h"
#include "XM_RIG_History.h"

#include <QSharedPointer>
#include <QTime>

#include <functional>

class QCPAxisTickerTime;
class QCPTextElement;

class XM_RIG_CustomPlotHistory : public O_OCustomPlot
{
    Q_OBJECT
public:
    explicit XM_RIG_CustomPlotHistory(QQuickItem* parent = nullptr);

    // Shows one channel's records: the present currents (flag 0) as read,
    // the last 240 s of the list in view.
    void setDate(const XM_RIG_History::SaveList& records);

    void setData(XM_RIG_Device::AllSender* record, bool wide, int index);
    void setCurrentValue(double value);
    void setValue(double current, double maximum, double alarm);
    void setMaxValue(double value);
    void setWarningValue(double value);
    void setTitle(const QString& text);
    void isDynamicsRefresh();

    double maxValue = 0;
    double dynamicWarning = 0;
    double staticWarning = 0;
    bool isDynamics = false;
    QCPTextElement* title = nullptr;
    QSharedPointer<QCPAxisTickerTime> timeTicker;

    // Seam for tests: the clock of the record path.
    std::function<QTime()> clock;
};
