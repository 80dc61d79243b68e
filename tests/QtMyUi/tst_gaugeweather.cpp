// The weather gauge: the inner arc from the zero point in both directions,
// the ring colours either side of it, the value texts, the recoloured
// icons of every weather type, and its own value rule (values outside a
// range are ignored, not clamped).

#include "GaugeMapping.h"
#include "GaugePicture.h"
#include "GaugeWeather.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <optional>

namespace {
// The square size keeps the dial undistorted, and the transparent ground leaves pixels the gauge
// doesn't paint at alpha 0, as in the reference image that the icon test compares against.
QImage picture(GaugeWeather& gauge, int side)
{
    return paintWidget(gauge, QSize(side, side), Qt::transparent);
}

// The pixel on the inner ring (radius 77) at an angle in the painter's
// convention: degrees counter-clockwise from 3 o'clock.
QColor onInnerRing(const QImage& image, double degrees)
{
    // The dial is laid out on 200 units, so lengths scale by width / 200: in a 400-pixel image the
    // radius 77 becomes 154 pixels.
    return image.pixelColor(onArc(QPointF(image.width() / 2, image.height() / 2), image.width() / 200.0, 77, degrees));
}

// One value text reaches the device in runs, one per font that holds its
// characters (the degree sign comes from a fallback font): the runs of a
// 12-pixel text on one baseline are joined again.
std::optional<GaugeRecorder::Text> textStarting(const GaugeRecorder& recorder, const QString& start)
{
    const auto& texts = recorder.texts;
    for (int i = 0; i < texts.size(); ++i) {
        // The pixel size of 12 tells the value texts from the scale numbers, so a number can't be
        // taken for the start of a value text.
        if (texts[i].pixelSize != 12 || !texts[i].text.startsWith(start))
            continue;
        GaugeRecorder::Text joined = texts[i];
        // Joining stops at the first run that differs in size, baseline or colour, so the other
        // value text isn't appended.
        for (int j = i + 1; j < texts.size() && texts[j].pixelSize == 12 && texts[j].at.y() == joined.at.y()
                            && texts[j].color == joined.color;
             ++j)
            joined.text += texts[j].text;
        return joined;
    }
    return std::nullopt;
}

// Collects the texts of any size but 12, in the order they were drawn; the expected lists
// therefore run from the low end of the scale to the high end.
QStringList numbers(const GaugeRecorder& recorder)
{
    QStringList out;
    for (const auto& t : recorder.texts)
        if (t.pixelSize != 12)
            out << t.text;
    return out;
}
}

// Qt Test runs a slot once per row of the table that its _data slot fills, and once if there is
// none. The names given to QFETCH must match the column names, and the fetched types the column
// types.
class tst_GaugeWeather : public QObject
{
    Q_OBJECT

private slots:
    void innerArcInSixteenths_data();
    void innerArcInSixteenths();
    void ringColoursEitherSideOfZero_data();
    void ringColoursEitherSideOfZero();
    void valueTexts_data();
    void valueTexts();
    void innerNumbers_data();
    void innerNumbers();
    void rgb2HexStr_data();
    void rgb2HexStr();
    void setColorVisitsTheWholeTree();
    void iconOfEachType_data();
    void iconOfEachType();
    void valuesOutsideARangeAreIgnored();
    void ringsAnimateApart();
};

void tst_GaugeWeather::innerArcInSixteenths_data()
{
    // Angles are in sixteenths of a degree, as QPainter takes them, with negative spans running
    // clockwise. The start is 157.5 * 16 = 2520. One unit of value covers 225 / 100 = 2.25
    // degrees, so 25 gives 56.25 degrees, or 900 sixteenths.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("span");
    // Zero lies 112.5 degrees along the 225-degree scale: at 157.5 in the
    // painter's convention.
    QTest::newRow("25: 56.25 degrees clockwise") << 25.0 << 2520 << -900;
    QTest::newRow("-10: 22.5 degrees counter-clockwise") << -10.0 << 2520 << 360;
    QTest::newRow("0: no arc") << 0.0 << 2520 << 0;
    QTest::newRow("50: to the end") << 50.0 << 2520 << -1800;
    QTest::newRow("-50: to the start") << -50.0 << 2520 << 1800;
}

