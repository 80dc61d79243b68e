#include "O_OUiSample.h"

#include "O_OUi.h"

#include <QPointer>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

namespace O_OUiSample {

void grab(QQuickWindow* window, QQuickItem* sample, bool fill, QObject* receiver,
          const std::function<void(const QUrl&)>& ready)
{
    if (!window || !sample) {
        delete sample;
        return;
    }
    sample->setParentItem(window->contentItem());
    sample->setParent(window->contentItem());
    if (fill || sample->width() == 0 || sample->height() == 0) {
        // The content item takes the window's size only when the window is
        // exposed; the grab below needs it now.
        window->contentItem()->setSize(window->size());
        sample->setSize(window->size());
        O_OUi::anchorsFill(sample, window->contentItem());
    }
    window->show();
    const QSharedPointer<QQuickItemGrabResult> result = sample->grabToImage();
    if (!result) {
        sample->deleteLater();
        return;
    }
    QPointer<QObject> alive(receiver);
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, sample, [alive, result, sample, ready] {
        if (alive)
            ready(result->url());
        sample->deleteLater();
    });
}

}
