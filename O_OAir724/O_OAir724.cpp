#include "O_OAir724.h"

#include "Application.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBar.h"
#include "O_OThread.h"

O_OAir724* O_OAir724::instance()
{
    // Never freed: the controller in the worker thread queues calls to it.
    static O_OAir724* const page = new O_OAir724;
    return page;
}

void O_OAir724::init()
{
    if (device)
        return;
    // The controller lives as long as the process: no parent, never deleted.
    device = new O_OAir724Device;
    O_OThread::moveToThread(device);
    if (app)
        connect(device, &O_OAir724Device::message, app, &Application::autoBottom);
    toolBar = new O_OAir724ToolBar(this);
}
