#include "O_OShutdown.h"

#include "O_ODelayedSave.h"
#include "O_OThread.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

bool O_OShutdown::finish()
{
    // The saves first: one that posts its write to its worker finds it running.
    O_ODelayedSave::flushAll();
    return O_OThread::quitAll();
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
