#pragma once

#include "O_OCustomPlot.h"
#include "O_OFormula.h"

#include <QQueue>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

class QCPTextElement;

// The live chart of one analog input: raw readings on graph 0, readings
// converted by the user's formula in y on graph 1, against the time of day.
class O_OPLCCustomPlot : public O_OCustomPlot
{
    Q_OBJECT
public:
    // The time axis shows the newest four minutes.
    static constexpr double windowSeconds = 240;
    // Readings older than this are dropped, so memory and replot cost stay
    // bounded however long the chart runs.
    static constexpr double historySeconds = 2 * 3600;

    explicit O_OPLCCustomPlot(QQuickItem* parent = nullptr);
    ~O_OPLCCustomPlot() override;

    void setGraphName(int index, const QString& name);
    void setConversion(const QString& name, const QString& unit, const QString& formula);
    void setIsConversion(bool on);
    void setValue(double value);
    void setTitleValue(const QString& value, const QString& converted);

    // The converted value of one reading; not a number when the formula is
    // broken, throws or runs past the limit.
    double convert(double value);

    QString graphName = QStringLiteral("Ai");
    bool conversionOn = false;
    QString convertedName;
    QString convertedUnit;
    QString formulaText;
    QCPTextElement* titleElement = nullptr;
    O_OFormula converter;

    // The time of day of a reading; tests feed their own.
    std::function<QTime()> clock = [] { return QTime::currentTime(); };

    // The least range of the value axis, and the room left beyond the
    // highest and lowest value shown.
    static constexpr double axisMargin = 5;
    static constexpr double axisLeastLower = 0;
    static constexpr double axisLeastUpper = 30;

private:
    void dropOldReadings(double x);
    void fitValueAxis(double from, double to);
    // The x of every kept reading, oldest first, and the running time that
    // keeps counting past midnight, which age is measured on.
    struct Reading
    {
        double x;
        double elapsed;
    };
    QQueue<Reading> readings;
    double lastX = -1;
    double dayOffset = 0;
};
