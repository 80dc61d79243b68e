#include "MainWindow.h"

#include <QtQuickTemplates2/private/qquickswipeview_p.h>

// Outside any namespace, as the resource initialiser needs.
static void initControlMonitorQml()
{
    Q_INIT_RESOURCE(ControlMonitorQml);
}

void MainWindow::initResources()
{
    initControlMonitorQml();
}

MainWindow::MainWindow(QObject* parent)
    : MainWindowPhone(parent)
{
}

void MainWindow::set_itemUser(QQuickItem* value)
{
    if (itemUser == value)
        return;
    itemUser = value;
    emit itemUserChanged();
}

void MainWindow::swipeViewHandedOver()
{
    // A tab bar held already follows at once.
    swipeView->setCurrentIndex(plcPageIndex);
}
