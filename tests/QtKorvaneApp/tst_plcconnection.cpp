// The road from the user's program to the controller, through the real page
// in an offscreen window: the tool bar's buttons, the program document's link
// (serial search over ten ports, point mode, WiFi-direct, the cloud) and the
// driver, against the controller simulator over a paced pseudo-terminal, a
// loopback TCP link and a real mosquitto.
#include "PlcPageRig.h"
#include "PlcTransferSteps.h"
#include "ThreadFlush.h"
#include "WaitLimit.h"

#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_ODialogWindow.h"
#include "O_OKvMqttClient2.h"
#include "O_OLineEdit.h"
#include "O_OMqttCloud.h"
#include "O_OPLCPassword.h"
#include "O_OPLCSwitchButton.h"
#include "O_OPLCSwitchItem.h"
#include "O_OPLCSwitchListItem.h"
#include "O_OPLCSwitchTask.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"
#include "O_OTextFit.h"
#include "PlcSim.h"
#include "PtyPair.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QHostAddress>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtQuick/private/qquickmousearea_p.h>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;

using namespace PlcTransferSteps;

// Each hop through the broker is a round trip of two processes and three
// threads: a wait there ends at its condition, and the bound only decides
// when a crowded machine has given up (the answer to the screen command
// took over 5 s once).
constexpr int cloudTimeout = 20000;
constexpr int searchStepMs = O_OPLCDevice::defaultSearchStepMs / 10;

// What the page asked of the worker has run there, and what the worker sent
// back has been handled: a question, a tool bar text. Two rounds, for a
// worker handler that queues a second step to itself.
void settle()
{
    for (int round = 0; round < 2; ++round)
        QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
}

// Rows in any table, whatever task is shown: a special table the page does
// not let take delays gets blank rows, which still count for a conversion.
void addRows(int task, int rows)
{
    O_OTaskTableModel* table = tables().value(task);
    table->initRow();
    for (int i = 0; i < rows; ++i)
        table->addCommand(QStringLiteral("Delay==M0%1").arg(i + 1), QString());
}
} // namespace

class tst_PlcConnection : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlcPageRig> rig;
    // The searched controller, shared by the cases that follow the search:
    // nine silent ports and the controller on the tenth.
    std::vector<std::unique_ptr<PtyPair>> lines;
    std::unique_ptr<PlcSim> searched;
    O_ODevicePLCPlus* driver = nullptr;

    bool showTask(int task) { return PlcTransferSteps::showTask(*rig, task); }
    PtyPair& searchedLine() { return *lines.back(); }
    // The cases after the search need its driver; without it they have
    // nothing to say beyond the search's own failure.
    bool searchFound() const { return searched && driver; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void convertTables_data();
    void convertTables();
    void searchOverTenPorts();
    void searchAsksToConvertNumbering();
    void downloadCurrentThenUploadOne();
    void wholeProgramBothWays();
    void monitorStartsTaskAndSteps();
    void monitorStops();
    void formatAskedOnceThenRestart();
    void screenAndClock();
    void stopDownloadAllClearsOwnRequests();
    void refusedRestartAsksPasswords();
    void pointModeTakesOver();
    void wifiDirectBusyPortIsTheReason();
    void wifiDirect();
    void cloudRelay();
    void numberingAnswerRemembered();
    void controllerReplugIsANewLink();
};

void tst_PlcConnection::initTestCase()
{
    // The search binds its ports a tenth of the program's step apart.
    O_OPLCDevice::setSearchStepMs(searchStepMs);
    rig = std::make_unique<PlcPageRig>();
    // The tool bar builds its work face once the page has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
    // No case reads pixels: the software renderer redrawing the page at
    // every change of a table, and the message window at every line, cost
    // the transfers much of their time. The page's items keep their
    // places, so a click still reaches them; the lines are collected from
    // the application's signals.
    rig->window->hide();
    QObject::disconnect(app, &Application::popUpMsgBottom, app, nullptr);
    QObject::disconnect(app, &Application::addMsgBottom, app, nullptr);
    app->bottomWindow->hide();
    QVERIFY(rig->bar);
    QVERIFY(rig->page->folder);
}

void tst_PlcConnection::cleanupTestCase()
{
    rig.reset();
    searched.reset();
    lines.clear();
}

