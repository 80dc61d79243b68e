/*
 * Builds a plot reduced to its legend: the curves are added for their legend entries while the
 * axes still exist, then each axis of the rect is removed.
 */
#include "XM_RIG_CustomPlotTop.h"

#include "XM_RIG_CustomPlot.h"

#include <qcustomplot.h>

XM_RIG_CustomPlotTop::XM_RIG_CustomPlotTop(QQuickItem* parent)
    : O_OCustomPlot(parent)
{
    customPlot->legend->setVisible(true);
    customPlot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    QCPAxisRect* rect = customPlot->axisRect();
    rect->setupFullAxesBox();
    rect->insetLayout()->setInsetAlignment(0, Qt::AlignCenter);
    XM_RIG_CustomPlot::addCurves(customPlot);
    for (QCPAxis* axis : rect->axes())
        rect->removeAxis(axis);
}
