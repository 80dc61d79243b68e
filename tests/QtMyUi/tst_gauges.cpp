// The rules every gauge of the instrument family shares, one row per class,
// driven through the meta-object as a script or a hosting item drives them:
// the interface, defaults, the value and range rules, the animation ticks,
// and the exceptions some members make.

#include "FastAnimations.h"
#include "GaugeArc.h"
#include "GaugeCar.h"
#include "GaugeCircle.h"
#include "GaugeColor.h"
#include "GaugeCompass.h"
#include "GaugeCompassPan.h"
#include "GaugeDecibel.h"
#include "GaugeDial.h"
#include "GaugeEdit.h"
#include "GaugeLpm.h"
#include "GaugeMini.h"
#include "GaugeNet.h"
#include "GaugePanel.h"
#include "GaugePercent.h"
#include "GaugePlane.h"
#include "GaugeProgress.h"
#include "GaugeSimple.h"
#include "GaugeSpeed.h"
#include "GaugeClock.h"
#include "GaugeCloud.h"
#include "GaugeRange.h"
#include "GaugeRound.h"
#include "GaugeWatch.h"
#include "GaugeWeather.h"
#include "GaugeRecorder.h"
#include "KTry.h"
#include "O_OGaugeColor.h"
#include "RulerBar.h"
#include "RulerDouble.h"
#include "RulerLine.h"
#include "RulerProgress.h"
#include "RulerScale.h"
#include "RulerSlider.h"
#include "RulerTemp.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLCDNumber>
#include <QMetaMethod>
#include <QPropertyAnimation>
#include <QMetaProperty>
#include <QTimer>
#include <QTest>
#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

namespace {
using Getter = std::function<QVariant(const O_OGaugeColor&)>;

// Turns a row's class name into a new object owned by the caller. The return type is QObject
// because O_OGaugeColor is handled as a painted item and not as a QWidget; read and record tell
// the two apart again with qobject_cast. The strings have to equal the class names, which
// interface() compares with className().
std::unique_ptr<QObject> makeGauge(const QByteArray& kind)
{
    if (kind == "GaugeArc")
        return std::make_unique<GaugeArc>();
    if (kind == "GaugeCar")
        return std::make_unique<GaugeCar>();
    if (kind == "GaugeCircle")
        return std::make_unique<GaugeCircle>();
    if (kind == "GaugeColor")
        return std::make_unique<GaugeColor>();
    if (kind == "O_OGaugeColor")
        return std::make_unique<O_OGaugeColor>();
    if (kind == "GaugeCompass")
        return std::make_unique<GaugeCompass>();
    if (kind == "GaugeCompassPan")
        return std::make_unique<GaugeCompassPan>();
    if (kind == "GaugeDecibel")
        return std::make_unique<GaugeDecibel>();
    if (kind == "GaugeLpm")
        return std::make_unique<GaugeLpm>();
    if (kind == "GaugeDial")
        return std::make_unique<GaugeDial>();
    if (kind == "GaugeMini")
        return std::make_unique<GaugeMini>();
    if (kind == "GaugeNet")
        return std::make_unique<GaugeNet>();
    if (kind == "GaugeProgress")
        return std::make_unique<GaugeProgress>();
    if (kind == "GaugeEdit")
        return std::make_unique<GaugeEdit>();
    if (kind == "GaugePanel")
        return std::make_unique<GaugePanel>();
    if (kind == "GaugePercent")
        return std::make_unique<GaugePercent>();
    if (kind == "GaugePlane")
        return std::make_unique<GaugePlane>();
    if (kind == "GaugeSimple")
        return std::make_unique<GaugeSimple>();
    if (kind == "GaugeSpeed")
        return std::make_unique<GaugeSpeed>();
    if (kind == "RulerBar")
        return std::make_unique<RulerBar>();
    if (kind == "RulerDouble")
        return std::make_unique<RulerDouble>();
    if (kind == "RulerLine")
        return std::make_unique<RulerLine>();
    if (kind == "RulerProgress")
        return std::make_unique<RulerProgress>();
    if (kind == "RulerSlider")
        return std::make_unique<RulerSlider>();
    if (kind == "RulerTemp")
        return std::make_unique<RulerTemp>();
    if (kind == "RulerScale")
        return std::make_unique<RulerScale>();
    if (kind == "GaugeClock")
        return std::make_unique<GaugeClock>();
    if (kind == "GaugeCloud")
        return std::make_unique<GaugeCloud>();
    if (kind == "GaugeRange")
        return std::make_unique<GaugeRange>();
    if (kind == "GaugeRound")
        return std::make_unique<GaugeRound>();
    if (kind == "GaugeWatch")
        return std::make_unique<GaugeWatch>();
    if (kind == "GaugeWeather")
        return std::make_unique<GaugeWeather>();
    // A name without a branch gives null. The tests use the result at once, so a new class needs
    // its branch here before its name goes into one of the kind lists or a row.
    return nullptr;
}

// The painted item declares no properties: its values are read through its
// plain getters.
QVariant readItem(const O_OGaugeColor& item, const QByteArray& name)
{
    // Built once, on the first call. The keys are the property names the widgets use, so the same
    // expected map and the same rows serve the item and the widgets. pointerStyle is cast to int,
    // which lets it compare with the plain number in the defaults table.
    static const QHash<QByteArray, Getter> getters = {
        {"minValue", [](const O_OGaugeColor& g) { return QVariant(g.getMinValue()); }},
        {"maxValue", [](const O_OGaugeColor& g) { return QVariant(g.getMaxValue()); }},
        {"value", [](const O_OGaugeColor& g) { return QVariant(g.getValue()); }},
        {"precision", [](const O_OGaugeColor& g) { return QVariant(g.getPrecision()); }},
        {"scaleMajor", [](const O_OGaugeColor& g) { return QVariant(g.getScaleMajor()); }},
        {"scaleMinor", [](const O_OGaugeColor& g) { return QVariant(g.getScaleMinor()); }},
        {"startAngle", [](const O_OGaugeColor& g) { return QVariant(g.getStartAngle()); }},
        {"endAngle", [](const O_OGaugeColor& g) { return QVariant(g.getEndAngle()); }},
        {"animation", [](const O_OGaugeColor& g) { return QVariant(g.getAnimation()); }},
        {"animationStep", [](const O_OGaugeColor& g) { return QVariant(g.getAnimationStep()); }},
        {"borderColor1", [](const O_OGaugeColor& g) { return QVariant(g.getBorderColor1()); }},
        {"borderColor2", [](const O_OGaugeColor& g) { return QVariant(g.getBorderColor2()); }},
        {"percentColor1", [](const O_OGaugeColor& g) { return QVariant(g.getPercentColor1()); }},
        {"percentColor2", [](const O_OGaugeColor& g) { return QVariant(g.getPercentColor2()); }},
        {"percentColor3", [](const O_OGaugeColor& g) { return QVariant(g.getPercentColor3()); }},
        {"bgColor", [](const O_OGaugeColor& g) { return QVariant(g.getBgColor()); }},
        {"scaleColor", [](const O_OGaugeColor& g) { return QVariant(g.getScaleColor()); }},
        {"scaleNumColor", [](const O_OGaugeColor& g) { return QVariant(g.getScaleNumColor()); }},
        {"pointerColor", [](const O_OGaugeColor& g) { return QVariant(g.getPointerColor()); }},
        {"textColor", [](const O_OGaugeColor& g) { return QVariant(g.getTextColor()); }},
        {"pointerStyle", [](const O_OGaugeColor& g) { return QVariant(int(g.getPointerStyle())); }},
    };
    // value() returns an empty std::function for an unknown name. It tests false, and the caller
    // gets an invalid QVariant instead of an exception from calling an empty function.
    const Getter getter = getters.value(name);
    return getter ? getter(item) : QVariant();
}

QVariant read(QObject* gauge, const QByteArray& name)
{
    if (auto item = qobject_cast<O_OGaugeColor*>(gauge))
        return readItem(*item, name);
    return gauge->property(name);
}

// Turns a property name into the tail of its setter: "minValue" becomes "MinValue", and with "set"
// in front "setMinValue".
QByteArray capitalised(const QByteArray& name)
{
    return name.left(1).toUpper() + name.mid(1);
}

// Calls a slot by its signature, converting the arguments to its parameter
// types; false when the class has no such slot.
bool call(QObject* gauge, const char* signature, QVariantList args = {})
{
    // The signature is normalised before the lookup, so spaces or a const reference in it do not
    // matter. indexOfMethod searches base classes as well, and -1 tells the caller that this class
    // lacks the overload; some tests use that answer to skip a step.
    const QMetaObject* meta = gauge->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature));
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    // Two arguments are the most that any slot called here takes. Entries that stay
    // default-constructed have no name, and invoke treats them as not given.
    QGenericArgument arguments[2];
    for (int i = 0; i < args.size() && i < 2; ++i) {
        // The conversion changes the variant in place, for instance an int 40 into a double for
        // setValue(double). args is this function's own copy, so the caller's list is untouched
        // and the storage that constData() points to lives until the slot has returned.
        if (!args[i].convert(method.parameterType(i)))
            return false;
        arguments[i] = QGenericArgument(QMetaType::typeName(method.parameterType(i)), args[i].constData());
    }
    // A direct call, so the slot has finished when this returns. True means that the slot ran, not
    // that the gauge took the value: setRange(20, 10) returns true and changes nothing. Tests of
    // refused input therefore read the state back.
    return method.invoke(gauge, Qt::DirectConnection, arguments[0], arguments[1]);
}

// Writes a value as a script would: through the property where the class
// declares one, else through its setter slot.
bool write(QObject* gauge, const QByteArray& name, const QVariant& value)
{
    // setProperty returns true as soon as the value converts to the property's type and the setter
    // has been called, even when the setter ignores it. Precision 4 on GaugeArc is such a case:
    // the write succeeds and 0 stays stored.
    if (gauge->metaObject()->indexOfProperty(name) >= 0)
        return gauge->setProperty(name, value);
    const QMetaObject* meta = gauge->metaObject();
    // Looks only at methods the class itself declares and takes the first setter with one
    // parameter. Where overloads share a name, as setValue(double) and setValue(int) do, their
    // order in the meta-object decides; a test that needs a certain overload uses call with the
    // full signature.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == "set" + capitalised(name) && method.parameterCount() == 1)
            return call(gauge, method.methodSignature(), {value});
    }
    // Neither a property nor a setter fits. animationTicks relies on this quiet false when it
    // offers a precision to classes that have none.
    return false;
}

// Finds the class's valueChanged whatever its parameter type, since some gauges send an int and
// others a double. GaugeEdit declares both; its double form comes first, as its row in
// interface_data shows, and is the one watched.
QByteArray valueSignalOf(QObject* gauge)
{
    const QMetaObject* meta = gauge->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // The leading "2" is the code the SIGNAL() macro puts before a signature. QSignalSpy's
        // text constructor expects it and would not connect without it.
        if (method.methodType() == QMetaMethod::Signal && method.name() == "valueChanged")
            return "2" + method.methodSignature();
    }
    return QByteArray();
}

