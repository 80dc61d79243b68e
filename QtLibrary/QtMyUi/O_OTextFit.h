#pragma once

class QFont;
class QQuickText;
class QString;

// Shared set-up of the auto-fitting labels.
namespace O_OTextFit {
// Largest ceiling of the one-line labels; their floor is 10.
constexpr int lineCeiling = 72;
constexpr int lineFloor = 10;
// Room kept on each side of a centred label that fills its cell.
constexpr int sideMargin = 2;

// Font-size mode Fit between minimumPixelSize and pixelSize (the ceiling),
// without changing the letters' case.
void fit(QQuickText* text, int minimumPixelSize, int pixelSize);
// The item's font at the pixel size the text is actually drawn at.
QFont scaledFont(QQuickText* text);
// `text` with a word joiner (U+2060, drawn as nothing) at each place a line
// could break inside it, and its blanks made non-breaking: a name such as a
// port's ("pts/5") is read whole, never split at its slash onto two lines of
// a caption.
QString unbroken(const QString& text);
// A name in a button's caption: unbroken up to `longest` characters (a
// port's "pts/5", "ttyUSB0"); a longer one (a path under /dev/serial/by-id)
// cannot show whole on a tool-bar button and keeps its places to break.
constexpr int longestUnbrokenName = 16;
QString captionName(const QString& name);
}
