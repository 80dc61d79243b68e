#pragma once
// A serial line without hardware: two pseudo-terminals, /dev/pts/N and
// /dev/pts/M, whose far sides are joined by a forwarding thread, so whatever
// is written to one path can be read from the other. Both paths are ordinary
// serial devices: QSerialPort, libmodbus or a plain open() can use them and
// set their own speed.
//
// A pty has no wire, so speed means nothing to it. To let a search over baud
// rates fail where a real line would, the forwarder reads the speed each end
// was last set to (the termios of the slave, seen through its master) and,
// while the two differ, delivers every byte garbled (inverted), as a receiver
// clocked at the wrong rate would see it. setSpeedCheck(false) turns that off.
//
// Both slaves are held open by the pair itself (raw, 8N1, 9600 baud at start)
// so that the far side never sees a hang-up when a user closes and reopens a
// path, and no byte is echoed before a user has opened it.

#include <QString>
#include <atomic>
#include <thread>

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return m_open; }
    QString errorString() const { return m_error; }

    QString pathA() const { return m_path[0]; }
    QString pathB() const { return m_path[1]; }

    // Speed in bit/s the end (0 = A, 1 = B) is set to now; 0 if unknown.
    qint32 baudRate(int end) const;

    void setSpeedCheck(bool on) { m_speedCheck = on; }
    // Paced: bytes take the time a wire would, ten bit-times each at the
    // speed of the receiving end (start, eight data and stop bits).
    void setPaced(bool on) { m_paced = on; }
    bool speedCheck() const { return m_speedCheck; }

    // Bytes carried so far from A to B and from B to A.
    qint64 bytesAtoB() const { return m_carried[0]; }
    qint64 bytesBtoA() const { return m_carried[1]; }

private:
    void run();
    bool deliver(int to, const char* bytes, ssize_t size);

    bool m_open = false;
    QString m_error;
    QString m_path[2];
    int m_master[2] = {-1, -1};
    int m_slave[2] = {-1, -1};
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_speedCheck{true};
    std::atomic<bool> m_paced{false};
    std::atomic<qint64> m_carried[2]{{0}, {0}};
    std::thread m_thread;
};
