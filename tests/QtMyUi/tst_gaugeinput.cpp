// The gauges the user sets or that run by themselves, driven as a user and
// a timer drive them: presses and drags on the knobs and the progress ring,
// the ring's hover animation, and the network gauge's timed run on a clock
// the test holds.

#include "GaugeDial.h"
#include "GaugeEdit.h"
#include "GaugeMini.h"
#include "GaugeNet.h"
#include "GaugeProgress.h"
#include "KTry.h"

#include <QLineEdit>
#include <QRegExpValidator>
#include <QVariantAnimation>
#include <QTest>
#include <QAbstractAnimation>
#include <QSignalSpy>

#include <memory>

namespace {
// One test body serves three knobs: they come back as plain QWidget and are read and set through
// Qt properties by name. Any kind other than the first two gives the progress ring.
std::unique_ptr<QWidget> makeKnob(const QByteArray& kind)
{
    if (kind == "GaugeDial")
        return std::make_unique<GaugeDial>();
    if (kind == "GaugeMini")
        return std::make_unique<GaugeMini>();
    return std::make_unique<GaugeProgress>();
}

// The mini gauge reports a double, the other two an int. The signal is a string because the tests
// hold a plain QWidget, which declares no valueChanged to point to.
QByteArray valueSignal(const QByteArray& kind)
{
    return kind == "GaugeMini" ? SIGNAL(valueChanged(double)) : SIGNAL(valueChanged(int));
}

// Centre of a 200 x 200 widget in whole pixels.
constexpr int centre = 99;
}

class tst_GaugeInput : public QObject
{
    Q_OBJECT

private slots:
    void pressSetsValue_data();
    void pressSetsValue();
    void dragFollowsOnlyWhilePressed_data();
    void dragFollowsOnlyWhilePressed();
    void pressIgnoredWithoutSweep_data();
    void pressIgnoredWithoutSweep();
    void miniStepOfZeroRefused();
    void progressHoverAnimatesRadii();
    void netTimedRunOnInjectedClock();
    void netTimedRunLimits();
    void netStartStopOnlyInTimeStyle();
    void editTextFeedback();
    void editTypedValues();
    void editValidator_data();
    void editValidator();
    void editKeysAndWheel_data();
    void editKeysAndWheel();
    void editStyleAndFont();
    void editFocusGrowsRing();
};

namespace {
// Every valueChanged of an editable gauge in order, as "d:<value>" and
// "i:<value>".
struct EditSignals {
    // Both overloads go into one list because the tests check their order. The lambdas hold this
    // object's address, so it must stay in place, uncopied, while the gauge can emit. Ten
    // significant digits keep 12.3456789 whole; the default of six would show 12.3457.
    explicit EditSignals(GaugeEdit& edit)
    {
        QObject::connect(&edit, QOverload<double>::of(&GaugeEdit::valueChanged), &edit,
                         [this](double v) { log << QStringLiteral("d:%1").arg(v, 0, 'g', 10); });
        QObject::connect(&edit, QOverload<int>::of(&GaugeEdit::valueChanged), &edit,
                         [this](int v) { log << QStringLiteral("i:%1").arg(v); });
    }
    QStringList log;
};

// Goes straight to the target, whatever has the focus. Qt counts the turn in eighths of a degree,
// so 120 is one notch of a usual wheel.
void wheel(QWidget* target, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}
}

void tst_GaugeInput::pressSetsValue_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("value");
    QTest::addColumn<QVariant>("emitted");

    // The dial's 270 degrees lie evenly around the top, so straight up is 50. A quarter turn to
    // the right adds 90 / 270 x 100 = 33.3, giving 83.3, of which the int signal carries 83.
    // Straight down falls into the gap and gives the minimum.
    QTest::newRow("dial above the centre") << QByteArray("GaugeDial") << QPoint(centre, 0) << 50.0 << QVariant(50);
    QTest::newRow("dial right of the centre")
        << QByteArray("GaugeDial") << QPoint(199, centre) << 50 + 90.0 / 270 * 100 << QVariant(83);
    QTest::newRow("dial below the centre") << QByteArray("GaugeDial") << QPoint(centre, 199) << 0.0 << QVariant(0);
    // The full circle starts at 6 o'clock and grows clockwise.
    QTest::newRow("progress at 12 o'clock") << QByteArray("GaugeProgress") << QPoint(centre, 0) << 50.0
                                            << QVariant(50);
    // Clockwise from the bottom, 3 o'clock is 270 of 360 degrees, so 75; 9 o'clock is 90, so 25.
    QTest::newRow("progress at 3 o'clock") << QByteArray("GaugeProgress") << QPoint(199, centre) << 75.0
                                           << QVariant(75);
    QTest::newRow("progress at 9 o'clock") << QByteArray("GaugeProgress") << QPoint(0, centre) << 25.0
                                           << QVariant(25);
    // Past the scale's end the exact bound is emitted.
    QTest::newRow("mini just right of the bottom")
        << QByteArray("GaugeMini") << QPoint(centre + 1, 199) << 100.0 << QVariant(100.0);
    QTest::newRow("mini at the top is the middle") << QByteArray("GaugeMini") << QPoint(centre, 0) << 0.0
                                                   << QVariant(0.0);
}

