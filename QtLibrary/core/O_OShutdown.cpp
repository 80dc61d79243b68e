/*
 * Ends a run in steps that the caller puts in order: the window functions close what is shown,
 * then finish() spends one shared deadline on delayed saves, registered stops and workers in turn.
 * Stops sit in a map under rising keys, so they run in the order they were added.
 */
#include "O_OShutdown.h"

#include "O_ODelayedSave.h"
#include "O_OEndDeadline.h"
#include "O_OThread.h"

#include <QGuiApplication>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWindow>

namespace {

// Touched in the GUI thread only.
QMap<int, O_OShutdown::Stop>& stops()
{
    static QMap<int, O_OShutdown::Stop> registered;
    return registered;
}

} // namespace

bool O_OShutdown::finish()
{
    const QDeadlineTimer deadline = O_OEndDeadline::current();
    // The saves first: one that posts its write to its worker finds it running.
    O_ODelayedSave::flushAll(deadline);
    bool allEnded = true;
    // A stop may remove itself, or another.
    const QList<int> keys = stops().keys();
    for (int key : keys) {
        // A stop removed since the keys were copied reads back empty and is skipped.
        const Stop stop = stops().value(key);
        if (stop && !stop(deadline))
            allEnded = false;
    }
    // quitAll stands left of the && so that the workers are stopped even after a failed stop.
    return O_OThread::quitAll(deadline) && allEnded;
}

int O_OShutdown::addStop(Stop stop)
{
    static int lastKey = 0;
    stops().insert(++lastKey, std::move(stop));
    return lastKey;
}

void O_OShutdown::removeStop(int key)
{
    stops().remove(key);
}

void O_OShutdown::closeModalWindows()
{
    // Bounded by the window count: a close that opens another modal window cannot keep this going
    // without end.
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
    // Guarded pointers, as closing one window may delete others in the list.
    QList<QPointer<QWindow>> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        windows << window;
    for (const QPointer<QWindow>& window : qAsConst(windows)) {
        if (window && window->isVisible())
            window->close();
    }
}
