// The speed-test root: the stream decoder, the plot item's beat and trim,
// and the root fed over a paced pseudo-terminal at 921600 baud.
#include <QDateTime>
#include <QTest>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <QQuickWindow>
#include <QtQuick/private/qquicktext_p.h>
#include <qcustomplot.h>

#include "Application.h"
#include "KTry.h"
#include "O_OCustomPlotSpeedTest.h"
#include "ProgressWait.h"
#include "PtyPair.h"
#include "SpeedStreamFeeder.h"
#include "SpeedTestStream.h"
#include "StartOptions.h"
#include "WaitLimit.h"

#include <algorithm>
#include <atomic>
#include <memory>

using Chunks = QList<QByteArray>;
using Values = QList<double>;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QVector<double> keysOf(O_OCustomPlotSpeedTest& plot)
{
    QVector<double> keys;
    for (auto it = plot.customPlot->graph(0)->data()->constBegin(); it != plot.customPlot->graph(0)->data()->constEnd();
         ++it)
        keys << it->key;
    return keys;
}

void fill(O_OCustomPlotSpeedTest& plot, const QVector<double>& keys)
{
    plot.addValues(keys, QVector<double>(keys.size(), 1.0));
}

QVector<double> ramp(int count, double first = 0)
{
    QVector<double> keys;
    for (int i = 0; i < count; ++i)
        keys << first + i;
    return keys;
}

// The root as the command line starts it, on the given port, opened at once.
struct SpeedTestRoot
{
    explicit SpeedTestRoot(const QString& port)
    {
        Application::setTestPort(port, 0);
        window.reset(qobject_cast<QQuickWindow*>(findAppRoot(QStringLiteral("speedtest"))->start(QStringList())));
        if (!window)
            return;
        plot = window->contentItem()->findChild<O_OCustomPlotSpeedTest*>();
        status = window->contentItem()->findChild<QQuickText*>();
    }
    std::unique_ptr<QQuickWindow> window;
    O_OCustomPlotSpeedTest* plot = nullptr;
    QQuickText* status = nullptr;
};

// The reader has said whether it opened the port: the status line leaves
// "Opening" in the same step.
bool waitForOpening(const SpeedTestRoot& root, const QString& port)
{
    const QString opening = QStringLiteral("Opening %1").arg(port);
    return QTest::qWaitFor([&] { return root.status->text() != opening; }, TestSupport::hangLimitMs);
}

// The status line's clock: it moves only when a test moves it, so no line
// gains "no data for" while a slow machine runs a test.
qint64 fakeNowMs = 0;

} // namespace

class tst_SpeedTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Application::setTestClock([] { return fakeNowMs; });
        // The status line is waited for at each of its redraws.
        Application::setTestStatusInterval(100);
    }
    void decodesFrames_data();
    void decodesFrames();
    void keysCountFramesFromTheStart();
    void trimsAboveTheLimit_data();
    void trimsAboveTheLimit();
    void eachItemTrimsItsOwnGraph();
    void rangeFollowsTheNewestPoint_data();
    void rangeFollowsTheNewestPoint();
    void rootPlotsThePacedStream_data();
    void rootPlotsThePacedStream();
    void userTakesAndHandsBackTheAxis();
    void silentStreamIsSaid();
    void readerWaitsForItsStart();
};

