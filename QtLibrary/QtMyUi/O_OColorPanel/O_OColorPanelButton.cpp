#include "O_OColorPanelButton.h"

#include "ColorPanelBtn.h"

O_OColorPanelButton::O_OColorPanelButton(QQuickItem* parent)
    : O_OPaintedItemWidget(parent)
    , colorPanelBtn(new ColorPanelBtn)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    hostWidget(colorPanelBtn);
}

O_OColorPanelButton::~O_OColorPanelButton()
{
    // Deferred: events already posted to the grid are dropped with it.
    colorPanelBtn->deleteLater();
}
