// The controls painted directly as Qt Quick items: sliders, the scale line
// and slide bar, ant lines, flow blocks, the scale and the loading spinner.
// Their interfaces are read from the meta-object, their mappings between
// values and pixels driven through mouse events, their timers through the
// timer's slot, and what they draw checked on images.

#include "KTry.h"
#include "O_OAntLine.h"
#include "O_OFlowBlock.h"
#include "O_OFlowBlockAntLine.h"
#include "O_OLoadingRound.h"
#include "O_OScale.h"
#include "O_OScaleLine.h"
#include "O_OSlideBar.h"
#include "O_OSlider.h"
#include "O_OSliderRange.h"
#include "RulerCanvas.h"

#include <QMetaMethod>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QLineF>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {
// Sends the event straight to the item, so no window is needed and the handler has finished when
// the call returns. `at` is in the item's own coordinates. A move names no button as its cause but
// keeps it in the held ones; a release names the button and holds none, which is how Qt reports
// real mouse events.
void mouse(QQuickItem& item, QEvent::Type type, const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &event);
}

// Makes a single move, and the release is at the same point. A drag that is accepted therefore
// gives one report, which the tests count on.
void drag(QQuickItem& item, const QPointF& from, const QPointF& to)
{
    mouse(item, QEvent::MouseButtonPress, from);
    mouse(item, QEvent::MouseMove, to);
    mouse(item, QEvent::MouseButtonRelease, to);
}

// The two items for code share one slider; rows name which one they drive.
std::unique_ptr<O_OSliderBarItem> makeBar(const QByteArray& kind)
{
    // Any other name gives the slide bar, so a misspelt row would test O_OSlideBar without a
    // warning.
    if (kind == "O_OScaleLine")
        return std::make_unique<O_OScaleLine>();
    return std::make_unique<O_OSlideBar>();
}

// Starts at methodOffset, so inherited methods are left out. The order is that of the meta-object,
// which is the order of declaration. A default argument makes a second entry with the shorter
// signature right after the full one: "setValue(int,bool)", then "setValue(int)".
QStringList methods(const QMetaObject* meta, QMetaMethod::MethodType type, QMetaMethod::Access access)
{
    QStringList out;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == type && method.access() == access)
            out << method.methodSignature();
    }
    return out;
}

// Shared by both slider classes and appended to their own slots. The lists are compared element by
// element, so the headers have to declare these slots in this order, after the class's own.
const QStringList appearanceSlots = {
    "setBorderWidth(int)",         "setHorizontal(bool)",        "setShowText(bool)",
    "setUsedColor(QColor)",        "setFreeColor(QColor)",       "setTextColor(QColor)",
    "setRangeTextColor(QColor)",   "setSliderColor(QColor)",     "setBorderColor(QColor)",
    "setSliderStyle(SliderStyle)", "setSliderBgPercent(SliderBgPercent)", "setSliderPercent(SliderPercent)"};
// Written in the form RulerCanvas::enumsOf gives: the enum's name, a colon, then key=value pairs
// joined by commas, in order of declaration. The values are tenths, so 3 means 0.3 of the item's
// height.
const QString bgPercentKeys = "SliderBgPercent:SliderBgPercent_0_1=1,SliderBgPercent_0_2=2,SliderBgPercent_0_3=3,"
                              "SliderBgPercent_0_4=4,SliderBgPercent_0_5=5,SliderBgPercent_0_6=6,"
                              "SliderBgPercent_0_7=7,SliderBgPercent_0_8=8,SliderBgPercent_0_9=9,"
                              "SliderBgPercent_1_0=10";
const QString percentKeys = "SliderPercent:SliderPercent_0_1=1,SliderPercent_0_2=2,SliderPercent_0_3=3,"
                            "SliderPercent_0_4=4,SliderPercent_0_5=5";
}

class tst_PaintedControls : public QObject
{
    Q_OBJECT

private slots:
    void classFontMetrics();
    void interface_data();
    void interface();
    void withoutOwnMetaObject();
    void sliderRangeAndValue_data();
    void sliderRangeAndValue();
    void sliderDrag_data();
    void sliderDrag();
    void sliderHandleAndTrack_data();
    void sliderHandleAndTrack();
    void sliderRadius_data();
    void sliderRadius();
    void barHandlePositions_data();
    void barHandlePositions();
    void barDrag_data();
    void barDrag();
    void barCallback();
    void dragsIgnoredOnTinyItems_data();
    void dragsIgnoredOnTinyItems();
    void rangeSliderValues();
    void rangeSliderDrag_data();
    void rangeSliderDrag();
    void rangeSliderPaint();
    void antLineCycle();
    void antLineStandsStillOnUnevenStep();
    void antLineSpeedAndLength();
    void antLineCircle();
    void flowBandMarches();
    void flowBlockOffsets();
    void flowBlockPositions_data();
    void flowBlockPositions();
    void flowBlockWithoutPeriod();
    void scaleTicks();
    void spinnerDots();
    void spinnerTicks();
    void spinnerStartAndStop();
};

// The rows are the complete interface and are compared exactly. Adding, renaming or reordering a
// slot, signal or enum key in one of these classes fails here until its row is changed as well.
void tst_PaintedControls::interface_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QStringList>("publicSlots");
    QTest::addColumn<QStringList>("privateSlots");
    QTest::addColumn<QStringList>("signalList");
    QTest::addColumn<QStringList>("enums");

    QTest::newRow("O_OSlider")
        << QByteArray("O_OSlider")
        << QStringList{"setRange(int,int)", "setMinValue(int)", "setMaxValue(int)", "setValue(int,bool)",
                       "setValue(int)"} + appearanceSlots
        << QStringList{} << QStringList{"valueChanged(int)"}
        << QStringList{"SliderStyle:SliderStyle_Circle=0,SliderStyle_Line=1", bgPercentKeys, percentKeys};
    // The two styles are numbered the other way round from O_OSlider: here the line is 0 and the
    // circle 1. A style kept as a plain number must not be passed from one class to the other.
    QTest::newRow("O_OSliderRange")
        << QByteArray("O_OSliderRange")
        << QStringList{"setRange(int,int)",         "setMinValue(int)",  "setMaxValue(int)",
                       "setCurrentRange(int,int)", "setLeftValue(int)", "setRightValue(int)"} + appearanceSlots
        << QStringList{} << QStringList{"valueChanged(int,int)"}
        << QStringList{"SliderStyle:SliderStyle_Line=0,SliderStyle_Circle=1", bgPercentKeys, percentKeys};
    // updateValue is private yet part of the meta-object, so the tests further down can call it by
    // name and tick the line without waiting for its timer.
    QTest::newRow("O_OAntLine") << QByteArray("O_OAntLine")
                                << QStringList{"setLineLen(int)",   "setLineWidth(int)",    "setLineStep(int)",
                                               "setLineSpeed(int)", "setLineColor(QColor)", "setLineStyle(LineStyle)"}
                                << QStringList{"updateValue()"} << QStringList{}
                                << QStringList{"LineStyle:LineStyle_Rect=0,LineStyle_RoundedRect=1,"
                                               "LineStyle_Ellipse=2,LineStyle_Circle=3"};
    QTest::newRow("O_OScale") << QByteArray("O_OScale") << QStringList{} << QStringList{} << QStringList{}
                              << QStringList{};
    QTest::newRow("O_OLoadingRound") << QByteArray("O_OLoadingRound") << QStringList{}
                                     << QStringList{"initWidget()", "updateValue()"} << QStringList{}
                                     << QStringList{};
}

