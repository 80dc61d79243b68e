#include "O_OMainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>

namespace {

const char watchName[] = "O_OMainWindowEnd";

// Sees the close before the window does; the quit waits until the window
// has answered it, so a close the window refuses (a question asked first)
// ends nothing.
class CloseWatch : public QObject
{
public:
    explicit CloseWatch(QWindow* window)
        : QObject(window)
    {
        setObjectName(QLatin1String(watchName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            QPointer<QWindow> window = static_cast<QWindow*>(watched);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [window] {
                    if (!window || !window->isVisible())
                        QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void O_OMainWindow::endsProgram(QWindow* window)
{
    if (!window || window->findChild<QObject*>(QLatin1String(watchName), Qt::FindDirectChildrenOnly))
        return;
    new CloseWatch(window);
}
