// The seven ruler widgets: their interface read from the meta-object, the
// family's value, range and animation rules, the step bounds that keep the
// tick walk finite, the mappings between pixels and values, and what they
// draw at their real sizes.

#include "RulerBar.h"
#include "RulerCanvas.h"
#include "RulerDouble.h"
#include "RulerLine.h"
#include "RulerProgress.h"
#include "RulerScale.h"
#include "RulerSlider.h"
#include "RulerTemp.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTimer>
#include <QTest>
#include <QLineF>
#include <QSignalSpy>

#include <memory>

namespace {
// Gives a default-built ruler for a kind named in a data row. It comes back as a plain QWidget, so
// the shared tests reach its members through properties, invokeMethod and the meta-object. The
// name in the row must match a branch exactly, capitals included.
std::unique_ptr<QWidget> makeRuler(const QByteArray& kind)
{
    if (kind == "RulerBar")
        return std::make_unique<RulerBar>();
    if (kind == "RulerDouble")
        return std::make_unique<RulerDouble>();
    if (kind == "RulerLine")
        return std::make_unique<RulerLine>();
    if (kind == "RulerProgress")
        return std::make_unique<RulerProgress>();
    if (kind == "RulerScale")
        return std::make_unique<RulerScale>();
    if (kind == "RulerSlider")
        return std::make_unique<RulerSlider>();
    if (kind == "RulerTemp")
        return std::make_unique<RulerTemp>();
    // An unknown name gives null, and the tests use the result without checking it. A new kind
    // needs its branch here before it appears in a row.
    return nullptr;
}

// These kinds have the animation property and the updateValue() slot that animationTicks() drives.
// The names must match the branches of makeRuler().
const QByteArrayList animatedRulers = {"RulerBar", "RulerLine", "RulerProgress", "RulerTemp"};
// Rulers whose value signal carries a double.
const QByteArrayList doubleSignalRulers = {"RulerBar", "RulerLine", "RulerProgress", "RulerSlider", "RulerTemp"};

// A null name matches a child of whatever name, and the search stops at the ruler's own children.
// Rulers without a timer give null, so a caller must check before use.
QTimer* timerOf(QObject* ruler)
{
    return ruler->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

// Puts one type before several names: typed("int", {"longStep", "space"}) gives "int longStep" and
// "int space". This is the same "type name" form that interface() builds from the meta-object, so
// the two lists compare as text.
QStringList typed(const char* type, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << QString::fromLatin1(type) + QLatin1Char(' ') + name;
    return out;
}

void press(QWidget& widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    // The position is in the widget's own coordinates. The same button is given twice: as the one
    // that caused the event and as the one held down after it.
    QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
    // sendEvent() calls the handler before it returns, so a test can check the result on its next
    // line without running an event loop.
    QCoreApplication::sendEvent(&widget, &event);
}

void move(QWidget& widget, const QPoint& at)
{
    // A move is caused by no button, so the first one is NoButton; the held one is the left
    // button, which is how a drag looks to the widget.
    QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void release(QWidget& widget, const QPoint& at)
{
    // Qt reports the buttons as they stand after the event, so a release names the left button as
    // its cause and none as held.
    QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Sends a vertical turn as an angle delta. Qt counts in eighths of a degree and a usual notch is
// 15 degrees, so 120 is one notch; a positive delta turns away from the user.
void wheel(QWidget& widget, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}
}

// Qt Test runs a slot once per row of the slot with the same name plus _data, and once where there
// is no such slot. The tests build their own rulers, so rows share no widget state and can be run
// alone. The tests common to several kinds come first and go through the meta-object; those for a
// single kind use its class directly.
class tst_Rulers : public QObject
{
    Q_OBJECT

private slots:
    void interface_data();
    void interface();
    void sizesAndFonts_data();
    void sizesAndFonts();
    void valueSignalAndClamping_data();
    void valueSignalAndClamping();
    void intOverloadsMatchDoubleForms_data();
    void intOverloadsMatchDoubleForms();
    void rangeMovesValue_data();
    void rangeMovesValue();
    void animationTicks_data();
    void animationTicks();
    void stepBounds_data();
    void stepBounds();
    void tickWalkIsCapped_data();
    void tickWalkIsCapped();
    void barAtItsSize();
    void barFirstTickOnNonWholeMaximum();
    void lineEndNumbers_data();
    void lineEndNumbers();
    void progressPress_data();
    void progressPress();
    void progressNeverNumbersItsEnds();
    void doublePointers_data();
    void doublePointers();
    void doubleRightRangeAndSilence();
    void sliderLayout();
    void sliderDrag_data();
    void sliderDrag();
    void sliderWheel_data();
    void sliderWheel();
    void sliderFollowsResize();
    void scaleSampleAndSteps_data();
    void scaleSampleAndSteps();
    void scaleOrientation_data();
    void scaleOrientation();
    void scaleTooSmallForAnArc_data();
    void scaleTooSmallForAnArc();
    void scaleNumbersAndRefusedSteps();
    void thermometerTube_data();
    void thermometerTube();
    void thermometerFillAndMarker();
    void thermometerUserValueBounds();
};

// The lists hold what each class declares itself, in the order of declaration. interface()
// compares the property and signal lists whole, so a moved property fails a row just as a missing
// one does. That is why the same type can appear in several typed() calls within one row.
void tst_Rulers::interface_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QStringList>("properties");
    QTest::addColumn<QStringList>("signalList");
    QTest::addColumn<QStringList>("extraSlots");
    QTest::addColumn<QStringList>("enums");

    const QStringList value = typed("double", {"minValue", "maxValue", "value"});
    // Slots that the property check in interface() can't pin down: setRange takes two arguments
    // and belongs to no property, and setValue(int) is an overload beside the double form.
    const QStringList valueSlots = {"setRange(double,double)", "setRange(int,int)", "setValue(int)"};
    // The slot that moves an animation on. Rows without it also require that the class has no such
    // slot.
    const QStringList tick = {"updateValue()"};
    QTest::newRow("RulerBar") << QByteArray("RulerBar")
                              << value + typed("int", {"precision", "longStep", "shortStep", "space"})
                                     + typed("bool", {"animation"}) + typed("double", {"animationStep"})
                                     + typed("QColor", {"bgColorStart", "bgColorEnd", "lineColor", "barBgColor",
                                                        "barColor"})
                              << QStringList{"valueChanged(double)"} << valueSlots + tick << QStringList{};
    // This ruler has a second set of range, value and step properties for its right scale. Its
    // signal list is empty, so a value signal added to the class would fail the row.
    QTest::newRow("RulerDouble")
        << QByteArray("RulerDouble")
        << typed("double", {"minValue", "maxValue", "value", "alarmValue", "minValueRight", "maxValueRight",
                            "valueRight", "alarmValueRight"})
               + typed("int", {"longStep", "shortStep", "longStepRight", "shortStepRight"})
               + typed("QColor", {"bgColor", "scaleColor", "textColor", "alarmScaleColor"}) + typed("int", {"space"})
               + typed("ScaleStyle", {"scaleStyle"})
        << QStringList{}
        << valueSlots
               + QStringList{"setRangeRight(double,double)", "setRangeRight(int,int)", "setValueRight(int)"}
        << QStringList{"ScaleStyle:ScaleStyle_Single=0,ScaleStyle_Double=1"};
    QTest::newRow("RulerLine") << QByteArray("RulerLine")
                               << value + typed("int", {"precision", "longStep", "shortStep", "space"})
                                      + typed("bool", {"animation"}) + typed("double", {"animationStep"})
                                      + typed("QColor", {"bgColorStart", "bgColorEnd", "lineColor", "pointerColor"})
                                      + typed("int", {"pointerWidth"})
                               << QStringList{"valueChanged(double)"} << valueSlots + tick << QStringList{};
    QTest::newRow("RulerProgress") << QByteArray("RulerProgress")
                                   << value + typed("int", {"precision", "longStep", "shortStep"})
                                          + typed("bool", {"rulerTop", "animation"})
                                          + typed("double", {"animationStep"})
                                          + typed("QColor", {"bgColor", "lineColor", "progressColor"})
                                   << QStringList{"valueChanged(double)"} << valueSlots + tick << QStringList{};
    // The one kind here whose range and value are whole numbers: its signal carries an int and
    // setRange has no double form. That keeps it out of the lists shared by the double-valued
    // rulers.
    QTest::newRow("RulerScale")
        << QByteArray("RulerScale")
        << typed("int", {"minValue", "maxValue", "value", "borderWidth", "scaleMajor", "scaleMinor"})
               + typed("QColor",
                       {"scaleColor", "scaleNumColor", "pointerColor", "borderColor", "coverColor", "textColor"})
        << QStringList{"valueChanged(int)"} << QStringList{"setRange(int,int)", "setOrientation(Qt::Orientations)"}
        << QStringList{};
    QTest::newRow("RulerSlider") << QByteArray("RulerSlider")
                                 << value + typed("int", {"precision", "longStep", "shortStep", "space"})
                                        + typed("QColor", {"bgColorStart", "bgColorEnd", "lineColor", "sliderColorTop",
                                                           "sliderColorBottom", "tipBgColor", "tipTextColor"})
                                 << QStringList{"valueChanged(double)"} << valueSlots << QStringList{};
    QTest::newRow("RulerTemp")
        << QByteArray("RulerTemp")
        << value + typed("int", {"precision", "longStep", "shortStep", "space"}) + typed("bool", {"animation"})
               + typed("double", {"animationStep"}) + typed("bool", {"showUserValue"})
               + typed("double", {"userValue"})
               + typed("QColor", {"userValueColor", "bgColorStart", "bgColorEnd", "lineColor", "barBgColor", "barColor"})
               + typed("BarPosition", {"barPosition"}) + typed("TickPosition", {"tickPosition"})
        << QStringList{"valueChanged(double)"} << valueSlots + QStringList{"setUserValue(int)"} + tick
        << QStringList{"BarPosition:BarPosition_Left=0,BarPosition_Right=1,BarPosition_Center=2",
                       "TickPosition:TickPosition_Null=0,TickPosition_Left=1,TickPosition_Right=2,TickPosition_Both=3"};
}

// Reads the ruler's own part of the meta-object and compares it with the row in both directions:
// what is declared must be listed, and what is listed must be declared. The extra slots are the
// exception, where just the listed ones are looked up.
void tst_Rulers::interface()
{
    QFETCH(QByteArray, kind);
    QFETCH(QStringList, properties);
    QFETCH(QStringList, signalList);
    QFETCH(QStringList, extraSlots);
    QFETCH(QStringList, enums);

    const auto ruler = makeRuler(kind);
    const QMetaObject* meta = ruler->metaObject();
    QCOMPARE(meta->className(), kind.constData());
    // The direct base has to be QWidget. The loops below start at the class's own offsets, so
    // properties moved into a shared base class would drop out of the lists.
    QCOMPARE(meta->superClass(), &QWidget::staticMetaObject);

    QStringList declared;
    // propertyOffset() is the index of the first property declared by the class itself; those
    // before it come from QWidget and QObject.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // An enum type can be reported with its class in front. Keeping the part after the last
        // "::" turns RulerDouble::ScaleStyle into ScaleStyle and leaves a plain "double" as it is.
        declared << QString::fromLatin1(property.typeName()).section("::", -1) + ' ' + property.name();
        // The properties carry no notify signal, not even value, although most kinds have a
        // valueChanged signal. Adding NOTIFY to a property would fail here.
        QVERIFY2(!property.hasNotifySignal() && property.isWritable() && property.isDesignable()
                     && property.isScriptable() && property.isStored() && !property.isConstant(),
                 property.name());
        // Reading through the meta-object gives what the getter gives, and
        // the setter is a public slot.
        const QByteArray name = property.name();
        // Only the first letter changes: minValue gives setMinValue.
        const QByteArray setter = "set" + name.left(1).toUpper() + name.mid(1);
        bool found = false;
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
            const QMetaMethod method = meta->method(m);
            // One match is enough, whatever the argument's type, so a setter with both an int and
            // a double form passes.
            found = found
                    || (method.name() == setter && method.methodType() == QMetaMethod::Slot
                        && method.access() == QMetaMethod::Public && method.parameterCount() == 1);
        }
        QVERIFY2(found, setter);
    }
    QCOMPARE(declared, properties);

