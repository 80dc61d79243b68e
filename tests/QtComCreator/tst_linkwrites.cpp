// A link's request leaves for the wire when the scheduler writes it, not at
// the next pass of the event loop: a poll waits for its reply, so every pass
// it waited would be paid by every request. Checked without running the
// event loop at all: the far end sees the bytes, or the write was held back.

#include "O_OComAdminPlus.h"
#include "O_OSerialPortCreator.h"
#include "O_OTcpSocket.h"

#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QByteArray request = QByteArray::fromHex("000100000006010300000010");

// Far enough for a loaded machine; the held-back write never arrives at all.
constexpr int arrivalMs = 5000;

// What reached `fd` without any event loop running: up to `size` bytes.
QByteArray arrived(int fd, int size, bool peek)
{
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, arrivalMs) <= 0)
        return QByteArray();
    QByteArray bytes(size, '\0');
    const ssize_t got = peek ? ::recv(fd, bytes.data(), size, MSG_PEEK) : ::read(fd, bytes.data(), size);
    return got > 0 ? bytes.left(int(got)) : QByteArray();
}

// Hands an accepted connection over as a descriptor, as the program's own
// server does.
class DescriptorServer : public QTcpServer
{
public:
    qintptr taken = -1;

protected:
    void incomingConnection(qintptr socketDescriptor) override { taken = socketDescriptor; }
};

} // namespace

class tst_LinkWrites : public QObject
{
    Q_OBJECT

private slots:
    void tcpRequestLeavesAtOnce_data();
    void tcpRequestLeavesAtOnce();
    void serialRequestLeavesAtOnce();
};

void tst_LinkWrites::tcpRequestLeavesAtOnce_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("link that connected out") << false;
    QTest::newRow("link on an accepted connection") << true;
}

void tst_LinkWrites::tcpRequestLeavesAtOnce()
{
    QFETCH(bool, accepted);
    O_OTcpSocket link;
    std::unique_ptr<QTcpSocket> peer;
    if (accepted) {
        DescriptorServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(peer->waitForConnected(arrivalMs));
        QVERIFY(server.waitForNewConnection(arrivalMs));
        QVERIFY(link.setSocketDescriptor(server.taken));
    } else {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        link.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(link.waitForConnected(arrivalMs));
        QVERIFY(server.waitForNewConnection(arrivalMs));
        peer.reset(server.nextPendingConnection());
        peer->setParent(nullptr);
    }
    QCOMPARE(link.socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);

    emit link.comAdminPlus->write(request);
    QCOMPARE(arrived(int(peer->socketDescriptor()), request.size(), true), request);
    QCOMPARE(link.bytesToWrite(), qint64(0));
}

void tst_LinkWrites::serialRequestLeavesAtOnce()
{
    int master = -1;
    int slave = -1;
    char name[128] = {};
    termios raw{};
    cfmakeraw(&raw);
    QVERIFY(::openpty(&master, &slave, name, &raw, nullptr) == 0);
    QSerialPort port(QString::fromLocal8Bit(name));
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));

    O_OSerialPortCreator::writeAtOnce(&port, request);
    QCOMPARE(arrived(master, request.size(), false), request);
    QCOMPARE(port.bytesToWrite(), qint64(0));
    port.close();
    ::close(slave);
    ::close(master);
}

QTEST_GUILESS_MAIN(tst_LinkWrites)
#include "tst_linkwrites.moc"
