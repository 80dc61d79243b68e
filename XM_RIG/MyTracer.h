#pragma once
// One tracer on a chart: a round marker, a label and an arrow from the
// label to the marker.

#include <QColor>
#include <QObject>

class QBrush;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCPItemTracer;
class QCustomPlot;
class QPen;

class MyTracer : public QObject
{
    Q_OBJECT
public:
    enum TracerType { TimeAxisTracer = 0, ValueAxisTracer = 1, DataPointTracer = 2 };

    MyTracer(QCustomPlot* plot, QCPGraph* graph, TracerType type, const QColor& colour);
    ~MyTracer() override;

    void updatePosition(double x, double y);
    void setText(const QString& first, const QString& second);
    void setPen(const QPen& pen);
    void setBrush(const QBrush& brush);
    void setLabelPen(const QPen& pen);
    void setVisible(bool visible);

    QCustomPlot* plot = nullptr;
    QCPGraph* graph = nullptr;
    QCPItemTracer* tracer = nullptr;
    QCPItemText* label = nullptr;
    QCPItemLine* arrow = nullptr;
    TracerType type = DataPointTracer;
    bool shownOnce = false;
};