void tst_PlcConnection::convertTables_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("filled");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QList<int>>("filledAfter");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("to 67: scan, dater and shortcut tables move")
        << 67 << QList<int>{0, 18, 20, 21} << true << QList<int>{0, 60, 64, 65} << "";
    QTest::newRow("to 67: an empty scan table leaves table 60 as it is")
        << 67 << QList<int>{3, 60} << true << QList<int>{3, 60} << "";
    QTest::newRow("to 23: scan, dater and shortcut tables move")
        << 23 << QList<int>{17, 60, 64, 65} << true << QList<int>{17, 18, 20, 21} << "";
    QTest::newRow("to 23: tasks beyond 17 are named, nothing moves")
        << 23 << QList<int>{18, 40, 60, 61} << false << QList<int>{18, 40, 60, 61} << "18, 40, 61";
}

void tst_PlcConnection::convertTables()
{
    QFETCH(int, target);
    QFETCH(QList<int>, filled);
    QFETCH(bool, converted);
    QFETCH(QList<int>, filledAfter);
    QFETCH(QString, refusal);

    const QMap<int, O_OTaskTableModel*>& tables = rig->page->tableAll->tables;
    for (O_OTaskTableModel* table : tables)
        table->initRow();
    for (int task : filled)
        addRows(task, 2);
    QString said;
    QCOMPARE(O_OPLCDevice::convertTables(target, tables, &said), converted);
    QList<int> after;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        if (it.value()->rowCount() > 1)
            after << it.key();
    }
    QCOMPARE(after, filledAfter);
    if (!refusal.isEmpty())
        QVERIFY2(said.endsWith(refusal), qPrintable(said));
    for (O_OTaskTableModel* table : tables)
        table->initRow();
}

void tst_PlcConnection::searchOverTenPorts()
{
    // Nine silent ports and the controller on the tenth; two more ports are
    // listed that the search never binds.
    QStringList listed;
    for (int i = 0; i < 10; ++i) {
        lines.push_back(std::make_unique<PtyPair>());
        QVERIFY(lines.back()->isOpen());
        listed << lines.back()->pathA();
    }
    listed << QStringLiteral("/dev/korvane-none-11") << QStringLiteral("/dev/korvane-none-12");
    PtyPair& line = searchedLine();
    line.setPacing(true);
    searched = std::make_unique<PlcSim>();
    PlcSim& sim = *searched;
    QVERIFY(sim.openSerial(line.pathB()));
    rig->setPorts(listed);

    QVERIFY(rig->openProgram(QStringLiteral("search23"), 23));
    fillTask(18, 2);
    QVERIFY(!rig->bar->fileRows->isVisible());
    WAIT_VERIFY_WITHIN(rig->bar->button(Row::PLCRow, 13), TestSupport::hangLimitMs);

    // No driver yet: the click only starts the search.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(rig->click(Row::PLCRow, 1));
    WAIT_VERIFY_WITHIN(rig->current(), 15000);
    O_ODevicePLCPlus* found = rig->current();
    QCOMPARE(inWorker([found] { return int(found->deviceInfo.communicationMode); }), int(O_ODeviceInfo::SerialPortSearch));
    QVERIFY(!sim.frames().isEmpty());
    // The tenth port is bound nine steps after the first.
    const int tenthBound = (O_OPLCDevice::searchPortCount - 1) * searchStepMs;
    QVERIFY2(sim.frames().first().atMs >= tenthBound, qPrintable(QString::number(sim.frames().first().atMs)));
    QVERIFY2(clock.elapsed() >= tenthBound, qPrintable(QString::number(clock.elapsed())));
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    const QString eleventh = listed.at(10);
    QVERIFY(!inWorker([creator, eleventh] { return creator->serialPortFlagDatas.contains(QStringLiteral("MKRPLC") + eleventh); }));
    // The port as the serial port names it ("ttyUSB0", "pts/3"), one word
    // of the caption.
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, 7), Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(QSerialPort(line.pathA()).portName())), 5000);
    driver = found;
}

