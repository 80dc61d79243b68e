// The clock gauge at chosen instants (hands, the spring of the second hand,
// the style menu, the tick interval), the clock-setting texts as the
// recording setter receives them, and the watch gauge's texts. No test
// changes the computer's clock: the setter is a recording one throughout.

#include "GaugeClock.h"
#include "GaugePicture.h"
#include "GaugeWatch.h"
#include "SystemClock.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QRegularExpression>

#include <cmath>

namespace {
// Stands in for the real clock setter: a call just appends its text to the caller's list. The list
// is borrowed, so it must outlive this object, whose ownership goes to SystemClock.
class RecordingSetter : public SystemClock::Setter
{
public:
    explicit RecordingSetter(QStringList* out)
        : m_out(out)
    {
    }
    void setTime(const QString& dateTime) override { m_out->append(dateTime); }

private:
    QStringList* m_out;
};

const QColor hourColor(200, 0, 0);
const QColor minuteColor(0, 200, 0);
const QColor secondColor(0, 0, 200);

struct Hands {
    double hour = -1;
    double minute = -1;
    double second = -1;
};

// Each hand's rotation clockwise from 12 o'clock, read from the tip of its
// polygon; -1 where no hand is drawn.
Hands handsOf(GaugeClock& clock)
{
    const auto recorded = recordWidget(clock);
    const GaugeRecorder& recorder = *recorded;
    Hands hands;
    // turnOf counts from straight down, a clock from 12 o'clock, so half a turn is added and the
    // sum folded into one circle: a tip at turn 3 reads 183, one at turn 270 gives 450 and reads
    // 90.
    const auto rotation = [](const QPointF& tip) {
        return std::fmod(GaugeRecorder::turnOf(QPointF(100, 100), tip) + 180, 360.0);
    };
    // The colour tells the hands apart. The hour and minute hands end in two points, 2 and 3, so
    // their direction is taken midway; the second hand ends in point 2 alone. This relies on the
    // order in which the clock lists its corners.
    for (const auto& shape : recorder.polygons) {
        if (shape.color == hourColor)
            hands.hour = rotation((shape.points.at(2) + shape.points.at(3)) / 2);
        else if (shape.color == minuteColor)
            hands.minute = rotation((shape.points.at(2) + shape.points.at(3)) / 2);
        else if (shape.color == secondColor)
            hands.second = rotation(shape.points.at(2));
    }
    return hands;
}

// Finds the timer by its interval, which is 1000 or 100 ms in these tests, while 30 ms marks the
// spring's timer. The clock keeps ownership; null means that no such child exists.
QTimer* clockTimer(GaugeClock& clock)
{
    for (QTimer* timer : clock.findChildren<QTimer*>())
        if (timer->interval() != 30)
            return timer;
    return nullptr;
}

QTimer* springTimer(GaugeClock& clock)
{
    for (QTimer* timer : clock.findChildren<QTimer*>())
        if (timer->interval() == 30)
            return timer;
    return nullptr;
}

// Runs a slot by name at once, as the gauge's timer would, so no test waits for a real tick.
// invokeMethod gives false for an unknown name. A failing QVERIFY leaves just this helper; the
// calling test goes on, though it counts as failed.
void tick(QObject* gauge, const char* slot)
{
    QVERIFY(QMetaObject::invokeMethod(gauge, slot, Qt::DirectConnection));
}
}

class tst_GaugeClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void handAngles_data();
    void handAngles();
    void handsOnThePicture();
    void springBack();
    void styleMenuCycles();
    void intervalFollowsStyle_data();
    void intervalFollowsStyle();
    void setterReceivesCheckedText_data();
    void setterReceivesCheckedText();
    void watchTexts();

private:
    QDateTime m_now;
    QStringList m_set;
};

void tst_GaugeClock::initTestCase()
{
    SystemClock::installSetter(std::make_unique<RecordingSetter>(&m_set));
    // The lambda reads m_now at each call, so assigning to the member moves the time for clocks
    // already built.
    SystemClock::setSource([this] { return m_now; });
}