void tst_PaintedControls::interface()
{
    QFETCH(QByteArray, kind);
    QFETCH(QStringList, publicSlots);
    QFETCH(QStringList, privateSlots);
    QFETCH(QStringList, signalList);
    QFETCH(QStringList, enums);

    std::unique_ptr<QQuickItem> item;
    if (kind == "O_OSlider")
        item = std::make_unique<O_OSlider>();
    else if (kind == "O_OSliderRange")
        item = std::make_unique<O_OSliderRange>();
    else if (kind == "O_OAntLine")
        item = std::make_unique<O_OAntLine>();
    else if (kind == "O_OScale")
        item = std::make_unique<O_OScale>(Qt::Horizontal);
    else
        item = std::make_unique<O_OLoadingRound>();
    // metaObject is virtual, so this is the description of the class really created, although the
    // pointer is of the base type.
    const QMetaObject* meta = item->metaObject();
    QCOMPARE(meta->className(), kind.constData());
    QCOMPARE(meta->superClass()->className(), kind == "O_OLoadingRound" ? "QQuickItem" : "O_OPaintedItem");
    // A count equal to the offset means that the class adds none of its own; the inherited ones
    // lie below the offset. The same comparison is made for the class infos.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    QCOMPARE(meta->classInfoCount(), meta->classInfoOffset());
    QCOMPARE(meta->constructorCount(), 0);
    QCOMPARE(methods(meta, QMetaMethod::Slot, QMetaMethod::Public), publicSlots);
    QCOMPARE(methods(meta, QMetaMethod::Slot, QMetaMethod::Private), privateSlots);
    QCOMPARE(methods(meta, QMetaMethod::Signal, QMetaMethod::Public), signalList);
    QCOMPARE(methods(meta, QMetaMethod::Method, QMetaMethod::Public), QStringList{});
    QCOMPARE(RulerCanvas::enumsOf(meta), enums);
    // The spinner is started and stopped from code only.
    if (kind == "O_OLoadingRound") {
        QVERIFY(meta->indexOfMethod("start()") < 0);
        QVERIFY(meta->indexOfMethod("stop()") < 0);
    }
}

void tst_PaintedControls::withoutOwnMetaObject()
{
    // Used from code only: their meta-object is the painted-item base's.
    O_OScaleLine scaleLine;
    O_OSlideBar slideBar;
    O_OFlowBlock flowBlock;
    O_OFlowBlockAntLine flowBand;
    // Compares addresses: a class without Q_OBJECT inherits metaObject() and returns the very
    // object of its base. Such a class cannot declare signals, which is why the two bars report
    // through valueCallback instead.
    for (QObject* item : std::initializer_list<QObject*>{&scaleLine, &slideBar, &flowBlock, &flowBand})
        QCOMPARE(item->metaObject(), &O_OPaintedItem::staticMetaObject);
    QCOMPARE(scaleLine.sizeHint(), QSize(300, 50));
    QCOMPARE(slideBar.minimumSizeHint(), QSize(10, 10));
    QCOMPARE(flowBand.sizeHint(), QSize(100, 100));
}

void tst_PaintedControls::sliderRangeAndValue_data()
{
    QTest::addColumn<QByteArray>("kind");
    for (const QByteArray kind : {"O_OSlider", "O_OScaleLine", "O_OSlideBar"})
        QTest::newRow(kind) << kind;
}

// Runs one sequence on three classes. The slider reports by a signal and takes other types than
// the bars, so the three functions hide the difference. They hold a plain pointer, which stays
// valid because `item` takes over the ownership.
void tst_PaintedControls::sliderRangeAndValue()
{
    QFETCH(QByteArray, kind);
    // One report list for both ways of reporting: the signal or the callback.
    QList<int> reports;
    std::unique_ptr<QQuickItem> item;
    std::function<void(int, bool)> setValue;
    std::function<void(int, int)> setRange;
    std::function<int()> value;
    if (kind == "O_OSlider") {
        auto slider = std::make_unique<O_OSlider>();
        QObject::connect(slider.get(), &O_OSlider::valueChanged, [&](int v) { reports << v; });
        auto raw = slider.get();
        setValue = [raw](int v, bool e) { raw->setValue(v, e); };
        setRange = [raw](int a, int b) { raw->setRange(a, b); };
        value = [raw] { return raw->getValue(); };
        item = std::move(slider);
    } else {
        auto bar = makeBar(kind);
        bar->valueCallback = [&](int v) { reports << v; };
        auto raw = bar.get();
        setValue = [raw](int v, bool e) { raw->setValue(v, e); };
        setRange = [raw](int a, int b) { raw->setRange(a, b); };
        value = [raw] { return raw->getValue(); };
        item = std::move(bar);
    }
    // The range starts at 0 to 100, so 150 is clamped to 100. The second argument decides whether
    // the call reports at all: with false the new value is stored in silence.
    setValue(150, false);
    QCOMPARE(value(), 100);
    QVERIFY(reports.isEmpty());
    setValue(150, true);
    setValue(100, true); // also when unchanged
    QCOMPARE(reports, (QList<int>{100, 100}));
    reports.clear();

    // A range with its ends swapped or without any width is refused as a whole. Had 30 to 30 been
    // taken, the value would have been pulled down to 30; it stays 80.
    setValue(80, false);
    setRange(50, 20);
    setRange(30, 30);
    QCOMPARE(value(), 80);
    // A valid range pulls the value to its nearer end, without a report: 80 becomes 50 in 0 to 50,
    // and that 50 becomes 90 in 90 to 200.
    setRange(0, 50);
    QCOMPARE(value(), 50);
    setRange(90, 200);
    QCOMPARE(value(), 90);
    QVERIFY(reports.isEmpty());
    if (kind == "O_OSlider") {
        // The slot's default argument is a second meta-object entry that
        // stores without a signal.
        QVERIFY(QMetaObject::invokeMethod(item.get(), "setValue", Q_ARG(int, 120)));
        QCOMPARE(value(), 120);
        QVERIFY(reports.isEmpty());
    }
}

