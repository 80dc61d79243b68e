/*
 * Passes the fill flags of a LayoutT attached object through to the real Layout attached object of
 * the same element. Each getter and setter first goes through layoutAttached, which finds the
 * Layout type once and then fetches the element's own instance; no value is stored here, so both
 * objects always agree.
 */
#include "LayoutT.h"

#include <QtQml/private/qqmlmetatype_p.h>

const QString LayoutT::import = QStringLiteral("import LayoutT 1.0\n");

LayoutTAttached* LayoutT::qmlAttachedProperties(QObject* object)
{
    // The element becomes the parent: it owns the object, and layoutAttached later uses parent()
    // to know whose Layout to fetch.
    return new LayoutTAttached(object);
}

LayoutTAttached::LayoutTAttached(QObject* item)
    : QObject(item)
{
}

QObject* LayoutTAttached::layoutAttached() const
{
    // Looked up when first needed: the page that writes LayoutT has imported
    // QtQuick.Layouts, which registers the type.
    static QQmlAttachedPropertiesFunc function = nullptr;
    // Only a successful lookup is kept; while the type is not registered, the next call tries
    // again.
    if (!function) {
        const QQmlType type = QQmlMetaType::qmlType(QStringLiteral("QtQuick.Layouts/Layout"), 1, 15);
        if (type.isValid())
            function = type.attachedPropertiesFunction(nullptr);
    }
    if (!function || !parent())
        return nullptr;
    // The last argument creates the Layout object if the element has none yet.
    return qmlAttachedPropertiesObject(parent(), function, true);
}

bool LayoutTAttached::fillWidth() const
{
    QObject* layout = layoutAttached();
    return layout && layout->property("fillWidth").toBool();
}

void LayoutTAttached::setFillWidth(bool value)
{
    // Without a Layout object the value is dropped and no change is signalled; the getter then
    // reads false.
    if (QObject* layout = layoutAttached()) {
        layout->setProperty("fillWidth", value);
        emit fillWidthChanged();
    }
}

bool LayoutTAttached::fillHeight() const
{
    QObject* layout = layoutAttached();
    return layout && layout->property("fillHeight").toBool();
}

void LayoutTAttached::setFillHeight(bool value)
{
    if (QObject* layout = layoutAttached()) {
        layout->setProperty("fillHeight", value);
        emit fillHeightChanged();
    }
}
