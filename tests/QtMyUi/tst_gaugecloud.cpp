// The pan-tilt pad: its nine hit areas on 200 x 200, one press report per
// press with one repeat chain that the release stops, moves of the held
// mouse, releases with nothing pressed yet, the style colour sets and the
// pressed area drawn in the press colour.

#include "GaugeCloud.h"
#include "GaugePicture.h"
#include "KTry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QRegularExpression>

namespace {
// Builds the event and delivers it directly, so the pad has reacted by the time this returns,
// without an event loop. A move names no button of its own, just those held; a release names the
// left button with none held any more.
void send(QWidget& widget, QEvent::Type type, const QPoint& p, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, widget.mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The move comes first, as with a real mouse, so that the pad gets the pointer's place before the
// button goes down.
void press(QWidget& w, const QPoint& p)
{
    send(w, QEvent::MouseMove, p, Qt::NoButton);
    send(w, QEvent::MouseButtonPress, p, Qt::LeftButton);
}

void release(QWidget& w, const QPoint& p)
{
    send(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

// The repeat chain runs on QTimer children of the pad, so with no active child no repeat is under
// way.
bool anyTimerActive(QObject& gauge)
{
    for (QTimer* timer : gauge.findChildren<QTimer*>())
        if (timer->isActive())
            return true;
    return false;
}

QImage picture(QWidget& widget)
{
    return paintWidget(widget, widget.size(), Qt::transparent);
}

const QRegularExpression fontError(QStringLiteral("load fontawesome-webfont.ttf error"));

// Top-left corners of the direction squares (side 20) on 200 x 200.
const QPoint corners[8] = {{89, 151}, {46, 132}, {27, 89}, {46, 46}, {89, 27}, {132, 46}, {151, 89}, {132, 132}};
// The index is the position number the pad reports: 0 to 7 run clockwise from the bottom, 8 is the
// centre. The corners above follow the same order, and both must change together, since hitAreas
// matches them by index.
const QStringList names = {"底部", "左下角", "左侧", "左上角", "顶部", "右上角", "右侧", "右下角", "中间"};
}

class tst_GaugeCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hitAreas_data();
    void hitAreas();
    void pressRepeatsUntilRelease();
    void paintsEmitNothing();
    void heldMouseMovesToAnotherArea();
    void pressOutsideKeepsEarlierArea();
    void releaseBeforeAnyArea();
    void noRepeatWhenOff();
    void styleColourSets_data();
    void styleColourSets();
    void pressedAreaInPressColour();

private:
    std::unique_ptr<GaugeCloud> make();
};

void tst_GaugeCloud::initTestCase()
{
    // The program carries no icon font: the pad says so and falls back.
    QTest::ignoreMessage(QtDebugMsg, fontError);
    GaugeCloud first;
    QCOMPARE(first.font().family(), QFont().family());
}

// A pad logs the missing font while it is built, so the expectation must be registered before the
// construction, and again for the next pad: one registration covers one message. The coordinates
// in these tests assume the 200 x 200 size set here.
std::unique_ptr<GaugeCloud> tst_GaugeCloud::make()
{
    QTest::ignoreMessage(QtDebugMsg, fontError);
    auto gauge = std::make_unique<GaugeCloud>();
    gauge->resize(200, 200);
    return gauge;
}

void tst_GaugeCloud::hitAreas_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("position");
    // The squares include both edges: area 0 spans x 89 to 109 and y 151 to 171, so (109, 171)
    // hits, while (88, 161) and (99, 172), one pixel outside, hit nothing.
    for (int i = 0; i < 8; ++i) {
        const QPoint c = corners[i];
        QTest::addRow("%d top left", i) << c << i;
        QTest::addRow("%d top right", i) << c + QPoint(20, 0) << i;
        QTest::addRow("%d bottom left", i) << c + QPoint(0, 20) << i;
        QTest::addRow("%d bottom right", i) << c + QPoint(20, 20) << i;
        QTest::addRow("%d left of it", i) << c + QPoint(-1, 10) << -1;
        QTest::addRow("%d below it", i) << c + QPoint(10, 21) << -1;
    }
    // The centre is a circle around (99, 99), edge included. (129, 99) is 30 away and hits. (121,
    // 121) is off by just 22 each way, but the distance is about 31.1, so it misses.
    QTest::newRow("centre") << QPoint(99, 99) << 8;
    QTest::newRow("centre, 30 px right") << QPoint(129, 99) << 8;
    QTest::newRow("centre, 30 px up") << QPoint(99, 69) << 8;
    QTest::newRow("centre, 31 px left") << QPoint(68, 99) << -1;
    QTest::newRow("centre, diagonal beyond 30 px") << QPoint(121, 121) << -1;
    QTest::newRow("outside the pad") << QPoint(3, 3) << -1;
}

// A fresh pad per row matters: one that was pressed before keeps its area and would report it even
// on a release outside. No events are processed between press and release, so no repeat can raise
// the counts.
void tst_GaugeCloud::hitAreas()
{
    QFETCH(QPoint, point);
    QFETCH(int, position);
    const auto gauge = make();
    QSignalSpy pressed(gauge.get(), &GaugeCloud::mousePressed);
    QSignalSpy released(gauge.get(), &GaugeCloud::mouseReleased);
    press(*gauge, point);
    release(*gauge, point);
    if (position < 0) {
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
        return;
    }
    const QVariantList expected{position, names.at(position)};
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0), expected);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0), expected);
}

