/*
 * Plays the controller's end of the programming link: bytes from a serial line, a TCP socket or a
 * direct feed() call gather in m_buffer, are cut into frames and are answered through reply().
 * frameSize() finds one frame at the front of the buffer, answer() acts on it and builds the
 * response, and reply() applies the requested faults before writeOut() sends the bytes. Uploads
 * keep state between frames: answer() starts a stream, and with the WiFi handshake on, later "OK",
 * "ERR" and "SOCKET_SEND" frames move it along. Opening a transport closes the previous one but
 * keeps settings, images and the frame log, so a test can prepare the controller before it
 * connects.
 */
#include "PlcSim.h"

#include "ReferenceCrc.h"
#include "SimLine.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray plcSimInformationRequest = QByteArrayLiteral("get information");
const QByteArray plcSimForceRun = QByteArrayLiteral("MCOM_RUN");
const QByteArray plcSimSocketSend = QByteArrayLiteral("SOCKET_SEND");
const QByteArray plcSimUploadFinish = QByteArrayLiteral("upload finish");

// 18 leading bytes plus 20 blocks of 306 bytes, the way sendBlock() cuts a task image: 18 + 20 *
// 306 = 6138.
constexpr int plcSimTaskImageSize = 6138;

// The fixed-size frames of the controller, by their two head bytes.
struct PlcSimHead {
    quint8 first;
    quint8 second;
    int size;
    PlcSim::Kind kind;
};

// The sizes include the two head bytes and the two check bytes. 16 leaves just the 12-byte
// password area, 18 adds one word after it, and the clock's 28 adds six words: 2 + 12 + 6 * 2 + 2.
const PlcSimHead plcSimHeads[] = {
    {0xEF, 0xA3, 16, PlcSim::Kind::Upload},
    {0xEF, 0xB3, 16, PlcSim::Kind::UploadQuit},
    {0xEF, 0xD3, 18, PlcSim::Kind::UploadOne},
    {0xEF, 0xC3, 16, PlcSim::Kind::DebugRun},
    {0xEF, 0xA5, 18, PlcSim::Kind::DebugStep},
    {0xF8, 0x88, 16, PlcSim::Kind::Format},
    {0xF9, 0xA0, 16, PlcSim::Kind::Restart},
    {0xE3, 0xDA, 28, PlcSim::Kind::Clock},
};

// 0 while `buffer` may still become `text`, text's size when it starts with
// it, -1 when it cannot.
int plcSimTextFrame(const QByteArray& buffer, const QByteArray& text)
{
    // Just the shared length is compared, so "get in" still counts as a possible "get
    // information", while "gex" is rejected at its third byte.
    const int n = qMin(buffer.size(), text.size());
    if (buffer.left(n) != text.left(n))
        return -1;
    return buffer.size() >= text.size() ? text.size() : 0;
}

} // namespace

PlcSim::PlcSim(QObject* parent)
    : QObject(parent)
    , m_identifier(QByteArray::fromHex("313233343536373839414243"))
    , m_rows(taskCount, 0)
    , m_running(taskCount, false)
    , m_runningTime(taskCount, 0)
    , m_registers(registerCount, 0)
{
    // Log times and elapsedMs() count from here, so the clock must run before the first frame is
    // taken.
    m_clockStart.start();
}

PlcSim::~PlcSim()
{
    // The serial descriptor is a plain number that no QObject parent would release.
    close();
}

// ---------------------------------------------------------------- transports

bool PlcSim::openSerial(const QString& path, qint32 baudRate)
{
    close();
    m_fd = openSimLine(path, &m_error);
    if (m_fd < 0)
        return false;
    // The descriptor has to be open by now: without one, applyLine() just keeps the settings and
    // reports success. Data bits, parity and stop bits chosen before opening reach the line
    // through this call.
    if (!setBaudRate(baudRate)) {
        close();
        return false;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PlcSim::readSerial);
    return true;
}

bool PlcSim::setBaudRate(qint32 baudRate)
{
    // Checked before the rate is stored, so a refused speed leaves the earlier one in force.
    if (simLineSpeed(baudRate) == B0) {
        m_error = QStringLiteral("unsupported speed %1").arg(baudRate);
        return false;
    }
    m_baudRate = baudRate;
    return applyLine();
}

bool PlcSim::setCharacterFormat(int dataBits, char parity, int stopBits)
{
    // Values outside the supported set fall back instead of failing: 7 stays 7 and any other count
    // becomes 8, 2 stays 2 and any other becomes 1. A parity other than 'E' or 'O' acts as none in
    // applyLine().
    m_dataBits = dataBits == 7 ? 7 : 8;
    m_parity = parity;
    m_stopBits = stopBits == 2 ? 2 : 1;
    return applyLine();
}

