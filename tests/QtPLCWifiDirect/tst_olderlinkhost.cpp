/*
 * Drives an O_OPLCWifiDirectDevice over loopback sockets and watches what it tells the shared
 * O_OLinkHost. A test that wants to listen puts its callback into that host first, then makes a
 * device and calls createServer. The callback appends to a local list, which is compared with the
 * expected reports. The host is reset after each test, so that no callback reaches the next one.
 */
#include <QTest>

#include <QTcpServer>
#include <QTcpSocket>

#include "KTry.h"
#include "O_OLinkHost.h"
#include "O_OPLCIdentification.h"
#include "O_OPLCWifiDirectDevice.h"

// The older Wi-Fi direct link hosted by something other than the data
// object, and by nothing: all it asks of the program goes through the host
// it was handed.
class tst_OlderLinkHost : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void failedListenIsSaidToTheHostIfAny_data();
    void failedListenIsSaidToTheHostIfAny();
    void onlineReachesTheHost();
};

namespace {
void onLoopback(O_OPLCWifiDirectDevice& device, quint16 port)
{
    device.listenAddress = QHostAddress::LocalHost;
    device.listenPort = port;
}
} // namespace

void tst_OlderLinkHost::cleanup()
{
    // The callbacks capture a test's local lists by reference, so they must not stay in the shared
    // host once that test has returned.
    O_OLinkHost::i() = O_OLinkHost();
}

void tst_OlderLinkHost::failedListenIsSaidToTheHostIfAny_data()
{
    QTest::addColumn<bool>("hosted");
    QTest::newRow("hosted") << true;
    QTest::newRow("without a host") << false;
}

void tst_OlderLinkHost::failedListenIsSaidToTheHostIfAny()
{
    QFETCH(bool, hosted);
    QStringList said;
    if (hosted)
        O_OLinkHost::i().message = [&said](const QString& text) { said.append(text); };

    // This server holds the port while it lives, so the device's own attempt to listen on it must
    // fail.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    onLoopback(device, taken.serverPort());
    QVERIFY2(!device.createServer(), "a taken port is not listened on");
    QCOMPARE(said.size(), hosted ? 1 : 0);
    if (hosted)
        QVERIFY2(said.first().contains(QString::number(taken.serverPort())), qPrintable(said.first()));
}

void tst_OlderLinkHost::onlineReachesTheHost()
{
    QList<bool> states;
    O_OLinkHost::i().wifiDirectOnline = [&states](bool online) { states.append(online); };

    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    // Port 0 lets the system pick a free port, which is why the controller below asks the server
    // for the real one.
    onLoopback(device, 0);
    QVERIFY(device.createServer());
    QCOMPARE(states, QList<bool>{false});

    QTcpSocket controller;
    // The link is the controller's once it has said who it is.
    QObject::connect(&controller, &QTcpSocket::readyRead, &controller, [&controller] {
        if (controller.readAll().contains("get information"))
            controller.write("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:0123456789AB\r\n");
    });
    controller.connectToHost(QHostAddress::LocalHost, device.server->serverPort());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    KTRY_COMPARE(states, (QList<bool>{false, true}));
    controller.disconnectFromHost();
    KTRY_COMPARE(states, (QList<bool>{false, true, false}));
}

QTEST_MAIN(tst_OlderLinkHost)
#include "tst_olderlinkhost.moc"