    QStringList declaredSignals;
    // Signals are collected by full signature and in order, so a changed argument type shows up as
    // a difference.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            declaredSignals << meta->method(i).methodSignature();
    QCOMPARE(declaredSignals, signalList);

    for (const QString& slot : extraSlots) {
        // The signature is normalised first because the lookup compares text exactly.
        const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(qPrintable(slot)));
        // indexOfSlot() also searches the base classes and gives -1 when it finds nothing.
        // Comparing with the class's own offset rules out both an inherited slot and a missing
        // one.
        QVERIFY2(index >= meta->methodOffset(), qPrintable(slot));
        // updateValue() has to stay private yet remain a slot: animationTicks() calls it by name
        // through the meta-object, which pays no heed to C++ access.
        QCOMPARE(meta->method(index).access(),
                 slot == QLatin1String("updateValue()") ? QMetaMethod::Private : QMetaMethod::Public);
    }
    if (!extraSlots.contains(QStringLiteral("updateValue()")))
        QVERIFY(meta->indexOfSlot("updateValue()") < 0);

    QCOMPARE(RulerCanvas::enumsOf(meta), enums);
    // The count includes inherited entries, so equal counts mean that the ruler adds no class info
    // of its own.
    QCOMPARE(meta->classInfoCount(), meta->superClass()->classInfoCount());
}

// A point size of 0 marks a ruler that sets no font; sizesAndFonts() then expects the font of a
// plain QWidget.
void tst_Rulers::sizesAndFonts_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<int>("points");
    QTest::newRow("RulerBar") << QByteArray("RulerBar") << QSize(100, 350) << QSize(20, 50) << 8;
    QTest::newRow("RulerLine") << QByteArray("RulerLine") << QSize(500, 120) << QSize(50, 12) << 8;
    QTest::newRow("RulerProgress") << QByteArray("RulerProgress") << QSize(500, 50) << QSize(50, 20) << 8;
    QTest::newRow("RulerDouble") << QByteArray("RulerDouble") << QSize(120, 300) << QSize(50, 100) << 9;
    QTest::newRow("RulerSlider") << QByteArray("RulerSlider") << QSize(500, 70) << QSize(50, 50) << 8;
    QTest::newRow("RulerScale") << QByteArray("RulerScale") << QSize(200, 60) << QSize(80, 60) << 0;
    QTest::newRow("RulerTemp") << QByteArray("RulerTemp") << QSize(130, 350) << QSize(20, 50) << 9;
}

