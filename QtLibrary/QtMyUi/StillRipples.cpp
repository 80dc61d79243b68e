#include "StillRipples.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <private/qqmlproperty_p.h>

void StillRipples::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    static QPointer<StillRipples> installed;
    if (installed)
        return;
    installed = new StillRipples(application);
    application->installEventFilter(installed);
}

void StillRipples::still(QQuickItem* item)
{
    if (qstrcmp(item->metaObject()->className(), "QQuickMaterialRipple") == 0) {
        // A style that binds the ripple's visibility would bring it back.
        QQmlProperty shown(item, QStringLiteral("visible"));
        QQmlPropertyPrivate::removeBinding(shown);
        item->setVisible(false);
        return;
    }
    for (QQuickItem* child : item->childItems())
        still(child);
}

bool StillRipples::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Controls are made at any time (a repeater's delegates, a popup's
    // content): every frame is preceded by one of these, and a ripple
    // becomes active only on input.
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
        if (auto* window = qobject_cast<QQuickWindow*>(watched))
            still(window->contentItem());
        break;
    default:
        break;
    }
    return false;
}
