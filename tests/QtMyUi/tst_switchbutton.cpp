// The painted on/off switch: what each style draws where, the slide of the
// knob, deferred and repeated state changes, report-only mode and the knob
// following a resize.

#include "KTry.h"
#include "O_OSwitchButton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

namespace {
// Calls the item's paint() directly, with no window or scene. The image starts fully transparent,
// so the alpha checks see only what the switch itself drew.
QImage paint(O_OSwitchButton& sw)
{
    QImage image(int(sw.width()), int(sw.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    sw.paint(&painter);
    return image;
}

// sendEvent delivers at once, so the switch has handled the press when this returns. No release is
// sent: the press alone has to act.
void press(O_OSwitchButton& sw)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&sw, &event);
}

// Runs one step of the slide by hand, calling the slot by name. The slide tests do not run the
// event loop between ticks, so the timer adds no steps of its own and the offsets are exact.
void tick(O_OSwitchButton& sw)
{
    QMetaObject::invokeMethod(&sw, "updateValue");
}

// Relies on the slide timer being a QTimer child of the switch, the one findChild returns.
bool sliding(O_OSwitchButton& sw)
{
    return sw.findChild<QTimer*>()->isActive();
}

// Whether a text of the colour is drawn somewhere in the rectangle.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect's bottom() and right() are the last pixels inside, hence <=. QRect(80, 5, 50, 30)
    // covers x 80 to 129 and y 5 to 34. The match is exact, so blended edge pixels do not count,
    // and the area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

const QColor trackOff(111, 122, 126);
const QColor trackOn(21, 156, 119);
const QColor knob(255, 255, 255);
}

class tst_SwitchButton : public QObject
{
    Q_OBJECT

private slots:
    void drawsTrackKnobAndText_data();
    void drawsTrackKnobAndText();
    void disabledTrackIsFaint();
    void pressToggles();
    void slideSteps();
    void narrowSlideJumpsToTheEnd();
    void deferredSetCheckedSetsTheLastValue();
    void reportOnlyMode();
    void resizeSnapsTheKnob();
};

void tst_SwitchButton::drawsTrackKnobAndText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QPoint>("knobAt");
    QTest::addColumn<QPoint>("trackAt");
    QTest::addColumn<QRect>("textIn");
    QTest::addColumn<QRect>("noTextIn");

    // 140 x 40: circle knobs of 36 px at offset 0 or 100, the rectangle
    // knob 66 px wide at offset 0 or 70.
    QTest::newRow("circle in, off") << int(O_OSwitchButton::ButtonStyle_CircleIn) << false << QPoint(20, 20)
                                    << QPoint(125, 20) << QRect(60, 5, 50, 30) << QRect(0, 0, 50, 40);
    QTest::newRow("circle in, on") << int(O_OSwitchButton::ButtonStyle_CircleIn) << true << QPoint(120, 20)
                                   << QPoint(15, 20) << QRect(30, 5, 50, 30) << QRect(95, 0, 45, 40);
    // The rectangle knob's centre is 2 + 33 = 35, or 105 with the offset of 70. The track is
    // sampled near a corner, clear of both the knob and the text area.
    QTest::newRow("rect, off") << int(O_OSwitchButton::ButtonStyle_Rect) << false << QPoint(35, 20)
                               << QPoint(136, 3) << QRect(80, 5, 50, 30) << QRect(0, 0, 70, 40);
    QTest::newRow("rect, on") << int(O_OSwitchButton::ButtonStyle_Rect) << true << QPoint(105, 20)
                              << QPoint(4, 3) << QRect(10, 5, 50, 30) << QRect(70, 0, 70, 40);
    // The outer knob covers the track ends; no text on this style.
    QTest::newRow("circle out, off") << int(O_OSwitchButton::ButtonStyle_CircleOut) << false << QPoint(19, 19)
                                     << QPoint(70, 20) << QRect() << QRect(40, 2, 80, 36);
    QTest::newRow("circle out, on") << int(O_OSwitchButton::ButtonStyle_CircleOut) << true << QPoint(119, 19)
                                    << QPoint(70, 20) << QRect() << QRect(20, 2, 80, 36);
}

