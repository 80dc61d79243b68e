// One WiFi-direct controller used by the PLC tab and the device centre, as a
// user moves between them in the running program: the controller simulator
// dials the device-centre page's listener over loopback, the PLC tab points
// at it through its device selection page, the device centre shows its page
// (which takes every device off the socket) and the PLC tab is shown again;
// then the controller drops and dials again. The PLC tab's operations reach
// the controller each time without being pointed again.
#include "EventWait.h"
#include "FastAnimations.h"
#include "PlcPageRig.h"
#include "WaitLimit.h"

#include "Kv.h"
#include "MainItem.h"
#include "MosquittoBroker.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OKvMqttClient2.h"
#include "O_OMqttCloud.h"
#include "O_OTcpCreator.h"
#include "O_OTextLeftAuto.h"
#include "O_OTcpServerQml.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "PageDevice.h"
#include "TestSupport.h"
#include "PageDeviceItem.h"
#include "PagePointDeviceItem.h"
#include "PlcSim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTcpServer>
#include <QVersionNumber>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QPointer>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;

enum { PointDevice = 0, Detect = 1, DownloadCurrent = 2, UploadOne = 5 };

constexpr int linkMs = 8000;

const QMap<int, O_OTaskTableModel*>& tables()
{
    return O_OPLC::instance()->tableAll->tables;
}

QStringList rowsOf(int task)
{
    O_OTaskTableModel* table = tables().value(task);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->data(table->index(r, 1)).toString();
    return rows;
}

// The image the shown task's table encodes for this driver's controller, as
// it goes on the wire (check code included).
QByteArray encoded(int task, O_ODevicePLCPlus* driver)
{
    const auto id = inWorker([driver] { return qMakePair(driver->deviceInfo.version, driver->deviceInfo.type); });
    O_OTaskTableModel* table = tables().value(task);
    const QString text = table->encodeImage(table->imageContext(id.first, id.second), false);
    return text.isEmpty() ? QByteArray() : O_O::byte_plcCheckCode(text);
}

bool downloadEnded(O_ODevicePLCPlus* driver)
{
    return inWorker([driver] {
        return !driver->downloading && driver->comAdminPlus && driver->comAdminPlus->queue().isEmpty();
    });
}

O_OComAdminPlus* linkOf(O_ODevicePLCPlus* driver)
{
    return inWorker([driver] { return driver->comAdminPlus; });
}

O_OTcpSocket* socketOf(QObject* face)
{
    auto* socketFace = qobject_cast<O_OTcpSocketQml*>(face);
    return socketFace ? socketFace->tcpSocket : nullptr;
}

} // namespace

class tst_SharedLinks : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlcPageRig> rig;
    PlcSim sim;
    quint16 port = 0;
    QPointer<QQuickItem> wifiPage;
    // Connections the device-centre page's listener has accepted.
    int acceptedSockets = 0;

    // The main window's tabs, as the user clicks them.
    bool showTab(int slot)
    {
        auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
        const int index = app->mainItem->tabPages.indexOf(slot);
        if (!bar || index < 0)
            return false;
        bar->setCurrentIndex(index);
        Kv* kv = Kv::instance();
        return QTest::qWaitFor([kv, slot] { return slot == 0 ? kv->dvCenterVisible : kv->plcUiVisible; }, 3000);
    }

    // The socket the device-centre page holds for its controller.
    O_OTcpSocket* pageSocket() const
    {
        return wifiPage ? socketOf(wifiPage->property("tcpSocket").value<QObject*>()) : nullptr;
    }

    bool showTask(int task)
    {
        rig->page->tableAll->setCurrentIndex(task);
        O_OPLCDevice* doc = rig->document;
        return QTest::qWaitFor([doc, task] { return inWorker([doc] { return doc->currentPage(); }) == task; }, 3000);
    }

public slots:
    void countAccepted() { ++acceptedSockets; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wifiDirectSurvivesDeviceCentreAndRedial();
    void showingTheTabKeepsTheChosenLink();
};

