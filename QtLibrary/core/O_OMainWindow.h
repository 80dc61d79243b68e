#pragma once
// A root's main window is the program: closing it ends the program, whatever
// other windows it opened (a notifications list, a group editor, a design's
// run window), which would otherwise keep it running with nothing to go
// back to. The quit is the application's own, so the end closes those
// windows and flushes every pending save as after the last window's close.

class QWindow;

namespace O_OMainWindow {

// A close of `window` that is not refused ends the program. Several calls
// for one window install one watch.
void endsProgram(QWindow* window);

} // namespace O_OMainWindow