// The value is the minimum plus x times the span over the width: 150 * 100 / 300 = 50, and 10 +
// 100 * 100 / 200 = 60. An x beyond an edge gives the end of the range on that side, where the
// range slider refuses the move instead.
void tst_PaintedControls::sliderDrag_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("value");
    QTest::newRow("0-100 on 300: middle") << 0 << 100 << 300 << 150 << 50;
    QTest::newRow("beyond the right edge") << 0 << 100 << 300 << 400 << 100;
    QTest::newRow("beyond the left edge") << 0 << 100 << 300 << -40 << 0;
    QTest::newRow("10-110 on 200: x 100") << 10 << 110 << 200 << 100 << 60;
    QTest::newRow("10-110 on 200: beyond the right") << 10 << 110 << 200 << 260 << 110;
    QTest::newRow("10-110 on 200: beyond the left") << 10 << 110 << 200 << -5 << 10;
}

void tst_PaintedControls::sliderDrag()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, value);
    O_OSlider slider;
    slider.setRange(minimum, maximum);
    slider.setValue(minimum);
    // Painted before the mouse is used, because the handle needs the item's size to have a place
    // that a press can hit.
    RulerCanvas::image(slider, QSize(width, 50));
    // The handle of the minimum is centred on the left edge.
    QCOMPARE(slider.handleRect().center().x(), 0);
    QSignalSpy spy(&slider, &O_OSlider::valueChanged);
    mouse(slider, QEvent::MouseButtonPress, QPointF(1, 25));
    QVERIFY(slider.isPressed());
    // Two moves to the same x at different heights: the height plays no part in the value, and the
    // second move has nothing new to set but is still counted as a report below.
    mouse(slider, QEvent::MouseMove, QPointF(x, 10));
    mouse(slider, QEvent::MouseMove, QPointF(x, 40));
    mouse(slider, QEvent::MouseButtonRelease, QPointF(x, 40));
    QVERIFY(!slider.isPressed());
    QCOMPARE(slider.getValue(), value);
    QCOMPARE(spy.count(), 2); // every move reports, changed or not
    QCOMPARE(spy.at(1).at(0).toInt(), value);
    // A press beside the handle does not move it.
    mouse(slider, QEvent::MouseButtonPress, QPointF(width - 2, 25));
    mouse(slider, QEvent::MouseMove, QPointF(1, 25));
    QCOMPARE(slider.getValue(), value);
}

// At a height of 50 the circle has a radius of 15. Its centre lies at the value's x, 150, so it
// starts at 135; the line style puts the left edge of a bar 15 wide at that x. In the last two
// rows the range starts at 50, so the same value lies at x 0 and no track before it is used.
void tst_PaintedControls::sliderHandleAndTrack_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QRect>("handle");
    QTest::addColumn<bool>("usedBeforeHandle");
    QTest::newRow("circle at 50") << int(O_OSlider::SliderStyle_Circle) << 0 << QRect(135, 10, 30, 30) << true;
    QTest::newRow("line at 50") << int(O_OSlider::SliderStyle_Line) << 0 << QRect(150, 0, 15, 50) << true;
    QTest::newRow("circle at the minimum 50") << int(O_OSlider::SliderStyle_Circle) << 50 << QRect(-15, 10, 30, 30)
                                              << false;
    QTest::newRow("line at the minimum 50") << int(O_OSlider::SliderStyle_Line) << 50 << QRect(0, 0, 15, 50)
                                            << false;
}

void tst_PaintedControls::sliderHandleAndTrack()
{
    QFETCH(int, style);
    QFETCH(int, minimum);
    QFETCH(QRect, handle);
    QFETCH(bool, usedBeforeHandle);
    O_OSlider slider;
    slider.setRange(minimum, minimum + 100);
    slider.setValue(50);
    slider.setSliderStyle(O_OSlider::SliderStyle(style));
    const QImage image = RulerCanvas::image(slider, QSize(300, 50));
    // Read after the paint above, at the size of that paint.
    QCOMPARE(slider.handleRect(), handle);
    // The used part runs from the left to the handle, the free track on.
    QCOMPARE(RulerCanvas::near(image.pixelColor(60, 25), slider.getUsedColor()), usedBeforeHandle);
    QVERIFY(RulerCanvas::near(image.pixelColor(250, 25), slider.getFreeColor()));
    // White beside the free colour ten pixels lower shows that the free track is a thin line and
    // does not fill the height of the item.
    QVERIFY(RulerCanvas::near(image.pixelColor(250, 15), Qt::white));
    if (style == O_OSlider::SliderStyle_Circle) {
        // For a width of 30 QRect::center lands one pixel short of the middle, 149 and not 150, so
        // it is moved by one. Two pixels below the top of the handle the fill shows, two pixels
        // above it the border ring; the tolerance of 10 allows for smoothed edges.
        const QPoint centre = handle.center() + QPoint(1, 1);
        QVERIFY(RulerCanvas::near(image.pixelColor(centre.x(), handle.top() + 2), slider.getSliderColor(), 10));
        QVERIFY(RulerCanvas::near(image.pixelColor(centre.x(), handle.top() - 2), slider.getBorderColor(), 10));
    } else if (usedBeforeHandle) {
        // The thick pen rounds the used band into a bar up to the handle.
        QVERIFY(RulerCanvas::near(image.pixelColor(60, 15), slider.getUsedColor()));
        QVERIFY(!RulerCanvas::near(image.pixelColor(200, 15), slider.getUsedColor()));
    }
    // The value in the handle at width / 1.6 pixels.
    const auto recorder = RulerCanvas::record(slider, QSize(300, 50));
    // The text is looked up by its pixel size: 30 / 1.6 gives 18 for the circle, and 15 / 1.6
    // gives 9 for the line.
    QCOMPARE(recorder->textAt(int(handle.width() / 1.6)), QStringLiteral("50"));
}

