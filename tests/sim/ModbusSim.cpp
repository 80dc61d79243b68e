/*
 * Answers Modbus requests from a map in memory, over a serial descriptor, accepted TCP connections
 * or one dialled connection. Each input gathers bytes in its own buffer, cuts whole requests out
 * of it and gives them to handle(), which picks the slave, applies the faults and frames the
 * reply. answer() works on the bare frame, address first, and knows nothing of the transport. An
 * empty MBAP header marks RTU framing, and a null socket sends the reply to the descriptor.
 * Opening a line or listening closes what was open before, while dialling replaces only the
 * earlier dialled connection.
 */
#include "ModbusSim.h"

#include "ReferenceCrc.h"
#include "SimLine.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Transaction, protocol and length, two bytes each. The unit identifier is left to the frame, so
// TCP and RTU frames both start with the address.
constexpr int mbapSize = 6;

// Size of a request PDU with address (no CRC), -1 while not yet known.
int requestSize(const QByteArray& frame)
{
    if (frame.size() < 2)
        return -1;
    switch (quint8(frame.at(1))) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x05:
    case 0x06:
        return 6;
    case 0x0F:
    case 0x10:
        // Byte 6 counts the data bytes: a write of 2 registers has 4 there, so the size is 7 + 4 =
        // 11. Until that byte arrives the size is open.
        return frame.size() >= 7 ? 7 + quint8(frame.at(6)) : -1;
    default:
        return 6; // unknown functions are answered with exception 01
    }
}

} // namespace

ModbusSim::ModbusSim(QObject* parent)
    : QObject(parent)
    , m_registers(mapSize, 0)
    , m_coils(mapSize, false)
{
}

ModbusSim::~ModbusSim()
{
    close();
}

bool ModbusSim::openSerial(const QString& path, qint32 baudRate)
{
    close();
    m_fd = openSimLine(path, &m_error);
    if (m_fd < 0)
        return false;
    if (!setBaudRate(baudRate)) {
        close();
        return false;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ModbusSim::readSerial);
    return true;
}

bool ModbusSim::adoptDescriptor(int fd)
{
    close();
    if (fd < 0) {
        m_error = QStringLiteral("no descriptor");
        return false;
    }
    // From here on close() closes the descriptor. It is made non-blocking because readSerial()
    // reads until nothing is left, which would otherwise stall the event loop.
    m_fd = fd;
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ModbusSim::readSerial);
    return true;
}

bool ModbusSim::setBaudRate(qint32 baudRate)
{
    const speed_t speed = simLineSpeed(baudRate);
    if (speed == B0) {
        m_error = QStringLiteral("unsupported speed %1").arg(baudRate);
        return false;
    }
    m_baudRate = baudRate;
    // Without an open line the speed is only remembered; openSerial() therefore sets m_fd before
    // it calls this.
    if (m_fd < 0)
        return true;
    termios t{};
    ::tcgetattr(m_fd, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read returns at once with whatever is there, which ends the loop in
    // readSerial() when the line is empty.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

bool ModbusSim::listenTcp(quint16 port)
{
    close();
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        m_error = m_server->errorString();
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // dropConnections() looks for the accepted sockets among the direct children of the
            // simulator, not of the server.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readTcp(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // A later socket may get the same address and must not inherit these bytes.
                m_tcpBuffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
    return true;
}

quint16 ModbusSim::tcpPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

void ModbusSim::connectTcp(const QString& host, quint16 port)
{
    connectTcp(host, port, QHostAddress());
}

void ModbusSim::connectTcp(const QString& host, quint16 port, const QHostAddress& source)
{
    disconnectTcp();
    m_client = new QTcpSocket(this);
    connect(m_client, &QTcpSocket::connected, this, &ModbusSim::clientConnected);
    connect(m_client, &QTcpSocket::disconnected, this, &ModbusSim::clientDisconnected);
    connect(m_client, &QTcpSocket::readyRead, this, &ModbusSim::readClient);
    connect(m_client, &QTcpSocket::errorOccurred, this, [this] { m_error = m_client->errorString(); });
    if (!source.isNull() && !m_client->bind(source)) {
        m_error = m_client->errorString();
        return;
    }
    m_client->connectToHost(host, port);
}

bool ModbusSim::isClientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void ModbusSim::disconnectTcp()
{
    if (!m_client)
        return;
    // Cut the signals first, so that abort() does not report clientDisconnected. The deletion is
    // deferred because this can run inside a slot of the same socket.
    m_client->disconnect(this);
    m_client->abort();
    m_client->deleteLater();
    m_client = nullptr;
    m_clientBuffer.clear();
}

void ModbusSim::close()
{
    disconnectTcp();
    // The notifier goes before the descriptor is closed, as it must not watch a closed number that
    // the system may hand out again.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    delete m_server;
    m_server = nullptr;
    m_serialBuffer.clear();
}

void ModbusSim::dropConnections()
{
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTcpSocket* socket : sockets) {
        // The dialled socket is a direct child too, but not one the server took.
        if (socket != m_client)
            socket->abort();
    }
}

void ModbusSim::setHoldingRegisters(int address, const QVector<quint16>& values)
{
    // Values past the end of the map are dropped: two values from 65535 store only the first.
    for (int i = 0; i < values.size() && address + i < mapSize; ++i)
        m_registers[address + i] = values.at(i);
}

void ModbusSim::setException(int code, int requests)
{
    m_exceptionCode = code;
    m_exception.left = code ? requests : 0;
}

void ModbusSim::setForeignTransaction(quint16 transaction, int requests)
{
    m_foreignTransaction = transaction;
    m_foreign.left = requests;
}

// ---------------------------------------------------------------- input

void ModbusSim::readSerial()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_serialBuffer.append(chunk, int(n));
    }
    QByteArray frame;
    while (takeRtuFrame(m_serialBuffer, frame))
        handle(frame, nullptr, QByteArray());
}