void tst_PlcConnection::searchAsksToConvertNumbering()
{
    QVERIFY(searchFound());
    // Controller 65 tasks, program 21: the question, with its box; OK converts.
    WAIT_VERIFY_WITHIN(rig->dialog()->isVisible(), 5000);
    QCOMPARE(rig->dialog()->centerWindow->text->text(), Tr::instance()->detectedTask65Ask);
    QVERIFY(rig->dialog()->centerWindow->checkBox->isVisible());
    const int before = rig->messages.size();
    QVERIFY(rig->answer(Tr::instance()->ok));
    WAIT_COMPARE_WITHIN(inWorker([this] { return rig->document->taskType; }), 67, TestSupport::hangLimitMs);
    QVERIFY(rig->waitMessage(Tr::instance()->detectedTask65, before));
    QCOMPARE(rowsOf(60).size(), 3);
    QCOMPARE(rowsOf(18).size(), 1);
    QVERIFY(rig->document->hasUnsavedChanges());
    QVERIFY(!rig->dialog()->isVisible());
    rig->page->tableAll->tables.value(60)->initRow();
}

void tst_PlcConnection::downloadCurrentThenUploadOne()
{
    QVERIFY(searchFound());
    PlcSim& sim = *searched;
    // Download Current: the identification first, then the shown task.
    fillTask(0, 3);
    const QStringList written = rowsOf(0);
    QVERIFY(showTask(0));
    const int informations = sim.frameCount(PlcSim::Kind::Information);
    QVERIFY(rig->click(Row::PLCRow, 2));
    WAIT_VERIFY_WITHIN(sim.frameCount(PlcSim::Kind::TaskImage) >= 1, 8000);
    QVERIFY(sim.frameCount(PlcSim::Kind::Information) > informations);
    WAIT_COMPARE_WITHIN(sim.image(0).size(), 6138, 5000);
    // Upload One brings the same rows back into the emptied table.
    rig->page->tableAll->tables.value(0)->initRow();
    QVERIFY(rig->click(Row::PLCRow, 5));
    WAIT_COMPARE_WITHIN(rowsOf(0), written, 10000);
}

void tst_PlcConnection::wholeProgramBothWays()
{
    QVERIFY(searchFound());
    // The whole program both ways on the searched port. The paced line is
    // the point-mode test's; here the wire runs free to keep the case short.
    fillTask(0, 3);
    fillTask(5, 2);
    fillTask(40, 3);
    O_ODevicePLCPlus* d = driver;
    const O_ODevicePLCPlus::Intervals usual = inWorker([d] { return d->intervals(); });
    inWorker([d, usual] {
        O_ODevicePLCPlus::Intervals waits = usual;
        waits.downloadDelay = 1;
        d->setIntervals(waits);
    });
    searchedLine().setPacing(false);
    PlcTransferSteps::wholeProgramBothWays(*rig, *searched, d);
    searchedLine().setPacing(true);
    inWorker([d, usual] { d->setIntervals(usual); });
}

