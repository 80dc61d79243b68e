#pragma once
// The controller simulator dialled into the older Wi-Fi direct link on
// loopback, that link being the monitor's current one: the control
// monitor's tests against a controller over the real transport.

#include "LegacyMonitorRig.h"
#include "O_OComAdmin.h"
#include "O_OPLCIdentification.h"
#include "O_OPLCWifiDirectDevice.h"
#include "PlcSim.h"
#include "ProgressWait.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

struct LegacyWifiController
{
    // A wait for the controller link goes on while the controller still
    // takes frames, so a write queued behind a slow one is not judged early.
    static constexpr int idleMs = 6000;

    O_OPLCWifiDirectDevice* device = nullptr;
    PlcSim* controller = nullptr;

    // The data object started on its temporary folder, then the controller
    // connected; false with the reason in `error`, which the caller reports.
    bool start(LegacyMonitorRig& rig, QString* error)
    {
        if (!rig.start()) {
            *error = QStringLiteral("the data object's documents folder could not be made");
            return false;
        }
        return connect(rig, error);
    }

    // False with the reason in `error`; the caller reports it.
    bool connect(LegacyMonitorRig& rig, QString* error)
    {
        device = new O_OPLCWifiDirectDevice(O_OPLCIdentification::dialIn());
        device->listenAddress = QHostAddress::LocalHost;
        device->listenPort = 0;
        device->init();
        if (!device->createServer()) {
            *error = QStringLiteral("the Wi-Fi direct link does not listen on loopback");
            return false;
        }
        controller = new PlcSim;
        if (!controller->connectTcp(device->server->serverPort())) {
            *error = controller->errorString();
            return false;
        }
        if (!QTest::qWaitFor([&] { return rig.admin->wifiDirectOnline; }, 10000)) {
            *error = QStringLiteral("the data object never saw the controller online");
            return false;
        }
        // The monitor page opened on the Wi-Fi direct controller.
        rig.admin->currentAdministrator = device->handler;
        return true;
    }

    int modbusFrames() const { return controller->frameCount(PlcSim::Kind::Modbus); }

    // Whether `done()` came true before the controller stopped taking
    // Modbus frames for idleMs.
    template<typename Done>
    bool waitWhileTalking(Done done) const
    {
        return TestSupport::waitProgressing(done, [this] { return modbusFrames(); }, idleMs);
    }

    void disconnect(LegacyMonitorRig& rig)
    {
        rig.admin->currentAdministrator = nullptr;
        delete controller;
        controller = nullptr;
        delete device;
        device = nullptr;
    }
};