// The radius is the percentage of the item's height, but stays below half of it: 0.3 of 10 is 3,
// while 0.5 would be 5, a circle touching both edges, and is cut to 4.
void tst_PaintedControls::sliderRadius_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("radius");
    QTest::newRow("0.3 of 10 pixels") << 3 << 3;
    QTest::newRow("0.5 of 10 pixels keeps inside") << 5 << 4;
}

void tst_PaintedControls::sliderRadius()
{
    QFETCH(int, percent);
    QFETCH(int, radius);
    O_OSlider slider;
    slider.setSliderPercent(O_OSlider::SliderPercent(percent));
    RulerCanvas::image(slider, QSize(300, 10));
    QCOMPARE(slider.handleRect().width(), 2 * radius);
    O_OScaleLine line;
    line.setSliderPercent(O_OScaleLine::SliderPercent(percent));
    RulerCanvas::image(line, QSize(300, 10));
    QCOMPARE(line.handleRect().width(), 2 * radius);
}

// Unlike O_OSlider, the circle is kept inside the item: it runs from x 2 at the minimum to 270,
// where its right edge meets the width of 300. The line style starts at 0 and has its left edge at
// 300 for the maximum. Positions depend on the distance from the minimum, so 20 in 20 to 120 lies
// where 0 lies in 0 to 100.
void tst_PaintedControls::barHandlePositions_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("handle");
    for (const QByteArray kind : {"O_OScaleLine", "O_OSlideBar"}) {
        QTest::addRow("%s circle 0", kind.constData()) << kind << 0 << 0 << 0 << QRect(2, 10, 30, 30);
        QTest::addRow("%s circle 100", kind.constData()) << kind << 0 << 0 << 100 << QRect(270, 10, 30, 30);
        QTest::addRow("%s circle minimum 20", kind.constData()) << kind << 0 << 20 << 20 << QRect(2, 10, 30, 30);
        QTest::addRow("%s circle 120 of 20-120", kind.constData()) << kind << 0 << 20 << 120 << QRect(270, 10, 30, 30);
        QTest::addRow("%s line 100", kind.constData()) << kind << 1 << 0 << 100 << QRect(300, 0, 15, 50);
        QTest::addRow("%s line minimum 20", kind.constData()) << kind << 1 << 20 << 20 << QRect(0, 0, 15, 50);
    }
}

void tst_PaintedControls::barHandlePositions()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, style);
    QFETCH(int, minimum);
    QFETCH(int, value);
    QFETCH(QRect, handle);
    const auto bar = makeBar(kind);
    bar->setRange(minimum, minimum + 100);
    bar->setValue(value, false);
    // Here 0 is the circle and 1 the line, as the names of the rows say.
    bar->setSliderStyle(O_OSliderBarItem::SliderStyle(style));
    const QImage image = RulerCanvas::image(*bar, QSize(300, 50));
    QCOMPARE(bar->handleRect(), handle);
    // Paints a second time into a recorder, which keeps the texts that can't be read back from the
    // image.
    const auto recorder = RulerCanvas::record(*bar, QSize(300, 50));
    QCOMPARE(recorder->textAt(int(handle.width() / 1.6)), QString::number(value));
    // x 150 is the middle of the track. At the minimum it lies to the right of the handle and
    // shows the free colour; at the maximum the handle starts at 270 and the same pixel is used.
    if (style == 0 && value == minimum) {
        // Nothing used yet: the track is free up to the handle's ring.
        QVERIFY(RulerCanvas::near(image.pixelColor(150, 25), bar->getFreeColor()));
    } else if (style == 0) {
        QVERIFY(RulerCanvas::near(image.pixelColor(150, 25), bar->getUsedColor()));
        // The middle of a handle from 270 to 300, two pixels below its top edge.
        QVERIFY(RulerCanvas::near(image.pixelColor(285, 12), bar->getSliderColor(), 10));
    } else {
        // The used band runs from the start to the bar, whatever the value.
        QCOMPARE(RulerCanvas::near(image.pixelColor(150, 25), bar->getUsedColor()), value != minimum);
    }
}

// The rows fit a way of 268 pixels, from x 15 for the minimum to x 283 for the maximum: (149 - 15)
// / 268 is one half, so 50, or 70 when the minimum is 20. Points outside that way give the nearer
// end. The line style uses the same mapping although its bar is drawn elsewhere.
void tst_PaintedControls::barDrag_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("value");
    for (const QByteArray kind : {"O_OScaleLine", "O_OSlideBar"}) {
        QTest::addRow("%s x 149", kind.constData()) << kind << 0 << 0 << 149 << 50;
        QTest::addRow("%s x 283", kind.constData()) << kind << 0 << 0 << 283 << 100;
        QTest::addRow("%s left of 15", kind.constData()) << kind << 0 << 0 << 10 << 0;
        QTest::addRow("%s beyond the right", kind.constData()) << kind << 0 << 0 << 400 << 100;
        QTest::addRow("%s line style keeps the circle mapping", kind.constData()) << kind << 1 << 0 << 283 << 100;
        QTest::addRow("%s minimum 20, x 149", kind.constData()) << kind << 0 << 20 << 149 << 70;
        QTest::addRow("%s minimum 20, left of 15", kind.constData()) << kind << 0 << 20 << 0 << 20;
    }
}

void tst_PaintedControls::barDrag()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, style);
    QFETCH(int, minimum);
    QFETCH(int, x);
    QFETCH(int, value);
    const auto bar = makeBar(kind);
    // A minimum of 20 also lifts the starting value from 0 to 20, so the handle is at its left
    // stop in all rows.
    bar->setRange(minimum, minimum + 100);
    bar->setSliderStyle(O_OSliderBarItem::SliderStyle(style));
    QList<int> reports;
    bar->valueCallback = [&](int v) { reports << v; };
    // A press before the first paint hits no handle.
    mouse(*bar, QEvent::MouseButtonPress, QPointF(5, 25));
    QVERIFY(!bar->isPressed());
    RulerCanvas::image(*bar, QSize(300, 50));
    drag(*bar, bar->handleRect().center(), QPointF(x, 25));
    QCOMPARE(bar->getValue(), value);
    // The single move of the drag gives a single report, also in the rows that end at the minimum,
    // where the value has not changed.
    QCOMPARE(reports, QList<int>{value});
    QVERIFY(!bar->isPressed());
}