void tst_PlcConnection::monitorStartsTaskAndSteps()
{
    QVERIFY(searchFound());
    PlcSim& sim = *searched;
    // Monitor: the debug row replaces the edit row; debugging follows the
    // controller; a step is sent only while debugging.
    shortenMonitorPoll(driver);
    QVERIFY(rig->click(Row::PLCRow, 8));
    WAIT_VERIFY_WITHIN(rig->bar->monitorIsOpened, TestSupport::hangLimitMs);
    WAIT_VERIFY_WITHIN(sim.frameCount(PlcSim::Kind::Monitor) > 0, 5000);
    QVERIFY(rig->bar->listView(Row::DebugRow)->isVisible());
    QVERIFY(!rig->bar->listView(Row::EditRow)->isVisible());
    // Working mode: a press on task 5's run side starts it on the controller.
    O_OPLCSwitchTask* switcher = rig->page->switchTask;
    QVERIFY(switcher->header->buttons->secondButton->isChecked());
    switcher->listView->positionViewAtIndex(5, QQuickItemView::Contain);
    O_OPLCSwitchListItem* entry = switcher->entry(5);
    QVERIFY(entry);
    const qreal y = entry->y() - switcher->listView->contentY() + entry->height() / 2;
    const QPoint at = switcher->mouseArea->mapToScene(QPointF(switcher->x0 + 2, y)).toPoint();
    QTest::mousePress(rig->window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(rig->window, Qt::LeftButton, Qt::NoModifier, at);
    const QByteArray runTask5 = QByteArray::fromHex("010600690001" "9816");
    auto taskStarted = [&sim, &runTask5] {
        for (const PlcSim::Frame& frame : sim.frames(PlcSim::Kind::Modbus)) {
            if (frame.bytes == runTask5)
                return true;
        }
        return false;
    };
    WAIT_VERIFY_WITHIN(taskStarted(), 5000);
    WAIT_VERIFY_WITHIN(rig->bar->button(Row::DebugRow, 6), TestSupport::hangLimitMs);
    QVERIFY(rig->press(Row::DebugRow, 6));
    QVERIFY(rig->click(Row::DebugRow, 0));
    WAIT_VERIFY_WITHIN(rig->bar->debugIsOpened, 5000);
    QCOMPARE(sim.frameCount(PlcSim::Kind::DebugStep), 0);
    QCOMPARE(rig->image(Row::DebugRow, 0), QStringLiteral("StopDebug.png"));
    QVERIFY(rig->press(Row::DebugRow, 6));
    WAIT_COMPARE_WITHIN(sim.frameCount(PlcSim::Kind::DebugStep), 1, TestSupport::hangLimitMs);
}

void tst_PlcConnection::monitorStops()
{
    QVERIFY(searchFound());
    O_ODevicePLCPlus* d = driver;
    // The monitor is on (the case before left it so, or it is opened here).
    if (!rig->bar->monitorIsOpened) {
        QVERIFY(rig->click(Row::PLCRow, 8));
        WAIT_VERIFY_WITHIN(rig->bar->monitorIsOpened, TestSupport::hangLimitMs);
    }
    auto monitorRequests = [d] {
        return inWorker([d] {
            O_OComAdminPlus* link = d->comAdminPlus;
            if (!link)
                return -1;
            return link->loopSenderCount(d, O_ODevice::PLCMonitorPointer)
                    + int(link->isSendersCotains(d, O_ODevice::PLCMonitorPointer));
        });
    };
    WAIT_VERIFY_WITHIN(monitorRequests() > 0, TestSupport::hangLimitMs);
    QVERIFY(rig->click(Row::PLCRow, 8));
    WAIT_VERIFY_WITHIN(!rig->bar->monitorIsOpened, TestSupport::hangLimitMs);
    QVERIFY(!rig->bar->debugIsOpened);
    QVERIFY(rig->bar->listView(Row::EditRow)->isVisible());
    // Neither polled nor waiting in the queue: no further monitor frame can
    // follow, however slow the machine.
    WAIT_COMPARE_WITHIN(monitorRequests(), 0, TestSupport::hangLimitMs);
}

void tst_PlcConnection::formatAskedOnceThenRestart()
{
    QVERIFY(searchFound());
    PlcSim& sim = *searched;
    // Format: a question closed without a button formats nothing, not even
    // on the next question's OK; repeated clicks make one question.
    QVERIFY(rig->click(Row::PLCRow, 9));
    WAIT_VERIFY_WITHIN(rig->dialog()->isVisible(), TestSupport::hangLimitMs);
    QCOMPARE(rig->dialog()->centerWindow->text->text(), Tr::instance()->FormatClearPLC);
    rig->dialog()->close();
    bool otherAnswered = false;
    rig->dialog()->ask(QStringLiteral("another question"), {Tr::instance()->ok, Tr::instance()->cancel}, false,
                       &rig->collector, [&otherAnswered](const QString&, bool) { otherAnswered = true; });
    QVERIFY(rig->answer(Tr::instance()->ok));
    QVERIFY(otherAnswered);
    QVERIFY(rig->click(Row::PLCRow, 9));
    QVERIFY(rig->click(Row::PLCRow, 9));
    WAIT_VERIFY_WITHIN(rig->dialog()->isVisible(), TestSupport::hangLimitMs);
    settle();
    QVERIFY(rig->answer(Tr::instance()->ok));
    // Restart follows the format on the link: once it is in, so is the format.
    QVERIFY(rig->click(Row::PLCRow, 10));
    WAIT_COMPARE_WITHIN(sim.restartCount(), 1, 5000);
    QCOMPARE(sim.formatCount(), 1);
}

void tst_PlcConnection::screenAndClock()
{
    QVERIFY(searchFound());
    PlcSim& sim = *searched;
    // Screen: close while on, open once the controller reported it off.
    QVERIFY(rig->click(Row::PLCRow, 11));
    WAIT_VERIFY_WITHIN(!rig->bar->screenIsOpened, TestSupport::hangLimitMs);
    QCOMPARE(sim.frameCount(PlcSim::Kind::ScreenClose), 1);
    QCOMPARE(rig->text(Row::PLCRow, 11), QStringLiteral("Screen Close"));
    QCOMPARE(rig->tint(Row::PLCRow, 11), QColor(0xff, 0, 0));
    QVERIFY(rig->click(Row::PLCRow, 11));
    WAIT_VERIFY_WITHIN(rig->bar->screenIsOpened, TestSupport::hangLimitMs);
    QCOMPARE(sim.frameCount(PlcSim::Kind::ScreenOpen), 1);
    QVERIFY(rig->click(Row::PLCRow, 12));
    WAIT_COMPARE_WITHIN(sim.frameCount(PlcSim::Kind::Clock), 1, TestSupport::hangLimitMs);
}

void tst_PlcConnection::stopDownloadAllClearsOwnRequests()
{
    QVERIFY(searchFound());
    PlcSim& sim = *searched;
    O_ODevicePLCPlus* d = driver;
    // Download All, stopped by its own button: this driver's requests leave
    // the link and its state ends. The pause before each image is shortened.
    for (int task = 0; task < 6; ++task)
        fillTask(task, 2);
    const O_ODevicePLCPlus::Intervals usual = inWorker([d] { return d->intervals(); });
    O_ODevicePLCPlus::Intervals waits = usual;
    waits.downloadDelay = 20;
    inWorker([d, waits] { d->setIntervals(waits); });
    const auto restore = qScopeGuard([d, usual] { inWorker([d, usual] { d->setIntervals(usual); }); });
    const int images = sim.frameCount(PlcSim::Kind::TaskImage);
    QVERIFY(rig->click(Row::PLCRow, 4));
    WAIT_VERIFY_WITHIN(rig->bar->downloading, 8000);
    QCOMPARE(rig->image(Row::PLCRow, 4), QStringLiteral("stop.png"));
    QCOMPARE(rig->text(Row::PLCRow, 4), QStringLiteral("Stop Download"));
    WAIT_VERIFY_WITHIN(sim.frameCount(PlcSim::Kind::TaskImage) > images, 5000);
    const int stopFrom = rig->messages.size();
    QVERIFY(rig->click(Row::PLCRow, 4));
    WAIT_VERIFY_WITHIN(!rig->bar->downloading, TestSupport::hangLimitMs);
    QVERIFY(rig->waitMessage(Tr::instance()->stopDownload, stopFrom));
    QVERIFY(!inWorker([d] { return d->downloading; }));
    WAIT_VERIFY_WITHIN(inWorker([d] { return d->comAdminPlus->queue().isEmpty(); }), TestSupport::hangLimitMs);
    // An image already on the paced line still arrives: a read sent now
    // comes behind it.
    const QByteArray marker = QByteArray::fromHex("010300630001");
    const auto markers = [&sim, &marker] {
        int n = 0;
        for (const PlcSim::Frame& frame : sim.frames(PlcSim::Kind::Modbus))
            n += frame.bytes.startsWith(marker);
        return n;
    };
    const int markersBefore = markers();
    inWorker([d] {
        d->writeSender(d->get03UShort(QStringLiteral("drain"), 99, 1, 3000, 0, O_OSender::Recycle));
    });
    WAIT_VERIFY_WITHIN(markers() > markersBefore, 5000);
    const int stoppedAt = sim.frameCount(PlcSim::Kind::TaskImage);
    // The read stays at the head of the queue until its answer has come
    // back over the paced line: the queue is judged once it has gone.
    WAIT_VERIFY_WITHIN(inWorker([d] { return d->comAdminPlus->queue().isEmpty(); }), TestSupport::hangLimitMs);
    // An image goes out only from the link's queue, each after its delay:
    // with what worker thread 0 holds run, the queue must stay empty.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    const QString left = inWorker([d] {
        QStringList names;
        for (const O_OSender* sender : d->comAdminPlus->queue())
            names << QString::number(sender->name);
        return names.join(QLatin1Char(' '));
    });
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("queued after the stop: ") + left));
    QCOMPARE(sim.frameCount(PlcSim::Kind::TaskImage), stoppedAt);
    QCOMPARE(rig->image(Row::PLCRow, 4), QStringLiteral("downloadAll.png"));
}

