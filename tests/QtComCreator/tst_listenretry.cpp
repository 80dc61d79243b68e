// The retry every listening port shares: a port held by another program at
// the first listen is said once, tried again until it is free, and then
// listened on and served, by the retry's own timer or at once when the user
// asks; a retry stopped by its owner takes nothing.

#include "BusyPort.h"
#include "KTry.h"
#include "O_OListenRetry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

constexpr int waitMs = 5000;

// A server on loopback with its retry and spies on what it says.
struct Rig
{
    QTcpServer server;
    O_OListenRetry* retry = new O_OListenRetry(&server);
    QSignalSpy failed{retry, &O_OListenRetry::failed};
    QSignalSpy listening{retry, &O_OListenRetry::listening};
};

} // namespace

class tst_ListenRetry : public QObject
{
    Q_OBJECT

private slots:
    void freePortIsListenedOnAtOnce();
    void busyPortIsTakenOnceFree_data();
    void busyPortIsTakenOnceFree();
    void busyPortIsSaidOnce();
    void stoppedRetryTakesNothing();
};

void tst_ListenRetry::freePortIsListenedOnAtOnce()
{
    Rig rig;
    QVERIFY(rig.retry->listen(QHostAddress::LocalHost, 0));
    QVERIFY(rig.server.isListening());
    QVERIFY(!rig.retry->waiting());
    // Nothing failed, so there is nothing to take back.
    QCOMPARE(rig.failed.count(), 0);
    QCOMPARE(rig.listening.count(), 0);
}

void tst_ListenRetry::busyPortIsTakenOnceFree_data()
{
    TestSupport::BusyPort::addRows("at the next try", "at once on the user's request");
}

void tst_ListenRetry::busyPortIsTakenOnceFree()
{
    QFETCH(int, retryMs);
    QFETCH(bool, asked);
    TestSupport::BusyPort busy(retryMs);
    QVERIFY(busy.held());
    const quint16 port = busy.port();
    Rig rig;

    QVERIFY2(!rig.retry->listen(QHostAddress::LocalHost, port), "a held port is reported as listened on");
    QCOMPARE(rig.failed.count(), 1);
    QCOMPARE(rig.failed.at(0).at(0).toString(), rig.server.errorString());
    QVERIFY(rig.retry->waiting());

    busy.free();
    if (asked)
        QVERIFY(rig.retry->tryNow());
    KTRY_VERIFY_WITH_TIMEOUT(rig.server.isListening(), waitMs);
    QCOMPARE(rig.listening.count(), 1);
    QCOMPARE(rig.listening.at(0).at(0).value<quint16>(), port);
    QCOMPARE(rig.server.serverPort(), port);
    QVERIFY(!rig.retry->waiting());

    // The peer that dials in is accepted.
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    KTRY_VERIFY_WITH_TIMEOUT(rig.server.hasPendingConnections(), waitMs);
}

// Tried every few milliseconds, a port that stays busy is said once: the
// message window is not filled with the same line.
void tst_ListenRetry::busyPortIsSaidOnce()
{
    TestSupport::BusyPort busy(10);
    QVERIFY(busy.held());
    Rig rig;
    auto* timer = rig.retry->findChild<QTimer*>();
    QVERIFY(timer);
    QSignalSpy tries(timer, &QTimer::timeout);

    QVERIFY(!rig.retry->listen(QHostAddress::LocalHost, busy.port()));
    KTRY_VERIFY_WITH_TIMEOUT(tries.count() >= 3, waitMs);
    QVERIFY(!rig.server.isListening());
    QCOMPARE(rig.failed.count(), 1);
    QCOMPARE(rig.listening.count(), 0);
}

// The owner closed the server on purpose (a page that goes): a port freed
// afterwards is not taken behind its back.
void tst_ListenRetry::stoppedRetryTakesNothing()
{
    TestSupport::BusyPort busy(10);
    QVERIFY(busy.held());
    Rig rig;
    QVERIFY(!rig.retry->listen(QHostAddress::LocalHost, busy.port()));
    rig.retry->stop();
    QVERIFY(!rig.retry->waiting());

    busy.free();
    QVERIFY(!rig.retry->tryNow());
    QVERIFY(!rig.server.isListening());
    QCOMPARE(rig.listening.count(), 0);
}

QTEST_GUILESS_MAIN(tst_ListenRetry)
#include "tst_listenretry.moc"
