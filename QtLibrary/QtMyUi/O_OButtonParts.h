#pragma once

class QObject;
class QQuickColorImage;
class QQuickItem;
class QQuickProgressBar;
class QString;

// The parts most buttons and cells built in code are made of.
namespace O_OButtonParts {
// An ItemDelegate from the factory, child (item and object) of `owner` and
// filling it: the hover and press highlight and the clicked signal. Null,
// with a debug line, when the factory cannot make one.
QObject* fillingDelegate(QQuickItem* owner);
// A tintable picture scaled to fit with its aspect kept; parented (item and
// object) to `parent` when one is given, not anchored.
QQuickColorImage* image(QQuickItem* parent = nullptr);
// `image` parented to and filling `owner`.
QQuickColorImage* fillingImage(QQuickItem* owner);
// The send bar of the download screens: the factory's ProgressBar from 0 to
// 1 at 0, clipped, without paddings or insets, its content as tall as the
// bar. Null when the factory cannot make one.
QQuickProgressBar* sendProgressBar();
// The percentage beside a send bar, truncated: 0.999 shows "99%".
QString sendPercent(double value);
}