void tst_Rulers::sizesAndFonts()
{
    QFETCH(QByteArray, kind);
    QFETCH(QSize, hint);
    QFETCH(QSize, minimum);
    QFETCH(int, points);
    const auto ruler = makeRuler(kind);
    QCOMPARE(ruler->sizeHint(), hint);
    QCOMPARE(ruler->minimumSizeHint(), minimum);
    if (points > 0) {
        QCOMPARE(ruler->font().family(), QStringLiteral("Arial"));
        QCOMPARE(ruler->font().pointSize(), points);
    } else {
        QCOMPARE(ruler->font(), QWidget().font());
    }
    // Four of the kinds animate, so a missing timer is accepted here and the check is skipped.
    // Where there is one, it must be set to 10 ms and stand still until a value starts it.
    if (QTimer* timer = timerOf(ruler.get())) {
        QCOMPARE(timer->interval(), 10);
        QVERIFY(!timer->isActive());
    }
}

// The bounds are those of the default range 0 to 100. The 42.9 rows are for rulers that store a
// double; RulerScale holds an int and couldn't keep the fraction.
void tst_Rulers::valueSignalAndClamping_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("stored");
    for (const QByteArray& kind : doubleSignalRulers) {
        QTest::addRow("%s 42.9 kept whole", kind.constData()) << kind << 42.9 << 42.9;
        QTest::addRow("%s 150 clamped", kind.constData()) << kind << 150.0 << 100.0;
        QTest::addRow("%s -5 clamped", kind.constData()) << kind << -5.0 << 0.0;
    }
    QTest::newRow("RulerScale 150 clamped") << QByteArray("RulerScale") << 150.0 << 100.0;
    QTest::newRow("RulerScale -5 clamped") << QByteArray("RulerScale") << -5.0 << 0.0;
    QTest::newRow("RulerDouble 150 clamped") << QByteArray("RulerDouble") << 150.0 << 100.0;
}

void tst_Rulers::valueSignalAndClamping()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, argument);
    QFETCH(double, stored);
    const auto ruler = makeRuler(kind);
    // Starting from 50 makes each row a real change. From 0, the -5 row would clamp to 0 again,
    // and there would be no signal to count.
    QVERIFY(ruler->setProperty("value", 50));
    // The index is -1 for RulerDouble, which has no such signal. In that case no spy is made and
    // the test ends after the stored value.
    const int signal = ruler->metaObject()->indexOfSignal(kind == "RulerScale" ? "valueChanged(int)"
                                                                               : "valueChanged(double)");
    std::unique_ptr<QSignalSpy> spy;
    if (signal >= 0)
        spy = std::make_unique<QSignalSpy>(ruler.get(), ruler->metaObject()->method(signal));
    // RulerScale gets a double here as well; the property system converts it to int before it
    // calls the setter.
    QVERIFY(ruler->setProperty("value", argument));
    QCOMPARE(ruler->property("value").toDouble(), stored);
    if (!spy)
        return; // the double ruler reports nothing
    QCOMPARE(spy->count(), 1);
    // The signal must carry the value after clamping: the argument 150 is reported as 100.
    QCOMPARE(spy->at(0).at(0).toDouble(), stored);
    // The stored value again changes nothing.
    QVERIFY(ruler->setProperty("value", stored));
    QCOMPARE(spy->count(), 1);
}

// RulerScale is left out because it has no double forms to compare with.
void tst_Rulers::intOverloadsMatchDoubleForms_data()
{
    QTest::addColumn<QByteArray>("kind");
    for (const QByteArray kind : {"RulerBar", "RulerDouble", "RulerLine", "RulerProgress", "RulerSlider", "RulerTemp"})
        QTest::newRow(kind) << kind;
}

// Gives two rulers of the same kind the same numbers, one through the int overloads and one
// through the double ones, and then compares what they store.
void tst_Rulers::intOverloadsMatchDoubleForms()
{
    QFETCH(QByteArray, kind);
    const auto byInt = makeRuler(kind);
    const auto byDouble = makeRuler(kind);
    // invokeMethod() picks the overload by the argument types named in Q_ARG and returns false
    // when none fits. Q_ARG(double, 20) therefore reaches setRange(double,double) although 20 is
    // written as a whole number.
    QVERIFY(QMetaObject::invokeMethod(byInt.get(), "setRange", Q_ARG(int, 20), Q_ARG(int, 60)));
    QVERIFY(QMetaObject::invokeMethod(byDouble.get(), "setRange", Q_ARG(double, 20), Q_ARG(double, 60)));
    QVERIFY(QMetaObject::invokeMethod(byInt.get(), "setValue", Q_ARG(int, 40)));
    QVERIFY(QMetaObject::invokeMethod(byDouble.get(), "setValue", Q_ARG(double, 40)));
    for (const char* name : {"minValue", "maxValue", "value"})
        QCOMPARE(byInt->property(name), byDouble->property(name));
    QCOMPARE(byInt->property("value").toDouble(), 40.0);
    if (kind == "RulerTemp") {
        QVERIFY(QMetaObject::invokeMethod(byInt.get(), "setUserValue", Q_ARG(int, 30)));
        QCOMPARE(byInt->property("userValue").toDouble(), 30.0);
    }
    // The right scale's overloads are checked against plain numbers. The range comes first, so
    // that 25 lies within 10 to 50 when it is set.
    if (kind == "RulerDouble") {
        QVERIFY(QMetaObject::invokeMethod(byInt.get(), "setRangeRight", Q_ARG(int, 10), Q_ARG(int, 50)));
        QVERIFY(QMetaObject::invokeMethod(byInt.get(), "setValueRight", Q_ARG(int, 25)));
        QCOMPARE(byInt->property("minValueRight").toDouble(), 10.0);
        QCOMPARE(byInt->property("valueRight").toDouble(), 25.0);
    }
}

void tst_Rulers::rangeMovesValue_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("moved");
    // The other rulers run in the gauge family's range rows.
    for (const QByteArray kind : {"RulerDouble", "RulerScale"}) {
        QTest::addRow("%s below the new range", kind.constData()) << kind << 5.0 << 20.0;
        QTest::addRow("%s above the new range", kind.constData()) << kind << 90.0 << 80.0;
        QTest::addRow("%s inside", kind.constData()) << kind << 50.0 << 50.0;
    }
}