// Searches direct children only, so a timer inside a child widget is not taken for the gauge's
// own. Null means that the class has no timer, which carHasNoAnimation checks for. With several
// timers the first one found is returned.
QTimer* timerOf(QObject* gauge)
{
    return gauge->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

// Runs one animation step as the timer would. invokeMethod finds the slot by name and does not
// mind that it is private. The tests that tick do not run the event loop in between, so the number
// of steps is exactly the number of calls and not a matter of timing.
void tick(QObject* gauge)
{
    QVERIFY(QMetaObject::invokeMethod(gauge, "updateValue", Qt::DirectConnection));
}

// Paints the gauge once into a recorder, which keeps lines, polygons and texts for the tests to
// read. Painting is part of what is tested: some gauges change stored state while they paint, so a
// call whose result is thrown away still has an effect. The default size of 200 x 200 matches the
// logical square, with its centre at (100, 100).
std::unique_ptr<GaugeRecorder> record(QObject* gauge, const QSize& size = QSize(200, 200))
{
    auto recorder = std::make_unique<GaugeRecorder>(size);
    QPainter painter(recorder.get());
    if (auto item = qobject_cast<O_OGaugeColor*>(gauge)) {
        // The item is no widget and has no render(): it gets its size and is painted directly.
        item->setSize(size);
        item->paint(&painter);
    } else {
        auto widget = qobject_cast<QWidget*>(gauge);
        widget->resize(size);
        // Only DrawChildren is passed. Without DrawWindowBackground Qt does not fill the widget's
        // background first, so the recording holds what the gauge and its children paint.
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return recorder;
}

// The value a gauge draws now: its value text, or for the compass the
// direction its south needle half points in.
double shownValue(QObject* gauge)
{
    // The animation tests need the moving value, and the value getter returns the target. So the
    // number is taken from the painted picture, which also proves that a step really reaches the
    // drawing.
    const QByteArray kind = gauge->metaObject()->className();
    const auto recorder = record(gauge);
    // The compass writes its target in the centre, as compassKeepsItsFixedRange shows, so its text
    // would not reveal the needle. The needle is recognised by its colour, and the third point of
    // the polygon gives the direction.
    if (kind == "GaugeCompass") {
        const QColor south = gauge->property("southPointerColor").value<QColor>();
        for (const GaugeRecorder::Shape& shape : recorder->polygons)
            if (shape.color == south && shape.points.size() >= 3)
                return GaugeRecorder::turnOf(QPointF(100, 100), shape.points.at(2));
        return std::nan("");
    }
    // The pixel size of the font singles out the value text among scale numbers, titles and units.
    // A gauge that draws its value in another size needs an entry here, or shownValue returns NaN
    // for it.
    const int pixelSize = kind == "GaugeCircle"    ? 12
                          : kind == "GaugeDecibel" ? 60
                          : kind == "GaugePanel"   ? 15
                          : kind == "GaugeSimple"  ? 20
                          : kind == "GaugeWatch"   ? 18
                                                   : 30;
    bool ok = false;
    // The panel writes its unit after the number.
    const double shown = recorder->textAt(pixelSize).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    // NaN for a missing or unreadable text, because 0 would pass for a real reading. A comparison
    // with NaN is false, so the tolerance check in animationTicks fails.
    return ok ? shown : std::nan("");
}

// Serves two purposes: as an argument the gauges must refuse, and in the minimum column of
// valueSignal_data as the mark for "leave the minimum alone".
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const QByteArrayList allKinds = {"GaugeArc",     "GaugeCar",        "GaugeCircle",  "GaugeColor", "O_OGaugeColor",
                                 "GaugeCompass", "GaugeCompassPan", "GaugeDecibel", "GaugeLpm"};
// Classes with bounds that can be set, a setRange(double,double) and a value that is clamped into
// them. The compass is missing because its range is fixed, GaugeRange because it refuses a value
// outside its sub-range instead of clamping it, and GaugeWeather because it has two values with
// bounds of their own.
const QByteArrayList rangedKinds = {"GaugeArc",     "GaugeCar",  "GaugeCircle", "GaugeColor",   "O_OGaugeColor",
                                    "GaugeDecibel", "GaugeLpm",  "GaugeDial",   "GaugeMini",    "GaugeNet",
                                    "GaugeProgress", "GaugeEdit", "GaugePanel", "GaugePercent", "GaugeSimple",
                                    "GaugeSpeed", "GaugeWatch", "GaugeRound"};
// Default ranges other than 0 to 100.
QPair<double, double> defaultRange(const QByteArray& kind)
{
    if (kind == "GaugeDecibel")
        return {0, 150};
    if (kind == "GaugeMini")
        return {-100, 100};
    if (kind == "GaugeNet")
        return {0, 20480};
    return {0, 100};
}
// Classes that step their shown value in updateValue and paint it where shownValue can read it.
// GaugeEdit steps too but paints no such text, and GaugeSpeed runs a QPropertyAnimation; both are
// tested elsewhere.
const QByteArrayList animatedKinds = {"GaugeArc",     "GaugeCircle", "GaugeColor", "O_OGaugeColor",
                                      "GaugeCompass", "GaugeDecibel", "GaugeNet",   "GaugePanel",
                                      "GaugeSimple", "GaugeWatch"};
// Slots the gauges run themselves: their timers, animations and fields.
const QStringList privateSlots = {"updateValue()", "updateScale()", "setEasingCurve()", "updateRadius(QVariant)",
                                  "initStyle()",   "changeFont()",  "textChanged(QString)", "checkPercent()",
                                  "doAction()",    "updateTime()",  "updateSpring()", "checkPressed()",
                                  "updateOuterValue()", "updateInnerValue()"};
// The straight rulers and the thermometer follow the same value and range
// rules; their signal carries the value as a double.
const QByteArrayList rulerKinds = {"RulerBar", "RulerLine", "RulerProgress", "RulerSlider", "RulerTemp"};
// RulerSlider is left out: it takes part in the value and range tests, not in those that switch an
// animation on.
const QByteArrayList animatedRulerKinds = {"RulerBar", "RulerLine", "RulerProgress", "RulerTemp"};

// For tests whose only input is the class. Each row is named after its class, so one class can be
// picked on the command line and is named in a failure.
void addRows(const QByteArrayList& kinds)
{
    QTest::addColumn<QByteArray>("kind");
    for (const QByteArray& kind : kinds)
        QTest::newRow(kind) << kind;
}

// typed("int", {"precision"}) gives "int precision", the same form interface() builds from each
// QMetaProperty, so the lists can be compared as strings.
QStringList typed(const char* type, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << QString::fromLatin1(type) + QLatin1Char(' ') + name;
    return out;
}

// Accessors that depart from the property's name or type.
const QHash<QByteArray, QByteArray> setterNames = {
    {"GaugeWeather::innerRingNegativeColor", "setInnerNegativeColor"},
    {"GaugeWeather::innerRingPositiveColor", "setInnerPositiveColor"},
};
// Setters whose parameter differs from the property's type. The decibel meter's animationStep is a
// double property with an int setter, the round gauge's angle an int property with a double
// setter. Names are compared after the last colon, so "WeatherType&" stands without its class.
const QHash<QByteArray, QByteArray> setterParameters = {
    {"GaugeDecibel::animationStep", "int"},
    {"GaugeRound::angle", "double"},
    {"GaugeWeather::weatherType", "WeatherType&"},
};
// The meta-object does not list the getters behind properties, so interface() cannot check their
// types. These assertions do it while compiling: return type and const have to match exactly, for
// example int from the getter of a property that reads as double.
static_assert(std::is_same_v<decltype(&GaugeDecibel::getAnimationStep), int (GaugeDecibel::*)() const>);
static_assert(std::is_same_v<decltype(&GaugeRound::getAngle), double (GaugeRound::*)() const>);
static_assert(std::is_same_v<decltype(&GaugeWeather::getInnerNegativeColor), QColor (GaugeWeather::*)() const>);
static_assert(std::is_same_v<decltype(&GaugeWeather::getWeatherType),
                             GaugeWeather::WeatherType (GaugeWeather::*)() const>);

// Joined with commas this equals the text interface() builds for a PointerStyle enumeration.
// GaugeMini starts with PointerStyle_Line instead of a circle, so its row spells out its own list.
const QStringList pointerKeys = {"PointerStyle_Circle=0", "PointerStyle_Indicator=1", "PointerStyle_IndicatorR=2",
                                 "PointerStyle_Triangle=3"};
}

// Qt Test runs the private slots in declaration order, and a slot ending in _data fills the table
// of the slot it is named after. Tests with a kind column apply one rule to many classes through
// makeGauge, read and write; the later ones build a single class directly for what only that class
// does.
class tst_Gauges : public QObject
{
    Q_OBJECT

private slots:
    void interface_data();
    void interface();
    void defaults_data();
    void defaults();
    void valueSignal_data();
    void valueSignal();
    void clampingAndRepeatedEmit_data();
    void clampingAndRepeatedEmit();
    void intOverloadsMatchDoubleForms_data();
    void intOverloadsMatchDoubleForms();
    void rangeMovesTarget_data();
    void rangeMovesTarget();
    void refusedRangesAndBounds_data();
    void refusedRangesAndBounds();
    void precisionLimits_data();
    void precisionLimits();
    void tickCountsAtMostOnePerPixel_data();
    void tickCountsAtMostOnePerPixel();
    void decibelTicksAtMostOnePerPixel_data();
    void decibelTicksAtMostOnePerPixel();
    void animationTicks_data();
    void animationTicks();
    void refusedAnimationStep_data();
    void refusedAnimationStep();
    void animationOffLetsRunningAnimationFinish_data();
    void animationOffLetsRunningAnimationFinish();
    void newTargetBehindShownValueSettlesAtOnce();
    void animationEndsWhereTheStepNoLongerMoves_data();
    void animationEndsWhereTheStepNoLongerMoves();
    void compassKeepsItsFixedRange();
    void compassPanNeverEmits();
    void decibelStepIsWhole();
    void decibelPeakRecord();
    void lpmClicksOnAnyPress();
    void carHasNoAnimation();
    void overlayStoresItsAlphas_data();
    void overlayStoresItsAlphas();
    void colourItemMetricsBuiltOnFirstUse();
    void dialAndProgressTexts();
    void miniDashesAndPointerColour_data();
    void miniDashesAndPointerColour();
    void netReadoutFollowsTarget();
    void panelTexts();
    void percentTextsAndBaseColour();
    void planeBoundsAndStoredAlphas_data();
    void planeBoundsAndStoredAlphas();
    void simpleUserValue();
    void speedAnimation();
    void speedRingSharesAndDisplay();
};

// Properties and signals are complete lists in declaration order, so adding, removing or moving
// one in a class needs a change here. extraSlots and absentSlots are samples only. Enumerations
// are complete as well, but their order does not count.
void tst_Gauges::interface_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QStringList>("properties");
    QTest::addColumn<QStringList>("extraSlots");
    QTest::addColumn<QStringList>("absentSlots");
    QTest::addColumn<QStringList>("signalList");
    QTest::addColumn<QStringList>("enums");

    // The building blocks keep the order the classes declare their properties in. Where a class
    // mixes types, its row is put together from shorter pieces so that the sequence still matches.
    const QStringList range = typed("double", {"minValue", "maxValue", "value"});
    const QStringList scale = typed("int", {"precision", "scaleMajor", "scaleMinor", "startAngle", "endAngle"});
    const QStringList animation = QStringList{"bool animation", "double animationStep"};
    const QStringList pointerEnum = {"PointerStyle:" + pointerKeys.join(',')};
    // The overloads beyond the property setters; setValue(double) needs no entry because the
    // property check finds it.
    const QStringList rangeSlots = {"setRange(double,double)", "setRange(int,int)", "setValue(int)"};

    QTest::newRow("GaugeArc")
        << QByteArray("GaugeArc")
        << range + scale + animation
               + typed("QColor", {"arcColor", "scaleColor", "scaleNumColor", "pointerColor", "textColor"})
               + QStringList{"PointerStyle pointerStyle"}
        << rangeSlots + QStringList{"updateValue()"} << QStringList{} << QStringList{"valueChanged(int)"}
        << pointerEnum;
    // The car gauge has no animation, so neither animation nor animationStep is listed and
    // updateValue has to be absent. carHasNoAnimation checks the matching behaviour.
    QTest::newRow("GaugeCar")
        << QByteArray("GaugeCar")
        << range + scale
               + typed("QColor", {"outerCircleColor", "innerCircleColor", "pieColorStart", "pieColorMid", "pieColorEnd",
                                  "coverCircleColor", "scaleColor", "pointerColor", "centerCircleColor", "textColor"})
               + QStringList{"bool showOverlay", "QColor overlayColor", "int circleWidth", "PieStyle pieStyle",
                             "PointerStyle pointerStyle"}
        << rangeSlots << QStringList{"updateValue()"} << QStringList{"valueChanged(int)"}
        << pointerEnum + QStringList{"PieStyle:PieStyle_Three=0,PieStyle_Current=1"};
    // This class has no precision property, so the scale block cannot be reused. It also lacks
    // setRange(int,int), which makes the second half of intOverloadsMatchDoubleForms skip it, and
    // it sends its value as a double.
    QTest::newRow("GaugeCircle")
        << QByteArray("GaugeCircle")
        << range + typed("int", {"scaleMajor", "scaleMinor", "startAngle", "endAngle"}) + animation
               + typed("QColor", {"usedColor", "freeColor", "scaleColor", "pointerColor", "textColor", "titleColor"})
               + QStringList{"bool showOverlay", "QColor overlayColor", "PointerStyle pointerStyle"}
        << QStringList{"setRange(double,double)", "setValue(int)", "updateValue()"}
        << QStringList{"setRange(int,int)"} << QStringList{"valueChanged(double)"} << pointerEnum;
    const QStringList colourGaugeColours = {"borderColor1",  "borderColor2", "percentColor1", "percentColor2",
                                            "percentColor3", "bgColor",      "scaleColor",    "scaleNumColor",
                                            "pointerColor",  "textColor"};
    QTest::newRow("GaugeColor") << QByteArray("GaugeColor")
                                << range + scale + animation + typed("QColor", colourGaugeColours)
                                       + QStringList{"PointerStyle pointerStyle"}
                                << rangeSlots + QStringList{"updateValue()"} << QStringList{}
                                << QStringList{"valueChanged(int)"} << pointerEnum;
    // The painted item keeps the accessor pattern without properties.
    QTest::newRow("O_OGaugeColor") << QByteArray("O_OGaugeColor") << QStringList{}
                                   << rangeSlots
                                          + QStringList{"setMinValue(double)", "setMaxValue(double)",
                                                        "setValue(double)", "setPrecision(int)",
                                                        "setAnimationStep(double)", "setBgColor(QColor)",
                                                        "setPointerStyle(PointerStyle)", "updateValue()"}
                                   << QStringList{} << QStringList{"valueChanged(int)"} << pointerEnum;
    // Neither bounds nor setRange, because the compass keeps to 0 to 360. It still offers the int
    // form of setValue.
    QTest::newRow("GaugeCompass")
        << QByteArray("GaugeCompass")
        << QStringList{"double value", "int precision"} + animation
               + typed("QColor", {"crownColorStart", "crownColorEnd", "bgColorStart", "bgColorEnd", "darkColor",
                                  "lightColor", "foreground", "textColor", "northPointerColor", "southPointerColor",
                                  "centerColorStart", "centerColorEnd"})
        << QStringList{"setValue(int)", "updateValue()"}
        << QStringList{"setRange(double,double)", "setRange(int,int)"} << QStringList{"valueChanged(int)"}
        << QStringList{};
    // borderWidth stands between two groups of colours, which is why the colours come in two
    // pieces. The class declares valueChanged although compassPanNeverEmits shows that setting the
    // value does not send it.
    QTest::newRow("GaugeCompassPan") << QByteArray("GaugeCompassPan")
                                     << QStringList{"double value", "int precision"}
                                            + typed("QColor", {"bgColor", "textColor", "borderColor"})
                                            + QStringList{"int borderWidth"}
                                            + typed("QColor", {"northDotColor", "otherDotColor", "pointerColor"})
                                     << QStringList{} << QStringList{"setValue(int)", "updateValue()"}
                                     << QStringList{"valueChanged(double)"} << QStringList{};
    // The step can be set as an int only, although the property is a double. A script that writes
    // 2.7 through the property therefore ends up with 2.
    QTest::newRow("GaugeDecibel")
        << QByteArray("GaugeDecibel")
        << range + animation + typed("QColor", {"bgColor", "textColor", "usedColor", "triangleColor"})
        << QStringList{"setRange(double,double)", "setAnimationStep(int)", "updateValue()"}
        << QStringList{"setRange(int,int)", "setValue(int)", "setAnimationStep(double)"}
        << QStringList{"valueChanged(double)"} << QStringList{};
    QTest::newRow("GaugeLpm") << QByteArray("GaugeLpm")
                              << range + QStringList{"QString title", "QString unit"}
                                     + typed("QColor", {"bgColor", "percentColor", "textColor"})
                              << rangeSlots << QStringList{"updateValue()"}
                              << QStringList{"valueChanged(int)", "clicked()"} << QStringList{};
    QTest::newRow("GaugeDial") << QByteArray("GaugeDial")
                               << range + scale + typed("QColor", {"darkColor", "lightColor", "textColor"})
                                      + QStringList{"bool showValue", "PointerStyle pointerStyle"}
                               << rangeSlots << QStringList{"updateValue()"} << QStringList{"valueChanged(int)"}
                               << pointerEnum;
    QTest::newRow("GaugeMini")
        << QByteArray("GaugeMini")
        << range + typed("int", {"precision", "step", "startAngle", "endAngle"})
               + typed("QColor", {"borderColor", "bgColor", "textColor", "percentColor"})
               + QStringList{"bool doublePercent", "bool showValue", "PointerStyle pointerStyle"}
        << rangeSlots << QStringList{"updateValue()"} << QStringList{"valueChanged(double)"}
        << QStringList{"PointerStyle:PointerStyle_Line=0,PointerStyle_Indicator=1,PointerStyle_IndicatorR=2,"
                       "PointerStyle_Triangle=3"};
    // start() and stop() are public slots, while updateValue() and updateScale() are private and
    // run by the gauge itself. Its pointer list is the common one, and ScaleStyle comes on top.
    QTest::newRow("GaugeNet") << QByteArray("GaugeNet")
                              << range + scale + animation
                                     + typed("QColor", {"arcColor", "scaleColor", "scaleNumColor", "pointerColor",
                                                        "textColor"})
                                     + QStringList{"PointerStyle pointerStyle", "ScaleStyle scaleStyle", "int seconds",
                                                   "int interval"}
                              << rangeSlots + QStringList{"start()", "stop()", "updateValue()", "updateScale()"}
                              << QStringList{} << QStringList{"valueChanged(int)"}
                              << pointerEnum + QStringList{"ScaleStyle:ScaleStyle_Value=0,ScaleStyle_Time=1"};
    // The animation of this class works through setEasingCurve() and updateRadius(QVariant), both
    // private, and it has no updateValue slot. It is therefore missing from animatedKinds.
    QTest::newRow("GaugeProgress")
        << QByteArray("GaugeProgress")
        << range + typed("int", {"precision", "startAngle", "endAngle"})
               + typed("QColor", {"bgColor", "progressColor", "progressBgColor", "circleColorStart", "circleColorEnd",
                                  "textColor"})
               + QStringList{"bool showPointer", "bool showValue", "PointerStyle pointerStyle"}
        << rangeSlots + QStringList{"setEasingCurve()", "updateRadius(QVariant)"} << QStringList{"updateValue()"}
        << QStringList{"valueChanged(int)"} << pointerEnum;
    // Two valueChanged signals in this order: valueSignalOf takes the first, so the shared tests
    // see a double from this class.
    QTest::newRow("GaugeEdit")
        << QByteArray("GaugeEdit")
        << range + QStringList{"QString unit", "int startAngle", "int endAngle"} + animation
               + typed("QColor", {"outerCircleColor", "innerCircleColor", "centerCircleColor", "usedColor", "freeColor",
                                  "textColor"})
        << rangeSlots + QStringList{"initStyle()", "changeFont()", "updateValue()", "textChanged(QString)"}
        << QStringList{} << QStringList{"valueChanged(double)", "valueChanged(int)"} << QStringList{};
    QTest::newRow("GaugePanel")
        << QByteArray("GaugePanel")
        << range
               + typed("int", {"precision", "scalePrecision", "scaleMajor", "scaleMinor", "startAngle", "endAngle"})
               + animation + QStringList{"int ringWidth"}
               + typed("QColor", {"ringColor", "scaleColor", "pointerColor", "bgColor", "textColor"})
               + QStringList{"QString unit", "QString text"}
        << rangeSlots + QStringList{"updateValue()"} << QStringList{} << QStringList{"valueChanged(int)"}
        << QStringList{};
    QTest::newRow("GaugePercent")
        << QByteArray("GaugePercent")
        << range + scale
               + typed("QColor", {"arcColor", "scaleColor", "scaleNumColor", "textColor", "titleColor", "baseColor",
                                  "bgColor"})
               + QStringList{"bool percent", "QString title"}
        << rangeSlots << QStringList{"updateValue()"} << QStringList{"valueChanged(int)"} << QStringList{};
    // The plane gauge has no value, no range and no signal. Its two int properties are checked by
    // planeBoundsAndStoredAlphas instead of the shared rules.
    QTest::newRow("GaugePlane") << QByteArray("GaugePlane")
                                << typed("QColor", {"borderOutColorStart", "borderOutColorEnd", "borderInColorStart",
                                                    "borderInColorEnd", "bgColor", "planeColor", "glassColor",
                                                    "scaleColor", "lineColor", "textColor", "pointerColor",
                                                    "handleColor"})
                                       + QStringList{"int degValue", "int rollValue"}
                                << QStringList{} << QStringList{"setValue(int)", "setValue(double)", "updateValue()"}
                                << QStringList{} << QStringList{};
    QTest::newRow("GaugeSimple")
        << QByteArray("GaugeSimple")
        << range + typed("int", {"scaleMajor", "scaleMinor", "startAngle", "endAngle"}) + animation
               + QStringList{"bool showUserValue", "double userValue"}
               + typed("QColor",
                       {"userValueColor", "usedColor", "freeColor", "scaleColor", "pointerColor", "textColor", "titleColor"})
               + QStringList{"QString title", "bool showOverlay", "QColor overlayColor", "PointerStyle pointerStyle"}
        << QStringList{"setRange(double,double)", "setValue(int)", "setUserValue(int)", "updateValue()"}
        << QStringList{"setRange(int,int)"} << QStringList{"valueChanged(double)"} << pointerEnum;
    // animationValue is a property so that a QPropertyAnimation can write it by name. In place of
    // a step the class has a duration and an easing curve, and so no updateValue slot.
    QTest::newRow("GaugeSpeed")
        << QByteArray("GaugeSpeed")
        << range + QStringList{"double animationValue"}
               + typed("int", {"precision", "digitCount", "scaleMajor", "scaleMinor", "startAngle", "endAngle"})
               + QStringList{"bool animation", "int animationDuration", "QEasingCurve animationType"}
               + typed("int", {"ringWidth", "ringPercentStart", "ringPercentMid", "ringPercentEnd"})
               + typed("QColor",
                       {"ringColorStart", "ringColorMid", "ringColorEnd", "pointerColor", "bgColor", "textColor"})
               + QStringList{"QString unit", "QString text"}
        << rangeSlots + QStringList{"checkPercent()"} << QStringList{"updateValue()"}
        << QStringList{"valueChanged(int)"} << QStringList{};
    QTest::newRow("GaugeClock")
        << QByteArray("GaugeClock")
        << typed("QColor", {"crownColorStart", "crownColorEnd", "foreground", "background", "pointerHourColor",
                            "pointerMinColor", "pointerSecColor"})
               + QStringList{"SecondStyle secondStyle"}
        << QStringList{"setSystemDateTime(QString,QString,QString,QString,QString,QString)", "doAction()",
                       "updateTime()", "updateSpring()"}
        << QStringList{"setValue(double)", "setValue(int)"} << QStringList{}
        << QStringList{"SecondStyle:SecondStyle_Normal=0,SecondStyle_Spring=1,SecondStyle_Continue=2,"
                       "SecondStyle_Hide=3"};
    QTest::newRow("GaugeCloud")
        << QByteArray("GaugeCloud")
        << typed("QColor", {"baseColor", "bgColor", "arcColor", "borderColor", "textColor", "enterColor",
                            "pressColor"})
               + QStringList{"QString iconText", "QString centerText", "CloudStyle cloudStyle", "bool autoRepeat",
                             "int autoRepeatDelay", "int autoRepeatInterval"}
        << QStringList{"checkPressed()"} << QStringList{"setValue(double)", "setValue(int)"}
        << QStringList{"mousePressed(int,QString)", "mouseReleased(int,QString)"}
        << QStringList{"CloudStyle:CloudStyle_Black=0,CloudStyle_White=1,CloudStyle_Blue=2,CloudStyle_Purple=3,"
                       "CloudStyle_Custom=4"};
    // Whole numbers throughout: no double overload exists, and the signal carries two ints, the
    // ends of the sub-range.
    QTest::newRow("GaugeRange")
        << QByteArray("GaugeRange")
        << typed("int", {"minValue", "maxValue", "value", "leftValue", "rightValue", "scaleMajor", "startAngle",
                         "endAngle"})
               + QStringList{"QString unit"}
               + typed("QColor", {"usedColor", "freeColor", "textColor", "rangeTextColor"})
               + QStringList{"RangeStyle rangeStyle"}
        << QStringList{"setRange(int,int)", "setLeftRightRange(int,int)"}
        << QStringList{"setRange(double,double)", "setValue(double)", "updateValue()"}
        << QStringList{"valueChanged(int,int)"} << QStringList{"RangeStyle:RangeStyle_Line=0,RangeStyle_Circle=1"};
    // angle reads as an int but is set through setAngle(double); the int form has to be absent.
    // The third list of setterParameters covers this case in the property check.
    QTest::newRow("GaugeRound")
        << QByteArray("GaugeRound")
        << range + QStringList{"int precision", "int angle", "QString unit"}
               + typed("QColor", {"usedColor", "freeColor", "rangeTextColor", "valueTextColor", "valueBgColor",
                                  "outBgColor", "centerBgColorStart", "centerBgColorEnd"})
        << rangeSlots + QStringList{"setAngle(double)", "updateValue()"} << QStringList{"setAngle(int)"}
        << QStringList{"valueChanged(int)"} << QStringList{};
    QTest::newRow("GaugeWatch")
        << QByteArray("GaugeWatch")
        << range + QStringList{"int precision", "QString unit", "QString title"}
               + typed("int", {"scaleMajor", "scaleMinor", "startAngle", "endAngle"}) + animation
               + typed("QColor", {"crownColorStart", "crownColorEnd", "foreground", "background", "pointerColor"})
        << rangeSlots + QStringList{"updateValue()"} << QStringList{} << QStringList{"valueChanged(int)"}
        << QStringList{};
    // Two scales, so the names carry "outer" or "inner" and there is no plain setRange.
    // setWeatherType takes a non-const reference, and the two setters without "Ring" in their name
    // are matched through setterNames.
    QTest::newRow("GaugeWeather")
        << QByteArray("GaugeWeather")
        << typed("double", {"outerValue", "outerMinValue", "outerMaxValue"})
               + typed("int", {"precision", "outerStartAngle", "outerEndAngle"})
               + typed("QColor", {"outerRingBgColor", "outerRingColor"})
               + typed("double", {"innerValue", "innerMinValue", "innerMaxValue"})
               + typed("int", {"innerStartAngle", "innerEndAngle"})
               + typed("QColor", {"innerRingBgColor", "innerRingNegativeColor", "innerRingPositiveColor"})
               + typed("int", {"innerScaleMajor", "innerScaleMinor"})
               + typed("QColor", {"innerScaleColor", "innerScaleNumColor", "centerPixMapNegativeColor",
                                  "centerPixMapPositiveColor", "outerValueTextColor", "innerNegativeValueTextColor",
                                  "innerPositiveValueTextColor"})
               + QStringList{"bool animation", "double animationStep", "WeatherType weatherType"}
        << QStringList{"setOuterRange(double,double)", "setInnerRange(double,double)", "setWeatherType(WeatherType&)",
                       "setInnerNegativeColor(QColor)", "setInnerPositiveColor(QColor)", "updateOuterValue()",
                       "updateInnerValue()"}
        << QStringList{"setRange(double,double)", "setRange(int,int)", "setOuterValue(int)", "setInnerValue(int)",
                       "setWeatherType(WeatherType)", "setInnerRingNegativeColor(QColor)",
                       "setInnerRingPositiveColor(QColor)"}
        << QStringList{"valueChanged(double)"}
        << QStringList{"WeatherType:WeatherType_SUNNY=0,WeatherType_RAINY=1,WeatherType_SNOWY=2,"
                       "WeatherType_CLOUDY=3,WeatherType_WINDY=4,WeatherType_SNOWY_RAINY=5,WeatherType_HAIL=6,"
                       "WeatherType_LIGHTNING=7,WeatherType_FOG=8,WeatherType_PARTLYCLOUDY=9"};
}