bool PlcSim::applyLine()
{
    // With no serial line open the settings are simply remembered, which counts as success.
    if (m_fd < 0)
        return true;
    const speed_t speed = simLineSpeed(m_baudRate);
    termios t{};
    ::tcgetattr(m_fd, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // The size, parity and stop bits are cleared first, because the lines below only set flags;
    // without this, going from 7 E 2 back to 8 N 1 would leave old flags behind.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= m_dataBits == 7 ? CS7 : CS8;
    if (m_parity == 'E' || m_parity == 'O')
        t.c_cflag |= PARENB;
    if (m_parity == 'O')
        t.c_cflag |= PARODD;
    if (m_stopBits == 2)
        t.c_cflag |= CSTOPB;
    // With both at zero a read returns at once, with 0 when nothing is waiting. The loop in
    // readSerial() relies on this to end instead of blocking.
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

bool PlcSim::connectTcp(quint16 port, int timeoutMs, const QString& from)
{
    close();
    auto* socket = new QTcpSocket(this);
    // Binding the local end before connecting makes the server see `from` as the peer address; an
    // empty `from` leaves the choice to the system.
    if (!from.isEmpty() && !socket->bind(QHostAddress(from))) {
        m_error = socket->errorString();
        delete socket;
        return false;
    }
    socket->connectToHost(QHostAddress::LocalHost, port);
    // Blocks the calling thread for up to timeoutMs. The socket becomes m_socket only after
    // success, so a failed dial leaves no link behind.
    if (!socket->waitForConnected(timeoutMs)) {
        m_error = socket->errorString();
        delete socket;
        return false;
    }
    takeSocket(socket);
    return true;
}

quint16 PlcSim::listenTcp(quint16 port)
{
    close();
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        m_error = server->errorString();
        delete server;
        return 0;
    }
    // The module serves one link at a time: a new dial-in replaces the old.
    connect(server, &QTcpServer::newConnection, this, [this, server] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            if (m_socket) {
                m_socket->abort();
                m_socket->deleteLater();
            }
            // Half a frame left by the old link must not be joined to the first bytes of the new
            // one.
            m_buffer.clear();
            // A pending connection belongs to the server at first. Reparenting it lets the link's
            // lifetime be managed apart from the server's.
            socket->setParent(this);
            takeSocket(socket);
        }
    });
    m_server = server;
    return server->serverPort();
}

void PlcSim::takeSocket(QTcpSocket* socket)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket = socket;
    // Set for each new link, so a test that wants the stream without handshake has to call
    // setWifiHandshake(false) after the connection is made.
    m_wifiHandshake = true;
    connect(socket, &QTcpSocket::readyRead, this, &PlcSim::readTcp);
}

bool PlcSim::isTcpConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void PlcSim::close()
{
    // The notifier goes before the descriptor is closed, so that it does not watch a number the
    // system may hand out again. m_server and m_socket are QPointers and become null on deletion;
    // m_notifier and m_fd must be reset by hand.
    delete m_notifier;
    m_notifier = nullptr;
    delete m_server;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_socket) {
        m_socket->abort();
        delete m_socket;
    }
    m_buffer.clear();
}

void PlcSim::readSerial()
{
    char chunk[8192];
    QByteArray got;
    // Reads until the line is empty, so feed() gets what has arrived in one piece.
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        got.append(chunk, int(n));
    }
    if (!got.isEmpty())
        feed(got);
}

void PlcSim::readTcp()
{
    if (m_socket)
        feed(m_socket->readAll());
}

void PlcSim::writeOut(const QByteArray& bytes)
{
    // A socket takes precedence over the serial line. The flush pushes each piece out at once,
    // which matters when a reply is deliberately split.
    if (m_socket) {
        m_socket->write(bytes);
        m_socket->flush();
    } else if (m_fd >= 0) {
        const char* data = bytes.constData();
        qint64 left = bytes.size();
        // Measures time without progress, not the whole write: it restarts after each successful
        // write, so a long image on a slow line is not cut off as long as bytes keep moving.
        QElapsedTimer stuck;
        stuck.start();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(left));
            if (n < 0) {
                // A line nobody reads any more must not hang the test.
                if ((errno == EINTR || errno == EAGAIN) && stuck.elapsed() < 3000) {
                    // Waits up to 20 ms for room in the line instead of spinning, then tries the
                    // write again.
                    pollfd p{m_fd, POLLOUT, 0};
                    ::poll(&p, 1, 20);
                    continue;
                }
                m_error = QStringLiteral("write: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            stuck.restart();
            data += n;
            left -= n;
        }
    }
    // Emitted with or without a transport, and also after a failed write, so a test or an MQTT
    // peer can carry the bytes itself.
    emit output(bytes);
}

