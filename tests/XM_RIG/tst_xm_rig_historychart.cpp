// The history chart: a channel's day as the recorder wrote it and the store
// read it back, the window of its last 240 s, a new day replacing the old,
// the record path shared with the live chart; and the header of the
// history chart window.

#include "KTry.h"
#include "RigTestSupport.h"
#include "XM_RIG_CustomPlotHistory.h"
#include "XM_RIG_HistoryCustomPlotWindow.h"
#include "O_OTextCenterAuto.h"

#include <QTest>
#include <qcustomplot.h>

#include <atomic>


namespace {

// The clock lambda handed to the store reads this value while the test sets it. It is atomic
// because the two can be in different threads.
std::atomic<qint64> nowMs{0};
const QDate day(2024, 5, 20);

// Builds the moment in local time. The clock lambda turns the milliseconds back with
// fromMSecsSinceEpoch, also in local time, so the store sees the same day and hour in whichever
// time zone the test runs.
void setNow(const QTime& time)
{
    nowMs = QDateTime(day, time).toMSecsSinceEpoch();
}

using Points = QList<QPointF>;

// Copies one curve as (seconds of the day, value). QCustomPlot keeps graph data sorted by key, so
// the result is in time order even when the samples were handed over in another order.
Points points(const XM_RIG_CustomPlotHistory& chart, int graph)
{
    Points result;
    for (const QCPGraphData& d : *chart.customPlot->graph(graph)->data())
        result << QPointF(d.key, d.value);
    return result;
}

// Builds a stored sample, whose time is in milliseconds since midnight. The chart plots seconds:
// 09:00 is stored as 32400000 and appears at key 32400.
XM_RIG_History::SaveData at(const QTime& time, qint32 flag, qint32 value)
{
    return XM_RIG_History::SaveData{time.msecsSinceStartOfDay(), flag, value};
}

} // namespace

// Qt Test runs the slots in the order declared here and calls a slot once for each row of the slot
// with the same name plus _data.
class tst_XM_RIG_HistoryChart : public QObject
{
    Q_OBJECT

private slots:
    void recordedDayIsPlotted();
    void setDate_data();
    void setDate();
    void chartWithoutAreaPaintsNothing_data();
    void chartWithoutAreaPaintsNothing();
    void recordPathFollowsTheLiveChartsRouting();
    void windowHeader_data();
    void windowHeader();
};

// The recorder writes the day, the store reads it back in its own thread
// and the chart takes what it reports, as the history window wires them.
void tst_XM_RIG_HistoryChart::recordedDayIsPlotted()
{
    RigTest::WorkingFolder folder;
    QVERIFY(folder.isValid());
    // Set before the store exists, because until then the clock lambda would answer with the
    // epoch.
    setNow(QTime(7, 59));
    RigTest::History history(
            new XM_RIG_History(nullptr, [] { return QDateTime::fromMSecsSinceEpoch(nowMs); }, 60000));
    RigTest::call(history.get(), [&] {
        setNow(QTime(8, 0, 0));
        history->save(3, 6, 0, 1500);
        setNow(QTime(8, 0, 0, 700));
        // Flag 4 between two samples of flag 0: this one must not appear in the first curve, which
        // is why two points are expected below and not three.
        history->save(3, 6, 4, 2000);
        setNow(QTime(8, 0, 1, 500));
        history->save(3, 6, 0, 1600);
        history->timeSave();
    });

    XM_RIG_CustomPlotHistory chart;
    chart.setSize(QSizeF(600, 300));
    // With the chart as context object the lambda runs in the chart's thread, so the plot is not
    // touched from the store's. The chart is also destroyed before the history, which ends the
    // connection.
    connect(history.get(), &XM_RIG_History::readedFile, &chart,
            [&chart](const QString&, int area, int channel, const XM_RIG_History::SaveList& samples) {
                if (area == 3 && channel == 6)
                    chart.setDate(samples);
            });
    RigTest::call(history.get(), [&] { history->readFile(XM_RIG_History::dayName(day), 3, 6, true); });
    // The read is answered later through the event loop, so the count is polled. Once both points
    // are there the rest can be compared directly.
    KTRY_COMPARE(chart.customPlot->graph(0)->dataCount(), 2);
    QCOMPARE(points(chart, 0), (Points{{28800, 1500}, {28801.5, 1600}}));
    // The window ends at the last point and is 240 s wide: 28801.5 - 240 = 28561.5.
    QCOMPARE(chart.customPlot->xAxis->range().lower, 28561.5);
    QCOMPARE(chart.customPlot->xAxis->range().upper, 28801.5);
    QVERIFY(chart.customPlot->yAxis->range().contains(1500));
    QVERIFY(chart.customPlot->yAxis->range().contains(1600));
    QVERIFY(points(chart, 1).isEmpty());
    QVERIFY(points(chart, 2).isEmpty());
}