void tst_GaugeClock::cleanupTestCase()
{
    SystemClock::setSource({});
}

// Qt Test runs this before every test function and data row, so a time changed or a text recorded
// in one row cannot reach the next.
void tst_GaugeClock::init()
{
    m_now = QDateTime(QDate(2024, 5, 17), QTime(10, 8, 30, 500));
    m_set.clear();
}

void tst_GaugeClock::handAngles_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    QTest::addColumn<double>("second");

    // The hour hand stands at 10 x 30 + 8 x 0.5 = 304 degrees, the seconds left out; the minute
    // hand at 8 x 6 + 30 x 0.1 = 51, the seconds counted; the second hand at 30.5 x 6 = 183, the
    // half second counted.
    const QTime tenPast(10, 8, 30, 500);
    QTest::newRow("normal") << tenPast << int(GaugeClock::SecondStyle_Normal) << 304.0 << 51.0 << 183.0;
    QTest::newRow("continue") << tenPast << int(GaugeClock::SecondStyle_Continue) << 304.0 << 51.0 << 183.0;
    QTest::newRow("spring, 5 degrees on") << tenPast << int(GaugeClock::SecondStyle_Spring) << 304.0 << 51.0
                                          << 188.0;
    QTest::newRow("hidden second hand") << tenPast << int(GaugeClock::SecondStyle_Hide) << 304.0 << 51.0 << -1.0;
    // 450 degrees shows as 3 o'clock.
    QTest::newRow("15:00") << QTime(15, 0) << int(GaugeClock::SecondStyle_Normal) << 90.0 << 0.0 << 0.0;
}

void tst_GaugeClock::handAngles()
{
    QFETCH(QTime, time);
    QFETCH(int, style);
    QFETCH(double, hour);
    QFETCH(double, minute);
    QFETCH(double, second);

    m_now.setTime(time);
    GaugeClock clock;
    clock.setPointerHourColor(hourColor);
    clock.setPointerMinColor(minuteColor);
    clock.setPointerSecColor(secondColor);
    clock.setSecondStyle(GaugeClock::SecondStyle(style));
    // The style must be set before this tick, because in the spring style the tick adds the 5
    // degrees of overshoot.
    tick(&clock, "updateTime");
    const Hands hands = handsOf(clock);
    // The tolerance is small enough to notice the 0.25 degrees that 30 seconds would add to the
    // hour hand.
    QVERIFY2(std::abs(hands.hour - hour) < 0.01, qPrintable(QString::number(hands.hour)));
    QVERIFY2(std::abs(hands.minute - minute) < 0.01, qPrintable(QString::number(hands.minute)));
    QVERIFY2(second < 0 ? hands.second < 0 : std::abs(hands.second - second) < 0.01,
             qPrintable(QString::number(hands.second)));
}

void tst_GaugeClock::handsOnThePicture()
{
    GaugeClock clock;
    clock.setPointerHourColor(hourColor);
    clock.setPointerMinColor(minuteColor);
    clock.setPointerSecColor(secondColor);
    // No tick is needed here: a new clock already shows m_now. At 400 x 400 the 200-unit picture
    // doubles, hence the centre of 200 and the factor 2 in the lambda below.
    const QImage image = paintWidget(clock, QSize(400, 400), Qt::transparent);
    // Along each hand, half-way out, its colour; on the dial beside it, not.
    // Hands turn from 12 o'clock, half a turn from straight down.
    const auto along = [&](double degrees, double r) {
        return image.pixelColor(radial(QPointF(200, 200), 2, r, degrees + 180));
    };
    QCOMPARE(along(304, 25), hourColor);
    QCOMPARE(along(51, 35), minuteColor);
    QCOMPARE(along(183, 30), secondColor);
    QCOMPARE(along(270, 30), clock.getBackground());
}

