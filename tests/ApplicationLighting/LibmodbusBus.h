#pragma once
// Output modules on one RS485 line behind a gateway: one libmodbus RTU
// slave per module address, each on its own pseudo-terminal pair, and a TCP
// connection that dials the lighting server from a chosen loopback address.
// The gateway hands each request to the module it addresses (to all for a
// broadcast) and carries the answers back. Real modules frame by the line's
// silences; a libmodbus slave frames by length and takes the frame after a
// request for another address as that module's answer, so on a shared line
// one late or missing answer puts every other slave out of step, and each
// then drops requests of its own until a byte time-out resynchronises it: on
// a loaded machine, seconds without a reply.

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
            QObject::connect(&line->port, &QSerialPort::readyRead, &socket,
                             [this, serial = &line->port] { socket.write(serial->readAll()); });
        }
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            pending += socket.readAll();
            route();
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
    // The length of the request at the head of `pending`: 0 while it is
    // incomplete, -1 for a function the modules here are never sent.
    int requestLength() const
    {
        if (pending.size() < 2)
            return 0;
        switch (quint8(pending.at(1))) {
        case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06:
            return pending.size() >= 8 ? 8 : 0;
        case 0x0F: case 0x10:
            if (pending.size() < 7)
                return 0;
            return pending.size() >= 9 + quint8(pending.at(6)) ? 9 + quint8(pending.at(6)) : 0;
        default:
            return -1;
        }
    }

    void route()
    {
        for (;;) {
            const int length = requestLength();
            if (length == 0)
                return;
            // Not a request of this line: every module sees it, as on the wire.
            const QByteArray frame = length < 0 ? pending : pending.left(length);
            pending.remove(0, frame.size());
            const int address = quint8(frame.at(0));
            for (auto& line : lines) {
                if (length < 0 || address == 0 || line->slave->rtuAddress() == address)
                    line->port.write(frame);
            }
        }
    }

    struct Line
    {
        PtyPair pty;
        std::unique_ptr<LibmodbusSlave> slave;
        QSerialPort port;
    };
    std::vector<std::unique_ptr<Line>> lines;
    QByteArray pending;
};