void tst_GaugeWeather::innerArcInSixteenths()
{
    QFETCH(double, value);
    QFETCH(int, start);
    QFETCH(int, span);
    const GaugeMapping::Chord arc = GaugeMapping::weatherInnerArc(-50, 50, 0, 135, value);
    QCOMPARE(arc.start, start);
    QCOMPARE(arc.span, span);
}

void tst_GaugeWeather::ringColoursEitherSideOfZero_data()
{
    QTest::addColumn<double>("value");
    // Both angles lie near the zero point at 157.5. For 25 the arc is 56.25 degrees long, so 28
    // degrees clockwise is about its middle, and 10 degrees the other way must be bare. For -10
    // the arc is 22.5 degrees long and 11 is its middle.
    QTest::addColumn<double>("litAt");
    QTest::addColumn<double>("bareAt");
    QTest::addColumn<QColor>("lit");
    QTest::newRow("25 in red, clockwise") << 25.0 << 157.5 - 28 << 157.5 + 10 << QColor(252, 81, 90);
    QTest::newRow("-10 in cyan, counter-clockwise") << -10.0 << 157.5 + 11 << 157.5 - 10 << QColor(0, 254, 254);
}

void tst_GaugeWeather::ringColoursEitherSideOfZero()
{
    QFETCH(double, value);
    QFETCH(double, litAt);
    QFETCH(double, bareAt);
    QFETCH(QColor, lit);
    GaugeWeather gauge;
    gauge.setInnerValue(value);
    const QImage image = picture(gauge, 400);
    QCOMPARE(onInnerRing(image, litAt), lit);
    QCOMPARE(onInnerRing(image, bareAt), gauge.getInnerRingBgColor());
    // Past the arc's far end the ring is bare again.
    QCOMPARE(onInnerRing(image, value > 0 ? 157.5 - 60 : 157.5 + 26), gauge.getInnerRingBgColor());
}

void tst_GaugeWeather::valueTexts_data()
{
    QTest::addColumn<double>("inner");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("outerText");
    QTest::addColumn<QString>("innerText");
    QTest::addColumn<QColor>("innerColor");
    // Zero counts as not negative: it takes the plus sign and the red colour, and only values
    // below 0 switch to cyan.
    QTest::newRow("defaults") << 0.0 << 0 << "h: 0%" << "t: +0℃" << QColor(252, 81, 90);
    QTest::newRow("25") << 25.0 << 0 << "h: 0%" << "t: +25℃" << QColor(252, 81, 90);
    QTest::newRow("-10") << -10.0 << 0 << "h: 0%" << "t: -10℃" << QColor(0, 254, 254);
    // One precision setting governs both value texts.
    QTest::newRow("precision 1") << 0.0 << 1 << "h: 0.0%" << "t: +0.0℃" << QColor(252, 81, 90);
}

void tst_GaugeWeather::valueTexts()
{
    QFETCH(double, inner);
    QFETCH(int, precision);
    QFETCH(QString, outerText);
    QFETCH(QString, innerText);
    QFETCH(QColor, innerColor);
    GaugeWeather gauge;
    gauge.setInnerValue(inner);
    gauge.setPrecision(precision);
    const auto recorder = recordWidget(gauge);
    const auto outer = textStarting(*recorder, "h: ");
    const auto temperature = textStarting(*recorder, "t: ");
    // Both optionals are checked before they are dereferenced below; a missing text ends the row
    // as a failure.
    QVERIFY(outer && temperature);
    QCOMPARE(outer->text, outerText);
    QCOMPARE(temperature->text, innerText);
    QCOMPARE(outer->pixelSize, 12);
    QCOMPARE(outer->color, gauge.getOuterValueTextColor());
    QCOMPARE(temperature->color, innerColor);
    // Right of the centre: the share below, the temperature above.
    QVERIFY(outer->at.x() >= 104 && outer->at.y() > 100);
    QVERIFY(temperature->at.x() >= 104 && temperature->at.y() <= 100);
}

void tst_GaugeWeather::innerNumbers_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QStringList>("expected");
    // The count is of steps, not of numbers: 2 steps over -50 to 50 are 50 apart and give three
    // numbers, 4 steps are 25 apart and give five.
    QTest::newRow("default") << 2 << 0 << QStringList{"-50", "0", "50"};
    QTest::newRow("precision 1") << 2 << 1 << QStringList{"-50.0", "0.0", "50.0"};
    QTest::newRow("four steps") << 4 << 0 << QStringList{"-50", "-25", "0", "25", "50"};
    // No spacing between numbers for a count below 1: none are drawn.
    QTest::newRow("count 0") << 0 << 0 << QStringList{};
    QTest::newRow("count -1") << -1 << 0 << QStringList{};
}