void tst_GaugeClock::springBack()
{
    GaugeClock clock;
    clock.setPointerSecColor(secondColor);
    clock.setSecondStyle(GaugeClock::SecondStyle_Spring);
    QTimer* spring = springTimer(clock);
    QVERIFY(spring);
    QVERIFY(!spring->isActive());
    tick(&clock, "updateTime");
    QVERIFY(spring->isActive());
    QCOMPARE(spring->interval(), 30);
    QVERIFY(std::abs(handsOf(clock).second - 188) < 0.01);
    // The clock moves on, but the spring returns to the time of the tick.
    m_now = m_now.addSecs(10);
    // Ten seconds are 60 degrees, so a slot that read the clock again would leave the hand at 243.
    // It must go to 183, the ticked time without the overshoot, and stop its own timer.
    tick(&clock, "updateSpring");
    QVERIFY(std::abs(handsOf(clock).second - 183) < 0.01);
    QVERIFY(!spring->isActive());
}

// The menu entry names the style that the next trigger will set, not the current one, so its text
// runs one step ahead of the style.
void tst_GaugeClock::styleMenuCycles()
{
    GaugeClock clock;
    QCOMPARE(clock.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(clock.actions().size(), 1);
    QAction* action = clock.actions().first();
    // Row i holds the style and the text after i triggers. Row 0 is the fresh clock, and the last
    // row equals it because the fourth trigger closes the cycle.
    const QVector<QPair<GaugeClock::SecondStyle, QString>> steps = {
        {GaugeClock::SecondStyle_Normal, QStringLiteral("弹簧效果")},
        {GaugeClock::SecondStyle_Spring, QStringLiteral("连续效果")},
        {GaugeClock::SecondStyle_Continue, QStringLiteral("隐藏效果")},
        {GaugeClock::SecondStyle_Hide, QStringLiteral("普通效果")},
        {GaugeClock::SecondStyle_Normal, QStringLiteral("弹簧效果")},
    };
    for (int i = 0; i < steps.size(); ++i) {
        if (i > 0)
            action->trigger();
        QCOMPARE(clock.getSecondStyle(), steps[i].first);
        QCOMPARE(action->text(), steps[i].second);
    }
    // An entry text the clock does not know changes nothing.
    action->setText(QStringLiteral("other"));
    action->trigger();
    QCOMPARE(clock.getSecondStyle(), GaugeClock::SecondStyle_Normal);
}

void tst_GaugeClock::intervalFollowsStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("interval");
    QTest::newRow("normal") << int(GaugeClock::SecondStyle_Normal) << 1000;
    QTest::newRow("spring") << int(GaugeClock::SecondStyle_Spring) << 1000;
    QTest::newRow("continue") << int(GaugeClock::SecondStyle_Continue) << 100;
    QTest::newRow("hide") << int(GaugeClock::SecondStyle_Hide) << 1000;
}

void tst_GaugeClock::intervalFollowsStyle()
{
    QFETCH(int, style);
    QFETCH(int, interval);
    GaugeClock clock;
    QTimer* timer = clockTimer(clock);
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // A detour through the 100 ms style: without it, the rows that expect 1000 would pass even if
    // setSecondStyle never touched the timer.
    clock.setSecondStyle(GaugeClock::SecondStyle_Continue);
    clock.setSecondStyle(GaugeClock::SecondStyle(style));
    QCOMPARE(timer->interval(), interval);
    QVERIFY(timer->isActive());
}