// Sets a value within 0 to 100 and then narrows the range to 20 to 80. A value left outside moves
// to the nearer bound: 5 becomes 20 and 90 becomes 80, while 50 stays.
void tst_Rulers::rangeMovesValue()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, value);
    QFETCH(double, moved);
    const auto ruler = makeRuler(kind);
    QVERIFY(ruler->setProperty("value", value));
    // The int form is used because it is the one both kinds have.
    QVERIFY(QMetaObject::invokeMethod(ruler.get(), "setRange", Q_ARG(int, 20), Q_ARG(int, 80)));
    QCOMPARE(ruler->property("value").toDouble(), moved);
    // Refused ranges and bounds leave everything as it is.
    QVERIFY(QMetaObject::invokeMethod(ruler.get(), "setRange", Q_ARG(int, 50), Q_ARG(int, 50)));
    QVERIFY(QMetaObject::invokeMethod(ruler.get(), "setRange", Q_ARG(int, 60), Q_ARG(int, 30)));
    // 80 is the current maximum, so the range would shrink to nothing; the same goes for a maximum
    // of 20 below. A bound equal to the other one is refused, as is a reversed pair.
    QVERIFY(ruler->setProperty("minValue", 80));
    QVERIFY(ruler->setProperty("maxValue", 20));
    QCOMPARE(ruler->property("minValue").toDouble(), 20.0);
    QCOMPARE(ruler->property("maxValue").toDouble(), 80.0);
}

void tst_Rulers::animationTicks_data()
{
    QTest::addColumn<QByteArray>("kind");
    for (const QByteArray& kind : animatedRulers)
        QTest::newRow(kind) << kind;
}

// Runs the animation by hand: the test calls the timer's slot itself and never returns to the
// event loop, so no timeout can add a tick in between. The number of ticks is then exact and
// doesn't depend on the machine's speed.
void tst_Rulers::animationTicks()
{
    QFETCH(QByteArray, kind);
    const auto ruler = makeRuler(kind);
    // A step of 0 or less would never reach the target: refused.
    const double step = ruler->property("animationStep").toDouble();
    // setProperty() returns true once the write has been passed to the setter, even if the setter
    // refuses the number. The refusal shows when the property is read back.
    QVERIFY(ruler->setProperty("animationStep", 0.0));
    QVERIFY(ruler->setProperty("animationStep", -2.0));
    QCOMPARE(ruler->property("animationStep").toDouble(), step);

    QVERIFY(ruler->setProperty("animationStep", 3.0));
    QVERIFY(ruler->setProperty("animation", true));
    QTimer* timer = timerOf(ruler.get());
    QVERIFY(timer);
    // The string form is needed because the ruler is known only as a QWidget here.
    QSignalSpy spy(ruler.get(), SIGNAL(valueChanged(double)));
    // The signal comes at once and carries the target, before the first tick; the timer then moves
    // what is drawn.
    QVERIFY(ruler->setProperty("value", 10.0));
    QCOMPARE(spy.count(), 1);
    QVERIFY(timer->isActive());
    // 3, 6, 9, 12, then the tick that finds the target stops the timer.
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(timer->isActive(), qPrintable(QString("stopped before tick %1").arg(i + 1)));
        QVERIFY(QMetaObject::invokeMethod(ruler.get(), "updateValue"));
    }
    QVERIFY(timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(ruler.get(), "updateValue"));
    QVERIFY(!timer->isActive());
    // The five ticks sent nothing, so a listener hears of a change once however many steps it
    // takes.
    QCOMPARE(spy.count(), 1);
}

// Each row names a pair of properties that must keep the long step no smaller than the short one.
// RulerDouble has two such pairs, one for each scale.
void tst_Rulers::stepBounds_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("longName");
    QTest::addColumn<QByteArray>("shortName");
    for (const QByteArray kind : {"RulerBar", "RulerDouble", "RulerLine", "RulerProgress", "RulerSlider", "RulerTemp"})
        QTest::newRow(kind) << kind << QByteArray("longStep") << QByteArray("shortStep");
    QTest::newRow("RulerDouble right scale") << QByteArray("RulerDouble") << QByteArray("longStepRight")
                                             << QByteArray("shortStepRight");
}

void tst_Rulers::stepBounds()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, longName);
    QFETCH(QByteArray, shortName);
    const auto ruler = makeRuler(kind);
    const int shortStep = ruler->property(shortName).toInt();
    // Against the order of the pair.
    QVERIFY(ruler->setProperty(shortName, 20));
    QVERIFY(ruler->setProperty(longName, shortStep - 1));
    QCOMPARE(ruler->property(shortName).toInt(), shortStep);
    QCOMPARE(ruler->property(longName).toInt(), 10);
    // Below 1 the tick walk would never end or would divide by zero.
    for (int step : {0, -1}) {
        QVERIFY(ruler->setProperty(shortName, step));
        QCOMPARE(ruler->property(shortName).toInt(), shortStep);
    }
    // The short step goes to 1 first; with a larger one, the long step of 1 tried below would be
    // refused for its order.
    QVERIFY(ruler->setProperty(shortName, 1));
    QVERIFY(ruler->setProperty(longName, 0));
    QCOMPARE(ruler->property(longName).toInt(), 10);
    QVERIFY(ruler->setProperty(longName, 1));
    // Equal steps are allowed, so each tick is then a long one. This is the densest valid setting,
    // and the painting below runs with it.
    QCOMPARE(ruler->property(longName).toInt(), 1);
    // Both refusals keep painting finite.
    QElapsedTimer clock;
    clock.start();
    // The time limit is far above what one painting needs, so a slow machine doesn't fail it.
    RulerCanvas::image(*ruler, ruler->sizeHint());
    QVERIFY(clock.elapsed() < 5000);
}

void tst_Rulers::tickWalkIsCapped_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("scaleLength");
    // Scale lengths at the size hint: height or width less the margins.
    QTest::newRow("RulerBar") << QByteArray("RulerBar") << 350 - 40;
    // This ruler draws two scales along its width, so twice the length is allowed; RulerDouble
    // does the same with its height. RulerProgress uses its whole width, so nothing is taken off.
    QTest::newRow("RulerLine") << QByteArray("RulerLine") << 2 * (500 - 40);
    QTest::newRow("RulerProgress") << QByteArray("RulerProgress") << 500;
    QTest::newRow("RulerDouble") << QByteArray("RulerDouble") << 2 * (300 - 40);
    QTest::newRow("RulerSlider") << QByteArray("RulerSlider") << 500 - 40;
}

// Asks for far more ticks than there are pixels: 0 to 1e7 in steps of 1 would be ten million lines
// on a scale a few hundred pixels long. The walk must take larger strides and still land on the
// numbers.
void tst_Rulers::tickWalkIsCapped()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, scaleLength);
    const auto ruler = makeRuler(kind);
    QVERIFY(QMetaObject::invokeMethod(ruler.get(), "setRange", Q_ARG(double, 0), Q_ARG(double, 1e7)));
    QVERIFY(ruler->setProperty("shortStep", 1));
    // Numbers then fall on whole millions, so 5000000 has to be among the texts. A stride that
    // missed the long steps would lose it.
    QVERIFY(ruler->setProperty("longStep", 1000000));
    QElapsedTimer clock;
    clock.start();
    const auto recorder = RulerCanvas::record(*ruler, ruler->sizeHint());
    // The ticks kept still include the numbered ones.
    QVERIFY(RulerCanvas::texts(*recorder).contains(QStringLiteral("5000000")));
    // At most one tick per pixel of each scale, plus the scale lines and
    // each walk's first tick.
    QVERIFY2(recorder->lines.size() <= scaleLength + 6, qPrintable(QString::number(recorder->lines.size())));
    QVERIFY(recorder->lines.size() > 20);
    QVERIFY(clock.elapsed() < 5000);
}

