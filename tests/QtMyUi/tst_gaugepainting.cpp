// What the first round gauges draw, checked without reference pictures:
// each gauge paints into an image of known size and the test samples pixels
// at points worked out from the gauge's angles, radii and colours, or reads
// the drawn texts and their positions from a recording paint device.

#include "GaugeArc.h"
#include "GaugeCar.h"
#include "GaugeCircle.h"
#include "GaugeColor.h"
#include "GaugeCompass.h"
#include "GaugeCompassPan.h"
#include "GaugeDecibel.h"
#include "GaugeLpm.h"
#include "GaugePanel.h"
#include "GaugePercent.h"
#include "GaugePlane.h"
#include "GaugeSimple.h"
#include "GaugeSpeed.h"
#include "GaugePicture.h"
#include "O_OGaugeColor.h"

#include <QTest>
#include <QLineF>
#include <QSignalSpy>
#include <QtMath>

#include <cmath>

namespace {
const QColor background(255, 255, 255);

QImage paintItem(O_OGaugeColor& item, const QSize& size)
{
    item.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

QColor blend(const QColor& top, double opacity, const QColor& below)
{
    const auto mix = [&](int t, int b) { return int(std::lround(t * opacity + b * (1 - opacity))); };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

bool near(const QColor& actual, const QColor& expected, int tolerance = 6)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor& c)
{
    return QStringLiteral("RGB(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

#define COMPARE_PIXEL(image, point, expected)                                                                   \
    do {                                                                                                       \
        const QColor actual_ = (image).pixelColor(point);                                                      \
        QVERIFY2(near(actual_, expected),                                                                      \
                 qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")                                \
                                .arg((point).x()).arg((point).y()).arg(describe(actual_), describe(expected)))); \
    } while (0)
}

class tst_GaugePainting : public QObject
{
    Q_OBJECT

private slots:
    void arcPointerAndRings_data();
    void arcPointerAndRings();
    void arcScaledIntoWideWidget();
    void scaleNumbersPlacedByFontMetrics();
    void carPieZones_data();
    void carPieZones();
    void circleUsedAndFreeArc_data();
    void circleUsedAndFreeArc();
    void compassNeedleHalves_data();
    void compassNeedleHalves();
    void decibelNeedleAndTicks();
    void lpmSharePieAndButton();
    void lpmBackgroundFillsWidget();
    void lpmDecimals_data();
    void lpmDecimals();
    void compassPanWords_data();
    void compassPanWords();
    void colourItemDrawsBandAtOnce();
    void simpleUsedFreeAndUserArcs_data();
    void simpleUsedFreeAndUserArcs();
    void speedRingZonesAndTicks();
    void panelRingAndNeedle();
    void percentArcEndsAtValue();
    void planeGroundBelowChord_data();
    void planeGroundBelowChord();
};

void tst_GaugePainting::arcPointerAndRings_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("opacity");
    // Each style's body, sampled on the pointer's axis.
    QTest::newRow("circle") << int(GaugeArc::PointerStyle_Circle) << 46.0 << 1.0;
    QTest::newRow("indicator") << int(GaugeArc::PointerStyle_Indicator) << 40.0 << 0.8;
    QTest::newRow("indicator with line") << int(GaugeArc::PointerStyle_IndicatorR) << 40.0 << 1.0;
    QTest::newRow("triangle") << int(GaugeArc::PointerStyle_Triangle) << 58.0 << 1.0;
}

void tst_GaugePainting::arcPointerAndRings()
{
    QFETCH(int, style);
    QFETCH(double, radius);
    QFETCH(double, opacity);

    GaugeArc arc;
    arc.setPointerStyle(GaugeArc::PointerStyle(style));
    arc.setValue(50);
    const QImage image = paintWidget(arc, QSize(400, 400));
    const QPointF centre(200, 200);
    constexpr double scale = 2;

    // Value 50 of 0 to 100 on a 270-degree sweep starting 45 degrees from
    // straight down: the pointer points straight up.
    COMPARE_PIXEL(image, radial(centre, scale, radius, 180), blend(arc.getPointerColor(), opacity, background));
    COMPARE_PIXEL(image, radial(centre, scale, radius, 45), background);
    COMPARE_PIXEL(image, radial(centre, scale, radius, 90), background);

    // Both rings run over the sweep, between two ticks here, and leave the
    // gap at the bottom open.
    const double betweenTicks = 45 + 135 + 1.35;
    for (double ring : {98.0, 90.0}) {
        COMPARE_PIXEL(image, radial(centre, scale, ring, betweenTicks), arc.getArcColor());
        COMPARE_PIXEL(image, radial(centre, scale, ring, 45 + 1.35), arc.getArcColor());
        COMPARE_PIXEL(image, radial(centre, scale, ring, 0), background);
    }
    COMPARE_PIXEL(image, radial(centre, scale, 94, betweenTicks), background);
}

void tst_GaugePainting::arcScaledIntoWideWidget()
{
    // 300 x 150: the square is scaled by 0.75 around (150, 75).
    GaugeArc arc;
    const QImage image = paintWidget(arc, QSize(300, 150));
    const QPointF centre(150, 75);
    constexpr double scale = 0.75;
    COMPARE_PIXEL(image, QPoint(150, 75), arc.getPointerColor());
    COMPARE_PIXEL(image, radial(centre, scale, 10, 90), blend(arc.getPointerColor(), 0.5, background));
    // The ring, 1.5 pixels wide here, covers its pixel only in part.
    const double betweenTicks = 45 + 90 + 1.35;
    const QColor ring = image.pixelColor(radial(centre, scale, 98, betweenTicks));
    QVERIFY2(ring.red() < 150 && ring.red() == ring.green(), qPrintable(describe(ring)));
    // Nothing outside the square.
    for (const QPoint outside : {QPoint(150 - 80, 75), QPoint(150 + 80, 75), QPoint(5, 5), QPoint(295, 145)})
        COMPARE_PIXEL(image, outside, background);
}

void tst_GaugePainting::scaleNumbersPlacedByFontMetrics()
{
    // The baseline origins follow from the font's metrics, never from
    // constants: x = r cos a - w / 2, y = h / 4 - r sin a, truncated.
    const auto expectedOrigins = [](const QFontMetrics& metrics, double radius, const QStringList& texts) {
        QVector<QPointF> origins;
        const double sweep = 270;
        for (int i = 0; i < texts.size(); ++i) {
            const double a = qDegreesToRadians(270.0 - 45) - i * qDegreesToRadians(sweep) / (texts.size() - 1);
            const int x = int(radius * std::cos(a) - metrics.horizontalAdvance(texts.at(i)) * 0.5);
            const int y = int(metrics.height() * 0.25 - radius * std::sin(a));
            origins << QPointF(100 + x, 100 + y);
        }
        return origins;
    };
    const QStringList texts{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};

    GaugeArc arc;
    const auto recorder = recordWidget(arc);
    const QVector<QPointF> arcOrigins = expectedOrigins(QFontMetrics(QFont("Arial", 8)), 75, texts);
    QStringList drawn;
    for (const GaugeRecorder::Text& text : recorder->texts) {
        if (text.pixelSize == 30)
            continue;
        const int i = texts.indexOf(text.text);
        QVERIFY2(i >= 0, qPrintable(text.text));
        QVERIFY2(QLineF(text.at, arcOrigins.at(i)).length() < 0.01,
                 qPrintable(text.text + QString(" at (%1, %2)").arg(text.at.x()).arg(text.at.y())));
        drawn << text.text;
    }
    QCOMPARE(drawn, texts);

    // The painted item places its numbers by the class-wide Arial metrics.
    O_OGaugeColor item;
    item.setSize(QSizeF(200, 200));
    GaugeRecorder itemRecorder(QSize(200, 200));
    {
        QPainter painter(&itemRecorder);
        item.paint(&painter);
    }
    const QVector<QPointF> itemOrigins = expectedOrigins(QFontMetrics(QFont("Arial", 10)), 57, texts);
    int placed = 0;
    for (const GaugeRecorder::Text& text : itemRecorder.texts) {
        const int i = texts.indexOf(text.text);
        if (i >= 0 && text.pixelSize != 30) {
            QVERIFY2(QLineF(text.at, itemOrigins.at(i)).length() < 0.01, qPrintable(text.text));
            ++placed;
        }
    }
    QCOMPARE(placed, texts.size());
}

void tst_GaugePainting::carPieZones_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<QPoint>>("pies"); // start and span in sixteenths
    QTest::addColumn<QStringList>("colours");

    QTest::newRow("three zones") << int(GaugeCar::PieStyle_Three) << 0.0
                                 << QList<QPoint>{{576, 3024}, {-69, 648}, {-714, 648}}
                                 << QStringList{"start", "mid", "end"};
    QTest::newRow("up to the value") << int(GaugeCar::PieStyle_Current) << 50.0
                                     << QList<QPoint>{{1440, 2160}, {-720, 2160}} << QStringList{"start", "end"};
    QTest::newRow("at the minimum") << int(GaugeCar::PieStyle_Current) << 0.0 << QList<QPoint>{{-720, 4320}}
                                    << QStringList{"end"};
}

void tst_GaugePainting::carPieZones()
{
    QFETCH(int, style);
    QFETCH(double, value);
    QFETCH(QList<QPoint>, pies);
    QFETCH(QStringList, colours);

    GaugeCar car;
    car.setShowOverlay(false);
    car.setPieStyle(GaugeCar::PieStyle(style));
    car.setValue(value);
    const QImage image = paintWidget(car, QSize(400, 400));
    const QPointF centre(200, 200);
    const QHash<QString, QColor> byName{
        {"start", car.getPieColorStart()}, {"mid", car.getPieColorMid()}, {"end", car.getPieColorEnd()}};

    // The band between the cover disc (50) and the pies' edge (60), sampled
    // in the middle of each pie and 3 degrees inside both of its ends (clear
    // of the pointer, which stands on one of them).
    for (int i = 0; i < pies.size(); ++i) {
        const double start = pies.at(i).x() / 16.0;
        const double span = pies.at(i).y() / 16.0;
        const QColor expected = byName.value(colours.at(i));
        for (double at : {start + 3, start + span / 2, start + span - 3})
            COMPARE_PIXEL(image, onArc(centre, 2, 55, at), expected);
    }
    // Straight down lies outside the sweep: the inner dial shows.
    COMPARE_PIXEL(image, onArc(centre, 2, 55, -90), car.getInnerCircleColor());
    COMPARE_PIXEL(image, onArc(centre, 2, 45, 45), car.getCoverCircleColor());
}

void tst_GaugePainting::circleUsedAndFreeArc_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<double>>("usedAngles");
    QTest::addColumn<QList<double>>("freeAngles");
    // 33.3 of 0 to 100 on the 180-degree scale: the used part runs from 9
    // o'clock (180) clockwise to 120.06 degrees.
    QTest::newRow("200 x 100") << QSize(200, 100) << QPointF(100, 100) << 1.0
                               << QList<double>{178, 150, 122} << QList<double>{118, 60, 2};
    // Twice as wide: the width decides the scale and the top is cut off, so
    // only the low parts of both ends are on the widget.
    QTest::newRow("400 x 100") << QSize(400, 100) << QPointF(200, 100) << 2.0 << QList<double>{175, 160}
                               << QList<double>{20, 5};
}

void tst_GaugePainting::circleUsedAndFreeArc()
{
    QFETCH(QSize, size);
    QFETCH(QPointF, origin);
    QFETCH(double, scale);
    QFETCH(QList<double>, usedAngles);
    QFETCH(QList<double>, freeAngles);

    GaugeCircle circle;
    QSignalSpy spy(&circle, &GaugeCircle::valueChanged);
    circle.setValue(33.3);
    QCOMPARE(spy.takeFirst().at(0).toDouble(), 33.3);
    const QImage image = paintWidget(circle, size);
    for (double at : usedAngles)
        COMPARE_PIXEL(image, onArc(origin, scale, 94, at), circle.getUsedColor());
    for (double at : freeAngles)
        COMPARE_PIXEL(image, onArc(origin, scale, 94, at), circle.getFreeColor());
    // The band is 10 wide: nothing just outside it.
    COMPARE_PIXEL(image, onArc(origin, scale, 101, 170), background);
    // The cap above the pivot shows the value as a whole number.
    QCOMPARE(recordWidget(circle, size)->textAt(12), QStringLiteral("33"));
}

void tst_GaugePainting::compassNeedleHalves_data()
{
    QTest::addColumn<double>("heading");
    QTest::newRow("north") << 0.0;
    QTest::newRow("east") << 90.0;
    QTest::newRow("south-west") << 225.0;
}

void tst_GaugePainting::compassNeedleHalves()
{
    QFETCH(double, heading);
    GaugeCompass compass;
    compass.setValue(heading);
    const QImage image = paintWidget(compass, QSize(400, 400));
    const QPointF centre(200, 200);
    // The north half points to the heading (at 0 to the top), the south half
    // the other way; each is drawn at opacity 0.7 over the cover discs.
    const QColor north = image.pixelColor(radial(centre, 2, 40, 180 + heading));
    const QColor south = image.pixelColor(radial(centre, 2, 40, heading));
    QVERIFY2(north.red() > north.blue() + 80, qPrintable(describe(north)));
    QVERIFY2(south.blue() > south.red() + 80, qPrintable(describe(south)));
    // Across the needle there is no half.
    const QColor side = image.pixelColor(radial(centre, 2, 40, 90 + heading));
    QVERIFY2(std::abs(side.red() - side.blue()) < 80, qPrintable(describe(side)));
}

void tst_GaugePainting::decibelNeedleAndTicks()
{
    GaugeDecibel decibel;
    decibel.setValue(75.0);
    const QImage image = paintWidget(decibel, QSize(400, 400));
    const QPointF centre(200, 200);

    // 75 of 0 to 150 on the 280-degree scale from 40: straight up. The
    // needle takes the gradient's colour there, between yellow and green.
    const QColor needle = image.pixelColor(radial(centre, 2, 76, 180));
    QVERIFY2(needle.green() > 200 && needle.blue() < 60 && needle.red() > 60 && needle.red() < 200,
             qPrintable(describe(needle)));
    COMPARE_PIXEL(image, radial(centre, 2, 76, 150), background);

    // 151 ticks, one per unit: 0 to 75 lit, the rest in the background
    // colour, none beyond the scale's end. The needle covers tick 75.
    for (int k = 0; k <= 150; ++k) {
        if (k == 75)
            continue;
        const QColor expected = k <= 75 ? decibel.getUsedColor() : decibel.getBgColor();
        const QPoint at = radial(centre, 2, 86, 40 + k * 280.0 / 150);
        QVERIFY2(near(image.pixelColor(at), expected, 30),
                 qPrintable(QString("tick %1: %2").arg(k).arg(describe(image.pixelColor(at)))));
    }
    COMPARE_PIXEL(image, radial(centre, 2, 86, 40 + 152 * 280.0 / 150), background);
    // Both peak marks settled at 75, at the top.
    COMPARE_PIXEL(image, radial(centre, 2, 100, 180), decibel.getTriangleColor());
}

void tst_GaugePainting::lpmSharePieAndButton()
{
    GaugeLpm lpm;
    lpm.setValue(25.0);
    QImage image = paintWidget(lpm, QSize(400, 400));
    const QPointF centre(200, 200);
    // A quarter of the ring, clockwise from the top (turn 180) to 3 o'clock.
    COMPARE_PIXEL(image, radial(centre, 2, 82, 180 + 45), lpm.getPercentColor());
    COMPARE_PIXEL(image, radial(centre, 2, 82, 180 + 85), lpm.getPercentColor());
    COMPARE_PIXEL(image, radial(centre, 2, 82, 180 + 95), QColor(40, 40, 40));
    COMPARE_PIXEL(image, radial(centre, 2, 82, 180 - 60), QColor(40, 40, 40));
    const QPoint onButton = radial(centre, 2, 70, 90);
    COMPARE_PIXEL(image, onButton, QColor(215, 215, 215));

    // A press on the button draws it dark until the release.
    QTest::mousePress(&lpm, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    image = paintWidget(lpm, QSize(400, 400));
    COMPARE_PIXEL(image, onButton, QColor(50, 50, 50));
    QTest::mouseRelease(&lpm, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    image = paintWidget(lpm, QSize(400, 400));
    COMPARE_PIXEL(image, onButton, QColor(215, 215, 215));
    // A press beside the button does not.
    QTest::mousePress(&lpm, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    image = paintWidget(lpm, QSize(400, 400));
    COMPARE_PIXEL(image, onButton, QColor(215, 215, 215));
    QTest::mouseRelease(&lpm, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

void tst_GaugePainting::lpmBackgroundFillsWidget()
{
    GaugeLpm lpm;
    QImage image = paintWidget(lpm, QSize(300, 150));
    COMPARE_PIXEL(image, QPoint(2, 2), background);
    lpm.setBgColor(QColor(200, 0, 0));
    image = paintWidget(lpm, QSize(300, 150));
    COMPARE_PIXEL(image, QPoint(2, 2), QColor(200, 0, 0));
    COMPARE_PIXEL(image, QPoint(297, 147), QColor(200, 0, 0));
}

void tst_GaugePainting::lpmDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5.0 << "5.00";
    QTest::newRow("9.999") << 9.999 << "10.00";
    QTest::newRow("50") << 50.0 << "50.0";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("-3") << -3.0 << "-3";
}

void tst_GaugePainting::lpmDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    GaugeLpm lpm;
    lpm.setRange(-10.0, 100.0);
    lpm.setValue(value);
    const auto recorder = recordWidget(lpm);
    QCOMPARE(recorder->textAt(50), text);
    QCOMPARE(recorder->textAt(12), QStringLiteral("FLOW RATE"));
}

void tst_GaugePainting::compassPanWords_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("word");
    QTest::newRow("0") << 0.0 << 0 << "0°" << "正北";
    QTest::newRow("45") << 45.0 << 0 << "45°" << "东北";
    QTest::newRow("90") << 90.0 << 0 << "90°" << "正东";
    QTest::newRow("135") << 135.0 << 0 << "135°" << "东南";
    QTest::newRow("180") << 180.0 << 0 << "180°" << "正南";
    QTest::newRow("225") << 225.0 << 0 << "225°" << "西南";
    QTest::newRow("270") << 270.0 << 0 << "270°" << "正西";
    QTest::newRow("315") << 315.0 << 0 << "315°" << "西北";
    QTest::newRow("360") << 360.0 << 0 << "360°" << "西北";
    QTest::newRow("12.5 at precision 1") << 12.5 << 1 << "12.5°" << "东北";
    QTest::newRow("365") << 365.0 << 0 << "365°" << "";
    QTest::newRow("-10") << -10.0 << 0 << "-10°" << "";
}

void tst_GaugePainting::compassPanWords()
{
    QFETCH(double, heading);
    QFETCH(int, precision);
    QFETCH(QString, degrees);
    QFETCH(QString, word);
    GaugeCompassPan pan;
    pan.setPrecision(precision);
    pan.setValue(heading);
    const auto recorder = recordWidget(pan);
    QCOMPARE(recorder->textAt(precision == 0 ? 26 : 23), degrees);
    QCOMPARE(recorder->textAt(10), word.isEmpty() ? QString() : word);
    QStringList labels;
    for (const GaugeRecorder::Text& text : recorder->texts)
        if (text.pixelSize == 15)
            labels << text.text;
    QCOMPARE(labels, (QStringList{"北", "西", "南", "东"}));
}

void tst_GaugePainting::colourItemDrawsBandAtOnce()
{
    // The item does not animate by default: the band stands at 135 degrees
    // at once. The widget animates and shows the same band once settled.
    O_OGaugeColor item;
    item.setValue(50);
    const QImage itemImage = paintItem(item, QSize(400, 400));
    GaugeColor widget;
    widget.setValue(50);
    for (int i = 0; i < 101; ++i)
        QMetaObject::invokeMethod(&widget, "updateValue");
    const QImage widgetImage = paintWidget(widget, QSize(400, 400));
    const QPointF centre(200, 200);
    for (const QImage* image : {&itemImage, &widgetImage}) {
        // Sampled midway between ticks (every 5.4 degrees from 45). Beyond
        // the value: the dark background of the band's ring.
        COMPARE_PIXEL(*image, radial(centre, 2, 83, 45 + 5.4 * 37.5), item.getBgColor());
        // Inside: the full-colour middle band, nearest percentColor1 at the
        // scale's start and percentColor2 towards the top.
        const QColor nearStart = image->pixelColor(radial(centre, 2, 83, 45 + 5.4 * 3.5));
        QVERIFY2(nearStart.blue() > 150 && nearStart.red() < 100, qPrintable(describe(nearStart)));
        const QColor nearTop = image->pixelColor(radial(centre, 2, 83, 45 + 5.4 * 23.5));
        QVERIFY2(nearTop.green() > 200 && nearTop.red() < 100, qPrintable(describe(nearTop)));
    }
}

void tst_GaugePainting::simpleUsedFreeAndUserArcs_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("showUserValue");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QList<double>>("usedTurns");
    QTest::addColumn<QList<double>>("freeTurns");
    // The scale runs from a turn of 45 over 270 degrees.
    QTest::newRow("value 0: all free") << 0.0 << false << 100.0 << QList<double>{} << QList<double>{60, 180, 300};
    QTest::newRow("value 50: used to the top") << 50.0 << false << 100.0 << QList<double>{60, 170}
                                               << QList<double>{190, 300};
    QTest::newRow("user value 80 whatever the value")
        << 50.0 << true << 100.0 << QList<double>{60, 180, 250} << QList<double>{270, 310};
    // A user value beyond a narrowed range fills the whole scale, and no
    // free arc of negative span paints over it.
    QTest::newRow("user value 80 on 0 to 50") << 20.0 << true << 50.0 << QList<double>{60, 180, 300}
                                              << QList<double>{};
}

void tst_GaugePainting::simpleUsedFreeAndUserArcs()
{
    QFETCH(double, value);
    QFETCH(bool, showUserValue);
    QFETCH(double, maximum);
    QFETCH(QList<double>, usedTurns);
    QFETCH(QList<double>, freeTurns);

    GaugeSimple simple;
    simple.setValue(value);
    simple.setShowUserValue(showUserValue);
    simple.setRange(0.0, maximum);
    const QImage image = paintWidget(simple, QSize(200, 200));
    const QColor used = showUserValue ? simple.getUserValueColor() : simple.getUsedColor();
    const QPointF centre(100, 100);
    for (double turn : usedTurns)
        COMPARE_PIXEL(image, radial(centre, 1, 94, turn), used);
    for (double turn : freeTurns)
        COMPARE_PIXEL(image, radial(centre, 1, 94, turn), simple.getFreeColor());
    // The gap at the bottom stays empty.
    COMPARE_PIXEL(image, radial(centre, 1, 94, 0), background);
}

void tst_GaugePainting::speedRingZonesAndTicks()
{
    GaugeSpeed speed;
    QImage image = paintWidget(speed, QSize(200, 200));
    const QPointF centre(100, 100);
    // Zones of 25, 50 and 25 % of 260 degrees from a turn of 50.
    COMPARE_PIXEL(image, radial(centre, 1, 90, 70), speed.getRingColorStart());
    COMPARE_PIXEL(image, radial(centre, 1, 90, 165), speed.getRingColorMid());
    COMPARE_PIXEL(image, radial(centre, 1, 90, 290), speed.getRingColorEnd());
    COMPARE_PIXEL(image, radial(centre, 1, 90, 0), background);

    // Nine major ticks coloured by zone, three each.
    const auto recorder = recordWidget(speed);
    QList<QColor> ticks;
    for (const GaugeRecorder::Shape& line : recorder->lines)
        ticks << line.color;
    const QColor s = speed.getRingColorStart(), m = speed.getRingColorMid(), e = speed.getRingColorEnd();
    QCOMPARE(ticks, (QList<QColor>{s, s, s, m, m, m, e, e, e}));
    QCOMPARE(recorder->textAt(12), QStringLiteral("Mbps"));

    // Shares adding up to 90 leave the last tenth of the sweep bare.
    speed.setRingPercentStart(20);
    speed.setRingPercentMid(30);
    speed.setRingPercentEnd(40);
    image = paintWidget(speed, QSize(200, 200));
    COMPARE_PIXEL(image, radial(centre, 1, 90, 50 + 260 * 0.8), speed.getRingColorEnd());
    COMPARE_PIXEL(image, radial(centre, 1, 90, 50 + 260 * 0.95), background);
}

void tst_GaugePainting::panelRingAndNeedle()
{
    GaugePanel panel;
    const QPointF centre(100, 100);
    QImage image = paintWidget(panel, QSize(200, 200));
    // The ring is the band between radii 55 and 65 over the sweep.
    COMPARE_PIXEL(image, radial(centre, 1, 60, 120), panel.getRingColor());
    COMPARE_PIXEL(image, radial(centre, 1, 60, 0), background);
    // The kite needle lies at the scale's start.
    COMPARE_PIXEL(image, radial(centre, 1, 30, 45), panel.getPointerColor());

    panel.setValue(50.0);
    panel.setRingWidth(20);
    image = paintWidget(panel, QSize(200, 200));
    COMPARE_PIXEL(image, radial(centre, 1, 30, 180), panel.getPointerColor());
    COMPARE_PIXEL(image, radial(centre, 1, 30, 45), background);
    // Twice as wide, the band lies between 40 and 60.
    COMPARE_PIXEL(image, radial(centre, 1, 43, 120), panel.getRingColor());
    COMPARE_PIXEL(image, radial(centre, 1, 57, 120), panel.getRingColor());
    COMPARE_PIXEL(image, radial(centre, 1, 63, 120), background);

    // A background colour fills the whole widget, not only the square.
    panel.setBgColor(QColor(10, 20, 30));
    image = paintWidget(panel, QSize(300, 200));
    COMPARE_PIXEL(image, QPoint(5, 5), QColor(10, 20, 30));
    COMPARE_PIXEL(image, QPoint(295, 195), QColor(10, 20, 30));
}

void tst_GaugePainting::percentArcEndsAtValue()
{
    GaugePercent percent;
    percent.setValue(50.0);
    const QImage image = paintWidget(percent, QSize(200, 200));
    const QPointF centre(100, 100);
    // 240 degrees from a turn of 60: half of it ends at the top, where the
    // dot rides.
    COMPARE_PIXEL(image, radial(centre, 1, 93, 150), percent.getArcColor());
    COMPARE_PIXEL(image, radial(centre, 1, 93, 180), percent.getArcColor());
    const QColor rest = percent.getScaleColor();
    COMPARE_PIXEL(image, radial(centre, 1, 93, 210), blend(rest, rest.alphaF(), background));
}

void tst_GaugePainting::planeGroundBelowChord_data()
{
    QTest::addColumn<int>("roll");
    QTest::addColumn<bool>("groundAt75");
    QTest::addColumn<bool>("groundAt50");
    // Points of the logical square at x = -40, clear of the ladder and the
    // aircraft symbol; at roll 50 the horizon lies at y = 63.6.
    QTest::newRow("level") << 0 << true << true;
    QTest::newRow("roll 50") << 50 << true << false;
    QTest::newRow("roll 100: no ground") << 100 << false << false;
}

void tst_GaugePainting::planeGroundBelowChord()
{
    QFETCH(int, roll);
    QFETCH(bool, groundAt75);
    QFETCH(bool, groundAt50);
    GaugePlane plane;
    plane.setRollValue(roll);
    const QImage image = paintWidget(plane, QSize(200, 200));
    const auto isGround = [&](int y) { return near(image.pixelColor(60, 100 + y), plane.getPlaneColor()); };
    const auto isSky = [&](int y) {
        const QColor c = image.pixelColor(60, 100 + y);
        return c.blue() > c.red() + 40;
    };
    QCOMPARE(isGround(75), groundAt75);
    QCOMPARE(isGround(50), groundAt50);
    QCOMPARE(isSky(75), !groundAt75);
    QCOMPARE(isSky(50), !groundAt50);
}

QTEST_MAIN(tst_GaugePainting)
#include "tst_gaugepainting.moc"
