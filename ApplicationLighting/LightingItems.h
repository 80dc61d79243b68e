#pragma once
// Colours and small builders shared by the lighting application's items.

#include <QColor>

class O_OFrame;
class QQuickItem;
class QQuickRectangle;

// Background of the application screen and of the group window.
const QColor backgroundColor(33, 40, 48);
// The line colour of the application's frames.
const QColor purpleYG(223, 127, 255);

// A frame without parent, border purpleYG of width 1.
O_OFrame* createFrame();
// A translucent light-green rectangle over `parent` (none when null); the
// caller hides and anchors it.
QQuickRectangle* createShadow(QQuickItem* parent);
