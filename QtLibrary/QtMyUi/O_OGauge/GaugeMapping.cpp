/*
 * Computes angles, values, texts and arc spans for the gauges without keeping state or painting. A
 * mouse press runs through pressAngle() and pressedValue(), and pressValue() joins the two and
 * clamps the result. Callers must pass a maximum that differs from the minimum to the functions
 * that divide by the range. The network scale is held in two matching tables of segments and a
 * list of ticks, which have to change together.
 */
#include "GaugeMapping.h"

#include <QPoint>

#include <algorithm>
#include <cmath>

namespace GaugeMapping {

double pressAngle(const QSize& size, const QPoint& p)
{
    // For a 200 by 200 widget the centre is (99, 99). A press at (149, 99) gives atan2(-50, 0),
    // which is -90, and the sign turns it into 90, to the right. A press exactly on the centre
    // counts as straight up.
    const int cx = (size.width() - 1) / 2;
    const int cy = (size.height() - 1) / 2;
    // atan2 gives the full circle; a one-argument arctangent would fold the
    // lower half onto the upper one.
    return -std::atan2(double(cx - p.x()), double(cy - p.y())) * 180 / M_PI;
}

std::optional<double> pressedValue(double minValue, double maxValue, double sweep, double angle)
{
    // Written as a negation so that a NaN sweep is refused as well.
    if (!(sweep > 0))
        return std::nullopt;
    // With 0..100 and a sweep of 240, an angle of 60 gives (60 + 120) * 100 / 240 = 75.
    return minValue + (angle + sweep / 2) * (maxValue - minValue) / sweep;
}

QVector<bool> miniLitDashes(double minValue, double maxValue, double value, int step, double sweep,
                            bool doublePercent)
{
    QVector<bool> lit;
    if (step <= 0)
        return lit;
    // Example: 0..100, value 25, 10 steps, sweep 240. The value lies at 60 degrees and the dashes
    // are 24 apart, so single mode lights dashes 0 to 2. Double mode lights 3 and 4, which lie
    // past the value, and the middle dash 5.
    const double valueAngle = sweep / (maxValue - minValue) * (value - minValue);
    const double mid = minValue + (maxValue - minValue) * 0.5;
    const int half = step / 2;
    double t = 0;
    for (int i = 0; i <= step; ++i) {
        bool on;
        if (!doublePercent) {
            on = t <= valueAngle && value != minValue;
        } else {
            on = i < half ? t >= valueAngle : t <= valueAngle;
            if (value == minValue && i < half)
                on = true;
            if (value <= mid && i == half)
                on = true;
            // Comes last because it overrides the tests above: at the exact middle no dash is lit.
            if (value == mid)
                on = false;
        }
        lit.append(on);
        t += sweep / step;
    }
    return lit;
}

double netRotateByValue(double v)
{
    // Straight segments that meet at their ends, so the needle does not jump between them: 128
    // gives 90 from either formula. A value of 192 gives 90 + 45 * 64 / 128 = 112.5.
    if (v <= 128)
        return 90 * v / 128;
    if (v <= 256)
        return 90 + 45 * (v - 128) / 128;
    if (v <= 512)
        return 135 + 45 * (v - 256) / 256;
    if (v <= 1024)
        return 180 + 30 * (v - 512) / 512;
    if (v <= 5120)
        return 210 + 23 * (v - 1024) / 4096;
    if (v <= 10240)
        return 233 + 22 * (v - 5120) / 5120;
    if (v <= 20480)
        return 255 + 15 * (v - 10240) / 10240;
    // Beyond the scale the needle rests at the start, as the instrument
    // always did; a raised maximum does not extend the scale.
    return 0;
}

double netValueByRotate(double r)
{
    // Inverts the segments of netRotateByValue(): 112.5 gives 128 + 22.5 * 128 / 45 = 192. Angles
    // above 270 stay at 20480.
    if (r <= 90)
        return r * 128 / 90;
    if (r <= 135)
        return 128 + (r - 90) * 128 / 45;
    if (r <= 180)
        return 256 + (r - 135) * 256 / 45;
    if (r <= 210)
        return 512 + (r - 180) * 512 / 30;
    if (r <= 233)
        return 1024 + (r - 210) * 4096 / 23;
    if (r <= 255)
        return 5120 + (r - 233) * 5120 / 22;
    if (r <= 270)
        return 10240 + (r - 255) * 10240 / 15;
    return 20480;
}

QVector<NetTick> netTicks()
{
    struct Run {
        double first;
        double step;
        int shortTicks;
    };
    // Each run is one long tick followed by its short ones, in rising order: 9 long and 28 short
    // make 37. The last run has no short ticks and just closes the scale.
    static const Run runs[] = {
        {0, 128.0 / 12, 5},      {64, 128.0 / 12, 5},      {128, 128.0 / 6, 5},
        {256, 256.0 / 6, 5},     {512, 128, 3},            {1024, 4096.0 / 3, 2},
        {5120, 5120.0 / 3, 2},   {10240, 5120, 1},         {20480, 0, 0},
    };
    QVector<NetTick> ticks;
    for (const Run& run : runs) {
        ticks.append({run.first, true});
        for (int i = 1; i <= run.shortTicks; ++i)
            ticks.append({run.first + i * run.step, false});
    }
    return ticks;
}

Readout netReadout(double target, double shown, int precision)
{
    // The target picks the unit, so a move towards 2048 reads 2.00 Mb/s at once, while below 1024
    // the number follows the shown value.
    if (target >= 1024)
        return {QStringLiteral("%1").arg(target / 1024, 0, 'f', 2), QStringLiteral("Mb/s")};
    return {QStringLiteral("%1").arg(shown, 0, 'f', precision), QStringLiteral("Kb/s")};
}

double netTimedStep(double angle, double sweep, int seconds, int interval)
{
    const int steps = interval > 0 ? seconds * 1000 / interval : 0;
    if (steps <= 0)
        return sweep;
    const double step = sweep / steps;
    // When less than a full step remains, the result is the sweep itself, so the run cannot
    // overshoot. For 2 seconds at 500 ms and a sweep of 270, there are 4 steps of 67.5.
    return angle <= sweep - step ? angle + step : sweep;
}

QString editText(double v)
{
    return QString::number(v, 'g', 6);
}

std::optional<int> editFontPixelSize(const QString& text, const QSize& field)
{
    static const float factors[] = {0.6f, 0.5f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f};
    const bool point = text.contains(QLatin1Char('.'));
    // The point is narrow and not counted, but costs a tenth of the size. "12.5" on a 100 by 100
    // field counts 3 characters: 65 * 0.4 * 0.9 = 23.4, so 23 pixels.
    const int n = text.size() - (point ? 1 : 0);
    if (n < 1 || n > 8)
        return std::nullopt;
    const float base = float(std::min(field.width(), field.height())) * 0.65f;
    float size = base * factors[n - 1];
    if (point)
        size *= 0.9f;
    return int(size);
}

int wheelNotches(int delta)
{
    return delta / 120;
}

QString speedReadout(double v, int precision)
{
    QString text = QStringLiteral("%1").arg(v, 0, 'f', precision);
    // The width includes sign and point: 3.5 with one decimal becomes "003.5".
    constexpr int width = 5;
    if (text.size() >= width)
        return text;
    // Zeros go between the sign and the digits: "-0005", never "000-5".
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    const QString padded = digits.rightJustified(width - (negative ? 1 : 0), QLatin1Char('0'));
    return negative ? QLatin1Char('-') + padded : padded;
}

Chord planeGroundChord(int rollValue)
{
    // The chord stays centred straight down. Roll 0 gives -2880 and 2880, the lower half; roll 50
    // gives x = 45, so -2160 and 1440, a quarter.
    const float x = rollValue * 90 / 100.0f;
    return {int(-(180 - x) * 16), int((180 - 2 * x) * 16)};
}
}

