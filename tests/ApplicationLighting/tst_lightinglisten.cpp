// Both lighting roots with their gateway port taken by another program: the
// window says where it cannot listen and why, in the UI language, and keeps
// saying it while the port stays taken; once it is free the root listens
// without a restart, says so, and the gateway that dials in is served.

#include "ApplicationLighting12_12_8_8.h"
#include "ApplicationLighting6In12Out.h"
#include "KTry.h"
#include "LightingGatewayServer.h"
#include "LightingRig.h"
#include "O_OListenRetry.h"

#include "O_OTcpServer.h"
#include "O_OTcpThreadCall.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"

#include <QQuickWindow>
#include <QTcpServer>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

#include <memory>

// Two data-driven tests occupy a loopback port with a plain QTcpServer, build a lighting root on
// that port and read the root's status line. The first compares the whole sentence, in two
// languages, with the server's own error string. The second releases the port while the root lives
// on, then connects a gateway simulator to it. Address and port are static settings, so they are
// set before a root is constructed. The root's server belongs to a worker thread and is queried by
// calls into that thread, while the status text is read directly.
class tst_LightingListen : public QObject
{
    Q_OBJECT
private slots:
    // Runs once after the last data row, so the worker threads outlive the tests that call into
    // them.
    void cleanupTestCase() { O_OThread::quitAll(); }
    void takenPortIsSaid_data();
    void takenPortIsSaid();
    void freedPortIsListenedOn_data();
    void freedPortIsListenedOn();
};

namespace {

// A common view of two root types, so that the test using it needs no branch. The pointers are
// borrowed from the root, which is handed to the parent given to makeRoot.
struct Made
{
    O_OTcpServer* server = nullptr;
    O_OTextLeftAuto* status = nullptr;
    // The master a gateway on `source` takes, and its modules.
    O_ODeviceModbusPlus* master = nullptr;
    QHostAddress source;
    QList<int> modules;
};

// A root listening on 127.0.0.1:port, its window hidden.
Made makeRoot(bool second, quint16 port, QObject* parent)
{
    Made made;
    if (second) {
        ApplicationLighting12_12_8_8::setListenAddress(QHostAddress::LocalHost);
        ApplicationLighting12_12_8_8::setListenPort(port);
        auto* root = new ApplicationLighting12_12_8_8(parent);
        root->window->hide();
        made.server = root->tcpServer;
        made.status = root->linkStatus;
        made.master = root->master;
        made.source = QHostAddress(QHostAddress::LocalHost);
        made.modules = {1, 2, 3, 4};
    } else {
        LightingPlan::setListenAddress(QHostAddress::LocalHost);
        LightingPlan::setListenPort(port);
        auto* root = new ApplicationLighting6In12Out(parent);
        root->mainWindow->hide();
        made.server = root->tcpServer;
        made.status = root->linkStatus;
        // A missing key yields a default value at each step, so an absent device ends as a null
        // pointer here and a null master, which the caller checks.
        LightingRig::Device* served = root->deviceNames.value(1).value(2).value(QStringLiteral("1AL"));
        if (served) {
            made.master = served->master;
            made.modules = LightingRig::modulesOf(served);
        }
        // The same row, column and device as the lookup above: the simulator must dial from the
        // address of the very device whose master is watched.
        made.source = LightingPlan::testAddress(1, 2, QStringLiteral("1AL"));
    }
    return made;
}

} // namespace

void tst_LightingListen::takenPortIsSaid_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("said");
    const QString english = QStringLiteral("The gateways cannot connect: no listening on 127.0.0.1 port %1: %2");
    const QString chinese = QStringLiteral("网关无法连接: 无法监听 127.0.0.1 端口 %1: %2");
    QTest::newRow("lighting, English") << false << false << english;
    QTest::newRow("lighting, Chinese") << false << true << chinese;
    QTest::newRow("lighting2, English") << true << false << english;
    QTest::newRow("lighting2, Chinese") << true << true << chinese;
}