void tst_SpeedTest::decodesFrames_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("pending");

    QTest::newRow("one frame") << Chunks{hex("ffff000001f4")} << Values{5.00} << 0;
    QTest::newRow("two frames in one read") << Chunks{hex("ffff000001f4ffff00002710")} << Values{5.00, 100.00} << 0;
    QTest::newRow("bytes before the first sync are lost") << Chunks{hex("1234ffff000001f4")} << Values{5.00} << 0;
    QTest::newRow("five bytes wait for the sixth") << Chunks{hex("ffff000001"), hex("f4")} << Values{5.00} << 0;
    QTest::newRow("five bytes alone stay") << Chunks{hex("ffff000001")} << Values{} << 5;
    QTest::newRow("a frame split over three reads")
        << Chunks{hex("ff"), hex("ff0000"), hex("01f4ff")} << Values{5.00} << 1;
    QTest::newRow("six bytes without sync wait") << Chunks{hex("00ffff000001")} << Values{} << 5;
    QTest::newRow("largest value") << Chunks{hex("ffff0000ffff")} << Values{655.35} << 0;
    // Frames 0 to 3 with one byte lost: only the damaged frame goes, every
    // later one keeps its place (one sync at the start would misalign all).
    QTest::newRow("lost first byte of a frame")
        << Chunks{SpeedStreamFeeder::frames(0, 4, {6})} << Values{0.00, 0.74, 1.11} << 0;
    QTest::newRow("lost value byte of a frame")
        << Chunks{SpeedStreamFeeder::frames(0, 4, {11})} << Values{0.00, 0.74, 1.11} << 0;
    QTest::newRow("two bytes lost from one frame")
        << Chunks{SpeedStreamFeeder::frames(0, 4, {8, 9})} << Values{0.00, 0.74, 1.11} << 0;
    QTest::newRow("a value byte FF before the next frame")
        << Chunks{hex("ffff000012ffffff00001388")} << Values{48.63, 50.00} << 0;
    QTest::newRow("lost middle byte, then split reads")
        << Chunks{SpeedStreamFeeder::frames(0, 4, {8}).left(9), SpeedStreamFeeder::frames(0, 4, {8}).mid(9)}
        << Values{0.00, 0.74, 1.11} << 0;
}

