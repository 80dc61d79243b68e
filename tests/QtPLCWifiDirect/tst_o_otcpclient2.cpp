#include <QTest>
#include <QSignalSpy>
#include <QTimer>

#include "KTry.h"
#include "O_ODeviceModbusBase.h"
#include "O_OTcpSocket2.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

class tst_O_OTcpClient2 : public QObject
{
    Q_OBJECT

private slots:
    void reconnectsWithOneSocket();
    void secondConnectKeepsTheSocket();
    void socketFeedsGroupZero();
};

namespace {

constexpr int retryMs = 60;

} // namespace

// Refused at first, then the server comes up; then the server drops the
// connection: the link keeps trying until it is connected again, on the one
// socket it made, with a timer that belongs to it.
void tst_O_OTcpClient2::reconnectsWithOneSocket()
{
    const quint16 port = TestSupport::freeLoopbackPort();
    O_OTcpClient2 link(nullptr, retryMs);
    link.connectToHost(QStringLiteral("127.0.0.1"), port);
    QTcpSocket* const socket = link.socket;
    QVERIFY(socket);
    QVERIFY(link.reconnectTimer());
    QVERIFY(link.findChildren<QTimer*>().contains(link.reconnectTimer()));
    // Several refusals go by without giving up.
    QSignalSpy refusals(socket, &QAbstractSocket::errorOccurred);
    KTRY_VERIFY_WITH_TIMEOUT(refusals.size() >= 3, 10000);
    QVERIFY(link.reconnectTimer()->isActive());

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    KTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
    KTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, 10000);
    QVERIFY(!link.reconnectTimer()->isActive());
    QTcpSocket* first = server.nextPendingConnection();
    first->abort(); // the server drops the link

    KTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
    KTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, 10000);
    QCOMPARE(link.socket, socket);
    QCOMPARE(link.findChildren<QTcpSocket*>().size(), 1);
}

void tst_O_OTcpClient2::secondConnectKeepsTheSocket()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    O_OTcpClient2 link(nullptr, retryMs);
    link.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    KTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
    QTcpSocket* const socket = link.socket;
    link.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    QCOMPARE(link.socket, socket);
    QCOMPARE(link.findChildren<QTcpSocket*>().size(), 1);
    // Administrator, socket and its reconnection: nothing more was made.
    QCOMPARE(link.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
    KTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, 10000);
    // Another host: the same socket goes there, and stays there.
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost));
    link.connectToHost(QStringLiteral("127.0.0.1"), other.serverPort());
    KTRY_VERIFY_WITH_TIMEOUT(other.hasPendingConnections(), 10000);
    KTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, 10000);
    QCOMPARE(socket->peerPort(), other.serverPort());
    QCOMPARE(link.socket, socket);
}

// A device on the link gets its group 0; what the server writes reaches the
// device of the request in flight.
void tst_O_OTcpClient2::socketFeedsGroupZero()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    O_OTcpClient2 link(nullptr, retryMs);
    O_ODeviceModbus device;
    device.setWifi(&link);
    QCOMPARE(device.tcpSocket, &link);
    QCOMPARE(device.qtComAdmin.data(), link.administrator);
    QCOMPARE(device.priorityGroup.data(), link.administrator->priorityGroups.value(0));
    link.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    KTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
    QTcpSocket* peer = server.nextPendingConnection();
    KTRY_COMPARE_WITH_TIMEOUT(link.socket->state(), QAbstractSocket::ConnectedState, 10000);

    QSignalSpy done(device.priorityGroup.data(), &PriorityGroup::deleteAndWrited);
    device.getWordTCP(7, 0, 1);
    KTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), qint64(12), 10000);
    QCOMPARE(peer->readAll().toHex(), QByteArray("000000000006010300000001"));
    peer->write(QByteArray::fromHex("000000000005010302002a"));
    KTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 10000);
    QVERIFY(device.priorityGroup->sendersList.isEmpty());
}

QTEST_GUILESS_MAIN(tst_O_OTcpClient2)
#include "tst_o_otcpclient2.moc"
