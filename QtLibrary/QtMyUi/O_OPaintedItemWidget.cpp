/*
 * Shows a QWidget inside a Qt Quick scene and passes input on to it. Hosting a widget, a size
 * change or an update request caught by the event filter schedules a polish; updatePolish() then
 * renders the widget into an image, and paint() draws that image. The split matters because
 * paint() may run on the scene graph's render thread, where widgets must not be touched. Input
 * handlers post copies of their events, so the widget handles them later, from the event loop.
 */
#include "O_OPaintedItemWidget.h"

#include "O_OGlobal.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace {
// A drag or drop event that owns a copy of the drag's mime data: the drag's
// own data may be gone by the time the re-posted event is handled.
struct OwnedMime
{
    explicit OwnedMime(const QMimeData* source)
        : mime(new QMimeData)
    {
        // Without source data the copy stays an empty object, so the event still gets a valid
        // pointer.
        if (!source)
            return;
        for (const QString& format : source->formats())
            mime->setData(format, source->data(format));
    }
    std::unique_ptr<QMimeData> mime;
};

// OwnedMime has to be the first base: bases are built in order and destroyed in reverse, so the
// copy exists before the event takes its pointer and outlives the event.
template <class Event>
class ForwardedDragEvent : private OwnedMime, public Event
{
public:
    ForwardedDragEvent(const QDropEvent* source, QEvent::Type type)
        : OwnedMime(source->mimeData())
        , Event(source->pos(), source->possibleActions(), mime.get(), source->mouseButtons(),
                source->keyboardModifiers(), type)
    {
    }
};

// Separate from the template because the constructor of QDragEnterEvent takes no event type.
class ForwardedDragEnterEvent : private OwnedMime, public QDragEnterEvent
{
public:
    explicit ForwardedDragEnterEvent(const QDragEnterEvent* source)
        : OwnedMime(source->mimeData())
        , QDragEnterEvent(source->pos(), source->possibleActions(), mime.get(), source->mouseButtons(),
                          source->keyboardModifiers())
    {
    }
};
}

O_OPaintedItemWidget::O_OPaintedItemWidget(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::widthChanged, this, &O_OPaintedItemWidget::resizeWidget);
    connect(this, &QQuickItem::heightChanged, this, &O_OPaintedItemWidget::resizeWidget);
    // A Qt Quick item gets no mouse buttons or hover events by default, so the handlers below
    // depend on these calls.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
}

// The widget is used at once, so it must not be null. The filter goes in before show(), so that
// the first update requests are already seen.
void O_OPaintedItemWidget::hostWidget(QWidget* hosted)
{
    widget = hosted;
    // Shown off screen, the widget's update() calls post update requests to
    // it, which is how the item learns that it must render it again. It is
    // no window a user sees, so it must not keep the application running.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->setAttribute(Qt::WA_QuitOnClose, false);
    widget->installEventFilter(this);
    widget->show();
    polish();
}

void O_OPaintedItemWidget::resizeWidget()
{
    if (!widget)
        return;
    // Fractions are cut off, here and in updatePolish(), so widget and image agree: a width of
    // 99.7 gives 99 in both.
    widget->setGeometry(0, 0, int(width()), int(height()));
    polish();
}

bool O_OPaintedItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget) {
        if (event->type() == QEvent::UpdateRequest) {
            polish();
            // The widget's hidden window would paint the widget once more
            // for no one to see: its paint events of this update are dropped.
            // The update itself still runs, so later repaint requests come.
            m_syncing = true;
            // event() is protected in QWidget but public in QObject, and the virtual call still
            // reaches the widget's own version. Calling it directly also bypasses the event
            // filters, so this request does not come back here.
            static_cast<QObject*>(widget)->event(event);
            m_syncing = false;
            // The widget has had the request already; true keeps Qt from delivering it a second
            // time.
            return true;
        }
        if (event->type() == QEvent::Paint && m_syncing)
            return true;
    }
    return QQuickPaintedItem::eventFilter(watched, event);
}

