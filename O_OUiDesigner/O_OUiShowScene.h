#pragma once

#include <QByteArray>

class QQuickItem;
class QQuickText;
class QQuickWindow;

// The run of one designed text in a window, shared by the run windows of the
// designers: the old scene goes, the new one fills the window. A text that
// does not build leaves the window usable with a short notice in it.
namespace O_OUiShowScene {
extern const char* const notBuiltText;
void show(QQuickWindow* window, QQuickItem** item, QQuickText** notice, const QByteArray& text);
void clear(QQuickItem** item);
}
