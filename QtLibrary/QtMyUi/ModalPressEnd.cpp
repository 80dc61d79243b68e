#include "ModalPressEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

void ModalPressEnd::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    static QPointer<ModalPressEnd> installed;
    if (installed)
        return;
    installed = new ModalPressEnd(application);
    application->installEventFilter(installed);
}

void ModalPressEnd::endPress(QQuickWindow* window)
{
    // The item loses its grab as when another takes it: a button ends its
    // press without a click and its ripple fades.
    if (QQuickItem* grabber = window ? window->mouseGrabberItem() : nullptr)
        grabber->ungrabMouse();
}

bool ModalPressEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked) {
        // The modal window is mostly shown by a handler of the press itself:
        // the window takes its grabber only once that handler returns, so
        // the press is ended after the delivery.
        if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
            QPointer<QQuickWindow> blocked(window);
            QMetaObject::invokeMethod(
                this, [blocked] { endPress(blocked); }, Qt::QueuedConnection);
        }
    }
    return false;
}
