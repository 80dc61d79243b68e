#pragma once

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;
class QUrl;

// The palettes' thumbnails: a sample of an element shown in a window of
// its own and grabbed to a picture.
namespace O_OUiSample {
// Shows `sample` in `window` (filling its content when `fill`, or when it
// has no size of its own) and grabs it at its own size; `ready` gets the
// picture's URL while `receiver` lives. The sample is deleted later once
// grabbed, or at once when no grab can start.
void grab(QQuickWindow* window, QQuickItem* sample, bool fill, QObject* receiver,
          const std::function<void(const QUrl&)>& ready);
}
