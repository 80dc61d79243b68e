#pragma once

#include <QStringList>

// The 99 colours of a new colour button grid.
const QStringList& colorPanelBtnDefaultColors();