// Checks the ticks from the recorded lines and the bar from rendered pixels. The scale runs from y
// 20 to 330, which is 310 pixels for 100 units, or 3.1 pixels per unit.
void tst_Rulers::barAtItsSize()
{
    RulerBar bar;
    const auto recorder = RulerCanvas::record(bar, QSize(100, 350));
    const QVector<QLineF> lines = RulerCanvas::linesIn(*recorder, bar.getLineColor());
    // The scale line comes first and then one tick for each whole value from 100 down to 0. Tick n
    // is at index 101 - n, so index 6 is 95.
    QCOMPARE(lines.size(), 1 + 101);
    QCOMPARE(lines.at(0), QLineF(40, 20, 40, 330));
    QCOMPARE(lines.at(1), QLineF(50, 20, 40, 20));      // 100: long
    // One unit below the top: 20 + 3.1 = 23.1. Short ticks are 4 pixels long, middle ones 7 and
    // long ones 10, measured from x 40 to the right.
    QCOMPARE(lines.at(2), QLineF(44, 23.1, 40, 23.1));  // 99: short
    QCOMPARE(lines.at(6).p1().x(), 47.0);               // 95: middle
    QCOMPARE(lines.last(), QLineF(50, 330, 40, 330));    // 0: long
    QStringList numbers;
    // The numbers are recorded in the order of the walk, so the largest comes first.
    for (int n = 100; n >= 0; n -= 10)
        numbers << QString::number(n);
    QCOMPARE(RulerCanvas::texts(*recorder), numbers);
    for (const GaugeRecorder::Text& text : recorder->texts)
        QVERIFY2(text.at.x() < 40, qPrintable(text.text)); // left of the line

    // The bar: x 55, width 25, from y 20 to 330; empty at 0, half at 50.
    bar.setValue(50);
    const QImage image = RulerCanvas::image(bar, QSize(100, 350));
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    QVERIFY(RulerCanvas::near(at(67, 320), bar.getBarColor()));
    // At 50 the fill ends at 330 - 155 = 175. The samples at 180 and 170 lie on either side of
    // that edge.
    QVERIFY(RulerCanvas::near(at(67, 180), bar.getBarColor()));
    QVERIFY(RulerCanvas::near(at(67, 170), bar.getBarBgColor()));
    QVERIFY(RulerCanvas::near(at(67, 25), bar.getBarBgColor()));
    // These three points lie just outside the bar: left of x 55, right of x 80 and above y 20.
    QVERIFY(!RulerCanvas::near(at(53, 200), bar.getBarBgColor()));
    QVERIFY(!RulerCanvas::near(at(82, 200), bar.getBarBgColor()));
    QVERIFY(!RulerCanvas::near(at(67, 15), bar.getBarBgColor()));
}

// With a maximum of 99.5 the walk starts at the whole number 99. That tick stands at the very top,
// y 20, and keeps the short length of its own value instead of becoming a long end tick. The first
// number is therefore 90.
void tst_Rulers::barFirstTickOnNonWholeMaximum()
{
    RulerBar bar;
    bar.setMaxValue(99.5);
    const auto recorder = RulerCanvas::record(bar, QSize(100, 350));
    const QVector<QLineF> lines = RulerCanvas::linesIn(*recorder, bar.getLineColor());
    QCOMPARE(lines.at(1).y1(), 20.0);
    QCOMPARE(lines.at(1).length(), 4.0); // 99 is a short tick
    QCOMPARE(RulerCanvas::texts(*recorder).first(), QStringLiteral("90"));
}

// The two rows stand on either side of the limit at which the numbers at the ends have enough
// room.
void tst_Rulers::lineEndNumbers_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<bool>("endNumbers");
    QTest::newRow("space 5 drops them") << 5 << false;
    QTest::newRow("space 6 keeps them") << 6 << true;
}

// The numbers 0 and 100 reach beyond the ends of the scale, so they depend on the margin. The ones
// between don't, and 50 appears once on each of the two rulers in both rows.
void tst_Rulers::lineEndNumbers()
{
    QFETCH(int, space);
    QFETCH(bool, endNumbers);
    RulerLine line;
    line.setSpace(space);
    const auto recorder = RulerCanvas::record(line, QSize(500, 120));
    const QStringList texts = RulerCanvas::texts(*recorder);
    // Two rulers, each with numbers 10 ... 90 and, with room, 0 and 100.
    QCOMPARE(texts.count(QStringLiteral("50")), 2);
    QCOMPARE(texts.count(QStringLiteral("0")), endNumbers ? 2 : 0);
    QCOMPARE(texts.count(QStringLiteral("100")), endNumbers ? 2 : 0);
    // The end ticks are drawn either way: 101 ticks and a line per ruler,
    // plus the pointer line.
    QCOMPARE(RulerCanvas::linesIn(*recorder, line.getLineColor()).size(), 2 * 102);
}

// The position maps straight onto the range 50 to 100 over 500 pixels: x 100 gives 50 + 100 / 500
// * 50 = 60. At the right edge x equals the width, and the maximum must come out exactly.
void tst_Rulers::progressPress_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("value");
    QTest::newRow("middle") << 250 << 75.0;
    QTest::newRow("left edge") << 0 << 50.0;
    QTest::newRow("fifth") << 100 << 60.0;
    QTest::newRow("right edge") << 500 << 100.0;
}

void tst_Rulers::progressPress()
{
    QFETCH(int, x);
    QFETCH(double, value);
    RulerProgress progress;
    progress.resize(500, 50);
    progress.setRange(50.0, 100.0);
    // 90 is not the result of any row, so each press changes the value and sends one signal.
    progress.setValue(90.0);
    QSignalSpy spy(&progress, &RulerProgress::valueChanged);
    // The right button is used on purpose: a press sets the value whichever of the two it is.
    press(progress, QPoint(x, 25), Qt::RightButton);
    QCOMPARE(progress.getValue(), value);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), value);
    // The left button is reported as held during this move, and still the value stays where the
    // press put it.
    move(progress, QPoint(x + 50, 25)); // dragging changes nothing
    QCOMPARE(progress.getValue(), value);
}

// The numbers 0 and 100 are left out however much room there is. At 2000 pixels a unit is 20
// pixels wide and they are still missing, unlike on RulerLine, where the margin decides.
void tst_Rulers::progressNeverNumbersItsEnds()
{
    for (bool top : {true, false}) {
        RulerProgress progress;
        progress.setRulerTop(top);
        for (const QSize size : {QSize(500, 50), QSize(2000, 80)}) {
            const QStringList texts = RulerCanvas::texts(*RulerCanvas::record(progress, size));
            QVERIFY(texts.contains(QStringLiteral("10")));
            QVERIFY(texts.contains(QStringLiteral("90")));
            QVERIFY(!texts.contains(QStringLiteral("0")));
            QVERIFY(!texts.contains(QStringLiteral("100")));
        }
    }
}

// Both rows expect y 150, reached in different ways. The scale is 260 pixels long, so half-way is
// 280 - 130 = 150. In the single style the right pointer shows the left value, 50 of 100; in the
// double style it shows its own, 25 of 50.
void tst_Rulers::doublePointers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("leftTipY");
    QTest::addColumn<int>("rightTipY");
    // At 120 x 300 both scales run from y 280 (minimum) to 20 (maximum).
    QTest::newRow("single: right follows the left value") << int(RulerDouble::ScaleStyle_Single) << 150 << 150;
    QTest::newRow("double: right half-way up 0 to 50") << int(RulerDouble::ScaleStyle_Double) << 150 << 150;
}

