#pragma once
// A PLC-Plus controller for tests: the far end of the programming page's
// driver. The core is transport-free (feed() takes the bytes the driver
// wrote, output() gives what the controller answers); openSerial() puts it on
// one end of a PtyPair, connectTcp() makes it the WiFi-direct controller that
// dials our TCP server on 127.0.0.1, and an MQTT peer can carry it by
// forwarding feed()/output().
//
// What it knows: its identity (model, type, firmware text, 12-byte
// identifier), its program password (12 bytes, none = any password passes),
// the frames of the controller (identification, format, restart, LCD, clock,
// debug, force run, monitor, running time, the upload refusals) and a Modbus
// RTU register store (03, 06, 10) that tests fill and extend with blocks of
// their own. It checks each frame's check code (status 01) and password
// (status 02), and answers late, in pieces, garbled, short, or not at all on
// demand. Every frame it takes is logged with the time it arrived.
//
// Faults take a number of requests they apply to: -1 = every request from
// now on, 0 = off. Everything runs in the thread that made the simulator.

#include "ReplyFaults.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

class PlcSim : public QObject
{
    Q_OBJECT
public:
    // What a frame taken from the driver was.
    enum class Kind {
        Information,
        ForceRun,
        Upload,
        UploadQuit,
        UploadOne,
        Format,
        Restart,
        ScreenOpen,
        ScreenClose,
        Clock,
        DebugRun,
        DebugStep,
        Monitor,
        RunningTime,
        Modbus,
        TaskImage,
        MenuImage,
        WifiOk,
        WifiErr,
        SocketSend,
        FirmwarePacket,
        UpgradeSure,
        Unknown
    };
    Q_ENUM(Kind)

    struct Frame {
        qint64 atMs = 0;    // since the simulator was made (QElapsedTimer)
        Kind kind = Kind::Unknown;
        QByteArray bytes;
        bool refused = false; // answered with a check-code or password status
    };

    // A range of holding registers served by the test instead of the plain
    // store: read gives the value of one register, write takes one. Either
    // may be empty (then the store serves that direction).
    struct RegisterBlock {
        int first = 0;
        int count = 0;
        std::function<quint16(int address)> read;
        std::function<void(int address, quint16 value)> write;
    };

    static constexpr int taskCount = 65;
    static constexpr int registerCount = 65536;
    static constexpr int monitorSize = 136;
    static constexpr int firmwarePacketSize = 6150;
    static constexpr int userDataSizeRegister = 1002;
    static constexpr int userDataPageRegister = 1128;

    explicit PlcSim(QObject* parent = nullptr);
    ~PlcSim() override;

    // ---- transports
    bool openSerial(const QString& path, qint32 baudRate = 115200);
    bool setBaudRate(qint32 baudRate);
    // Data bits 7 or 8, parity 'N', 'E' or 'O', stop bits 1 or 2: the
    // character format the controller's line is set to (8 N 1 by default).
    bool setCharacterFormat(int dataBits, char parity, int stopBits);
    // Dials 127.0.0.1:port as the WiFi-direct controller, from `from` (a
    // 127.0.0.x address: another host) when given; true once connected.
    bool connectTcp(quint16 port, int timeoutMs = 3000, const QString& from = QString());
    // The older WiFi module waits to be dialled: listens on 127.0.0.1 (0 = a
    // free port) and serves the link that connects; the port, 0 on failure.
    quint16 listenTcp(quint16 port = 0);
    bool isTcpConnected() const;
    void close();
    QString errorString() const { return m_error; }

    // ---- core: bytes from the driver in, answers out through output()
    void feed(const QByteArray& bytes);
    // Bytes written by the controller on its own (no request), e.g. noise.
    void sendRaw(const QByteArray& bytes);

    // ---- identity
    void setModel(const QString& model) { m_model = model; }
    void setType(const QString& type) { m_type = type; }
    void setVersion(const QString& version) { m_version = version; }
    // Exactly 12 bytes; other sizes are cut or padded with zeros.
    void setIdentifier(const QByteArray& identifier);
    QByteArray identifier() const { return m_identifier; }
    // The information text sent; a test may send a text of its own instead
    // (empty = the one built from the identity).
    QByteArray informationText() const;
    void setInformationOverride(const QByteArray& text) { m_informationOverride = text; }

