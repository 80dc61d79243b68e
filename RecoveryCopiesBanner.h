#pragma once
// The recovery copies earlier ends left, said in a root's window at start:
// a strip over the top of the window names, for each copy, the file it
// belongs to, the copy and why, with "Open" (the copy in the program the
// system opens such a text with) and "Dismiss". A copy opened or dismissed
// is not said again, at this start or a later one; the copy stays on disk.
// The strip lies in the window's popup layer, over the page on purpose,
// and takes no input outside itself.

#include <QString>

class QQuickItem;
class QQuickWindow;

namespace RecoveryCopiesBanner {

// Says O_ORecoveryCopies::pending() in `window`; nothing when none is
// pending. Returns the strip, or null.
QQuickItem* show(QQuickWindow* window);
// The strip shown in `window`, null when there is none (tests).
QQuickItem* shown(QQuickWindow* window);

// What the strip's parts are called (tests find them by these names).
inline constexpr char stripName[] = "recoveryCopies";
inline constexpr char rowName[] = "recoveryCopy";     // one per copy; its "copy" property is the path
inline constexpr char openName[] = "recoveryOpen";    // in a row
inline constexpr char dismissName[] = "recoveryDismiss"; // in a row
inline constexpr char noteName[] = "recoveryNote";    // what went wrong, when something did
inline constexpr char laterName[] = "recoveryLater";  // puts the copies off until the next start
inline constexpr char closeName[] = "recoveryClose";  // closes the strip once only the note is left

} // namespace RecoveryCopiesBanner
