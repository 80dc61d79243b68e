// The live analog chart: formula results and their failures, the value axis
// following the values shown, the four-minute window across midnight, the
// title and the bounded history, with the chart's clock fed by the test.
#include "O_OPLCCustomPlot.h"
#include "WaitLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <qcustomplot.h>

namespace {
QTime at(const QString& text)
{
    return QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

double lastValue(QCPGraph* graph)
{
    return (graph->data()->constEnd() - 1)->value;
}

// What a formula may call that takes time without working, as a call on a
// busy machine waits for the processor.
class Pause : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void wait(int ms) { QThread::msleep(ulong(ms)); }
};
}

class tst_PLCCustomPlot : public QObject
{
    Q_OBJECT

private slots:
    void formulaResults_data();
    void formulaResults();
    void formulaLimitIsOnItsOwnWork();
    void yAxisFollowsShownValues_data();
    void yAxisFollowsShownValues();
    void yAxisReturnsWhenValuesLeaveTheWindow();
    void timeWindowAndMidnight();
    void titleText();
    void conversionSwitching();
    void historyIsBoundedByAge_data();
    void historyIsBoundedByAge();
    void oneWatchdogPerChart();
};

void tst_PLCCustomPlot::formulaResults_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("reading");
    QTest::addColumn<double>("expected");  // NaN: not a number

    const double nan = qQNaN();
    QTest::newRow("4-20 mA to percent") << "((y-4)*100)/(20-4)" << 12.0 << 50.0;
    QTest::newRow("plain y") << "y" << 3.5 << 3.5;
    QTest::newRow("syntax error") << "y*" << 12.0 << nan;
    QTest::newRow("unknown name throws") << "z+1" << 12.0 << nan;
    QTest::newRow("never returns") << "(function(){for(;;){}})()" << 12.0 << nan;
}

void tst_PLCCustomPlot::formulaResults()
{
    QFETCH(QString, formula);
    QFETCH(double, reading);
    QFETCH(double, expected);

    O_OPLCCustomPlot chart;
    chart.clock = [] { return at("10:00:00.000"); };
    chart.setConversion(QStringLiteral("T"), QStringLiteral("C"), formula);
    chart.setIsConversion(true);
    // The limit counts the call's processor time, which a loaded machine
    // stretches on the wall clock many times over: only a hang is judged
    // by the wall, and the result says whether the call was cut short.
    QElapsedTimer timer;
    timer.start();
    chart.setValue(reading);
    QVERIFY2(timer.elapsed() < TestSupport::hangLimitMs, "the formula call was not bounded");
    const double y = lastValue(chart.customPlot->graph(1));
    if (qIsNaN(expected)) {
        QVERIFY(qIsNaN(y));
        QCOMPARE(chart.customPlot->yAxis->range(), QCPRange(0, 30));
    } else {
        QCOMPARE(y, expected);
    }
    // The engine is usable again after an interrupted call.
    chart.setConversion(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("y*2"));
    chart.setValue(2);
    QCOMPARE(lastValue(chart.customPlot->graph(1)), 4.0);
}

// A call is cut short for the processor time it takes, not for the time
// that passes while it waits: a loaded machine leaves a one-line formula
// waiting longer than the limit, and its reading is still converted. A busy
// loop is still cut short (formulaResults, "never returns").
void tst_PLCCustomPlot::formulaLimitIsOnItsOwnWork()
{
    O_OFormula formula;
    QObject owner;
    formula.jsEngine().globalObject().setProperty(QStringLiteral("pause"),
                                                   formula.jsEngine().newQObject(new Pause(&owner)));
    const QString wait = QString::number(3 * O_OFormula::limitMs);
    QVERIFY2(formula.setFormula(QStringLiteral("(pause.wait(%1), y * 2)").arg(wait)), qPrintable(formula.errorString()));
    QCOMPARE(formula.convert(21), 42.0);
}