void tst_GaugeWeather::innerNumbers()
{
    QFETCH(int, major);
    QFETCH(int, precision);
    QFETCH(QStringList, expected);
    GaugeWeather gauge;
    gauge.setInnerScaleMajor(major);
    gauge.setPrecision(precision);
    // The setter keeps the count as given, even 0 or -1; it is the drawing that copes with it.
    QCOMPARE(gauge.getInnerScaleMajor(), major);
    QCOMPARE(numbers(*recordWidget(gauge)), expected);
}

void tst_GaugeWeather::rgb2HexStr_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << QColor(0, 0, 0) << "#000000";
    QTest::newRow("padded") << QColor(1, 2, 3) << "#010203";
    QTest::newRow("lower case") << QColor(252, 81, 90) << "#fc515a";
    QTest::newRow("alpha dropped") << QColor(255, 255, 255, 10) << "#ffffff";
}

void tst_GaugeWeather::rgb2HexStr()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(GaugeWeather::rgb2HexStr(color), text);
}

void tst_GaugeWeather::setColorVisitsTheWholeTree()
{
    QDomDocument document;
    // The tree holds a path without a fill, a nested one whose fill must be replaced, an element
    // of another name, and a Path that differs only in case and must stay untouched.
    QVERIFY(document.setContent(QByteArray("<svg><path id='a'/><g><rect/><g><path id='b' fill='#000'/></g></g>"
                                           "<Path id='c'/></svg>")));
    // A QDomElement refers to the node inside the document, so the change is seen through the
    // document afterwards.
    GaugeWeather::setColor(document.documentElement(), "path", "fill", "#010203");
    const QDomNodeList paths = document.elementsByTagName("path");
    QCOMPARE(paths.size(), 2);
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(paths.at(i).toElement().attribute("fill"), QStringLiteral("#010203"));
    QVERIFY(!document.elementsByTagName("rect").at(0).toElement().hasAttribute("fill"));
    QVERIFY(!document.elementsByTagName("Path").at(0).toElement().hasAttribute("fill"));
}

void tst_GaugeWeather::iconOfEachType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    // The order matters: a name's index is the number cast to WeatherType in the test.
    const QStringList names = {"sunny", "rainy", "snowy", "cloudy", "windy", "snowy-rainy", "hail",
                               "lightning", "fog", "partlycloudy"};
    for (int i = 0; i < names.size(); ++i)
        QTest::addRow("%s", qPrintable(names[i])) << i << QString(":/svg/weather/weather-%1.svg").arg(names[i]);
    // The fallback concerns only the picture: the getter still returns 12.
    QTest::newRow("unknown type 12 shows the sun") << 12 << ":/svg/weather/weather-sunny.svg";
}

void tst_GaugeWeather::iconOfEachType()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    GaugeWeather gauge;
    auto weather = GaugeWeather::WeatherType(type);
    gauge.setWeatherType(weather);
    QCOMPARE(int(gauge.getWeatherType()), type);

    // The icon as the gauge should show it: the file with every path
    // filled in the colour for a temperature of 0 and more.
    QFile svg(file);
    QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(file));
    QDomDocument document;
    QVERIFY(document.setContent(svg.readAll()));
    // Without a path element the recolouring would change nothing and the comparison would say
    // little about it.
    QVERIFY(document.elementsByTagName("path").size() > 0);
    GaugeWeather::setColor(document.documentElement(), "path", "fill", "#00ff00");
    QSvgRenderer renderer(document.toByteArray(1));
    QVERIFY(renderer.isValid());
    QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        // The pixels are compared exactly, so the edges have to be smoothed the same way as in the
        // gauge.
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(50, 75, 50, 50));
    }
    // Despite its name, this colour is the one used at 0 and above, and the inner value is still 0
    // here. The colour from getCenterPixMapPositiveColor is used below 0.
    gauge.setCenterPixMapNegativeColor(QColor(0, 255, 0));
    const QImage shown = picture(gauge, 200);
    const QRect icon(50, 75, 50, 50);
    int green = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) {
            QCOMPARE(shown.pixel(x, y), expected.pixel(x, y));
            // Only fully opaque green counts; blended edge pixels don't. The minimum below rules
            // out two blank pictures that merely match.
            green += expected.pixelColor(x, y) == QColor(0, 255, 0);
        }
    QVERIFY(green > 100);

    // The same type again changes nothing; below 0 the icon turns cyan.
    gauge.setWeatherType(weather);
    QCOMPARE(int(gauge.getWeatherType()), type);
    gauge.setInnerValue(-5);
    const QImage cold = picture(gauge, 200);
    int cyan = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x)
            cyan += cold.pixelColor(x, y) == gauge.getCenterPixMapPositiveColor();
    // Equal counts show that the shape stayed the same and only its colour changed.
    QCOMPARE(cyan, green);
}