void tst_LightingListen::takenPortIsSaid()
{
    QFETCH(bool, second);
    QFETCH(bool, chinese);
    QFETCH(QString, said);
    QTranslator words;
    if (chinese) {
        QVERIFY2(words.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
        QVERIFY(QCoreApplication::installTranslator(&words));
    }
    // Declared after the translator, so it runs first on leaving, also when a check returns early.
    // On the English rows there is nothing to remove.
    const auto uninstall = qScopeGuard([&words] { QCoreApplication::removeTranslator(&words); });
    QTcpServer taken;
    // Without a port argument the system picks a free one, so no fixed number can clash with
    // another program.
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    const quint16 port = taken.serverPort();
    O_OTcpServer* server = nullptr;
    O_OTextLeftAuto* status = nullptr;
    if (second) {
        ApplicationLighting12_12_8_8::setListenAddress(QHostAddress::LocalHost);
        ApplicationLighting12_12_8_8::setListenPort(port);
        auto* root = new ApplicationLighting12_12_8_8(this);
        root->window->hide();
        server = root->tcpServer;
        status = root->linkStatus;
    } else {
        LightingPlan::setListenAddress(QHostAddress::LocalHost);
        LightingPlan::setListenPort(port);
        auto* root = new ApplicationLighting6In12Out(this);
        root->mainWindow->hide();
        server = root->tcpServer;
        status = root->linkStatus;
    }
    KTRY_VERIFY_WITH_TIMEOUT(!status->text().isEmpty(), 10000);
    const QString text = status->text();
    const QString reason = O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->errorString(); });
    // With an empty reason the comparison below could pass on a sentence that explains nothing.
    QVERIFY(!reason.isEmpty());
    // The port fills %1 first and the reason fills %2 last, so a percent sign within the reason is
    // not taken for a placeholder.
    QCOMPARE(text, said.arg(port).arg(reason));
    QVERIFY(!O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->isListening(); }));
}

void tst_LightingListen::freedPortIsListenedOn_data()
{
    QTest::addColumn<bool>("second");
    QTest::newRow("lighting") << false;
    QTest::newRow("lighting2") << true;
}

void tst_LightingListen::freedPortIsListenedOn()
{
    QFETCH(bool, second);
    const int intervalBefore = O_OListenRetry::intervalMs;
    // The interval is static and would carry over into later rows, hence the guard below. At 50 ms
    // many retries fit into the 10 s waits.
    O_OListenRetry::intervalMs = 50;
    const auto restore = qScopeGuard([intervalBefore] { O_OListenRetry::intervalMs = intervalBefore; });
    auto taken = std::make_unique<QTcpServer>();
    QVERIFY(taken->listen(QHostAddress::LocalHost));
    const quint16 port = taken->serverPort();
    const Made root = makeRoot(second, port, this);
    QVERIFY(root.master);
    // An empty reason leaves just the start of the sentence, so the system's own wording does not
    // matter here.
    KTRY_VERIFY_WITH_TIMEOUT(root.status->text().startsWith(LightingGatewayServer::listenFailureText(
                                 QHostAddress(QHostAddress::LocalHost), port, QString())),
                             10000);

    // Destroying the server closes its socket and frees the port; the root is left untouched.
    taken.reset();
    KTRY_COMPARE_WITH_TIMEOUT(root.status->text(),
                              LightingGatewayServer::listeningText(QHostAddress(QHostAddress::LocalHost), port), 10000);
    O_OTcpServer* server = root.server;
    QVERIFY(LightingRig::inWorker([server] { return server->isListening(); }));

    // Served: the gateway takes its master and is polled.
    LightingGatewaySim gateway(root.modules);
    gateway.connectTo(root.source, port);
    O_ODeviceModbusPlus* master = root.master;
    // An accepted connection is not enough: the master must hold its link, and the simulator must
    // then have received a request.
    KTRY_VERIFY_WITH_TIMEOUT(LightingRig::inWorker([master] { return master->comAdminPlus != nullptr; }), 10000);
    KTRY_VERIFY_WITH_TIMEOUT(gateway.gateway()->requestCount() > 0, 10000);
}

QTEST_MAIN(tst_LightingListen)
#include "tst_lightinglisten.moc"
