#pragma once

#include <QSize>
#include <QString>
#include <QVector>

#include <optional>

class QPoint;

// Pure mappings of the gauges that the user sets with the mouse, the
// keyboard or the wheel, and of the gauges whose scale is not linear. They
// depend only on their arguments, so each is tested on its own and the
// widgets only feed them.
namespace GaugeMapping {

// Direction of p seen from the centre ((width - 1) / 2, (height - 1) / 2) in
// whole pixels, in degrees clockwise from straight up: 90 to the right,
// -180 (included) straight down.
double pressAngle(const QSize& size, const QPoint& p);

// The value a press at angle a selects on a scale of the given sweep centred
// on the top: the middle of the range straight up. Not clamped. No value
// while the sweep is 0 or less (start and end angles cover the whole circle).
std::optional<double> pressedValue(double minValue, double maxValue, double sweep, double angle);

// Which of the mini knob's step + 1 dashes are lit, in the single mode from
// the scale's start to the value, in the double-percent mode between the
// value and the middle of the scale.
QVector<bool> miniLitDashes(double minValue, double maxValue, double value, int step, double sweep,
                            bool doublePercent);

// The network gauge's fixed speed scale (kilobits per second): the angle
// from the scale's start for a value, and back.
double netRotateByValue(double v);
double netValueByRotate(double r);
// The values of its 37 ticks, 7.5 degrees apart, and whether each is long.
struct NetTick {
    double value;
    bool major;
};
QVector<NetTick> netTicks();
// The readout: megabits with 2 decimals from 1024 on (read from the
// target), else the shown value in kilobits with the gauge's precision.
struct Readout {
    QString number;
    QString unit;
};
Readout netReadout(double target, double shown, int precision);

// Steps of a timed run of the network gauge: the timed angle grows by
// sweep / N with N = seconds x 1000 / interval (whole steps) until it
// reaches the sweep.
double netTimedStep(double angle, double sweep, int seconds, int interval);

// Pixel size of the editable gauge's number for the value's text on a field
// of the given size; none beyond 8 counted characters (the font stays).
std::optional<int> editFontPixelSize(const QString& text, const QSize& field);
// The general format with 6 significant digits the editable gauge writes.
QString editText(double v);
// Whole notches of a wheel delta (120 a notch), truncated toward zero.
int wheelNotches(int delta);

// The speed gauge's number display text: fixed notation, padded with zeros
// on the left to 5 characters; a minus sign stays in front of the zeros.
QString speedReadout(double v, int precision);

// The attitude gauge's ground chord for a roll of -100..100: start angle and
// span in sixteenths of a degree.
struct Chord {
    int start;
    int span;
};
Chord planeGroundChord(int rollValue);
}

namespace GaugeMapping {
// The knobs' press rule in one call: the value a press at p on a widget of
// the given size selects, clamped into the range; none while the sweep is 0
// or less.
std::optional<double> pressValue(const QSize& size, const QPoint& p, double minValue, double maxValue,
                                 double sweep);
}

namespace GaugeMapping {
// The weather gauge's inner arc in the painter's sixteenths: it starts at
// the zero point of the scale and runs clockwise (a negative span) towards
// the end for values of 0 and more, counter-clockwise towards the start
// below 0. No arc where the share would divide by a bound of 0.
Chord weatherInnerArc(double minValue, double maxValue, int startAngle, int endAngle, double v);
}
