#pragma once
// Fixtures of the Modbus master tests: the master on a link scheduler whose
// bytes go over a real QSerialPort on a pseudo-terminal or a real QTcpSocket
// on loopback, and libmodbus servers as independent peers.

#include "O_OComAdminPlus.h"
#include "O_ODeviceModbusPlus.h"
#include "PtyPair.h"

#include <QSerialPort>
#include <QTcpSocket>

#include <modbus/modbus.h>
// libmodbus names these, and the master's signals have a parameter ON.
#undef ON
#undef OFF

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

constexpr qint32 rigBaudRate = 115200;

// The link's write signal to the port, the port's bytes to the link: what the
// serial-port creator does for a real port.
struct SerialMaster {
    PtyPair pty;
    QSerialPort port;
    O_OComAdminPlus link;
    O_ODeviceModbusPlus device;
    qint64 bytesRead = 0;  // what the link has been given so far

    bool open()
    {
        if (!pty.isOpen())
            return false;
        port.setPortName(pty.pathA());
        if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(rigBaudRate))
            return false;
        link.transport = &port;
        QObject::connect(&link, &O_OComAdminPlus::write, &port, [this](const QByteArray& bytes) {
            port.write(bytes);
        });
        QObject::connect(&port, &QSerialPort::readyRead, &link, [this] {
            const QByteArray bytes = port.readAll();
            bytesRead += bytes.size();
            link.receive(bytes, nullptr);
        });
        return true;
    }
    void bind() { device.setComAdminPlus(&link); }
    ~SerialMaster()
    {
        link.clear();
        device.setComAdminPlus(nullptr);
    }
};

struct TcpMaster {
    QTcpSocket socket;
    O_OComAdminPlus link;
    O_ODeviceModbusPlus device;

    bool open(quint16 port)
    {
        device.modbusMode = O_ODevice::ModbusTCP;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForConnected(2000))
            return false;
        link.transport = &socket;
        QObject::connect(&link, &O_OComAdminPlus::write, &socket, [this](const QByteArray& bytes) {
            socket.write(bytes);
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &link,
                         [this] { link.receive(socket.readAll(), nullptr); });
        device.setComAdminPlus(&link);
        return true;
    }
    ~TcpMaster()
    {
        link.clear();
        device.setComAdminPlus(nullptr);
    }
};

// A libmodbus slave with 100 coils and 100 holding registers (or as many as
// asked for, from 0), serving in a thread of its own until destroyed. Read
// and change its map under lock().
class LibmodbusSlave
{
public:
    static constexpr int slaveId = 1;

    // `id`: the RTU address answered; several slaves on one line each take their own.
    explicit LibmodbusSlave(int registers = 100, int id = slaveId)
        : rtuId(id)
    {
        map = modbus_mapping_new(100, 0, registers, 0);
    }
    ~LibmodbusSlave()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
        if (listenSocket >= 0)
            ::close(listenSocket);
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
        modbus_mapping_free(map);
    }

    bool startRtu(const QString& path)
    {
        ctx = modbus_new_rtu(path.toLocal8Bit().constData(), rigBaudRate, 'N', 8, 1);
        if (!ctx || modbus_set_slave(ctx, rtuId) != 0 || modbus_connect(ctx) != 0)
            return false;
        modbus_set_indication_timeout(ctx, 0, 20000);
        thread = std::thread([this] { serve(); });
        return true;
    }

    // Listens on 127.0.0.1 at `at`, or at a free port; port() tells which.
    bool startTcp(quint16 at = 0)
    {
        ctx = modbus_new_tcp("127.0.0.1", at);
        if (!ctx)
            return false;
        listenSocket = modbus_tcp_listen(ctx, 1);
        if (listenSocket < 0)
            return false;
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &size);
        tcpPort = ntohs(address.sin_port);
        modbus_set_indication_timeout(ctx, 0, 20000);
        thread = std::thread([this] {
            pollfd p{listenSocket, POLLIN, 0};
            while (!stopping) {
                if (::poll(&p, 1, 20) > 0 && modbus_tcp_accept(ctx, &listenSocket) >= 0)
                    break;
            }
            serve();
        });
        return true;
    }

    quint16 port() const { return tcpPort; }
    int rtuAddress() const { return rtuId; }
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex); }

    modbus_mapping_t* map = nullptr;
    std::atomic<int> served{0};
    // How long each answer takes, as over a LAN (0: at once). A client that
    // polls back to back runs at the peer's pace; libmodbus on loopback
    // answers within microseconds and floods what the client feeds.
    std::atomic<int> replyDelayUs{0};
    // A request this says true of is refused with "illegal data address",
    // as a device that maps only some registers, or limits a read, refuses
    // it. Given the function code, the first register and the count; set
    // before the slave starts.
    std::function<bool(int function, int address, int count)> refuses;

private:
    void serve()
    {
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!stopping) {
            const int rc = modbus_receive(ctx, query);
            if (rc > 0) {
                if (const int delay = replyDelayUs.load())
                    std::this_thread::sleep_for(std::chrono::microseconds(delay));
                std::lock_guard<std::mutex> guard(mutex);
                if (refused(query))
                    modbus_reply_exception(ctx, query, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
                else
                    modbus_reply(ctx, query, rc, map);
                ++served;
            } else if (rc < 0 && errno != ETIMEDOUT && errno != EMBBADCRC && errno != EMBBADDATA) {
                if (errno == ECONNRESET || errno == EBADF)
                    return;
            }
        }
    }

    bool refused(const uint8_t* query) const
    {
        if (!refuses)
            return false;
        const int at = modbus_get_header_length(ctx);
        const auto word = [query](int i) { return (int(query[i]) << 8) | query[i + 1]; };
        return refuses(query[at], word(at + 1), word(at + 3));
    }

    int rtuId = slaveId;
    modbus_t* ctx = nullptr;
    int listenSocket = -1;
    quint16 tcpPort = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
};
