#pragma once

#include "O_OPaintedItemWidget.h"

class ColorPanelBtn;

// The colour button grid in a Qt Quick scene. The grid is public so that the
// colour panel window can connect to its colorChanged signal.
class O_OColorPanelButton : public O_OPaintedItemWidget
{
    Q_OBJECT
public:
    explicit O_OColorPanelButton(QQuickItem* parent = nullptr);
    ~O_OColorPanelButton() override;

    ColorPanelBtn* colorPanelBtn;
};
