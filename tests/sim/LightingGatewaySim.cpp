/*
 * Plays a lighting gateway: one ModbusSim holds the connection to the server, and a further one
 * per module holds that module's map. A request the gateway accepts passes through prepare()
 * before it is answered, which brings the module's clock registers or output bits up to date, or
 * silences the request. The clock time itself is not stored, only its offset from the computer's
 * clock, so it runs on between reads.
 */
#include "LightingGatewaySim.h"

#include <QVector>

namespace {
// Our gateway answers no address of its own: only its modules reply.
constexpr quint8 gatewayUnit = 248;

int be16(const QByteArray& bytes, int at)
{
    return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1));
}
}

LightingGatewaySim::LightingGatewaySim(const QList<int>& modules, QObject* parent)
    : QObject(parent)
{
    m_gateway.setUnitId(gatewayUnit);
    for (int address : modules) {
        auto* module = new ModbusSim(this);
        module->setUnitId(quint8(address));
        m_modules.insert(address, module);
        m_gateway.attachModule(quint8(address), module);
    }
    // Runs before the gateway answers: the clock reads the time of the read.
    connect(&m_gateway, &ModbusSim::requestReceived, this, &LightingGatewaySim::prepare);
    // Connected second, so a listener finds the changes of prepare() already made: Qt calls slots
    // in the order of their connection.
    connect(&m_gateway, &ModbusSim::requestReceived, this, &LightingGatewaySim::requestReceived);
}

void LightingGatewaySim::connectTo(const QHostAddress& source, quint16 port)
{
    m_source = source;
    m_port = port;
    m_gateway.connectTcp(QStringLiteral("127.0.0.1"), port, source);
}

void LightingGatewaySim::reconnect()
{
    m_gateway.connectTcp(QStringLiteral("127.0.0.1"), m_port, m_source);
}

void LightingGatewaySim::disconnectFromServer()
{
    m_gateway.disconnectTcp();
}

bool LightingGatewaySim::isConnected() const
{
    return m_gateway.isClientConnected();
}

QDateTime LightingGatewaySim::clock(int address) const
{
    return QDateTime::currentDateTime().addSecs(m_clockOffsets.value(address));
}

void LightingGatewaySim::setOutput(int address, int output, bool on)
{
    ModbusSim* module = m_modules.value(address);
    if (!module)
        return;
    module->setCoil(output, on);
    quint16 bits = module->holdingRegister(0);
    // Register 0 mirrors the outputs as bits: output 3 sets or clears 0x0008.
    bits = on ? quint16(bits | (1u << output)) : quint16(bits & ~(1u << output));
    module->setHoldingRegister(0, bits);
}

bool LightingGatewaySim::output(int address, int output) const
{
    ModbusSim* module = m_modules.value(address);
    return module && (module->holdingRegister(0) >> output) & 1;
}

QList<QByteArray> LightingGatewaySim::requestsFor(int address) const
{
    QList<QByteArray> frames;
    for (const QByteArray& frame : m_gateway.requests()) {
        if (quint8(frame.at(0)) == address)
            frames.append(frame);
    }
    return frames;
}

void LightingGatewaySim::prepare(const QByteArray& pdu)
{
    const int address = quint8(pdu.at(0));
    ModbusSim* module = m_modules.value(address);
    if (!module || pdu.size() < 6)
        return;
    const int function = quint8(pdu.at(1));
    const int reg = be16(pdu, 2);
    const auto silent = m_silent.constFind(address);
    if (silent != m_silent.constEnd() && reg >= silent->first && reg <= silent->second) {
        // This still reaches the current request, because the gateway emits requestReceived before
        // it asks whether to stay silent.
        m_gateway.setSilent(1);
        return;
    }
    // True when the read overlaps the clock: 4 registers from 29998 reach 30001 and refresh it, 2
    // from there end at 29999 and do not.
    if (function == 0x03 && reg <= clockRegister + 6 && reg + be16(pdu, 4) > clockRegister) {
        const QDateTime now = clock(address);
        module->setHoldingRegisters(clockRegister,
                                    {quint16(now.date().year() - 2000), quint16(now.date().month()),
                                     quint16(now.date().day()), quint16(now.time().hour()),
                                     quint16(now.time().minute()), quint16(now.time().second()), 0});
    } else if (function == 0x05) {
        // The module's own answer sets the coil but not register 0; setOutput() changes both.
        setOutput(address, reg, be16(pdu, 4) == 0xFF00);
    } else if (function == 0x10 && reg == clockRegister && pdu.size() >= 7 + 12) {
        const QDateTime written(QDate(2000 + be16(pdu, 7), be16(pdu, 9), be16(pdu, 11)),
                                QTime(be16(pdu, 13), be16(pdu, 15), be16(pdu, 17)));
        // A time one hour ahead of the computer gives 3600, which clock() adds from then on.
        m_clockOffsets[address] = QDateTime::currentDateTime().secsTo(written);
        emit clockWritten(address);
    }
}