void tst_SwitchButton::drawsTrackKnobAndText()
{
    QFETCH(int, style);
    QFETCH(bool, on);
    QFETCH(QPoint, knobAt);
    QFETCH(QPoint, trackAt);
    QFETCH(QRect, textIn);
    QFETCH(QRect, noTextIn);

    O_OSwitchButton sw;
    sw.setButtonStyle(O_OSwitchButton::ButtonStyle(style));
    sw.setSize(QSizeF(140, 40));
    // Animation has not been turned on here, so the knob is at its end position before the
    // painting.
    sw.setCheckedNoSignal(on);
    const QImage image = paint(sw);
    // The text for on is the same white as the knob, while the text for off is slightly darker at
    // 250.
    const QColor textColour = on ? QColor(255, 255, 255) : QColor(250, 250, 250);

    QCOMPARE(QColor(image.pixel(knobAt)), knob);
    QCOMPARE(QColor(image.pixel(trackAt)), on ? trackOn : trackOff);
    if (!textIn.isNull())
        QVERIFY2(hasColour(image, textIn, textColour), "state text missing beside the knob");
    // When on, a search for white would find the knob itself, so the colour of the off text is
    // looked for instead. When off, the two colours differ and the text colour can be used as it
    // is.
    QVERIFY2(!hasColour(image, noTextIn, textColour == knob ? QColor(250, 250, 250) : textColour),
             "state text drawn on the knob's side");
    // The track of this style is lower than the item, so the top edge midway along keeps the
    // transparent fill.
    if (style == O_OSwitchButton::ButtonStyle_CircleOut)
        QCOMPARE(qAlpha(image.pixel(70, 0)), 0);
}

void tst_SwitchButton::disabledTrackIsFaint()
{
    O_OSwitchButton sw;
    sw.setSize(QSizeF(140, 40));
    sw.setEnabled(false);
    const QImage image = paint(sw);
    // Only the track fades, to an alpha of 60; the knob keeps its full colour. The points are
    // those of the row for the circle inside, off.
    QCOMPARE(qAlpha(image.pixel(125, 20)), 60);
    QCOMPARE(QColor(image.pixel(20, 20)), knob);
}

