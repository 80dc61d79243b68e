#pragma once

#include <QtGlobal>

#include <functional>

class QPainter;
class QString;

// The tick rules the straight rulers share (bar, line, progress, double,
// slider and thermometer): step bounds, tick kinds and the walk along a
// scale from one bound to the other. The scale ruler and the level meter
// bound their arcs' ticks with the same stride.
namespace RulerTicks {

// A step below 1 would never end the walk (short step) or divide by zero
// when a tick's kind is found (long step): such steps are refused.
constexpr int minStep = 1;

inline bool acceptsLongStep(int longStep, int shortStep)
{
    return longStep >= minStep && longStep >= shortStep;
}

inline bool acceptsShortStep(int shortStep, int longStep)
{
    return shortStep >= minStep && shortStep <= longStep;
}

enum Kind { Long, Middle, Short };

// Long on multiples of the long step, middle on multiples of its half,
// short otherwise.
Kind kindOf(qint64 value, int longStep);

struct Scale {
    double from;   // the bound the walk starts at (its value truncated)
    double to;     // the bound it must not pass
    int shortStep; // value units between two ticks
    double start;  // pixel position of the first tick
    double length; // pixel length of the scale; positions grow from start
};

// Tick values are whole numbers up to 2^53 either way, where a double still
// holds every whole number: no tick is drawn past it, and no stride is
// longer.
constexpr qint64 maxTickValue = qint64(1) << 53;

// Calls tick(value, position) for every tick from `from` towards `to`. A
// scale gets at most one tick per pixel of its length: when the range holds
// more ticks, the walk strides over whole short steps (1, 2 or 5 times a
// power of ten of them), so a wide range with a small step cannot stall the
// paint. Nothing is walked on a scale without length or range, nor on one
// whose stride or first tick passes maxTickValue.
void walk(const Scale& scale, const std::function<void(qint64 value, double position)>& tick);

// How many short steps one drawn tick covers on that scale (1 when no
// capping is needed, 0 when nothing is drawn: no length, no finite range, or
// a stride past maxTickValue).
qint64 stride(double range, int shortStep, double length);

// A painted coordinate as a whole pixel, held within a million pixels of the
// origin: a value far off the scale converts to no int at all.
int pixel(double coordinate);

// The text of a tick's number: "%1" in fixed notation with the given
// decimals.
QString number(qint64 value, int precision);
}

class QColor;
namespace RulerTicks {
// The rulers' background: a vertical gradient from start at the top to end
// at the bottom over the integer rectangle (0, 0, width, height).
void gradientBackground(QPainter& painter, int width, int height, const QColor& start, const QColor& end);
}

class QFontMetrics;
namespace RulerTicks {
// A horizontal ruler on the line y = y0 from x = start to start + length:
// ticks of 15, 10 and 6 pixels and numbers under long ticks, hanging down
// (down = +1) or standing up (down = -1). The numbers of ticks on the range's
// ends are left out unless endNumbers is set. Pen and font are the
// painter's.
struct Band {
    double minValue;
    double maxValue;
    int shortStep;
    int longStep;
    int precision;
    double start;
    double length;
    double y0;
    int down;
    bool endNumbers;
};
void horizontalRuler(QPainter& painter, const QFontMetrics& metrics, const Band& band);
}
