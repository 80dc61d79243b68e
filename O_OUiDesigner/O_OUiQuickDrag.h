#pragma once

#include <QVariantMap>

class QObject;
class QQuickDragAttached;
class QQuickItem;
class QQuickMouseArea;
class QPointF;
class QUrl;

// Qt Quick's Drag and DropArea classes are not exported by the Qt 5 library:
// the designers make them through the QML type system and drive them by
// their properties, all here.
namespace O_OUiQuickDrag {
// The values of QQuickDrag::DragType.
enum DragType { None = 0, Automatic = 1, Internal = 2 };

// The Drag attached object of `item`, made on first use; null when the QML
// type cannot be found.
QQuickDragAttached* attached(QObject* item);
void setDragType(QQuickDragAttached* drag, int type);
int dragType(const QQuickDragAttached* drag);
void setSupportedActions(QQuickDragAttached* drag, int actions);
int supportedActions(const QQuickDragAttached* drag);
void setActive(QQuickDragAttached* drag, bool active);
bool isActive(const QQuickDragAttached* drag);
void setMimeData(QQuickDragAttached* drag, const QVariantMap& data);
QVariantMap mimeData(const QQuickDragAttached* drag);
void setImageSource(QQuickDragAttached* drag, const QUrl& url);
QUrl imageSource(const QQuickDragAttached* drag);
void setHotSpot(QQuickDragAttached* drag, const QPointF& spot);
void setSource(QQuickDragAttached* drag, QObject* source);
QObject* source(const QQuickDragAttached* drag);
// Starts a drag from a press on `area`, once the press has been delivered:
// a platform drag runs its own event loop, which must not run inside the
// delivery of the press. The area never sees the release that ends the
// drag, so it lets go of the mouse afterwards.
void startAfterPress(QQuickDragAttached* drag, QQuickMouseArea* area);
// The mouse area's own drag: its target, and a threshold in pixels.
void setDragTarget(QQuickMouseArea* area, QQuickItem* target, double threshold);
// A new DropArea item without parent; null when it cannot be made.
QQuickItem* createDropArea();
}