void tst_SwitchButton::pressToggles()
{
    O_OSwitchButton sw;
    sw.setSize(QSizeF(140, 40));
    QSignalSpy changed(&sw, &O_OSwitchButton::checkedChanged);
    press(sw);
    QVERIFY(sw.getChecked());
    // The circle's end position is width less height, 140 - 40 = 100, reached at once without
    // animation.
    QCOMPARE(sw.knobOffset(), 100);
    press(sw);
    QVERIFY(!sw.getChecked());
    QCOMPARE(sw.knobOffset(), 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

void tst_SwitchButton::slideSteps()
{
    O_OSwitchButton sw;
    sw.setSize(QSizeF(140, 40));
    sw.setAnimation(true);
    press(sw);
    QVERIFY(sliding(sw));
    // The press only starts the slide; the knob moves with the first tick.
    QCOMPARE(sw.knobOffset(), 0);
    QList<int> offsets;
    for (int i = 0; i < 5; ++i) {
        tick(sw);
        offsets << sw.knobOffset();
    }
    // A step is a seventh of the width, 140 / 7 = 20, so five ticks cover the 100 px.
    QCOMPARE(offsets, QList<int>({20, 40, 60, 80, 100}));
    // The tick that reaches the end does not stop the timer; the next one finds nothing left to
    // move and does.
    QVERIFY(sliding(sw));
    tick(sw);
    QCOMPARE(sw.knobOffset(), 100);
    QVERIFY(!sliding(sw));

    // Turned back mid-slide, the knob returns from where it is.
    press(sw);
    tick(sw);
    tick(sw);
    press(sw);
    // Two ticks back from 100 give 60. The second press changes the direction but not the offset,
    // so the next tick goes up to 80.
    QCOMPARE(sw.knobOffset(), 60);
    tick(sw);
    QCOMPARE(sw.knobOffset(), 80);
}

// An item narrower than 7 px has no step: the knob jumps to its end instead
// of sliding for ever.
void tst_SwitchButton::narrowSlideJumpsToTheEnd()
{
    O_OSwitchButton sw;
    // 6 / 7 is 0 in whole numbers, so adding steps would never reach the end at 6 - 3 = 3. One
    // tick must both place the knob and stop the timer.
    sw.setSize(QSizeF(6, 3));
    sw.setAnimation(true);
    // The silent setter starts the slide too; what it leaves out is the signal.
    sw.setCheckedNoSignal(true);
    QVERIFY(sliding(sw));
    tick(sw);
    QCOMPARE(sw.knobOffset(), 3);
    QVERIFY(!sliding(sw));
}

void tst_SwitchButton::deferredSetCheckedSetsTheLastValue()
{
    {
        // Before any resize the change waits 10 ms, then signals.
        O_OSwitchButton sw;
        QSignalSpy changed(&sw, &O_OSwitchButton::checkedChanged);
        sw.setChecked(true);
        QVERIFY(!sw.getChecked());
        // The change comes from the event loop, which the polling keeps running.
        KTRY_COMPARE(changed.count(), 1);
        QVERIFY(sw.getChecked());
    }
    {
        // A second call before the first took effect wins.
        O_OSwitchButton sw;
        QSignalSpy changed(&sw, &O_OSwitchButton::checkedChanged);
        sw.setChecked(true);
        // The value asked for last equals the current state, so when the deferred call runs there
        // is nothing to change or signal.
        sw.setChecked(false);
        // Judged once the deferred call has been taken: a signal would come
        // from it.
        QVERIFY(sw.isCheckPending());
        KTRY_VERIFY(!sw.isCheckPending());
        QVERIFY(!sw.getChecked());
        QCOMPARE(changed.count(), 0);
    }
    {
        // With a step, the change is at once; the same value does nothing.
        O_OSwitchButton sw;
        // Sizing the item gives it a step of 20, and from then on setChecked no longer waits.
        sw.setSize(QSizeF(140, 40));
        QSignalSpy changed(&sw, &O_OSwitchButton::checkedChanged);
        sw.setChecked(true);
        QVERIFY(sw.getChecked());
        sw.setChecked(true);
        // Goes through the property as QML would; setProperty returns true only for a declared
        // property that took the value.
        QVERIFY(sw.setProperty("checked", false));
        QVERIFY(!sw.getChecked());
        // Three calls, two signals: the repeated true is dropped.
        QCOMPARE(changed.count(), 2);
    }
}

void tst_SwitchButton::reportOnlyMode()
{
    O_OSwitchButton sw;
    sw.setSize(QSizeF(140, 40));
    sw.setPressChangeNow(true);
    QSignalSpy pressed(&sw, &O_OSwitchButton::pressed);
    QSignalSpy changed(&sw, &O_OSwitchButton::checkedChanged);
    press(sw);
    sw.setChecked(true);
    // In this mode a press and a setChecked call do the same thing: they emit pressed and leave
    // the state alone.
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(pressed.at(0).at(0).toBool(), false);
    // The signal carries the current state, not the requested one: setChecked(true) still reports
    // false. The owner of the state decides and answers through setCheckedNoSignal.
    QCOMPARE(pressed.at(1).at(0).toBool(), false);
    QVERIFY(!sw.getChecked());
    sw.setCheckedNoSignal(true);
    QVERIFY(sw.getChecked());
    QCOMPARE(sw.knobOffset(), 100);
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(changed.count(), 0);
}

void tst_SwitchButton::resizeSnapsTheKnob()
{
    O_OSwitchButton sw;
    sw.setSize(QSizeF(140, 40));
    sw.setAnimation(true);
    press(sw);
    tick(sw);
    QCOMPARE(sw.knobOffset(), 20);
    sw.setWidth(200);
    // The resize comes mid-slide, with the knob at 20 on its way to 100. It goes straight to the
    // new end, 200 - 40 = 160.
    QCOMPARE(sw.knobOffset(), 160);
    sw.setButtonStyle(O_OSwitchButton::ButtonStyle_Rect);
    sw.setHeight(50);
    // A change of height alone also places the knob anew. The rectangle style's end is half the
    // width, 100, where a circle would stop at 200 - 50 = 150.
    QCOMPARE(sw.knobOffset(), 100);
}

// The application object made here is needed for the timers behind the deferred change.
QTEST_MAIN(tst_SwitchButton)
#include "tst_switchbutton.moc"
