#pragma once

class QFont;
class QQuickText;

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
}