void tst_PLCCustomPlot::yAxisFollowsShownValues_data()
{
    QTest::addColumn<QList<double>>("readings");  // one a second
    QTest::addColumn<bool>("converted");          // through ((y-4)*100)/(20-4)
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("raw values inside 0-30") << QList<double>{3, 12, 20} << false << 0.0 << 30.0;
    QTest::newRow("raw value above 30") << QList<double>{100} << false << 0.0 << 105.0;
    QTest::newRow("converted value above 30") << QList<double>{12} << true << 0.0 << 55.0;
    QTest::newRow("converted value below 0") << QList<double>{1.2} << true << -22.5 << 30.0;  // -17.5
    QTest::newRow("both ends") << QList<double>{1.2, 24} << true << -22.5 << 130.0;  // -17.5 and 125
    QTest::newRow("broken formula keeps the range") << QList<double>{12} << false << 0.0 << 30.0;
}

// The value axis reaches every value drawn in the time window, raw or
// converted, below 0 as well as above 30.
void tst_PLCCustomPlot::yAxisFollowsShownValues()
{
    QFETCH(QList<double>, readings);
    QFETCH(bool, converted);
    QFETCH(double, lower);
    QFETCH(double, upper);

    O_OPLCCustomPlot chart;
    QTime now = at("10:00:00.000");
    chart.clock = [&now] { return now; };
    chart.setConversion(QStringLiteral("P"), QStringLiteral("%"),
                        converted ? QStringLiteral("((y-4)*100)/(20-4)") : QStringLiteral("y*"));
    chart.setIsConversion(true);
    for (double reading : readings) {
        chart.setValue(reading);
        now = now.addSecs(1);
    }
    QCOMPARE(chart.customPlot->yAxis->range(), QCPRange(lower, upper));
}

void tst_PLCCustomPlot::yAxisReturnsWhenValuesLeaveTheWindow()
{
    O_OPLCCustomPlot chart;
    QTime now = at("10:00:00.000");
    chart.clock = [&now] { return now; };
    chart.setConversion(QStringLiteral("P"), QStringLiteral("%"), QStringLiteral("((y-4)*100)/(20-4)"));
    chart.setIsConversion(true);
    chart.setValue(0.8);  // -20
    QCOMPARE(chart.customPlot->yAxis->range(), QCPRange(-25, 30));
    now = at("10:03:00.000");
    chart.setValue(10.4);  // 40; -20 still in the four minutes
    QCOMPARE(chart.customPlot->yAxis->range(), QCPRange(-25, 45));
    now = at("10:04:30.000");
    chart.setValue(8);  // 25; -20 has left the window
    QCOMPARE(chart.customPlot->yAxis->range(), QCPRange(0, 45));
}

void tst_PLCCustomPlot::timeWindowAndMidnight()
{
    O_OPLCCustomPlot chart;
    QTime now = at("08:00:00.500");
    chart.clock = [&now] { return now; };
    chart.setValue(1);
    QCOMPARE((chart.customPlot->graph(0)->data()->constEnd() - 1)->key, 28800.5);
    QCOMPARE(chart.customPlot->xAxis->range(), QCPRange(28560.5, 28800.5));

    now = at("23:59:59.000");
    chart.setValue(2);
    now = at("00:00:01.000");
    chart.setValue(3);
    QCOMPARE(chart.customPlot->xAxis->range(), QCPRange(-239, 1));
    // Yesterday's last reading stays at its time; the one of 08:00 is
    // sixteen hours old and gone.
    QCPDataContainer<QCPGraphData>* data = chart.customPlot->graph(0)->data().data();
    QCOMPARE(data->size(), 2);
    QCOMPARE(data->constBegin()->key, 1.0);
    QCOMPARE((data->constBegin() + 1)->key, 86399.0);
}

void tst_PLCCustomPlot::titleText()
{
    O_OPLCCustomPlot chart;
    chart.clock = [] { return at("10:00:00.000"); };
    chart.setValue(3.14159);
    QCOMPARE(chart.titleElement->text(), QStringLiteral("Ai:3.14"));
    chart.setGraphName(0, QStringLiteral("Ai1"));
    chart.setConversion(QStringLiteral("Temp"), QStringLiteral("°C"), QStringLiteral("y*10"));
    chart.setIsConversion(true);
    chart.setValue(2);
    QCOMPARE(chart.titleElement->text(), QStringLiteral("Ai1:2.00\tTemp:20.00°C"));
    chart.setConversion(QStringLiteral("Temp"), QStringLiteral("°C"), QStringLiteral("y*"));
    chart.setValue(2);
    QCOMPARE(chart.titleElement->text(), QStringLiteral("Ai1:2.00\tTemp:nan°C"));
}

