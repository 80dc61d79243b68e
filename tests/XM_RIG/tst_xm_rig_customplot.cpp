// The live channel chart: samples throttled and spread over its three
// curves, the 240 s window, modes and their units, the coalesced replot,
// trimming, tracer and marker texts, a run across midnight (through the
// chart's clock seams), and a chart fed by a zone device polling the zone
// simulator.

#include "EventWait.h"
#include "MyTracer.h"
#include "O_OLayout.h"
#include "O_OTcpClient.h"
#include "RigZoneSim.h"
#include "TimerRestart.h"
#include "XM_RIG_CustomPlot.h"
#include "XM_RIG_CustomPlotTop.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtQuick/private/qquicktext_p.h>
#include <QTest>
#include <qcustomplot.h>

namespace {

constexpr int waitMs = 5000;
// Lies 4 ms above the 30 ms at which a sample is kept, so samples at this default gap all count as
// points.
constexpr int gapMs = 34;  // the throttle passes about 30 samples a second
constexpr int shortReplotMs = 40;  // for the cases that wait for a replot

// A chart on a hand-driven clock, sized like a channel cell.
struct Chart {
    // The two clock lambdas capture `this` and read the members below, so a Chart has to stay
    // where it was built: in a copy or a moved object they would still read the old one.
    Chart()
    {
        chart.setSize(QSizeF(600, 300));
        chart.clock = [this] { return now; };
        chart.monotonicMs = [this] { return elapsed; };
    }
    // One sample `gap` ms after the previous one.
    void sample(double current, int gap = gapMs)
    {
        // The clocks move before the value goes in, so the first sample is already stamped
        // 10:00:00.034 and `now` afterwards equals the key of the sample just given.
        advance(gap);
        chart.setCurrentValue(current);
    }
    // Wall clock and elapsed time move by the same amount; moving one alone would let the sample
    // keys and the throttle disagree.
    void advance(int ms)
    {
        elapsed += ms;
        now = now.addMSecs(ms);
    }
    int points(int graph) const { return chart.customPlot->graph(graph)->dataCount(); }
    // Keys are seconds since the epoch with milliseconds as the fraction, in the ascending order
    // in which QCustomPlot keeps a graph's data.
    QList<double> keys(int graph) const
    {
        QList<double> result;
        for (const QCPGraphData& d : *chart.customPlot->graph(graph)->data())
            result << d.key;
        return result;
    }
    QList<double> values(int graph) const
    {
        QList<double> result;
        for (const QCPGraphData& d : *chart.customPlot->graph(graph)->data())
            result << d.value;
        return result;
    }
    double pixel(const QDateTime& time)
    {
        // coordToPixel() works from the axis rect's size and the current range. The replot brings
        // the layout up to date first; without it the pixel could belong to an older geometry.
        chart.customPlot->replot();
        return chart.customPlot->xAxis->coordToPixel(time.toMSecsSinceEpoch() / 1000.0);
    }
    XM_RIG_CustomPlot chart;
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
    qint64 elapsed = 100000;
};

// Fills just the fields the chart cases look at: 32-bit values 0, 1, 4 and 6 and 16-bit value 0;
// the rest stay as newAllSender() made them. The caller owns the record and lends it with get().
std::unique_ptr<XM_RIG_Device::AllSender> record(uint current, uint maximum, uint staticLimit, uint dynamicLimit,
                                                 ushort mode = 0)
{
    std::unique_ptr<XM_RIG_Device::AllSender> r(XM_RIG_Device::newAllSender());
    r->uint32Values[0] = current;
    r->uint32Values[1] = maximum;
    r->uint32Values[4] = staticLimit;
    r->uint32Values[6] = dynamicLimit;
    r->uint16Values[0] = mode;
    return r;
}

} // namespace

// Each case builds its own chart, so none depends on the order of the slots or on points left by
// another.
class tst_XM_RIG_CustomPlot : public QObject
{
    Q_OBJECT

private slots:
    void throttle_data();
    void throttle();
    void sparseCurves();
    void windowFollowsUnlessTheUserWorks();
    void modes_data();
    void modes();
    void ignoredUpdates();
    void maximumFollowsTheCurrent();
    void replotComesOnceAfter250ms();
    void trimTakesAllCurves();
    void hoverTracerText();
    void markersShowTheirDistance_data();
    void markersShowTheirDistance();
    void midnightKeepsTheOrder();
    void liveFromTheZoneSimulator();
    void legendStripShowsTheCurves();
};

