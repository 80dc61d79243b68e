/*
 * Grabs a sample item to a picture inside a window that is already shown. grab() goes straight to
 * grabIn() when the anchor's window is visible; otherwise it parks the sample and retries on each
 * change of window or visibility. grabIn() puts the sample on a stage shared by the whole window,
 * starts the asynchronous grab and deletes the sample when the picture is ready. grab() owns the
 * sample from the call on, so the caller must not delete it.
 */
#include "O_OUiSample.h"

#include <QPointer>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include <memory>

namespace O_OUiSample {

namespace {
const QString stageName = QStringLiteral("O_OUiSampleStage");
// Far beyond any screen: the grab renders the sample on its own, wherever it
// stands, while the window's frame never shows it.
constexpr qreal stageOffset = -100000;

QQuickItem* stageIn(QQuickWindow* window)
{
    QQuickItem* content = window->contentItem();
    // One stage per window, found again by its object name among the direct children of the
    // content item.
    auto* found = content->findChild<QQuickItem*>(stageName, Qt::FindDirectChildrenOnly);
    if (found)
        return found;
    auto* made = new QQuickItem(content);
    made->setObjectName(stageName);
    made->setPosition(QPointF(stageOffset, stageOffset));
    // Disabled, so that no sample on the stage takes mouse or key input.
    made->setEnabled(false);
    return made;
}

void grabIn(QQuickWindow* window, QQuickItem* sample, const QSizeF& size, bool fill, QObject* receiver,
            const std::function<void(const QUrl&)>& ready)
{
    QQuickItem* holder = stageIn(window);
    sample->setParentItem(holder);
    // The visual parent alone does not own the item; with the QObject parent the sample goes with
    // the window if no picture ever arrives.
    sample->setParent(holder);
    if (fill || sample->width() == 0 || sample->height() == 0)
        sample->setSize(size);
    const QSharedPointer<QQuickItemGrabResult> result = sample->grabToImage();
    if (!result) {
        sample->deleteLater();
        return;
    }
    QPointer<QObject> alive(receiver);
    // The lambda holds `result`, which keeps the grab alive until it is ready. The connection has
    // the sample as its context, so deleting the sample drops the lambda and the result with it.
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, sample, [alive, result, sample, ready] {
        if (alive)
            ready(result->url());
        sample->deleteLater();
    });
}

QQuickWindow* shownWindow(const QQuickItem* anchor)
{
    QQuickWindow* window = anchor ? anchor->window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}
} // namespace

void grab(QQuickItem* anchor, QQuickItem* sample, const QSizeF& size, bool fill, QObject* receiver,
          const std::function<void(const QUrl&)>& ready)
{
    if (!anchor || !sample) {
        delete sample;
        return;
    }
    if (QQuickWindow* window = shownWindow(anchor)) {
        grabIn(window, sample, size, fill, receiver, ready);
        return;
    }
    // A palette is filled before its window is shown, and a grab needs a
    // shown window: the sample waits, owned by its anchor and drawn nowhere.
    sample->setParent(anchor);
    QPointer<QQuickItem> waiting(sample);
    QPointer<QObject> alive(receiver);
    // A child of the sample and the context of the connections below: they end when the sample or
    // this watcher is deleted.
    auto* watcher = new QObject(sample);
    // The watcher is deleted only later, so another signal may still come in before that; the
    // shared flag keeps the grab to one.
    auto started = std::make_shared<bool>(false);
    auto tryNow = [anchor, waiting, alive, watcher, started, size, fill, ready] {
        QQuickWindow* window = shownWindow(anchor);
        if (*started || !window || !waiting)
            return;
        *started = true;
        watcher->deleteLater();
        grabIn(window, waiting, size, fill, alive, ready);
    };
    auto watchWindow = [watcher, tryNow](QQuickWindow* window) {
        if (window)
            QObject::connect(window, &QWindow::visibleChanged, watcher, tryNow);
    };
    // The anchor may change windows before one is shown. Each new window is watched, and tryNow()
    // looks only at the one the anchor is in then.
    QObject::connect(anchor, &QQuickItem::windowChanged, watcher, [watchWindow, tryNow](QQuickWindow* window) {
        watchWindow(window);
        tryNow();
    });
    // A window the anchor already has sends no windowChanged, so it is watched from here.
    watchWindow(anchor->window());
}

} // namespace O_OUiSample