void PlcSim::sendRaw(const QByteArray& bytes)
{
    // Goes around reply(), so bytes sent this way use up no fault counts and are not altered by
    // them.
    writeOut(bytes);
}

// ---------------------------------------------------------------- settings

void PlcSim::setIdentifier(const QByteArray& identifier)
{
    m_identifier = identifier.left(12);
    m_identifier.append(QByteArray(12 - m_identifier.size(), '\0'));
}

QByteArray PlcSim::informationText() const
{
    if (!m_informationOverride.isEmpty())
        return m_informationOverride;
    return "Model:" + m_model.toLatin1() + "\r\nType:" + m_type.toLatin1() + "\r\nVer:" + m_version.toLatin1()
            + "\r\nID:" + m_identifier + "\r\n";
}

void PlcSim::setPassword(const QByteArray& area)
{
    // Stored as given. frameStatus() compares it with 12 bytes of the frame, so a non-empty area
    // of another length matches nothing and the password check answers 02.
    m_password = area;
}

QByteArray PlcSim::passwordArea(const QString& first, const QString& second)
{
    QByteArray area;
    // A character that is no digit becomes 0, and nothing is padded: "12" and "a4" give the four
    // bytes 1, 2, 0, 4. The two texts together must have 12 characters to fill the area.
    for (const QChar c : first + second)
        area.append(char(c.isDigit() ? c.digitValue() : 0));
    return area;
}

void PlcSim::setTaskRow(int task, quint8 row)
{
    if (task >= 0 && task < taskCount)
        m_rows[task] = row;
}

void PlcSim::setTaskRunning(int task, bool running)
{
    if (task >= 0 && task < taskCount)
        m_running[task] = running;
}

void PlcSim::setRunningTime(int task, quint32 tenMs)
{
    if (task >= 0 && task < taskCount)
        m_runningTime[task] = tenMs;
}

quint16 PlcSim::holdingRegister(int address) const
{
    // Reads as the driver would, through the register blocks, whereas setHoldingRegister() writes
    // the plain store. A value set beneath a block that has a read function is therefore not what
    // comes back here.
    return readRegister(address);
}

void PlcSim::setHoldingRegister(int address, quint16 value)
{
    // Addresses outside the store are ignored, so a run that passes the end in
    // setHoldingRegisters() loses just the part beyond it.
    if (address >= 0 && address < registerCount)
        m_registers[address] = value;
}

void PlcSim::setHoldingRegisters(int address, const QVector<quint16>& values)
{
    for (int i = 0; i < values.size(); ++i)
        setHoldingRegister(address + i, values.at(i));
}

QVector<quint16> PlcSim::holdingRegisters(int address, int count) const
{
    QVector<quint16> values;
    for (int i = 0; i < count; ++i)
        values.append(readRegister(address + i));
    return values;
}

void PlcSim::addRegisterBlock(const RegisterBlock& block)
{
    m_blocks.append(block);
}

quint16 PlcSim::readRegister(int address) const
{
    // Searched from the newest block back, which lets a later block cover part of an earlier one.
    // A block without a read function is passed over, so an older overlapping block may still
    // serve the address before the store does.
    for (int i = m_blocks.size() - 1; i >= 0; --i) {
        const RegisterBlock& block = m_blocks.at(i);
        if (address >= block.first && address < block.first + block.count && block.read)
            return block.read(address);
    }
    return address >= 0 && address < registerCount ? m_registers.at(address) : 0;
}

void PlcSim::writeRegister(int address, quint16 value)
{
    for (int i = m_blocks.size() - 1; i >= 0; --i) {
        const RegisterBlock& block = m_blocks.at(i);
        if (address >= block.first && address < block.first + block.count && block.write) {
            block.write(address, value);
            return;
        }
    }
    // Ends in the plain store without looking at blocks again, so a block's own write function can
    // call setHoldingRegister() for its addresses without coming back to itself.
    setHoldingRegister(address, value);
}

void PlcSim::setForcedStatus(quint8 status, int requests)
{
    m_forcedStatus = status;
    // Used up in frameStatus(), so frames that do not go through it, such as Modbus and monitor
    // requests, leave the count alone.
    m_forced.left = requests;
}

void PlcSim::setResetMidReply(int requests)
{
    // Counted in reply(), one for each answer that is not silenced, so a block or image of an
    // upload stream uses one up as well.
    m_reset.left = requests;
}

