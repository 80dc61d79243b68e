// The range gauge's sub-range rules and both of its styles, and the round
// gauge's fill that replays from the start at every change.

#include "GaugeRange.h"
#include "GaugePicture.h"
#include "GaugeRound.h"

#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <cmath>

namespace {
// The ground is transparent, so a pixel that nothing painted keeps alpha 0. The circle-style test
// reads that as "no arc here", and closerTo refuses pixels of half opacity or less.
QImage picture(QWidget& gauge, int side)
{
    return paintWidget(gauge, QSize(side, side), Qt::transparent);
}

// The pixel at radius r of the square gauge's picture, turned clockwise by
// degrees from straight down.
QColor at(const QImage& image, double degrees, double r)
{
    // Radii are given in the gauge's logical 200 x 200 square, so width / 200.0 is the number of
    // pixels per unit. In a 400-pixel picture that is 2, and a radius of 92.5 lies 185 pixels from
    // the centre.
    return image.pixelColor(radial(QPointF(image.width() / 2, image.height() / 2), image.width() / 200.0, r, degrees));
}

// Sums the three channel differences, 0 to 765. The default colours of the range gauge, (24, 189,
// 155) and (70, 70, 70), lie 46 + 119 + 85 = 250 apart. Alpha is left out, so opacity has to be
// checked separately.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A nearest-colour test instead of equality, since antialiased edges blend a tick with its
// surroundings. A tie counts as not closer, so swapping near and far cannot make both answers
// true.
bool closerTo(const QColor& pixel, const QColor& near, const QColor& far)
{
    return pixel.alpha() > 128 && distance(pixel, near) < distance(pixel, far);
}

int linesIn(const GaugeRecorder& recorder, const QColor& color)
{
    int n = 0;
    for (const auto& line : recorder.lines)
        n += line.color == color;
    return n;
}

// Calls the timer's slot directly, so the fill ends without waiting 10 ms per step. The bound of
// 200 leaves room for the 100 ticks of a full ring and turns a fill that does not end into a
// failed check. The QVERIFY leaves only this helper; the calling test runs on.
void settle(GaugeRound& gauge)
{
    auto timer = gauge.findChild<QTimer*>();
    for (int i = 0; i < 200 && timer->isActive(); ++i)
        QMetaObject::invokeMethod(&gauge, "updateValue", Qt::DirectConnection);
    QVERIFY(!timer->isActive());
}
}

class tst_GaugeRange : public QObject
{
    Q_OBJECT

private slots:
    void subRangeRules_data();
    void subRangeRules();
    void lineStyleLightsTheSubRange_data();
    void lineStyleLightsTheSubRange();
    void circleStyleArcAndHandles();
    void rangeTextsAndValueSize();
    void roundFillReplays();
    void roundRangeReplaysOrMovesValue_data();
    void roundRangeReplaysOrMovesValue();
    void roundAngleIsStoredAsDouble();
};