    // ---- program password: the 12 bytes of the password area; empty = none.
    void setPassword(const QByteArray& area);
    // The bytes the driver makes of the two dialog texts (one byte per digit).
    static QByteArray passwordArea(const QString& first, const QString& second);
    QByteArray password() const { return m_password; }

    // ---- controller state
    void setTaskRow(int task, quint8 row);
    void setTaskRunning(int task, bool running);
    void setRunningTime(int task, quint32 tenMs);
    bool screenOpen() const { return m_screenOpen; }
    bool debugging() const { return m_debugging; }
    QDateTime clock() const { return m_clock; }
    int formatCount() const { return m_formats; }
    int restartCount() const { return m_restarts; }
    // Answer to "MCOM_RUN"; empty = no answer at all.
    void setForceRunReply(const QByteArray& bytes) { m_forceRunReply = bytes; }

    // ---- program: task images and the settings menu, as written (ED DA,
    // password area, ..., check code), by slot (task number, 66 or 22 the
    // menu). An upload sends them back with the head E1 DA.
    void setTaskType(int taskType) { m_taskType = taskType == 23 ? 23 : 67; }
    void setImage(int slot, const QByteArray& wire);
    QByteArray image(int slot) const;
    QByteArray uploadImage(int slot) const;
    int imageCount() const { return m_images.size(); }
    // WiFi: images go in blocks, each waiting for "OK"; on by connectTcp().
    void setWifiHandshake(bool on) { m_wifiHandshake = on; }
    // The upload stream sends the stop marker instead of the image after
    // this many images (-1: never).
    void setStopMarkerAfter(int images) { m_stopAfterImages = images; }
    // The upload stream stops, without a word, after this many images.
    void setStallAfter(int images) { m_stallAfterImages = images; }
    // WiFi: the next `blocks` blocks arrive cut short.
    void setDropBlock(int blocks) { m_dropBlock.left = blocks; }

    // ---- firmware: payloads of the packets taken, in order, and whether
    // "upload finish" came.
    const QList<QByteArray>& firmwarePayloads() const { return m_firmware; }
    bool firmwareFinished() const { return m_firmwareFinished; }

    // ---- Modbus register store (unit address, default 1)
    void setUnitId(quint8 unit) { m_unit = unit; }
    quint16 holdingRegister(int address) const;
    void setHoldingRegister(int address, quint16 value);
    void setHoldingRegisters(int address, const QVector<quint16>& values);
    QVector<quint16> holdingRegisters(int address, int count) const;
    // Later blocks win over earlier ones where they overlap.
    void addRegisterBlock(const RegisterBlock& block);
    // The pages written to 1128 since the last page count (1002) was written.
    const QList<QByteArray>& userDataPages() const { return m_userPages; }
    void setUserDataPages(const QList<QByteArray>& pages) { m_userPages = pages; }

    // ---- faults
    void setSilent(int requests) { m_faults.setSilent(requests); }
    void setReplyDelay(int ms, int requests = -1) { m_faults.setReplyDelay(ms, requests); }
    void holdReplies(int requests) { m_faults.setHeld(requests); }
    void releaseReplies() { m_faults.releaseHeld(); }
    void setSplit(const QList<int>& sizes, int gapMs, int requests = -1) { m_faults.setSplit(sizes, gapMs, requests); }
    void setNoise(const QByteArray& bytes, int requests = -1) { m_faults.setNoise(bytes, requests); }
    // The reply's last byte is flipped (its check code or CRC goes wrong).
    void setBadCheck(int requests) { m_faults.setBadCheck(requests); }
    // Only the first `bytes` bytes of the reply are sent.
    void setShortReply(int bytes, int requests) { m_faults.setShortReply(bytes, requests); }
    // Answers with this status (01 check code, 02 password, 03 time-out)
    // whatever the frame holds, for frames that have a status.
    void setForcedStatus(quint8 status, int requests);
    // Half the reply goes out, then the controller restarts: what it had
    // received and not yet handled is lost.
    void setResetMidReply(int requests);