void tst_GaugeInput::pressSetsValue()
{
    QFETCH(QByteArray, kind);
    QFETCH(QPoint, at);
    QFETCH(double, value);
    QFETCH(QVariant, emitted);

    const auto knob = makeKnob(kind);
    knob->resize(200, 200);
    // Start away from every expected value so each press emits.
    knob->setProperty("value", 10.0);
    // Attached after the start value is set, so that signal is not counted. One emission in all
    // also means that the release adds none.
    QSignalSpy spy(knob.get(), valueSignal(kind));
    QTest::mousePress(knob.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(knob.get(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(qAbs(knob->property("value").toDouble() - value) < 1e-9);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), emitted);
}

void tst_GaugeInput::dragFollowsOnlyWhilePressed_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("atTop");
    QTest::addColumn<double>("atRight");
    QTest::newRow("GaugeDial") << QByteArray("GaugeDial") << 50.0 << 50 + 90.0 / 270 * 100;
    // The mini scale spans 200 with 0 at the top, so a quarter turn to the right gives 90 / 270 x
    // 200 = 66.7.
    QTest::newRow("GaugeMini") << QByteArray("GaugeMini") << 0.0 << 90.0 / 270 * 200;
    QTest::newRow("GaugeProgress") << QByteArray("GaugeProgress") << 50.0 << 75.0;
}

void tst_GaugeInput::dragFollowsOnlyWhilePressed()
{
    QFETCH(QByteArray, kind);
    QFETCH(double, atTop);
    QFETCH(double, atRight);

    const auto knob = makeKnob(kind);
    knob->resize(200, 200);
    const auto value = [&] { return knob->property("value").toDouble(); };
    knob->setProperty("value", 10.0);
    // A move without a button changes nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(centre, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(knob.get(), &hover);
    const double untouched = value();
    QVERIFY(untouched != atTop);

    QTest::mousePress(knob.get(), Qt::LeftButton, Qt::NoModifier, QPoint(centre, 0));
    QCOMPARE(value(), atTop);
    // Built by hand so that the left button counts as held: the move itself names no button, and
    // the held one stands in the argument after it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(199, centre), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(knob.get(), &drag);
    QVERIFY(qAbs(value() - atRight) < 1e-9);
    QTest::mouseRelease(knob.get(), Qt::LeftButton, Qt::NoModifier, QPoint(199, centre));
    // The same unpressed move to the top as before the press. The knob must ignore it again and
    // stay at atRight.
    QApplication::sendEvent(knob.get(), &hover);
    QVERIFY(qAbs(value() - atRight) < 1e-9);
}

void tst_GaugeInput::pressIgnoredWithoutSweep_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("startAngle");
    QTest::addColumn<int>("endAngle");
    for (const QByteArray kind : {"GaugeDial", "GaugeMini", "GaugeProgress"}) {
        // The sweep is 360 minus both angles: 180 and 180 leave 0, 190 and 190 leave -20. Neither
        // gives a scale on which a position could stand for a value.
        QTest::addRow("%s sweep 0", kind.constData()) << kind << 180 << 180;
        QTest::addRow("%s sweep -20", kind.constData()) << kind << 190 << 190;
    }
}

