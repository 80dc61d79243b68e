// The colour bar and the hue field of the colour panel: geometry, presses at
// the ends, corners and in between, value and percentage over a range, the
// marker text and the bar's static colour image.

#include "O_OColorPanelBar.h"
#include "O_OColorPanelHSB.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {
// Delivers the event straight to the item, so no window has to be shown. sendEvent runs the
// handler before it returns, which lets the tests compare results on the next line. The type
// defaults to a press; barPress passes a release as well.
void press(QQuickItem& item, const QPointF& at, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &event);
}
}

// Each test builds its own bar or field, so the tests hold no common state and can run in any
// order. The _data slots fill the table that Qt Test feeds row by row to the test of the same
// name.
class tst_ColorBarField : public QObject
{
    Q_OBJECT

private slots:
    void newBar();
    void barPress_data();
    void barPress();
    void valueAndPercent_data();
    void valueAndPercent();
    void emptyRangeAndTrack();
    void staticModeKeepsTheOldImage();
    void fieldCorners_data();
    void fieldCorners();
    void fieldCursorSize();
};

void tst_ColorBarField::newBar()
{
    O_OColorPanelBar bar;
    QCOMPARE(bar.getValue(), 360.0);
    QCOMPARE(bar.getPercent(), 100.0);
    QCOMPARE(bar.getColor(), QColor(255, 0, 0));
    bar.setSize(QSizeF(50, 200));
    QCOMPARE(bar.getPercentHeight(), 15);
    // The track is the height less the marker less 8 more: 200 - 15 - 8 = 177. The same sum gives
    // 0 for the 18 px bar with a 10 px marker in emptyRangeAndTrack.
    QCOMPARE(bar.trackLength(), 177);
    // One pixel stays free on every side: 50 - 2 = 48 wide and 200 - 2 = 198 high.
    QCOMPARE(bar.barRect(), QRect(1, 1, 48, 198));
    QCOMPARE(bar.markerText(), QString("100%"));
    bar.setShowValue(true);
    // 90 of 360 is 25 percent, so a marker still showing the percentage could not pass for the
    // value.
    bar.setValue(90);
    QCOMPARE(bar.markerText(), QString("90"));
}

void tst_ColorBarField::barPress_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QColor>("colour");
    // 50 x 200 from blue at the top to black: marker 15 px, track 177.
    QTest::newRow("above half a marker") << 3.0 << 360.0 << 100.0 << QColor(Qt::blue);
    QTest::newRow("top end") << 0.0 << 360.0 << 100.0 << QColor(Qt::blue);
    // The position counts from half a marker down, so 190 - 7 = 183 lies past the track of 177 and
    // is held at its end, which is value 0.
    QTest::newRow("below the track") << 190.0 << 0.0 << 0.0 << QColor(Qt::black);
    QTest::newRow("bottom end") << 199.0 << 0.0 << 0.0 << QColor(Qt::black);
    // 95.5 less half a marker (15 / 2 = 7 in whole pixels) is 88.5, rounded to 89 of 177. The top
    // stands for the maximum, so the value is 88 / 177 of 360, about 179. The invalid colour
    // selects the looser colour check in barPress.
    QTest::newRow("middle") << 7.0 + 88.5 << (1 - 89.0 / 177) * 360 << (1 - 89.0 / 177) * 100 << QColor();
}

void tst_ColorBarField::barPress()
{
    QFETCH(double, y);
    QFETCH(double, value);
    QFETCH(double, percent);
    QFETCH(QColor, colour);
    O_OColorPanelBar bar;
    bar.setStaticMode(false);
    // Static mode has to be off by now, or the bar would go on picking from the image of its first
    // colours, as staticModeKeepsTheOldImage shows.
    bar.setTopColor(Qt::blue);
    bar.setSize(QSizeF(50, 200));
    // The spies start after the set-up, so only signals caused by the mouse events are counted.
    QSignalSpy one(&bar, &O_OColorPanelBar::colorChanged);
    QSignalSpy all(&bar, &O_OColorPanelBar::colorChangedAll);
    press(bar, QPointF(25, y));
    QCOMPARE(bar.getValue(), value);
    QCOMPARE(bar.getPercent(), percent);
    if (colour.isValid()) {
        QCOMPARE(bar.getColor(), colour);
    } else {
        // In between: the gradient's colour at that level, half way dark.
        QVERIFY(bar.getColor().blue() > 90 && bar.getColor().blue() < 160);
        QCOMPARE(bar.getColor().red(), 0);
    }
    QCOMPARE(one.count(), 1);
    QCOMPARE(all.count(), 1);
    // The combined signal carries colour, value and percentage in that order, and they must agree
    // with the getters.
    QCOMPARE(all.at(0).at(0).value<QColor>(), bar.getColor());
    QCOMPARE(all.at(0).at(1).toDouble(), value);
    QCOMPARE(all.at(0).at(2).toDouble(), percent);
    // A release reports once more.
    press(bar, QPointF(25, y), QEvent::MouseButtonRelease);
    QCOMPARE(all.count(), 2);
}

void tst_ColorBarField::valueAndPercent_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("call");
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("percent");
    QTest::newRow("half way") << 0.0 << 360.0 << "value" << 180.0 << 180.0 << 50.0;
    QTest::newRow("above the maximum") << 0.0 << 360.0 << "value" << 400.0 << 360.0 << 100.0;
    // Unlike setValue, setPercent is not held to the range: 150 percent of 0 to 360 gives 0 + 1.5
    // * 360 = 540.
    QTest::newRow("percent beyond 100") << 0.0 << 360.0 << "percent" << 150.0 << 540.0 << 150.0;
    QTest::newRow("range 100-200 value") << 100.0 << 200.0 << "value" << 150.0 << 150.0 << 50.0;
    // The percentage counts from the minimum, not from zero: 100 + 0.25 * (200 - 100) = 125.
    QTest::newRow("range 100-200 percent") << 100.0 << 200.0 << "percent" << 25.0 << 125.0 << 25.0;
    // A value under the minimum is ignored and not raised to it: the bar keeps the 200 it was
    // given beforehand, not 100.
    QTest::newRow("below the minimum") << 100.0 << 200.0 << "value" << 50.0 << 200.0 << 100.0;
}