    // ---- request log
    const QList<Frame>& frames() const { return m_frames; }
    QList<Frame> frames(Kind kind) const;
    int frameCount(Kind kind) const;
    void clearFrames() { m_frames.clear(); }
    qint64 elapsedMs() const { return m_clockStart.elapsed(); }
    // Bytes taken from the line that make no whole frame yet.
    int pendingBytes() const { return m_buffer.size(); }

    // ---- helpers shared with the tests
    static QByteArray plcCheck(const QByteArray& bytes);   // 2 bytes, big-endian
    static QByteArray crc16(const QByteArray& bytes);      // 2 bytes, low first

signals:
    void output(const QByteArray& bytes);
    void frameReceived(PlcSim::Kind kind, const QByteArray& bytes);

protected:
    // One whole frame at the front of the buffer: its kind and size; size 0
    // = not whole yet; -1 = the first byte starts nothing known. Derived
    // simulators (the second half of the protocol) extend it.
    virtual int frameSize(const QByteArray& buffer, Kind* kind) const;
    // The answer to one frame; empty = none.
    virtual QByteArray answer(Kind kind, const QByteArray& frame, bool* refused);

    // Status a frame with a check code earns: 0 fine, 1 check code, 2 password
    // (passwordAt = the byte where its 12-byte area starts; the check covers
    // the frame without its last two bytes, by PLC code or by CRC-16).
    quint8 frameStatus(const QByteArray& frame, int passwordAt, bool crc);
    void reply(const QByteArray& bytes);

private:
    void readSerial();
    void readTcp();
    void writeOut(const QByteArray& bytes);
    void takeSocket(QTcpSocket* socket);
    QByteArray answerModbus(const QByteArray& frame);
    QByteArray monitorReply() const;
    QByteArray runningTimeReply(int task) const;
    quint16 readRegister(int address) const;
    void writeRegister(int address, quint16 value);

    QString m_error;
    bool applyLine();

    int m_fd = -1;
    qint32 m_baudRate = 115200;
    int m_dataBits = 8;
    char m_parity = 'N';
    int m_stopBits = 1;
    QSocketNotifier* m_notifier = nullptr;
    QPointer<QTcpSocket> m_socket;
    QPointer<QTcpServer> m_server;
    QByteArray m_buffer;
    QElapsedTimer m_clockStart;
    quint64 m_resetGeneration = 0;

    QString m_model = QStringLiteral("PLC");
    QString m_type = QStringLiteral("PLC-20x12");
    QString m_version = QStringLiteral("5.7Y");
    QByteArray m_identifier;
    QByteArray m_informationOverride;
    QByteArray m_password;

    QVector<quint8> m_rows;
    QVector<bool> m_running;
    QVector<quint32> m_runningTime;
    bool m_screenOpen = true;
    bool m_debugging = false;
    QDateTime m_clock;
    int m_formats = 0;
    int m_restarts = 0;
    QByteArray m_forceRunReply = QByteArrayLiteral("OK");

    quint8 m_unit = 1;
    QVector<quint16> m_registers;
    QList<RegisterBlock> m_blocks;

    ReplyFaults m_faults;
    SimFault m_forced;
    quint8 m_forcedStatus = 0;
    SimFault m_reset;

    QList<Frame> m_frames;

    int lastTask() const;
    int menuSlot() const;
    bool menuIsLarge() const;
    void startStream(const QList<int>& order);
    void nextStreamImage();
    void sendBlock();

    int m_taskType = 67;
    QList<QByteArray> m_userPages;
    QList<QByteArray> m_firmware;
    bool m_firmwareFinished = false;
    int m_userPageRead = 0;
    QMap<int, QByteArray> m_images;
    bool m_wifiHandshake = false;
    bool m_streaming = false;
    QList<int> m_streamSlots;
    QByteArray m_streamImage;
    int m_streamAt = 0;
    QByteArray m_lastBlock;
    int m_imagesSent = 0;
    int m_stopAfterImages = -1;
    int m_stallAfterImages = -1;
    SimFault m_stopAfter;
    SimFault m_dropBlock;
};