// Compares what moc recorded for a class with its row: properties with their setters, slots with
// their access, signals and enumerations. Everything counted starts at the class's own offset, so
// members inherited from QWidget or QObject do not show up in the lists.
void tst_Gauges::interface()
{
    QFETCH(QByteArray, kind);
    QFETCH(QStringList, properties);
    QFETCH(QStringList, extraSlots);
    QFETCH(QStringList, absentSlots);
    QFETCH(QStringList, signalList);
    QFETCH(QStringList, enums);

    const auto gauge = makeGauge(kind);
    const QMetaObject* meta = gauge->metaObject();
    // Also catches a branch in makeGauge that builds another class than its string says.
    QCOMPARE(meta->className(), kind.constData());

    QStringList declared;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // An enumeration may be reported with its class in front; section("::", -1) keeps the last
        // part, so "GaugeArc::PointerStyle" is listed as "PointerStyle pointerStyle".
        declared << QString::fromLatin1(property.typeName()).section("::", -1) + ' ' + property.name();
        // The attributes that every property here shares: writable, stored, visible to designer
        // and scripts, not constant and without a notify signal. A property that gains a NOTIFY
        // clause fails at this line.
        QVERIFY2(!property.hasNotifySignal() && property.isWritable() && property.isDesignable()
                     && property.isScriptable() && property.isStored() && !property.isConstant(),
                 property.name());
        // Each property's setter is a public slot taking the property's
        // type, but where a class names its accessor otherwise.
        const QByteArray qualified = kind + "::" + property.name();
        const QByteArray setter = setterNames.value(qualified, "set" + capitalised(property.name()));
        const QByteArray parameter =
            setterParameters.value(qualified, QByteArray(property.typeName()).split(':').last());
        // Goes through all methods and remembers a hit, because overloads share a name: for
        // "double value" setValue(int) does not count, but setValue(double) does.
        bool found = false;
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
            const QMetaMethod method = meta->method(m);
            found = found
                    || (method.name() == setter && method.methodType() == QMetaMethod::Slot
                        && method.access() == QMetaMethod::Public && method.parameterCount() == 1
                        && method.parameterTypes().at(0).split(':').last() == parameter);
        }
        QVERIFY2(found, setter + '(' + parameter + ')');
    }
    // An ordered comparison, so a property that only moved fails too.
    QCOMPARE(declared, properties);

    for (const QString& slot : extraSlots) {
        // The index has to lie at or past the class's own offset. This rejects both -1 for a
        // missing slot and a slot that exists only in a base class.
        const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(qPrintable(slot)));
        QVERIFY2(index >= meta->methodOffset(), qPrintable(slot));
        // Slots that the gauge's timers, animations or child fields call are private; the rest
        // belongs to the public interface. A slot that changes sides has to change in privateSlots
        // too.
        QCOMPARE(meta->method(index).access(),
                 privateSlots.contains(slot) ? QMetaMethod::Private : QMetaMethod::Public);
    }
    // The text is looked up as it stands, unlike above, so entries have to be in normalised form.
    // "setRange(double, double)" with a space would not be found and the check would pass for the
    // wrong reason.
    for (const QString& slot : absentSlots)
        QVERIFY2(meta->indexOfMethod(qPrintable(slot)) < 0, qPrintable(slot));

    QStringList declaredSignals;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            declaredSignals << meta->method(i).methodSignature();
    QCOMPARE(declaredSignals, signalList);

    QStringList declaredEnums;
    for (int i = meta->enumeratorOffset(); i < meta->enumeratorCount(); ++i) {
        // Each enumeration is flattened to "Name:Key=0,Key=1", so a renumbered key fails just like
        // a renamed one. Numbers matter because the defaults table stores enumeration values as
        // ints.
        const QMetaEnum e = meta->enumerator(i);
        QStringList keys;
        for (int k = 0; k < e.keyCount(); ++k)
            keys << QString::fromLatin1(e.key(k)) + '=' + QString::number(e.value(k));
        QVERIFY(!e.isFlag());
        declaredEnums << QString::fromLatin1(e.name()) + ':' + keys.join(',');
    }
    // Both sides are sorted, since the order of the enumerations in the meta-object is not part of
    // what the row promises.
    declaredEnums.sort();
    QStringList expectedEnums = enums;
    expectedEnums.sort();
    QCOMPARE(declaredEnums, expectedEnums);
}