QList<PlcSim::Frame> PlcSim::frames(Kind kind) const
{
    QList<Frame> found;
    for (const Frame& frame : m_frames) {
        if (frame.kind == kind)
            found.append(frame);
    }
    return found;
}

int PlcSim::frameCount(Kind kind) const
{
    return frames(kind).size();
}

// ---------------------------------------------------------------- checks

QByteArray PlcSim::plcCheck(const QByteArray& bytes)
{
    // Written out from the controller's rule: the sum of the big-endian
    // words, halved, times 12, kept to 16 bits.
    quint32 sum = 0;
    // Words are taken in pairs of bytes; an odd last byte does not enter the sum.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        sum += simBe16(bytes, i);
    // The sum is cut to 16 bits before it is halved, so a carry beyond them has no effect: 0x10002
    // counts as 2 and gives 12. An upload request without a password has the single non-zero word
    // 0xEFA3 = 61347; halved that is 30673, times 12 is 368076, and the low 16 bits are 0x9DCC.
    const quint16 code = quint16(((sum & 0xFFFF) >> 1) * 12);
    QByteArray out;
    simAppendBe16(out, code);
    return out;
}

QByteArray PlcSim::crc16(const QByteArray& bytes)
{
    return TestSupport::referenceCrc16(bytes);
}

quint8 PlcSim::frameStatus(const QByteArray& frame, int passwordAt, bool crc)
{
    // Comes before the real checks, so a forced status replaces their result in both directions: a
    // forced 0 lets a damaged frame pass.
    if (m_forced.take())
        return m_forcedStatus;
    const QByteArray body = frame.left(frame.size() - 2);
    const QByteArray check = crc ? crc16(body) : plcCheck(body);
    // The check code is judged before the password, so a damaged frame reports 1 even when its
    // password is wrong too.
    if (frame.right(2) != check)
        return 1;
    if (!m_password.isEmpty() && passwordAt >= 0 && frame.mid(passwordAt, 12) != m_password)
        return 2;
    return 0;
}

// ---------------------------------------------------------------- framing

int PlcSim::frameSize(const QByteArray& buffer, Kind* kind) const
{
    if (buffer.isEmpty())
        return 0;
    const struct {
        const QByteArray& text;
        Kind kind;
    } texts[] = {
        {plcSimInformationRequest, Kind::Information},
        {plcSimForceRun, Kind::ForceRun},
        {plcSimSocketSend, Kind::SocketSend},
        {plcSimUploadFinish, Kind::UpgradeSure},
    };
    // The texts begin with different letters, so the first one that does not rule itself out
    // settles the kind. A return of 0 here means waiting for the rest of that text.
    for (const auto& text : texts) {
        const int size = plcSimTextFrame(buffer, text.text);
        if (size >= 0) {
            *kind = text.kind;
            return size;
        }
    }
    // "OK" and "ERR" are the WiFi upload handshake; nothing else starts so.
    for (const auto& text : {std::make_pair(QByteArrayLiteral("OK"), Kind::WifiOk),
                             std::make_pair(QByteArrayLiteral("ERR"), Kind::WifiErr)}) {
        const int size = plcSimTextFrame(buffer, text.first);
        if (size >= 0) {
            *kind = text.second;
            return size;
        }
    }
    // One byte cannot tell a frame yet. It is kept if it is the unit address or a known first head
    // byte, and otherwise dropped at once, so that noise does not hold up the next frame.
    if (buffer.size() < 2)
        return quint8(buffer.at(0)) == m_unit || QByteArray("\xEF\xF8\xF9\xE3\xFA\xED\xEE").contains(buffer.at(0))
                ? 0
                : -1;
    const quint8 first = quint8(buffer.at(0));
    const quint8 second = quint8(buffer.at(1));
    for (const PlcSimHead& head : plcSimHeads) {
        if (head.first == first && head.second == second) {
            *kind = head.kind;
            return buffer.size() >= head.size ? head.size : 0;
        }
    }
    if (first == 0xFA && second == 0x06) {
        if (buffer.size() < 4)
            return 0;
        *kind = quint8(buffer.at(3)) == 0x33 ? Kind::ScreenClose : Kind::ScreenOpen;
        // 4 leading bytes, the 12-byte password area and 2 CRC bytes make 18, which is why
        // answer() looks for the password at byte 4.
        return buffer.size() >= 18 ? 18 : 0;
    }
    if (first == 0xFA && second == 0x03) {
        if (buffer.size() < 3)
            return 0;
        *kind = quint8(buffer.at(2)) == 0xA0 ? Kind::RunningTime : Kind::Monitor;
        return buffer.size() >= 8 ? 8 : 0;
    }
    if (first == 0xEE && second == 0xEE) {
        *kind = Kind::FirmwarePacket;
        return buffer.size() >= firmwarePacketSize ? firmwarePacketSize : 0;
    }
    if (first == 0xED && second == 0xDA) {
        // A task image, or the settings menu when its task byte names the
        // menu slot; the menu grew with firmware 5.4.
        if (buffer.size() < 16)
            return 0;
        // The slot at byte 15 decides the length to wait for, so the size depends on the task type
        // and firmware version set at that moment.
        const int slot = quint8(buffer.at(15));
        const bool menu = slot == menuSlot();
        *kind = menu ? Kind::MenuImage : Kind::TaskImage;
        const int size = !menu ? plcSimTaskImageSize : menuIsLarge() ? 5018 : 4018;
        return buffer.size() >= size ? size : 0;
    }
    // Tested after the fixed heads, so a unit address equal to one of their first bytes gets just
    // the frames those heads do not claim.
    if (first == m_unit) {
        *kind = Kind::Modbus;
        switch (second) {
        case 0x03:
        case 0x06:
            return buffer.size() >= 8 ? 8 : 0;
        case 0x10:
            if (buffer.size() < 7)
                return 0;
            // 7 bytes up to and including the byte count, the data and 2 CRC bytes: writing two
            // registers has byte count 4 and takes 13 bytes.
            return buffer.size() >= 9 + quint8(buffer.at(6)) ? 9 + quint8(buffer.at(6)) : 0;
        default:
            return -1;
        }
    }
    return -1;
}