void tst_SpeedTest::decodesFrames()
{
    QFETCH(Chunks, chunks);
    QFETCH(Values, values);
    QFETCH(int, pending);
    SpeedTestFrames frames;
    frames.setStart(1000.0);
    QVector<double> keys;
    QVector<double> got;
    for (const QByteArray& chunk : chunks)
        frames.feed(chunk, &keys, &got);
    QCOMPARE(got.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(qFuzzyCompare(got.at(i), values.at(i)), qPrintable(QString::number(got.at(i))));
    QCOMPARE(frames.pending().size(), pending);
    QCOMPARE(frames.count(), qint64(values.size()));
}

// x = start + count × 65 µs, counted over every read of the stream.
void tst_SpeedTest::keysCountFramesFromTheStart()
{
    SpeedTestFrames frames;
    QVector<double> keys;
    QVector<double> values;
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    frames.feed(hex("ffff000001f4ffff0000"), &keys, &values);
    const double after = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    QVERIFY(frames.started());
    QVERIFY(frames.start() >= before && frames.start() <= after);
    frames.feed(hex("2710ffff00000001"), &keys, &values);
    QCOMPARE(keys.size(), 3);
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY2(qAbs(keys.at(i) - (frames.start() + i * 65e-6)) < 1e-7, qPrintable(QString::number(i)));
    // A second stream starts its own clock and count.
    SpeedTestFrames second;
    second.setStart(5.0);
    QVector<double> secondKeys;
    second.feed(hex("ffff00000001"), &secondKeys, &values);
    QCOMPARE(secondKeys, QVector<double>{5.0});
}

void tst_SpeedTest::trimsAboveTheLimit_data()
{
    QTest::addColumn<QVector<double>>("keys");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("left");
    QTest::addColumn<double>("firstKey");

    QTest::newRow("empty graph") << QVector<double>{} << 100 << 0 << -1.0;
    QTest::newRow("exactly the limit") << ramp(100) << 100 << 100 << 0.0;
    QTest::newRow("one above drops the oldest tenth") << ramp(101) << 100 << 91 << 10.0;
    QVector<double> shared = ramp(101);
    for (int i = 8; i < 14; ++i)
        shared[i] = 8; // points 8 to 13 share the key of point 10
    QTest::newRow("points sharing point k's key stay") << shared << 100 << 93 << 8.0;
    QTest::newRow("the real limit is ten million")
        << ramp(10) << int(O_OCustomPlotSpeedTest::defaultPointLimit) << 10 << 0.0;
}

void tst_SpeedTest::trimsAboveTheLimit()
{
    QFETCH(QVector<double>, keys);
    QFETCH(int, limit);
    QFETCH(int, left);
    QFETCH(double, firstKey);
    O_OCustomPlotSpeedTest plot;
    plot.setSize(QSizeF(400, 300));
    QCOMPARE(plot.pointLimit(), int(O_OCustomPlotSpeedTest::defaultPointLimit));
    plot.setPointLimit(limit);
    fill(plot, keys);
    QSignalSpy replots(plot.customPlot, &QCustomPlot::afterReplot);
    plot.tick();
    QCOMPARE(plot.pointCount(), left);
    if (left > 0)
        QCOMPARE(keysOf(plot).first(), firstKey);
    // Every beat redraws, trimmed or not.
    QCOMPARE(replots.count(), 1);
    // The beat runs by itself.
    QCOMPARE(plot.replotTimer()->interval(), 100);
    QVERIFY(plot.replotTimer()->isActive());
    KTRY_VERIFY_WITH_TIMEOUT(replots.count() >= 2, TestSupport::hangLimitMs);
}

// Two speed-test windows: the older one's graph is trimmed by its own beat.
void tst_SpeedTest::eachItemTrimsItsOwnGraph()
{
    O_OCustomPlotSpeedTest first;
    first.setPointLimit(10);
    fill(first, ramp(20));
    O_OCustomPlotSpeedTest newest;
    newest.setPointLimit(10);
    fill(newest, ramp(5));
    first.tick();
    QCOMPARE(first.pointCount(), 18);
    QCOMPARE(newest.pointCount(), 5);
}

void tst_SpeedTest::rangeFollowsTheNewestPoint_data()
{
    QTest::addColumn<bool>("batched");
    QTest::newRow("one point per call") << false;
    QTest::newRow("one batch per read") << true;
}

// The axis shows the newest ten seconds, however long the stream; once the
// user has taken it, it stays until it is handed back.
void tst_SpeedTest::rangeFollowsTheNewestPoint()
{
    QFETCH(bool, batched);
    // Before any frame the axis ends now, as the stream's keys will.
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    O_OCustomPlotSpeedTest plot;
    const double after = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const QCPRange empty = plot.customPlot->xAxis->range();
    QVERIFY2(empty.upper >= before && empty.upper <= after, qPrintable(QString::number(empty.upper, 'f', 3)));
    QCOMPARE(empty.size(), O_OCustomPlotSpeedTest::shownSeconds);
    const QVector<double> keys = ramp(101, 1000);
    if (batched) {
        plot.addValues(keys.mid(0, 60), QVector<double>(60, 1.0));
        plot.addValues(keys.mid(60), QVector<double>(41, 1.0));
    } else {
        for (double key : keys)
            plot.setValue(key, 1.0);
    }
    QCOMPARE(plot.customPlot->xAxis->range().upper, 1100.0);
    QCOMPARE(plot.customPlot->xAxis->range().lower, 1090.0);
    QCOMPARE(plot.pointCount(), 101);
    QCOMPARE(plot.received(), qint64(101));

    QSignalSpy changes(&plot, &O_OCustomPlotSpeedTest::followingChanged);
    plot.setFollowing(false);
    fill(plot, ramp(50, 1101));
    QCOMPARE(plot.customPlot->xAxis->range().upper, 1100.0);
    plot.setFollowing(true);
    QCOMPARE(plot.customPlot->xAxis->range().upper, 1150.0);
    QCOMPARE(changes.count(), 2);
}

void tst_SpeedTest::rootPlotsThePacedStream_data()
{
    QTest::addColumn<QSet<int>>("dropped");
    QTest::addColumn<int>("lost");
    QTest::newRow("clean line") << QSet<int>{} << 0;
    QTest::newRow("two bytes lost far apart") << QSet<int>{6 * 100 + 3, 6 * 2000} << 2;
}

// The root as the command line starts it, its port a paced pty at 921600
// baud: every frame that arrived whole is plotted, in order.
void tst_SpeedTest::rootPlotsThePacedStream()
{
    QFETCH(QSet<int>, dropped);
    QFETCH(int, lost);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    pty.setPacing(true);
    Application::setTestPort(pty.pathA(), 0);
    const AppRoot* root = findAppRoot(QStringLiteral("speedtest"));
    QVERIFY(root);
    std::unique_ptr<QObject> window(root->start(QStringList()));
    auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
    QVERIFY(quickWindow);
    QCOMPARE(quickWindow->size(), QSize(1280, 720));
    auto* plot = quickWindow->contentItem()->findChild<O_OCustomPlotSpeedTest*>();
    QVERIFY(plot);
    // The status line over the chart, the chart below it.
    QCOMPARE(plot->width(), 1280.0);
    QVERIFY(plot->y() > 0);
    QCOMPARE(plot->y() + plot->height(), 720.0);
    QQuickText* status = nullptr;
    for (QQuickItem* item : quickWindow->contentItem()->childItems()) {
        if (auto* text = qobject_cast<QQuickText*>(item))
            status = text;
    }
    QVERIFY(status);
    // The reader sets the line to 921600 once it has opened it.
    KTRY_COMPARE_WITH_TIMEOUT(pty.baudRate(0), SpeedStreamFeeder::baudRate, TestSupport::hangLimitMs);

    SpeedStreamFeeder feeder;
    QVERIFY2(feeder.open(pty.pathB()), qPrintable(feeder.errorString()));
    const int frames = 3000;
    feeder.send(frames, dropped);
    const int expected = frames - lost;
    QVERIFY2(TestSupport::waitProgressing(
                 [&] { return plot->pointCount() >= expected; }, [&] { return pty.bytesBtoA(); }, 5000),
        qPrintable(QStringLiteral("%1 of %2 points").arg(plot->pointCount()).arg(expected)));
    // Nothing more comes.
    KTRY_COMPARE_WITH_TIMEOUT(pty.bytesBtoA(), qint64(frames * 6 - dropped.size()), TestSupport::hangLimitMs);
    QCOMPARE(plot->pointCount(), expected);
    // The screen names the port and counts what came.
    KTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("%1: %2 frames received").arg(pty.pathA()).arg(expected),
        TestSupport::hangLimitMs);
    const QVector<double> keys = keysOf(*plot);
    QCOMPARE(plot->customPlot->xAxis->range().upper, keys.last());
    const double start = keys.first();
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(qAbs(keys.at(i) - (start + i * 65e-6)) < 1e-6);
    QVector<double> values;
    for (auto it = plot->customPlot->graph(0)->data()->constBegin();
         it != plot->customPlot->graph(0)->data()->constEnd(); ++it)
        values << it->value;
    int v = 0;
    for (int i = 0; i < frames; ++i) {
        if (std::any_of(dropped.cbegin(), dropped.cend(), [i](int at) { return at / 6 == i; }))
            continue;
        QCOMPARE(values.at(v++), SpeedStreamFeeder::valueOf(i) / 100.0);
    }
}

