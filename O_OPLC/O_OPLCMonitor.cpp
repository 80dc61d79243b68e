/*
 * Keeps the page's "dv" property on a front for the current driver, reusing the front found there
 * when it already wraps that driver.
 */
#include "O_OPLCMonitor.h"

#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceModbusPlusQml.h"

#include <QVariant>

QObject* O_OPLCMonitor::showDriver(QObject* page, O_ODeviceModbusPlus* driver)
{
    if (!page || !driver)
        return nullptr;
    auto* former = qobject_cast<O_ODeviceModbusPlusQml*>(page->property("dv").value<QObject*>());
    if (former && former->device == driver)
        return former;
    auto* front = new O_ODeviceModbusPlusQml(driver, page);
    front->ownsDevice = false;
    O_ODeviceQml::relayDeviceSignals(front);
    O_ODeviceModbusPlusQml::relayModbusSignals(front);
    page->setProperty("dv", QVariant::fromValue<QObject*>(front));
    // By now "dv" holds the new front, so the page's bindings no longer lead to this one.
    if (former)
        former->deleteLater();
    return front;
}