void tst_XM_RIG_HistoryChart::setDate_data()
{
    using List = XM_RIG_History::SaveList;
    QTest::addColumn<bool>("dynamic");
    QTest::addColumn<List>("second");
    QTest::addColumn<Points>("plotted");
    QTest::addColumn<double>("rangeEnd");
    // 32405 s, the time of the last sample that setDate() plots before the row's own list. Rows
    // that must leave the window alone expect this end.
    const double firstEnd = 9 * 3600 + 5;
    QTest::newRow("a new day replaces the old")
            << false << List{at(QTime(11, 0), 0, 7), at(QTime(11, 0, 2), 0, 8)}
            << Points{{39600, 7}, {39602, 8}} << 39602.0;
    // The curve is sorted by time, but the window ends at the record that comes last in the list:
    // 11:00, or 39600 s. The 12:00 point at 43200 is plotted outside the visible range.
    QTest::newRow("the last record decides the window, not the latest")
            << false << List{at(QTime(12, 0), 0, 7), at(QTime(11, 0), 0, 8)}
            << Points{{39600, 8}, {43200, 7}} << 39600.0;
    // Live values are divided by 1000 in dynamic mode, stored ones are not: 4500 stays 4500 and
    // does not become 4.5.
    QTest::newRow("dynamic mode plots stored values undivided")
            << true << List{at(QTime(10, 0), 0, 4500)} << Points{{36000, 4500}} << 36000.0;
    // Flags 4 and 15 add nothing to the first curve. The old day's points still have to go, while
    // the axis stays where they left it.
    QTest::newRow("no present current: empty, window kept")
            << false << List{at(QTime(10, 0), 4, 5), at(QTime(10, 0, 1), 15, 1)} << Points{} << firstEnd;
    QTest::newRow("empty list: empty, window kept") << false << List{} << Points{} << firstEnd;
    // The point is plotted at key 0, yet an end of 0 does not move the axis, so the first day's
    // window remains.
    QTest::newRow("a point at midnight moves no window") << false << List{at(QTime(0, 0), 0, 3)}
                                                         << Points{{0, 3}} << firstEnd;
}

// Plots a first day, switches the mode if the row asks for it, then hands over the row's list.
// What is left of the first day, in points or in range, shows in the comparisons.
void tst_XM_RIG_HistoryChart::setDate()
{
    QFETCH(bool, dynamic);
    QFETCH(XM_RIG_History::SaveList, second);
    QFETCH(Points, plotted);
    QFETCH(double, rangeEnd);
    XM_RIG_CustomPlotHistory chart;
    chart.setSize(QSizeF(600, 300));
    chart.setDate({at(QTime(9, 0), 0, 100), at(QTime(9, 0, 5), 0, 200)});
    if (dynamic) {
        std::unique_ptr<XM_RIG_Device::AllSender> r(XM_RIG_Device::newAllSender());
        r->uint16Values[0] = 1;
        // With false the call takes over the work mode without plotting a sample. The title check
        // proves that the row really runs in dynamic mode.
        chart.setData(r.get(), false, -1);
        QCOMPARE(chart.title->text(), QStringLiteral("动态(mA)"));
    }
    chart.setDate(second);
    QCOMPARE(points(chart, 0), plotted);
    QCOMPARE(chart.customPlot->xAxis->range().upper, rangeEnd);
    QCOMPARE(chart.customPlot->xAxis->range().size(), 240.0);
}

// Qt's warnings about painters, from the test's own thread.
QStringList painterWarnings;
// A message handler is a plain function pointer and cannot capture, hence the list at file level.
// Other messages are dropped while it is installed.
void keepPainterWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QPainter")))
        painterWarnings.append(text);
}

// Either side being zero leaves no area to paint on, whichever of the two the layout sets first.
void tst_XM_RIG_HistoryChart::chartWithoutAreaPaintsNothing_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("width before height") << QSizeF(600, 0);
    QTest::newRow("height before width") << QSizeF(0, 300);
}