void tst_XM_RIG_CustomPlot::throttle_data()
{
    QTest::addColumn<int>("gap");
    // Points on the current curve after the second sample, the first one included.
    QTest::addColumn<int>("points");
    QTest::newRow("20 ms: dropped") << 20 << 1;
    QTest::newRow("29 ms: dropped") << 29 << 1;
    QTest::newRow("30 ms: kept") << 30 << 2;
}

void tst_XM_RIG_CustomPlot::throttle()
{
    QFETCH(int, gap);
    QFETCH(int, points);
    Chart c;
    c.sample(5);
    c.sample(6, gap);
    QCOMPARE(c.points(0), points);
    // The gap runs from the last accepted sample: a dropped one does not
    // hold the next back, and 30 ms after an accepted one it is dropped.
    c.sample(7, 30 - gap);
    // With a 20 ms gap the third sample comes 10 ms later, 30 ms after the first, and becomes the
    // second point. With 30 ms the second sample was already kept and the third comes 0 ms after
    // it. Both ways end at two.
    QCOMPARE(c.points(0), 2);
}

void tst_XM_RIG_CustomPlot::sparseCurves()
{
    Chart c;
    for (int i = 1; i <= 60; ++i)
        c.sample(i);
    const QList<double> current = c.keys(0);
    // Checked first because the lists below index up to 55, and a failed QCOMPARE leaves the case
    // before at() can run past the end.
    QCOMPARE(current.size(), 60);
    // The maximum with the 1st, 12th, 23rd ... sample, the alarm with the 1st and 52nd.
    QCOMPARE(c.keys(1), (QList<double>{current.at(0), current.at(11), current.at(22), current.at(33), current.at(44),
                                      current.at(55)}));
    // The maximum is drawn at every 11th sample and the alarm at every 51st. Counting from index
    // 0, the next ones would be 66 and 102, beyond the 60 samples given here.
    QCOMPARE(c.keys(2), (QList<double>{current.at(0), current.at(51)}));
}

void tst_XM_RIG_CustomPlot::windowFollowsUnlessTheUserWorks()
{
    Chart c;
    c.sample(3);
    c.sample(4);
    const double t = c.now.toMSecsSinceEpoch() / 1000.0;
    QCOMPARE(c.chart.customPlot->xAxis->range().upper, t);
    QCOMPARE(c.chart.customPlot->xAxis->range().size(), 240.0);
    // A running interaction timer stands for a user who is dragging or zooming. No event loop runs
    // before the stop() below, so it cannot expire in between.
    c.chart.interactionTimer->start();
    c.sample(5, 1000);
    // The new sample is at t + 1 s, yet the window still ends at t: data goes on arriving but must
    // not pull the view away from the user.
    QCOMPARE(c.chart.customPlot->xAxis->range().upper, t);
    c.chart.interactionTimer->stop();
    c.sample(6);
    QCOMPARE(c.chart.customPlot->xAxis->range().upper, c.now.toMSecsSinceEpoch() / 1000.0);
}

void tst_XM_RIG_CustomPlot::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("alarm");
    // The record of the case holds 1500 and the limits 4000 and 6000. Static mode shows the first
    // limit unchanged in μA; the other modes take the second and divide by 1000, giving 1.5 and
    // 6.0 mA.
    QTest::newRow("static") << 0 << "静态(μA)" << 1500.0 << 4000.0;
    QTest::newRow("dynamic") << 1 << "动态(mA)" << 1.5 << 6.0;
    QTest::newRow("clutch counts as dynamic") << 2 << "动态(mA)" << 1.5 << 6.0;
}