void tst_PaintedControls::barCallback()
{
    O_OSlideBar bar;
    RulerCanvas::image(bar, QSize(300, 50));
    // Without a callback a drag still moves the handle.
    drag(bar, bar.handleRect().center(), QPointF(149, 25));
    QCOMPARE(bar.getValue(), 50);
    QList<int> reports;
    bar.valueCallback = [&](int v) { reports << v; };
    // Same value twice, with and without a report: just the second call reaches the callback, so
    // the list holds one 50.
    bar.setValue(50, false);
    bar.setValue(50, true);
    QCOMPARE(reports, QList<int>{50});
    // Each move reports, also when the value stays.
    RulerCanvas::image(bar, QSize(300, 50));
    mouse(bar, QEvent::MouseButtonPress, bar.handleRect().center());
    // One pixel apart, and both still give 50: the first is 134 of 268 pixels, the second 135,
    // which is 50.4 without rounding. With the earlier setValue that makes three reports.
    mouse(bar, QEvent::MouseMove, QPointF(149, 25));
    mouse(bar, QEvent::MouseMove, QPointF(150, 25));
    QCOMPARE(reports, (QList<int>{50, 50, 50}));
}

// Sizes that leave the handle no way to move. The slider would divide by a width of 0. At a height
// of 50 the bars have a handle 30 wide, more than the 20 pixels of the item, so the length of the
// way would come out negative.
void tst_PaintedControls::dragsIgnoredOnTinyItems_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("O_OSlider 0 wide") << QByteArray("O_OSlider") << QSize(0, 50);
    QTest::newRow("O_OScaleLine 20 wide") << QByteArray("O_OScaleLine") << QSize(20, 50);
    QTest::newRow("O_OSlideBar 20 wide") << QByteArray("O_OSlideBar") << QSize(20, 50);
}

void tst_PaintedControls::dragsIgnoredOnTinyItems()
{
    QFETCH(QByteArray, kind);
    QFETCH(QSize, size);
    std::unique_ptr<QQuickItem> item;
    if (kind == "O_OSlider")
        item = std::make_unique<O_OSlider>();
    else
        item = makeBar(kind);
    RulerCanvas::image(*item, size);
    // QQuickItem knows no handle, so the item is cast back to the class its kind stands for. The
    // slider and the bars have no closer base in use here, hence two casts.
    const QRect handle = kind == "O_OSlider" ? static_cast<O_OSlider*>(item.get())->handleRect()
                                             : static_cast<O_OSliderBarItem*>(item.get())->handleRect();
    mouse(*item, QEvent::MouseButtonPress, handle.center());
    // One move inside the item and one beyond its left edge; neither may change the value from its
    // initial 0.
    mouse(*item, QEvent::MouseMove, QPointF(10, 25));
    mouse(*item, QEvent::MouseMove, QPointF(-10, 25));
    const int value = kind == "O_OSlider" ? static_cast<O_OSlider*>(item.get())->getValue()
                                          : static_cast<O_OSliderBarItem*>(item.get())->getValue();
    QCOMPARE(value, 0);
}

void tst_PaintedControls::rangeSliderValues()
{
    O_OSliderRange range;
    QCOMPARE(range.getLeftValue(), 40);
    QCOMPARE(range.getRightValue(), 60);
    QVERIFY(!range.getShowText());
    QSignalSpy spy(&range, &O_OSliderRange::valueChanged);
    range.setRange(70, 100);
    QCOMPARE(range.getLeftValue(), 70);
    QCOMPARE(range.getRightValue(), 60);
    QCOMPARE(spy.count(), 0);
    range.setRange(0, 100);

    // Three refusals in a row: ends swapped, left end below the minimum, right end above the
    // maximum. Nothing is clamped here, and no signal follows.
    range.setCurrentRange(70, 30);
    range.setCurrentRange(-1, 30);
    range.setCurrentRange(10, 101);
    QCOMPARE(spy.count(), 0);
    range.setCurrentRange(40, 60);
    range.setCurrentRange(40, 60); // reported even when nothing changed
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1), (QVariantList{40, 60}));
    // With the pair at 40 and 60, a left value of 61 would pass the right one and 39 would fall
    // below the left one, so both are refused without a signal.
    range.setLeftValue(61);
    range.setRightValue(39);
    QCOMPARE(spy.count(), 2);
    // The two values may be equal: left 60 meets right 60 and is taken. After that the right value
    // moves on to 90, and the last signal carries the pair as a whole.
    range.setLeftValue(60);
    range.setRightValue(90);
    QCOMPARE(range.getLeftValue(), 60);
    QCOMPARE(range.getRightValue(), 90);
    QCOMPARE(spy.last(), (QVariantList{60, 90}));
}

// The value is 100 plus x / 3, so x 90 gives 130 and x 180 gives 160, where the left handle may
// just meet the right one. x 200 would give 166 and is refused, as are points off the item such as
// -3 and 301. A refused move leaves the value as it was and emits nothing; it is not clamped to
// the nearest valid one.
void tst_PaintedControls::rangeSliderDrag_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("leftHandle");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("emitted");
    // 300 pixels over the range 100 to 200: 3 pixels per unit.
    for (int style : {int(O_OSliderRange::SliderStyle_Line), int(O_OSliderRange::SliderStyle_Circle)}) {
        const char* name = style == O_OSliderRange::SliderStyle_Line ? "line" : "circle";
        QTest::addRow("%s: left to 30", name) << style << true << 90 << 130 << 160 << 1;
        QTest::addRow("%s: left onto the right", name) << style << true << 180 << 160 << 160 << 1;
        QTest::addRow("%s: left past the right stays", name) << style << true << 200 << 140 << 160 << 0;
        QTest::addRow("%s: left off the item", name) << style << true << -3 << 140 << 160 << 0;
        QTest::addRow("%s: right to 90", name) << style << false << 270 << 140 << 190 << 1;
        QTest::addRow("%s: right below the left stays", name) << style << false << 60 << 140 << 160 << 0;
        QTest::addRow("%s: right beyond the item", name) << style << false << 301 << 140 << 160 << 0;
    }
}