// A press on the chart (the start of a drag) takes the axis from the stream;
// the status line says how to give it back, and a double-click does.
void tst_SpeedTest::userTakesAndHandsBackTheAxis()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    SpeedTestRoot root(pty.pathA());
    QVERIFY(root.window && root.plot && root.status);
    QQuickWindow* quickWindow = root.window.get();
    O_OCustomPlotSpeedTest* plot = root.plot;
    QQuickText* status = root.status;
    QVERIFY(QTest::qWaitForWindowExposed(quickWindow));
    QVERIFY(waitForOpening(root, pty.pathA()));
    QVERIFY2(status->text().startsWith(pty.pathA() + QStringLiteral(": 0 frames")), qPrintable(status->text()));
    const QPoint inChart = plot->mapToScene(QPointF(plot->width() / 2, plot->height() / 2)).toPoint();
    QTest::mousePress(quickWindow, Qt::LeftButton, Qt::NoModifier, inChart);
    QTest::mouseRelease(quickWindow, Qt::LeftButton, Qt::NoModifier, inChart);
    QVERIFY(!plot->following());
    QVERIFY2(status->text().endsWith(QStringLiteral("double-click the chart to follow the newest data")),
             qPrintable(status->text()));
    QTest::mouseDClick(quickWindow, Qt::LeftButton, Qt::NoModifier, inChart);
    QVERIFY(plot->following());
    QVERIFY(!status->text().contains(QStringLiteral("double-click")));
}

