#pragma once

#include <QMetaObject>

#include <functional>

class QObject;
class QQuickContainer;

// Keeps a tab bar and the swipe view it switches on the same page: every
// change of `source`'s current index is handed to the container `target`
// returns at that moment (none: nothing), clamped to that container's pages,
// so a bar with more buttons than the view has pages never leaves the view
// pointing past its end. The connection lives as long as `source` and
// `context`, or until disconnected. The assignment back finds the index unchanged, which ends the
// exchange.
QMetaObject::Connection followCurrentIndex(QQuickContainer* source, QObject* context, std::function<QQuickContainer*()> target);
