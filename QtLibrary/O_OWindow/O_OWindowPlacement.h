#pragma once

class QWindow;

namespace O_OWindowPlacement {

// Centres `window` over `over`, frame on frame, kept inside the available
// area of over's screen. Does nothing without `over`: a window of its own is
// left where the platform puts it.
void centreOver(QWindow* window, const QWindow* over);

} // namespace O_OWindowPlacement
