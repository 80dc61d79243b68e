#pragma once

#include <QQuickPaintedItem>

class QCustomPlot;
class QMouseEvent;
class QTimer;
class QWheelEvent;

// A QCustomPlot chart in a Qt Quick scene: the chart is never shown as a
// widget; the item sizes it, paints it and posts it copies of its mouse and
// wheel input so the chart's own dragging and zooming work.
class O_OCustomPlot : public QQuickPaintedItem
{
    Q_OBJECT
public:
    static constexpr int interactionInterval = 10000;

    explicit O_OCustomPlot(QQuickItem* parent = nullptr);
    ~O_OCustomPlot() override;

    void updateCustomPlotSize();
    // Replots the chart into its paint buffers and shows it; a chart with no
    // area yet is left to its first paint at a size.
    void replotChart();
    void onCustomReplot();
    void routeMouseEvents(QMouseEvent* event);
    void routeWheelEvents(QWheelEvent* event);
    void paint(QPainter* painter) override;

    // Owned by the item.
    QCustomPlot* customPlot = nullptr;
    // Active while the last mouse or wheel event is younger than its interval.
    QTimer* interactionTimer = nullptr;

private:
    // The chart's last replot was at the item's present size: a paint
    // copies what it drew. Before the first replot and after a resize, a
    // paint draws the whole chart at the new size.
    bool replotShown = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