void tst_GaugeClock::setterReceivesCheckedText_data()
{
    // The texts are year, month, day, hour, minute and second. A null result stands for a refusal,
    // so those rows use QString() and not an empty literal, which would not be null.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("handed");

    QTest::newRow("date and time") << QStringList{"2024", "05", "17", "08", "30", "00"}
                                   << QStringLiteral("2024-05-17 08:30:00");
    QTest::newRow("single digits") << QStringList{"2024", "5", "7", "8", "3", "9"}
                                   << QStringLiteral("2024-05-07 08:03:09");
    QTest::newRow("leap day") << QStringList{"2024", "2", "29", "23", "59", "59"}
                              << QStringLiteral("2024-02-29 23:59:59");
    // Refused: nothing reaches the setter.
    QTest::newRow("a second command after a line break")
        << QStringList{"2024", "05", "17", "08", "30", "00\nreboot"} << QString();
    QTest::newRow("text with a space") << QStringList{"2024", "05", "17", "08 ", "30", "00"} << QString();
    // QString::toInt would accept this sign, and the space in the row above, so a successful
    // conversion is not check enough: these rows demand bare digits.
    QTest::newRow("sign") << QStringList{"2024", "+5", "17", "08", "30", "00"} << QString();
    QTest::newRow("negative") << QStringList{"2024", "05", "17", "-1", "30", "00"} << QString();
    QTest::newRow("empty") << QStringList{"", "05", "17", "08", "30", "00"} << QString();
    QTest::newRow("not a number") << QStringList{"year", "05", "17", "08", "30", "00"} << QString();
    QTest::newRow("decimal") << QStringList{"2024", "05", "17", "08", "30", "0.5"} << QString();
    QTest::newRow("month 13") << QStringList{"2024", "13", "17", "08", "30", "00"} << QString();
    QTest::newRow("no leap day") << QStringList{"2023", "02", "29", "08", "30", "00"} << QString();
    QTest::newRow("hour 24") << QStringList{"2024", "05", "17", "24", "00", "00"} << QString();
    QTest::newRow("minute 60") << QStringList{"2024", "05", "17", "08", "60", "00"} << QString();
}

void tst_GaugeClock::setterReceivesCheckedText()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, handed);
    GaugeClock clock;
    // This must come before the call. Qt Test then swallows the message, and fails the row if it
    // does not arrive.
    if (handed.isNull())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("refused to set the clock")));
    const QTime before = QTime::currentTime();
    clock.setSystemDateTime(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
    QCOMPARE(m_set, handed.isNull() ? QStringList{} : QStringList{handed});
    // It hands over and returns: no waiting on a command.
    QVERIFY(before.msecsTo(QTime::currentTime()) < 1000);
}

void tst_GaugeClock::watchTexts()
{
    GaugeWatch watch;
    QSignalSpy spy(&watch, &GaugeWatch::valueChanged);
    // The signal carries an int cut off from 75.6, not rounded to 76.
    watch.setValue(75.6);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), QVariant(75));
    watch.setPrecision(4);
    QCOMPARE(watch.getPrecision(), 0);
    watch.setPrecision(1);

    const auto recorded = recordWidget(watch);
    const GaugeRecorder& recorder = *recorded;
    // The scale numbers are told from the title and the value by having no pixel size. From 0 to
    // 100 in steps of 10 there are 11.
    QStringList numbers;
    for (const auto& text : recorder.texts)
        if (text.pixelSize <= 0)
            numbers << text.text;
    QCOMPARE(numbers.size(), 11);
    QCOMPARE(numbers.first(), QStringLiteral("0.0"));
    QCOMPARE(numbers.last(), QStringLiteral("100.0"));
    QCOMPARE(recorder.textAt(15), QStringLiteral("时速表"));
    QCOMPARE(recorder.textAt(18), QStringLiteral("75.6 km/h"));
    // Title above the centre, value below it.
    for (const auto& text : recorder.texts) {
        if (text.pixelSize == 15)
            QCOMPARE(text.at.y(), 70.0);
        if (text.pixelSize == 18)
            QCOMPARE(text.at.y(), 142.0);
    }
    // 101 ticks over 240 degrees; the needle at 75.6 of the way.
    QCOMPARE(recorder.lines.size(), 101);
    // turnOf measures from straight down. The scale starts at 60 degrees and 75.6 of 100 adds
    // 0.756 x 240 = 181.44, so the needle stands at 241.44.
    for (const auto& shape : recorder.polygons)
        if (shape.color == watch.getPointerColor())
            QVERIFY(std::abs(GaugeRecorder::turnOf(QPointF(100, 100), shape.points.at(2)) - (60 + 0.756 * 240))
                    < 0.5);
}

QTEST_MAIN(tst_GaugeClock)
#include "tst_gaugeclock.moc"