// A map need not name each property; what it leaves out is not checked, such as the car gauge's
// minimum. A fontPoints of 0 means that the class's font is not checked.
void tst_Gauges::defaults_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QSize>("sizeHint");
    QTest::addColumn<int>("fontPoints");

    // Wraps the colour in a QVariant at once, so the maps can be written as plain braces. Alpha
    // defaults to opaque; the overlay colours pass their own, for example 60.
    const auto rgb = [](int r, int g, int b, int a = 255) { return QVariant(QColor(r, g, b, a)); };
    QTest::newRow("GaugeArc") << QByteArray("GaugeArc")
                              << QVariantMap{{"minValue", 0.0},
                                             {"maxValue", 100.0},
                                             {"value", 0.0},
                                             {"precision", 0},
                                             {"scaleMajor", 10},
                                             {"scaleMinor", 10},
                                             {"startAngle", 45},
                                             {"endAngle", 45},
                                             {"animation", false},
                                             {"animationStep", 0.5},
                                             {"arcColor", rgb(50, 50, 50)},
                                             {"scaleColor", rgb(60, 60, 60)},
                                             {"scaleNumColor", rgb(20, 20, 20)},
                                             {"pointerColor", rgb(255, 107, 107)},
                                             {"textColor", rgb(100, 184, 255)},
                                             {"pointerStyle", 1}}
                              << QSize(200, 200) << 8;
    QTest::newRow("GaugeCar") << QByteArray("GaugeCar")
                              << QVariantMap{{"maxValue", 100.0},
                                             {"precision", 0},
                                             {"scaleMinor", 10},
                                             {"outerCircleColor", rgb(80, 80, 80)},
                                             {"innerCircleColor", rgb(60, 60, 60)},
                                             {"pieColorStart", rgb(24, 189, 155)},
                                             {"pieColorMid", rgb(218, 218, 0)},
                                             {"pieColorEnd", rgb(255, 107, 107)},
                                             {"coverCircleColor", rgb(100, 100, 100)},
                                             {"scaleColor", rgb(255, 255, 255)},
                                             {"centerCircleColor", rgb(250, 250, 250)},
                                             {"textColor", rgb(0, 0, 0)},
                                             {"showOverlay", true},
                                             {"overlayColor", rgb(255, 255, 255, 60)},
                                             {"circleWidth", 15},
                                             {"pieStyle", 0},
                                             {"pointerStyle", 1}}
                              << QSize(200, 200) << 8;
    // The only row with a hint that is not square. It also fixes the minimum size, which
    // defaults() expects to be a quarter of the hint: 50 x 25.
    QTest::newRow("GaugeCircle") << QByteArray("GaugeCircle")
                                 << QVariantMap{{"maxValue", 100.0},
                                                {"scaleMajor", 10},
                                                {"scaleMinor", 5},
                                                {"startAngle", 0},
                                                {"endAngle", 0},
                                                {"animation", false},
                                                {"animationStep", 1.1},
                                                {"usedColor", rgb(100, 184, 255)},
                                                {"freeColor", rgb(100, 100, 100)},
                                                {"scaleColor", rgb(50, 50, 50)},
                                                {"textColor", rgb(250, 250, 250)},
                                                {"titleColor", rgb(50, 50, 50)},
                                                {"showOverlay", false},
                                                {"overlayColor", rgb(70, 70, 70, 60)},
                                                {"pointerStyle", 3}}
                                 << QSize(200, 100) << 6;
    // The widget and the painted item share these values. The two copies below differ in one entry
    // only: the widget starts with its animation on, the item with it off.
    const QVariantMap colourGauge{{"minValue", 0.0},
                                  {"maxValue", 100.0},
                                  {"precision", 0},
                                  {"scaleMajor", 10},
                                  {"scaleMinor", 5},
                                  {"startAngle", 45},
                                  {"endAngle", 45},
                                  {"animationStep", 0.5},
                                  {"borderColor1", rgb(120, 120, 120)},
                                  {"borderColor2", rgb(30, 30, 30)},
                                  {"percentColor1", rgb(30, 231, 253)},
                                  {"percentColor2", rgb(50, 255, 0)},
                                  {"percentColor3", rgb(255, 80, 0)},
                                  {"bgColor", rgb(20, 20, 20)},
                                  {"scaleColor", rgb(250, 250, 250)},
                                  {"scaleNumColor", rgb(250, 250, 250)},
                                  {"pointerColor", rgb(255, 107, 107)},
                                  {"textColor", rgb(255, 255, 255)},
                                  {"pointerStyle", 1}};
    QVariantMap widget = colourGauge;
    widget.insert("animation", true);
    QVariantMap item = colourGauge;
    item.insert("animation", false);
    QTest::newRow("GaugeColor") << QByteArray("GaugeColor") << widget << QSize(200, 200) << 10;
    QTest::newRow("O_OGaugeColor") << QByteArray("O_OGaugeColor") << item << QSize(200, 200) << 0;
    QTest::newRow("GaugeCompass") << QByteArray("GaugeCompass")
                                  << QVariantMap{{"value", 0.0},
                                                 {"precision", 0},
                                                 {"animation", false},
                                                 {"animationStep", 0.5},
                                                 {"crownColorStart", rgb(125, 32, 36)},
                                                 {"crownColorEnd", rgb(227, 77, 77)},
                                                 {"bgColorStart", rgb(81, 97, 113)},
                                                 {"bgColorEnd", rgb(28, 34, 40)},
                                                 {"darkColor", rgb(51, 60, 75)},
                                                 {"lightColor", rgb(109, 134, 162)},
                                                 {"foreground", rgb(255, 255, 255)},
                                                 {"textColor", rgb(20, 20, 20)},
                                                 {"northPointerColor", rgb(255, 107, 107)},
                                                 {"southPointerColor", rgb(100, 184, 255)},
                                                 {"centerColorStart", rgb(230, 230, 230)},
                                                 {"centerColorEnd", rgb(210, 210, 210)}}
                                  << QSize(200, 200) << 9;
    // The pan keeps the font it inherits.
    QTest::newRow("GaugeCompassPan") << QByteArray("GaugeCompassPan")
                                     << QVariantMap{{"value", 0.0},
                                                    {"precision", 0},
                                                    {"bgColor", rgb(40, 45, 48)},
                                                    {"textColor", rgb(187, 191, 194)},
                                                    {"borderColor", rgb(34, 163, 169)},
                                                    {"borderWidth", 5},
                                                    {"northDotColor", rgb(214, 77, 84)},
                                                    {"otherDotColor", rgb(37, 40, 49)},
                                                    {"pointerColor", rgb(214, 77, 84)}}
                                     << QSize(200, 200) << 0;
    // The default maximum of 150 is also the divisor in decibelPeakRecord, where one unit is 280 /
    // 150 degrees of turn.
    QTest::newRow("GaugeDecibel") << QByteArray("GaugeDecibel")
                                  << QVariantMap{{"minValue", 0.0},
                                                 {"maxValue", 150.0},
                                                 {"value", 0.0},
                                                 {"animation", false},
                                                 {"animationStep", 1.0},
                                                 {"bgColor", rgb(34, 163, 169)},
                                                 {"textColor", rgb(0, 0, 0)},
                                                 {"usedColor", rgb(67, 206, 244)},
                                                 {"triangleColor", rgb(214, 77, 84)}}
                                  << QSize(200, 200) << 9;
    QTest::newRow("GaugeLpm") << QByteArray("GaugeLpm")
                              << QVariantMap{{"minValue", 0.0},
                                             {"maxValue", 100.0},
                                             {"value", 0.0},
                                             {"title", "FLOW RATE"},
                                             {"unit", "LPM"},
                                             {"bgColor", rgb(61, 60, 65, 0)},
                                             {"percentColor", rgb(80, 140, 241)},
                                             {"textColor", rgb(250, 250, 250)}}
                              << QSize(200, 200) << 8;
    QTest::newRow("GaugeDial") << QByteArray("GaugeDial")
                               << QVariantMap{{"minValue", 0.0},
                                              {"maxValue", 100.0},
                                              {"value", 0.0},
                                              {"precision", 0},
                                              {"scaleMajor", 10},
                                              {"scaleMinor", 5},
                                              {"startAngle", 45},
                                              {"endAngle", 45},
                                              {"darkColor", rgb(100, 100, 100)},
                                              {"lightColor", rgb(250, 250, 250)},
                                              {"textColor", rgb(0, 0, 0)},
                                              {"showValue", true},
                                              {"pointerStyle", 3}}
                               << QSize(200, 200) << 9;
    // The one class in this table whose range starts below zero at first, with its value in the
    // middle of it. defaultRange has to agree with these bounds.
    QTest::newRow("GaugeMini") << QByteArray("GaugeMini")
                               << QVariantMap{{"minValue", -100.0},
                                              {"maxValue", 100.0},
                                              {"value", 0.0},
                                              {"precision", 1},
                                              {"step", 20},
                                              {"startAngle", 45},
                                              {"endAngle", 45},
                                              {"borderColor", rgb(0, 0, 0)},
                                              {"bgColor", rgb(50, 50, 50)},
                                              {"textColor", rgb(0, 0, 0)},
                                              {"percentColor", rgb(100, 184, 255)},
                                              {"doublePercent", true},
                                              {"showValue", false},
                                              {"pointerStyle", 0}}
                               << QSize(200, 200) << 9;
    // The maximum of 20480 has its counterpart in defaultRange, which the clamping rows are
    // computed from; the two have to change together.
    QTest::newRow("GaugeNet") << QByteArray("GaugeNet")
                              << QVariantMap{{"minValue", 0.0},
                                             {"maxValue", 20480.0},
                                             {"value", 0.0},
                                             {"precision", 0},
                                             {"scaleMajor", 10},
                                             {"scaleMinor", 10},
                                             {"startAngle", 45},
                                             {"endAngle", 45},
                                             {"animation", false},
                                             {"animationStep", 1.0},
                                             {"arcColor", rgb(26, 146, 211)},
                                             {"scaleColor", rgb(26, 146, 211)},
                                             {"scaleNumColor", rgb(139, 197, 230)},
                                             {"pointerColor", rgb(255, 107, 107)},
                                             {"textColor", rgb(70, 244, 66)},
                                             {"pointerStyle", 2},
                                             {"scaleStyle", 0},
                                             {"seconds", 15},
                                             {"interval", 100}}
                              << QSize(200, 200) << 8;
    QTest::newRow("GaugeProgress") << QByteArray("GaugeProgress")
                                   << QVariantMap{{"minValue", 0.0},
                                                  {"maxValue", 100.0},
                                                  {"value", 0.0},
                                                  {"precision", 0},
                                                  {"startAngle", 0},
                                                  {"endAngle", 0},
                                                  {"bgColor", rgb(30, 30, 30)},
                                                  {"progressColor", rgb(100, 184, 255)},
                                                  {"progressBgColor", rgb(50, 50, 50)},
                                                  {"circleColorStart", rgb(80, 80, 80)},
                                                  {"circleColorEnd", rgb(50, 50, 50)},
                                                  {"textColor", rgb(200, 200, 200)},
                                                  {"showPointer", true},
                                                  {"showValue", false},
                                                  {"pointerStyle", 0}}
                                   << QSize(200, 200) << 9;
    QTest::newRow("GaugeEdit") << QByteArray("GaugeEdit")
                               << QVariantMap{{"minValue", 0.0},
                                              {"maxValue", 100.0},
                                              {"value", 0.0},
                                              {"unit", QStringLiteral("℃")},
                                              {"startAngle", 60},
                                              {"endAngle", 60},
                                              {"animation", false},
                                              {"animationStep", 0.5},
                                              {"outerCircleColor", rgb(80, 80, 80)},
                                              {"innerCircleColor", rgb(60, 60, 60)},
                                              {"centerCircleColor", rgb(60, 60, 60)},
                                              {"usedColor", rgb(24, 189, 155)},
                                              {"freeColor", rgb(250, 250, 250)},
                                              {"textColor", rgb(255, 255, 255)}}
                               << QSize(200, 200) << 0;
    QTest::newRow("GaugePanel") << QByteArray("GaugePanel")
                                << QVariantMap{{"minValue", 0.0},
                                               {"maxValue", 100.0},
                                               {"value", 0.0},
                                               {"precision", 0},
                                               {"scalePrecision", 0},
                                               {"scaleMajor", 10},
                                               {"scaleMinor", 5},
                                               {"startAngle", 45},
                                               {"endAngle", 45},
                                               {"animation", false},
                                               {"animationStep", 0.5},
                                               {"ringWidth", 10},
                                               {"ringColor", rgb(54, 192, 254)},
                                               {"scaleColor", rgb(34, 163, 169)},
                                               {"pointerColor", rgb(34, 163, 169)},
                                               {"bgColor", QVariant(QColor(Qt::transparent))},
                                               {"textColor", rgb(50, 50, 50)},
                                               {"unit", "V"},
                                               {"text", QStringLiteral("电压")}}
                                << QSize(200, 200) << 0;
    QTest::newRow("GaugePercent") << QByteArray("GaugePercent")
                                  << QVariantMap{{"minValue", 0.0},
                                                 {"maxValue", 100.0},
                                                 {"value", 0.0},
                                                 {"precision", 0},
                                                 {"scaleMajor", 10},
                                                 {"scaleMinor", 5},
                                                 {"startAngle", 60},
                                                 {"endAngle", 60},
                                                 {"arcColor", rgb(34, 163, 169)},
                                                 {"scaleColor", rgb(34, 163, 169, 100)},
                                                 {"scaleNumColor", rgb(34, 163, 169, 200)},
                                                 {"textColor", rgb(34, 163, 169)},
                                                 {"titleColor", rgb(34, 163, 169)},
                                                 {"baseColor", rgb(34, 163, 169)},
                                                 {"bgColor", QVariant(QColor(Qt::transparent))},
                                                 {"percent", true},
                                                 {"title", QStringLiteral("销售额任务")}}
                                  << QSize(200, 200) << 0;
    QTest::newRow("GaugePlane") << QByteArray("GaugePlane")
                                << QVariantMap{{"borderOutColorStart", rgb(180, 180, 180)},
                                               {"borderOutColorEnd", rgb(50, 50, 50)},
                                               {"borderInColorStart", rgb(50, 50, 50)},
                                               {"borderInColorEnd", rgb(220, 220, 220)},
                                               {"bgColor", rgb(41, 127, 184)},
                                               {"planeColor", rgb(150, 108, 62)},
                                               {"glassColor", rgb(250, 250, 250)},
                                               {"scaleColor", rgb(255, 255, 255)},
                                               {"lineColor", rgb(255, 255, 255)},
                                               {"textColor", rgb(255, 255, 255)},
                                               {"pointerColor", rgb(255, 107, 107)},
                                               {"handleColor", rgb(254, 215, 0)},
                                               {"degValue", 0},
                                               {"rollValue", 0}}
                                << QSize(200, 200) << 0;
    QTest::newRow("GaugeSimple") << QByteArray("GaugeSimple")
                                 << QVariantMap{{"minValue", 0.0},
                                                {"maxValue", 100.0},
                                                {"value", 0.0},
                                                {"scaleMajor", 10},
                                                {"scaleMinor", 10},
                                                {"startAngle", 45},
                                                {"endAngle", 45},
                                                {"animation", false},
                                                {"animationStep", 3.0},
                                                {"showUserValue", false},
                                                {"userValue", 80.0},
                                                {"userValueColor", rgb(255, 107, 107)},
                                                {"usedColor", rgb(100, 184, 255)},
                                                {"freeColor", rgb(100, 100, 100)},
                                                {"scaleColor", rgb(10, 10, 10)},
                                                {"pointerColor", rgb(255, 107, 107)},
                                                {"textColor", rgb(250, 250, 250)},
                                                {"titleColor", rgb(50, 50, 50)},
                                                {"title", QString()},
                                                {"showOverlay", true},
                                                {"overlayColor", rgb(255, 255, 255, 60)},
                                                {"pointerStyle", 1}}
                                 << QSize(200, 200) << 9;
    QTest::newRow("GaugeSpeed") << QByteArray("GaugeSpeed")
                                << QVariantMap{{"minValue", 0.0},
                                               {"maxValue", 100.0},
                                               {"value", 0.0},
                                               {"animationValue", 0.0},
                                               {"precision", 2},
                                               {"digitCount", 5},
                                               {"scaleMajor", 8},
                                               {"scaleMinor", 1},
                                               {"startAngle", 50},
                                               {"endAngle", 50},
                                               {"animation", false},
                                               {"animationDuration", 800},
                                               {"ringWidth", 10},
                                               {"ringPercentStart", 25},
                                               {"ringPercentMid", 50},
                                               {"ringPercentEnd", 25},
                                               {"ringColorStart", rgb(2, 242, 177)},
                                               {"ringColorMid", rgb(45, 196, 248)},
                                               {"ringColorEnd", rgb(254, 68, 138)},
                                               {"pointerColor", rgb(178, 221, 253)},
                                               {"bgColor", QVariant(QColor(Qt::transparent))},
                                               {"textColor", rgb(50, 50, 50)},
                                               {"unit", "M"},
                                               {"text", "Mbps"}}
                                << QSize(200, 200) << 0;
    QTest::newRow("GaugeClock") << QByteArray("GaugeClock")
                                << QVariantMap{{"crownColorStart", rgb(255, 255, 255)},
                                               {"crownColorEnd", rgb(166, 166, 166)},
                                               {"foreground", rgb(255, 255, 255)},
                                               {"background", rgb(65, 65, 65)},
                                               {"pointerHourColor", rgb(160, 160, 160)},
                                               {"pointerMinColor", rgb(160, 160, 160)},
                                               {"pointerSecColor", rgb(160, 160, 160)},
                                               {"secondStyle", 0}}
                                << QSize(200, 200) << 9;
    QTest::newRow("GaugeCloud") << QByteArray("GaugeCloud")
                                << QVariantMap{{"iconText", "0xf0d7"},
                                               {"centerText", "0xf021"},
                                               {"cloudStyle", 0},
                                               {"autoRepeat", true},
                                               {"autoRepeatDelay", 500},
                                               {"autoRepeatInterval", 200}}
                                << QSize(200, 200) << 0;
    // The numbers are ints here, as the class's properties are. 40, 60 and 50 are the start state
    // that the rows in tst_gaugerange.cpp build on.
    QTest::newRow("GaugeRange") << QByteArray("GaugeRange")
                                << QVariantMap{{"minValue", 0},
                                               {"maxValue", 100},
                                               {"value", 50},
                                               {"leftValue", 40},
                                               {"rightValue", 60},
                                               {"scaleMajor", 100},
                                               {"startAngle", 30},
                                               {"endAngle", 30},
                                               {"unit", QString()},
                                               {"usedColor", rgb(24, 189, 155)},
                                               {"freeColor", rgb(70, 70, 70)},
                                               {"textColor", rgb(80, 80, 80)},
                                               {"rangeTextColor", rgb(90, 90, 90)},
                                               {"rangeStyle", 0}}
                                << QSize(200, 200) << 9;
    QTest::newRow("GaugeRound") << QByteArray("GaugeRound")
                                << QVariantMap{{"minValue", 0.0},
                                               {"maxValue", 100.0},
                                               {"value", 0.0},
                                               {"precision", 0},
                                               {"angle", 40},
                                               {"unit", QString()},
                                               {"usedColor", rgb(100, 184, 255)},
                                               {"freeColor", rgb(70, 70, 70)},
                                               {"rangeTextColor", rgb(137, 137, 137)},
                                               {"valueTextColor", rgb(52, 155, 218)},
                                               {"valueBgColor", rgb(239, 239, 239)},
                                               {"outBgColor", rgb(233, 233, 233)},
                                               {"centerBgColorStart", rgb(45, 204, 112)},
                                               {"centerBgColorEnd", rgb(51, 152, 219)}}
                                << QSize(200, 200) << 9;
    QTest::newRow("GaugeWatch") << QByteArray("GaugeWatch")
                                << QVariantMap{{"minValue", 0.0},
                                               {"maxValue", 100.0},
                                               {"value", 0.0},
                                               {"precision", 0},
                                               {"unit", "km/h"},
                                               {"title", QStringLiteral("时速表")},
                                               {"scaleMajor", 10},
                                               {"scaleMinor", 10},
                                               {"startAngle", 60},
                                               {"endAngle", 60},
                                               {"animation", false},
                                               {"animationStep", 0.5},
                                               {"crownColorStart", rgb(255, 255, 255)},
                                               {"crownColorEnd", rgb(166, 166, 166)},
                                               {"foreground", rgb(255, 255, 255)},
                                               {"background", rgb(65, 65, 65)},
                                               {"pointerColor", rgb(160, 160, 160)}}
                                << QSize(200, 200) << 8;
    QTest::newRow("GaugeWeather") << QByteArray("GaugeWeather")
                                  << QVariantMap{{"outerValue", 0.0},
                                                 {"outerMinValue", 0.0},
                                                 {"outerMaxValue", 100.0},
                                                 {"precision", 0},
                                                 {"outerStartAngle", 0},
                                                 {"outerEndAngle", 0},
                                                 {"outerRingBgColor", rgb(250, 250, 250)},
                                                 {"outerRingColor", rgb(34, 163, 169)},
                                                 {"innerValue", 0.0},
                                                 {"innerMinValue", -50.0},
                                                 {"innerMaxValue", 50.0},
                                                 {"innerStartAngle", 0},
                                                 {"innerEndAngle", 135},
                                                 {"innerRingBgColor", rgb(250, 250, 250)},
                                                 {"innerRingNegativeColor", rgb(252, 81, 90)},
                                                 {"innerRingPositiveColor", rgb(0, 254, 254)},
                                                 {"innerScaleMajor", 2},
                                                 {"innerScaleMinor", 0},
                                                 {"innerScaleColor", rgb(255, 255, 255)},
                                                 {"innerScaleNumColor", rgb(255, 255, 255)},
                                                 {"centerPixMapNegativeColor", rgb(252, 81, 90)},
                                                 {"centerPixMapPositiveColor", rgb(0, 254, 254)},
                                                 {"outerValueTextColor", rgb(34, 163, 169)},
                                                 {"innerNegativeValueTextColor", rgb(252, 81, 90)},
                                                 {"innerPositiveValueTextColor", rgb(0, 254, 254)},
                                                 {"animation", false},
                                                 {"animationStep", 2.0},
                                                 {"weatherType", 0}}
                                  << QSize(200, 200) << 9;
}

