#include "KTry.h"
#include "WaitLimit.h"
#include <QSignalSpy>
#include <QTest>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "ModbusSim.h"
#include "StartUp.h"

// The bench client against a Modbus TCP slave on loopback.
class tst_AutoConnectTcp : public QObject
{
    Q_OBJECT

private slots:
    void alternatesFramesAndReconnects();
};

void tst_AutoConnectTcp::alternatesFramesAndReconnects()
{
    // At a quarter of the client's pace: what goes on the wire is the same.
    autoConnectTcpPeriods.writeMs /= 4;
    autoConnectTcpPeriods.reconnectMs /= 4;
    const int reconnectMs = autoConnectTcpPeriods.reconnectMs;
    auto* slave = new ModbusSim;
    ModbusSim& sim = *slave;
    QVERIFY2(sim.listenTcp(), qPrintable(sim.errorString()));
    const quint16 port = sim.tcpPort();
    QTcpSocket* socket = autoConnectTcp(QStringLiteral("127.0.0.1"), port);
    QVERIFY(socket);

    // Write multiple registers, two from address 0: all ones, then all zeros.
    KTRY_VERIFY_WITH_TIMEOUT(sim.requestCount() >= 4, TestSupport::hangLimitMs);
    const QByteArray ones = QByteArray::fromHex("01 10 0000 0002 04 ffff ffff");
    const QByteArray zeros = QByteArray::fromHex("01 10 0000 0002 04 0000 0000");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(sim.requests().at(i), i % 2 ? zeros : ones);

    // The slave goes away: the client keeps trying at its reconnect pace.
    // (Deleting it drops its connection as well as its listener.)
    QSignalSpy errors(socket, &QAbstractSocket::errorOccurred);
    auto refused = [&errors] {
        for (const QList<QVariant>& error : qAsConst(errors)) {
            if (error.first().value<QAbstractSocket::SocketError>() == QAbstractSocket::ConnectionRefusedError)
                return true;
        }
        return false;
    };
    QElapsedTimer gone;
    delete slave;
    gone.start();
    // The immediate retry finds nobody; the next one comes from the timer.
    KTRY_VERIFY_WITH_TIMEOUT(refused(), TestSupport::hangLimitMs);
    QTcpServer again;
    QVERIFY2(again.listen(QHostAddress::LocalHost, port), qPrintable(again.errorString()));
    KTRY_VERIFY_WITH_TIMEOUT(again.hasPendingConnections(), TestSupport::hangLimitMs);
    const qint64 after = gone.elapsed();
    QVERIFY2(after >= reconnectMs * 9 / 10, qPrintable(QString::number(after)));
    QTcpSocket* peer = again.nextPendingConnection();
    KTRY_VERIFY_WITH_TIMEOUT(peer->bytesAvailable() >= 15, TestSupport::hangLimitMs);
    QCOMPARE(peer->read(4), QByteArray::fromHex("0000 0000"));
}

QTEST_MAIN(tst_AutoConnectTcp)
#include "tst_autoconnecttcp.moc"