void tst_PlcConnection::refusedRestartAsksPasswords()
{
    QVERIFY(searchFound());
    PlcSim& sim = *searched;
    O_ODevicePLCPlus* d = driver;
    // A refused restart asks for the passwords; OK repeats it with them.
    sim.setPassword(PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321")));
    const int restarts = sim.frameCount(PlcSim::Kind::Restart);
    const int restarted = sim.restartCount();
    QVERIFY(rig->click(Row::PLCRow, 10));
    O_OPLCPassword* prompt = rig->page->password;
    WAIT_VERIFY_WITHIN(prompt->window && prompt->window->isVisible(), 5000);
    QCOMPARE(prompt->adminEdit->echoMode(), QQuickTextInput::Password);
    prompt->adminEdit->setText(QStringLiteral("123456"));
    prompt->taskEdit->setText(QStringLiteral("654321"));
    emit prompt->window->clicked(Tr::instance()->ok);
    WAIT_COMPARE_WITHIN(sim.restartCount(), restarted + 1, 5000);
    QCOMPARE(sim.frameCount(PlcSim::Kind::Restart), restarts + 2);
    sim.setPassword(QByteArray());
    inWorker([d] { d->password.clear(); });
    sim.close();
}

void tst_PlcConnection::pointModeTakesOver()
{
    // The point-mode driver becomes current; the former search driver's
    // port failing afterwards no longer moves the tool bar.
    O_ODevicePLCPlus* former = rig->current();
    QVERIFY(former);
    PtyPair line;
    line.setPacing(true);
    PlcSim sim;
    QVERIFY(sim.openSerial(line.pathB()));
    // The creator opens a bound port when its scan lists it.
    rig->setPorts({line.pathA()});
    inWorker([this, &line] {
        rig->document->serialPortPlcType = 0;
        rig->document->serialSettings.insert(0, line.pathA());
        // A search driver is current: its clicks go to it, so the link is
        // started here as a click without a driver would start it.
        rig->document->startSerialPort();
    });
    WAIT_VERIFY_WITHIN(rig->current() && rig->current() != former, 10000);
    O_ODevicePLCPlus* driver = rig->current();
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::SerialPortPoint));
    const QString shownName = Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(QSerialPort(line.pathA()).portName()));
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, 7), shownName, 5000);
    inWorker([former] {
        if (auto* port = former->comAdminPlus ? qobject_cast<QSerialPort*>(former->comAdminPlus->transport) : nullptr)
            emit port->errorOccurred(QSerialPort::ResourceError);
    });
    settle();
    QCOMPARE(rig->text(Row::EditRow, 7), shownName);

    // Every click renews the link and then goes to the same driver.
    QVERIFY(rig->click(Row::PLCRow, 10));
    WAIT_COMPARE_WITHIN(sim.restartCount(), 1, 5000);
    QCOMPARE(rig->current(), driver);
    // Its own port failing shows the port closed.
    inWorker([driver] {
        emit qobject_cast<QSerialPort*>(driver->comAdminPlus->transport)->errorOccurred(QSerialPort::ResourceError);
    });
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, 7),
        Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM")), TestSupport::hangLimitMs);
    QCOMPARE(rig->tint(Row::EditRow, 7), QColor(0x80, 0x80, 0x80));
    QCOMPARE(rig->current(), driver);
    inWorker([this] { rig->document->serialPortPlcType = 1; });
    sim.close();
}

