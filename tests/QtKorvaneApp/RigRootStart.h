#pragma once
// The burn-in rig root as `--app rig` starts it, for tests: the settings
// store open, the serial-port creator in worker thread 0 as the start-up
// leaves it, each zone at the test's loopback port, and the link, reconnect
// and refresh delays shortened. The caller keeps a temporary documents and
// working folder for the run.

#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TestSupport.h"
#include "XM_RIG_AgingEquipment.h"

#include <QQuickWindow>

namespace RigRoot {

// A loopback port that refuses connections: a zone that stays offline.
inline quint16 closedPort()
{
    return TestSupport::refusedLoopbackPort();
}

// The window of the `rig` row, or null when the row or its window is missing.
inline QQuickWindow* start(const QList<quint16>& zonePorts)
{
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    if (!O_OMySql2::instance()->keyValue)
        return nullptr;
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    QMetaObject::invokeMethod(creator, [creator] { creator->init(); }, Qt::QueuedConnection);

    XM_RIG_AgingEquipment::Options& options = XM_RIG_AgingEquipment::options();
    options.endpoint = [zonePorts](int zone) { return qMakePair(QStringLiteral("127.0.0.1"), zonePorts.at(zone)); };
    options.linkDelayMs = 10;
    options.reconnectMs = 200;
    options.refreshMs = 20;
    const AppRoot* root = findAppRoot(QStringLiteral("rig"));
    if (!root || !appRootList().contains(QStringLiteral("rig")))
        return nullptr;
    return qobject_cast<QQuickWindow*>(root->start({}));
}

} // namespace RigRoot
