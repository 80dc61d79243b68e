#pragma once
// A line at the foot of a root's window where the start-up's failures (the
// settings store, the user folder) are said, for roots that have no message
// place of their own. The newest message is shown whole, with its time: the
// line wraps and grows upwards as far as the text needs.

#include <QString>

class QQuickWindow;

namespace RootMessageLine {

// The height of a one-line message.
constexpr int height = 26;

// A failure, in red.
void say(QQuickWindow* window, const QString& text);
// A success, in the window's plain colours: it takes the place of the
// failure it follows.
void note(QQuickWindow* window, const QString& text);
// Whether the line shows a failure: for tests.
bool failing(QQuickWindow* window);
// The failure `text` is over (the step it refused has since succeeded): the
// line goes when it still says it, and stays when it says something newer.
void withdraw(QQuickWindow* window, const QString& text);
// What the line shows, empty when there is none: for tests.
QString shown(QQuickWindow* window);

} // namespace RootMessageLine