// Renders the ruler before and after the change and samples pixels around the expected tips. The
// right scale gets its own range and value in both styles, so the single style has to ignore them.
void tst_Rulers::doublePointers()
{
    QFETCH(int, style);
    QFETCH(int, leftTipY);
    QFETCH(int, rightTipY);
    RulerDouble ruler;
    const QColor pointer = ruler.getAlarmScaleColor();
    // Both pointers at the bottom by default.
    QImage image = RulerCanvas::image(ruler, QSize(120, 300));
    QVERIFY(RulerCanvas::near(image.pixelColor(33, 280), pointer, 40));
    QVERIFY(RulerCanvas::near(image.pixelColor(86, 280), pointer, 40));

    ruler.setScaleStyle(RulerDouble::ScaleStyle(style));
    ruler.setValue(50);
    // The range is set before the value, so 25 is stored against 0 to 50.
    ruler.setRangeRight(0, 50);
    ruler.setValueRight(25);
    image = RulerCanvas::image(ruler, QSize(120, 300));
    // The tips touch the long ticks' ends (x 30 and 90); the bodies lie
    // towards the middle.
    QVERIFY(RulerCanvas::near(image.pixelColor(33, leftTipY), pointer, 40));
    QVERIFY(RulerCanvas::near(image.pixelColor(38, leftTipY + 3), pointer, 40));
    QVERIFY(!RulerCanvas::near(image.pixelColor(27, leftTipY), pointer, 40));
    QVERIFY(RulerCanvas::near(image.pixelColor(86, rightTipY), pointer, 40));
    QVERIFY(RulerCanvas::near(image.pixelColor(81, rightTipY - 3), pointer, 40));
    QVERIFY(!RulerCanvas::near(image.pixelColor(93, rightTipY), pointer, 40));
    // The bottom must be clear again; otherwise a pointer drawn in both places would pass.
    QVERIFY(!RulerCanvas::near(image.pixelColor(33, 280), pointer, 40));

    // Numbers: centred between the scales in the single style, beside each
    // scale in the double style.
    const auto recorder = RulerCanvas::record(ruler, QSize(120, 300));
    for (const GaugeRecorder::Text& text : recorder->texts) {
        if (style == RulerDouble::ScaleStyle_Single)
            QVERIFY2(text.at.x() > 45 && text.at.x() < 65, qPrintable(text.text));
        else
            QVERIFY2(text.at.x() == 37 || text.at.x() < 83, qPrintable(text.text));
    }
    const QStringList texts = RulerCanvas::texts(*recorder);
    QCOMPARE(texts.contains(QStringLiteral("50")), true);
    // In the single style both scales run over the left range and each writes its 100. In the
    // double style the right scale ends at 50, which leaves one.
    QCOMPARE(texts.count(QStringLiteral("100")), style == RulerDouble::ScaleStyle_Single ? 2 : 1);
}

// Checks that the right-hand bounds can be changed one at a time, and that the alarm value has no
// effect on the picture. For the second part a twin without the alarm value is rendered and the
// two images are compared whole.
void tst_Rulers::doubleRightRangeAndSilence()
{
    RulerDouble ruler;
    ruler.setRangeRight(0, 50);
    ruler.setMinValueRight(10);
    QCOMPARE(ruler.getMinValueRight(), 10.0);
    QCOMPARE(ruler.getMaxValueRight(), 50.0);
    ruler.setValue(150.0);
    QCOMPARE(ruler.getValue(), 100.0);
    // The alarm values are stored, nothing draws them.
    ruler.setAlarmValue(10);
    QCOMPARE(ruler.getAlarmValue(), 10.0);
    QCOMPARE(RulerCanvas::image(ruler, QSize(120, 300)),
             [] {
                 // The twin must match in all that is drawn: the right range 10 to 50 reached
                 // above in two steps, and the value 100 that 150 was clamped to.
                 RulerDouble other;
                 other.setRangeRight(10, 50);
                 other.setValue(100.0);
                 return RulerCanvas::image(other, QSize(120, 300));
             }());
}

// The scale line lies at half the height, y 35, with the ticks standing on it: a long one goes up
// 14 pixels, to y 21. At the default value the handle is at the left end of the line.
void tst_Rulers::sliderLayout()
{
    RulerSlider slider;
    const auto recorder = RulerCanvas::record(slider, QSize(500, 70));
    const QVector<QLineF> lines = RulerCanvas::linesIn(*recorder, slider.getLineColor());
    QCOMPARE(lines.at(0), QLineF(20, 35, 480, 35));
    QCOMPARE(lines.at(1), QLineF(20, 21, 20, 35)); // long: 70 / 5 = 14
    QCOMPARE(lines.at(2).length(), 10.0);          // short: 70 / 7 = 10
    QCOMPARE(lines.size(), 1 + 101);
    QCOMPARE(slider.handleX(), 20.0);
    // The body is centred on the handle, 20 - 5 = 15, and covers y 41.5 to 52.5. sliderDrag_data()
    // relies on this for its press points.
    QCOMPARE(slider.bodyRect(), QRectF(15, 41.5, 10, 11));
}

// The line runs from x 20 to 480, so 250 is (250 - 20) / 460 = 0.5 of the range: 50 for 0 to 100
// and 75 for 50 to 100. A press at x 40 misses the body, which ends at 25. A move to 490 is past
// the line and is ignored, not clamped to 100.
void tst_Rulers::sliderDrag_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("moveX");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("emitted");
    QTest::newRow("on the body, to the middle") << 0 << 20 << 250 << 50.0 << 1;
    QTest::newRow("beside the handle") << 0 << 40 << 250 << 0.0 << 0;
    QTest::newRow("beyond the line's end") << 0 << 20 << 490 << 0.0 << 0;
    QTest::newRow("to the line's end") << 0 << 20 << 480 << 100.0 << 1;
    QTest::newRow("minimum 50, to the middle") << 50 << 20 << 250 << 75.0 << 1;
}

void tst_Rulers::sliderDrag()
{
    QFETCH(int, minimum);
    QFETCH(int, pressX);
    QFETCH(int, moveX);
    QFETCH(double, value);
    QFETCH(int, emitted);
    RulerSlider slider;
    // Raising the minimum to 50 takes the value along, so the handle starts at x 20 in each row
    // and the same press point works.
    slider.setRange(double(minimum), 100.0);
    // No other call here gives the slider its size, and the press and move positions are worked
    // out for 500 x 70. It has to come before the events.
    RulerCanvas::image(slider, QSize(500, 70));
    QSignalSpy spy(&slider, &RulerSlider::valueChanged);
    press(slider, QPoint(pressX, 45));
    // The move is at y 10, well above the body that was pressed. Once the drag has begun, only x
    // counts.
    move(slider, QPoint(moveX, 10));
    release(slider, QPoint(moveX, 10));
    // Where no signal is expected the slider must still stand at its minimum, so that is added to
    // the row's value.
    QCOMPARE(slider.getValue(), value + (emitted ? 0 : minimum));
    QCOMPARE(spy.count(), emitted);
    // After the release moves do nothing.
    move(slider, QPoint(300, 10));
    QCOMPARE(spy.count(), emitted);
}