void tst_XM_RIG_CustomPlot::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(double, current);
    QFETCH(double, alarm);
    Chart c;
    auto before = record(700, 900, 4000, 6000, 0);
    // Puts one point on the curve in static mode, so that the change of mode below has something
    // to empty.
    c.chart.setData(before.get(), true, -1);
    QCOMPARE(c.points(0), 1);
    auto r = record(1500, 1500, 4000, 6000, ushort(mode));
    c.chart.setData(r.get(), false, 0);
    QCOMPARE(c.chart.title->text(), title);
    // A change of mode empties the curves.
    QCOMPARE(c.points(0), mode == 0 ? 1 : 0);
    c.chart.clearData();
    // The next sample draws all three curves.
    c.chart.maxCount = c.chart.warningCount = 100;
    // Without this step the sample would carry the same time as the first one and could fall to
    // the throttle.
    c.advance(gapMs);
    c.chart.setData(r.get(), true, -1);
    QCOMPARE(c.values(0), QList<double>{current});
    QCOMPARE(c.values(2), QList<double>{alarm});
}

void tst_XM_RIG_CustomPlot::ignoredUpdates()
{
    Chart c;
    auto r = record(1500, 1600, 4000, 6000, 1);
    c.chart.setData(r.get(), false, 1);  // the status, not the mode
    // The record does hold mode 1, but the call announces 16-bit register 1. The chart goes by the
    // announced register, not by whatever else the record contains.
    QCOMPARE(c.chart.isDynamics, false);
    for (int index : {2, 10, 13}) {
        // Each update gets its full gap, so a missing point is due to the index and not to the
        // throttle.
        c.advance(gapMs);
        c.chart.setData(r.get(), true, index);
    }
    QCOMPARE(c.points(0), 0);
    QCOMPARE(c.chart.maxValue, 0.0);
}

void tst_XM_RIG_CustomPlot::maximumFollowsTheCurrent()
{
    Chart c;
    auto r = record(100, 200, 0, 0);
    c.chart.setData(r.get(), true, -1);
    c.sample(450);
    QCOMPARE(c.chart.maxValue, 450.0);
    for (int i = 0; i < 10; ++i)
        c.sample(10);
    // The 1st sample drew the record's 200. 450 came 2nd and raised the maximum between two
    // drawing turns; the ten samples of 10 bring the count to 12, and the 12th draws 450.
    QCOMPARE(c.values(1), (QList<double>{200, 450}));
    // A full refresh takes the device's maximum back.
    c.advance(gapMs);
    c.chart.setData(r.get(), true, -1);
    QCOMPARE(c.chart.maxValue, 200.0);
}

void tst_XM_RIG_CustomPlot::replotComesOnceAfter250ms()
{
    Chart c;
    // The plot's own queued replot after its first sizing is no change of data.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Created after the events above have run, so it counts from zero for the samples below.
    QSignalSpy replots(c.chart.customPlot, &QCustomPlot::afterReplot);
    QCOMPARE(c.chart.replotTimer->interval(), 250);
    // The same order on a shorter interval.
    c.chart.replotTimer->setInterval(shortReplotMs);
    c.sample(1);
    QVERIFY(c.chart.replotTimer->isActive());
    // A second change within the interval neither replots nor puts the
    // replot off.
    QVERIFY(!TestSupport::startsAfresh(*c.chart.replotTimer, [&] { c.sample(2); }));
    QVERIFY(c.chart.replotTimer->isActive());
    QCOMPARE(replots.count(), 0);
    // Two samples, one replot: the second change shares the timer that the first one started.
    WAIT_COMPARE_WITHIN(replots.count(), 1, waitMs);
    QVERIFY(!c.chart.replotTimer->isActive());
}

void tst_XM_RIG_CustomPlot::trimTakesAllCurves()
{
    Chart c;
    c.chart.trimLimit = 100;
    c.chart.replotTimer->setInterval(shortReplotMs);
    // One sample more than the limit of 100, which is what makes the next replot trim.
    for (int i = 0; i < 101; ++i)
        c.sample(i);
    // The first ten points go, leaving 101 - 10 = 91, so the key at index 10 must become the
    // first. It is read now, before the event loop can let the timer fire.
    const double cut = c.keys(0).at(10);
    QVERIFY(c.chart.replotTimer->isActive());
    WAIT_COMPARE_WITHIN(c.points(0), 91, waitMs);
    QCOMPARE(c.keys(0).first(), cut);
    // The sparse curves have no point exactly at the cut: after it they begin with samples 12 and
    // 52. Hence the test for "not before the cut" instead of equality.
    for (int g : {1, 2}) {
        QVERIFY(!c.keys(g).isEmpty());
        QVERIFY2(c.keys(g).first() >= cut, qPrintable(QString::number(g)));
    }
}

