// The pure mappings behind the gauges that the user sets and the gauges
// with a non-linear scale: press angles, pressed values, lit dashes, the
// network gauge's speed scale and timed run, the editable gauge's font and
// wheel, the speed gauge's number text and the attitude gauge's ground.

#include "GaugeMapping.h"

#include <QPoint>
#include <QTest>

#include <cmath>

using namespace GaugeMapping;

// Runs the gauge arithmetic against tables of worked-out results, without creating a widget. Qt
// Test calls a slot ending in _data before the test of the same name, then runs that test once per
// row, fetching the columns by name. The two tests without a table, netRoundTrips and netTicks,
// loop over the network scale themselves. No state is kept between tests, so rows and slots can be
// added or reordered freely.
class tst_GaugeMappings : public QObject
{
    Q_OBJECT

private slots:
    void pressAngleClockwiseFromTop_data();
    void pressAngleClockwiseFromTop();
    void pressedValue_data();
    void pressedValue();
    void miniLitDashes_data();
    void miniLitDashes();
    void netAngleAtBreakpoints_data();
    void netAngleAtBreakpoints();
    void netRoundTrips();
    void netTicks();
    void netReadout_data();
    void netReadout();
    void netTimedRunSteps_data();
    void netTimedRunSteps();
    void editFontSize_data();
    void editFontSize();
    void wheelNotches_data();
    void wheelNotches();
    void speedReadout_data();
    void speedReadout();
    void planeGroundChord_data();
    void planeGroundChord();
};

void tst_GaugeMappings::pressAngleClockwiseFromTop_data()
{
    // Each row must stream its values in the order and with the types of these columns, and QFETCH
    // must name the same types, or Qt Test aborts the run.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("angle");
    // The centre of 200 x 200 is (99, 99).
    QTest::newRow("above") << QSize(200, 200) << QPoint(99, 0) << 0.0;
    QTest::newRow("right") << QSize(200, 200) << QPoint(199, 99) << 90.0;
    // Straight down is where the angle wraps: a press just right of it is close to 180, one just
    // left of it close to -180. This row fixes which side the boundary belongs to.
    QTest::newRow("below is -180, not 180") << QSize(200, 200) << QPoint(99, 199) << -180.0;
    QTest::newRow("left") << QSize(200, 200) << QPoint(0, 99) << -90.0;
    QTest::newRow("lower right") << QSize(200, 200) << QPoint(150, 150) << 135.0;
    QTest::newRow("lower left") << QSize(200, 200) << QPoint(48, 150) << -135.0;
    // The press is 100 pixels right of the centre at the same height, so the unequal sides must
    // not distort the angle.
    QTest::newRow("wide widget, centre (149, 49)") << QSize(300, 100) << QPoint(249, 49) << 90.0;
}

void tst_GaugeMappings::pressAngleClockwiseFromTop()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(double, angle);
    // QCOMPARE allows doubles a relative tolerance only, so the row that expects 0 needs an exact
    // zero.
    QCOMPARE(pressAngle(size, at), angle);
}

void tst_GaugeMappings::pressedValue_data()
{
    QTest::addColumn<double>("sweep");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("value");
    // Expected values follow middle + angle / sweep * range: 90 degrees on a 270-degree sweep
    // gives 50 + 33.3 = 83.3.
    QTest::newRow("dial top is the middle") << 270.0 << 0.0 << 50.0;
    QTest::newRow("dial right") << 270.0 << 90.0 << 50 + 90.0 / 270 * 100;
    // Here the result is 50 - 66.7 = -16.7. The mapping has to return it unclamped, below the
    // minimum of 0.
    QTest::newRow("dial below, left of the gap, under the minimum") << 270.0 << -180.0 << 50 - 180.0 / 270 * 100;
    QTest::newRow("full circle right is three quarters") << 360.0 << 90.0 << 75.0;
    QTest::newRow("full circle left is a quarter") << 360.0 << -90.0 << 25.0;
}

void tst_GaugeMappings::pressedValue()
{
    QFETCH(double, sweep);
    QFETCH(double, angle);
    QFETCH(double, value);
    // The namespace must be spelled out because the test slot has the same name and would hide the
    // function inside this class.
    const auto v = GaugeMapping::pressedValue(0, 100, sweep, angle);
    // QVERIFY leaves the test on failure, so an empty result is never dereferenced on the next
    // line.
    QVERIFY(v);
    QVERIFY(std::abs(*v - value) < 1e-9);
    // A scale of no sweep has no value for any press.
    QVERIFY(!GaugeMapping::pressedValue(0, 100, 0, angle));
    QVERIFY(!GaugeMapping::pressedValue(0, 100, -10, angle));
}

