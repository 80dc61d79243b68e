// The legacy root's way to a controller: a Wi-Fi direct entry in the store
// makes the window listen, says where, and the controller that dials in is
// identified, downloaded to, uploaded from and monitored through the
// window's own controls. The simulated controller dials over loopback.
#include <QTest>

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTcpServer>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "EventWait.h"
#include "ItemFind.h"
#include "KTry.h"
#include "O_OComAdmin.h"
#include "MainWindow.h"
#include "O_OCommandTableModel.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OFileTask.h"
#include "O_OMySql2.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OTaskTableModel.h"
#include "PlcMonitorSim.h"
#include "FastAnimations.h"
#include "LegacyRootRig.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ScreenGrab.h"
#include "StartOptions.h"
#include "SilenceTiming.h"
#include "TempDocuments.h"
#include "Ui.h"
#include "WaitLimit.h"

#include <memory>

namespace {

constexpr int explainColumn = 1;
constexpr int sampleTask = 3;

bool onXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString programPath(const QString& name)
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
}

} // namespace

class tst_LegacyWifiDirect : public QObject, LegacyRootRig
{
    Q_OBJECT
    std::unique_ptr<PlcMonitorSim> controller;
    quint16 port = 0;

    void saveScreen(const QString& name)
    {
        if (onXServer())
            QVERIFY(TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name));
    }
    QQuickItem* wifiEntry() { return item(QStringLiteral("entry0"), find(QStringLiteral("pageDevice"))); }
    // The program `name` with task sampleTask holding `detail`, opened.
    bool openProgram(const QString& name, const QString& detail)
    {
        {
            QFile file(programPath(name));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            admin->clearModel();
            admin->set_taskType(67);
            admin->taskTables.value(sampleTask)
                    ->fileToCentral({{detail, QStringLiteral("note")},
                                     {O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End),
                                      QString()}},
                                    true);
            file.write(admin->programText().toUtf8());
            admin->clearModel();
        }
        files->selectFileName = name;
        files->currentFileName = name;
        if (!files->fileOpen())
            return false;
        find(QStringLiteral("plcStackLayout"), plcPage)->setProperty("currentIndex", 1);
        return true;
    }
    QString taskText(int task)
    {
        return admin->taskTables.value(task)->index(0, explainColumn).data().toString().simplified();
    }

private slots:
    void initTestCase();
    void theEntrySaysWhereTheWindowListens();
    void theControllerThatDialsInGoesOnline();
    void pointingTheControllerFromThePage();
    void detectConnectionIdentifiesTheController();
    void downloadCurrentWritesTheShownTask();
    void uploadBringsTheControllersTasksBack();
    void theOnlineEntryOpensTheMonitorOnItsLink();
    void aClickOnAnOutputSwitchesTheControllersCoil();
    void theOpeningTabIsReadAtOnce();
    void theMonitorShowsNoStateWhileTheControllerIsAway();
    void aSilentControllerIsGreyedAndSaidWithinTheTimeOut_data();
    void aSilentControllerIsGreyedAndSaidWithinTheTimeOut();
};

void tst_LegacyWifiDirect::initTestCase()
{
    const QString homeFailure = prepareHome();
    QVERIFY2(homeFailure.isEmpty(), qPrintable(homeFailure));
    // The stack views slide, the tabs swipe and the message box fades: the
    // cases wait for where each transition ends, never for its length.
    TestSupport::speedUpAnimations();
    // The store already holds a Wi-Fi direct entry, as the device centre of
    // the main window leaves it.
    O_ODataAdmin::createTables();
    {
        O_ODeviceModel stored;
        stored.insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(), QString(),
                               O_ODeviceModel::WifiDirect, O_ODeviceModel::WifiDirect, QStringLiteral("bench"), -1);
        QCOMPARE(stored.rowCount(), 1);
    }
    // The start-up takes this data object; it listens on loopback, on a
    // port of its own, instead of the controller's 5000.
    admin = new O_ODataAdmin(QCoreApplication::instance());
    admin->wifiDirectListenAddress = QHostAddress::LocalHost;
    admin->wifiDirectListenPort = 0;

    O_ODataAdmin* ours = admin;
    const QString failure = startLegacyRoot();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(admin, ours);
    QVERIFY(admin->wifiDirectDevice && admin->wifiDirectDevice->server);
    QVERIFY(admin->wifiDirectDevice->server->isListening());
    port = admin->wifiDirectDevice->server->serverPort();
}