// Turning towards the user raises the value by one per notch and turning away lowers it. Two
// notches from 50 give 48 with a single signal, and 119 is short of a notch and does nothing. At a
// bound the value can't change, so nothing is sent.
void tst_Rulers::sliderWheel_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("emitted");
    QTest::newRow("away from the user at 0 stays") << 0.0 << 120 << 0.0 << 0;
    QTest::newRow("towards the user at 0 gives 1") << 0.0 << -120 << 1.0 << 1;
    QTest::newRow("two notches away from 50") << 50.0 << 240 << 48.0 << 1;
    QTest::newRow("less than a notch") << 50.0 << 119 << 50.0 << 0;
    QTest::newRow("towards the user at 100 stays") << 100.0 << -120 << 100.0 << 0;
}

void tst_Rulers::sliderWheel()
{
    QFETCH(double, start);
    QFETCH(int, delta);
    QFETCH(double, value);
    QFETCH(int, emitted);
    RulerSlider slider;
    slider.resize(500, 70);
    // The start value is set before the spy exists, so its own signal isn't counted.
    slider.setValue(start);
    QSignalSpy spy(&slider, &RulerSlider::valueChanged);
    wheel(slider, delta);
    QCOMPARE(slider.getValue(), value);
    QCOMPARE(spy.count(), emitted);
}

// The value stays at 50 and the handle has to move with the width: 20 + 460 / 2 = 250 at 500
// pixels and 20 + 960 / 2 = 500 at 1000.
void tst_Rulers::sliderFollowsResize()
{
    RulerSlider slider;
    slider.resize(500, 70);
    slider.setValue(50.0);
    QCOMPARE(slider.handleX(), 250.0);
    slider.resize(1000, 70);
    QCoreApplication::sendPostedEvents();
    // Qt holds back the resize event of a widget that hasn't been shown, so the test sends one
    // itself.
    QResizeEvent resize(QSize(1000, 70), QSize(500, 70));
    QCoreApplication::sendEvent(&slider, &resize);
    QCOMPARE(slider.handleX(), 500.0);
}

// In these rows the sample is an 8 and then zeros, up to the number of digits in the maximum: 100
// gives 800 and 10000 gives 80000. A negative minimum adds the sign. The last row is taller than
// it is wide and so expects a vertical scale.
void tst_Rulers::scaleSampleAndSteps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QSize>("size");
    QTest::newRow("defaults") << 0 << 100 << "800" << QSize(300, 80);
    QTest::newRow("negative minimum") << -5 << 100 << "-800" << QSize(300, 80);
    QTest::newRow("one digit") << 0 << 5 << "8" << QSize(300, 80);
    QTest::newRow("wide range") << 0 << 10000 << "80000" << QSize(600, 120);
    QTest::newRow("vertical") << 0 << 100 << "800" << QSize(150, 300);
}

// Calls layout() directly and paints nothing. The steps are checked by their properties and not by
// fixed numbers, because they depend on the metrics of the font in use.
void tst_Rulers::scaleSampleAndSteps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, sample);
    QFETCH(QSize, size);
    RulerScale scale;
    scale.setRange(minimum, maximum);
    const QFontMetrics metrics = scale.fontMetrics();
    const RulerScale::Layout l = scale.layout(size.width(), size.height(), metrics);
    QCOMPARE(l.sample, sample);
    QVERIFY2(l.valid, qPrintable(QString("a %1 c %2 th %3").arg(l.a).arg(l.c).arg(l.th)));
    QCOMPARE(l.vertical, size.width() < size.height());
    // The step is 2, 5 or 10 times a power of ten, with 4 or 5 minor steps,
    // and one number needs at most one major step of chord.
    double mantissa = l.major;
    while (mantissa >= 10)
        mantissa /= 10;
    while (mantissa < 1)
        mantissa *= 10;
    QVERIFY2(qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0) || qFuzzyCompare(mantissa, 1.0),
             qPrintable(QString::number(l.major)));
    // A step of 2 is cut into 4 parts and the others into 5, which keeps the small ticks on round
    // values: 20 / 4 = 5, 10 / 5 = 2 and 50 / 5 = 10.
    QCOMPARE(l.minor, qFuzzyCompare(mantissa, 2.0) ? 4 : 5);
    const double chord = (l.vertical ? size.height() : size.width()) - l.a - 2 * scale.getBorderWidth();
    const double need = std::max(1.5 * l.th, l.a);
    // The pixels between two numbers must cover what a number needs, or neighbours would run into
    // each other.
    QVERIFY(l.major * chord / (maximum - minimum) >= need);
    // A loose limit the other way: the step may not take a hundred times the needed room, so a
    // scale with hardly a number on it fails.
    QVERIFY(l.major / 10 * chord / (maximum - minimum) < need * 10);
    QVERIFY(l.span > 0 && l.span < 180);
}

// With both directions allowed, the longer side decides. One direction alone wins over the shape,
// even when the widget is tall and the scale has to lie flat. With neither flag a tall widget gets
// a vertical scale.
void tst_Rulers::scaleOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("vertical");
    const int both = int(Qt::Horizontal | Qt::Vertical);
    QTest::newRow("both, wide") << both << QSize(300, 60) << false;
    QTest::newRow("both, tall") << both << QSize(60, 300) << true;
    QTest::newRow("horizontal alone, tall") << int(Qt::Horizontal) << QSize(60, 300) << false;
    QTest::newRow("vertical alone, wide") << int(Qt::Vertical) << QSize(300, 60) << true;
    QTest::newRow("neither, tall") << 0 << QSize(60, 300) << true;
}

void tst_Rulers::scaleOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(bool, vertical);
    RulerScale scale;
    // The flags are kept as given; which way the scale lies is worked out in layout() from the
    // size.
    scale.setOrientation(Qt::Orientations(orientation));
    QCOMPARE(int(scale.getOrientation()), orientation);
    QCOMPARE(scale.layout(size.width(), size.height(), scale.fontMetrics()).vertical, vertical);
}

// With a border of 6 on both sides, a width of 20 leaves 8 pixels, too few for a scale. The 1 x 1
// row has no border, so there the size alone is the reason.
void tst_Rulers::scaleTooSmallForAnArc_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("border");
    QTest::newRow("20 x 10: no chord") << QSize(20, 10) << 6;
    QTest::newRow("200 x 30: no sagitta") << QSize(200, 30) << 6;
    QTest::newRow("1 x 1") << QSize(1, 1) << 0;
}

// A layout that isn't valid must stop the tick walk but not the rest of the painting. The time
// limit shows that painting comes back quickly at these sizes.
void tst_Rulers::scaleTooSmallForAnArc()
{
    QFETCH(QSize, size);
    QFETCH(int, border);
    RulerScale scale;
    scale.setBorderWidth(border);
    QVERIFY(!scale.layout(size.width(), size.height(), scale.fontMetrics()).valid);
    QElapsedTimer clock;
    clock.start();
    const auto recorder = RulerCanvas::record(scale, size);
    QVERIFY(clock.elapsed() < 5000);
    // No ticks, no numbers; the value is still written.
    QVERIFY(RulerCanvas::linesIn(*recorder, scale.getScaleColor()).isEmpty());
    QCOMPARE(RulerCanvas::texts(*recorder), QStringList{"0"});
}