void PlcSim::feed(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    // One call may bring several frames or a fraction of one. What is incomplete stays in m_buffer
    // for the next call.
    while (!m_buffer.isEmpty()) {
        Kind kind = Kind::Unknown;
        const int size = frameSize(m_buffer, &kind);
        if (size == 0)
            return;
        if (size < 0) {
            // Bytes that start no frame: noise, or a speed mismatch.
            m_buffer.remove(0, 1);
            // Dropping a single byte and trying again finds the next frame start wherever it lies
            // behind the noise.
            continue;
        }
        const QByteArray frame = m_buffer.left(size);
        // The frame leaves the buffer before it is answered, because reply() may clear the buffer
        // for a simulated restart, and that must take just the bytes not yet handled.
        m_buffer.remove(0, size);
        Frame logged;
        logged.atMs = m_clockStart.elapsed();
        logged.kind = kind;
        logged.bytes = frame;
        m_frames.append(logged);
        // Sent before the answer is worked out: a slot sees the frame's log entry, but its
        // `refused` is still false.
        emit frameReceived(kind, frame);
        bool refused = false;
        const QByteArray answered = answer(kind, frame, &refused);
        m_frames.last().refused = refused;
        if (!answered.isEmpty())
            reply(answered);
    }
}

// ---------------------------------------------------------------- answers