void tst_PaintedControls::rangeSliderDrag()
{
    QFETCH(int, style);
    QFETCH(bool, leftHandle);
    QFETCH(int, x);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, emitted);
    O_OSliderRange range;
    range.setRange(100, 200);
    range.setCurrentRange(140, 160);
    range.setSliderStyle(O_OSliderRange::SliderStyle(style));
    RulerCanvas::image(range, QSize(300, 50));
    QSignalSpy spy(&range, &O_OSliderRange::valueChanged);
    const QRect handle = leftHandle ? range.leftHandleRect() : range.rightHandleRect();
    // 140 is 40 units above the minimum, so 120 pixels, and 160 gives 180. The line's bar starts
    // at that x; the circle is centred on it and starts 15 pixels earlier.
    QCOMPARE(handle.left(), (leftHandle ? 120 : 180) - (style == O_OSliderRange::SliderStyle_Circle ? 15 : 0));
    // The press is one pixel inside the left edge of the handle, while the expected values follow
    // from the x of the move alone: where the handle was gripped does not shift the result.
    drag(range, QPointF(handle.left() + 1, 25), QPointF(x, 25));
    QCOMPARE(range.getLeftValue(), left);
    QCOMPARE(range.getRightValue(), right);
    QCOMPARE(spy.count(), emitted);
}

void tst_PaintedControls::rangeSliderPaint()
{
    O_OSliderRange range;
    range.setShowText(true);
    // The values are the initial 40 and 60 of 0 to 100, at 3 pixels per unit.
    QImage image = RulerCanvas::image(range, QSize(300, 50));
    // Line style: the band between the bars (x 120 to 180) is used.
    QVERIFY(RulerCanvas::near(image.pixelColor(150, 25), range.getUsedColor()));
    QVERIFY(RulerCanvas::near(image.pixelColor(60, 25), range.getFreeColor()));
    QVERIFY(RulerCanvas::near(image.pixelColor(250, 25), range.getFreeColor()));
    // A point on the left bar itself: in this style the bar has the colour of the used band.
    QVERIFY(RulerCanvas::near(image.pixelColor(120, 20), range.getUsedColor()));
    const auto recorder = RulerCanvas::record(range, QSize(300, 50));
    // One text per handle, left before right. They are drawn because setShowText was called; the
    // text is off by default, as rangeSliderValues checks.
    QCOMPARE(RulerCanvas::texts(*recorder), (QStringList{"40", "60"}));

    range.setSliderStyle(O_OSliderRange::SliderStyle_Circle);
    image = RulerCanvas::image(range, QSize(300, 50));
    // The circles are centred on x 120 and 180 with their top at y 10, so y 12 lies in the fill
    // and y 8 further down on the border ring.
    QVERIFY(RulerCanvas::near(image.pixelColor(120, 12), range.getSliderColor(), 10));
    QVERIFY(RulerCanvas::near(image.pixelColor(180, 12), range.getSliderColor(), 10));
    QVERIFY(RulerCanvas::near(image.pixelColor(120, 8), range.getBorderColor(), 10));
    QVERIFY(RulerCanvas::near(image.pixelColor(150, 22), range.getUsedColor()));
}

// The timer runs from construction on, but the ticks are driven by hand: no event loop runs inside
// the test, so the timer can't slip in a tick of its own between two checks.
void tst_PaintedControls::antLineCycle()
{
    O_OAntLine line;
    QVERIFY(line.timer()->isActive());
    QCOMPARE(line.timer()->interval(), 100);
    QCOMPARE(line.dashPattern(), QVector<qreal>(20, 6));
    // From (6, 6): the gap grows to 6, then the dash, then again.
    QVector<QPair<int, int>> expected;
    // One cycle takes 12 ticks: (0, 1) to (0, 6), then (1, 6) to (6, 6). The two extra pairs below
    // check that it starts over at (0, 1).
    for (int g = 1; g <= 6; ++g)
        expected << qMakePair(0, g);
    for (int d = 1; d <= 6; ++d)
        expected << qMakePair(d, 6);
    expected << qMakePair(0, 1) << qMakePair(0, 2);
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY(QMetaObject::invokeMethod(&line, "updateValue"));
        const QVector<qreal> pattern = line.dashPattern();
        QCOMPARE(pattern.size(), 20);
        QVERIFY2(pattern.at(0) == expected.at(i).first && pattern.at(1) == expected.at(i).second,
                 qPrintable(QString("tick %1 gives %2, %3").arg(i + 1).arg(pattern.at(0)).arg(pattern.at(1))));
        // Just the first dash and the first gap change. The other 18 entries keep the line length,
        // so the whole pattern moves along the path as the first pair grows.
        QCOMPARE(pattern.mid(2), QVector<qreal>(18, 6));
    }
}

// The gap has to hit the line length exactly to end its phase. With a step of 3 and a length of 4
// it goes 3, 6 and passes 4 without meeting it, so the pattern stays at (0, 6) and the dash does
// not begin to grow.
void tst_PaintedControls::antLineStandsStillOnUnevenStep()
{
    O_OAntLine line;
    line.setLineStep(3);
    line.setLineLen(4);
    QList<qreal> gaps;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(QMetaObject::invokeMethod(&line, "updateValue"));
        gaps << line.dashPattern().at(1);
    }
    QCOMPARE(gaps, (QList<qreal>{3, 6, 6, 6, 6}));
    QCOMPARE(line.dashPattern().at(0), 0.0);
}

void tst_PaintedControls::antLineSpeedAndLength()
{
    O_OAntLine line;
    QTimer* timer = line.timer();
    line.setLineSpeed(20);
    QCOMPARE(line.getLineSpeed(), 20);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 20);
    // The new interval is in force at once, not after the old one's tick,
    // and the line goes on ticking.
    QVERIFY2(timer->remainingTime() <= 20, qPrintable(QString::number(timer->remainingTime())));
    int ticks = 0;
    connect(timer, &QTimer::timeout, this, [&] { ++ticks; });
    // Waits with a running event loop for real ticks. Ten of them at 20 ms take about 0.2 seconds,
    // far inside the limit of 5.
    KTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 5000);
    // A speed of 0 is refused and the interval stays at 20.
    line.setLineSpeed(0);
    QCOMPARE(timer->interval(), 20);

    // An all-zero dash pattern cannot be stroked.
    line.setLineLen(0);
    line.setLineLen(-2);
    QCOMPARE(line.getLineLen(), 6);
    // A valid length takes effect at once: the whole pattern is set to it, without waiting for the
    // next tick.
    line.setLineLen(3);
    QCOMPARE(line.dashPattern(), QVector<qreal>(20, 3));
    RulerCanvas::image(line, QSize(100, 100));

    // The timer belongs to the line and goes with it.
    QPointer<QTimer> owned(timer);
    { O_OAntLine gone; owned = gone.timer(); }
    QVERIFY(owned.isNull());
}

