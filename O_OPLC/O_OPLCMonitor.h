#pragma once
// The PLC page's monitor handler, the part the register monitor page needs:
// while the monitor button is on, the page's device front wraps the current
// PLC-Plus driver. Still missing: the button itself and showing the page in
// place of the task tables, which the PLC page builds.

class O_ODeviceModbusPlus;
class QObject;

class O_OPLCMonitor
{
public:
    // Gives page (a "PLC_SingleUi" document) a front around driver unless its
    // front already wraps it; the former front is deleted later. The front
    // does not own the driver. No serial number is set: the notes made there
    // use keys that begin with an empty one.
    static QObject* showDriver(QObject* page, O_ODeviceModbusPlus* driver);
};