QByteArray PlcSim::answer(Kind kind, const QByteArray& frame, bool* refused)
{
    // Also fills in the log's refused flag. Each call can use up one forced status, so a frame
    // asks for its status once.
    const auto status = [&](int passwordAt, bool crc) {
        const quint8 s = frameStatus(frame, passwordAt, crc);
        *refused = s != 0;
        return s;
    };
    switch (kind) {
    case Kind::Information:
        return informationText();
    case Kind::ForceRun:
        return m_forceRunReply;
    case Kind::Upload: {
        const quint8 s = status(2, false);
        if (s)
            return QByteArray("\xEF\xE3\x00", 3) + char(s);
        // The menu goes first, then the tasks from 0 up: slots 66, 0 … 65 for the 67-slot type, or
        // 22, 0 … 21 for the 23-slot type. The stream sends its own replies, hence the empty
        // answer on success.
        QList<int> order{menuSlot()};
        for (int task = 0; task <= lastTask(); ++task)
            order.append(task);
        startStream(order);
        return QByteArray();
    }
    case Kind::UploadOne: {
        const quint8 s = status(2, false);
        if (s)
            return QByteArray("\xEF\xD3\x00", 3) + char(s);
        startStream({quint8(frame.at(15))});
        return QByteArray();
    }
    case Kind::TaskImage:
    case Kind::MenuImage: {
        const int slot = quint8(frame.at(15));
        const quint8 s = status(2, false);
        // Only a whole image with a right check code and password replaces
        // the one kept: a broken write leaves the old program in place.
        if (s == 0)
            m_images.insert(slot, frame);
        return QByteArray("\xED\xEA", 2) + char(s) + char(slot);
    }
    case Kind::FirmwarePacket: {
        // "OK" and the packet number; ERR1 (check code) or ERR2 (the
        // controller's own time-out) and the number when refused.
        const quint8 s = status(-1, false);
        const char number = frame.at(3);
        // Payloads are kept in order of arrival without looking at the packet number, so a packet
        // the driver repeats after a lost answer is stored twice. The 4 leading bytes and the 2
        // check bytes are left out: 6150 - 6 = 6144.
        if (s == 0)
            m_firmware.append(frame.mid(4, 6144));
        return s == 0 ? QByteArray("OK") + number : QByteArray(s == 1 ? "ERR1" : "ERR2") + number;
    }
    case Kind::UpgradeSure:
        m_firmwareFinished = true;
        return QByteArray("OK");
    case Kind::WifiOk:
        // "OK" fetches the next block of the current image. Once the image is complete it has no
        // effect; "SOCKET_SEND" then asks for the next image.
        if (m_streaming && m_streamAt > 0 && m_streamAt < m_streamImage.size())
            sendBlock();
        return QByteArray();
    case Kind::WifiErr:
        // Repeats the last block in full without moving m_streamAt, so the following "OK"
        // continues where the stream stood.
        if (m_streaming && !m_lastBlock.isEmpty())
            reply(m_lastBlock);
        return QByteArray();
    case Kind::SocketSend:
        if (m_streaming && m_streamAt >= m_streamImage.size())
            nextStreamImage();
        return QByteArray();
    case Kind::Format: {
        const quint8 s = status(2, false);
        if (s == 0)
            ++m_formats;
        return QByteArray("\xF8\x88", 2) + char(s) + char(0xF8);
    }
    case Kind::Restart: {
        const quint8 s = status(2, false);
        if (s == 0)
            ++m_restarts;
        return QByteArray("\xF9\xA0", 2) + char(s) + char(0xF9);
    }
    case Kind::ScreenOpen:
    case Kind::ScreenClose: {
        const quint8 s = status(4, true);
        if (s != 0)
            return QByteArray("\xFA\x06", 2) + char(s) + char(0xFA);
        m_screenOpen = kind == Kind::ScreenOpen;
        return QByteArray("\xFA\x06\x00", 3) + char(m_screenOpen ? 0x88 : 0x33) + char(0xFA);
    }
    case Kind::Clock: {
        const quint8 s = status(2, false);
        if (s == 0) {
            // Six words follow the password area: year, month, day, hour, minute, second. Values
            // that form no valid date or time are still answered with status 0 and leave m_clock
            // invalid.
            const QDate date(simBe16(frame, 14), simBe16(frame, 16), simBe16(frame, 18));
            const QTime time(simBe16(frame, 20), simBe16(frame, 22), simBe16(frame, 24));
            m_clock = QDateTime(date, time);
        }
        return QByteArray("\xED\xEA", 2) + char(s) + char(0xED);
    }
    case Kind::DebugRun:
        // No status form exists for the debug frames: a bad one is ignored.
        if (status(-1, false) != 0)
            return QByteArray();
        m_debugging = true;
        return QByteArray("\xEF\xC3\x00\x03", 4);
    case Kind::DebugStep: {
        if (status(-1, false) != 0)
            return QByteArray();
        const quint8 operation = quint8(frame.at(15));
        // Operation 4 ends debugging; other operations are just echoed with the byte before them.
        if (operation == 4)
            m_debugging = false;
        return QByteArray("\xEF\xA5", 2) + frame.at(14) + char(operation);
    }
    case Kind::Monitor:
        // A wrong CRC or any other request under this head gets silence. No status is involved, so
        // the log does not mark the frame as refused.
        if (crc16(frame.left(6)) != frame.right(2) || frame.left(6) != QByteArray("\xFA\x03\xC7\x38\x00\x14", 6))
            return QByteArray();
        return monitorReply();
    case Kind::RunningTime:
        if (crc16(frame.left(6)) != frame.right(2))
            return QByteArray();
        return runningTimeReply(quint8(frame.at(3)));
    case Kind::Modbus:
        // A frame with a bad CRC is met with silence, as Modbus RTU requires; the master notices
        // by its time-out.
        if (crc16(frame.left(frame.size() - 2)) != frame.right(2))
            return QByteArray();
        return answerModbus(frame.left(frame.size() - 2));
    default:
        return QByteArray();
    }
}

// ---------------------------------------------------------------- upload stream

int PlcSim::lastTask() const
{
    return m_taskType == 67 ? 65 : 21;
}

int PlcSim::menuSlot() const
{
    return m_taskType == 67 ? 66 : 22;
}