// While the page cannot listen, no controller is to blame: the port is
// named, as the card says it.
void tst_PlcConnection::wifiDirectBusyPortIsTheReason()
{
    const QString reason = QStringLiteral("Failed to listen:5000 The bound address is already in use");
    const int from = rig->messages.size();
    inWorker([this, reason] {
        rig->document->wifiDirectListenError = reason;
        rig->document->pointDeviceWiFi(true);
        rig->document->wifiDirectListenError.clear();
    });
    QVERIFY(rig->waitMessage(QStringLiteral("No WiFi-direct controller can dial in: ") + reason
                                 + QStringLiteral(" (tried again every few seconds)"),
                             from));
    QVERIFY(!rig->hasMessage(QStringLiteral("No WiFi-direct controller is connected"), from));
}

void tst_PlcConnection::wifiDirect()
{
    // Before any socket there is nothing to use, and the user is told.
    const int from = rig->messages.size();
    inWorker([this] { rig->document->pointDeviceWiFi(true); });
    QVERIFY(rig->waitMessage(QStringLiteral("No WiFi-direct controller is connected"), from));

    PlcSim sim;
    const WifiDirectLink link = linkWifiDirect(*rig, sim);
    QVERIFY(link.server);
    O_ODevicePLCPlus* driver = link.driver;
    QVERIFY(driver);
    QCOMPARE(driver, inWorker([this] { return rig->document->wifiDevice; }));
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::WiFi));
    QVERIFY(rig->click(Row::PLCRow, 1));
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 5000);
    QVERIFY(rig->click(Row::PLCRow, 10));
    WAIT_COMPARE_WITHIN(sim.restartCount(), 1, 5000);

    // Leaving WiFi-direct leaves no driver; the port button turns gray.
    inWorker([this] { rig->document->pointDeviceWiFi(false); });
    QVERIFY(!rig->current());
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, 7),
        Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM")), TestSupport::hangLimitMs);
    sim.close();
    O_OTcpServer* server = link.server;
    inWorker([server] { delete server; });
}