void tst_GaugeWeather::valuesOutsideARangeAreIgnored()
{
    GaugeWeather gauge;
    // Both rings report through this one signal, so the indexes below follow the order of the
    // calls, whichever ring changed.
    QSignalSpy spy(&gauge, &GaugeWeather::valueChanged);
    gauge.setOuterValue(150);
    gauge.setInnerValue(-51);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(gauge.getOuterValue(), 0.0);
    QCOMPARE(gauge.getInnerValue(), 0.0);
    gauge.setOuterValue(60);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), QVariant(60.0));
    // Setting the current value again emits nothing.
    gauge.setOuterValue(60);
    QCOMPARE(spy.count(), 1);
    gauge.setInnerValue(-10);
    QCOMPARE(spy.at(1).at(0), QVariant(-10.0));
    // A new range moves a target left outside it to the nearer bound.
    gauge.setInnerRange(0, 40);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0), QVariant(0.0));
    QCOMPARE(gauge.getInnerMinValue(), 0.0);
    // A range whose bounds are equal is refused, and the former minimum stays.
    gauge.setInnerRange(40, 40);
    QCOMPARE(gauge.getInnerMinValue(), 0.0);
    // The outer value 60 lies above the new maximum, so it becomes 50 and is reported.
    gauge.setOuterMaxValue(50);
    QCOMPARE(gauge.getOuterValue(), 50.0);
    QCOMPARE(spy.last().at(0), QVariant(50.0));
}

void tst_GaugeWeather::ringsAnimateApart()
{
    GaugeWeather gauge;
    gauge.setAnimation(true);
    QCOMPARE(gauge.getAnimationStep(), 2.0);
    const QList<QTimer*> timers = gauge.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 2);
    gauge.setOuterValue(10);
    // The getter returns the target at once; only the drawn value moves in steps.
    QCOMPARE(gauge.getOuterValue(), 10.0);
    int active = 0;
    for (QTimer* timer : timers)
        active += timer->isActive();
    QCOMPARE(active, 1);
    QStringList shown;
    // The cap of 10 rounds ends the loop even if a timer never stops.
    for (int i = 0; i < 10 && timers[0]->isActive() + timers[1]->isActive(); ++i) {
        // The step is called directly by name, so progress doesn't hang on the timer's interval.
        QVERIFY(QMetaObject::invokeMethod(&gauge, "updateOuterValue", Qt::DirectConnection));
        shown << textStarting(*recordWidget(gauge), "h: ")->text;
    }
    // Steps of 2 reach 10 on the fifth call. The timer is still active then, and the sixth call
    // stops it without moving, hence the repeated last text.
    QCOMPARE(shown, (QStringList{"h: 2%", "h: 4%", "h: 6%", "h: 8%", "h: 10%", "h: 10%"}));
    QCOMPARE(textStarting(*recordWidget(gauge), "t: ")->text, QStringLiteral("t: +0℃"));
    // Both rings at once.
    gauge.setOuterValue(0);
    gauge.setInnerValue(-4);
    QVERIFY(timers[0]->isActive() && timers[1]->isActive());
    QVERIFY(QMetaObject::invokeMethod(&gauge, "updateInnerValue", Qt::DirectConnection));
    // One step of 2 from 0 towards -4 shows -2, so stepping works downwards too.
    QCOMPARE(textStarting(*recordWidget(gauge), "t: ")->text, QStringLiteral("t: -2℃"));
}

// The moc include below is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_GaugeWeather)
#include "tst_gaugeweather.moc"
