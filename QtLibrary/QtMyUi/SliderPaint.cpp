/*
 * Holds the geometry and painting that the sliders share. A scale from stepOver() goes into a
 * Track, which turns pointer positions back into values; the drawing functions take sizes and
 * colours already worked out by the caller. The functions keep no state of their own, and those
 * that paint save and restore the painter, so pen, brush and font changes do not leak into the
 * next drawing step.
 */
#include "SliderPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SliderPaint {

// The radius stops one pixel short of half the height. With height 40, n = 2 gives 8, while n = 5
// gives 20, which reaches the half and becomes 19.
int circleRadius(int n, int height)
{
    const int r = tenths(n, height);
    return r >= height / 2 ? height / 2 - 1 : r;
}

double stepOver(double length, int minValue, int maxValue)
{
    // Both ends become double before the subtraction, since the distance between two extreme ints
    // can overflow int. A length of 200 over 0 to 100 gives a step of 2; the 0 for an empty range
    // or length is what rawValueAt() tests for.
    const double range = double(maxValue) - double(minValue);
    return range > 0 && length > 0 ? length / range : 0;
}

std::optional<qint64> Track::rawValueAt(int x) const
{
    // A tiny item has no scale: a drag would divide by zero.
    if (!(step > 0))
        return std::nullopt;
    // Truncation goes towards zero. With step 2, offset 10 and minValue 5, x = 35 gives 12.5, then
    // 12, so 17; x = 9 gives -0.5, which still yields 5. The 64-bit sum leaves room for positions
    // far outside the track.
    return qint64(std::trunc((x - offset) / step)) + minValue;
}

std::optional<int> Track::valueAt(int x) const
{
    const auto raw = rawValueAt(x);
    if (!raw)
        return std::nullopt;
    // Clamped while still 64 bits wide, so narrowing to int cannot change the result. std::clamp
    // needs minValue not to exceed maxValue.
    return int(std::clamp<qint64>(*raw, minValue, maxValue));
}

// Unlike std::clamp, this stays defined when the bounds are reversed: the lower bound is tested
// first, then the upper one applies.
int clamp(int value, int minValue, int maxValue)
{
    return value < minValue ? minValue : std::min(value, maxValue);
}

namespace {
QPen roundPen(const QColor& color, int width)
{
    QPen pen(color, width);
    // A round cap adds half the pen width beyond each end point, which is why the lines drawn with
    // this pen start and stop short of their limits.
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}
}

void drawTrack(QPainter& painter, int width, int height, int t, const QColor& color)
{
    painter.save();
    painter.setPen(roundPen(color, t));
    // With width 200 and t = 8 the line runs from 5 to 195, and its 4-pixel caps reach 1 and 199,
    // inside the item.
    painter.drawLine(t / 2 + 1, height / 2, width - t / 2 - 1, height / 2);
    painter.restore();
}

void drawUsedLine(QPainter& painter, int height, int t, int x, const QColor& color)
{
    painter.save();
    painter.setPen(roundPen(color, t));
    // The end is pulled back for the cap: with t = 8 and x = 100 the line stops at 95 and the cap
    // reaches 99.
    painter.drawLine(t / 2 + 1, height / 2, x - t / 2 - 1, height / 2);
    painter.restore();
}

void fillUsed(QPainter& painter, int height, int t, int x, const QColor& color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Halving the leftover height centres the band: height 40 and t = 8 put its top at 16.
    painter.drawRect(0, (height - t) / 2, x, t);
    painter.restore();
}

void drawRingHandle(QPainter& painter, const QRect& handle, int borderWidth, const QColor& border,
                    const QColor& fill)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(border);
    // The ring is a full disc, larger by the border width on each side, with the fill painted over
    // its middle. The order matters, and a translucent fill lets the border colour through.
    painter.drawEllipse(handle.adjusted(-borderWidth, -borderWidth, borderWidth, borderWidth));
    painter.setBrush(fill);
    painter.drawEllipse(handle);
    painter.restore();
}

void drawBarHandle(QPainter& painter, int x, int s, int height, const QColor& color)
{
    painter.save();
    painter.setPen(roundPen(color, s));
    // With height 40 and s = 8 the line runs from 8 to 32, and the caps extend it to 4 and 36.
    painter.drawLine(x, s, x, height - s);
    painter.restore();
}

void drawValueText(QPainter& painter, const QRect& handle, int sizeWidth, const QString& text, const QColor& color)
{
    painter.save();
    QFont font;
    // Truncated, so a sizeWidth of 20 gives 12.5 and then 12. QFont refuses a pixel size of zero
    // or less, hence the test that follows.
    const int pixelSize = int(sizeWidth / 1.6);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(handle, Qt::AlignCenter, text);
    painter.restore();
}
}
