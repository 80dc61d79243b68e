#pragma once

#include <functional>

class QObject;
class QQuickItem;
class QSizeF;
class QUrl;

// The palettes' thumbnails: a sample of an element grabbed to a picture.
// The sample is staged far outside the visible area of the palette's own
// window, so no extra window is ever mapped: a second top-level window would
// show in the task bar, outlive the designer and take the keyboard focus.
namespace O_OUiSample {
// Stages `sample` in the window of `anchor` (sized `size` when `fill`, or
// when it has no size of its own) and grabs it at its own size; `ready`
// gets the picture's URL while `receiver` lives. A window not yet shown
// delays the grab until it is. The sample is deleted later once grabbed, or
// at once when no grab can start.
void grab(QQuickItem* anchor, QQuickItem* sample, const QSizeF& size, bool fill, QObject* receiver,
          const std::function<void(const QUrl&)>& ready);
}
