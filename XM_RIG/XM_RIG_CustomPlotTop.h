#pragma once
// The legend strip above a grid of channel charts: the names and line
// styles of the three curves every channel chart draws, shown once.

#include "O_OCustomPlot.h"

class XM_RIG_CustomPlotTop : public O_OCustomPlot
{
    Q_OBJECT
public:
    explicit XM_RIG_CustomPlotTop(QQuickItem* parent = nullptr);
};
