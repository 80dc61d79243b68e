/*
 * Marks a value with three chained plot items: an invisible tracer sits at the value, the arrow's
 * tip hangs on the tracer, its tail on the tip and the label on the tail. Moving the tracer
 * therefore moves them all. No method here replots, so a change shows at the plot's next replot.
 */
#include "AxisTag.h"

#include <qcustomplot.h>

AxisTag::AxisTag(QCPAxis* parentAxis)
    : QObject(parentAxis)
    , axis(parentAxis)
{
    QCustomPlot* plot = axis->parentPlot();
    tracer = new QCPItemTracer(plot);
    tracer->setVisible(false);
    // Mixed coordinates: x is a fraction of the axis rect, where 1 is its right edge, and y is a
    // value on the axis.
    tracer->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
    tracer->position->setTypeY(QCPItemPosition::ptPlotCoords);
    tracer->position->setAxisRect(axis->axisRect());
    tracer->position->setAxes(nullptr, axis);
    tracer->position->setCoords(1, 0);

    arrow = new QCPItemLine(plot);
    arrow->setLayer(QStringLiteral("overlay"));
    arrow->setClipToAxisRect(false);
    arrow->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
    arrow->end->setParentAnchor(tracer->position);
    arrow->start->setParentAnchor(arrow->end);
    // With a parent anchor, coordinates are pixel offsets: the tail lies 15 to the right of the
    // tip.
    arrow->start->setCoords(15, 0);

    label = new QCPItemText(plot);
    label->setLayer(QStringLiteral("overlay"));
    label->setClipToAxisRect(false);
    label->setPadding(QMargins(3, 0, 3, 0));
    label->setBrush(QBrush(Qt::white));
    label->setPen(QPen(Qt::blue));
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->position->setParentAnchor(arrow->start);
}

AxisTag::~AxisTag()
{
    // When the whole plot is destroyed, the items may go before the axis deletes this tag; their
    // pointers are then null.
    if (tracer)
        tracer->parentPlot()->removeItem(tracer);
    if (arrow)
        arrow->parentPlot()->removeItem(arrow);
    if (label)
        label->parentPlot()->removeItem(label);
}

void AxisTag::setPen(const QPen& pen)
{
    if (arrow)
        arrow->setPen(pen);
    if (label)
        label->setPen(pen);
}

void AxisTag::setBrush(const QBrush& brush)
{
    if (label)
        label->setBrush(brush);
}

void AxisTag::setText(const QString& text)
{
    if (label)
        label->setText(text);
}

void AxisTag::updatePosition(double value)
{
    if (tracer)
        tracer->position->setCoords(1, value);
    // Follows an axis moved outwards: an offset of 40 puts the tip 40 pixels right of the rect and
    // the tail at 55.
    if (arrow)
        arrow->end->setCoords(axis->offset(), 0);
}