void tst_GaugeMappings::miniLitDashes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("doublePercent");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Range -100..100, 20 steps over 270 degrees: dashes 0 to 20.
    QTest::newRow("double, -50 lights 5 to 10") << -50.0 << true << 5 << 10;
    // One dash stands for 10 units here, so 50 is dash (50 + 100) / 10 = 15. In double mode the
    // lit run starts at the middle dash, 10, instead of dash 0.
    QTest::newRow("double, 50 lights 10 to 15") << 50.0 << true << 10 << 15;
    // A first and last of -1 mean that no dash is lit. At the exact middle even dash 10 stays
    // dark.
    QTest::newRow("double, middle lights none") << 0.0 << true << -1 << -1;
    QTest::newRow("double, minimum lights 0 to 10") << -100.0 << true << 0 << 10;
    QTest::newRow("double, maximum lights 10 to 20") << 100.0 << true << 10 << 20;
    QTest::newRow("single, 0 lights 0 to 10") << 0.0 << false << 0 << 10;
    QTest::newRow("single, minimum lights none") << -100.0 << false << -1 << -1;
    QTest::newRow("single, maximum lights all") << 100.0 << false << 0 << 20;
}

void tst_GaugeMappings::miniLitDashes()
{
    QFETCH(double, value);
    QFETCH(bool, doublePercent);
    QFETCH(int, first);
    QFETCH(int, last);
    const QVector<bool> lit = GaugeMapping::miniLitDashes(-100, 100, value, 20, 270, doublePercent);
    // Twenty steps need 21 dashes, as both ends of the scale have one. Checking the size first
    // also keeps lit.at(i) in range in the loop.
    QCOMPARE(lit.size(), 21);
    for (int i = 0; i <= 20; ++i)
        QVERIFY2(lit.at(i) == (i >= first && i <= last && first >= 0), qPrintable(QString("dash %1").arg(i)));
    // A negative step draws no scale at all.
    QVERIFY(GaugeMapping::miniLitDashes(-100, 100, value, -4, 270, doublePercent).isEmpty());
}

void tst_GaugeMappings::netAngleAtBreakpoints_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("angle");
    // The scale is linear between breakpoints: 192 lies halfway from 128 to 256, hence 112.5,
    // halfway from 90 to 135. Past the maximum of 20480 the angle falls back to 0, while a
    // negative value continues the first slope, so -64 gives -45.
    const QList<QPair<double, double>> rows = {
        {0, 0},      {64, 45},     {128, 90},     {192, 112.5},  {256, 135},   {512, 180},
        {768, 195},  {1024, 210},  {5120, 233},   {10240, 255},  {15360, 262.5}, {20480, 270},
        {20481, 0},  {25000, 0},   {-64, -45},
    };
    for (const auto& [value, angle] : rows)
        QTest::addRow("%g", value) << value << angle;
}

void tst_GaugeMappings::netAngleAtBreakpoints()
{
    QFETCH(double, value);
    QFETCH(double, angle);
    QCOMPARE(netRotateByValue(value), angle);
    // The way back is checked only within the scale: 20481 and 25000 both map to 0 degrees, so
    // their angle can't tell which value it came from.
    if (value >= 0 && value <= 20480)
        QCOMPARE(netValueByRotate(angle), value);
}

void tst_GaugeMappings::netRoundTrips()
{
    // The step of 37.25 is exact in binary, so v gathers no rounding error. After 0 it misses
    // every breakpoint and so tests the insides of the segments, which the table above covers only
    // in a few places.
    for (double v = 0; v <= 20480; v += 37.25) {
        const double back = netValueByRotate(netRotateByValue(v));
        QVERIFY2(std::abs(back - v) < 1e-6, qPrintable(QString("%1 comes back as %2").arg(v).arg(back)));
    }
    // An angle past the 270-degree end gives the maximum instead of extrapolating.
    QCOMPARE(netValueByRotate(300), 20480.0);
}