// Uses steps set by hand instead of those that layout() works out. In the recorded texts the
// numbers along the scale come first and the current value last, which explains the second 0.
void tst_Rulers::scaleNumbersAndRefusedSteps()
{
    RulerScale scale;
    scale.setScaleMajor(25);
    auto recorder = RulerCanvas::record(scale, QSize(300, 80));
    QCOMPARE(RulerCanvas::texts(*recorder), (QStringList{"0", "25", "50", "75", "100", "0"}));

    // The value was 0, so the new minimum of 3 moves it to 3. The major steps are counted from
    // multiples of 20 and not from 3, and the number 0 is left out because it lies below the
    // range.
    scale.setRange(3, 103);
    scale.setScaleMajor(20);
    // The minor setting is a number of parts and not a distance: 20 / 4 gives a tick every 5
    // units, and 100 / 5 + 1 = 21 ticks.
    scale.setScaleMinor(4);
    recorder = RulerCanvas::record(scale, QSize(300, 80));
    // Ticks every 5 from 0 to 100; numbers 20 to 100 and the value 3.
    QCOMPARE(RulerCanvas::linesIn(*recorder, scale.getScaleColor()).size(), 21);
    QCOMPARE(RulerCanvas::texts(*recorder), (QStringList{"20", "40", "60", "80", "100", "3"}));

    // Steps of 0 and below are refused and the earlier settings stay, so a step in use can't be
    // undone by such a call.
    scale.setScaleMajor(0);
    scale.setScaleMinor(-1);
    QCOMPARE(scale.getScaleMajor(), 20);
    QCOMPARE(scale.getScaleMinor(), 4);
}

// The first three rows share one size and differ in the bar's position, and among the results only
// the last column changes with it. The fourth row is wider than it is tall, so there the height
// sets the proportions.
void tst_Rulers::thermometerTube_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("tw");
    QTest::addColumn<int>("th");
    QTest::addColumn<int>("cx");
    QTest::newRow("130 x 350 centre") << QSize(130, 350) << int(RulerTemp::BarPosition_Center) << 26 << 17 << 298 << 65;
    QTest::newRow("130 x 350 left") << QSize(130, 350) << int(RulerTemp::BarPosition_Left) << 26 << 17 << 298 << 32;
    QTest::newRow("130 x 350 right") << QSize(130, 350) << int(RulerTemp::BarPosition_Right) << 26 << 17 << 298 << 100;
    QTest::newRow("300 x 100 takes the height") << QSize(300, 100) << int(RulerTemp::BarPosition_Center) << 20 << 13
                                                << 60 << 150;
}

void tst_Rulers::thermometerTube()
{
    QFETCH(QSize, size);
    QFETCH(int, position);
    QFETCH(int, r);
    QFETCH(int, tw);
    QFETCH(int, th);
    QFETCH(int, cx);
    RulerTemp temp;
    temp.resize(size);
    // The widget isn't shown and gets no resize event from resize() alone, so the test sends it.
    // The old size is left invalid, as there was none.
    QResizeEvent resize(size, QSize());
    QCoreApplication::sendEvent(&temp, &resize);
    // The position is set after the resize, so tube() has to take up a change that comes with no
    // new size.
    temp.setBarPosition(RulerTemp::BarPosition(position));
    const RulerTemp::Tube tube = temp.tube();
    QCOMPARE(tube.r, r);
    QCOMPARE(tube.tw, tw);
    QCOMPARE(tube.th, th);
    QCOMPARE(tube.cx, cx);
}

// Compares the rectangles the widget reports with the pixels it renders at the same size. The
// image is made first, since it gives the widget the 130 x 350 that the rectangles are worked out
// from.
void tst_Rulers::thermometerFillAndMarker()
{
    RulerTemp temp;
    temp.setValue(50);
    temp.setShowUserValue(true);
    const QSize size(130, 350);
    const QImage image = RulerCanvas::image(temp, size);
    // The bulb spans y 296 to 348, its fill (43, 300, 44, 44). The scale
    // runs 2.78 pixels per unit up from y 288: the value 50 stands at
    // y 149, the fill starts 2 pixels below it.
    QCOMPARE(temp.bulbFillRect(), QRectF(43, 300, 44, 44));
    QCOMPARE(temp.fillRect().top(), 151.0);
    QVERIFY(RulerCanvas::near(image.pixelColor(65, 320), temp.getBarColor()));
    QVERIFY(RulerCanvas::near(image.pixelColor(65, 200), temp.getBarColor()));
    // The fill begins at 151, so 153 lies just inside it and 145 just above. The points further
    // off show that both parts run on in the right direction.
    QVERIFY(RulerCanvas::near(image.pixelColor(65, 153), temp.getBarColor()));
    QVERIFY(RulerCanvas::near(image.pixelColor(65, 145), temp.getBarBgColor()));
    QVERIFY(RulerCanvas::near(image.pixelColor(65, 50), temp.getBarBgColor()));
    // The user value 80 lies at y 65: a marker on each side, its tip on the
    // ruler line (x 52 and 78) and its body outside.
    const int y = 65;
    QVERIFY(RulerCanvas::near(image.pixelColor(44, y), temp.getUserValueColor(), 40));
    QVERIFY(RulerCanvas::near(image.pixelColor(86, y), temp.getUserValueColor(), 40));
    QVERIFY(!RulerCanvas::near(image.pixelColor(44, y + 12), temp.getUserValueColor(), 40));
    // The value in the bulb at 0.55 of its diameter.
    const auto recorder = RulerCanvas::record(temp, size);
    // The fill of the bulb is 44 wide and 44 * 0.55 = 24.2, so the text is looked up by the size
    // 24. That tells it apart from the 50 on the scale.
    QCOMPARE(recorder->textAt(24), QStringLiteral("50"));

    // Without ticks there are no ruler lines for the markers to stand on, so they go too, although
    // showUserValue is still on.
    temp.setTickPosition(RulerTemp::TickPosition_Null);
    const QImage bare = RulerCanvas::image(temp, size);
    QVERIFY(!RulerCanvas::near(bare.pixelColor(44, y), temp.getUserValueColor(), 40));
    QVERIFY(!RulerCanvas::near(bare.pixelColor(86, y), temp.getUserValueColor(), 40));
}

// An out-of-range user value is refused and not clamped: 120 leaves the default 80 in place, where
// the main value would move to 100. The bound itself is accepted.
void tst_Rulers::thermometerUserValueBounds()
{
    RulerTemp temp;
    temp.setUserValue(120.0);
    QCOMPARE(temp.getUserValue(), 80.0);
    temp.setUserValue(-1);
    QCOMPARE(temp.getUserValue(), 80.0);
    temp.setUserValue(100);
    QCOMPARE(temp.getUserValue(), 100.0);
}

// Qt widgets need an application object before the first one is built. The macro's main() creates
// it ahead of the tests, so the constants at file scope must stay plain data and not hold a
// widget.
QTEST_MAIN(tst_Rulers)
#include "tst_rulers.moc"