void tst_GaugeInput::pressIgnoredWithoutSweep()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, startAngle);
    QFETCH(int, endAngle);

    const auto knob = makeKnob(kind);
    knob->resize(200, 200);
    knob->setProperty("startAngle", startAngle);
    knob->setProperty("endAngle", endAngle);
    const double before = knob->property("value").toDouble();
    QSignalSpy spy(knob.get(), valueSignal(kind));
    for (const QPoint at : {QPoint(centre, 0), QPoint(199, centre), QPoint(0, 150)})
        QTest::mouseClick(knob.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(knob->property("value").toDouble(), before);
    // It still paints.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    knob->render(&image);
}

void tst_GaugeInput::miniStepOfZeroRefused()
{
    GaugeMini mini;
    mini.setStep(0);
    QCOMPARE(mini.getStep(), 20);
    // A negative step is kept and draws no scale; painting survives both.
    mini.setStep(-3);
    QCOMPARE(mini.getStep(), -3);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled first. render then paints the widget's
    // background over the white, which is why the check compares with a corner and not with white.
    image.fill(Qt::white);
    mini.resize(200, 200);
    mini.render(&image);
    // Where a dash would stand (straight above the centre, radius 91), the
    // widget's background shows, as in its corner.
    QCOMPARE(image.pixelColor(99, 99 - 91), image.pixelColor(2, 2));
}

void tst_GaugeInput::progressHoverAnimatesRadii()
{
    GaugeProgress progress;
    QVariantAnimation* animation = progress.hoverAnimation();
    QCOMPARE(animation->duration(), 300);
    QCOMPARE(progress.outerRadius(), 85);
    QCOMPARE(progress.innerRadius(), 80);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&progress, &enter);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // The first frame is the start value: nothing has moved yet.
    QCOMPARE(progress.outerRadius(), 85);
    KTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    // Entering shrinks both radii by 10, from 85 and 80 to 75 and 70, so the ring stays 5 wide.
    // Leaving runs the same way back, starting at 75 without a jump.
    QCOMPARE(progress.outerRadius(), 75);
    QCOMPARE(progress.innerRadius(), 70);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&progress, &leave);
    QCOMPARE(progress.outerRadius(), 75);
    KTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(progress.outerRadius(), 85);
    QCOMPARE(progress.innerRadius(), 80);
}

void tst_GaugeInput::netTimedRunOnInjectedClock()
{
    GaugeNet net;
    net.setScaleStyle(GaugeNet::ScaleStyle_Time);
    const QDateTime begin(QDate(2026, 1, 1), QTime(12, 0));
    QDateTime now = begin;
    // The lambda refers to the test's variable, so moving now moves the gauge's time. The variable
    // must live as long as the gauge asks for it.
    net.setClock([&now] { return now; });
    net.setValue(300.0);

    net.start();
    QVERIFY(net.timedRunActive());
    QCOMPARE(net.timedAngle(), 0.0);
    // Moves the clock by one interval and then fires the slot, in that order, so that the slot
    // meets the new time. Nothing here runs the event loop, so no other steps come in between.
    const auto step = [&] {
        now = now.addMSecs(net.getInterval());
        QVERIFY(QMetaObject::invokeMethod(&net, "updateScale", Qt::DirectConnection));
    };
    // At 100 ms a step, 15 seconds make 150 steps for 270 degrees, or 1.8 each: step 50 stands at
    // 90 and step 150 at 270, where the value reads its full 20480.
    for (int i = 1; i <= 150; ++i) {
        step();
        QVERIFY2(qAbs(net.timedAngle() - qMin(270.0, i * 1.8)) < 1e-9,
                 qPrintable(QString("step %1 at %2 degrees").arg(i).arg(net.timedAngle())));
    }
    QCOMPARE(net.timedAngle(), 270.0);
    QCOMPARE(net.timedValue(), 20480.0);
    QCOMPARE(begin.msecsTo(now), 15000);
    // The needle and the readout kept following the value.
    QCOMPARE(net.getValue(), 300.0);

    // Full, the run goes on stepping until 17 whole seconds have passed.
    while (net.timedRunActive() && begin.msecsTo(now) < 60000)
        step();
    QVERIFY(!net.timedRunActive());
    // 17000 ms are 20 steps more than the 150 that fill the arc, and the angle stays at 270
    // meanwhile. The limit of 60000 ms in the loop keeps a run that never ends from hanging the
    // test.
    QCOMPARE(begin.msecsTo(now), 17000);
    QCOMPARE(net.timedAngle(), 270.0);
}