void tst_PaintedControls::antLineCircle()
{
    O_OAntLine line;
    line.setLineStyle(O_OAntLine::LineStyle_Circle);
    line.setLineWidth(4);
    line.setLineColor(Qt::red);
    const QImage image = RulerCanvas::image(line, QSize(200, 100));
    // Strokes only the circle (50, 0, 100, 100): nothing beyond x 48 and
    // 152, the stroke on its top and sides.
    int outside = 0;
    int onCircle = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inked = image.pixelColor(x, y) != QColor(Qt::white);
            // The circle spans x 50 to 150, and half of the pen's width of 4 lies outside it, so
            // ink reaches from 48 to 152. One more pixel on each side is left for smoothed edges.
            if (x < 47 || x > 153)
                outside += inked;
            else
                onCircle += inked;
        }
    QCOMPARE(outside, 0);
    // The circumference is about 314 pixels. With half of it in gaps and a stroke 4 wide that
    // makes about 600 inked pixels, so 300 leaves room for clipping at the top and bottom edges.
    QVERIFY(onCircle > 300);
}

void tst_PaintedControls::flowBandMarches()
{
    O_OFlowBlockAntLine band;
    QVERIFY(band.timer()->isActive());
    QCOMPARE(band.dashPattern(), QVector<qreal>(20, 2));
    // Called directly: the class has no meta-object of its own through which the tick could be
    // invoked by name. Dash and gap start equal at 2, so the first tick begins a new cycle at (0,
    // 1).
    band.updateValue();
    QCOMPARE(band.dashPattern().mid(0, 2), (QVector<qreal>{0, 1}));
    band.setLineSpeed(20);
    QCOMPARE(band.timer()->interval(), 20);
    // Refused as in O_OAntLine, so the length stays at 2.
    band.setLineLen(0);
    QCOMPARE(band.getLineLen(), 2);
    band.setLineColor(Qt::blue);
    // A dashed band as thick as the item.
    const QImage image = RulerCanvas::image(band, QSize(200, 20));
    int blue = 0;
    // A column counts when it is blue both near the top and near the bottom, which proves the
    // thickness of the band. Fewer than 200 columns means that there are gaps, more than 40 that
    // there are dashes.
    for (int x = 0; x < 200; ++x)
        blue += RulerCanvas::near(image.pixelColor(x, 2), Qt::blue) && RulerCanvas::near(image.pixelColor(x, 17), Qt::blue);
    QVERIFY(blue > 40);
    QVERIFY(blue < 200);
}

void tst_PaintedControls::flowBlockOffsets()
{
    O_OFlowBlock block;
    // Unlike the ant lines, this item does not tick until start is called.
    QVERIFY(!block.timer->isActive());
    QList<int> offsets{block.offset};
    for (int i = 0; i < 5; ++i) {
        block.updateValue();
        offsets << block.offset;
    }
    // The offset grows by 20 within a period of 70, a block of 50 and a gap of 20. After 60 comes
    // 80, which is past the period; the offset then starts again at 0 and does not keep the 10
    // left over.
    QCOMPARE(offsets, (QList<int>{0, 20, 40, 60, 0, 20}));
    block.start(30);
    QVERIFY(block.timer->isActive());
    QCOMPARE(block.timer->interval(), 30);
    // Changes the interval of a running timer; no new start is needed.
    block.setSpeed(40);
    QCOMPARE(block.timer->interval(), 40);
    block.stop();
    QVERIFY(!block.timer->isActive());
}

// Going right or down, the blocks lie at the offset plus multiples of 70: 20, 90, 160, and -50,
// which ends at 0 and covers no pixel. Going left or up, they are counted back from the far edge:
// 200 - 20 = 180, then 110, 40 and -30, whose last 20 pixels show.
void tst_PaintedControls::flowBlockPositions_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("starts");
    // 200 x 30 (or 30 x 200), offset 20, blocks of 50 every 70 pixels.
    QTest::newRow("right") << 0 << QSize(200, 30) << QList<int>{-50, 20, 90, 160};
    QTest::newRow("left") << 1 << QSize(200, 30) << QList<int>{-30, 40, 110, 180};
    QTest::newRow("down") << 2 << QSize(30, 200) << QList<int>{-50, 20, 90, 160};
    QTest::newRow("up") << 3 << QSize(30, 200) << QList<int>{-30, 40, 110, 180};
}

void tst_PaintedControls::flowBlockPositions()
{
    QFETCH(int, direction);
    QFETCH(QSize, size);
    QFETCH(QList<int>, starts);
    O_OFlowBlock block;
    block.direction = direction;
    block.offset = 20;
    const QImage image = RulerCanvas::image(block, size);
    // Directions 0 and 1 run along the width, 2 and 3 along the height. The pixels are read along
    // the middle line in that direction.
    const bool across = direction < 2;
    const int extent = across ? size.width() : size.height();
    for (int p = 0; p < extent; ++p) {
        bool inBlock = false;
        for (int start : starts)
            inBlock = inBlock || (p >= start && p < start + 50);
        const QColor pixel = across ? image.pixelColor(p, 15) : image.pixelColor(15, p);
        QVERIFY2(RulerCanvas::near(pixel, inBlock ? QColor(Qt::blue) : QColor(Qt::white)),
                 qPrintable(QString("pixel %1").arg(p)));
    }
}

// Without a block and a gap the period is 0, so there is no distance to repeat by. Painting has to
// end and leave the item white, and a tick must leave the offset at 0.
void tst_PaintedControls::flowBlockWithoutPeriod()
{
    O_OFlowBlock block;
    block.blockLength = 0;
    block.gap = 0;
    const QImage image = RulerCanvas::image(block, QSize(200, 30));
    QVERIFY(RulerCanvas::near(image.pixelColor(100, 15), Qt::white));
    block.updateValue();
    QCOMPARE(block.offset, 0);
}