void tst_SharedLinks::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    // The stored list is read at the first turn of the event loop, not
    // seconds after start: all it needs is in place before then.
    Application::setDeviceListDelay(0);
    rig = std::make_unique<PlcPageRig>();
    // The device-centre page listens where the test's controller dials.
    Kv* kv = Kv::instance();
    port = TestSupport::freeLoopbackPort();
    kv->wifiDirectAddress = QStringLiteral("127.0.0.1");
    kv->wifiDirectPort = port;

    // A WiFi-direct controller registered in an earlier run: the stored list
    // is read after start, as the program does.
    const QString key = Kv::nextKey({});
    QSaveFile list(Kv::filePath());
    QVERIFY(list.open(QIODevice::WriteOnly));
    const QJsonObject record{{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"},
                             {"ModbusAddress", "01"}, {"postscript", "line 3"}};
    list.write(QJsonDocument(QJsonObject{{key, record}}).toJson());
    QVERIFY(list.commit());
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
    QVERIFY(app && app->mainItem && app->pageDevice);
    WAIT_VERIFY_WITHIN(kv->uiItems.value(key), Application::deviceListDelayMs + 3000);
    wifiPage = kv->uiItems.value(key);
    QObject* server = wifiPage->property("tcpServer").value<QObject*>();
    QVERIFY(server);
    QVERIFY(connect(server, SIGNAL(tcpConnected(QObject*)), this, SLOT(countAccepted())));
    bool listening = false;
    WAIT_VERIFY((QMetaObject::invokeMethod(server, "isListening", Q_RETURN_ARG(bool, listening)), listening));

    // The window starts on the PLC tab; a program is open.
    QVERIFY(Kv::instance()->plcUiVisible);
    QVERIFY(rig->openProgram(QStringLiteral("shared67"), 67));
}

void tst_SharedLinks::cleanupTestCase()
{
    sim.close();
    rig.reset();
}

void tst_SharedLinks::wifiDirectSurvivesDeviceCentreAndRedial()
{
    // The controller dials the device centre's listener; the PLC document is
    // handed the socket.
    QVERIFY2(sim.connectTcp(port), qPrintable(sim.errorString()));
    WAIT_VERIFY_WITHIN(pageSocket(), linkMs);
    O_OTcpSocket* socket = pageSocket();
    WAIT_COMPARE_WITHIN(inWorker([this] { return rig->document->tcpSocket; }), socket, linkMs);

    // On the PLC tab the user opens the device selection page and clicks the
    // WiFi-direct entry, then returns.
    QVERIFY(rig->click(Row::PLCRow, PointDevice));
    PagePointDevice* choice = rig->page->pointDevicePage;
    auto* list = qobject_cast<QQuickListView*>(choice->listView);
    QVERIFY(list);
    PagePointDeviceItem* entry = nullptr;
    WAIT_VERIFY((entry = qobject_cast<PagePointDeviceItem*>(list->itemAtIndex(0)))
                && entry->id->text() == QStringLiteral("PLC_WiFiDirect"));
    emit qobject_cast<QQuickAbstractButton*>(entry->itemDelegate)->clicked();
    WAIT_VERIFY_WITHIN(rig->current(), TestSupport::hangLimitMs);
    O_ODevicePLCPlus* driver = rig->current();
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::WiFi));
    QCOMPARE(linkOf(driver), socket->comAdminPlus);
    rig->page->stackView->pop();
    QVERIFY(rig->detectUntil([&] { return inWorker([driver] { return driver->isOnline; }); }));

    // The device centre: the user clicks the controller's card; its page
    // takes every device off the socket and puts its own on.
    QVERIFY(showTab(0));
    PageDeviceItem* card = nullptr;
    WAIT_VERIFY((card = app->pageDevice->listView->itemAtIndex(0)
                                ? app->pageDevice->listView->itemAtIndex(0)->findChild<PageDeviceItem*>()
                                : nullptr)
                && card->root);
    emit card->root->clicked();
    QVERIFY(wifiPage->isVisible());
    WAIT_VERIFY_WITHIN(!linkOf(driver), linkMs);
    // The page's own device answers over the same socket.
    WAIT_VERIFY_WITHIN(wifiPage->property("realConnected").toBool(), linkMs);

    // Back on the PLC tab the driver is on the socket again, and Download
    // Current brings the shown task to the controller.
    QVERIFY(showTab(MainPage::Plc));
    WAIT_COMPARE_WITHIN(linkOf(driver), socket->comAdminPlus, linkMs);
    QCOMPARE(rig->current(), driver);
    const int task = 4;
    QVERIFY(showTask(task));
    O_OTaskTableModel* table = tables().value(task);
    table->initRow();
    for (int i = 1; i <= 3; ++i)
        table->addCommand(QStringLiteral("Delay==M0%1").arg(i), QString());
    const QStringList written = rowsOf(task);
    QCOMPARE(written.size(), 4);
    const int before = sim.frameCount(PlcSim::Kind::TaskImage);
    QVERIFY(rig->click(Row::PLCRow, DownloadCurrent));
    WAIT_COMPARE_WITHIN(sim.frameCount(PlcSim::Kind::TaskImage), before + 1, 15000);
    WAIT_VERIFY_WITHIN(downloadEnded(driver), 10000);
    const QByteArray expected = encoded(task, driver);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sim.image(task), expected);

    // The controller drops and dials again at once: the old connection's
    // drop may be seen before or after the new one is accepted.
    const int accepted = acceptedSockets;
    QVERIFY2(sim.connectTcp(port), qPrintable(sim.errorString()));
    WAIT_VERIFY_WITHIN(acceptedSockets > accepted, linkMs);
    O_OTcpSocket* redialled = pageSocket();
    QVERIFY(redialled);
    O_OPLCDevice* document = rig->document;
    WAIT_VERIFY_WITHIN(inWorker([document, redialled] {
                                 return document->tcpSocket == redialled
                                         && redialled->state() == QAbstractSocket::ConnectedState;
                             }),
                             linkMs);
    WAIT_COMPARE_WITHIN(linkOf(driver), redialled->comAdminPlus, linkMs);
    // Still so once the old connection's drop has been handled: its socket
    // is back in the factory's pool, or is the one handed out again.
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    WAIT_VERIFY_WITHIN(redialled == socket
                                     || inWorker([creator, socket] { return creator->recycledSockets.contains(socket); }),
                             linkMs);
    QCOMPARE(linkOf(driver), redialled->comAdminPlus);

    // Upload One, with no new choice of the device: the task comes back
    // into its emptied table.
    table->initRow();
    QCOMPARE(rowsOf(task).size(), 1);
    QVERIFY(rig->click(Row::PLCRow, UploadOne));
    WAIT_COMPARE_WITHIN(rowsOf(task), written, 15000);
}

