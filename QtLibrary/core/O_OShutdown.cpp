#include "O_OShutdown.h"

#include "O_ODelayedSave.h"
#include "O_OThread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QWindow>

namespace {

struct Hook
{
    QMutex mutex;
    // One connection per application object: tests make several in turn.
    QPointer<QCoreApplication> hookedTo;
    QMetaObject::Connection connection;
    bool takenOver = false;
};

// Never destroyed: a worker may be made during the static destruction.
Hook& hook()
{
    static Hook* const instance = new Hook;
    return *instance;
}

} // namespace

void O_OShutdown::hookQuit()
{
    Hook& h = hook();
    QMutexLocker lock(&h.mutex);
    QCoreApplication* application = QCoreApplication::instance();
    if (h.takenOver || !application || h.hookedTo == application)
        return;
    h.hookedTo = application;
    h.connection = QObject::connect(application, &QCoreApplication::aboutToQuit, application, &O_OShutdown::finish);
}

void O_OShutdown::takeOver()
{
    Hook& h = hook();
    QMutexLocker lock(&h.mutex);
    h.takenOver = true;
    QObject::disconnect(h.connection);
}

void O_OShutdown::finish()
{
    // The saves first: one that posts its write to its worker finds it running.
    O_ODelayedSave::flushAll();
    O_OThread::quitAll();
}

void O_OShutdown::closeModalWindows()
{
    for (int left = QGuiApplication::allWindows().size(); left > 0; --left) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal)
            return;
        modal->close();
        if (modal->isVisible())
            modal->hide();
    }
}

void O_OShutdown::closeShownWindows()
{
    QList<QPointer<QWindow>> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        windows << window;
    for (const QPointer<QWindow>& window : qAsConst(windows)) {
        if (window && window->isVisible())
            window->close();
    }
}