void tst_GaugeInput::netTimedRunLimits()
{
    GaugeNet net;
    net.setScaleStyle(GaugeNet::ScaleStyle_Time);
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
    net.setClock([&now] { return now; });

    // An interval of 0 or less would divide the run by zero.
    net.setInterval(0);
    net.setInterval(-5);
    QCOMPARE(net.getInterval(), 100);
    net.setInterval(250);
    QCOMPARE(net.getInterval(), 250);

    // A negative length starts no run.
    net.setSeconds(-1);
    net.start();
    QVERIFY(!net.timedRunActive());

    // A run of 0 seconds fills the arc at its first step.
    net.setSeconds(0);
    net.start();
    QVERIFY(net.timedRunActive());
    // The clock has not moved since the start, so the arc fills by the step alone.
    QVERIFY(QMetaObject::invokeMethod(&net, "updateScale", Qt::DirectConnection));
    QCOMPARE(net.timedAngle(), 270.0);

    // Stopping also clears the angle and the value, so no part of the finished arc is left.
    net.stop();
    QVERIFY(!net.timedRunActive());
    QCOMPARE(net.timedAngle(), 0.0);
    QCOMPARE(net.timedValue(), 0.0);
}

void tst_GaugeInput::netStartStopOnlyInTimeStyle()
{
    GaugeNet net;
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
    net.setClock([&now] { return now; });
    net.start();
    QVERIFY(!net.timedRunActive());

    net.setScaleStyle(GaugeNet::ScaleStyle_Time);
    net.start();
    QVERIFY(QMetaObject::invokeMethod(&net, "updateScale", Qt::DirectConnection));
    QVERIFY(net.timedAngle() > 0);
    // Back in the value style, stop leaves the run alone.
    net.setScaleStyle(GaugeNet::ScaleStyle_Value);
    // stop goes by the present style, not by whether a run is on, so a run begun in the time style
    // outlives the change and keeps its angle.
    net.stop();
    QVERIFY(net.timedRunActive());
    QVERIFY(net.timedAngle() > 0);
}

void tst_GaugeInput::editTextFeedback()
{
    GaugeEdit edit;
    EditSignals seen(edit);
    // setValue emits the double and then the int before the text is written. The rounded text
    // comes back through the field and differs from the value, so a second pair follows and
    // 12.3457 is what stays.
    edit.setValue(12.3456789);
    // The field rounds to 6 significant digits and sets the value again.
    QCOMPARE(seen.log, (QStringList{"d:12.3456789", "i:12", "d:12.3457", "i:12"}));
    QCOMPARE(edit.getValue(), 12.3457);
    QCOMPARE(edit.field()->text(), QStringLiteral("12.3457"));

    seen.log.clear();
    // 12.7 survives the rounding, so the text gives back the same value and no second pair comes.
    // The int is cut off: 12, not 13.
    edit.setValue(12.7);
    QCOMPARE(seen.log, (QStringList{"d:12.7", "i:12"}));
}

void tst_GaugeInput::editTypedValues()
{
    GaugeEdit edit;
    QLineEdit* field = edit.field();
    // An empty field reads as 0. The value is 0 already, so nothing changes and nothing is written
    // back. Further down, the same call meets a value of 100, and so the field ends up showing 0.
    field->clear();
    QCOMPARE(field->text(), QString()); // the value already was 0
    // 1, 15 and 150 are set in turn. Only the last goes beyond the maximum and makes the gauge
    // rewrite the field.
    QTest::keyClicks(field, QStringLiteral("150"));
    // Each keystroke sets the value; 150 is clamped and written back.
    QCOMPARE(edit.getValue(), 100.0);
    QCOMPARE(field->text(), QStringLiteral("100"));

    // Emptied, the field reads as 0 and then shows it.
    field->clear();
    QCOMPARE(edit.getValue(), 0.0);
    QCOMPARE(field->text(), QStringLiteral("0"));
}

void tst_GaugeInput::editValidator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("whole") << "42" << true;
    QTest::newRow("negative decimal") << "-12.5" << true;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("two minus signs") << "--1" << false;
    QTest::newRow("exponent") << "1e5" << false;
}

void tst_GaugeInput::editValidator()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    GaugeEdit edit;
    const QValidator* validator = edit.field()->validator();
    QVERIFY(qobject_cast<const QRegExpValidator*>(validator));
    int position = 0;
    // Only a finished number passes. An intermediate result, meaning a text that could still
    // become valid by typing on, counts as not acceptable here.
    QCOMPARE(validator->validate(text, position) == QValidator::Acceptable, acceptable);
}