void tst_SharedLinks::showingTheTabKeepsTheChosenLink()
{
    // A cloud controller pointed at earlier in the run, then the WiFi-direct
    // one: showing the PLC tab again keeps the page on WiFi-direct.
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    TestSupport::MosquittoBroker broker;
    QString why;
    QVERIFY2(startCloud(broker, &why), qPrintable(why));
    O_OTcpSocket* socket = pageSocket();
    QVERIFY(socket);
    O_OPLCDevice* document = rig->document;

    inWorker([document] { document->pointDevice(QStringLiteral("860000000000135")); });
    O_ODevicePLCPlus* cloud = inWorker([document] { return document->cloudDevice; });
    O_ODevicePLCPlus* wifi = inWorker([document] { return document->wifiDevice; });
    QVERIFY(cloud && wifi);
    QCOMPARE(rig->current(), cloud);
    QVERIFY(showTab(0));
    WAIT_VERIFY_WITHIN(!linkOf(wifi), linkMs);
    WAIT_VERIFY_WITHIN(wifiPage->property("realConnected").toBool(), linkMs);

    // While the cloud controller is the page's, showing the tab leaves the
    // socket to the device centre.
    QVERIFY(showTab(MainPage::Plc));
    // The hooks of the showing were queued to worker thread 0 before this call.
    QCOMPARE(rig->current(), cloud);
    QVERIFY(!inWorker([socket, wifi] { return wifi->comAdminPlus == socket->comAdminPlus; }));

    // WiFi-direct chosen: showing the tab again keeps the page on it, the
    // cloud controller pointed at before does not come back.
    inWorker([document] { document->pointDeviceWiFi(true); });
    QCOMPARE(rig->current(), wifi);
    QCOMPARE(linkOf(wifi), socket->comAdminPlus);
    QVERIFY(showTab(0));
    QVERIFY(showTab(MainPage::Plc));
    QCOMPARE(rig->current(), wifi);
    QCOMPARE(linkOf(wifi), socket->comAdminPlus);
}

QTEST_MAIN(tst_SharedLinks)
#include "tst_sharedlinks.moc"