void tst_GaugeMappings::netTicks()
{
    const QVector<NetTick> ticks = GaugeMapping::netTicks();
    // 270 degrees in steps of 7.5 make 36 gaps and so 37 ticks; index times 7.5 is a tick's angle,
    // such as 28 * 7.5 = 210.
    QCOMPARE(ticks.size(), 37);
    // Long ticks stand at 0, 45, 90, 135, 180, 210, 232.5, 255 and 270 degrees.
    const QMap<int, double> majors = {{0, 0},     {6, 64},    {12, 128},   {18, 256},  {24, 512},
                                      {28, 1024}, {31, 5120}, {34, 10240}, {36, 20480}};
    for (int i = 0; i < ticks.size(); ++i) {
        // Comparing the flag for every index catches an extra long tick as well as a missing one.
        QCOMPARE(ticks.at(i).major, majors.contains(i));
        if (majors.contains(i))
            QCOMPARE(ticks.at(i).value, majors.value(i));
        // Strictly rising values ensure that the ticks at or below a given value form one unbroken
        // run from the start.
        if (i > 0)
            QVERIFY(ticks.at(i).value > ticks.at(i - 1).value);
    }
    QCOMPARE(ticks.at(35).value, 15360.0);
    // The ticks at or below a compared value are lit: 1024 lights 29 of them.
    int lit = 0;
    for (const NetTick& tick : ticks)
        lit += 1024 >= tick.value;
    // Tick 28 holds exactly 1024 and counts as lit, which makes ticks 0 to 28, 29 in all.
    QCOMPARE(lit, 29);
}

void tst_GaugeMappings::netReadout_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::newRow("1536 in megabits") << 1536.0 << 1536.0 << 0 << "1.50"
                                      << "Mb/s";
    QTest::newRow("megabits ignore the precision") << 1536.0 << 1536.0 << 3 << "1.50"
                                                   << "Mb/s";
    // The unit is chosen before rounding: 1023.6 is still below 1024, so it stays in kilobits
    // although the text reads 1024.
    QTest::newRow("1023.6 rounds to 1024 kilobits") << 1023.6 << 1023.6 << 0 << "1024"
                                                    << "Kb/s";
    // The target of 2048 sets both unit and number, 2048 / 1024 = 2.00, while the shown value of
    // 300 is ignored.
    QTest::newRow("megabits from the target while the needle moves")
        << 2048.0 << 300.0 << 0 << "2.00"
        << "Mb/s";
    QTest::newRow("kilobits from the shown value") << 500.0 << 250.5 << 1 << "250.5"
                                                   << "Kb/s";
}

void tst_GaugeMappings::netReadout()
{
    QFETCH(double, target);
    QFETCH(double, shown);
    QFETCH(int, precision);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    const Readout readout = GaugeMapping::netReadout(target, shown, precision);
    QCOMPARE(readout.number, number);
    QCOMPARE(readout.unit, unit);
}

void tst_GaugeMappings::netTimedRunSteps_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("steps");
    // The run takes 15000 / 100 = 150 steps of 270 / 150 = 1.8 degrees.
    QTest::newRow("15 s at 100 ms: 150 steps") << 15 << 100 << 150;
    // Only whole intervals count: 1000 / 300 gives 3 steps of 90 degrees. Dividing by 3.33 instead
    // would give steps of 81 degrees and need a fourth.
    QTest::newRow("1 s at 300 ms: 3 steps") << 1 << 300 << 3;
    QTest::newRow("0 s fills at once") << 0 << 100 << 1;
    QTest::newRow("no interval fills at once") << 15 << 0 << 1;
}

void tst_GaugeMappings::netTimedRunSteps()
{
    QFETCH(int, seconds);
    QFETCH(int, interval);
    QFETCH(int, steps);
    double angle = 0;
    int taken = 0;
    // The cap of 1000 ends the loop if the angle stops growing, and the step count below then
    // fails instead of the test hanging.
    while (angle < 270 && taken < 1000) {
        angle = netTimedStep(angle, 270, seconds, interval);
        ++taken;
    }
    QCOMPARE(taken, steps);
    QCOMPARE(angle, 270.0);
    // A further step from the end must stay there and not overshoot.
    QCOMPARE(netTimedStep(270, 270, seconds, interval), 270.0);
}

