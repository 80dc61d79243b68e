#pragma once

#include <QObject>

class O_OAir724Device;
class O_OAir724ToolBar;

// The Air724 page controller, one per process: the hub through which the
// parts of the Lua tab reach one another. Members are null until init() has
// run.
class O_OAir724 : public QObject
{
    Q_OBJECT
public:
    static O_OAir724* instance();

    // Makes the device controller and moves it to worker thread 0, then the
    // page's parts on the GUI thread. Runs once.
    void init();

    O_OAir724ToolBar* toolBar = nullptr;
    O_OAir724Device* device = nullptr;

private:
    O_OAir724() = default;
};