void tst_Gauges::defaults()
{
    QFETCH(QByteArray, kind);
    QFETCH(QVariantMap, expected);
    QFETCH(QSize, sizeHint);
    QFETCH(int, fontPoints);

    const auto gauge = makeGauge(kind);
    // The loop runs over the expected entries and not over the class's properties. A new property
    // therefore needs an entry in the map before its default is checked.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVariant actual = read(gauge.get(), it.key().toLatin1());
        // An enumeration property holds its own type, while the table gives a plain number. Only
        // in that case is the value converted, so a style compares as 1 with 1.
        if (actual.userType() != it.value().userType() && it.value().userType() == QMetaType::Int)
            actual.convert(QMetaType::Int); // enumerations
        QVERIFY2(actual == it.value(), qPrintable(it.key() + ": " + actual.toString()));
    }
    if (auto item = qobject_cast<O_OGaugeColor*>(gauge.get())) {
        // The item has size hints of its own, and its minimum is fixed at 50 x 50. The checks
        // below need a QWidget with a font, so the test ends here for it.
        QCOMPARE(item->sizeHint(), sizeHint);
        QCOMPARE(item->minimumSizeHint(), QSize(50, 50));
        return;
    }
    auto widget = qobject_cast<QWidget*>(gauge.get());
    QCOMPARE(widget->sizeHint(), sizeHint);
    // The progress ring may shrink further than the others.
    const QSize minimum = kind == "GaugeProgress" ? QSize(20, 20) : kind == "GaugeRound" ? QSize(30, 30) : sizeHint / 4;
    QCOMPARE(widget->minimumSizeHint(), minimum);
    if (fontPoints > 0) {
        QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
        QCOMPARE(widget->font().pointSize(), fontPoints);
    }
    // The clock's timer runs from the start; the pad's first timer is its
    // repeat delay.
    QTimer* timer = kind == "GaugeClock" || kind == "GaugeCloud" ? nullptr : timerOf(gauge.get());
    if (timer) {
        // The animation timers share an interval of 10 ms and stay idle until a value is set with
        // the animation on. A timer running from the start would repaint the gauge for nothing.
        QCOMPARE(timer->interval(), 10);
        QVERIFY(!timer->isActive());
    }
}

// One block for the classes that send an int and one for those that send a double. 42.9 tells
// truncation from rounding, which would give 43.
void tst_Gauges::valueSignal_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("argument");
    QTest::addColumn<QVariant>("emitted");

    for (const QByteArray kind : {"GaugeArc", "GaugeCar", "GaugeColor", "O_OGaugeColor", "GaugeLpm", "GaugeDial",
                                  "GaugeNet", "GaugeProgress", "GaugePanel", "GaugePercent", "GaugeSpeed"}) {
        QTest::addRow("%s 42.9 truncates to 42", kind.constData()) << kind << notANumber << 42.9 << QVariant(42);
        // The minimum is lowered first because at the default of 0 the gauge would clamp -0.5 to 0
        // and hide the conversion. With -10 the value stays -0.5, and the int signal carries 0,
        // not -1, so the fraction is cut towards zero.
        QTest::addRow("%s -0.5 with minimum -10 truncates to 0", kind.constData())
            << kind << -10.0 << -0.5 << QVariant(0);
    }
    QTest::newRow("GaugeCompass 42.9 truncates to 42") << QByteArray("GaugeCompass") << notANumber << 42.9 << QVariant(42);
    // The compass has no minimum to lower, so here the 0 comes from clamping and not from the
    // conversion.
    QTest::newRow("GaugeCompass -0.5 clamps to 0") << QByteArray("GaugeCompass") << notANumber << -0.5 << QVariant(0);
    // These send the value as stored: the fraction and the sign survive.
    for (const QByteArray kind : {"GaugeCircle", "GaugeDecibel", "GaugeMini", "GaugeEdit", "GaugeSimple"}) {
        QTest::addRow("%s 42.9 as a double", kind.constData()) << kind << notANumber << 42.9 << QVariant(42.9);
        QTest::addRow("%s -0.5 with minimum -10 as a double", kind.constData())
            << kind << -10.0 << -0.5 << QVariant(-0.5);
    }
    for (const QByteArray kind : {"GaugeWatch", "GaugeRound"}) {
        QTest::addRow("%s 42.9 truncates to 42", kind.constData()) << kind << notANumber << 42.9 << QVariant(42);
        QTest::addRow("%s -0.5 with minimum -10 truncates to 0", kind.constData())
            << kind << -10.0 << -0.5 << QVariant(0);
    }
}

void tst_Gauges::valueSignal()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, minimum);
    QFETCH(double, argument);
    QFETCH(QVariant, emitted);

    const auto gauge = makeGauge(kind);
    // NaN marks a row without a minimum of its own; it has to be tested with isnan because NaN
    // compares unequal even to itself.
    if (!std::isnan(minimum))
        QVERIFY(write(gauge.get(), "minValue", minimum));
    // Created after the minimum is set, so that a signal from that step could not be counted as
    // the one under test.
    QSignalSpy spy(gauge.get(), valueSignalOf(gauge.get()));
    QVERIFY(write(gauge.get(), "value", argument));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), emitted);
}

void tst_Gauges::clampingAndRepeatedEmit_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("stored");

    // The arguments come from each class's own default range: GaugeNet gets 20580 and must store
    // 20480, GaugeMini gets -105 and must store -100.
    for (const QByteArray& kind : rangedKinds + rulerKinds) {
        const auto [minimum, maximum] = defaultRange(kind);
        QTest::addRow("%s above the maximum", kind.constData()) << kind << maximum + 100 << maximum;
        QTest::addRow("%s below the minimum", kind.constData()) << kind << minimum - 5 << minimum;
    }
    QTest::newRow("GaugeNet 30000") << QByteArray("GaugeNet") << 30000.0 << 20480.0;
    QTest::newRow("GaugeCompass 400") << QByteArray("GaugeCompass") << 400.0 << 360.0;
    QTest::newRow("GaugeCompass -5") << QByteArray("GaugeCompass") << -5.0 << 0.0;
    // Infinity is a number with an order, so it is clamped like any large value. NaN is not, and
    // has to be refused; the test below checks that for each row.
    QTest::newRow("GaugeCompass infinity") << QByteArray("GaugeCompass") << inf << 360.0;
}

void tst_Gauges::clampingAndRepeatedEmit()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, argument);
    QFETCH(double, stored);

    const auto gauge = makeGauge(kind);
    // 50 lies inside the default range of each class listed, so the first out-of-range write
    // really moves the stored value to a limit.
    QVERIFY(write(gauge.get(), "value", 50.0));
    QSignalSpy spy(gauge.get(), valueSignalOf(gauge.get()));
    QVERIFY(write(gauge.get(), "value", argument));
    QCOMPARE(read(gauge.get(), "value").toDouble(), stored);
    // The argument is compared before clamping: the same out-of-range value
    // again differs from the stored one and emits again.
    QVERIFY(write(gauge.get(), "value", argument));
    // Counts one signal per out-of-range write, two in all. A listener must expect repeated
    // signals with an unchanged value.
    QCOMPARE(spy.count(), 2);
    // Fits int and double signals alike, because the limits used here are whole numbers that
    // truncation leaves as they are.
    QCOMPARE(spy.at(1).at(0).toDouble(), std::trunc(stored));
    // The stored value itself, or no number at all, changes nothing.
    QVERIFY(write(gauge.get(), "value", stored));
    // NaN differs from any stored value, so an "is it new" check alone would let it through. The
    // write has to go unnoticed: no third signal, and the limit is still stored.
    QVERIFY(write(gauge.get(), "value", notANumber));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(read(gauge.get(), "value").toDouble(), stored);
}

void tst_Gauges::intOverloadsMatchDoubleForms_data()
{
    // The classes with a setValue(int). GaugeDecibel is missing because it does not have that
    // slot.
    addRows(QByteArrayList{"GaugeArc", "GaugeCar", "GaugeCircle", "GaugeColor", "O_OGaugeColor", "GaugeCompass", "GaugeLpm",
             "GaugeDial", "GaugeMini", "GaugeNet", "GaugeProgress", "GaugeEdit", "GaugePanel", "GaugePercent",
             "GaugeSimple", "GaugeSpeed"}
            + rulerKinds + QByteArrayList{"GaugeWatch", "GaugeRound"});
}

// Feeds two fresh gauges the same numbers, one through the int slots and one through the double
// slots, and compares state and signals. This catches an int overload with rules of its own.
void tst_Gauges::intOverloadsMatchDoubleForms()
{
    QFETCH(QByteArray, kind);
    const auto byInt = makeGauge(kind);
    const auto byDouble = makeGauge(kind);
    QSignalSpy intSpy(byInt.get(), valueSignalOf(byInt.get()));
    QSignalSpy doubleSpy(byDouble.get(), valueSignalOf(byDouble.get()));
    // The full signature picks the overload; write() would take whichever comes first.
    QVERIFY(call(byInt.get(), "setValue(int)", {40}));
    QVERIFY(call(byDouble.get(), "setValue(double)", {40.0}));
    QCOMPARE(read(byInt.get(), "value"), read(byDouble.get(), "value"));
    QCOMPARE(intSpy.count(), 1);
    QCOMPARE(intSpy.at(0), doubleSpy.at(0));
    // Not each class has the int form, GaugeCircle and GaugeSimple among others; call() then
    // returns false and the range part is skipped. The new range starts above the value of 40, so
    // both gauges have to move it to 50 and send a second signal.
    if (call(byInt.get(), "setRange(int,int)", {50, 60})) {
        QVERIFY(call(byDouble.get(), "setRange(double,double)", {50.0, 60.0}));
        QCOMPARE(read(byInt.get(), "minValue"), read(byDouble.get(), "minValue"));
        QCOMPARE(read(byInt.get(), "value").toDouble(), 50.0);
        QCOMPARE(intSpy.count(), 2);
        QCOMPARE(intSpy.at(1), doubleSpy.at(1));
    }
}

// The new range is 20 to 80 in each row. 5 is pulled up to 20, 90 down to 80, and 50 stays. All
// three targets fit the default range of the classes listed, so they are stored unchanged first.
void tst_Gauges::rangeMovesTarget_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("moved");
    for (const QByteArray& kind : rangedKinds + rulerKinds) {
        QTest::addRow("%s below the new range", kind.constData()) << kind << 5.0 << 20.0;
        QTest::addRow("%s above the new range", kind.constData()) << kind << 90.0 << 80.0;
        QTest::addRow("%s inside the new range", kind.constData()) << kind << 50.0 << 50.0;
    }
}

void tst_Gauges::rangeMovesTarget()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, target);
    QFETCH(double, moved);

    const auto gauge = makeGauge(kind);
    QVERIFY(write(gauge.get(), "value", target));
    // Starts after the target is set, so what it counts comes from setRange alone.
    QSignalSpy spy(gauge.get(), valueSignalOf(gauge.get()));
    QVERIFY(call(gauge.get(), "setRange(double,double)", {20.0, 80.0}));
    QCOMPARE(read(gauge.get(), "minValue").toDouble(), 20.0);
    QCOMPARE(read(gauge.get(), "maxValue").toDouble(), 80.0);
    QCOMPARE(read(gauge.get(), "value").toDouble(), moved);
    // One signal when the value had to move and none when it still fits. The exact comparison of
    // doubles is fine, since both numbers are literals from the row.
    QCOMPARE(spy.count(), target == moved ? 0 : 1);
    if (target != moved)
        QCOMPARE(spy.at(0).at(0).toDouble(), moved);
}

void tst_Gauges::refusedRangesAndBounds_data()
{
    addRows(rangedKinds + rulerKinds);
}

void tst_Gauges::refusedRangesAndBounds()
{
    QFETCH(QByteArray, kind);
    const auto gauge = makeGauge(kind);
    // A common starting point, as the defaults differ: 0 to 20480 for the net gauge, -100 to 100
    // for the small one. The checks below can then use fixed numbers.
    QVERIFY(call(gauge.get(), "setRange(double,double)", {0.0, 100.0}));
    // Reads both bounds afresh at each use. It also proves that a refused range is refused as a
    // whole and does not leave one bound changed.
    const auto unchanged = [&] {
        return read(gauge.get(), "minValue").toDouble() == 0 && read(gauge.get(), "maxValue").toDouble() == 100;
    };
    // The QVERIFY around call() only says that the slot exists and ran. Whether the range was
    // refused is told by the next line. An empty range would make the span 0, the divisor of each
    // share.
    QVERIFY(call(gauge.get(), "setRange(double,double)", {10.0, 10.0}));
    QVERIFY(unchanged());
    QVERIFY(call(gauge.get(), "setRange(double,double)", {20.0, 10.0}));
    QVERIFY(unchanged());
    // Bounds that are no numbers would leave every angle undefined.
    QVERIFY(call(gauge.get(), "setRange(double,double)", {notANumber, 10.0}));
    QVERIFY(call(gauge.get(), "setRange(double,double)", {0.0, inf}));
    QVERIFY(unchanged());
    // Finite bounds whose span is not: every value-to-pixel rule divides by it.
    const double most = std::numeric_limits<double>::max();
    QVERIFY(call(gauge.get(), "setRange(double,double)", {-most, most}));
    QVERIFY(unchanged());
    // Where the int form exists it must refuse a reversed pair just like the double form.
    if (call(gauge.get(), "setRange(int,int)", {20, 10}))
        QVERIFY(unchanged());
    // The single setters follow the rule of setRange: a minimum equal to the maximum of 100 is
    // refused, and so is a maximum equal to the minimum of 0.
    QVERIFY(write(gauge.get(), "minValue", 100.0));
    QVERIFY(unchanged());
    QVERIFY(write(gauge.get(), "maxValue", 0.0));
    QVERIFY(unchanged());
    // No smallest width is demanded: 99 to 99.5 is taken, although it is only half a unit wide.
    // Code that divides by the span has to cope with fractions below 1.
    QVERIFY(write(gauge.get(), "minValue", 99.0));
    QCOMPARE(read(gauge.get(), "minValue").toDouble(), 99.0);
    QVERIFY(write(gauge.get(), "maxValue", 99.5));
    QCOMPARE(read(gauge.get(), "maxValue").toDouble(), 99.5);
}