void tst_PLCCustomPlot::conversionSwitching()
{
    O_OPLCCustomPlot chart;
    chart.clock = [] { return at("10:00:00.000"); };
    QCOMPARE(chart.customPlot->graphCount(), 1);
    chart.setConversion(QStringLiteral("Flow"), QStringLiteral("l"), QStringLiteral("y"));
    QCOMPARE(chart.customPlot->graphCount(), 1);
    chart.setIsConversion(true);
    QCOMPARE(chart.customPlot->graphCount(), 2);
    QCOMPARE(chart.customPlot->graph(1)->name(), QStringLiteral("Flow"));
    chart.setValue(1);
    chart.setIsConversion(false);
    chart.setValue(2);
    QCOMPARE(chart.customPlot->graph(1)->data()->size(), 1);
    chart.setIsConversion(true);
    QCOMPARE(chart.customPlot->graphCount(), 2);
}

void tst_PLCCustomPlot::historyIsBoundedByAge_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("within one day") << "06:00:00.000";
    QTest::newRow("across midnight") << "22:00:00.000";
}

void tst_PLCCustomPlot::historyIsBoundedByAge()
{
    QFETCH(QString, start);
    O_OPLCCustomPlot chart;
    chart.setConversion(QStringLiteral("C"), QString(), QStringLiteral("y+1"));
    chart.setIsConversion(true);
    QTime now = at(start);
    chart.clock = [&now] { return now; };
    // Five hours of readings, one every ten seconds.
    const int step = 10;
    for (int i = 0; i < 5 * 3600 / step; ++i) {
        chart.setValue(i % 7);
        now = now.addSecs(step);
    }
    const int kept = chart.customPlot->graph(0)->data()->size();
    QVERIFY2(kept >= 3600 / step, "less than the newest hour is kept");
    QVERIFY2(kept <= int(O_OPLCCustomPlot::historySeconds) / step + 1, "old readings are kept");
    QCOMPARE(chart.customPlot->graph(1)->data()->size(), kept);
    // The newest reading is among them.
    const QTime newest = now.addSecs(-step);
    bool found = false;
    for (auto it = chart.customPlot->graph(0)->data()->constBegin();
         it != chart.customPlot->graph(0)->data()->constEnd(); ++it)
        found = found || it->key == newest.msecsSinceStartOfDay() / 1000.0;
    QVERIFY(found);
}

// Readings come every few hundred ms for hours: the chart keeps one watchdog
// thread from its first formula on, instead of a thread per reading, and a
// runaway formula is still cut off at every call, a good one never.
void tst_PLCCustomPlot::oneWatchdogPerChart()
{
    const int before = threadCount();
    {
        O_OPLCCustomPlot chart;
        chart.clock = [] { return at("10:00:00.000"); };
        chart.setIsConversion(true);
        QCOMPARE(threadCount(), before);
        chart.setConversion(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("y*2"));
        QCOMPARE(threadCount(), before + 1);
        for (int i = 0; i < 200; ++i) {
            chart.setValue(i);
            QCOMPARE(lastValue(chart.customPlot->graph(1)), 2.0 * i);
        }
        QCOMPARE(threadCount(), before + 1);
        for (int round = 0; round < 3; ++round) {
            chart.setConversion(QStringLiteral("T"), QStringLiteral("C"),
                                QStringLiteral("y > 5 ? (function(){for(;;){}})() : y+1"));
            QElapsedTimer timer;
            timer.start();
            chart.setValue(6);
            QVERIFY2(timer.elapsed() < TestSupport::hangLimitMs, "the runaway call was not cut off");
            QVERIFY(qIsNaN(lastValue(chart.customPlot->graph(1))));
            chart.setValue(1);
            QCOMPARE(lastValue(chart.customPlot->graph(1)), 2.0);
        }
        QCOMPARE(threadCount(), before + 1);
    }
    QCOMPARE(threadCount(), before);
}

QTEST_MAIN(tst_PLCCustomPlot)
#include "tst_plccustomplot.moc"
