#pragma once

class QQuickItem;
class QQuickRectangle;

// The rubber band of the design canvases: a translucent red rectangle that a
// drag over the canvas background stretches from the press point, clipped to
// the band's parent item.
namespace O_OUiRubberBand {
// A hidden 100 x 100 band in `parent`, at `z`.
QQuickRectangle* create(QQuickItem* parent, double z);
// Spans the band from the press point to the pointer and shows it. A pointer
// left of or above the parent counts as its edge.
void stretch(QQuickRectangle* band, int pressX, int pressY, double mouseX, double mouseY);
}
