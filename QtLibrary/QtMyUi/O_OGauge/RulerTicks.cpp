#include "RulerTicks.h"

#include "GaugePaint.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace RulerTicks {

Kind kindOf(qint64 value, int longStep)
{
    if (longStep < minStep || value % longStep == 0)
        return Long;
    const int half = longStep / 2;
    return half > 0 && value % half == 0 ? Middle : Short;
}

qint64 stride(double range, int shortStep, double length)
{
    if (shortStep < minStep || !(length >= 1) || !(range > 0) || !std::isfinite(range))
        return 0;
    const double steps = range / shortStep;
    if (steps <= length)
        return 1;
    // Stride in 1, 2, 5 times a power of ten, so the ticks kept still fall
    // on the long and middle ticks of ordinary steps. Found in floating
    // point: a range of 10^22 short steps would overflow any integer count.
    const double needed = std::ceil(steps / length);
    double decade = std::pow(10.0, std::floor(std::log10(needed)));
    for (int k = 0; k < 3; ++k, decade *= 10) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const double every = mantissa * decade;
            if (every >= needed)
                return every <= double(maxTickValue) ? qint64(every) : 0;
        }
    }
    return 0;
}

void walk(const Scale& scale, const std::function<void(qint64, double)>& tick)
{
    const double range = std::abs(scale.to - scale.from);
    const qint64 every = stride(range, scale.shortStep, scale.length);
    // Past the bound a tick's value has no whole number to name it.
    if (every == 0 || double(every) * scale.shortStep > double(maxTickValue))
        return;
    const double first = std::trunc(scale.from);
    if (!(std::abs(first) <= double(maxTickValue)))
        return;
    const bool down = scale.to < scale.from;
    const qint64 step = every * scale.shortStep;
    const double move = scale.length / range * double(step);
    double position = scale.start;
    // Tick values are whole numbers: the first is the start bound truncated.
    // The stride keeps them to one per pixel; the bound keeps i + step from
    // overflowing.
    for (qint64 i = qint64(first); down ? double(i) >= scale.to : double(i) <= scale.to;
         i += down ? -step : step) {
        if (i > maxTickValue || i < -maxTickValue)
            break;
        tick(i, position);
        position += move;
    }
}

int pixel(double coordinate)
{
    constexpr double bound = 1 << 20;
    return std::isnan(coordinate) ? 0 : int(std::clamp(coordinate, -bound, bound));
}

QString number(qint64 value, int precision)
{
    return GaugePaint::fixed(double(value), precision);
}
}

#include <QLinearGradient>
#include <QPainter>

namespace RulerTicks {
void gradientBackground(QPainter& painter, int width, int height, const QColor& start, const QColor& end)
{
    painter.save();
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(0, 0, width, height);
    painter.restore();
}
}

namespace RulerTicks {
void horizontalRuler(QPainter& painter, const QFontMetrics& metrics, const Band& band)
{
    painter.drawLine(QPointF(band.start, band.y0), QPointF(band.start + band.length, band.y0));
    const int h = metrics.height();
    walk({band.minValue, band.maxValue, band.shortStep, band.start, band.length}, [&](qint64 i, double x) {
        const Kind kind = kindOf(i, band.longStep);
        const int length = kind == Long ? 15 : kind == Middle ? 10 : 6;
        painter.drawLine(QPointF(x, band.y0), QPointF(x, band.y0 + band.down * length));
        const bool atEnd = double(i) == band.minValue || double(i) == band.maxValue;
        if (kind != Long || (atEnd && !band.endNumbers))
            return;
        const QString text = number(i, band.precision);
        const double baseline = band.down > 0 ? band.y0 + 15 + h : band.y0 - h * 0.5 - 15;
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) * 0.5, baseline), text);
    });
}
}
