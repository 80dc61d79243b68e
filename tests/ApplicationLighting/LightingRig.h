#pragma once
// The lighting application made once per test process, listening on a free
// loopback port, with short zoom steps; and the helpers its tests share.

#include "ApplicationLighting6In12Out.h"
#include "ElectricBox.h"
#include "LightingGatewaySim.h"
#include "LightingPlan.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OTcpServer.h"
#include "O_OTextCenterAuto.h"
#include "O_OTcpThreadCall.h"
#include "O_OThread.h"
#include "O_OZoomItem.h"
#include "O_OZoomObject.h"
#include "SingleScene.h"
#include "TestSupport.h"
#include "../support/EventWait.h"

#include <QtQuick/private/qquickrectangle_p.h>

#include <QTcpServer>
#include <QTest>

#include <memory>

namespace LightingRig {

using Device = ApplicationLighting6In12Out::DeviceElectricBox;

template<typename Fn>
auto inWorker(Fn fn)
{
    return O_OTcpThreadCall::call(O_OThread::thread(0), fn);
}

// An opened box's clock read at a fifth of the modules' pace. A loop polls
// one binding per tick, so the clock keeps a loop of its own, apart from the
// scene states' 300 ms. The clock write stays held for the product's time:
// on a busy machine a write may take longer than a few short ticks to land,
// and the reads before it still show the old clock.
inline void shortenOpenedBoxPace()
{
    ApplicationLighting6In12Out::linkPeriods.openedClockLoopMs = 200;
}

// The output polls at two fifths of the modules' pace: a round of a
// gateway's polls still takes many ticks, each tick one poll.
inline void shortenOutputPolls()
{
    int* loops = ApplicationLighting6In12Out::linkPeriods.outputLoopMs;
    for (int i = 0; i < 4; ++i)
        loops[i] = loops[i] * 2 / 5;
}

// Makes the application on first use.
inline ApplicationLighting6In12Out* app()
{
    if (!ApplicationLighting6In12Out::instance()) {
        shortenOpenedBoxPace();
        shortenOutputPolls();
        LightingPlan::setListenAddress(QHostAddress::LocalHost);
        LightingPlan::setListenPort(TestSupport::freeLoopbackPort());
        LightingPlan::setProjectLabel(QStringLiteral("Test site"));
        auto* made = new ApplicationLighting6In12Out;
        made->zoomItem->stepDelay = 60;
        made->zoomItem->duration = 40;
        O_OTcpServer* server = made->tcpServer;
        if (!QTest::qWaitFor([server] { return inWorker([server] { return server->isListening(); }); }, 5000))
            qWarning("the lighting server does not listen");
    }
    return ApplicationLighting6In12Out::instance();
}

inline Device* device(int row, int column, const QString& name)
{
    return app()->deviceNames.value(row).value(column).value(name);
}

// The name of the device that serves a box, for its gateway's test-plan
// address; empty when no device serves it.
inline QString deviceNameOf(int row, int column, const QString& box)
{
    Device* served = app()->devices.value(row).value(column).value(box);
    const auto& names = app()->deviceNames.value(row).value(column);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (served && it.value() == served)
            return it.key();
    }
    return QString();
}

// The output modules of every box of the device, once each.
inline QList<int> modulesOf(const Device* device)
{
    QList<int> modules;
    for (const ElectricBox* box : device->boxes) {
        for (int a : box->moduleMap.keys()) {
            if (!modules.contains(a))
                modules.append(a);
        }
    }
    std::sort(modules.begin(), modules.end());
    return modules;
}

// True while the binding `note` is polled.
inline bool polling(Device* device, const QString& note)
{
    O_ODeviceModbusPlus* master = device->master;
    return inWorker([master, note] {
        const auto it = master->bindDatas.constFind(note);
        return it != master->bindDatas.constEnd() && !it->cleared;
    });
}

// Zooms to a node (null: back to the site) and waits until it is shown.
inline bool zoomTo(O_OZoomObject* node)
{
    O_OZoomItem* zoom = app()->zoomItem;
    if (!QTest::qWaitFor([zoom] { return !zoom->isZooming(); }, 5000))
        return false;
    if (!node) {
        zoom->zoom(0);
        return QTest::qWaitFor([zoom] { return !zoom->isZooming() && zoom->currentItemObj == zoom->root; }, 5000);
    }
    if (zoom->currentItemObj != node && zoom->currentItemObj != zoom->root) {
        zoom->zoom(0);
        if (!QTest::qWaitFor([zoom] { return !zoom->isZooming() && zoom->currentItemObj == zoom->root; }, 5000))
            return false;
    }
    zoom->zoom(node);
    return QTest::qWaitFor([zoom, node] { return !zoom->isZooming() && zoom->currentItemObj == node; }, 5000);
}

// A gateway simulator of one device, dialled in from the device's
// test-plan address; it hangs up when it goes. It answers in the test's own
// thread: a wait on the link blocks in the event loop (EventWait.h) and so
// takes each request as it comes, where Qt's waits and KTRY sleep 10 ms
// between turns and hold every reply back by as much.
struct Gateway {
    static constexpr int onlineWaitMs = 10000;
    Device* device = nullptr;
    std::unique_ptr<LightingGatewaySim> sim;

    Gateway(int row, int column, const QString& name)
    {
        device = LightingRig::device(row, column, name);
        sim = std::make_unique<LightingGatewaySim>(modulesOf(device));
        sim->connectTo(LightingPlan::testAddress(row, column, name), LightingPlan::listenPort());
    }
    ~Gateway()
    {
        sim->disconnectFromServer();
        Device* d = device;
        // The server has dropped the connection before the next test dials.
        (void)TestSupport::waitFor(
            [d] { return d->boxes.first()->background->color() != QColor(QColorConstants::Svg::green); },
            onlineWaitMs);
    }
    bool online() const
    {
        const QColor green = QColorConstants::Svg::green;
        Device* d = device;
        return TestSupport::waitFor([d, green] { return d->boxes.first()->background->color() == green; }, onlineWaitMs);
    }
};

} // namespace LightingRig