void tst_PlcConnection::cloudRelay()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    TestSupport::MosquittoBroker broker;
    QString why;
    QVERIFY2(startCloud(broker, &why), qPrintable(why));

    // A 4G module relays the broker's requests to the controller and back.
    const QString imei = QStringLiteral("860000000000027");
    PlcSim sim;
    Mqtt4GModuleSim module(imei);
    module.setAnswer(Mqtt4GModuleSim::Answer::Handler);
    module.setHandler([&sim](const QByteArray& request) {
        QMetaObject::invokeMethod(&sim, [&sim, request] { sim.feed(request); }, Qt::QueuedConnection);
        return QList<QByteArray>();
    });
    QObject::connect(&sim, &PlcSim::output, &rig->collector, [&module](const QByteArray& bytes) { module.send(bytes); });
    QVERIFY(module.start(broker.host(), broker.port()));

    inWorker([this, imei] { rig->document->pointDevice(imei); });
    O_ODevicePLCPlus* driver = rig->current();
    QCOMPARE(driver, inWorker([this] { return rig->document->cloudDevice; }));
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::Mqtt4GPLC));
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->comAdminPlus != nullptr; }), cloudTimeout);
    QVERIFY(rig->click(Row::PLCRow, 1));
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), cloudTimeout);
    QVERIFY(rig->click(Row::PLCRow, 11));
    WAIT_COMPARE_WITHIN(sim.frameCount(PlcSim::Kind::ScreenClose), 1, cloudTimeout);
    WAIT_VERIFY_WITHIN(!rig->bar->screenIsOpened, cloudTimeout);
    // Pointing at the same controller again keeps its link (and its queue).
    O_OComAdminPlus* link = inWorker([driver] { return driver->comAdminPlus; });
    inWorker([this, imei] { rig->document->pointDevice(imei); });
    QCOMPARE(inWorker([driver] { return driver->comAdminPlus; }), link);
    module.stop();
    QObject::disconnect(&sim, nullptr, &rig->collector, nullptr);
}

void tst_PlcConnection::numberingAnswerRemembered()
{
    // A conversion was made in this run (the search); now Cancel, with the
    // box ticked, stands for later mismatches: no question, no conversion.
    O_OPLCDevice* doc = rig->document;
    QVERIFY(rig->current());
    // The answer is the document's, kept in its thread (worker thread 0).
    QCOMPARE(inWorker([doc] { return doc->lastClicked; }), Tr::instance()->ok);
    QVERIFY(rig->openProgram(QStringLiteral("remember23"), 23));
    inWorker([doc] { doc->synchronizeTaskType(); });
    WAIT_VERIFY_WITHIN(rig->dialog()->isVisible(), TestSupport::hangLimitMs);
    QVERIFY(rig->answer(Tr::instance()->cancel, true));
    WAIT_VERIFY_WITHIN(!rig->dialog()->isVisible(), TestSupport::hangLimitMs);
    WAIT_VERIFY_WITHIN(inWorker([doc] { return doc->doNotPrompt; }), TestSupport::hangLimitMs);
    QCOMPARE(inWorker([doc] { return doc->lastClicked; }), Tr::instance()->cancel);
    // Whatever the document posts here is queued before the round trip ends.
    inWorker([doc] { doc->synchronizeTaskType(); });
    settle();
    QVERIFY(!rig->dialog()->isVisible());
    QCOMPARE(inWorker([doc] { return doc->taskType; }), 23);

    // The check box ticked with OK converts at once from then on.
    inWorker([doc] { doc->doNotPrompt = false; });
    inWorker([doc] { doc->synchronizeTaskType(); });
    WAIT_VERIFY_WITHIN(rig->dialog()->isVisible(), TestSupport::hangLimitMs);
    QVERIFY(rig->answer(Tr::instance()->ok, true));
    WAIT_COMPARE_WITHIN(inWorker([doc] { return doc->taskType; }), 67, TestSupport::hangLimitMs);
    QVERIFY(rig->openProgram(QStringLiteral("another23"), 23));
    inWorker([doc] { doc->synchronizeTaskType(); });
    WAIT_COMPARE_WITHIN(inWorker([doc] { return doc->taskType; }), 67, TestSupport::hangLimitMs);
    QVERIFY(!rig->dialog()->isVisible());
}

