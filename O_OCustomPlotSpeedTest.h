#pragma once

#include <QVector>

#include "O_OCustomPlot.h"

class QTimer;

// How the plot copes with an endless fast stream: points are only appended,
// the chart is redrawn on a fixed 100 ms beat, and a graph holding more than
// the point limit drops its oldest tenth. The time axis shows the newest ten
// seconds until the user drags or zooms it; a double-click hands it back.
class O_OCustomPlotSpeedTest : public O_OCustomPlot
{
    Q_OBJECT
public:
    static constexpr int replotInterval = 100;
    static constexpr int defaultPointLimit = 10000000;
    static constexpr double shownSeconds = 10;

    explicit O_OCustomPlotSpeedTest(QQuickItem* parent = nullptr);

    // key: seconds since the epoch; value: the reading.
    void setValue(double key, double value);
    // The points of one read, keys ascending: one call for a whole read.
    void addValues(const QVector<double>& keys, const QVector<double>& values);

    // One beat of the replot timer: trim, then replot.
    void tick();

    int pointCount() const;
    // Every point given, trimmed or not.
    qint64 received() const { return m_received; }
    // Whether the time axis follows the newest point.
    bool following() const { return m_following; }
    void setFollowing(bool follow);
    int pointLimit() const { return m_pointLimit; }
    void setPointLimit(int limit) { m_pointLimit = limit; }
    QTimer* replotTimer() const { return m_timer; }
    // How long the last replot took, in milliseconds.
    double lastReplotMs() const { return m_lastReplotMs; }

signals:
    void followingChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void moveRange(double key);
    void trim();

    QTimer* m_timer = nullptr;
    int m_pointLimit = defaultPointLimit;
    bool m_following = true;
    qint64 m_received = 0;
    double m_lastReplotMs = 0;
};