void tst_PaintedControls::scaleTicks()
{
    O_OScale scale(Qt::Horizontal);
    const auto recorder = RulerCanvas::record(scale, QSize(300, 30));
    // One tick every 5 pixels with both ends included: 300 / 5 + 1.
    QCOMPARE(recorder->lines.size(), 61);
    QList<int> full;
    for (const GaugeRecorder::Shape& line : recorder->lines) {
        QCOMPARE(line.points.at(1).y(), 30.0); // hanging from the bottom edge
        // Ticks that reach up to y 0 take the full height; they come every 100 pixels and are the
        // ones with a number.
        if (line.points.at(0).y() == 0)
            full << int(line.points.at(0).x());
    }
    QCOMPARE(full, (QList<int>{0, 100, 200, 300}));
    // The ticks between them are shorter: tick 1 at x 5 is a fifth of the height, 6 pixels, and
    // starts at y 24. Tick 2 at x 10 is a third, 10 pixels, and starts at 20.
    QCOMPARE(recorder->lines.at(1).points.at(0).y(), 24.0); // 30 / 5
    QCOMPARE(recorder->lines.at(2).points.at(0).y(), 20.0); // 30 / 3
    QCOMPARE(RulerCanvas::texts(*recorder), (QStringList{"0", "100", "200", "300"}));
    // The text "100" begins 15 pixels to the left of its tick at 100.
    QCOMPARE(recorder->texts.at(1).at.x(), 85.0);

    O_OScale vertical(Qt::Vertical);
    const auto side = RulerCanvas::record(vertical, QSize(30, 300));
    QCOMPARE(side->lines.size(), 61);
    // The same scale with the axes exchanged: tick 20 lies at y 100 and starts at x 0, and the
    // short ticks are measured from the right edge, 30 - 6 = 24.
    QCOMPARE(side->lines.at(20).points.at(0), QPointF(0, 100));
    QCOMPARE(side->lines.at(1).points.at(0).x(), 24.0);
}

void tst_PaintedControls::spinnerDots()
{
    O_OLoadingRound spinner;
    spinner.setSize(QSizeF(300, 120));
    // The unit is a sixth of the shorter side in whole pixels: 120 / 6 = 20. For the size 5 x 100
    // below, 5 / 6 gives 0.
    QCOMPARE(spinner.unit(), 20);
    // The starting places are whole units, so (80, 40) is 4 and 2 of them. A dot is 2 units wide
    // with a radius of 1 unit, which makes the rectangle a circle.
    const QList<QPoint> starts{{80, 40}, {60, 60}, {40, 60}, {20, 40}, {40, 20}, {60, 20}};
    const QList<QColor> colours{QColor(0, 255, 255, 170), QColor(255, 0, 255, 170), QColor(0, 250, 0, 170),
                                QColor(255, 255, 0, 170), QColor(255, 0, 0, 170),   QColor(0, 0, 255, 170)};
    for (int i = 0; i < 6; ++i) {
        QQuickRectangle* dot = spinner.dot(i);
        QCOMPARE(dot->parentItem(), &spinner);
        QCOMPARE(QPoint(int(dot->x()), int(dot->y())), starts.at(i));
        QCOMPARE(dot->size(), QSizeF(40, 40));
        QCOMPARE(dot->radius(), 20.0);
        QCOMPARE(dot->color(), colours.at(i));
    }
    // Too small for a unit: the dots have no size.
    spinner.setSize(QSizeF(5, 100));
    QCOMPARE(spinner.dot(0)->size(), QSizeF(0, 0));
}

void tst_PaintedControls::spinnerTicks()
{
    O_OLoadingRound spinner;
    spinner.setSize(QSizeF(300, 120));
    // Tick 1: angle -3 degrees, ring radius 20; tick 2: 359 degrees, 21.
    const QList<QList<QPoint>> expected = {
        {{38, 59}, {56, 50}, {57, 30}, {41, 20}, {23, 29}, {22, 49}},
        {{39, 60}, {58, 50}, {58, 29}, {40, 19}, {21, 29}, {21, 50}},
    };
    for (const QList<QPoint>& positions : expected) {
        QVERIFY(QMetaObject::invokeMethod(&spinner, "updateValue"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(QPoint(int(spinner.dot(i)->x()), int(spinner.dot(i)->y())), positions.at(i));
    }
    // The ring breathes out to 30 pixels beyond the unit and in again.
    double widest = 0;
    // The radius starts at 20 and gains 1 per tick, so 200 ticks are ample to reach its limit of
    // 20 + 30 = 50. A ring that did not turn back would leave the upper bound of 51 far behind.
    // One dot is enough, since the six share the radius.
    for (int i = 0; i < 200; ++i) {
        QVERIFY(QMetaObject::invokeMethod(&spinner, "updateValue"));
        const QPointF centre(40, 40); // 2 units: the dots' top-left circle
        widest = std::max(widest, QLineF(centre, spinner.dot(0)->position()).length());
    }
    QVERIFY(widest > 48 && widest <= 51);
}

void tst_PaintedControls::spinnerStartAndStop()
{
    O_OLoadingRound spinner;
    spinner.setSize(QSizeF(300, 120));
    QCOMPARE(spinner.timer()->interval(), 13);
    QVERIFY(!spinner.timer()->isActive());
    // Stopping a spinner that was not started has to be harmless.
    spinner.stop();
    QVERIFY(!spinner.timer()->isActive());
    spinner.start();
    QVERIFY(spinner.timer()->isActive());
    // Waits with a running event loop until the timer itself has moved the dot away from its
    // starting place.
    KTRY_VERIFY(spinner.dot(0)->position() != QPointF(80, 40));
    spinner.stop();
    const QPointF frozen = spinner.dot(0)->position();
    QVERIFY(!spinner.timer()->isActive());
    // Lets events that are still queued run, so that a late tick after stop would show as a moved
    // dot.
    QCoreApplication::processEvents();
    QCOMPARE(spinner.dot(0)->position(), frozen);
    // A resize puts the dots back.
    spinner.setSize(QSizeF(300, 121));
    QCOMPARE(spinner.dot(0)->position(), QPointF(80, 40));
}

// The sliders' class-wide metrics: one object per class, made once, of the
// font they name.
void tst_PaintedControls::classFontMetrics()
{
    // Built from the same family and point size as the metrics under test. Where Arial is not
    // installed, both sides get the same substitute and the comparison still holds.
    const QFontMetrics arial8(QFont(QStringLiteral("Arial"), 8));
    const QFontMetrics& slider = O_OSlider::fontMetrics();
    const QFontMetrics& range = O_OSliderRange::fontMetrics();
    // Compares addresses, not contents: a second call has to return the same object, while the two
    // classes below must not share one.
    QCOMPARE(&O_OSlider::fontMetrics(), &slider);
    QCOMPARE(&O_OSliderRange::fontMetrics(), &range);
    QVERIFY(&slider != &range);
    for (const QFontMetrics* metrics : {&slider, &range}) {
        QCOMPARE(metrics->height(), arial8.height());
        QCOMPARE(metrics->horizontalAdvance(QStringLiteral("100")), arial8.horizontalAdvance(QStringLiteral("100")));
    }
}

// As the test class carries Q_OBJECT and is defined in this .cpp, its moc output is included after
// the definition.
QTEST_MAIN(tst_PaintedControls)
#include "tst_paintedcontrols.moc"