void O_OPaintedItemWidget::updatePolish()
{
    QQuickPaintedItem::updatePolish();
    if (!widget)
        return;
    const QSize size{int(width()), int(height())};
    QImage frame;
    // An item less than one pixel wide or high gets a null image, and paint() then draws nothing.
    if (!size.isEmpty()) {
        frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; clearing it lets the scene show through wherever
        // the widget paints nothing.
        frame.fill(Qt::transparent);
        widget->render(&frame, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    m_frame = frame;
    update();
}

void O_OPaintedItemWidget::paint(QPainter* painter)
{
    if (!m_frame.isNull())
        painter->drawImage(QPointF(0.0, 0.0), m_frame);
}

// Takes ownership of the copy, which must come from new: postEvent() deletes it after delivery,
// and without a widget it is deleted here. The original event belongs to its sender and must never
// be passed in.
void O_OPaintedItemWidget::forward(QEvent* copy)
{
    if (!widget) {
        delete copy;
        return;
    }
    QCoreApplication::postEvent(widget, copy);
}

void O_OPaintedItemWidget::forwardKey(QKeyEvent* event)
{
    forward(new QKeyEvent(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                          event->isAutoRepeat(), event->count()));
}

void O_OPaintedItemWidget::forwardMouse(QMouseEvent* event)
{
    // The item's local position serves unchanged as the widget's, since the image is drawn at the
    // item's origin without scaling.
    forward(new QMouseEvent(event->type(), event->localPos(), event->button(), event->buttons(),
                            event->modifiers()));
}

void O_OPaintedItemWidget::forwardHover(QHoverEvent* event)
{
    forward(new QHoverEvent(event->type(), event->posF(), event->oldPosF(), event->modifiers()));
}

void O_OPaintedItemWidget::keyPressEvent(QKeyEvent* event)
{
    forwardKey(event);
}

void O_OPaintedItemWidget::keyReleaseEvent(QKeyEvent* event)
{
    forwardKey(event);
}

void O_OPaintedItemWidget::inputMethodEvent(QInputMethodEvent* event)
{
    forward(new QInputMethodEvent(*event));
}

void O_OPaintedItemWidget::focusInEvent(QFocusEvent* event)
{
    forward(new QFocusEvent(event->type(), event->reason()));
}

void O_OPaintedItemWidget::focusOutEvent(QFocusEvent* event)
{
    forward(new QFocusEvent(event->type(), event->reason()));
}

// The base handler, which would ignore the press, is not called: the press stays accepted, so the
// item grabs the mouse and gets the moves and the release too.
void O_OPaintedItemWidget::mousePressEvent(QMouseEvent* event)
{
    O_ODEBUG << "O_OPaintedItemWidget::mousePressEvent(QMouseEvent *event)";
    forwardMouse(event);
}

void O_OPaintedItemWidget::mouseMoveEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void O_OPaintedItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void O_OPaintedItemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    forwardMouse(event);
}

void O_OPaintedItemWidget::wheelEvent(QWheelEvent* event)
{
    // Pixel and angle deltas are both kept, along with the phase, so the widget can tell fine
    // touchpad scrolling from wheel steps.
    forward(new QWheelEvent(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                            event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                            event->source()));
}

void O_OPaintedItemWidget::touchEvent(QTouchEvent* event)
{
    forward(new QTouchEvent(event->type(), event->device(), event->modifiers(), event->touchPointStates(),
                            event->touchPoints()));
}

void O_OPaintedItemWidget::hoverEnterEvent(QHoverEvent* event)
{
    forwardHover(event);
}

void O_OPaintedItemWidget::hoverMoveEvent(QHoverEvent* event)
{
    forwardHover(event);
}

void O_OPaintedItemWidget::hoverLeaveEvent(QHoverEvent* event)
{
    forwardHover(event);
}

void O_OPaintedItemWidget::dragEnterEvent(QDragEnterEvent* event)
{
    forward(new ForwardedDragEnterEvent(event));
}

void O_OPaintedItemWidget::dragMoveEvent(QDragMoveEvent* event)
{
    forward(new ForwardedDragEvent<QDragMoveEvent>(event, QEvent::DragMove));
}

void O_OPaintedItemWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    // A leave event carries no position or mime data, so a fresh one replaces the copy.
    forward(new QDragLeaveEvent);
}

void O_OPaintedItemWidget::dropEvent(QDropEvent* event)
{
    forward(new ForwardedDragEvent<QDropEvent>(event, QEvent::Drop));
}