void tst_GaugeCloud::pressRepeatsUntilRelease()
{
    const auto gauge = make();
    QCOMPARE(gauge->getAutoRepeatDelay(), 500);
    QCOMPARE(gauge->getAutoRepeatInterval(), 200);
    // Shortened: repeats at delay + n x interval for n >= 1.
    const int delay = 60;
    // With these values the repeats are due at 85, 110 and 135 ms. The check further down sets
    // just a lower bound, for the first one 85 x 0.95 - 1 = 79.75 ms, so a slow machine does not
    // fail it.
    const int interval = 25;
    gauge->setAutoRepeatDelay(delay);
    gauge->setAutoRepeatInterval(interval);
    QElapsedTimer clock;
    QVector<qint64> at;
    QList<QVariantList> reports;
    connect(gauge.get(), &GaugeCloud::mousePressed, this, [&](int position, const QString& name) {
        at << clock.elapsed();
        reports << QVariantList{position, name};
    });
    QSignalSpy released(gauge.get(), &GaugeCloud::mouseReleased);
    // Started right before the press, because the first report arrives inside press() and already
    // reads this clock.
    clock.start();
    press(*gauge, QPoint(99, 37));
    QCOMPARE(reports.size(), 1);
    // Four reports are the press itself and three repeats.
    KTRY_VERIFY(reports.size() >= 4);
    release(*gauge, QPoint(99, 37));
    QVERIFY(!anyTimerActive(*gauge));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0), (QVariantList{4, names.at(4)}));
    for (const QVariantList& report : reports)
        QCOMPARE(report, (QVariantList{4, names.at(4)}));
    // Coarse timers may fire up to 5 % early; never a whole step.
    for (int n = 1; n < at.size(); ++n)
        QVERIFY2(at[n] >= (delay + n * interval) * 0.95 - 1,
                 qPrintable(QString("repeat %1 at %2 ms").arg(n).arg(at[n])));
    // Nothing may follow the release: repeats come only from the gauge's
    // timers, through the queue; with what it holds run, none may stand.
    const int count = reports.size();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY2(!anyTimerActive(*gauge), "a repeat timer was started after the release");
    QCOMPARE(reports.size(), count);
}