void tst_LegacyWifiDirect::theEntrySaysWhereTheWindowListens()
{
    tabs->swipeView->setCurrentIndex(0);
    QQuickItem* entry = nullptr;
    KTRY_VERIFY((entry = wifiEntry()));
    QObject* where = find(QStringLiteral("peerAddress"), entry);
    QVERIFY(where);
    KTRY_VERIFY2(where->property("text").toString().contains(QStringLiteral("TCP port %1").arg(port)),
                 qPrintable(where->property("text").toString()));
    QVERIFY(where->property("visible").toBool());
    QVERIFY(!where->property("truncated").toBool());
    QVERIFY(where->property("contentWidth").toReal() <= where->property("width").toReal() + 0.5);
    saveScreen(QStringLiteral("legacy-wifidirect-waiting.png"));
}

void tst_LegacyWifiDirect::theControllerThatDialsInGoesOnline()
{
    controller = std::make_unique<PlcMonitorSim>();
    // The older stack's controller keeps output Yk in bit k.
    controller->setFirstGenerationBits(true);
    QVERIFY2(controller->connectTcp(port), qPrintable(controller->errorString()));
    KTRY_VERIFY(admin->wifiDirectOnline);
    QQuickItem* entry = wifiEntry();
    QVERIFY(entry);
    KTRY_VERIFY(entry->property("online").toBool());
    // Which controller holds the link: what it answered, and its address.
    QObject* holder = find(QStringLiteral("peerAddress"), entry);
    KTRY_COMPARE(holder->property("text").toString(), QStringLiteral("PLC PLC-20x12 5.7Y · 127.0.0.1"));
    QVERIFY(!holder->property("truncated").toBool());
    QVERIFY(holder->property("contentWidth").toReal() <= holder->property("width").toReal() + 0.5);
    saveScreen(QStringLiteral("legacy-wifidirect-online.png"));
}

void tst_LegacyWifiDirect::pointingTheControllerFromThePage()
{
    QVERIFY(openProgram(QStringLiteral("bench"), QStringLiteral("Delay 00:00:02.00")));
    const QString pointing = pointFromThePage(O_ODeviceModel::WifiDirect);
    QVERIFY2(pointing.isEmpty(), qPrintable(pointing));
}

void tst_LegacyWifiDirect::detectConnectionIdentifiesTheController()
{
    QVERIFY(admin->containsDevice(O_ODeviceModel::WifiDirect));
    showOperations();
    const int asked = controller->frames(PlcSim::Kind::Information).size();
    const QString before = messages();
    QVERIFY(click(item(QStringLiteral("Detect Connection"), find(QStringLiteral("controllerList"), plcPage))));
    KTRY_VERIFY(controller->frames(PlcSim::Kind::Information).size() > asked);
    // The answer is said in the window's messages, not as a failure.
    KTRY_VERIFY(messages() != before);
    QCOMPARE(shownMessage(), QString());
}