// Each row acts on a fresh gauge, whose state is {0, 100, 40, 60, 50}. A row that lists those
// numbers again with 0 signals therefore describes a refused call. Calls with one argument ignore
// b.
void tst_GaugeRange::subRangeRules_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // min, max, left, right, value after the call, and the signals it sent.
    QTest::addColumn<QVector<int>>("after");
    QTest::addColumn<int>("signalCount");

    QTest::newRow("reversed pair ignored") << "leftRight" << 70 << 30 << QVector<int>{0, 100, 40, 60, 50} << 0;
    QTest::newRow("pair accepted") << "leftRight" << 30 << 70 << QVector<int>{0, 100, 30, 70, 50} << 1;
    // The pair setter does not compare with what is stored: 40 and 60 are already set, and the
    // signal still goes out once.
    QTest::newRow("same pair emits again") << "leftRight" << 40 << 60 << QVector<int>{0, 100, 40, 60, 50} << 1;
    QTest::newRow("pair beyond the range ignored")
        << "leftRight" << -1 << 60 << QVector<int>{0, 100, 40, 60, 50} << 0;
    QTest::newRow("left above right ignored") << "left" << 65 << 0 << QVector<int>{0, 100, 40, 60, 50} << 0;
    QTest::newRow("left accepted") << "left" << 45 << 0 << QVector<int>{0, 100, 45, 60, 50} << 1;
    QTest::newRow("right below left ignored") << "right" << 35 << 0 << QVector<int>{0, 100, 40, 60, 50} << 0;
    QTest::newRow("value outside the sub-range ignored")
        << "value" << 80 << 0 << QVector<int>{0, 100, 40, 60, 50} << 0;
    // The value changes and yet no signal is due, because valueChanged carries the left and right
    // ends and not the value.
    QTest::newRow("value inside") << "value" << 41 << 0 << QVector<int>{0, 100, 40, 60, 41} << 0;
    QTest::newRow("empty range ignored") << "range" << 10 << 10 << QVector<int>{0, 100, 40, 60, 50} << 0;
    QTest::newRow("wider range keeps the sub-range")
        << "range" << 20 << 120 << QVector<int>{20, 120, 40, 60, 50} << 0;
    // A range beside the sub-range holds left, right and value inside it,
    // in order, and says nothing.
    QTest::newRow("range above the sub-range") << "range" << 70 << 90 << QVector<int>{70, 90, 70, 70, 70} << 0;
    // All three numbers lie above the new maximum and are pulled down to it: left 40, value 50 and
    // right 60 each become 30.
    QTest::newRow("range below the sub-range") << "range" << 0 << 30 << QVector<int>{0, 30, 30, 30, 30} << 0;
    QTest::newRow("range cutting the sub-range") << "range" << 45 << 100 << QVector<int>{45, 100, 45, 60, 50} << 0;
    // Raising the minimum to 55 pulls up left (40) and value (50), while right stays at 60.
    QTest::newRow("minimum through the range rule") << "min" << 55 << 0 << QVector<int>{55, 100, 55, 60, 55} << 0;
    QTest::newRow("maximum not above the minimum") << "max" << 0 << 0 << QVector<int>{0, 100, 40, 60, 50} << 0;
}

void tst_GaugeRange::subRangeRules()
{
    QFETCH(QString, call);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QVector<int>, after);
    QFETCH(int, signalCount);

    GaugeRange gauge;
    QSignalSpy spy(&gauge, &GaugeRange::valueChanged);
    if (call == "leftRight")
        gauge.setLeftRightRange(a, b);
    else if (call == "left")
        gauge.setLeftValue(a);
    else if (call == "right")
        gauge.setRightValue(a);
    else if (call == "value")
        gauge.setValue(a);
    else if (call == "range")
        gauge.setRange(a, b);
    else if (call == "min")
        gauge.setMinValue(a);
    else if (call == "max")
        gauge.setMaxValue(a);
    const QVector<int> state{gauge.getMinValue(), gauge.getMaxValue(), gauge.getLeftValue(), gauge.getRightValue(),
                             gauge.getValue()};
    QCOMPARE(state, after);
    QCOMPARE(spy.count(), signalCount);
    if (signalCount)
        QCOMPARE(spy.at(0), (QVariantList{gauge.getLeftValue(), gauge.getRightValue()}));
}

void tst_GaugeRange::lineStyleLightsTheSubRange_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::newRow("0 to 100") << 0 << 100;
    QTest::newRow("20 to 120") << 20 << 120;
}

