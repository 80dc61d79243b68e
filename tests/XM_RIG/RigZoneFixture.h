#pragma once
// A zone device of the burn-in rig bound to a reconnecting TCP client of a
// loopback port (a RigZoneSim or libmodbus), both in the test's thread.
// Waits wake for each byte (EventWait.h): the simulator answers in this
// thread, and a wait that sleeps 10 ms between looks holds each answer.

#include "EventWait.h"
#include "O_OComAdminPlus.h"
#include "O_OTcpClient.h"
#include "XM_RIG_Device.h"

#include <QSignalSpy>
#include <QTest>

namespace RigTest {

constexpr int zoneWaitMs = 5000;

// A device bound to a reconnecting TCP client of a loopback port.
struct Zone {
    O_OTcpClient client{nullptr, 25};
    XM_RIG_Device device;
    explicit Zone(quint16 port, int area = 2)
    {
        device.area = area;
        client.addDevice(&device);
        client.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    bool online() { return TestSupport::waitFor([this] { return device.comAdminPlus != nullptr; }, zoneWaitMs); }
    // Polling off, so that only the test's own requests travel.
    void quiet()
    {
        // The bindings reach the link's groups by posted calls.
        QCoreApplication::processEvents();
        device.comAdminPlus->clear();
        // A request already sent is still answered: wait until the link
        // is idle behind a read of our own.
        roundTrip();
    }
    // Reads the voltage register under a note of its own and waits for the
    // reply: everything queued before has been handled by then.
    bool roundTrip()
    {
        QSignalSpy replies(&device, &O_ODeviceModbusPlus::received03UShort);
        read(false, QStringLiteral("marker"), 2, 1);
        return TestSupport::waitFor([&] {
            for (const auto& args : replies) {
                if (args.at(0).toString() == QLatin1String("marker"))
                    return true;
            }
            return false;
        }, zoneWaitMs);
    }
    void read(bool wide, const QString& note, int registerAddress, int count)
    {
        O_OSender* request = wide ? device.get03UInt(note, ushort(registerAddress), ushort(count), 1500, 0,
                                                     O_OSender::Recycle)
                                  : device.get03UShort(note, ushort(registerAddress), ushort(count), 1500, 0,
                                                       O_OSender::Recycle);
        device.writeSender(request, false);
    }
};

} // namespace RigTest