// The controller unplugged and plugged back in under the same port name (a
// symbolic link stands for the name the system gives it again): its driver
// goes offline off the lost link, and the port found again is a new link:
// the driver identifies the controller and says it is online.
void tst_PlcConnection::controllerReplugIsANewLink()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("ttyPLCreplug"));
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    // A freed pseudo-terminal's number is given to the next one opened. A
    // port of an earlier case that a binding still holds by its name (the
    // search's, which every scan opens again) would open the new line too,
    // at its own settings, beside the replugged port: such lines are held
    // aside, so that the next one gets another number.
    const auto held = [creator](const QString& path) {
        return inWorker([creator, path] {
            for (const O_OSerialPortCreator::O_OSerialPortData* data : qAsConst(creator->serialPortDatas)) {
                if (!data->serialPortFlag.isEmpty() && O_O::samePort(data->com, path))
                    return true;
            }
            return false;
        });
    };
    std::vector<std::unique_ptr<PtyPair>> aside;
    std::unique_ptr<PtyPair> line;
    std::unique_ptr<PlcSim> sim;
    const auto plugIn = [&] {
        sim.reset();
        line = std::make_unique<PtyPair>();
        while (line->isOpen() && (held(line->pathA()) || held(line->pathB()))) {
            aside.push_back(std::move(line));
            line = std::make_unique<PtyPair>();
        }
        sim = std::make_unique<PlcSim>();
        QFile::remove(name);
        return line->isOpen() && sim->openSerial(line->pathB()) && QFile::link(line->pathA(), name);
    };
    QVERIFY(plugIn());
    rig->setPorts({name});
    // The port creator finds the line again on its next scan: a short one
    // here instead of the program's 5 s.
    inWorker([creator] { creator->setScanInterval(100); });
    inWorker([this, name] {
        rig->document->serialPortPlcType = 0;
        rig->document->serialSettings.insert(0, name);
        rig->document->startSerialPort();
    });
    WAIT_VERIFY_WITHIN(inWorker([this] {
                                 O_ODevicePLCPlus* d = rig->document->devicePLCPlus;
                                 return d && d->deviceInfo.communicationMode == O_ODeviceInfo::SerialPortPoint
                                         && d->isOnline;
                             }),
                             10000);
    O_ODevicePLCPlus* driver = rig->current();
    QList<bool> links;
    QObject relay; // in this thread: the driver's reports arrive queued, and stop with the test
    connect(driver, &O_ODevice::connected, &relay, [&links](bool on) { links << on; });

    sim.reset();
    line.reset();
    WAIT_COMPARE_WITHIN(links, QList<bool>{false}, 6000);
    QVERIFY(!inWorker([driver] { return driver->isOnline || driver->comAdminPlus; }));

    const int from = rig->messages.size();
    QVERIFY(plugIn());
    // The port creator's scan finds the name again and opens it for the
    // fixed port; nothing else is asked of the page.
    WAIT_COMPARE_WITHIN(links, (QList<bool>{false, true}), 10000);
    WAIT_VERIFY_WITHIN(sim->frameCount(PlcSim::Kind::Information) > 0, 5000);
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 5000);
    // The line reaches the message window by a queued call of its own.
    QVERIFY2(rig->waitMessage(QLatin1Char(' ') + Tr::instance()->online, from, 5000),
             qPrintable(rig->messages.mid(from).join(QStringLiteral(" | "))));
    QCOMPARE(rig->current(), driver);
    inWorker([this, creator] {
        rig->document->serialPortPlcType = 1;
        creator->setScanInterval(O_OSerialPortCreator::defaultScanInterval);
    });
    sim.reset();
    line.reset();
}

QTEST_MAIN(tst_PlcConnection)
#include "tst_plcconnection.moc"