void tst_ColorBarField::valueAndPercent()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, call);
    QFETCH(double, argument);
    QFETCH(double, value);
    QFETCH(double, percent);
    O_OColorPanelBar bar;
    bar.setMaxValue(maximum);
    bar.setMinValue(minimum);
    // Gives every row a known start, so an argument that is refused shows up as the maximum.
    bar.setValue(maximum);
    if (call == "value")
        bar.setValue(argument);
    else
        bar.setPercent(argument);
    QCOMPARE(bar.getValue(), value);
    QCOMPARE(bar.getPercent(), percent);
}

void tst_ColorBarField::emptyRangeAndTrack()
{
    O_OColorPanelBar bar;
    bar.setMaxValue(200);  // the integer form as the double one
    QCOMPARE(bar.getMaxValue(), 200.0);
    // A new maximum leaves the value alone: it is still 360, and 360 of 200 is 180 percent.
    QCOMPARE(bar.getPercent(), 180.0);
    bar.setMinValue(200.0);
    // A minimum equal to the maximum is refused and the old one stays, which keeps the range from
    // becoming zero wide.
    QCOMPARE(bar.getMinValue(), 0.0);
    QVERIFY(std::isfinite(bar.getPercent()));

    // Marker and borders fill the whole height: no track to move along.
    bar.setAutoHeight(false);
    bar.setPercentHeight(10);
    bar.setSize(QSizeF(40, 18));
    QCOMPARE(bar.trackLength(), 0);
    bar.setPercent(40.0);
    // With a track of 0, dividing the position by its length would give infinity or NaN; the
    // checks below demand finite numbers.
    press(bar, QPointF(20, 5));
    QVERIFY(std::isfinite(bar.getPercent()));
    QVERIFY(std::isfinite(bar.getValue()));
}

void tst_ColorBarField::staticModeKeepsTheOldImage()
{
    O_OColorPanelBar bar;
    bar.setSize(QSizeF(50, 200));
    bar.setTopColor(Qt::green);
    press(bar, QPointF(25, 20));
    // The press lands 20 - 7 = 13 px down a track of 177, about 7 percent from the top, so nearly
    // the full top colour is expected: still the red of a new bar, not green.
    QVERIFY2(bar.getColor().red() > 150 && bar.getColor().green() == 0, "static bar picked from the new gradient");
    bar.setStaticMode(false);
    bar.setTopColor(Qt::blue);
    press(bar, QPointF(25, 20));
    QVERIFY2(bar.getColor().blue() > 150 && bar.getColor().red() == 0, "bar kept its old colours");
}

void tst_ColorBarField::fieldCorners_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("sat");
    QTest::newRow("top left") << QPointF(0, 0) << QPoint(10, 10) << 0.0 << 100.0;
    // A press outside the 200 x 120 field is held to the cursor's reach, which ends 10 px inside
    // each edge: x from 10 to 190, y from 10 to 110.
    QTest::newRow("bottom right") << QPointF(300, 200) << QPoint(190, 110) << 360.0 << 0.0;
    // Hue is (100 - 10) / 180 * 360 = 180. Saturation falls from top to bottom: 1 - (60 - 10) /
    // 100 = 50 percent.
    QTest::newRow("centre") << QPointF(100, 60) << QPoint(100, 60) << 180.0 << 50.0;
}

void tst_ColorBarField::fieldCorners()
{
    QFETCH(QPointF, at);
    QFETCH(QPoint, cursor);
    QFETCH(double, hue);
    QFETCH(double, sat);
    O_OColorPanelHSB field;
    field.setSize(QSizeF(200, 120));
    QSignalSpy all(&field, &O_OColorPanelHSB::colorChangedAll);
    press(field, at);
    QCOMPARE(field.cursorPosition(), cursor);
    // The reported hue spans the 180 px the cursor can reach, while the picked colour's hue below
    // spans the full width of 200. At the top left they are therefore 0 and 10 / 200 = 0.05.
    QCOMPARE(field.getHue(), hue);
    QCOMPARE(field.getSat(), sat);
    QCOMPARE(all.count(), 1);
    QCOMPARE(all.at(0).at(0).value<QColor>(), field.getColor());
    QCOMPARE(field.getColor().alpha(), 255);
    // Hue runs across: the colour's own hue follows the column.
    QVERIFY(qAbs(field.getColor().hslHueF() - double(cursor.x()) / 200) < 0.01);
}

void tst_ColorBarField::fieldCursorSize()
{
    O_OColorPanelHSB field;
    QCOMPARE(field.cursorPixelSize(), 55);
    field.setPercent(0);
    QCOMPARE(field.cursorPixelSize(), 20);
    field.setSize(QSizeF(200, 120));
    press(field, QPointF(50, 50));
    // Showing a colour does not move the cursor; it stays where the user last pressed. The window
    // test gridPick relies on the same rule.
    field.setColor(Qt::blue);
    QCOMPARE(field.cursorPosition(), QPoint(50, 50));
}

// Supplies main() and runs the private slots. The moc file is included after it because a class
// with Q_OBJECT is defined in this .cpp, not in a header.
QTEST_MAIN(tst_ColorBarField)
#include "tst_colorbarfield.moc"