void tst_Gauges::precisionLimits_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("stored");
    for (const QByteArray kind : {"GaugeArc", "GaugeCar", "GaugeColor", "O_OGaugeColor", "GaugeCompass", "GaugeDial",
                                  "GaugeMini", "GaugeNet", "GaugeProgress", "GaugePanel", "GaugePercent",
                                  "GaugeSpeed"}) {
        // What an ignored write leaves behind is the default, which is 1 for GaugeMini, 2 for
        // GaugeSpeed and 0 for the others in this list.
        const int before = kind == "GaugeMini" ? 1 : kind == "GaugeSpeed" ? 2 : 0;
        QTest::addRow("%s 3 is accepted", kind.constData()) << kind << 3 << 3;
        QTest::addRow("%s 4 is ignored", kind.constData()) << kind << 4 << before;
        // These setters check the upper limit only, so -1 is stored as given.
        QTest::addRow("%s -1 is stored", kind.constData()) << kind << -1 << -1;
    }
    // The pan has a narrower rule, 0 to 2, with a check at both ends.
    QTest::newRow("GaugeCompassPan 2 is accepted") << QByteArray("GaugeCompassPan") << 2 << 2;
    QTest::newRow("GaugeCompassPan 3 is ignored") << QByteArray("GaugeCompassPan") << 3 << 0;
    QTest::newRow("GaugeCompassPan -1 is ignored") << QByteArray("GaugeCompassPan") << -1 << 0;
    for (const QByteArray kind : {"GaugeWatch", "GaugeRound"}) {
        QTest::addRow("%s 3 is accepted", kind.constData()) << kind << 3 << 3;
        QTest::addRow("%s 4 is ignored", kind.constData()) << kind << 4 << 0;
        QTest::addRow("%s -1 is stored", kind.constData()) << kind << -1 << -1;
    }
    // The weather gauge takes any precision.
    QTest::newRow("GaugeWeather 4 is stored") << QByteArray("GaugeWeather") << 4 << 4;
}

void tst_Gauges::precisionLimits()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, argument);
    QFETCH(int, stored);
    const auto gauge = makeGauge(kind);
    QVERIFY(write(gauge.get(), "precision", argument));
    QCOMPARE(read(gauge.get(), "precision").toInt(), stored);
}

// The limit for the dials is major times minor at most 628, the whole pixels on a circle 200
// across (200 * pi = 628.3). The rows sit on both sides of it: 62 x 10 = 620 passes, 63 x 10 = 630
// does not.
void tst_Gauges::tickCountsAtMostOnePerPixel_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor"); // 0: the gauge has no minor ticks
    QTest::addColumn<int>("storedMajor");
    QTest::addColumn<int>("storedMinor"); // -1: the gauge's default
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<bool>("minTaken"); // false: the span is refused, the old minimum stays
    QTest::addColumn<bool>("ticksDrawn"); // false: the range is past whole tick values
    // From one major tick, the minor count is set, then the major one: each
    // setter checks the product with the other count as it stands.
    for (const QByteArray kind : {"GaugeArc", "GaugeCar", "GaugeCircle", "GaugeColor", "O_OGaugeColor", "GaugeDial",
                                  "GaugeNet", "GaugePanel", "GaugePercent", "GaugeSimple", "GaugeSpeed",
                                  "GaugeWatch"}) {
        QTest::addRow("%s 628 x 1 is taken", kind.constData()) << kind << 628 << 1 << 628 << 1 << 0.0 << 1000.0 << true << true;
        QTest::addRow("%s 62 x 10 is taken", kind.constData()) << kind << 62 << 10 << 62 << 10 << 0.0 << 1000.0 << true << true;
        // The minor count of 1 was accepted before, so only the major count is refused and stays
        // at the 1 the test set first.
        QTest::addRow("%s 629 x 1 is refused", kind.constData()) << kind << 629 << 1 << 1 << 1 << 0.0 << 1000.0 << true << true;
        QTest::addRow("%s 63 x 10 is refused", kind.constData()) << kind << 63 << 10 << 1 << 10 << 0.0 << 1000.0 << true << true;
        // Both counts are refused here. The minor one already fails with a single major tick, 1 x
        // 1000, and keeps the class's default, marked by -1; 1000 major ticks are then too many
        // with any minor count.
        QTest::addRow("%s 1000 x 1000 is refused", kind.constData()) << kind << 1000 << 1000 << 1 << -1 << 0.0 << 1000.0 << true << true;
        QTest::addRow("%s 3000 x 1000 is refused", kind.constData()) << kind << 3000 << 1000 << 1 << -1 << 0.0 << 1000.0 << true << true;
        // 2^30 times 4 is 2^32, which wraps to 0 in 32 bits. A check that multiplied in int could
        // take that for a small product, so this row demands a wider one. The minor count of 4 is
        // fine by itself and is stored.
        QTest::addRow("%s 2^30 x 4 is refused", kind.constData()) << kind << (1 << 30) << 4 << 1 << 4 << 0.0 << 1000.0 << true << true;
    }
    QTest::newRow("GaugeRange 628 is taken") << QByteArray("GaugeRange") << 628 << 0 << 628 << 0 << 0.0 << 1000.0 << true
                                             << true;
    QTest::newRow("GaugeRange 629 is refused") << QByteArray("GaugeRange") << 629 << 0 << 1 << 0 << 0.0 << 1000.0 << true
                                               << true;
    // The scale ruler's major step is in value units and its tick count
    // follows its range and size: it takes any positive step and bounds what
    // it draws instead (checked on the paint below). 1 x 10000 over 0 to 1000
    // drew ten million lines, half a minute a paint.
    for (const auto& [major, minor] : {std::pair{1, 10000}, std::pair{1, 1000}, std::pair{1, 3}, std::pair{7, 1},
                                       std::pair{1000, 100000}})
        QTest::addRow("RulerScale %d x %d is taken, drawn at most one per pixel", major, minor)
                << QByteArray("RulerScale") << major << minor << major << minor << 0.0 << 1000.0 << true << true;
    // Widened to double to fit the columns; a double holds each int exactly, so the casts back in
    // the test return the same bounds.
    const double intMin = std::numeric_limits<int>::min();
    const double intMax = std::numeric_limits<int>::max();
    for (const auto& [major, minor] : {std::pair{1, 10000}, std::pair{1000, 100000}})
        QTest::addRow("RulerScale %d x %d over all of int, drawn at most one per pixel", major, minor)
                << QByteArray("RulerScale") << major << minor << major << minor << intMin << intMax << true << true;
    // The straight rulers take any finite double bounds and step in whole
    // numbers: a long step of 10 and a short one of 1 over these ranges is
    // drawn at most one tick per pixel, no tick past 2^53 (where doubles
    // stop holding every whole number). 10^22 short steps overflowed the
    // stride search and the paint never ended; a range starting past int's
    // bound walked from there, a billion ticks a paint.
    const double most = std::numeric_limits<double>::max();
    // minTaken is false only where the span itself overflows to infinity; the maximum is set first
    // and accepted, then the minimum is refused. ticksDrawn turns false between 1e15 and 1e21: on
    // a few hundred pixels a tick of the latter would stand for more than 10^18, far past 2^53,
    // about 9 * 10^15.
    const struct {
        const char* name;
        double from;
        double to;
        bool minTaken;
        bool ticksDrawn;
    } ranges[] = {
            {"0 to 1e15", 0, 1e15, true, true},
            {"3e9 to 3e9 + 300", 3e9, 3e9 + 300, true, true},
            {"-1e15 to 1e15", -1e15, 1e15, true, true},
            {"0 to 1e21", 0, 1e21, true, false},
            {"0 to 1e22", 0, 1e22, true, false},
            {"0 to 1e300", 0, 1e300, true, false},
            {"-1e300 to 1e300", -1e300, 1e300, true, false},
            {"0 to the largest double", 0, most, true, false},
            {"the largest double either way", -most, most, false, false},
    };
    // Six rulers times nine ranges give 54 rows. Step counts 10 and 1 are the same throughout, so
    // only the range varies.
    for (const QByteArray kind : {"RulerBar", "RulerDouble", "RulerLine", "RulerProgress", "RulerSlider", "RulerTemp"})
        for (const auto& range : ranges)
            QTest::addRow("%s %s", kind.constData(), range.name)
                    << kind << 10 << 1 << 10 << 1 << range.from << range.to << range.minTaken << range.ticksDrawn;
}

// A straight ruler with the row's steps and bounds on both its scales, its
// value (and the thermometer's mark) at the top, painted at 120 x 320 (a
// vertical ruler) or 320 x 120: at most one tick per pixel of a scale,
// ticks where whole values can name them, a frame's worth of time.
namespace {
// A plain function called by the test; QFETCH still works here because it reads the row of the
// running test. A failed check ends only this function, and the caller has nothing left to do
// after it.
void straightRulerTicks(QObject* ruler, int longStep, int shortStep)
{
    QFETCH(QByteArray, kind);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(bool, minTaken);
    QFETCH(bool, ticksDrawn);
    // RulerDouble has a second scale whose properties end in "Right". The loop below sets both
    // alike.
    const bool twoScales = kind == "RulerDouble";
    // Read before anything is written: when the row's minimum is refused, this is the value that
    // must still be there.
    const double oldMin = read(ruler, "minValue").toDouble();
    for (const QByteArray& suffix : twoScales ? QByteArrayList{"", "Right"} : QByteArrayList{""}) {
        QVERIFY(write(ruler, "longStep" + suffix, longStep));
        QVERIFY(write(ruler, "shortStep" + suffix, shortStep));
        // The maximum first: a minimum over the old maximum is refused.
        QVERIFY(write(ruler, "maxValue" + suffix, maxValue));
        QVERIFY(write(ruler, "minValue" + suffix, minValue));
        QCOMPARE(read(ruler, "maxValue" + suffix).toDouble(), maxValue);
        QCOMPARE(read(ruler, "minValue" + suffix).toDouble(), minTaken ? minValue : oldMin);
        // With the value at the top, the bar or pointer is drawn at its full extent, and its
        // position is computed from the largest number in the row.
        QVERIFY(write(ruler, "value" + suffix, maxValue));
    }
    if (kind == "RulerTemp") {
        QVERIFY(write(ruler, "showUserValue", true));
        QVERIFY(write(ruler, "userValue", maxValue));
    }
    // Decides which way round the sheet is, so that the scale runs along the 320-pixel side in
    // either case.
    const bool vertical = kind == "RulerBar" || kind == "RulerDouble" || kind == "RulerTemp";
    const QSize size = vertical ? QSize(120, 320) : QSize(320, 120);
    QElapsedTimer clock;
    clock.start();
    const auto recorder = record(ruler, size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A second paint, into a real image, so the time limit covers Qt's raster drawing as well as
    // the recording.
    qobject_cast<QWidget*>(ruler)->render(&image);
    // A generous bound: the stalled paint never ended, a sound one takes
    // milliseconds.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString("painted in %1 ms").arg(clock.elapsed())));
    // The line ruler has a scale along each edge, the thermometer one on
    // each side of its tube.
    const int scales = twoScales || kind == "RulerLine" || kind == "RulerTemp" ? 2 : 1;
    // For one scale of 320 pixels the limit is 321 + 10 = 331 lines, for two scales 652. One tick
    // per pixel includes both ends, hence the + 1.
    const int lines = recorder->lines.size();
    // Each scale's own line and the ruler's frame lines come on top.
    QVERIFY2(lines <= scales * (std::max(size.width(), size.height()) + 1) + 10,
             qPrintable(QString("%1 lines drawn").arg(lines)));
    // The lower limit keeps a ruler from passing by drawing nothing: more than 50 lines for one
    // scale, more than 100 for two.
    if (ticksDrawn)
        QVERIFY2(lines > scales * 50, qPrintable(QString("%1 lines drawn").arg(lines)));
}
} // namespace

// One tick per pixel of the longest scale, a full circle in the logical
// 200 x 200 square: 1000 x 1000 ticks took seconds per paint.
void tst_Gauges::tickCountsAtMostOnePerPixel()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, storedMajor);
    QFETCH(int, storedMinor);
    const auto gauge = makeGauge(kind);
    // The straight rulers have long and short steps in place of scaleMajor and scaleMinor, so the
    // columns major and minor are handed over as those. RulerScale does have the two properties
    // and stays in this function.
    if (kind.startsWith("Ruler") && kind != "RulerScale") {
        straightRulerTicks(gauge.get(), major, minor);
        return;
    }
    // Read before the first write, for the rows that expect a refused minor count. Without minor
    // ticks there is no such property to read.
    const int defaultMinor = minor ? read(gauge.get(), "scaleMinor").toInt() : 0;
    // One major tick first, so that the minor count is judged by itself. With the default of 10
    // major ticks, 100 minor ones would already be 1000 and refused for a reason the row does not
    // mean.
    QVERIFY(write(gauge.get(), "scaleMajor", 1));
    if (minor)
        QVERIFY(write(gauge.get(), "scaleMinor", minor));
    QVERIFY(write(gauge.get(), "scaleMajor", major));
    QCOMPARE(read(gauge.get(), "scaleMajor").toInt(), storedMajor);
    if (minor)
        QCOMPARE(read(gauge.get(), "scaleMinor").toInt(), storedMinor < 0 ? defaultMinor : storedMinor);
    // For the dials the stored counts are the whole rule, since the limit sits in the setters. The
    // scale ruler takes the counts as they come, so only its painting can show the limit.
    if (kind != "RulerScale")
        return;
    // A 300 x 300 ruler: its arc spans less than half a circle whose chord
    // is at most the width, so it is shorter than pi / 2 x 300 pixels.
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    // The maximum goes first. A minimum at or above the old maximum would be refused, whereas
    // raising the maximum first leaves room for it.
    QVERIFY(write(gauge.get(), "maxValue", int(maxValue)));
    QVERIFY(write(gauge.get(), "minValue", int(minValue)));
    QCOMPARE(read(gauge.get(), "minValue").toDouble(), minValue);
    QCOMPARE(read(gauge.get(), "maxValue").toDouble(), maxValue);
    const auto recorder = record(gauge.get(), QSize(300, 300));
    const QColor scale = read(gauge.get(), "scaleColor").value<QColor>();
    // The colour separates ticks from the other lines of the picture.
    const auto ticks = std::count_if(recorder->lines.cbegin(), recorder->lines.cend(),
                                     [&](const GaugeRecorder::Shape& line) { return line.color == scale; });
    // pi / 2 * 300 is 471.2, so at most 471 ticks. The lower limit of 10 rules out a scale that
    // avoids the problem by not being drawn.
    QVERIFY2(ticks > 10 && ticks <= M_PI / 2 * 300, qPrintable(QString("%1 ticks drawn").arg(ticks)));
    // Numbers at most one per number's width along the arc.
    QVERIFY2(recorder->texts.size() > 2 && recorder->texts.size() < 40,
             qPrintable(QString("%1 texts drawn").arg(recorder->texts.size())));
}

