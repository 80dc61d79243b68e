#pragma once

#include <QColor>
#include <QtGlobal>

#include <optional>

class QPainter;
class QRect;
class QString;

// What the painted sliders share (the single and range sliders, the scale
// line and the slide bar): sizes in tenths of the item height, the mapping
// between values and pixels along the track, and the drawing of the track,
// handles and value text.
namespace SliderPaint {

// The appearance the painted sliders share; the style numbers are the
// owning class's own enumeration.
struct Look {
    int borderWidth = 3; // ring around a circle handle, in pixels
    bool horizontal = true; // stored and reported only
    bool showText = true;
    QColor usedColor{24, 189, 155};
    QColor freeColor{70, 70, 70};
    QColor textColor{80, 80, 80};
    QColor rangeTextColor{200, 200, 200}; // stored and reported only
    QColor sliderColor{250, 250, 250};
    QColor borderColor{255, 107, 107};
    int sliderStyle = 0;
    int sliderBgPercent = 2; // track thickness in tenths of the height
    int sliderPercent = 3;   // handle size in tenths of the height
};

// n tenths of the height, truncated.
inline int tenths(int n, int height)
{
    return int(n / 10.0 * height);
}

// A circle handle's radius: n tenths of the height, kept inside the item.
int circleRadius(int n, int height);

// A value sits at (v - minValue) x step + offset pixels, so the minimum
// stands at the track's start whatever it is.
struct Track {
    int minValue;
    int maxValue;
    double step; // pixels per value unit
    double offset;

    int pixelOf(int value) const { return int((double(value) - minValue) * step + offset); }
    // The value under a pointer x, clamped into the range; nothing on an item
    // too small to have a scale.
    std::optional<int> valueAt(int x) const;
    // The same without clamping, for handles that refuse outside values.
    std::optional<qint64> rawValueAt(int x) const;
};

// Pixels per unit over a length, 0 when the range or the length is empty.
double stepOver(double length, int minValue, int maxValue);

int clamp(int value, int minValue, int maxValue);

// The whole track: a round-capped line of width t across the item's middle.
void drawTrack(QPainter& painter, int width, int height, int t, const QColor& color);
// The used part as a line from the track's start to x.
void drawUsedLine(QPainter& painter, int height, int t, int x, const QColor& color);
// The used part as a filled band from the item's left edge to x.
void fillUsed(QPainter& painter, int height, int t, int x, const QColor& color);
// A circle handle with a ring of the border width around it.
void drawRingHandle(QPainter& painter, const QRect& handle, int borderWidth, const QColor& border,
                    const QColor& fill);
// A bar handle: a round-capped line of width s at x.
void drawBarHandle(QPainter& painter, int x, int s, int height, const QColor& color);
// The value centred in a handle, in the application font at a pixel size of
// sizeWidth / 1.6; a size below 1 keeps the font's own size.
void drawValueText(QPainter& painter, const QRect& handle, int sizeWidth, const QString& text, const QColor& color);
}