void tst_LegacyWifiDirect::downloadCurrentWritesTheShownTask()
{
    showOperations();
    QVERIFY(click(item(QStringLiteral("row%1").arg(sampleTask), item(QStringLiteral("switcher"), plcPage))));
    QCOMPARE(admin->taskIndex, sampleTask);
    QCOMPARE(taskText(sampleTask), QStringLiteral("Delay 00:00:02.00"));
    saveScreen(QStringLiteral("legacy-plc-task-table.png"));
    const int images = controller->frameCount(PlcSim::Kind::TaskImage);
    QVERIFY(click(item(QStringLiteral("Download Current"), find(QStringLiteral("controllerList"), plcPage))));
    KTRY_COMPARE(controller->frameCount(PlcSim::Kind::TaskImage), images + 1);
    QString why;
    const QString downloaded = firstDownloadedRow(controller->uploadImage(sampleTask), sampleTask, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(downloaded, QStringLiteral("Delay 00:00:02.00"));
    QCOMPARE(shownMessage(), QString());
}

void tst_LegacyWifiDirect::uploadBringsTheControllersTasksBack()
{
    // The table changed here and not downloaded: the upload puts the
    // controller's task back.
    O_OTaskTableModel* table = admin->taskTables.value(sampleTask);
    QMetaObject::invokeMethod(find(QStringLiteral("table%1").arg(sampleTask), plcPage), "commit", Q_ARG(QVariant, 0),
                              Q_ARG(QVariant, explainColumn), Q_ARG(QVariant, QStringLiteral("Delay 00:00:09.00")));
    QCOMPARE(taskText(sampleTask), QStringLiteral("Delay 00:00:09.00"));
    showOperations();
    const int asked = controller->frames(PlcSim::Kind::Upload).size();
    QVERIFY(click(item(QStringLiteral("Upload Task"), find(QStringLiteral("controllerList"), plcPage))));
    KTRY_VERIFY(controller->frames(PlcSim::Kind::Upload).size() > asked);
    KTRY_COMPARE(taskText(sampleTask), QStringLiteral("Delay 00:00:02.00"));
    QVERIFY(table->rowCount() >= 2);
    QCOMPARE(shownMessage(), QString());
    // Where the program before the upload went is the last line, in view
    // below the task lines.
    KTRY_VERIFY2(messages().trimmed().endsWith(QStringLiteral("bench(1).txt")), qPrintable(messages().right(300)));
    // The PLC tab's foot says it too, whole: the copy's name ends the line.
    auto* line = qobject_cast<QQuickText*>(find(QStringLiteral("plcMessageLine"), plcPage));
    QVERIFY(line);
    KTRY_VERIFY2(line->text().endsWith(QStringLiteral("bench(1).txt")), qPrintable(line->text()));
    KTRY_VERIFY2(!line->truncated(), qPrintable(QStringLiteral("%1 px of text cut at %2 px")
                                                   .arg(line->implicitWidth())
                                                   .arg(line->width())));
    saveScreen(QStringLiteral("legacy-upload-lastline.png"));
}

void tst_LegacyWifiDirect::theOnlineEntryOpensTheMonitorOnItsLink()
{
    QVERIFY(openMonitorFromTheEntry());
    // The monitor works on the link of the entry it was opened from.
    QCOMPARE(admin->currentAdministrator.data(), static_cast<QtComAdministrator*>(admin->wifiDirectDevice->handler));
    saveScreen(QStringLiteral("legacy-wifidirect-monitor.png"));
    QVERIFY(closeMonitor());
}

// After the transfers above, a click on an output of the monitor still
// writes the controller's coil over the Wi-Fi direct link, and the cell
// shows the state the controller took.
void tst_LegacyWifiDirect::aClickOnAnOutputSwitchesTheControllersCoil()
{
    QObject* monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    const QString failure = switchOutputOnAndOff(
            monitor, 21, [this](int output) { return controller->coil(output); },
            [this] { return controller->frameCount(PlcSim::Kind::Modbus); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(closeMonitor());
}

// The monitor opens on its first tab, the outputs, and reads them before
// anything else: the controller's Y05 on shows on, though no tab was changed.
void tst_LegacyWifiDirect::theOpeningTabIsReadAtOnce()
{
    const QString failure =
        openingTabReadAtOnce(*controller, 0, [this] { saveScreen(QStringLiteral("legacy-wifidirect-monitor-opened.png")); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The controller leaves with the monitor open and an output on: the cells
// show no state while it is away, not the outputs last read as if live, and
// show the controller's again once it has dialled back in.
void tst_LegacyWifiDirect::theMonitorShowsNoStateWhileTheControllerIsAway()
{
    QObject* monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    QVERIFY(TestSupport::clickMonitorCell(window, monitor, QStringLiteral("output5")));
    KTRY_COMPARE(cellColour(monitor, QStringLiteral("output5")), cellOn());
    const QColor unknown(0xa7, 0xaa, 0xaa);
    controller->close();
    KTRY_VERIFY(!admin->wifiDirectOnline);
    for (const char* cell : {"output5", "output0"}) {
        KTRY_COMPARE(cellColour(monitor, QLatin1String(cell)), unknown);
        QVERIFY2(!TestSupport::findNamed(monitor, QLatin1String(cell))->property("known").toBool(), cell);
    }
    QVERIFY(messages().contains(QStringLiteral("The Wi-Fi direct controller has gone offline")));
    saveScreen(QStringLiteral("legacy-wifidirect-monitor-away.png"));
    QVERIFY2(controller->connectTcp(port), qPrintable(controller->errorString()));
    KTRY_VERIFY(admin->wifiDirectOnline);
    KTRY_COMPARE(cellColour(monitor, QStringLiteral("output5")), cellOn());
    QVERIFY(closeMonitor());
}

void tst_LegacyWifiDirect::aSilentControllerIsGreyedAndSaidWithinTheTimeOut_data()
{
    // Shortened from the 2.5 s the link waits, on the connection held, and
    // far enough apart that greying on a period of its own comes too soon
    // for the long one (below nine tenths of it) or too late for the short
    // one (past its second request).
    QTest::addColumn<int>("replyMs");
    QTest::newRow("300 ms") << 300;
    QTest::newRow("700 ms") << 700;
}

// A controller out of the radio's reach whose connection stays open: within
// the link's reply time-out, whatever it is set to, long before the link
// would free it, the cells show no state, the entry greys and the messages
// say so; its next answer brings them back with its states.
void tst_LegacyWifiDirect::aSilentControllerIsGreyedAndSaidWithinTheTimeOut()
{
    QFETCH(int, replyMs);
    O_OPLCWifiDirectDevice* link = admin->wifiDirectDevice;
    QVERIFY(link && link->handler);
    KTRY_VERIFY(admin->wifiDirectOnline);
    QTcpSocket* holder = link->admission->holder();
    QVERIFY(holder);
    QCOMPARE(link->socket, holder);
    const int usualReplyMs = link->handler->overtime;
    link->handler->overtime = replyMs;
    const auto usualTimeOut = qScopeGuard([link, usualReplyMs] { link->handler->overtime = usualReplyMs; });
    controller->setHoldingRegister(0, quint16(1 << 5));
    const auto restore = qScopeGuard([this] { controller->setHoldingRegister(0, 0); });
    TestSupport::SilenceTiming timing(holder, link->handler);
    timing.takeWhenSilent(link);
    QObject* monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    const auto settle = qScopeGuard([this, link] {
        controller->setSilent(0);
        // Polled by the open monitor until it answers: the next case opens
        // its entry.
        if (!QTest::qWaitFor([link] { return link->isAnswering(); }, TestSupport::hangLimitMs))
            qWarning("the controller does not answer again");
        closeMonitor();
    });
    WAIT_VERIFY(cellColour(monitor, QStringLiteral("output5")) == cellOn());
    const QString gone = QStringLiteral("The Wi-Fi direct controller at 127.0.0.1 has gone away");
    const QString back = QStringLiteral("The Wi-Fi direct controller at 127.0.0.1 answers again");
    const int goneSaid = messages().count(gone);
    const int backSaid = messages().count(back);

    WAIT_VERIFY(timing.heardAny());
    controller->setSilent(-1);
    WAIT_VERIFY2(!admin->getMonitorOnline(), qPrintable(messages()));
    const QString late = timing.check(replyMs);
    QVERIFY2(late.isEmpty(), qPrintable(late));
    // Greyed for its silence, while the link still holds it: not because
    // the link let it go, which it does only after several time-outs.
    QVERIFY(admin->wifiDirectOnline);
    QCOMPARE(link->admission->holder(), holder);
    KTRY_COMPARE(cellColour(monitor, QStringLiteral("output5")), QColor(0xa7, 0xaa, 0xaa));
    KTRY_COMPARE(messages().count(gone), goneSaid + 1);
    QVERIFY2(messages().contains(QStringLiteral("answered nothing for %1 s").arg(replyMs / 1000.0)),
             qPrintable(messages()));
    QQuickItem* entry = wifiEntry();
    QVERIFY(entry);
    KTRY_VERIFY(!entry->property("online").toBool());
    qInfo("greyed and said %lld ms after the controller's last bytes (reply time-out %d ms)",
          timing.foundAfterMs(), replyMs);
    saveScreen(QStringLiteral("legacy-wifidirect-monitor-silent.png"));

    controller->setSilent(0);
    WAIT_VERIFY2(messages().count(back) == backSaid + 1, qPrintable(messages()));
    WAIT_VERIFY(cellColour(monitor, QStringLiteral("output5")) == cellOn());
    KTRY_VERIFY(entry->property("online").toBool());
    QCOMPARE(link->admission->holder(), holder);
}

QTEST_MAIN(tst_LegacyWifiDirect)
#include "tst_legacywifidirect.moc"