// The level meter draws one tick per unit of its range: a range of millions
// from a script drew millions of lines (and overflowed its counter past
// 2^31). At most one per pixel of its 93-pixel arc of 280 degrees.
void tst_Gauges::decibelTicksAtMostOnePerPixel_data()
{
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<int>("ticks");
    QTest::newRow("the default range, a tick a unit") << 120.0 << 121;
    // 93 * 280 degrees is 454.5 pixels of arc. 454 units fit with a tick each, and as both ends
    // get one that makes 455.
    QTest::newRow("454 units, still a tick a unit") << 454.0 << 455;
    // One unit more no longer fits, so the stride doubles: ticks at 0, 2 and so on to 454, which
    // is 454 / 2 + 1 = 228. The odd maximum gets no tick of its own.
    QTest::newRow("455 units stride two") << 455.0 << 228;
    // A stride of 50000 gives 200 steps and 201 ticks; 20000 would give 500 steps, more than the
    // arc has pixels.
    QTest::newRow("ten million units") << 1e7 << 201;
    // 300 steps of ten million. The range lies past 2^31, so neither the counter nor the stride
    // may be computed in a 32-bit int.
    QTest::newRow("past 2^31 units") << 3e9 << 301;
}

void tst_Gauges::decibelTicksAtMostOnePerPixel()
{
    QFETCH(double, maxValue);
    QFETCH(int, ticks);
    GaugeDecibel gauge;
    // The class has no setRange(int,int), so the 0 is converted and the double form runs.
    gauge.setRange(0, maxValue);
    const auto recorder = record(&gauge);
    // Three lines are no ticks: the colour arc's end marks and the level.
    QCOMPARE(recorder->lines.size() - 3, ticks);
}

void tst_Gauges::animationTicks_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("shown");

    // The values after each tick at step 0.5: 0.5, 1.0 and so on to 10.0, then 10 once more. The
    // twentieth tick reaches the target by adding; only the one after it notices and stops the
    // timer.
    QList<double> halves;
    for (int i = 1; i <= 20; ++i)
        halves << i * 0.5;
    halves << 10; // the 21st tick finds the target and stops
    // A step that does not divide the distance overshoots: 3, 6, 9, then 12, and the fifth tick
    // puts the shown value back to 10. The arrival check comes before the step, so for one tick
    // more than the target is drawn.
    const QList<double> threes{3, 6, 9, 12, 10};
    // Step 3 suits each class in the list, as all its values are whole. Half steps are left to the
    // classes that accept and show them.
    for (const QByteArray& kind : animatedKinds) {
        // The decibel meter's step is whole; the circle shows whole numbers.
        if (kind != "GaugeDecibel" && kind != "GaugeCircle" && kind != "GaugeSimple")
            QTest::addRow("%s step 0.5 from 0 to 10", kind.constData()) << kind << 0.5 << halves;
        QTest::addRow("%s step 3 from 0 to 10", kind.constData()) << kind << 3.0 << threes;
    }
}

void tst_Gauges::animationTicks()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, step);
    QFETCH(QList<double>, shown);

    const auto gauge = makeGauge(kind);
    // Before the value is set: without the animation the shown value would jump to the target and
    // the timer would not start.
    QVERIFY(write(gauge.get(), "animation", true));
    QVERIFY(write(gauge.get(), "animationStep", step));
    // The result is not checked, because some of the classes have no precision. Where it exists
    // one decimal is needed, or the text would round 0.5 away.
    write(gauge.get(), "precision", 1);
    QTimer* timer = timerOf(gauge.get());
    QVERIFY(timer);

    QVERIFY(write(gauge.get(), "value", 10.0));
    // The getter returns the target from the start; only the drawing lags behind. The next two
    // checks show the other half: the timer runs and the picture still says 0.
    QCOMPARE(read(gauge.get(), "value").toDouble(), 10.0);
    QVERIFY(timer->isActive());
    QCOMPARE(shownValue(gauge.get()), 0.0);
    for (int i = 0; i < shown.size(); ++i) {
        // The timer has to be active before each tick, the last one included, and idle after it.
        // Together with the check behind the loop this fixes the number of ticks exactly.
        QVERIFY2(timer->isActive(), qPrintable(QString("stopped before tick %1").arg(i + 1)));
        tick(gauge.get());
        // A tolerance, because the compass reading is an angle computed from a painted point and
        // not a parsed text.
        QVERIFY2(std::abs(shownValue(gauge.get()) - shown.at(i)) < 1e-6,
                 qPrintable(QString("tick %1 shows %2, not %3").arg(i + 1).arg(shownValue(gauge.get())).arg(shown.at(i))));
    }
    QVERIFY(!timer->isActive());
}

void tst_Gauges::animationEndsWhereTheStepNoLongerMoves_data()
{
    addRows(QByteArrayList{"GaugeArc", "GaugePanel"} + animatedRulerKinds);
}

// At 10^17 a step of 0.5 leaves the shown value where it is: the animation
// never reached its target and repainted every 10 ms for ever.
void tst_Gauges::animationEndsWhereTheStepNoLongerMoves()
{
    QFETCH(QByteArray, kind);
    const auto gauge = makeGauge(kind);
    QVERIFY(call(gauge.get(), "setRange(double,double)", {0.0, 1e300}));
    // Set while the animation is off, so the shown value starts at 1e17 itself.
    QVERIFY(write(gauge.get(), "value", 1e17));
    QVERIFY(write(gauge.get(), "animation", true));
    // Doubles near 1e17 are 16 apart, so adding 0.5 gives the same number again, while 1024 is 64
    // of those gaps and a truly different target. The animation has work to do but cannot
    // progress.
    QVERIFY(write(gauge.get(), "value", 1e17 + 1024));
    QTimer* timer = timerOf(gauge.get());
    QVERIFY(timer && timer->isActive());
    // One tick has to be enough to see that the step had no effect and to stop the timer.
    tick(gauge.get());
    QVERIFY(!timer->isActive());
}

void tst_Gauges::refusedAnimationStep_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("step");
    // The editable gauge draws its shown value only as the ring: it joins
    // the step rule here.
    for (const QByteArray& kind : animatedKinds + QByteArrayList{"GaugeEdit"} + animatedRulerKinds) {
        // A step of 0 would leave the shown value in place for ever, and a negative one would move
        // it away from the target. Either way the timer would keep running.
        QTest::addRow("%s 0", kind.constData()) << kind << 0.0;
        QTest::addRow("%s -1", kind.constData()) << kind << -1.0;
        // The decibel meter's setter takes an int, and C++ does not define the conversion of NaN
        // to int, so there is no result to test.
        if (kind != "GaugeDecibel")
            QTest::addRow("%s NaN", kind.constData()) << kind << notANumber;
    }
    // Cut to an int this is 0, so it has to be refused like the 0 above.
    QTest::newRow("GaugeDecibel 0.5 through the property") << QByteArray("GaugeDecibel") << 0.5;
}

void tst_Gauges::refusedAnimationStep()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, step);
    const auto gauge = makeGauge(kind);
    // Read instead of written down here, because the default step differs from class to class.
    const double before = read(gauge.get(), "animationStep").toDouble();
    write(gauge.get(), "animationStep", step);
    QCOMPARE(read(gauge.get(), "animationStep").toDouble(), before);

    // The old step still brings the shown value to the target.
    QVERIFY(write(gauge.get(), "animation", true));
    // With a step of 0.5 the target of 5 takes eleven ticks: ten to reach it and one to stop.
    QVERIFY(write(gauge.get(), "value", 5.0));
    QTimer* timer = timerOf(gauge.get());
    // The limit of 100 ends the loop if a refused step got through after all; the timer is then
    // still active and the check below fails instead of the test hanging.
    for (int i = 0; i < 100 && timer->isActive(); ++i)
        tick(gauge.get());
    QVERIFY(!timer->isActive());
}

void tst_Gauges::animationOffLetsRunningAnimationFinish_data()
{
    addRows(animatedKinds);
}

// Switching the animation off affects the next value and not the run in progress. Whole steps of 1
// are used so that gauges without decimals show each position exactly.
void tst_Gauges::animationOffLetsRunningAnimationFinish()
{
    QFETCH(QByteArray, kind);
    const auto gauge = makeGauge(kind);
    QVERIFY(write(gauge.get(), "animation", true));
    QVERIFY(write(gauge.get(), "animationStep", 1.0));
    QVERIFY(write(gauge.get(), "value", 10.0));
    // Two ticks bring the shown value to 2 before the switch.
    tick(gauge.get());
    tick(gauge.get());
    QVERIFY(write(gauge.get(), "animation", false));
    QTimer* timer = timerOf(gauge.get());
    QVERIFY(timer->isActive());
    tick(gauge.get());
    // The third tick still moves by one step. A jump to 10 would mean that switching off cuts the
    // run short.
    QCOMPARE(shownValue(gauge.get()), 3.0);
    // Seven more ticks reach 10 and one stops the timer, well within the 20 allowed.
    for (int i = 0; i < 20 && timer->isActive(); ++i)
        tick(gauge.get());
    QVERIFY(!timer->isActive());
    QCOMPARE(shownValue(gauge.get()), 10.0);
}

void tst_Gauges::newTargetBehindShownValueSettlesAtOnce()
{
    // The needle climbs from 30 towards 90; 60 lies below the old target, so
    // the gauge is falling and the next tick puts the needle straight at 60.
    GaugeCompass compass;
    // Set before the animation is switched on, so the needle stands at 30 at once.
    compass.setValue(30.0);
    compass.setAnimation(true);
    compass.setAnimationStep(10.0);
    compass.setValue(90.0);
    tick(&compass);
    QCOMPARE(shownValue(&compass), 40.0);
    // The direction comes from comparing the new target with the old one, 60 with 90, and not with
    // the needle at 40. A falling needle has arrived once it is at or below its target; 40 already
    // is, so the tick settles on 60 instead of stepping through 50.
    compass.setValue(60.0);
    tick(&compass);
    QCOMPARE(shownValue(&compass), 60.0);
    QVERIFY(!timerOf(&compass)->isActive());
}

void tst_Gauges::compassKeepsItsFixedRange()
{
    GaugeCompass compass;
    QCOMPARE(compass.metaObject()->indexOfProperty("minValue"), -1);
    QCOMPARE(compass.metaObject()->indexOfProperty("maxValue"), -1);
    QSignalSpy spy(&compass, &GaugeCompass::valueChanged);
    compass.setValue(12.9);
    // takeFirst removes the signal from the spy, so the same expression below reads the next one.
    // 12.9 goes out as 12, cut and not rounded.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 12);
    // The centre shows the target rounded at precision 0.
    QCOMPARE(record(&compass)->textAt(11), QStringLiteral("13"));
    compass.setValue(400.0);
    // The compass clamps to its upper end and does not wrap round: 400 becomes 360, not 40.
    QCOMPARE(compass.getValue(), 360.0);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 360);
}

void tst_Gauges::compassPanNeverEmits()
{
    GaugeCompassPan pan;
    QSignalSpy spy(&pan, SIGNAL(valueChanged(double)));
    // Covers a plain value, one past a full turn, a negative one and finally 0, which the next
    // check reads back. The values differ from one write to the next, so none could be skipped as
    // already set.
    for (double v : {12.5, 400.0, -10.0, 0.0})
        QVERIFY(pan.setProperty("value", v));
    QCOMPARE(pan.getValue(), 0.0);
    pan.setValue(365);
    // 365 is kept as given, neither clamped nor reduced to 5 as the compass with its 0 to 360
    // might suggest.
    QCOMPARE(pan.getValue(), 365.0);
    QCOMPARE(spy.count(), 0);
}

void tst_Gauges::decibelStepIsWhole()
{
    GaugeDecibel decibel;
    // The property takes a double, the setter an int, so 2.7 arrives as 2.
    QVERIFY(decibel.setProperty("animationStep", 2.7));
    QCOMPARE(decibel.getAnimationStep(), 2);
    // Reading through the property turns the stored int back into a double, which is why the
    // expected variant holds 2.0 and not 2.
    QCOMPARE(decibel.property("animationStep"), QVariant(2.0));
    // Below one unit the step is refused: it would never reach the target.
    QVERIFY(decibel.setProperty("animationStep", 0.5));
    QCOMPARE(decibel.getAnimationStep(), 2);
    // The int setter itself refuses 0 and negative steps, not just the path through the property.
    decibel.setAnimationStep(0);
    decibel.setAnimationStep(-3);
    QCOMPARE(decibel.getAnimationStep(), 2);
}

void tst_Gauges::decibelPeakRecord()
{
    GaugeDecibel decibel;
    const QColor mark = decibel.getTriangleColor();
    // The peak marks' tips, as turns from straight down: a turn of 40 is
    // the scale's start, 320 its end, 40 + x * 280 / 150 the level x.
    const auto marks = [&] {
        // Paints the meter and returns the two marks in drawing order, the low one first. They are
        // recognised by the triangle colour, and the first point of each polygon is its tip. Two
        // decimals are kept so that small errors of the geometry do not matter.
        QList<double> turns;
        const auto recorder = record(&decibel);
        for (const GaugeRecorder::Shape& shape : recorder->polygons)
            if (shape.color == mark)
                turns << std::round(GaugeRecorder::turnOf(QPointF(100, 100), shape.points.at(0)) * 100) / 100;
        return turns;
    };
    // The expected angle of a level, rounded in the same way: level 40 gives 40 + 74.67 = 114.67
    // and level 100 gives 226.67.
    const auto turn = [](double level) { return std::round((40 + level * 280 / 150) * 100) / 100; };
    QCOMPARE(marks(), (QList<double>{40, 40}));
    // The initial 0 does not count as a reading: after 40 and 100 the low mark stands at 40 and
    // not at the start of the scale.
    decibel.setValue(40.0);
    decibel.setValue(100.0);
    QCOMPARE(marks(), (QList<double>{turn(40), turn(100)}));

    // Animated, the marks move only when the shown value settles.
    decibel.setAnimation(true);
    decibel.setAnimationStep(30);
    // From 100 in steps of 30 the shown value goes 130, 160, then back to 140. After the first
    // tick the marks have not moved.
    decibel.setValue(140.0);
    tick(&decibel);
    QCOMPARE(marks(), (QList<double>{turn(40), turn(100)}));
    tick(&decibel);
    tick(&decibel);
    // The high mark stands at 140, the settled level, and not at the 160 passed on the way.
    QCOMPARE(marks(), (QList<double>{turn(40), turn(140)}));
    // On the way down the steps run 110, 80, 50, 20, -10, and the sixth tick settles on 10. The
    // overshoot is again not recorded: the low mark ends at 10, and the high one keeps 140.
    decibel.setValue(10.0);
    for (int i = 0; i < 10 && timerOf(&decibel)->isActive(); ++i)
        tick(&decibel);
    QCOMPARE(marks(), (QList<double>{turn(10), turn(140)}));
}

void tst_Gauges::lpmClicksOnAnyPress()
{
    GaugeLpm lpm;
    lpm.resize(200, 200);
    QSignalSpy spy(&lpm, &GaugeLpm::clicked);
    // The centre and two points near the corners, outside the round face. The whole widget takes
    // the press; there is no test for the circle.
    for (const QPoint at : {QPoint(100, 100), QPoint(3, 3), QPoint(199, 0)}) {
        QTest::mousePress(&lpm, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&lpm, Qt::LeftButton, Qt::NoModifier, at);
    }
    // One signal for each press and release pair, so only one of the two events may send it.
    QCOMPARE(spy.count(), 3);
}

void tst_Gauges::carHasNoAnimation()
{
    GaugeCar car;
    QCOMPARE(car.metaObject()->indexOfProperty("animation"), -1);
    QVERIFY(!timerOf(&car));
    QSignalSpy spy(&car, &GaugeCar::valueChanged);
    // The second write repeats the first and sends nothing. 30.7 differs as a double and does
    // send, although the int in the signal is 30 again, so listeners cannot rely on the number
    // having changed.
    car.setValue(30.0);
    car.setValue(30.0);
    car.setValue(30.7);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 30);
    // Drawn at once: the cap shows the value last set.
    car.setPrecision(1);
    QCOMPARE(record(&car)->textAt(18), QStringLiteral("30.7"));
}

void tst_Gauges::overlayStoresItsAlphas_data()
{
    addRows({"GaugeCar", "GaugeCircle"});
}

