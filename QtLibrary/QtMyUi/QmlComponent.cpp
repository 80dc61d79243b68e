/*
 * Reads the completion flag from Qt's private component state, which the public class does not
 * offer.
 */
#include "QmlComponent.h"

#include <private/qqmlcomponent_p.h>

QmlComponent::QmlComponent(QObject* parent)
    : QQmlComponent(parent)
{
}

QmlComponent::QmlComponent(QQmlEngine* engine, QObject* parent)
    : QQmlComponent(engine, parent)
{
}

bool QmlComponent::isCompletePending() const
{
    // The private accessor wants a non-const pointer; nothing is modified through it.
    return QQmlComponentPrivate::get(const_cast<QmlComponent*>(this))->state.completePending;
}