void tst_XM_RIG_CustomPlot::hoverTracerText()
{
    Chart c;
    c.sample(1234);
    const QDateTime first = c.now;
    // The window shows 240 s on a chart 600 wide, so one pixel covers at least 0.4 s. The 250 ms
    // used below are less than a pixel, and hoverAt() has to take the position with its fraction.
    c.sample(2345, 500);
    // Before any point's own time: the last point before it, else the first.
    c.chart.hoverAt(c.pixel(first.addMSecs(250)));
    QCOMPARE(c.chart.hoverTracer->label->text(), first.time().toString("hh:mm:ss.zzz") + "\nY:1234.00");
    QVERIFY(c.chart.hoverTracer->tracer->visible());
    c.chart.hoverAt(c.pixel(first.addSecs(-60)));
    QCOMPARE(c.chart.hoverTracer->label->text(), first.time().toString("hh:mm:ss.zzz") + "\nY:1234.00");
    // A value above the visible range is drawn at its top.
    c.chart.customPlot->yAxis->setRange(0, 1000);
    c.chart.hoverAt(c.pixel(first.addMSecs(250)));
    // The point found is 1234 while the axis now ends at 1000, so the tracer is held at 1000
    // instead of leaving the plot.
    QCOMPARE(c.chart.hoverTracer->tracer->position->value(), 1000.0);
}

void tst_XM_RIG_CustomPlot::markersShowTheirDistance_data()
{
    QTest::addColumn<bool>("redFirst");
    QTest::newRow("red left") << true;
    QTest::newRow("blue left") << false;
}

void tst_XM_RIG_CustomPlot::markersShowTheirDistance()
{
    QFETCH(bool, redFirst);
    Chart c;
    // The 120 samples then run from 09:59:01 to 10:01:00, so both marker positions lie within the
    // curve and the window.
    c.now = QDateTime(QDate(2026, 3, 14), QTime(9, 59, 0));
    c.chart.clock = [&c] { return c.now; };
    for (int i = 0; i < 120; ++i)
        c.sample(10 + i, 1000);
    const QDateTime ten(QDate(2026, 3, 14), QTime(10, 0));
    const double left = c.pixel(ten);
    const double right = c.pixel(ten.addSecs(60));
    c.chart.dragMarker(redFirst ? 1 : 2, left);
    c.chart.dragMarker(redFirst ? 2 : 1, right);
    // The distance has no sign: it reads one minute whichever marker is on the left.
    QCOMPARE(c.chart.deltaText->text(), QStringLiteral("00:01:00.000"));
    QCOMPARE(c.chart.marker1->x(), (redFirst ? left : right) - 5);
    // The 60th sample sits exactly at 10:00:00, yet the label names the one before it, 09:59:59.
    // The right marker at 10:01:00 likewise gives 10:00:59.
    QVERIFY(c.chart.tracer1->label->text().startsWith(redFirst ? "09:59:59.000" : "10:00:59.000"));
    QVERIFY(c.chart.tracer2->tracer->visible());
}

void tst_XM_RIG_CustomPlot::midnightKeepsTheOrder()
{
    Chart c;
    c.now = QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59, 900));
    c.chart.clock = [&c] { return c.now; };
    // Set directly, without advancing, so that the first key is exactly 23:59:59.900.
    c.chart.setCurrentValue(10);
    const QDateTime before = c.now;
    c.sample(20, 200);  // 00:00:00.100 of the next day
    const QList<double> keys = c.keys(0);
    QCOMPARE(keys.size(), 2);
    // Keys made from the time of day alone would fall from about 86399.9 to 0.1 here; with the
    // date in them they grow by 0.2.
    QVERIFY(keys.at(1) > keys.at(0));
    QCOMPARE(XM_RIG_CustomPlot::timeText(keys.at(1)), QStringLiteral("00:00:00.100"));
    QCOMPARE(c.chart.customPlot->xAxis->range().upper, keys.at(1));
    // Between the two, the tracer finds the point before midnight.
    c.chart.hoverAt(c.pixel(before.addMSecs(150)));
    QCOMPARE(c.chart.hoverTracer->label->text(), QStringLiteral("23:59:59.900\nY:10.00"));
}

