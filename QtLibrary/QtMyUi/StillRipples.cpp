#include "StillRipples.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <private/qqmlproperty_p.h>
#include <private/qquickitem_p.h>
#include <private/qquickitemchangelistener_p.h>

namespace {

bool isMaterialRipple(QQuickItem* item)
{
    // Not by the class name: a ripple the style declares with properties of
    // its own (the tool button's) has a class QML derives from it.
    return item->inherits("QQuickMaterialRipple");
}

void hideRipple(QQuickItem* ripple)
{
    // A style that binds the ripple's visibility would bring it back.
    QQmlProperty shown(ripple, QStringLiteral("visible"));
    QQmlPropertyPrivate::removeBinding(shown);
    ripple->setVisible(false);
    // Hidden, it would still make and animate its nodes on every press and
    // hover, and ask for the frames to show them.
    ripple->setFlag(QQuickItem::ItemHasContents, false);
}

// Walking a window's whole item tree before every frame and input event was
// a steady share of every frame's cost. Each item is looked at once instead:
// a window's tree when the window is first seen, then every item as it
// comes under a watched one (a repeater's delegates, a popup's content, a
// loader's item, a control's deferred background).
class RippleWatch : public QQuickItemChangeListener
{
public:
    void watch(QQuickItem* item)
    {
        QQuickItemPrivate* d = QQuickItemPrivate::get(item);
        if (isMaterialRipple(item)) {
            hideRipple(item);
            // Whatever shows it again (a binding made with the ripple and
            // enabled after it came under its control) is undone at once.
            d->updateOrAddItemChangeListener(this, QQuickItemPrivate::Visibility);
            return;
        }
        d->updateOrAddItemChangeListener(this, QQuickItemPrivate::Children);
        for (QQuickItem* child : item->childItems())
            watch(child);
    }

    bool watched(QQuickItem* item) const
    {
        const auto& listeners = QQuickItemPrivate::get(item)->changeListeners;
        const QQuickItemPrivate::ChangeTypes types(QQuickItemPrivate::Children);
        return listeners.contains(QQuickItemPrivate::ChangeListener(const_cast<RippleWatch*>(this), types));
    }

    void itemChildAdded(QQuickItem*, QQuickItem* child) override { watch(child); }

    void itemVisibilityChanged(QQuickItem* ripple) override
    {
        if (ripple->isVisible())
            hideRipple(ripple);
    }
};

// Never destroyed: items that outlive the application object still hold it.
RippleWatch& rippleWatch()
{
    static RippleWatch* const watch = new RippleWatch;
    return *watch;
}

} // namespace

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
    rippleWatch().watch(item);
}

bool StillRipples::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // A window is first drawn on one of these, or first takes input (one
    // drawn off screen): its tree is watched from then on.
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
        if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
            QQuickItem* content = window->contentItem();
            if (!rippleWatch().watched(content))
                still(content);
        }
        break;
    default:
        break;
    }
    return false;
}
