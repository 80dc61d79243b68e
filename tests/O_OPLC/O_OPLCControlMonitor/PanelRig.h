#pragma once
// Fixtures of the register panel tests: the real Modbus master made by the
// device factory in worker thread 0, its link on a serial port over a
// pseudo-terminal (or a TCP socket on loopback) in the same thread, the
// controller's register image in the controller simulator, and panels on screen
// in a window of real size.

#include "EventWait.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceModbusPlusQml.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OPLCRegisterPanelItem.h"
#include "O_OQTableModel.h"
#include "O_OSender.h"
#include "O_OTableBasic.h"
#include "O_OThread.h"
#include "PlcMonitorSim.h"
#include "PolledNotes.h"
#include "PtyPair.h"
#include "ThreadCall.h"

#include <QQuickWindow>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QtQuick/private/qquicktextinput_p.h>

#include <memory>

constexpr qint32 panelRigBaud = 115200;

using TestSupport::inThreadOf;

// One device front with its link in worker thread 0.
struct WorkerDevice {
    QObject owner;
    O_ODeviceModbusPlusQml* front = nullptr;
    O_ODeviceModbusPlus* device = nullptr;
    QIODevice* transport = nullptr;
    O_OComAdminPlus* link = nullptr;
    QTcpServer* server = nullptr;

    WorkerDevice()
    {
        front = qobject_cast<O_ODeviceModbusPlusQml*>(O_ODeviceCreator::instance()->createModbus(&owner));
        device = qobject_cast<O_ODeviceModbusPlus*>(front->device.data());
    }
    ~WorkerDevice() { close(); }

    bool openSerial(const QString& path)
    {
        bool ok = false;
        inThreadOf(device, [&] {
            auto* port = new QSerialPort;
            port->setPortName(path);
            ok = port->open(QIODevice::ReadWrite) && port->setBaudRate(panelRigBaud);
            attach(port);
        });
        return ok;
    }

    bool openTcp(quint16 port)
    {
        bool ok = false;
        inThreadOf(device, [&] {
            device->modbusMode = O_ODevice::ModbusTCP;
            auto* socket = new QTcpSocket;
            socket->connectToHost(QStringLiteral("127.0.0.1"), port);
            ok = socket->waitForConnected(2000);
            attach(socket);
        });
        return ok;
    }

    // The WiFi-direct way: the controller dials our server on 127.0.0.1 and
    // the link runs on the accepted socket, RTU frames over TCP.
    quint16 listenForController()
    {
        quint16 port = 0;
        inThreadOf(device, [&] {
            server = new QTcpServer;
            if (!server->listen(QHostAddress::LocalHost, 0))
                return;
            port = server->serverPort();
            QObject::connect(server, &QTcpServer::newConnection, server,
                             [this] { attach(server->nextPendingConnection()); });
        });
        return port;
    }

    bool isLinked()
    {
        bool linked = false;
        inThreadOf(device, [&] { linked = device->comAdminPlus != nullptr; });
        return linked;
    }

    void close()
    {
        if (!transport && !server && !link)
            return;
        inThreadOf(device, [&] {
            device->setComAdminPlus(nullptr);
            if (link)
                link->clear();
            delete link;
            delete transport;
            delete server;
        });
        link = nullptr;
        transport = nullptr;
        server = nullptr;
    }

    // The notes of the bindings the link polls for this device, in group order.
    QStringList polledNotes()
    {
        return inThreadOf(device, [this] { return TestSupport::polledNotes(link, device); });
    }

    // The notes of the bindings this device has in the link's polling group
    // of that interval, sorted; empty unless the group's timer repeats.
    QStringList notesPolledEvery(int intervalMs)
    {
        QStringList notes = inThreadOf(device, [this, intervalMs] {
            return TestSupport::polledNotes(link, device, [intervalMs](const O_OComAdminPlus::LoopData* group) {
                return group->timer->interval() == intervalMs && group->timer->isActive()
                    && !group->timer->isSingleShot();
            });
        });
        notes.sort();
        return notes;
    }

private:
    void attach(QIODevice* io)
    {
        if (!io)
            return;
        transport = io;
        link = new O_OComAdminPlus;
        link->transport = io;
        QObject::connect(link, &O_OComAdminPlus::write, io, [io](const QByteArray& bytes) { io->write(bytes); });
        QObject::connect(io, &QIODevice::readyRead, link, [this, io] { link->receive(io->readAll(), nullptr); });
        device->setComAdminPlus(link);
    }
};

// The simulator on the other end of a pty pair, loaded with the image.
struct SimEnd {
    PtyPair pty;
    PlcMonitorSim sim;

    bool open()
    {
        sim.loadRegisterImage();
        return pty.isOpen() && sim.openSerial(pty.pathB(), panelRigBaud);
    }
};

// The cell item showing (row, column), or null when it is not loaded.
inline O_OPLCRegisterPanelItem* cellAt(O_OPLCRegisterPanel* panel, int row, int column = 1)
{
    return panel->view ? qobject_cast<O_OPLCRegisterPanelItem*>(panel->view->itemAtCell(row, column)) : nullptr;
}

inline QString modelText(O_OPLCRegisterPanel* panel, int row, int column = 1)
{
    return panel->model->data(row, column, 0).toString();
}

// Emits a reply of the device from its own thread, as the master does.
inline void replyUShorts(O_ODeviceModbusPlus* device, ushort first, const QList<ushort>& data)
{
    inThreadOf(device, [=] { emit device->received03UShort(QStringLiteral("other"), first, ushort(data.size()), data); });
}

inline void replyUInts(O_ODeviceModbusPlus* device, ushort first, const QList<uint>& data)
{
    inThreadOf(device, [=] { emit device->received03UInt(QStringLiteral("other"), first, ushort(2 * data.size()), data); });
}