void tst_GaugeRange::lineStyleLightsTheSubRange()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    GaugeRange gauge;
    gauge.setRange(minValue, maxValue);
    QCOMPARE(gauge.getLeftValue(), 40);
    QCOMPARE(gauge.getRightValue(), 60);
    const QImage image = picture(gauge, 400);
    const QColor used = gauge.getUsedColor();
    const QColor free = gauge.getFreeColor();
    // 101 ticks over 300 degrees from 30 degrees past the bottom; the
    // values 40 to 60 are lit, their neighbours are not.
    const auto tickAngle = [&](int v) { return 30 + double(v - minValue) * 300 / (maxValue - minValue); };
    // The angle depends on the distance from the minimum: 50 sits at 30 + 150 = 180 degrees,
    // straight up, in 0 to 100, but at 30 + 90 = 120 degrees in 20 to 120. The second row would
    // fail if the minimum were left out.
    for (int v : {40, 41, 50, 59, 60})
        QVERIFY2(closerTo(at(image, tickAngle(v), 94), used, free), qPrintable(QString::number(v)));
    for (int v : {39, 61, minValue + 1, maxValue - 1})
        QVERIFY2(closerTo(at(image, tickAngle(v), 94), free, used), qPrintable(QString::number(v)));
}

void tst_GaugeRange::circleStyleArcAndHandles()
{
    GaugeRange gauge;
    gauge.setRangeStyle(GaugeRange::RangeStyle_Circle);
    gauge.setStartAngle(45);
    gauge.setEndAngle(45);
    const QImage image = picture(gauge, 400);
    const QColor used = gauge.getUsedColor();
    const QColor free = gauge.getFreeColor();
    // The grey arc runs from 7:30 over the top to 4:30; the coloured part
    // covers 40 to 60 on it.
    const auto angle = [](int v) { return 45 + v * 270.0 / 100; };
    // With 45 degrees free on either side the arc sweeps 270 degrees, 2.7 per unit: 50 lies at
    // 180, 20 at 99 and 80 at 261.
    QVERIFY(closerTo(at(image, angle(50), 92.5), used, free));
    QVERIFY(closerTo(at(image, angle(20), 92.5), free, used));
    QVERIFY(closerTo(at(image, angle(80), 92.5), free, used));
    QCOMPARE(at(image, 20, 92.5).alpha(), 0); // below the ends: no arc
    // Handles: discs of radius 6 centred 92 out at both ends.
    for (int v : {40, 60})
        QVERIFY2(closerTo(at(image, angle(v), 88), used, free), qPrintable(QString::number(v)));
    // At radius 88 nothing is drawn midway between the ends, so the coloured pixels found there at
    // 40 and 60 belong to the handles, which reach from 86 to 98, and not to a wide arc.
    QCOMPARE(at(image, angle(50), 88).alpha(), 0);
}

void tst_GaugeRange::rangeTextsAndValueSize()
{
    GaugeRange gauge;
    gauge.setUnit(QStringLiteral("%"));
    const auto recorder = recordWidget(gauge);
    const QFontMetrics metrics(gauge.font());
    QStringList texts;
    for (const auto& t : recorder->texts)
        texts << t.text;
    QCOMPARE(texts, (QStringList{"40%", "60%", "50%"}));
    QCOMPARE(recorder->texts.at(0).pixelSize, 13);
    // The value text gets eight tenths of what its own width, measured in the gauge's font, leaves
    // of 100. A text 30 wide would give int(70 * 0.8) = 56.
    QCOMPARE(recorder->texts.at(2).pixelSize, int((100 - metrics.horizontalAdvance("50%")) * 0.8));
    QCOMPARE(recorder->texts.at(2).color, gauge.getTextColor());
    // 40 to the left of and 60 right of the top, on radius 75.
    QVERIFY(recorder->texts.at(0).at.x() < 100 && recorder->texts.at(1).at.x() > 100);
}

