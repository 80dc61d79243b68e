#include "O_OWindowModal.h"

O_OWindowModal::O_OWindowModal(QWindow* parent)
    : QQuickWindow()
{
    // Transient, not embedded: a child window could be neither moved nor closed.
    setTransientParent(parent);
    setModality(Qt::ApplicationModal);
    setFlag(Qt::Dialog);
}

void O_OWindowModal::initial()
{
    if (initialized)
        return;
    initialized = true;
    init();
}

void O_OWindowModal::show()
{
    initial();
    QQuickWindow::show();
}

void O_OWindowModal::showMaximized()
{
    initial();
    QQuickWindow::showMaximized();
}
