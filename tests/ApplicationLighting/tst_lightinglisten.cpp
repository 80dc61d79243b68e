// Both lighting roots with their gateway port taken by another program: the
// window says where it cannot listen and why, and keeps saying it.

#include "ApplicationLighting12_12_8_8.h"
#include "ApplicationLighting6In12Out.h"
#include "LightingPlan.h"

#include "O_OTcpServer.h"
#include "O_OTcpThreadCall.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"

#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>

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
    QTest::newRow("lighting") << false;
    QTest::newRow("lighting2") << true;
}

void tst_LightingListen::takenPortIsSaid()
{
    QFETCH(bool, second);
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
    QVERIFY2(text.contains(QStringLiteral("127.0.0.1")) && text.contains(QString::number(port)) && !reason.isEmpty()
                 && text.contains(reason),
             qPrintable(text));
    QVERIFY(!O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->isListening(); }));
}

QTEST_MAIN(tst_LightingListen)
#include "tst_lightinglisten.moc"
