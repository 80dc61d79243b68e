#pragma once
// Output modules on one RS485 line behind a gateway: one libmodbus RTU
// slave per module address, each on its own pseudo-terminal pair, and a TCP
// connection that dials the lighting server from a chosen loopback address
// and carries every frame to all of them, as the line does; the addressed
// module answers, and its answer reaches the other modules too. A libmodbus
// slave that saw a request for another address takes the next frame as that
// module's answer and drops it: without the answer it would drop the next
// request instead, and polls closer than its response time-out (0.5 s)
// would go unanswered for good.

#include "ModbusRig.h"

#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>

#include <memory>
#include <vector>

class LibmodbusBus
{
public:
    // One slave per address, each with `registers` holding registers.
    LibmodbusBus(const QList<int>& addresses, int registers)
    {
        for (int address : addresses) {
            auto line = std::make_unique<Line>();
            line->slave = std::make_unique<LibmodbusSlave>(registers, address);
            lines.push_back(std::move(line));
        }
    }

    bool start(const QHostAddress& source, quint16 port)
    {
        for (auto& line : lines) {
            if (!line->pty.isOpen())
                return false;
            line->pty.setSpeedCheck(false);
            if (!line->slave->startRtu(line->pty.pathA()))
                return false;
            line->port.setPortName(line->pty.pathB());
            if (!line->port.open(QIODevice::ReadWrite) || !line->port.setBaudRate(rigBaudRate))
                return false;
            QSerialPort* serial = &line->port;
            QObject::connect(serial, &QSerialPort::readyRead, &socket, [this, serial] {
                const QByteArray bytes = serial->readAll();
                socket.write(bytes);
                for (auto& other : lines) {
                    if (&other->port != serial)
                        other->port.write(bytes);
                }
            });
        }
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            const QByteArray bytes = socket.readAll();
            for (auto& line : lines)
                line->port.write(bytes);
        });
        if (!socket.bind(source))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(5000);
    }

    // The slave at `address`; null for none.
    LibmodbusSlave* slave(int address) const
    {
        for (const auto& line : lines) {
            if (line->slave->rtuAddress() == address)
                return line->slave.get();
        }
        return nullptr;
    }

    QTcpSocket socket;

private:
    struct Line
    {
        PtyPair pty;
        std::unique_ptr<LibmodbusSlave> slave;
        QSerialPort port;
    };
    std::vector<std::unique_ptr<Line>> lines;
};