void tst_XM_RIG_CustomPlot::liveFromTheZoneSimulator()
{
    RigZoneSim sim;
    QVERIFY(sim.listen());
    // The simulator counts channels from 1 and the device from 0, hence `channel - 1` in the calls
    // below.
    const int channel = 5;
    sim.setValue32(channel, 0, 1000);
    sim.setValue32(channel, 4, 3000);
    sim.startMovingCurrents(20, 7);

    O_OTcpClient client(nullptr, 25);
    XM_RIG_Device device;
    device.area = 0;
    XM_RIG_CustomPlot chart;
    chart.setSize(QSizeF(600, 300));
    connect(&device, &XM_RIG_Device::receive, &chart,
            [&chart, channel](int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values) {
                if (index == channel - 1)
                    chart.setData(values, is32, reg);
            });
    client.addDevice(&device);
    client.connectToHost(QStringLiteral("127.0.0.1"), sim.port());
    // The link must be up before getAllData() is called, since its requests go out over it.
    QVERIFY(TestSupport::waitFor([&] { return device.comAdminPlus != nullptr; }, waitMs));
    device.getAllData(channel - 1);

    // This chart runs on its own clocks, so the throttle works in real time and three points need
    // at least 60 ms.
    WAIT_VERIFY_WITHIN(chart.customPlot->graph(0)->dataCount() >= 3, waitMs);
    QCOMPARE(chart.staticWarning, 3000.0);
    const QList<double> first = [&] {
        QList<double> v;
        for (const QCPGraphData& d : *chart.customPlot->graph(0)->data())
            v << d.value;
        return v;
    }();
    QVERIFY2(first.last() > first.first(), "the simulator's current moves up");

    sim.setWorkMode(channel, 1);
    // Asks for the channel's blocks at once, so the new mode need not wait for the next turn of
    // the block polling.
    device.getAllData(channel - 1);
    WAIT_COMPARE_WITHIN(chart.title->text(), QStringLiteral("动态(mA)"), waitMs);
    // The change of mode emptied the curve, so a new point has to arrive before constBegin() may
    // be read.
    WAIT_VERIFY_WITHIN(chart.customPlot->graph(0)->dataCount() >= 1, waitMs);
    // The current started at 1000 μA, about 1 mA; a value still in μA would be far above 100.
    QVERIFY(chart.customPlot->graph(0)->data()->constBegin()->value < 100);  // now in mA
}

void tst_XM_RIG_CustomPlot::legendStripShowsTheCurves()
{
    XM_RIG_CustomPlotTop top;
    XM_RIG_CustomPlot chart;
    QCustomPlot* strip = top.customPlot;
    QVERIFY(strip->legend->visible());
    QCOMPARE(strip->legend->fillOrder(), QCPLayoutGrid::foColumnsFirst);
    // Both sides are cast because QCOMPARE needs equal types, and insetAlignment() returns a flag
    // set while Qt::AlignCenter is an enumerator.
    QCOMPARE(int(strip->axisRect()->insetLayout()->insetAlignment(0)), int(Qt::AlignCenter));
    QVERIFY(strip->axisRect()->axes().isEmpty());
    QCOMPARE(strip->graphCount(), 3);
    QCOMPARE(strip->legend->itemCount(), 3);
    // The same names and pens as every channel chart.
    for (int g = 0; g < 3; ++g) {
        QCOMPARE(strip->graph(g)->name(), chart.customPlot->graph(g)->name());
        QCOMPARE(strip->graph(g)->pen(), chart.customPlot->graph(g)->pen());
        QCOMPARE(strip->graph(g)->dataCount(), 0);
    }
    // The loop above merely compares strip and chart with each other. These two lines fix the
    // actual look, so a change made to both alike is noticed too.
    QCOMPARE(chart.customPlot->graph(1)->pen().style(), Qt::DashLine);
    QCOMPARE(chart.customPlot->graph(2)->pen().color(), QColor(139, 0, 0));
}

// QCustomPlot is a widget underneath: it needs a QApplication.
QT_BEGIN_NAMESPACE
QTEST_ADD_GPU_BLACKLIST_SUPPORT_DEFS
QT_END_NAMESPACE
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tst_XM_RIG_CustomPlot test;
    // qExec() returns the number of failed cases, which makes the exit code non-zero when
    // something fails.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_xm_rig_customplot.moc"