// Takes the first whole request with a right CRC; bytes in front that start
// none (noise, bytes garbled by a speed mismatch) are dropped one by one.
bool ModbusSim::takeRtuFrame(QByteArray& buffer, QByteArray& frame)
{
    while (buffer.size() >= 4) {
        const int size = requestSize(buffer);
        // An incomplete request stays in the buffer for the next read; a read request needs 6 + 2
        // = 8 bytes.
        if (size < 0 || buffer.size() < size + 2)
            return false;
        const QByteArray candidate = buffer.left(size + 2);
        if (TestSupport::withReferenceCrc(candidate.left(size)) == candidate) {
            buffer.remove(0, size + 2);
            frame = candidate.left(size);
            return true;
        }
        // With FF in front of an 8-byte request, the first 8 of the 9 bytes fail the CRC; one byte
        // less and the request matches.
        buffer.remove(0, 1);
    }
    return false;
}

void ModbusSim::readTcp(QTcpSocket* socket)
{
    QByteArray& buffer = m_tcpBuffers[socket];
    buffer.append(socket->readAll());
    while (buffer.size() >= mbapSize) {
        const int length = simBe16(buffer, 4);
        // The length counts the unit identifier and the PDU: at least an identifier and a
        // function, at most 1 + 253 bytes.
        if (length < 2 || length > 254) {
            // Out of step: a real server would close the connection.
            buffer.clear();
            socket->disconnectFromHost();
            return;
        }
        if (buffer.size() < mbapSize + length)
            return;
        const QByteArray mbap = buffer.left(mbapSize);
        const QByteArray frame = buffer.mid(mbapSize, length);
        buffer.remove(0, mbapSize + length);
        handle(frame, socket, mbap);
    }
}

// A module in direct mode passes the controller's RTU frames through as
// they are, without the TCP header.
void ModbusSim::readClient()
{
    m_clientBuffer.append(m_client->readAll());
    static const QByteArray identify = QByteArrayLiteral("get information");
    // Looked for before the frames, since takeRtuFrame() would throw the text away as noise.
    if (!m_identification.isEmpty() && m_clientBuffer.startsWith(identify)) {
        m_clientBuffer.remove(0, identify.size());
        m_client->write(m_identification);
    }
    QByteArray frame;
    // A slot called from handle() may disconnect, which sets m_client to null, so it is checked
    // before each frame.
    while (m_client && takeRtuFrame(m_clientBuffer, frame))
        handle(frame, m_client, QByteArray());
}

// ---------------------------------------------------------------- replies

