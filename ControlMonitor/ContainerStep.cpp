/*
 * Ties one container's page index to another's through a signal connection that asks for the
 * target anew at each change.
 */
#include "ContainerStep.h"

#include <QtQuickTemplates2/private/qquickcontainer_p.h>

#include <algorithm>

QMetaObject::Connection followCurrentIndex(QQuickContainer* source, QObject* context, std::function<QQuickContainer*()> target)
{
    if (!source)
        return {};
    return QObject::connect(source, &QQuickContainer::currentIndexChanged, context, [source, target] {
        QQuickContainer* other = target();
        if (!other || other->count() == 0)
            return;
        // The empty target has returned above, so the upper bound is at least 0, as std::clamp
        // requires.
        other->setCurrentIndex(std::clamp(source->currentIndex(), 0, other->count() - 1));
    });
}
