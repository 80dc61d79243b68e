#include "O_OAir724ToolBar.h"

O_OAir724ToolBar::O_OAir724ToolBar(QObject* parent)
    : QObject(parent)
{
}

// Both buttons belong to the rows the workspace page builds; until they exist
// there is nothing to show the state on.
void O_OAir724ToolBar::setSerialPort(bool, const QString&) {}

void O_OAir724ToolBar::setDownloading() {}