void tst_Gauges::overlayStoresItsAlphas()
{
    // Painting itself changes a stored colour: the overlay's alpha steps are written into the
    // member that the getter returns. Whoever reads the overlay colour after a paint gets another
    // alpha than was set.
    QFETCH(QByteArray, kind);
    const auto gauge = makeGauge(kind);
    QVERIFY(write(gauge.get(), "showOverlay", true));
    const QColor before = read(gauge.get(), "overlayColor").value<QColor>();
    QCOMPARE(before.alpha(), 60);
    record(gauge.get());
    const QColor after = read(gauge.get(), "overlayColor").value<QColor>();
    // rgb() reports alpha as opaque whatever it is, so this compares red, green and blue alone.
    // The alpha follows in its own check, from 60 down to 30.
    QCOMPARE(after.rgb(), before.rgb());
    QCOMPARE(after.alpha(), 30);

    // Without the overlay the stored colour is left alone.
    QVERIFY(write(gauge.get(), "overlayColor", QColor(1, 2, 3, 60)));
    // With the overlay off the painting skips those steps, and the alpha of 60 just set survives.
    QVERIFY(write(gauge.get(), "showOverlay", false));
    record(gauge.get());
    QCOMPARE(read(gauge.get(), "overlayColor").value<QColor>().alpha(), 60);
}

void tst_Gauges::colourItemMetricsBuiltOnFirstUse()
{
    // Built with the application object present, once, for "Arial" at 10
    // points; the item places its scale numbers with it.
    const QFontMetrics& metrics = O_OGaugeColor::fontMetrics();
    // Comparing addresses shows that a second call returns the same object and does not build
    // another.
    QCOMPARE(&O_OGaugeColor::fontMetrics(), &metrics);
    // Built the same way here, so the comparison holds for whatever font the system puts in place
    // of Arial.
    const QFontMetrics expected(QFont(QStringLiteral("Arial"), 10));
    QCOMPARE(metrics.height(), expected.height());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("100")), expected.horizontalAdvance(QStringLiteral("100")));
}

void tst_Gauges::dialAndProgressTexts()
{
    GaugeDial dial;
    dial.setValue(42.0);
    QCOMPARE(record(&dial)->textAt(12), QStringLiteral("42"));
    // The recorder returns an empty string when no text of that pixel size was drawn, which is how
    // a hidden value is recognised.
    dial.setShowValue(false);
    QCOMPARE(record(&dial)->textAt(12), QString());

    GaugeProgress progress;
    progress.setValue(25.0);
    QCOMPARE(record(&progress)->textAt(50), QString());
    progress.setShowValue(true);
    QCOMPARE(record(&progress)->textAt(50), QStringLiteral("25"));
    // Without the pointer the number has more room and is drawn 85 pixels high instead of 50, so
    // the size passed to textAt changes as well.
    progress.setShowPointer(false);
    QCOMPARE(record(&progress)->textAt(85), QStringLiteral("25"));
}

void tst_Gauges::miniDashesAndPointerColour_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("doublePercent");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("pointerLit");
    // 21 dashes cover -100 to 100 in steps of 10, so dash i stands for -100 + 10 * i and dash 10
    // is the middle. In double mode the lit part runs from the middle to the value; at 0 nothing
    // is lit, shown by -1 for both ends.
    QTest::newRow("middle in double mode: none lit, pointer in the border colour") << 0.0 << true << -1 << -1 << false;
    // -50 is dash 5, so dashes 5 to 10 are lit, both ends included. For 50 the same rule gives 10
    // to 15.
    QTest::newRow("-50 in double mode") << -50.0 << true << 5 << 10 << true;
    QTest::newRow("50 in double mode") << 50.0 << true << 10 << 15 << true;
    // In single mode the lit part starts at the minimum, so 0 lights dashes 0 to 10 and the
    // pointer is coloured too.
    QTest::newRow("0 in single mode") << 0.0 << false << 0 << 10 << true;
}

void tst_Gauges::miniDashesAndPointerColour()
{
    QFETCH(double, value);
    QFETCH(bool, doublePercent);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, pointerLit);

    GaugeMini mini;
    // Moves the value away from its default of 0 first. Otherwise the rows with 0 would set the
    // value already stored, and the setter would do nothing.
    mini.setValue(10.0);
    mini.setDoublePercent(doublePercent);
    mini.setValue(value);
    const auto recorder = record(&mini);
    // 21 dashes, then the line pointer.
    QCOMPARE(recorder->lines.size(), 22);
    // Recorded lines keep their painting order, so line i is dash i, and index 21 is the pointer.
    for (int i = 0; i <= 20; ++i) {
        const bool lit = i >= first && i <= last && first >= 0;
        QVERIFY2(recorder->lines.at(i).color == (lit ? mini.getPercentColor() : mini.getTextColor()),
                 qPrintable(QString("dash %1").arg(i)));
    }
    QCOMPARE(recorder->lines.at(21).color, pointerLit ? mini.getPercentColor() : mini.getBorderColor());
}

void tst_Gauges::netReadoutFollowsTarget()
{
    GaugeNet net;
    QSignalSpy spy(&net, &GaugeNet::valueChanged);
    // Just below the change of unit: the signal cuts 1023.6 to 1023, and the readout rounds it to
    // 1024 but stays in kilobits, since the decision is made on the value and not on the rounded
    // text.
    net.setValue(1023.6);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 1023);
    auto recorder = record(&net);
    QCOMPARE(recorder->textAt(30), QStringLiteral("1024"));
    QCOMPARE(recorder->textAt(12), QStringLiteral("Kb/s"));

    // From 1024 on the target shows at once in megabits, whatever the
    // precision and while the needle still moves.
    net.setPrecision(3);
    net.setAnimation(true);
    net.setValue(1536.0);
    QVERIFY(timerOf(&net)->isActive());
    recorder = record(&net);
    // 1536 / 1024 = 1.5, written with two decimals although the precision is 3.
    QCOMPARE(recorder->textAt(30), QStringLiteral("1.50"));
    QCOMPARE(recorder->textAt(12), QStringLiteral("Mb/s"));

    // Beyond the scale, with a raised maximum, the needle rests at the start.
    QCOMPARE(GaugeNet::getRotateByValue(25000), 0.0);
    // 5120 is a quarter of 20480, yet the result is far from a quarter of the 270 degrees between
    // the default ends, 67.5. The scale is not linear, so positions cannot be computed as a simple
    // share.
    QCOMPARE(GaugeNet::getRotateByValue(5120), 233.0);
}

void tst_Gauges::panelTexts()
{
    GaugePanel panel;
    auto recorder = record(&panel);
    QCOMPARE(recorder->textAt(15), QStringLiteral("0 V"));
    QCOMPARE(recorder->textAt(12), QStringLiteral("电压"));
    panel.setScalePrecision(3);
    // 3 was refused: the scale numbers stop at two decimals, while the value's own precision goes
    // up to 3.
    QCOMPARE(panel.getScalePrecision(), 0);
    panel.setScalePrecision(2);
    panel.setValue(42.0);
    recorder = record(&panel);
    QStringList numbers;
    for (const GaugeRecorder::Text& text : recorder->texts)
        if (text.pixelSize != 15 && text.pixelSize != 12)
            numbers << text.text;
    // Ten major ticks make eleven numbers, both ends included. What is left after removing the
    // value (15 pixels) and the caption (12 pixels) has to be exactly these.
    QCOMPARE(numbers.size(), 11);
    QCOMPARE(numbers.first(), QStringLiteral("0.00"));
    QCOMPARE(numbers.last(), QStringLiteral("100.00"));
    // The value text keeps its own precision.
    QCOMPARE(recorder->textAt(15), QStringLiteral("42 V"));
}

void tst_Gauges::percentTextsAndBaseColour()
{
    GaugePercent percent;
    QCOMPARE(record(&percent)->textAt(30), QStringLiteral("0%"));
    QCOMPARE(record(&percent)->textAt(20), QStringLiteral("销售额任务"));
    percent.setValue(50.0);
    QCOMPARE(record(&percent)->textAt(30), QStringLiteral("50%"));
    // The percentage is the share of the range, not the value: 50 stays stored, but in 0 to 200 it
    // is 25%. At 0 to 100 the two cannot be told apart.
    percent.setRange(0, 200);
    QCOMPARE(record(&percent)->textAt(30), QStringLiteral("25%"));
    percent.setPercent(false);
    QCOMPARE(record(&percent)->textAt(30), QStringLiteral("50"));

    const QColor red(255, 0, 0);
    // Two rounds, because the second starts with the base colour already stored. The arc is turned
    // blue each time to show that the cascade overwrites it again.
    for (int round = 0; round < 2; ++round) {
        // Setting opaque red again differs from the stored alpha of 200: the
        // whole cascade repeats.
        percent.setArcColor(Qt::blue);
        percent.setBaseColor(red);
        QCOMPARE(percent.getArcColor(), red);
        QCOMPARE(percent.getTextColor(), red);
        QCOMPARE(percent.getTitleColor(), red);
        QCOMPARE(percent.getScaleColor(), QColor(255, 0, 0, 100));
        QCOMPARE(percent.getScaleNumColor(), QColor(255, 0, 0, 200));
        // The base colour is changed by its own cascade and ends with the alpha of the scale
        // numbers, 200. Reading it back does not return what was set.
        QCOMPARE(percent.getBaseColor(), QColor(255, 0, 0, 200));
    }
}

void tst_Gauges::planeBoundsAndStoredAlphas_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("stored");
    // The bounds belong to the range: 180 and 100 are stored, and one past them is ignored instead
    // of clamped, so the 0 of a fresh gauge stays.
    QTest::newRow("deg 181 ignored") << QByteArray("degValue") << 181 << 0;
    QTest::newRow("deg -181 ignored") << QByteArray("degValue") << -181 << 0;
    QTest::newRow("deg 180") << QByteArray("degValue") << 180 << 180;
    QTest::newRow("deg -180") << QByteArray("degValue") << -180 << -180;
    QTest::newRow("roll 101 ignored") << QByteArray("rollValue") << 101 << 0;
    QTest::newRow("roll -101 ignored") << QByteArray("rollValue") << -101 << 0;
    QTest::newRow("roll 100") << QByteArray("rollValue") << 100 << 100;
    QTest::newRow("roll -100") << QByteArray("rollValue") << -100 << -100;
}

void tst_Gauges::planeBoundsAndStoredAlphas()
{
    QFETCH(QByteArray, property);
    QFETCH(int, argument);
    QFETCH(int, stored);
    GaugePlane plane;
    // True also for the ignored rows, since setProperty reports only that the value had the right
    // type.
    QVERIFY(plane.setProperty(property, argument));
    QCOMPARE(plane.property(property).toInt(), stored);

    // The sky and glass steps write their alphas into the stored colours.
    const QColor sky = plane.getBgColor();
    record(&plane);
    QCOMPARE(plane.getBgColor().alpha(), 150);
    QCOMPARE(plane.getGlassColor().alpha(), 100);
    // The painted alpha of 150 makes the stored colour differ from the original, so setting the
    // opaque colour takes effect. It lasts until the next paint writes the alpha again.
    plane.setBgColor(sky);
    QCOMPARE(plane.getBgColor().alpha(), 255);
}

void tst_Gauges::simpleUserValue()
{
    GaugeSimple simple;
    simple.setShowUserValue(true);
    // 120 lies above the range of 0 to 100 and -1 below it. Both are ignored and the default of 80
    // stays: unlike the value, the user value is not clamped.
    simple.setUserValue(120);
    simple.setUserValue(-1);
    QCOMPARE(simple.getUserValue(), 80.0);
    simple.setUserValue(30);
    QCOMPARE(simple.getUserValue(), 30.0);
    simple.setUserValue(80.0);
    // A narrowed range keeps the stored user value; the drawing clamps it.
    simple.setRange(0.0, 50.0);
    // Setter and range change are not alike here: setRange leaves a stored 80 outside 0 to 50, but
    // a new 60 is checked against the current range and refused.
    QCOMPARE(simple.getUserValue(), 80.0);
    simple.setUserValue(60.0);
    QCOMPARE(simple.getUserValue(), 80.0);

    // The title is drawn when it is not empty, a blank included.
    QCOMPARE(record(&simple)->textAt(13), QString());
    simple.setTitle(QStringLiteral(" "));
    QCOMPARE(record(&simple)->textAt(13), QStringLiteral(" "));
}

void tst_Gauges::speedAnimation()
{
    // The row checks the animation's settings and where it ends; its 800 ms
    // run at the real pace would only be waited out.
    const TestSupport::FastAnimationsHere fast;
    GaugeSpeed speed;
    QCOMPARE(speed.getAnimationType(), QEasingCurve(QEasingCurve::OutQuad));
    QSignalSpy spy(&speed, &GaugeSpeed::valueChanged);
    // With the animation off the shown value follows at once. This also fixes where the animated
    // run below starts, at 20.
    speed.setValue(20.0);
    QCOMPARE(speed.getAnimationValue(), 20.0);

    speed.setAnimation(true);
    speed.setValue(42.9);
    // The signal goes out when the value is set and not when the display arrives: two values, two
    // signals, while the animation is still running.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 42);
    QPropertyAnimation* animation = speed.valueAnimation();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->propertyName(), QByteArray("animationValue"));
    QCOMPARE(animation->duration(), 800);
    QCOMPARE(animation->easingCurve(), QEasingCurve(QEasingCurve::OutQuad));
    // The run starts at the value shown and ends at the new target, so a change in the middle of a
    // run would continue from where the pointer is.
    QCOMPARE(animation->startValue().toDouble(), 20.0);
    QCOMPARE(animation->endValue().toDouble(), 42.9);
    // As with the timer-driven gauges, getValue returns the target while animationValue is still
    // on its way.
    QCOMPARE(speed.getValue(), 42.9);
    // The next check is true only after the run has ended, so this wait cannot be left out.
    KTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(speed.getAnimationValue(), 42.9);

    // The shown value is whatever the animation (or a script) writes.
    speed.setAnimationValue(-3);
    // -3 lies below the minimum and is stored all the same; clamping happens in setValue, not
    // here.
    QCOMPARE(speed.getAnimationValue(), -3.0);
}

void tst_Gauges::speedRingSharesAndDisplay()
{
    GaugeSpeed speed;
    // The three shares are stored unchecked: 30 + 50 + 30 is 110, and the getter still returns 30.
    // The sum is looked at only while painting, which then puts all three back to 25, 50 and 25.
    speed.setRingPercentStart(30);
    speed.setRingPercentEnd(30);
    QCOMPARE(speed.getRingPercentStart(), 30);
    record(&speed);
    QCOMPARE(speed.getRingPercentStart(), 25);
    QCOMPARE(speed.getRingPercentMid(), 50);
    QCOMPARE(speed.getRingPercentEnd(), 25);
    // 20 + 30 + 40 is 90. A sum below 100 is left as it is; only one above it brought the defaults
    // back.
    speed.setRingPercentStart(20);
    speed.setRingPercentMid(30);
    speed.setRingPercentEnd(40);
    record(&speed);
    QCOMPARE(speed.getRingPercentEnd(), 40);
    // A share of 0 is refused by the setter itself, without waiting for a paint.
    speed.setRingPercentMid(0);
    QCOMPARE(speed.getRingPercentMid(), 30);

    // The number display sits in the lower part and shows the value of the
    // last paint.
    QLCDNumber* display = speed.numberDisplay();
    // The rectangle belongs to the 200 x 200 widget that record() set up earlier. Without a paint
    // or a resize before it the display would not have to be there.
    QCOMPARE(display->geometry(), QRect(71, 134, 57, 33));
    QCOMPARE(display->digitCount(), 5);
    speed.setPrecision(3);
    speed.setValue(5.0);
    // Setting the value does not touch the display. It still shows 0 until the paint below copies
    // the 5 into it.
    QCOMPARE(display->value(), 0.0);
    record(&speed);
    QCOMPARE(display->value(), 5.0);
    speed.setTextColor(QColor(255, 0, 0));
    // The text colour reaches the child display through a style sheet and takes effect at once,
    // without a paint.
    QCOMPARE(display->styleSheet(), QStringLiteral("color:#ff0000;"));
}

QTEST_MAIN(tst_Gauges)
#include "tst_gauges.moc"
