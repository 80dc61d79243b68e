#pragma once
// The gateway of a lighting distribution box: it dials the lighting server
// as a TCP client from its own loopback address and passes RTU frames to its
// output modules. Each module keeps the registers the application uses:
// coils 0-11 (outputs), register 0 (output bits), 30000-30006 (clock),
// 30100-30103 (scene members), 30200-30207 (scene times), 30300, 30302 and
// 30303 (scene states).
//
// A module's clock runs from the computer's clock with an offset per module;
// a clock write sets the offset. Faults (delay, silence, bad CRC, split
// replies) are those of the gateway's ModbusSim.

#include "ModbusSim.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>

class LightingGatewaySim : public QObject
{
    Q_OBJECT
public:
    static constexpr int clockRegister = 30000;
    static constexpr int membersRegister = 30100;
    static constexpr int timesRegister = 30200;
    static constexpr int sceneSelectRegister = 30300;
    static constexpr int fullOpenRegister = 30302;
    static constexpr int halfOpenRegister = 30303;

    explicit LightingGatewaySim(const QList<int>& modules, QObject* parent = nullptr);

    // Dials 127.0.0.1:port from `source` (a 127.0.0.x address).
    void connectTo(const QHostAddress& source, quint16 port);
    void reconnect();
    void disconnectFromServer();
    bool isConnected() const;

    // Faults and the request log of the whole gateway.
    ModbusSim* gateway() { return &m_gateway; }
    ModbusSim* module(int address) const { return m_modules.value(address); }
    QList<int> modules() const { return m_modules.keys(); }

    void setClockOffset(int address, qint64 seconds) { m_clockOffsets[address] = seconds; }
    qint64 clockOffset(int address) const { return m_clockOffsets.value(address); }
    QDateTime clock(int address) const;
    // Output i of a module, as coil and register 0 show it.
    void setOutput(int address, int output, bool on);
    bool output(int address, int output) const;

    // The module stays silent on requests whose first register lies in
    // [from, to]; the request is still logged.
    void setSilentRegisters(int address, int from, int to) { m_silent[address] = qMakePair(from, to); }
    void clearSilentRegisters() { m_silent.clear(); }

    // The requests of one module (address, function, data), in order.
    QList<QByteArray> requestsFor(int address) const;

signals:
    void requestReceived(const QByteArray& pdu);
    void clockWritten(int address);

private:
    void prepare(const QByteArray& pdu);

    ModbusSim m_gateway;
    QHash<int, ModbusSim*> m_modules;
    QHash<int, qint64> m_clockOffsets;
    QHash<int, QPair<int, int>> m_silent;
    QHostAddress m_source;
    quint16 m_port = 0;
};
