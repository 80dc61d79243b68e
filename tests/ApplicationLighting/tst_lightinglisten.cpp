// Both lighting roots with their gateway port taken by another program: the
// window says where it cannot listen and why, in the UI language, and keeps
// saying it.

#include "ApplicationLighting12_12_8_8.h"
#include "ApplicationLighting6In12Out.h"
#include "LightingPlan.h"

#include "O_OTcpServer.h"
#include "O_OTcpThreadCall.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"

#include <QQuickWindow>
#include <QTcpServer>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

class tst_LightingListen : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { O_OThread::quitAll(); }
    void takenPortIsSaid_data();
    void takenPortIsSaid();
};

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
    const auto uninstall = qScopeGuard([&words] { QCoreApplication::removeTranslator(&words); });
    QTcpServer taken;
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
    QTRY_VERIFY_WITH_TIMEOUT(!status->text().isEmpty(), 10000);
    const QString text = status->text();
    const QString reason = O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->errorString(); });
    QVERIFY(!reason.isEmpty());
    QCOMPARE(text, said.arg(port).arg(reason));
    QVERIFY(!O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->isListening(); }));
}

QTEST_MAIN(tst_LightingListen)
#include "tst_lightinglisten.moc"
