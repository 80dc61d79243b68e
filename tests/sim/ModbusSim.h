#pragma once
// A Modbus slave for tests, RTU over a serial path (one end of a PtyPair),
// TCP on 127.0.0.1, or RTU over a TCP connection it dials itself, with the faults a real field device shows on demand:
// silence, late replies, replies in pieces, noise in front, a wrong CRC,
// exception replies. It answers functions 01, 02, 03, 05, 06, 0F and 10 from
// its own map of 65536 holding registers and coils.
//
// Speed. A pty carries bytes at any speed, so the simulator does not judge
// speeds itself: it opens its end at the speed it is to answer at (and
// setBaudRate changes it), and the PtyPair delivers garbled bytes while the
// two ends are set to different speeds. So a master that opens the other end
// at another speed gets no valid request through and no reply back, as on a
// real line; set PtyPair::setSpeedCheck(false) to talk at any speed.
//
// The simulator lives in the thread that makes it and works from its event
// loop. Fault settings take a number of requests they apply to: -1 means
// every request from now on, 0 switches the fault off.

#include "ReplyFaults.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QHostAddress;
class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

class ModbusSim : public QObject
{
    Q_OBJECT
public:
    static constexpr int mapSize = 65536;

    explicit ModbusSim(QObject* parent = nullptr);
    ~ModbusSim() override;

    // RTU on a serial device path, e.g. PtyPair::pathB(); raw 8N1.
    bool openSerial(const QString& path, qint32 baudRate = 115200);
    // RTU on a descriptor the simulator takes over, such as the master side
    // of a single pty (one hop less than a PtyPair, for throughput runs); its
    // settings are left alone, there is no speed to answer at.
    bool adoptDescriptor(int fd);
    bool setBaudRate(qint32 baudRate);
    qint32 baudRate() const { return m_baudRate; }
    // Modbus TCP server on 127.0.0.1, at a free port unless one is given.
    bool listenTcp(quint16 port = 0);
    quint16 tcpPort() const;
    // Client mode, as a WiFi module in direct mode: dials the listener at
    // host:port and answers RTU frames (address, PDU, CRC) on that one
    // connection. clientConnected() tells when it is up.
    void connectTcp(const QString& host, quint16 port);
    // The same from a chosen local address (bound before connecting), as a
    // gateway that the far end knows by its source address.
    void connectTcp(const QString& host, quint16 port, const QHostAddress& source);
    bool isClientConnected() const;
    // Client mode: the controller behind the module also answers the
    // identification request ("get information") with this text (empty: it
    // says nothing to it, as a bare Modbus slave).
    void setIdentification(const QByteArray& text) { m_identification = text; }
    void disconnectTcp();
    void close();
    // TCP server: ends every connection it took; it goes on listening.
    void dropConnections();
    QString errorString() const { return m_error; }

    // The address (RTU) or unit identifier (TCP) answered; requests for
    // others are ignored. Default 1.
    void setUnitId(quint8 unit) { m_unit = unit; }
    // A gateway in front of several slaves: requests for `unit` are answered
    // from `module`'s map (faults and the request log stay this one's).
    void attachModule(quint8 unit, ModbusSim* module) { m_modules.insert(unit, module); }

    quint16 holdingRegister(int address) const { return m_registers.value(address); }
    void setHoldingRegister(int address, quint16 value) { m_registers[address] = value; }
    void setHoldingRegisters(int address, const QVector<quint16>& values);
    bool coil(int address) const { return m_coils.value(address); }
    void setCoil(int address, bool on) { m_coils[address] = on; }

    // Faults, each for the next `requests` requests (-1 = all, 0 = off).
    // No reply at all; this late; in pieces; bytes in front; RTU: the last
    // CRC byte flipped.
    void setSilent(int requests) { m_faults.setSilent(requests); }
    void setReplyDelay(int ms, int requests = -1) { m_faults.setReplyDelay(ms, requests); }
    void setSplit(const QList<int>& sizes, int gapMs, int requests = -1) { m_faults.setSplit(sizes, gapMs, requests); }
    void setNoise(const QByteArray& bytes, int requests = -1) { m_faults.setNoise(bytes, requests); }
    void setBadCrc(int requests) { m_faults.setBadCheck(requests); }
    void setException(int code, int requests = -1);      // exception reply with this code
    // The replies to the next `requests` requests wait until releaseReplies()
    // (a reply as late as a test needs, however slow the machine).
    void holdReplies(int requests) { m_faults.setHeld(requests); }
    void releaseReplies() { m_faults.releaseHeld(); }
    // TCP: the transaction identifier of the reply is this instead of the
    // request's (a reply to another transaction).
    void setForeignTransaction(quint16 transaction, int requests);

    // Every well-formed request for this unit (or an attached one), in order (without CRC or
    // header), also those left unanswered.
    const QList<QByteArray>& requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const QByteArray& pdu);
    void replied(const QByteArray& bytes);
    void clientConnected();
    void clientDisconnected();

private:
    void readSerial();
    void readTcp(QTcpSocket* socket);
    void readClient();
    QByteArray m_identification;
    bool takeRtuFrame(QByteArray& buffer, QByteArray& frame);
    QByteArray answer(const QByteArray& frame, bool* exception);
    QByteArray exceptionReply(const QByteArray& frame, int code) const;
    void handle(const QByteArray& frame, QTcpSocket* socket, const QByteArray& mbap);
    void send(const QByteArray& bytes, QTcpSocket* socket);
    void writeNow(const QByteArray& bytes, QPointer<QTcpSocket> socket);

    QString m_error;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTcpServer* m_server = nullptr;
    qint32 m_baudRate = 0;
    QByteArray m_serialBuffer;
    QHash<QTcpSocket*, QByteArray> m_tcpBuffers;
    QTcpSocket* m_client = nullptr;
    QByteArray m_clientBuffer;
    quint8 m_unit = 1;
    QHash<quint8, ModbusSim*> m_modules;
    QVector<quint16> m_registers;
    QVector<bool> m_coils;
    QList<QByteArray> m_requests;

    ReplyFaults m_faults;
    SimFault m_exception;
    int m_exceptionCode = 0;
    SimFault m_foreign;
    quint16 m_foreignTransaction = 0;
};