namespace GaugeMapping {
std::optional<double> pressValue(const QSize& size, const QPoint& p, double minValue, double maxValue,
                                 double sweep)
{
    const auto v = pressedValue(minValue, maxValue, sweep, pressAngle(size, p));
    if (!v)
        return std::nullopt;
    // A press in the gap below the scale lands outside the range and snaps to a bound: with 0..100
    // and a sweep of 240, the angle 170 gives about 121 and becomes 100.
    return *v < minValue ? minValue : std::min(*v, maxValue);
}
}

namespace GaugeMapping {
Chord weatherInnerArc(double minValue, double maxValue, int startAngle, int endAngle, double v)
{
    const double sweep = 360.0 - startAngle - endAngle;
    // Angular distance from the scale's start to the value 0. For -50..50 with both angles 45 the
    // sweep is 270 and this is 135, so the arc starts at 90 degrees, the top. A value of 25 then
    // spans -1080 sixteenths and -25 spans 1080.
    const double zero = (0 - minValue) / (maxValue - minValue) * sweep;
    const int start = int((270 - startAngle - zero) * 16);
    if (v >= 0)
        return {start, maxValue == 0 ? 0 : int(-(v / maxValue * (sweep - zero)) * 16)};
    return {start, minValue == 0 ? 0 : int(v / minValue * zero * 16)};
}
}