void tst_GaugeInput::editKeysAndWheel_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("emits");
    // A key of 0 marks a wheel row, where delta counts instead. The arrow keys move by 1, the page
    // keys by 10 and a full notch of 120 by 1.
    QTest::newRow("up") << 50.0 << int(Qt::Key_Up) << 0 << 51.0 << 1;
    QTest::newRow("down") << 50.0 << int(Qt::Key_Down) << 0 << 49.0 << 1;
    QTest::newRow("page up") << 50.0 << int(Qt::Key_PageUp) << 0 << 60.0 << 1;
    QTest::newRow("page down") << 50.0 << int(Qt::Key_PageDown) << 0 << 40.0 << 1;
    QTest::newRow("other keys do nothing") << 50.0 << int(Qt::Key_Left) << 0 << 50.0 << 0;
    // 101 differs from 100 before it is clamped back: the maximum again.
    QTest::newRow("up at the maximum emits it again") << 100.0 << int(Qt::Key_Up) << 0 << 100.0 << 1;
    QTest::newRow("a notch up") << 50.0 << 0 << 120 << 51.0 << 1;
    QTest::newRow("a notch down") << 50.0 << 0 << -120 << 49.0 << 1;
    QTest::newRow("half a notch adds nothing") << 50.0 << 0 << 60 << 50.0 << 0;
}

void tst_GaugeInput::editKeysAndWheel()
{
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(int, delta);
    QFETCH(double, value);
    QFETCH(int, emits);

    GaugeEdit edit;
    edit.setValue(start);
    // Attached after the start value is set. A count of 1 also shows that the new text, such as
    // 51, comes back as the same value and emits nothing more.
    QSignalSpy spy(&edit, QOverload<double>::of(&GaugeEdit::valueChanged));
    if (key)
        QTest::keyClick(edit.field(), Qt::Key(key));
    else
        wheel(edit.field(), delta);
    QCOMPARE(edit.getValue(), value);
    QCOMPARE(spy.count(), emits);
}

void tst_GaugeInput::editStyleAndFont()
{
    GaugeEdit edit;
    QCOMPARE(edit.field()->styleSheet(),
             QStringLiteral("border:none;background-color:rgba(0,0,0,0);selection-background-color:rgba(0,0,0,0);"
                            "color:#ffffff;"));
    edit.setTextColor(QColor(255, 0, 0));
    QVERIFY(edit.field()->styleSheet().endsWith(QLatin1String("color:#ff0000;")));

    // The field covers the widget and sizes its font by the value's digits.
    edit.resize(200, 200);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // The widget is never shown, so its resize event waits. render delivers it and paints, which
    // is why the field is measured after this call.
    edit.render(&image);
    QCOMPARE(edit.field()->size(), QSize(200, 200));
    // The font shrinks as the text grows: 78 pixels for 0, 52 for 100 and 46 for 12.5. The last
    // two are read right after setValue, so the size follows the value without another paint.
    QCOMPARE(edit.field()->font().pixelSize(), 78);
    edit.setValue(100.0);
    QCOMPARE(edit.field()->font().pixelSize(), 52);
    edit.setValue(12.5);
    QCOMPARE(edit.field()->font().pixelSize(), 46);
}

void tst_GaugeInput::editFocusGrowsRing()
{
    GaugeEdit edit;
    edit.resize(200, 200);
    const auto outerAt95 = [&] {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // DrawChildren alone leaves out the widget's background, so a pixel that nothing painted
        // stays white from the fill. White therefore means that the circle does not reach radius
        // 95.
        edit.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Straight above the centre, radius 95: outside the circle of 91,
        // inside the one of 99.
        return image.pixelColor(100, 100 - 95);
    };
    QCOMPARE(outerAt95(), QColor(Qt::white));
    QFocusEvent in(QEvent::FocusIn);
    // The focus event goes to the field, which covers the gauge, and yet the gauge's own outer
    // circle must grow, from 91 to 99. Losing the focus brings it back.
    QApplication::sendEvent(edit.field(), &in);
    QCOMPARE(outerAt95(), edit.getOuterCircleColor());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit.field(), &out);
    QCOMPARE(outerAt95(), QColor(Qt::white));
}

QTEST_MAIN(tst_GaugeInput)
#include "tst_gaugeinput.moc"
