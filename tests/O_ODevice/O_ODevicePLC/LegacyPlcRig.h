#pragma once
// An older controller device on a group of its own administrator, in the
// test's (GUI) thread as the program keeps it, with the PLC page and the
// application's message window built once. The link is the test's choice:
// bytes collected by hand, the controller simulator in this process, the
// simulator behind a real pseudo-terminal, or the simulator as the older
// WiFi module that the older TCP link dials on loopback.

#include "PlcRig.h"

#include "O_ODevicePLC_Task.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "O_OTcpSocket2.h"
#include "Senders.h"

#include <QSerialPort>
#include <memory>

inline O_ODevicePLC::Intervals legacyIntervals()
{
    O_ODevicePLC::Intervals waits;
    waits.forceRunWatchdog = 1000;
    waits.forceRunDelay = 100;
    waits.forceRunRepeat = 120;
    waits.forceRunPass = 300;
    waits.afterUserData = 30;
    waits.pendingDelay = 20;
    waits.uploadChunk = 200;
    return waits;
}

class LegacyPlcRig
{
public:
    LegacyPlcRig()
    {
        initPlcPage();
        admin.currentIndex = 0;
        device = std::make_unique<O_ODevicePLC_Task>();
        device->setIntervals(legacyIntervals());
        // A serial link the test feeds; tests of other links set theirs.
        device->communicationMode = O_ODeviceBase::SerialPortPoint;
        group = admin.addDevices(0, device.get());
        device->priorityGroup = group;
        device->qtComAdmin = &admin;
        QObject::connect(&admin, &QtComAdmin::write, &collector, [this](const QByteArray& data) { written << data; });
        QObject::connect(app, &Application::popUpMsgBottom, &collector, [this](const QString& l) { messages << l; });
        QObject::connect(app, &Application::addMsgBottom, &collector, [this](const QString& l) { messages << l; });
    }

    ~LegacyPlcRig()
    {
        device.reset();
        wifi.reset();
        if (port)
            port->close();
    }

    // The simulator answers in this process, without a line between; its
    // answers come later, as a link's do, not inside the write.
    void attachSim()
    {
        QObject::connect(&admin, &QtComAdmin::write, &sim, &PlcSim::feed);
        QObject::connect(&sim, &PlcSim::output, &admin, &QtComAdmin::receive, Qt::QueuedConnection);
    }

    // The simulator behind a pseudo-terminal, both ends at 115200 8N1.
    bool attachPty()
    {
        return pty.isOpen() && sim.openSerial(pty.pathB()) && attachPort();
    }

    // Our end of the pseudo-terminal, whoever serves its far end.
    bool attachPort()
    {
        port = std::make_unique<QSerialPort>(pty.pathA());
        port->setBaudRate(115200);
        if (!port->open(QIODevice::ReadWrite))
            return false;
        QObject::connect(&admin, &QtComAdmin::write, port.get(), [this](const QByteArray& d) { port->write(d); });
        QObject::connect(port.get(), &QSerialPort::readyRead, &admin, [this] { admin.receive(port->readAll()); });
        return true;
    }

    // The WiFi module listens on loopback, the older TCP link dials it and
    // the device goes over it in WiFi mode (handshakes included).
    bool attachTcp()
    {
        const quint16 tcpPort = sim.listenTcp();
        if (!tcpPort)
            return false;
        wifi = std::make_unique<O_OTcpClient2>(nullptr, 100);
        device->setWifi(wifi.get());
        wifi->connectToHost(QStringLiteral("127.0.0.1"), tcpPort);
        return TestSupport::waitFor([this] { return sim.isTcpConnected(); }, 5000);
    }

    // "pty" or "tcp", as the tests' tables name the real links.
    bool attach(const QString& link)
    {
        return link == QLatin1String("tcp") ? attachTcp() : attachPty();
    }

    void reply(const QByteArray& bytes) { admin.receive(bytes); }

    // The lines of the message window, without their time stamps.
    QStringList lines() const
    {
        QStringList out;
        for (const QString& line : messages)
            out << line.section(QStringLiteral("]    "), 1);
        return out;
    }
    QString lastLine() const { return lines().value(lines().size() - 1); }

    QtComAdmin admin;
    std::unique_ptr<O_ODevicePLC_Task> device;
    PriorityGroup* group = nullptr;
    PlcSim sim;
    PtyPair pty;
    std::unique_ptr<QSerialPort> port;
    std::unique_ptr<O_OTcpClient2> wifi;
    QObject collector;
    QList<QByteArray> written;
    QStringList messages;
};