bool PlcSim::menuIsLarge() const
{
    const QStringList parts = m_version.split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    // Just the first character after the dot counts, so a letter behind it does no harm: "5.7Y"
    // gives 5 and 7 and means the large menu. Text that is no number counts as 0.
    const int minor = parts.value(1).left(1).toInt();
    return m_taskType == 67 && (major > 5 || (major == 5 && minor >= 4));
}

void PlcSim::setImage(int slot, const QByteArray& wire)
{
    // Stored without checks. uploadImage() replaces the head, the password area and the last two
    // bytes, so `wire` has to be a whole frame with its check code.
    m_images.insert(slot, wire);
}

QByteArray PlcSim::image(int slot) const
{
    return m_images.value(slot);
}

QByteArray PlcSim::uploadImage(int slot) const
{
    // What the controller sends back: its own head E1 DA, no password, and
    // the check code of that.
    QByteArray body = m_images.value(slot);
    // A slot that was never written still uploads: an image of the right size, zero except for its
    // slot number, so a full upload has no gaps.
    if (body.isEmpty()) {
        const int size = slot == menuSlot() ? (menuIsLarge() ? 5018 : 4018) : plcSimTaskImageSize;
        body = QByteArray(size, '\0');
        body[15] = char(slot);
    }
    body.chop(2);
    body[0] = char(0xE1);
    body[1] = char(0xDA);
    body.replace(2, 12, QByteArray(12, '\0'));
    return body + plcCheck(body);
}

void PlcSim::startStream(const QList<int>& order)
{
    // Replaces a stream that is still under way; its remaining images are dropped.
    m_streamSlots = order;
    m_streaming = true;
    m_imagesSent = 0;
    nextStreamImage();
}

void PlcSim::nextStreamImage()
{
    if (m_streamSlots.isEmpty()) {
        m_streaming = false;
        return;
    }
    // Both limits are tested before an image is sent: with a stop marker after 2, two images go
    // out and the marker takes the place of the third. A stall at the same count wins, being
    // tested first.
    const auto stopsHere = [this] {
        return m_stopAfter.take() || (m_stopAfterImages >= 0 && m_imagesSent == m_stopAfterImages);
    };
    const auto stallsHere = [this] { return m_stallAfterImages >= 0 && m_imagesSent == m_stallAfterImages; };
    if (!m_wifiHandshake) {
        // Without a handshake the images follow one another at once.
        QByteArray all;
        while (!m_streamSlots.isEmpty()) {
            if (stallsHere())
                break;
            if (stopsHere()) {
                all += QByteArray::fromHex("F77701F7");
                break;
            }
            all += uploadImage(m_streamSlots.takeFirst());
            ++m_imagesSent;
        }
        m_stopAfterImages = -1;
        m_stallAfterImages = -1;
        m_streamSlots.clear();
        m_streaming = false;
        // The images leave as one reply, so a fault set for one request covers the whole upload.
        if (!all.isEmpty())
            reply(all);
        return;
    }
    // Here a limit is cleared when it is reached, so one that lies beyond the end of this upload
    // stays set for the next.
    if (stallsHere()) {
        m_stallAfterImages = -1;
        m_streaming = false;
        return;
    }
    if (stopsHere()) {
        m_stopAfterImages = -1;
        m_streaming = false;
        reply(QByteArray::fromHex("F77701F7"));
        return;
    }
    m_streamImage = uploadImage(m_streamSlots.takeFirst());
    ++m_imagesSent;
    // The first 18 bytes go out alone, which brings the driver the slot number at byte 15; the
    // rest follows in blocks, one for each "OK".
    m_streamAt = 18;
    m_lastBlock = m_streamImage.left(18);
    reply(m_lastBlock);
}

void PlcSim::sendBlock()
{
    // Both block sizes divide the rest evenly: a task image has (6138 - 18) / 306 = 20 blocks, the
    // large menu 5000 / 200 = 25 and the small one 4000 / 200 = 20.
    const int block = quint8(m_streamImage.at(15)) == menuSlot() ? 200 : 306;
    m_lastBlock = m_streamImage.mid(m_streamAt, block);
    m_streamAt += m_lastBlock.size();
    if (m_dropBlock.take()) {
        // Part of the block is lost on the way; the driver asks again.
        reply(m_lastBlock.left(m_lastBlock.size() / 3));
        return;
    }
    reply(m_lastBlock);
}

QByteArray PlcSim::monitorReply() const
{
    // 4 head bytes, 65 rows, 65 running flags and 2 CRC bytes make the 136 bytes of monitorSize.
    QByteArray bytes("\xFA\x03\xC7\x38", 4);
    for (quint8 row : m_rows)
        bytes.append(char(row));
    for (bool running : m_running)
        bytes.append(char(running ? 1 : 0));
    return bytes + crc16(bytes);
}