void ModbusSim::handle(const QByteArray& frame, QTcpSocket* socket, const QByteArray& mbap)
{
    if (frame.size() < 6)
        return;
    const quint8 unit = quint8(frame.at(0));
    // An attached module goes before the simulator's own unit; a request for any other unit is
    // neither logged nor answered.
    ModbusSim* slave = m_modules.value(unit, unit == m_unit ? this : nullptr);
    if (!slave)
        return;
    // Logging and the signal come before the faults and the answer, so silenced requests are
    // logged too, and a directly connected slot can still change the map or silence this request.
    m_requests.append(frame);
    emit requestReceived(frame);
    if (m_faults.takeSilent())
        return;
    bool isException = false;
    // A forced exception skips answer(), so a write refused this way leaves the map unchanged.
    QByteArray reply =
        m_exception.take() ? exceptionReply(frame, m_exceptionCode) : slave->answer(frame, &isException);
    QByteArray bytes;
    if (!mbap.isEmpty()) {
        // Transaction and protocol identifiers are taken from the request; the length is counted
        // anew from the reply.
        QByteArray header = mbap.left(4);
        if (m_foreign.take()) {
            header[0] = char(m_foreignTransaction >> 8);
            header[1] = char(m_foreignTransaction & 0xFF);
        }
        simAppendBe16(header, quint16(reply.size()));
        bytes = header + reply;
    } else {
        bytes = TestSupport::withReferenceCrc(reply);
        m_faults.corrupt(bytes);
    }
    // Added after the CRC is made, so the frame behind the noise keeps its own check.
    m_faults.addNoise(bytes);
    send(bytes, socket);
}

QByteArray ModbusSim::exceptionReply(const QByteArray& frame, int code) const
{
    QByteArray reply = frame.left(2);
    reply[1] = char(quint8(frame.at(1)) | 0x80);
    reply.append(char(code));
    return reply;
}

QByteArray ModbusSim::answer(const QByteArray& frame, bool* exception)
{
    const quint8 function = quint8(frame.at(1));
    const int address = simBe16(frame, 2);
    const int value = simBe16(frame, 4);
    QByteArray reply = frame.left(2);
    const auto refuse = [&](int code) {
        *exception = true;
        return exceptionReply(frame, code);
    };
    switch (function) {
    case 0x01:
    case 0x02:
    case 0x03: {
        const bool bits = function != 0x03;
        // Both limits come to 250 data bytes (2000 / 8 and 125 * 2), which fits the single count
        // byte of the reply.
        if (value < 1 || value > (bits ? 2000 : 125))
            return refuse(3);
        if (address + value > mapSize)
            return refuse(2);
        if (bits) {
            // Rounded up to whole bytes, lowest bit first: 10 coils take 2 bytes, and the last one
            // is bit 1 of the second.
            QByteArray data((value + 7) / 8, '\0');
            for (int i = 0; i < value; ++i) {
                if (m_coils.at(address + i))
                    data[i / 8] = char(quint8(data.at(i / 8)) | (1 << (i % 8)));
            }
            reply.append(char(data.size()));
            reply.append(data);
        } else {
            reply.append(char(value * 2));
            for (int i = 0; i < value; ++i)
                simAppendBe16(reply, m_registers.at(address + i));
        }
        return reply;
    }
    case 0x05:
        if (value != 0xFF00 && value != 0x0000)
            return refuse(3);
        // No range check is needed here or for 06, as a two-byte address ends at 65535, the last
        // entry of the map.
        m_coils[address] = value == 0xFF00;
        return frame;
    case 0x06:
        m_registers[address] = quint16(value);
        return frame;
    case 0x0F:
    case 0x10: {
        const int byteCount = quint8(frame.at(6));
        const bool bits = function == 0x0F;
        if (value < 1 || byteCount != (bits ? (value + 7) / 8 : value * 2) || frame.size() < 7 + byteCount)
            return refuse(3);
        // The checks are all done before the first write, so a refused request changes nothing.
        if (address + value > mapSize)
            return refuse(2);
        for (int i = 0; i < value; ++i) {
            if (bits)
                m_coils[address + i] = quint8(frame.at(7 + i / 8)) & (1 << (i % 8));
            else
                m_registers[address + i] = simBe16(frame, 7 + 2 * i);
        }
        // The reply repeats address, function, start and count, without the data.
        return frame.left(6);
    }
    default:
        return refuse(1);
    }
}

void ModbusSim::send(const QByteArray& bytes, QTcpSocket* socket)
{
    // Delivery can come later than this call, and the guarded pointer turns null if the socket is
    // deleted meanwhile.
    const QPointer<QTcpSocket> target = socket;
    m_faults.deliver(this, bytes, [this, target](const QByteArray& piece) { writeNow(piece, target); });
}

void ModbusSim::writeNow(const QByteArray& bytes, QPointer<QTcpSocket> socket)
{
    if (socket) {
        socket->write(bytes);
        socket->flush();
    } else if (m_fd >= 0) {
        const char* data = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(left));
            if (n < 0) {
                // EAGAIN means the non-blocking descriptor is full for now; trying again sends the
                // rest in order.
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                break;
            }
            data += n;
            left -= n;
        }
    } else {
        return;
    }
    emit replied(bytes);
}
