// The legacy root's serial way to a controller: the device centre's search
// tries every port at every line setting, the controller found takes its
// entry with an open link, and the window's operations and monitor reach it.
// The controller is the simulator behind a pseudo-terminal pair.
#include <QTest>

#include <QFile>
#include <QScopeGuard>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "EventWait.h"
#include "FastAnimations.h"
#include "ItemFind.h"
#include "KTry.h"
#include "MonitorCellClick.h"
#include "WaitLimit.h"
#include "O_OSerialPortComAdmin.h"
#include "MainWindow.h"
#include "O_OCommandTableModel.h"
#include "O_OComCreator.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OFileTask.h"
#include "O_OMySql2.h"
#include "O_OSerialPortDevice.h"
#include "O_OSerialPortPLC.h"
#include "O_OTaskTableModel.h"
#include "PlcMonitorSim.h"
#include "PtyPair.h"
#include "SilenceTiming.h"
#include "LegacyRootRig.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <memory>

namespace {

constexpr int sampleTask = 4;
// 230400 8N1: a setting the search comes to after three others.
constexpr qint32 controllerBaud = 230400;
constexpr const char* controllerFormat = "8 N 1";
// Y00-Y15 of the older controller, Yk in bit k.
constexpr int outputRegister = 0;

QString programPath(const QString& name)
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
}

} // namespace

class tst_LegacySerialSearch : public QObject, LegacyRootRig
{
    Q_OBJECT
    PtyPair pty;
    std::unique_ptr<PlcMonitorSim> controller;

