/*
 * Draws a marker on a QCustomPlot with a text label and an arrow that follow it. The constructor
 * ties label and arrow to the marker's position by parent anchors and hides all three; the first
 * updatePosition reveals them. The type decides which of the marker's coordinates follow the data
 * and which is pinned to an edge of the axis rectangle. With a null plot no items exist and the
 * methods do nothing.
 */
#include "MyTracer.h"

#include <qcustomplot.h>

MyTracer::MyTracer(QCustomPlot* plot, QCPGraph* graph, TracerType type, const QColor& colour)
    : plot(plot)
    , graph(graph)
    , type(type)
{
    if (!plot)
        return;
    tracer = new QCPItemTracer(plot);
    tracer->setStyle(QCPItemTracer::tsCircle);
    tracer->setSize(6);
    // arrow is still null here, so setPen reaches the marker alone and the arrow gets its own red
    // pen below.
    setPen(QPen(Qt::yellow));
    setBrush(QBrush(Qt::yellow, Qt::SolidPattern));

    label = new QCPItemText(plot);
    label->setLayer(QStringLiteral("overlay"));
    label->setClipToAxisRect(false);
    label->setPadding(QMargins(3, 3, 3, 3));
    // With a parent anchor the label's coordinates become pixel offsets from the marker instead of
    // plot values.
    label->position->setParentAnchor(tracer->position);
    label->setFont(QFont(QStringLiteral("宋体"), 10));

    arrow = new QCPItemLine(plot);
    arrow->setLayer(QStringLiteral("overlay"));
    arrow->setPen(QPen(Qt::red));
    arrow->setClipToAxisRect(false);
    arrow->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
    arrow->end->setParentAnchor(tracer->position);

    switch (type) {
    case TimeAxisTracer:
        tracer->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // The ratio of 1.0 set in updatePosition is the bottom edge of the axis rectangle; x stays
        // a value on the axis.
        tracer->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        label->setBrush(QBrush(QColor(244, 244, 244, 100)));
        label->setPen(QPen(Qt::black));
        label->setPositionAlignment(Qt::AlignTop | Qt::AlignHCenter);
        arrow->start->setParentAnchor(arrow->end);
        arrow->start->setCoords(20, 0);
        break;
    case ValueAxisTracer:
        tracer->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        tracer->position->setTypeY(QCPItemPosition::ptPlotCoords);
        label->setBrush(QBrush(QColor(244, 244, 244, 100)));
        label->setPen(QPen(Qt::black));
        label->setPositionAlignment(Qt::Alignment(Qt::AlignRight | Qt::AlignHCenter));
        arrow->start->setParentAnchor(label->position);
        arrow->start->setCoords(-20, 0);
        break;
    case DataPointTracer:
        tracer->position->setTypeX(QCPItemPosition::ptPlotCoords);
        tracer->position->setTypeY(QCPItemPosition::ptPlotCoords);
        label->setBrush(QBrush(QColor(244, 244, 244, 150)));
        label->setPen(QPen(colour));
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        arrow->start->setParentAnchor(arrow->end);
        arrow->start->setCoords(25, 0);
        break;
    }
    setVisible(false);
}

MyTracer::~MyTracer()
{
    if (!plot)
        return;
    // The plot owns its items and may have removed them earlier. hasItem only looks the pointer up
    // in the plot's list, so a deleted item is skipped and not removed twice.
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(tracer), static_cast<QCPAbstractItem*>(label),
                                  static_cast<QCPAbstractItem*>(arrow)}) {
        if (item && plot->hasItem(item))
            plot->removeItem(item);
    }
}

void MyTracer::updatePosition(double x, double y)
{
    if (!plot)
        return;
    // Only the first update shows the tracer, so one hidden later through setVisible stays hidden
    // while its position goes on changing.
    if (!shownOnce) {
        setVisible(true);
        shownOnce = true;
    }
    // Never above the visible range.
    const double shownY = qMin(y, plot->yAxis->range().upper);
    switch (type) {
    case TimeAxisTracer:
        tracer->position->setCoords(x, 1.0);
        // Pixel y grows downward, so the label's top is 15 pixels below the marker and the arrow
        // points up across that gap.
        label->position->setCoords(0, 15);
        arrow->start->setCoords(0, 15);
        arrow->end->setCoords(0, 0);
        break;
    case ValueAxisTracer:
        tracer->position->setCoords(1.0, shownY);
        label->position->setCoords(-20, 0);
        break;
    case DataPointTracer:
        tracer->position->setCoords(x, shownY);
        label->position->setCoords(25, 0);
        break;
    }
}

void MyTracer::setText(const QString& first, const QString& second)
{
    if (label)
        label->setText(tr("%1\nY:%2").arg(first, 0).arg(second, 0));
}

void MyTracer::setPen(const QPen& pen)
{
    if (!tracer)
        return;
    tracer->setPen(pen);
    arrow ? arrow->setPen(pen) : void();
}

void MyTracer::setBrush(const QBrush& brush)
{
    if (tracer)
        tracer->setBrush(brush);
}

void MyTracer::setLabelPen(const QPen& pen)
{
    if (label)
        label->setPen(pen);
}

void MyTracer::setVisible(bool visible)
{
    if (!tracer)
        return;
    tracer->setVisible(visible);
    label->setVisible(visible);
    arrow->setVisible(visible);
}
