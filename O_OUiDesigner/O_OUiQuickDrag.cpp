/*
 * Drives Qt Quick's drag objects by property name through QObject, so that no unexported symbol
 * has to be linked. The Drag attached object comes from the function that the QML type registry
 * holds for QtQuick/Drag; the setters and getters then work on the pointer attached() returns.
 * They do not test it, so a caller must check for null first; startAfterPress() is the one that
 * accepts null.
 */
#include "O_OUiQuickDrag.h"

#include "Ui.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/private/qqmlmetatype_p.h>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquickdrag_p.h>
#include <QtQuick/private/qquickmousearea_p.h>

namespace O_OUiQuickDrag {
namespace {

QObject* object(const QQuickDragAttached* drag)
{
    // The cast holds because QObject is the first and only base of the class, so both pointers
    // have the same address. A qobject_cast would need the class's unexported meta-object.
    return reinterpret_cast<QObject*>(const_cast<QQuickDragAttached*>(drag));
}

QQmlAttachedPropertiesFunc dragFunction()
{
    // Only a function that was found is kept; after a failed lookup the next call searches again.
    static QQmlAttachedPropertiesFunc function = nullptr;
    if (function)
        return function;
    QQmlType type = QQmlMetaType::qmlType(QStringLiteral("QtQuick/Drag"), 2, 15);
    if (!type.isValid()) {
        // QtQuick's types are registered with its first import.
        delete Ui::instance()->create(Ui::Item);
        type = QQmlMetaType::qmlType(QStringLiteral("QtQuick/Drag"), 2, 15);
    }
    if (type.isValid())
        function = type.attachedPropertiesFunction(nullptr);
    return function;
}

} // namespace

QQuickDragAttached* attached(QObject* item)
{
    const QQmlAttachedPropertiesFunc function = dragFunction();
    if (!function || !item)
        return nullptr;
    // The last argument makes the attached object when the item has none yet; later calls return
    // the same one.
    return reinterpret_cast<QQuickDragAttached*>(qmlAttachedPropertiesObject(item, function, true));
}

void setDragType(QQuickDragAttached* drag, int type)
{
    object(drag)->setProperty("dragType", type);
}

int dragType(const QQuickDragAttached* drag)
{
    return object(drag)->property("dragType").toInt();
}

void setSupportedActions(QQuickDragAttached* drag, int actions)
{
    // Wrapped as Qt::DropActions, the type the property is declared with and the one
    // supportedActions() reads back.
    object(drag)->setProperty("supportedActions", QVariant::fromValue(Qt::DropActions(actions)));
}

int supportedActions(const QQuickDragAttached* drag)
{
    return int(object(drag)->property("supportedActions").value<Qt::DropActions>());
}

void setActive(QQuickDragAttached* drag, bool active)
{
    object(drag)->setProperty("active", active);
}

bool isActive(const QQuickDragAttached* drag)
{
    return object(drag)->property("active").toBool();
}

void setMimeData(QQuickDragAttached* drag, const QVariantMap& data)
{
    object(drag)->setProperty("mimeData", data);
}

QVariantMap mimeData(const QQuickDragAttached* drag)
{
    return object(drag)->property("mimeData").toMap();
}

void setImageSource(QQuickDragAttached* drag, const QUrl& url)
{
    object(drag)->setProperty("imageSource", url);
}

QUrl imageSource(const QQuickDragAttached* drag)
{
    return object(drag)->property("imageSource").toUrl();
}

void setHotSpot(QQuickDragAttached* drag, const QPointF& spot)
{
    object(drag)->setProperty("hotSpot", spot);
}

void setSource(QQuickDragAttached* drag, QObject* source)
{
    object(drag)->setProperty("source", QVariant::fromValue(source));
}

QObject* source(const QQuickDragAttached* drag)
{
    return object(drag)->property("source").value<QObject*>();
}

void startAfterPress(QQuickDragAttached* drag, QQuickMouseArea* area)
{
    if (!drag)
        return;
    // The call is queued, so the drag object or the area may be gone when it runs; both are
    // therefore held by guarded pointers.
    QPointer<QObject> dragObject(object(drag));
    QPointer<QQuickMouseArea> pressed(area);
    QMetaObject::invokeMethod(
        dragObject,
        [dragObject, pressed] {
            if (!dragObject)
                return;
            // The drag's event loop can run code that deletes the item, which is why dragObject is
            // tested again after this line.
            dragObject->setProperty("active", true);
            // An automatic drag returns once it is dropped or cancelled.
            if (dragObject && dragObject->property("dragType").toInt() == Automatic)
                dragObject->setProperty("active", false);
            if (pressed)
                static_cast<QQuickItem*>(pressed.data())->ungrabMouse();
        },
        Qt::QueuedConnection);
}

void setDragTarget(QQuickMouseArea* area, QQuickItem* target, double threshold)
{
    // This is the area's grouped drag object, not the Drag attached object that the functions
    // above work on.
    QObject* drag = reinterpret_cast<QObject*>(area->drag());
    drag->setProperty("target", QVariant::fromValue(target));
    drag->setProperty("threshold", threshold);
}

QQuickItem* createDropArea()
{
    QObject* made = Ui::instance()->create(QByteArrayLiteral("import QtQuick 2.15\nDropArea {\n}\n"), QUrl());
    // The cast gives null both for a failed creation and for an object that is no item; only the
    // second leaves something to delete.
    auto* item = qobject_cast<QQuickItem*>(made);
    if (made && !item)
        delete made;
    return item;
}

}