// A stream that stops is said to have stopped, with how long ago; the
// count that moves again takes the words away.
void tst_SpeedTest::silentStreamIsSaid()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    SpeedTestRoot root(pty.pathA());
    QVERIFY(root.window && root.plot && root.status);
    QQuickText* status = root.status;
    const QString none = QStringLiteral("%1: 0 frames received").arg(pty.pathA());
    QCOMPARE(status->text(), QStringLiteral("Opening %1").arg(pty.pathA()));
    // The reader opens the port in its own thread after a queued start; the
    // line leaves "Opening" when the reader says it has opened it.
    QVERIFY(waitForOpening(root, pty.pathA()));
    QCOMPARE(status->text(), none);
    // Nothing since the opening; the line is redrawn on its own timer.
    fakeNowMs += 2500;
    KTRY_COMPARE_WITH_TIMEOUT(status->text(), none + QStringLiteral(" - no data for 2 s"), TestSupport::hangLimitMs);

    KTRY_COMPARE_WITH_TIMEOUT(pty.baudRate(0), SpeedStreamFeeder::baudRate, TestSupport::hangLimitMs);
    SpeedStreamFeeder feeder;
    QVERIFY2(feeder.open(pty.pathB()), qPrintable(feeder.errorString()));
    feeder.send(10);
    const QString ten = QStringLiteral("%1: 10 frames received").arg(pty.pathA());
    KTRY_COMPARE_WITH_TIMEOUT(status->text(), ten, TestSupport::hangLimitMs);
    // Counted from the last frame, not from the opening (that would be 9 s).
    fakeNowMs += 7000;
    KTRY_COMPARE_WITH_TIMEOUT(status->text(), ten + QStringLiteral(" - no data for 7 s"), TestSupport::hangLimitMs);
}

// The window connects to its reader after making the link. A reader that
// opened its port as soon as the link was made said so, on a busy machine,
// before anyone listened, and the status line read "Opening" for good while
// the chart filled. The reader waits for start().
void tst_SpeedTest::readerWaitsForItsStart()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    SpeedTestLink link(pty.pathA(), 0);
    // However long a loaded machine keeps the window from connecting, a
    // reader that went ahead has opened once its thread has run the call it
    // was given and the timer that call set.
    SpeedTestReader* reader = link.reader();
    if (reader->thread()->isRunning()) {
        std::atomic<bool> ranAhead{false};
        QMetaObject::invokeMethod(
                reader, [reader, &ranAhead] { QTimer::singleShot(0, reader, [&ranAhead] { ranAhead = true; }); },
                Qt::BlockingQueuedConnection);
        QVERIFY(QTest::qWaitFor([&ranAhead] { return ranAhead.load(); }, TestSupport::hangLimitMs));
    }
    QList<bool> opened;
    connect(link.reader(), &SpeedTestReader::opened, this, [&opened](bool ok) { opened << ok; });
    link.start();
    KTRY_COMPARE_WITH_TIMEOUT(opened, QList<bool>{true}, TestSupport::hangLimitMs);
}

QTEST_MAIN(tst_SpeedTest)
#include "tst_speedtest.moc"