void tst_GaugeMappings::editFontSize_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QSize>("field");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("0 on 200 x 200") << 0.0 << QSize(200, 200) << 78;
    QTest::newRow("100 on 200 x 200") << 100.0 << QSize(200, 200) << 52;
    // The size depends on the length of the text, and the point counts as a character: "12.5" has
    // four, so it gets a smaller font than the three of "100".
    QTest::newRow("12.5, a point shrinks it") << 12.5 << QSize(200, 200) << 46;
    QTest::newRow("the shorter side counts") << 0.0 << QSize(300, 100) << 39;
    QTest::newRow("-1 counts its sign") << -1.0 << QSize(200, 200) << 65;
    QTest::newRow("-123456 counts 7") << -123456.0 << QSize(200, 200) << 26;
    // The expected -1 means that no size is returned. With six significant digits a seven-digit
    // number turns into the longer exponent form, whereas 123456 below is still written plainly
    // and gets a size.
    QTest::newRow("2345678 is written 2.34568e+06") << 2345678.0 << QSize(200, 200) << -1;
    QTest::newRow("1234567 is 1.23457e+06") << 1234567.0 << QSize(200, 200) << -1;
    QTest::newRow("123456") << 123456.0 << QSize(200, 200) << 32;
}

void tst_GaugeMappings::editFontSize()
{
    QFETCH(double, value);
    QFETCH(QSize, field);
    QFETCH(int, pixelSize);
    const auto size = editFontPixelSize(editText(value), field);
    QCOMPARE(size.value_or(-1), pixelSize);
}

void tst_GaugeMappings::wheelNotches_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("notches");
    QTest::newRow("one notch up") << 120 << 1;
    QTest::newRow("half a notch adds nothing") << 60 << 0;
    QTest::newRow("one notch down") << -120 << -1;
    // A notch is 120 units, and -239 / 120 is about -1.99. Rounding down would give -2, so this
    // row tells truncation from flooring.
    QTest::newRow("truncated toward zero") << -239 << -1;
    QTest::newRow("three notches") << 360 << 3;
}

void tst_GaugeMappings::wheelNotches()
{
    QFETCH(int, delta);
    QFETCH(int, notches);
    QCOMPARE(GaugeMapping::wheelNotches(delta), notches);
}

void tst_GaugeMappings::speedReadout_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    // Zeros fill the text on the left to five characters: "0.00" has four and gets one more.
    QTest::newRow("0 at precision 2") << 0.0 << 2 << "00.00";
    QTest::newRow("5 at precision 3") << 5.0 << 3 << "5.000";
    QTest::newRow("7 at precision 0") << 7.0 << 0 << "00007";
    QTest::newRow("longer text is not cut") << 12345.6 << 2 << "12345.60";
    // The sign counts towards the five characters and the zeros go behind it, so "-5" gets three.
    QTest::newRow("the sign stays in front") << -5.0 << 0 << "-0005";
    QTest::newRow("negative with decimals") << -1.5 << 1 << "-01.5";
    QTest::newRow("negative already 5 long") << -5.0 << 2 << "-5.00";
}

void tst_GaugeMappings::speedReadout()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QCOMPARE(GaugeMapping::speedReadout(value, precision), text);
}

void tst_GaugeMappings::planeGroundChord_data()
{
    QTest::addColumn<int>("roll");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("span");
    // Angles are in sixteenths of a degree, counter-clockwise from 3 o'clock as in QPainter: from
    // -180 degrees, at 9 o'clock, the chord spans 180 degrees through the bottom.
    QTest::newRow("level: the lower half") << 0 << -2880 << 2880;
    // Each unit of roll moves the start by 0.9 degrees and shortens the span by 1.8: 50 gives
    // -(180 - 45) * 16 = -2160 and (180 - 90) * 16 = 1440.
    QTest::newRow("50 lowers the horizon") << 50 << -2160 << 1440;
    QTest::newRow("100: no ground") << 100 << -1440 << 0;
    QTest::newRow("-100: all ground") << -100 << -4320 << 5760;
    // The products are about -2404.8 and 1929.6, and the casts cut them to -2404 and 1929, so
    // rounding to the nearest would fail here.
    QTest::newRow("33 in single precision") << 33 << int(-(180 - 29.7f) * 16) << int((180 - 59.4f) * 16);
}

void tst_GaugeMappings::planeGroundChord()
{
    QFETCH(int, roll);
    QFETCH(int, start);
    QFETCH(int, span);
    const Chord chord = GaugeMapping::planeGroundChord(roll);
    QCOMPARE(chord.start, start);
    QCOMPARE(chord.span, span);
}

// This main creates no application object, which is enough for plain calculations; a test that
// needs widgets or fonts would require QTEST_MAIN.
QTEST_APPLESS_MAIN(tst_GaugeMappings)
#include "tst_gaugemappings.moc"