void tst_GaugeRange::roundFillReplays()
{
    GaugeRound gauge;
    gauge.setPrecision(1);
    QSignalSpy spy(&gauge, &GaugeRound::valueChanged);
    gauge.setValue(45.5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 45);
    // setValue draws nothing itself: the fill starts empty and grows one
    // tick per 10 ms step to the first whole share at or above 45.5.
    QCOMPARE(linesIn(*recordWidget(gauge), gauge.getUsedColor()), 0);
    QMetaObject::invokeMethod(&gauge, "updateValue", Qt::DirectConnection);
    auto recorder = recordWidget(gauge);
    QCOMPARE(linesIn(*recorder, gauge.getUsedColor()), 1);
    QCOMPARE(recorder->textAt(30), QStringLiteral("1.0"));
    settle(gauge);
    recorder = recordWidget(gauge);
    // 45.5 percent of 100 ticks is rounded up to 46, and the other 54 stay grey. The text still
    // ends on 45.5, not on the 46.0 that the last whole step stands for.
    QCOMPARE(linesIn(*recorder, gauge.getUsedColor()), 46);
    QCOMPARE(linesIn(*recorder, gauge.getFreeColor()), 54);
    QCOMPARE(recorder->textAt(30), QStringLiteral("45.5"));

    gauge.setValue(20);
    QCOMPARE(linesIn(*recordWidget(gauge), gauge.getUsedColor()), 0);
    settle(gauge);
    QCOMPARE(linesIn(*recordWidget(gauge), gauge.getUsedColor()), 20);
    // The same value again changes nothing.
    gauge.setValue(20.0);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!gauge.findChild<QTimer*>()->isActive());
}

void tst_GaugeRange::roundRangeReplaysOrMovesValue_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("lit");
    QTest::addColumn<QVariantList>("signalled");

    // 50 is a quarter of 0 to 200, so 25 of the 100 ticks are lit once the fill has run again. The
    // value itself did not move, hence no signal.
    QTest::newRow("wider range replays to 25 ticks") << 0.0 << 200.0 << 50.0 << 25 << QVariantList{};
    QTest::newRow("minimum above the value moves it") << 60.0 << 200.0 << 60.0 << 0 << QVariantList{60};
    QTest::newRow("maximum below the value moves it") << 0.0 << 40.0 << 40.0 << 100 << QVariantList{40};
    QTest::newRow("empty range ignored") << 30.0 << 30.0 << 50.0 << 50 << QVariantList{};
}

void tst_GaugeRange::roundRangeReplaysOrMovesValue()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, value);
    QFETCH(int, lit);
    QFETCH(QVariantList, signalled);

    GaugeRound gauge;
    gauge.setValue(50);
    settle(gauge);
    // The spy starts after the first value, so only what setRange sends is counted.
    QSignalSpy spy(&gauge, &GaugeRound::valueChanged);
    gauge.setRange(minValue, maxValue);
    QCOMPARE(gauge.getValue(), value);
    QCOMPARE(spy.count(), signalled.size());
    if (!signalled.isEmpty())
        QCOMPARE(spy.at(0), signalled);
    settle(gauge);
    const auto recorder = recordWidget(gauge);
    QCOMPARE(linesIn(*recorder, gauge.getUsedColor()), lit);
    QCOMPARE(recorder->textAt(30), QString::number(value));
}

void tst_GaugeRange::roundAngleIsStoredAsDouble()
{
    GaugeRound gauge;
    QVERIFY(gauge.setProperty("angle", 45));
    QCOMPARE(gauge.getAngle(), 45.0);
    gauge.setAngle(30.7);
    // The property is an int and cuts 30.7 to 30 on reading, while the getter returns the stored
    // double. Code that needs the fraction has to use the getter.
    QCOMPARE(gauge.property("angle"), QVariant(30));
    QCOMPARE(gauge.getAngle(), 30.7);
    // With no gap the 100 ticks are 3.6 degrees apart, the first straight
    // down.
    gauge.setAngle(0);
    const auto recorder = recordWidget(gauge);
    QCOMPARE(recorder->lines.size(), 100);
    QCOMPARE(qRound(GaugeRecorder::turnOf(QPointF(100, 100), recorder->lines.at(0).points.at(0))), 0);
    // 25 ticks of 3.6 degrees make a quarter turn.
    QCOMPARE(qRound(GaugeRecorder::turnOf(QPointF(100, 100), recorder->lines.at(25).points.at(0))), 90);
}

QTEST_MAIN(tst_GaugeRange)
#include "tst_gaugerange.moc"
