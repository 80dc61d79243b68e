#pragma once

// A paint device that records what a gauge draws instead of rasterising it:
// texts with their device position, pen colour and pixel size, and polygons
// and lines mapped to device coordinates with their brush or pen colour.
// Tests read drawn values and directions from it where a pixel would be
// ambiguous (which of several texts, which way a needle points).

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTextItem>
#include <QVector>

#include <cmath>

class GaugeRecorder : public QPaintDevice
{
public:
    struct Text {
        QString text;
        QPointF at;
        int pixelSize;
        QColor color;
    };
    struct Shape {
        QPolygonF points;
        QColor color;
    };

    explicit GaugeRecorder(const QSize& size)
        : m_size(size)
        , m_engine(this)
    {
    }

    QPaintEngine* paintEngine() const override { return &m_engine; }

    QVector<Text> texts;
    QVector<Shape> polygons;
    QVector<Shape> lines;

    // The first text drawn at the given pixel size, or a null string.
    QString textAt(int pixelSize) const
    {
        for (const Text& t : texts)
            if (t.pixelSize == pixelSize)
                return t.text;
        return QString();
    }

    // Direction of a device point seen from a centre, in degrees clockwise
    // from straight down (the gauges' rotation convention), 0 to 360.
    static double turnOf(const QPointF& centre, const QPointF& p)
    {
        const double degrees = std::atan2(-(p.x() - centre.x()), p.y() - centre.y()) * 180 / M_PI;
        return degrees < 0 ? degrees + 360 : degrees;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(GaugeRecorder* device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(device)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
            if (state.state() & DirtyBrush)
                m_brush = state.brush();
            if (state.state() & DirtyPen)
                m_pen = state.pen();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            m_device->texts.append({item.text(), m_transform.map(p), item.font().pixelSize(), m_pen.color()});
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
        {
            QPolygonF polygon;
            for (int i = 0; i < count; ++i)
                polygon.append(points[i]);
            m_device->polygons.append({m_transform.map(polygon), m_brush.color()});
        }
        void drawLines(const QLineF* lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_device->lines.append(Shape{QPolygonF(QVector<QPointF>{m_transform.map(lines[i].p1()),
                                                                        m_transform.map(lines[i].p2())}),
                                             m_pen.color()});
        }
        void drawLines(const QLine* lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QLineF line(lines[i]);
                drawLines(&line, 1);
            }
        }
        // Discs, arcs and regions are checked by their pixels.
        void drawPath(const QPainterPath&) override {}

    private:
        GaugeRecorder* m_device;
        QTransform m_transform;
        QBrush m_brush;
        QPen m_pen;
    };

    QSize m_size;
    mutable Engine m_engine;
};
