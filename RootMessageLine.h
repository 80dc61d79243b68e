#pragma once
// A line at the foot of a root's window where the start-up's failures (the
// settings store, the user folder) are said, for roots that have no message
// place of their own. The newest message is shown, with its time; the whole
// text is its tooltip.

#include <QString>

class QQuickWindow;

namespace RootMessageLine {

constexpr int height = 26;

void say(QQuickWindow* window, const QString& text);
// What the line shows, empty when there is none: for tests.
QString shown(QQuickWindow* window);

} // namespace RootMessageLine
