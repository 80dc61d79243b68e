#include "O_OWindow.h"

O_OWindow::O_OWindow(Qt::WindowModality modality)
    : QQuickWindow()
{
    setModality(modality);
}

void O_OWindow::initial()
{
    if (initialized)
        return;
    // Set first: a subclass's init may show the window itself.
    initialized = true;
    init();
}

void O_OWindow::show()
{
    initial();
    QQuickWindow::show();
}

void O_OWindow::showMaximized()
{
    initial();
    QQuickWindow::showMaximized();
}