QByteArray PlcSim::runningTimeReply(int task) const
{
    QByteArray bytes("\xFA\x03\xA0", 3);
    bytes.append(char(task));
    // A task number beyond the table reads as 0. The value goes out high word first: 100000 is 00
    // 01 86 A0.
    const quint32 value = task < taskCount ? m_runningTime.at(task) : 0;
    simAppendBe16(bytes, quint16(value >> 16));
    simAppendBe16(bytes, quint16(value & 0xFFFF));
    return bytes + crc16(bytes);
}

QByteArray PlcSim::answerModbus(const QByteArray& pdu)
{
    const quint8 function = quint8(pdu.at(1));
    const int address = simBe16(pdu, 2);
    // The register count for functions 03 and 10, but the value to write for 06.
    const int value = simBe16(pdu, 4);
    const auto refuse = [&](int code) {
        QByteArray reply = pdu.left(1);
        // An exception reply carries the function with its top bit set, so a refused 03 comes back
        // as 83 followed by the code.
        reply.append(char(function | 0x80));
        reply.append(char(code));
        return crc16(reply).prepend(reply);
    };
    QByteArray reply = pdu.left(2);
    // The user-data block: every page is written to 1128 and read back from
    // 1128, one after the other, in the order written.
    if (address == userDataPageRegister && function == 0x10 && value >= 1 && value <= 120
        && quint8(pdu.at(6)) == value * 2) {
        // The page bypasses the register store and the register blocks; writes here that do not
        // fit the page form go on to the ordinary handling below.
        m_userPages.append(pdu.mid(7, value * 2));
        reply = pdu.left(6);
        return reply + crc16(reply);
    }
    if (address == userDataPageRegister && function == 0x03 && value == 120) {
        // Each read of exactly 120 registers moves on by one page. Short pages are filled up to
        // 240 bytes, and reads past the last page give zeros.
        QByteArray page = m_userPages.value(m_userPageRead++);
        page.append(QByteArray(240 - page.size(), '\0'));
        reply.append(char(240));
        reply.append(page);
        return reply + crc16(reply);
    }
    // A new page count starts a new set of pages. The write itself still goes through below, so
    // the count can be read back.
    if (address == userDataSizeRegister && function == 0x06)
        m_userPages.clear();
    // A read whose range includes register 1002 rewinds the pages: 3 registers from 1000 do so, 2
    // registers from 1000 stop just short of it.
    if (address <= userDataSizeRegister && address + (function == 0x03 ? value : 1) > userDataSizeRegister
        && function == 0x03)
        m_userPageRead = 0;
    switch (function) {
    case 0x03:
        if (value < 1 || value > 125)
            return refuse(3);
        if (address + value > registerCount)
            return refuse(2);
        reply.append(char(value * 2));
        for (int i = 0; i < value; ++i)
            simAppendBe16(reply, readRegister(address + i));
        break;
    case 0x06:
        writeRegister(address, quint16(value));
        reply = pdu;
        break;
    case 0x10: {
        const int byteCount = quint8(pdu.at(6));
        if (value < 1 || value > 123 || byteCount != value * 2)
            return refuse(3);
        // Both refusals come before the first register is written, so a refused request changes
        // nothing.
        if (address + value > registerCount)
            return refuse(2);
        for (int i = 0; i < value; ++i)
            writeRegister(address + i, simBe16(pdu, 7 + 2 * i));
        reply = pdu.left(6);
        break;
    }
    default:
        return refuse(1);
    }
    return reply + crc16(reply);
}

// ---------------------------------------------------------------- output

void PlcSim::reply(const QByteArray& answered)
{
    // A silenced reply ends here and leaves the counts of the faults below untouched.
    if (m_faults.takeSilent())
        return;
    QByteArray bytes = answered;
    // Done before noise is added, so the damage hits the reply itself and not the noise around it.
    m_faults.corrupt(bytes);
    m_faults.addNoise(bytes);
    if (m_reset.take()) {
        // The controller restarts half-way: it forgets what it had received
        // and everything it was still going to say.
        bytes = bytes.left(bytes.size() / 2);
        m_buffer.clear();
        ++m_resetGeneration;
    }
    // Read after a restart has raised the number, so the half reply carries the new one and still
    // goes out, while pieces of earlier replies that are still waiting carry an old number and are
    // dropped when their turn comes.
    const quint64 generation = m_resetGeneration;
    m_faults.deliver(this, bytes, [this, generation](const QByteArray& piece) {
        if (generation == m_resetGeneration)
            writeOut(piece);
    });
}