// The history window fills its charts before its layout has given them
// their height: each replot painted on null pixmaps.
void tst_XM_RIG_HistoryChart::chartWithoutAreaPaintsNothing()
{
    QFETCH(QSizeF, size);
    painterWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepPainterWarnings);
    XM_RIG_CustomPlotHistory chart;
    chart.setSize(size);
    // What the chart queued for itself runs before the window's layout.
    QCoreApplication::processEvents();
    chart.setDate({at(QTime(9, 0), 0, 100), at(QTime(9, 0, 5), 0, 200)});
    chart.setValue(300, 300, 400);
    // Restored before the first comparison, because a failing QCOMPARE returns from the function
    // and would leave the handler installed for the tests that follow.
    qInstallMessageHandler(previous);
    QCOMPARE(painterWarnings, QStringList());
    // Two points from the day and one from setValue: data is kept even while nothing can be
    // painted.
    QCOMPARE(points(chart, 0).size(), 3);
}

// Every sample reaches all three curves at the time of day, in mA once the
// work mode is dynamic; the clutch mode counts as dynamic.
void tst_XM_RIG_HistoryChart::recordPathFollowsTheLiveChartsRouting()
{
    XM_RIG_CustomPlotHistory chart;
    chart.setSize(QSizeF(600, 300));
    QTime now(10, 0);
    // The lambda refers to the local time, so changing it moves the key of the next sample without
    // waiting.
    chart.clock = [&now] { return now; };
    std::unique_ptr<XM_RIG_Device::AllSender> r(XM_RIG_Device::newAllSender());
    r->uint32Values[0] = 1500;
    r->uint32Values[1] = 1800;
    r->uint32Values[4] = 2000;
    r->uint32Values[6] = 9000;
    chart.setData(r.get(), true, -1);
    now = now.addMSecs(5);  // no throttle on this path
    r->uint32Values[0] = 1900;
    chart.setData(r.get(), true, 0);
    QCOMPARE(points(chart, 0), (Points{{36000, 1500}, {36000.005, 1900}}));
    // With index -1 the second curve shows slot 1's 1800. With index 0 it shows 1900, the value
    // now in slot 0.
    QCOMPARE(points(chart, 1), (Points{{36000, 1800}, {36000.005, 1900}}));
    QCOMPARE(points(chart, 2), (Points{{36000, 2000}, {36000.005, 2000}}));
    QCOMPARE(chart.customPlot->xAxis->range().upper, 36000.005);

    r->uint16Values[0] = 2;
    // The switch to dynamic empties the curves, so values from before it do not share an axis with
    // the divided ones. No sample is added, since the record argument is false.
    chart.setData(r.get(), false, 0);
    QCOMPARE(chart.title->text(), QStringLiteral("动态(mA)"));
    QVERIFY(points(chart, 0).isEmpty());
    chart.setData(r.get(), true, 0);
    QCOMPARE(points(chart, 0), (Points{{36000.005, 1.9}}));
    // In dynamic mode the third curve comes from slot 6, 9000 / 1000 = 9.0. Before the switch it
    // showed slot 4's 2000.
    QCOMPARE(points(chart, 2), (Points{{36000.005, 9.0}}));
    r->uint16Values[0] = 0;
    chart.setData(r.get(), false, 1);  // only index 0 or -1 carries the mode
    QCOMPARE(chart.title->text(), QStringLiteral("动态(mA)"));
}

// Zone and channel are counted from 0 in the code and from 1 in the header, so 15 is shown as 16.
void tst_XM_RIG_HistoryChart::windowHeader_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("zoneText");
    QTest::addColumn<QString>("channelText");
    QTest::newRow("first zone, fifth channel") << 0 << 4 << "1区" << "5路";
    QTest::newRow("last zone, last channel") << 15 << 15 << "16区" << "16路";
}

void tst_XM_RIG_HistoryChart::windowHeader()
{
    QFETCH(int, zone);
    QFETCH(int, channel);
    QFETCH(QString, zoneText);
    QFETCH(QString, channelText);
    // The path is the same for both rows. The second row expects 16 and 16 beside a path that says
    // 1 and 5, so the header texts must come from the numbers.
    XM_RIG_HistoryCustomPlotWindow window(nullptr, QStringLiteral("history/2024-05-20/1区/5路.dat"), zone, channel);
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.fileText->text(), QStringLiteral("history/2024-05-20/1区/5路.dat"));
    QCOMPARE(window.zoneText->text(), zoneText);
    QCOMPARE(window.channelText->text(), channelText);
    // Three equal names over the left half of a 35 px header.
    KTRY_COMPARE(window.channelText->width(), 150.0);
    QCOMPARE(window.channelText->height(), 35.0);
    // Half of 900 px is 450, a third of that is 150, so the third name starts at 2 * 150 = 300.
    QCOMPARE(window.channelText->mapToScene(QPointF()).x(), 300.0);
}

QTEST_MAIN(tst_XM_RIG_HistoryChart)
#include "tst_xm_rig_historychart.moc"