    QQuickItem* searchButton() { return item(QStringLiteral("searchButton"), devicePage()); }
    void listThePort()
    {
        const QString portName = pty.pathA();
        O_OComCreator::instance()->setPortLister([portName] { return QStringList{portName}; });
    }
    // What the search says as it tries the controller's own setting.
    QString controllerTry() const
    {
        return QStringLiteral("%1 %2 %3").arg(pty.pathA()).arg(controllerBaud).arg(QLatin1String(controllerFormat));
    }
    QString foundController();
    QQuickItem* operation(const QString& code)
    {
        return item(code, find(QStringLiteral("controllerList"), plcPage));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchWithoutAPortSaysWhy();
    void searchFindsTheControllerAndListsIt();
    void operationsReachTheFoundController();
    void theFoundEntryOpensTheMonitorOnItsLink();
    void aClickOnAnOutputSwitchesTheControllersCoil();
    void theOpeningTabIsReadAtOnce();
    void aQuietControllerIsGreyedAndSaidWithinTheTimeOut_data();
    void aQuietControllerIsGreyedAndSaidWithinTheTimeOut();
    void theMonitorShowsNoStateWhileTheCableIsOut();
};

void tst_LegacySerialSearch::initTestCase()
{
    // The window's transitions are not what is checked here.
    TestSupport::speedUpAnimations();
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    const QString homeFailure = prepareHome();
    QVERIFY2(homeFailure.isEmpty(), qPrintable(homeFailure));
    O_OComCreator::instance()->setPortLister([] { return QStringList(); });
    const QString failure = startLegacyRoot();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(admin->deviceModel()->rowCount(), 0);
    controller = std::make_unique<PlcMonitorSim>();
    // The older stack's controller keeps output Yk in bit k.
    controller->setFirstGenerationBits(true);
    controller->setIdentifier(QByteArray::fromHex("0102030405060708090a0b0c"));
    QVERIFY2(controller->openSerial(pty.pathB(), controllerBaud), qPrintable(controller->errorString()));
}

// Each case after the search starts from the controller found and its link
// open: kept from the case before while its link is open, else found
// again here, so that a miss of one case is not reported by the others.
// Found again, the search tries the controller's setting first, as after a
// find, and waits for its answer as long as a hang: never at the machine's
// pace. Empty when found, else why not.
QString tst_LegacySerialSearch::foundController()
{
    O_OSerialPortDevice* link = admin->serialPortDevices.value(pty.pathA());
    if (link && link->isOpen())
        return QString();
    // A search a failed case left running holds the port and its own order.
    delete admin->serialSearch.data();
    listThePort();
    for (int baud = 0; O_OSerialPortPLC::baudRateOf(baud) != 0; ++baud) {
        if (O_OSerialPortPLC::baudRateOf(baud) == controllerBaud)
            O_OSerialPortPLC::remember(baud * O_OSerialPortPLC::formatCount);
    }
    O_OSerialPortPLC::setTickFloor(TestSupport::hangLimitMs);
    const auto usualPace = qScopeGuard([] { O_OSerialPortPLC::setTickFloor(0); });
    const QString found = QStringLiteral("Controller found on ") + pty.pathA();
    const int before = messages().count(found);
    const QString refused = admin->searchSerialController();
    if (!refused.isEmpty())
        return QStringLiteral("the search did not start: ") + refused;
    if (!TestSupport::waitFor([&] { return messages().count(found) > before; }, TestSupport::hangLimitMs))
        return QStringLiteral("the controller was not found again: ") + messages();
    link = admin->serialPortDevices.value(pty.pathA());
    if (!link || !link->isOpen())
        return QStringLiteral("the controller was found again, but its link is not open");
    return QString();
}

void tst_LegacySerialSearch::cleanupTestCase()
{
    O_OComCreator::instance()->setPortLister(nullptr);
}

void tst_LegacySerialSearch::searchWithoutAPortSaysWhy()
{
    tabs->swipeView->setCurrentIndex(0);
    // Drawn black on the bar's white, as its title.
    QVERIFY(searchButton());
    QCOMPARE(searchButton()->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(),
             QColor(Qt::black));
    QVERIFY(clickWhenReady([this] { return searchButton(); }));
    KTRY_VERIFY2(shownMessage().contains(QStringLiteral("No serial port")), qPrintable(shownMessage()));
    QVERIFY(!admin->isSearchingSerial());
    QVERIFY(closeMessage());
}

void tst_LegacySerialSearch::searchFindsTheControllerAndListsIt()
{
    const QString portName = pty.pathA();
    listThePort();
    // The settings before the controller's are tried at their own short
    // pace: the controller cannot answer them. Its own setting is waited on
    // as long as a hang, the reply of its try with it: an answer later than
    // the try would be taken at the next setting. A try said after that one
    // is a miss, reported at once.
    bool triedTheController = false;
    bool triedPast = false;
    const QString tryText = controllerTry();
    const QMetaObject::Connection pace = connect(admin, &O_OData::popUpMessage, this, [&](const QString& line) {
        if (!line.contains(QStringLiteral("Try to open")))
            return;
        if (triedTheController) {
            triedPast = true;
        } else if (line.endsWith(tryText)) {
            triedTheController = true;
            O_OSerialPortPLC::setTickFloor(TestSupport::hangLimitMs);
            if (admin->serialSearch && admin->serialSearch->handler)
                admin->serialSearch->handler->overtime = TestSupport::hangLimitMs;
        }
    });
    const auto usualPace = qScopeGuard([pace] {
        disconnect(pace);
        O_OSerialPortPLC::setTickFloor(0);
    });

    tabs->swipeView->setCurrentIndex(0);
    QVERIFY(click(searchButton()));
    QCOMPARE(shownMessage(), QString());
    QVERIFY(messages().contains(QStringLiteral("Searching 1 serial port")));
    const QString found = QStringLiteral("Controller found on ") + portName;
    QVERIFY2(TestSupport::waitFor([&] { return messages().contains(found) || triedPast; }, TestSupport::hangLimitMs),
             "the search came to no end");
    QVERIFY2(triedTheController, qPrintable(QStringLiteral("the search never tried ") + tryText));
    QVERIFY2(messages().contains(found),
             qPrintable(QStringLiteral("the search went past ") + tryText + QStringLiteral(" without finding the controller")));
    QVERIFY(admin->serialPortDevices.value(portName));
    QVERIFY(admin->serialPortDevices.value(portName)->isOpen());
    QCOMPARE(admin->serialPortDevices.value(portName)->baudRate(), controllerBaud);

    QQuickItem* entry = nullptr;
    WAIT_VERIFY((entry = item(QStringLiteral("entry0"), devicePage())));
    QCOMPARE(entry->property("comWay").toString(), O_ODeviceModel::SerialPort);
    QCOMPARE(entry->property("deviceName").toString(), portName);
    WAIT_VERIFY(entry->property("online").toBool());
    WAIT_VERIFY(searchButton()->isEnabled());
}

void tst_LegacySerialSearch::operationsReachTheFoundController()
{
    const QString rig = foundController();
    QVERIFY2(rig.isEmpty(), qPrintable(rig));
    const QString portName = pty.pathA();
    {
        QFile file(programPath(QStringLiteral("cable")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        admin->clearModel();
        admin->set_taskType(67);
        admin->taskTables.value(sampleTask)
                ->fileToCentral({{QStringLiteral("Delay 00:00:03.00"), QStringLiteral("note")},
                                 {O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End),
                                  QString()}},
                                true);
        file.write(admin->programText().toUtf8());
        admin->clearModel();
    }
    files->currentFileName = QStringLiteral("cable");
    QVERIFY(files->fileOpen());
    showOperations();

    // Pointed from the page, by the port's name.
    const QString pointing = pointFromThePage(portName);
    QVERIFY2(pointing.isEmpty(), qPrintable(pointing));

    const int identified = controller->frames(PlcSim::Kind::Information).size();
    QVERIFY(click(operation(QStringLiteral("Detect Connection"))));
    WAIT_VERIFY(controller->frames(PlcSim::Kind::Information).size() > identified);
    QCOMPARE(shownMessage(), QString());

    QVERIFY(click(item(QStringLiteral("row%1").arg(sampleTask), item(QStringLiteral("switcher"), plcPage))));
    QCOMPARE(admin->taskIndex, sampleTask);
    const int images = controller->frameCount(PlcSim::Kind::TaskImage);
    QVERIFY(click(operation(QStringLiteral("Download Current"))));
    WAIT_VERIFY_WITHIN(controller->frameCount(PlcSim::Kind::TaskImage) > images, 15000);
    QString why;
    const QString downloaded = firstDownloadedRow(controller->uploadImage(sampleTask), sampleTask, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(downloaded, QStringLiteral("Delay 00:00:03.00"));
    QCOMPARE(shownMessage(), QString());
}

void tst_LegacySerialSearch::theFoundEntryOpensTheMonitorOnItsLink()
{
    const QString rig = foundController();
    QVERIFY2(rig.isEmpty(), qPrintable(rig));
    QVERIFY(openMonitorFromTheEntry());
    // The monitor works on the link of the entry it was opened from.
    QCOMPARE(admin->currentAdministrator.data(), static_cast<QtComAdministrator*>(admin->serialPortDevices.value(pty.pathA())->handler));
    QVERIFY(closeMonitor());
}

// A click on an output of the monitor writes the controller's coil over the
// cable, and the cell shows the state the controller took; a second click
// switches it back.
void tst_LegacySerialSearch::aClickOnAnOutputSwitchesTheControllersCoil()
{
    const QString rig = foundController();
    QVERIFY2(rig.isEmpty(), qPrintable(rig));
    QObject* monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    const QString failure = switchOutputOnAndOff(
            monitor, 5, [this](int output) { return controller->coil(output); },
            [this] { return controller->frameCount(PlcSim::Kind::Modbus); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(closeMonitor());
}

// The monitor opens on its first tab, the outputs, and reads them before
// anything else: a controller whose Y05 is on shows Y05 on, though no tab
// was changed.
void tst_LegacySerialSearch::theOpeningTabIsReadAtOnce()
{
    const QString rig = foundController();
    QVERIFY2(rig.isEmpty(), qPrintable(rig));
    const QString failure = openingTabReadAtOnce(*controller, outputRegister);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_LegacySerialSearch::aQuietControllerIsGreyedAndSaidWithinTheTimeOut_data()
{
    QTest::addColumn<bool>("portClosed");
    QTest::addColumn<int>("replyMs");
    // Two time-outs set on the open link, far enough apart that greying
    // on a period of its own comes too soon for the long one (below nine
    // tenths of it) or too late for the short one (past its second request).
    QTest::newRow("controller silent, 300 ms") << false << 300;
    QTest::newRow("controller silent, 700 ms") << false << 700;
    QTest::newRow("far end of the cable closed, 400 ms") << true << 400;
}

// The cable pulled from a plain serial port: the port stays open and the
// controller goes quiet. Within the link's reply time-out, whatever it is
// set to, the cells show no state and the messages say so; the
// controller's next answer brings the cells back, with its states.
void tst_LegacySerialSearch::aQuietControllerIsGreyedAndSaidWithinTheTimeOut()
{
    QFETCH(bool, portClosed);
    QFETCH(int, replyMs);
    const QString rig = foundController();
    QVERIFY2(rig.isEmpty(), qPrintable(rig));
    O_OSerialPortDevice* link = admin->serialPortDevices.value(pty.pathA());
    QVERIFY(link && link->handler);
    const int usualReplyMs = link->handler->overtime;
    link->handler->overtime = replyMs;
    const auto usualTimeOut = qScopeGuard([link, usualReplyMs] { link->handler->overtime = usualReplyMs; });
    controller->setHoldingRegister(outputRegister, quint16(1 << 5));
    const auto restore = qScopeGuard([this] { controller->setHoldingRegister(outputRegister, 0); });
    TestSupport::SilenceTiming timing(link, link->handler);
    timing.takeWhenSilent(link);
    QObject* monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    // Whatever is found, the controller answers again and the monitor is
    // closed for the cases after this one.
    bool farEndClosed = false;
    const auto settle = qScopeGuard([&] {
        if (farEndClosed)
            controller->openSerial(pty.pathB(), controllerBaud);
        controller->setSilent(0);
        // Polled by the open monitor until it answers: the next case opens
        // its entry.
        if (!QTest::qWaitFor([link] { return link->isAnswering(); }, TestSupport::hangLimitMs))
            qWarning("the controller does not answer again");
        closeMonitor();
    });
    WAIT_VERIFY(cellColour(monitor, QStringLiteral("output5")) == cellOn());
    const QString gone = QStringLiteral("The controller on ") + pty.pathA() + QStringLiteral(" has gone away");
    const QString back = QStringLiteral("The controller on ") + pty.pathA() + QStringLiteral(" answers again");
    const int goneSaid = messages().count(gone);
    const int backSaid = messages().count(back);

    WAIT_VERIFY(timing.heardAny());
    if (portClosed) {
        controller->close();
        farEndClosed = true;
    } else {
        controller->setSilent(-1);
    }
    WAIT_VERIFY2(!admin->getMonitorOnline(), qPrintable(messages()));
    const QString late = timing.check(replyMs);
    QVERIFY2(late.isEmpty(), qPrintable(late));
    KTRY_COMPARE(cellColour(monitor, QStringLiteral("output5")), QColor(0xa7, 0xaa, 0xaa));
    KTRY_COMPARE(messages().count(gone), goneSaid + 1);
    QVERIFY2(messages().contains(QStringLiteral("answered nothing for %1 s").arg(replyMs / 1000.0)),
             qPrintable(messages()));
    // Its entry is grey too, and a click on it says why it opens nothing.
    QVERIFY(link->statusInterface);
    QCOMPARE(link->statusInterface->property("online").toInt(), 0);
    const QString why = QStringLiteral("does not answer; the port stays open");
    const int whySaid = messages().count(why);
    admin->listViewItemOnClicked(0);
    WAIT_VERIFY2(messages().count(why) == whySaid + 1, qPrintable(messages()));
    qInfo("greyed and said %lld ms after the controller's last bytes (reply time-out %d ms)",
          timing.foundAfterMs(), replyMs);

    if (portClosed) {
        farEndClosed = false;
        QVERIFY2(controller->openSerial(pty.pathB(), controllerBaud), qPrintable(controller->errorString()));
    } else {
        controller->setSilent(0);
    }
    WAIT_VERIFY2(messages().count(back) == backSaid + 1, qPrintable(messages()));
    WAIT_VERIFY(cellColour(monitor, QStringLiteral("output5")) == cellOn());
    QCOMPARE(link->statusInterface->property("online").toInt(), 1);
}

// The cable pulled with the monitor open: the link closes, and the cells
// show no state rather than the outputs last read as if live. Found again,
// they show the controller's.
void tst_LegacySerialSearch::theMonitorShowsNoStateWhileTheCableIsOut()
{
    const QString rig = foundController();
    QVERIFY2(rig.isEmpty(), qPrintable(rig));
    QObject* monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    auto cell = [monitor](const char* name) { return TestSupport::findNamed(monitor, QLatin1String(name)); };
    QVERIFY(TestSupport::clickMonitorCell(window, monitor, QStringLiteral("output5")));
    WAIT_VERIFY(cell("output5")->property("on").toBool());
    QVERIFY(cell("output5")->property("known").toBool());
    O_OSerialPortDevice* link = admin->serialPortDevices.value(pty.pathA());
    QVERIFY(link);
    // What the port says when its adapter is unplugged.
    emit link->errorOccurred(QSerialPort::ResourceError);
    QVERIFY(!link->isOpen());
    KTRY_VERIFY2(messages().contains(QStringLiteral("The controller on ") + pty.pathA() + QStringLiteral(" has gone away")),
                 qPrintable(messages()));
    for (const char* name : {"output5", "output0"})
        KTRY_VERIFY2(!cell(name)->property("known").toBool(), name);
    // The search tries first the setting of the last find, the
    // controller's, and waits for its answer as long as a hang.
    O_OSerialPortPLC::setTickFloor(TestSupport::hangLimitMs);
    const auto usualPace = qScopeGuard([] { O_OSerialPortPLC::setTickFloor(0); });
    const int found = messages().count(QStringLiteral("Controller found on ") + pty.pathA());
    QCOMPARE(admin->searchSerialController(), QString());
    WAIT_VERIFY_WITHIN(messages().count(QStringLiteral("Controller found on ") + pty.pathA()) > found,
                             TestSupport::hangLimitMs);
    WAIT_VERIFY(cell("output5")->property("known").toBool());
    WAIT_VERIFY(cell("output5")->property("on").toBool());
    QVERIFY(closeMonitor());
}

QTEST_MAIN(tst_LegacySerialSearch)
#include "tst_legacyserialsearch.moc"