void tst_GaugeCloud::paintsEmitNothing()
{
    const auto gauge = make();
    QSignalSpy pressed(gauge.get(), &GaugeCloud::mousePressed);
    press(*gauge, QPoint(37, 99));
    QCOMPARE(pressed.count(), 1);
    QTimer* running = nullptr;
    for (QTimer* timer : gauge->findChildren<QTimer*>())
        if (timer->isActive())
            running = timer;
    QVERIFY(running);
    // A paint that restarted the timer would raise the remaining time again; it may only fall.
    const int remaining = running->remainingTime();
    // Repaints while held, as a host item paints late or often: no further
    // report and no further timer.
    for (int i = 0; i < 5; ++i)
        picture(*gauge);
    QCOMPARE(pressed.count(), 1);
    // Adding the booleans counts the running timers; a second chain started by a paint would make
    // it 2.
    int active = 0;
    for (QTimer* timer : gauge->findChildren<QTimer*>())
        active += timer->isActive();
    QCOMPARE(active, 1);
    QVERIFY(running->remainingTime() <= remaining);
    release(*gauge, QPoint(37, 99));
}

void tst_GaugeCloud::heldMouseMovesToAnotherArea()
{
    const auto gauge = make();
    gauge->setAutoRepeatDelay(20);
    gauge->setAutoRepeatInterval(20);
    QSignalSpy pressed(gauge.get(), &GaugeCloud::mousePressed);
    QSignalSpy released(gauge.get(), &GaugeCloud::mouseReleased);
    press(*gauge, QPoint(99, 37));
    // The held left button makes this a drag, not a hover: the pad reports area 6 at once, without
    // waiting for a repeat. From then on the repeats and the release speak for area 6, not for the
    // area first pressed.
    send(*gauge, QEvent::MouseMove, QPoint(161, 99), Qt::LeftButton);
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(pressed.at(1), (QVariantList{6, names.at(6)}));
    // A move within the same area says nothing more.
    send(*gauge, QEvent::MouseMove, QPoint(162, 100), Qt::LeftButton);
    QCOMPARE(pressed.count(), 2);
    KTRY_VERIFY(pressed.count() >= 3);
    QCOMPARE(pressed.last(), (QVariantList{6, names.at(6)}));
    release(*gauge, QPoint(162, 100));
    QCOMPARE(released.at(0), (QVariantList{6, names.at(6)}));
}

void tst_GaugeCloud::pressOutsideKeepsEarlierArea()
{
    const auto gauge = make();
    press(*gauge, QPoint(37, 99));
    release(*gauge, QPoint(37, 99));
    // The spies are attached after the first press and release, so they count the second pair
    // alone.
    QSignalSpy pressed(gauge.get(), &GaugeCloud::mousePressed);
    QSignalSpy released(gauge.get(), &GaugeCloud::mouseReleased);
    press(*gauge, QPoint(99, 8)); // on the ring above the top area
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!anyTimerActive(*gauge));
    release(*gauge, QPoint(99, 8));
    QCOMPARE(released.count(), 1);
    // Area 2 is left over from the first press. A press that hits nothing reports nothing, but it
    // does not clear the kept area either, and the release reports what is kept.
    QCOMPARE(released.at(0), (QVariantList{2, names.at(2)}));
}

void tst_GaugeCloud::releaseBeforeAnyArea()
{
    const auto gauge = make();
    QSignalSpy pressed(gauge.get(), &GaugeCloud::mousePressed);
    QSignalSpy released(gauge.get(), &GaugeCloud::mouseReleased);
    press(*gauge, QPoint(99, 8));
    // The paint between press and release shows that drawing does not pick an area by itself.
    picture(*gauge);
    release(*gauge, QPoint(99, 8));
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(released.count(), 0);
}

void tst_GaugeCloud::noRepeatWhenOff()
{
    const auto gauge = make();
    // Switched off before the press, which still gives its one report but may start no timer.
    gauge->setAutoRepeat(false);
    QSignalSpy pressed(gauge.get(), &GaugeCloud::mousePressed);
    press(*gauge, QPoint(99, 99));
    picture(*gauge);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0), (QVariantList{8, names.at(8)}));
    QVERIFY(!anyTimerActive(*gauge));
    release(*gauge, QPoint(99, 99));
}

void tst_GaugeCloud::styleColourSets_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("pressed");
    QTest::newRow("white") << int(GaugeCloud::CloudStyle_White) << QColor(150, 150, 150) << QColor(50, 50, 50);
    QTest::newRow("blue") << int(GaugeCloud::CloudStyle_Blue) << QColor(75, 165, 221) << QColor(67, 193, 251);
    QTest::newRow("purple") << int(GaugeCloud::CloudStyle_Purple) << QColor(146, 144, 198)
                            << QColor(160, 160, 198);
    // Here the text keeps the (1, 2, 3) that the test sets before the style, and the press colour
    // its default white.
    QTest::newRow("custom keeps the colours") << int(GaugeCloud::CloudStyle_Custom) << QColor(1, 2, 3)
                                              << QColor(255, 255, 255);
}

void tst_GaugeCloud::styleColourSets()
{
    QFETCH(int, style);
    QFETCH(QColor, text);
    QFETCH(QColor, pressed);
    const auto gauge = make();
    const QVariantList defaults = {gauge->getBaseColor(),  gauge->getBgColor(),    gauge->getArcColor(),
                                   gauge->getBorderColor(), gauge->getTextColor(), gauge->getEnterColor(),
                                   gauge->getPressColor()};
    QCOMPARE(defaults, (QVariantList{QColor(63, 67, 76), QColor(25, 31, 37), QColor(41, 45, 54),
                                     QColor(34, 163, 169), QColor(210, 210, 210), QColor(14, 153, 160),
                                     QColor(255, 255, 255)}));
    gauge->setTextColor(QColor(1, 2, 3));
    // The base colour stands for those that the styles in these rows leave alone: set by hand
    // before the style, it must survive it.
    gauge->setBaseColor(QColor(4, 5, 6));
    gauge->setCloudStyle(GaugeCloud::CloudStyle(style));
    QCOMPARE(gauge->getTextColor(), text);
    QCOMPARE(gauge->getPressColor(), pressed);
    QCOMPARE(gauge->getBaseColor(), QColor(4, 5, 6));
    // Black brings all seven back, those set by hand included.
    gauge->setCloudStyle(GaugeCloud::CloudStyle_Black);
    const QVariantList restored = {gauge->getBaseColor(),  gauge->getBgColor(),    gauge->getArcColor(),
                                   gauge->getBorderColor(), gauge->getTextColor(), gauge->getEnterColor(),
                                   gauge->getPressColor()};
    QCOMPARE(restored, defaults);
}

void tst_GaugeCloud::pressedAreaInPressColour()
{
    const auto gauge = make();
    // A full block glyph covers the middle of each glyph box.
    gauge->setCenterText(QStringLiteral("0x2588"));
    gauge->setIconText(QStringLiteral("2588"));
    gauge->setPressColor(QColor(255, 0, 0));
    const QPoint centre(100, 100);
    const QPoint top(100, 38); // the top glyph box's middle
    send(*gauge, QEvent::MouseMove, QPoint(99, 37), Qt::NoButton);
    QImage image = picture(*gauge);
    QCOMPARE(image.pixelColor(top), gauge->getEnterColor());
    QCOMPARE(image.pixelColor(centre), gauge->getTextColor());
    // Sent without the press helper, as the move above has already put the mouse on the top area.
    // The centre stays in the text colour throughout.
    send(*gauge, QEvent::MouseButtonPress, QPoint(99, 37), Qt::LeftButton);
    image = picture(*gauge);
    QCOMPARE(image.pixelColor(top), gauge->getPressColor());
    QCOMPARE(image.pixelColor(centre), gauge->getTextColor());
    release(*gauge, QPoint(99, 37));
    image = picture(*gauge);
    // The mouse is still over the area after the release, so it returns to the enter colour and
    // not to the text colour.
    QCOMPARE(image.pixelColor(top), gauge->getEnterColor());
    // The helper first moves the mouse to the centre, which takes the enter colour off the top
    // area.
    press(*gauge, QPoint(99, 99));
    image = picture(*gauge);
    QCOMPARE(image.pixelColor(centre), gauge->getPressColor());
    QCOMPARE(image.pixelColor(top), gauge->getTextColor());
    release(*gauge, QPoint(99, 99));
}

QTEST_MAIN(tst_GaugeCloud)
#include "tst_gaugecloud.moc"
