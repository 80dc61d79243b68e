// The register monitor page in the places that host it in the running
// program: the serial device page of the device centre (two pages on two
// device fronts, the right one on the task tab) and the PLC page's own
// monitor page fronting the PLC-Plus driver. Both against the controller
// simulator over a pty; what the page polls is read from the simulator's
// request log and from the link's polling groups.
#include "../O_OPLC/O_OPLCControlMonitor/PanelRig.h"
#include "Application.h"
#include "EventWait.h"
#include "FastAnimations.h"
#include "Kv.h"
#include "MainItem.h"
#include "MonitorPageRig.h"
#include "O_OBlockingCall.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODeviceQml.h"
#include "O_OPLC.h"
#include "O_OPLCMonitor.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OThread.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "ThreadFlush.h"
#include "WaitLimit.h"

#include <QSerialPort>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

using namespace monitorpage;

namespace {

// A wait ends as soon as its condition holds; the bound only has to cover
// a page built on two cores shared with other work (9 s seen).
constexpr int linkTimeout = 20000;
// The register panels' and the switch and task panels' cadences, shortened:
// the cases wait until every read of a tab has come at least once, which at
// the program's pace (five switch reads in one 300 ms group, one a tick)
// takes seconds. The program's own cadences are tst_plcsingleui's.
constexpr int panelPollMs = 50;
constexpr int quickPanelPollMs = 30;

using TestSupport::inWorker0;

void offerPorts(const QStringList& paths)
{
    inWorker0([paths] {
        O_OSerialPortCreator::i()->setPortLister([paths] {
            QList<O_OSerialPortCreator::PortEntry> entries;
            for (const QString& path : paths)
                entries.append({path, QStringLiteral("pty")});
            return entries;
        });
    });
}

QQuickContainer* mainTabs()
{
    return qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
}

O_ODevice* behind(const QVariant& face)
{
    auto* qml = qobject_cast<O_ODeviceQml*>(face.value<QObject*>());
    return qml ? qml->device.data() : nullptr;
}

// The switch and task panels below root set to the quick cadence; how many
// there are.
int quickenPanels(QQuickItem* root)
{
    int panels = 0;
    for (const char* type : {"PLC_SwitchOutput", "PLC_SwitchInput", "PLC_TaskControl"}) {
        for (QQuickItem* panel : itemsOfType(root, type)) {
            panel->setProperty("pollIntervalMs", quickPanelPollMs);
            ++panels;
        }
    }
    return panels;
}

// The reads of the log since it was cleared are exactly `expected`, taken
// over a span in which every one of them came at least once.
bool readsExactly(PlcMonitorSim& sim, const QSet<QString>& expected, QByteArray* why)
{
    sim.clearFrames();
    if (!TestSupport::waitFor([&] { return readsIn(sim).contains(expected); }, 2 * linkTimeout)) {
        *why = "not all of the expected reads came";
    } else if (readsIn(sim) != expected) {
        *why = "other reads came too";
    } else {
        return true;
    }
    const QStringList seen(readsIn(sim).values());
    *why += ": " + seen.join(QStringLiteral(", ")).toLatin1();
    return false;
}

// Every request the link sent before now has reached the controller: a
// read sent now arrives behind them on the line.
bool lineDrained(O_ODevice* device, PlcMonitorSim& sim)
{
    auto* modbus = qobject_cast<O_ODeviceModbusPlus*>(device);
    if (!modbus)
        return false;
    const QString marker = hexFrame("010300630001");
    const auto markers = [&sim, &marker] { return sim.modbusHex().count(marker); };
    const int before = markers();
    O_OBlockingCall::run(modbus, [modbus] {
        modbus->writeSender(modbus->get03UShort(QStringLiteral("drain"), 99, 1, 3000, 0, O_OSender::Recycle));
    });
    return TestSupport::waitFor([&] { return markers() > before; }, linkTimeout);
}

// One host of the page on a simulator of its own.
class Host
{
public:
    virtual ~Host() = default;
    virtual bool open() = 0;
    // The page opened on the task tab.
    virtual QQuickItem* page() const = 0;
    virtual O_ODevice* device() const = 0;
    // The item holding every page the host shows, and how many switch and
    // task panels they hold (three a page, shown or not).
    virtual QQuickItem* root() const = 0;
    virtual int switchAndTaskPanels() const = 0;
    // What the host's other pages read on the same link.
    virtual QSet<QString> otherReads() const = 0;
    virtual void hide() = 0;
    virtual void show() = 0;

    SimEnd end;
};

// The serial device page: the left page on the switch tab on one front, the
// right page on the task tab on another, both on the record's port.
class SerialDevicePage : public Host
{
public:
    ~SerialDevicePage() override
    {
        if (!key.isEmpty())
            Kv::instance()->removeDevice(key);
        offerPorts({});
    }

    bool open() override
    {
        if (!end.open())
            return false;
        offerPorts({end.pty.pathA()});
        Kv* kv = Kv::instance();
        key = Kv::nextKey(kv->deviceInfos.keys());
        const QList<QPair<QString, QString>> record{
            {"uiPath", ":/PLC_SerialPort.qml"}, {"COM", end.pty.pathA()}, {"baudRate", "115200"}, {"dataBit", "8"},
            {"parityBit", "N"}, {"stopBit", "1"}, {"ModbusAddress", "01"}};
        for (const auto& field : record)
            kv->addProperty(field.first, field.second);
        kv->refreshDeviceInfo();
        document = kv->uiItems.value(key);
        if (!document)
            return false;
        kv->showDevice(key);
        kv->set_dvCenterVisible(true);
        return true;
    }

    QQuickItem* page() const override
    {
        for (QQuickItem* item : itemsOfType(document, "PLC_SingleUi_QML")) {
            if (item->property("swipeViewCurrentIndex").toInt() == 1)
                return item;
        }
        return nullptr;
    }

    O_ODevice* device() const override
    {
        QQuickItem* right = page();
        return right ? behind(right->property("dv")) : nullptr;
    }

    QQuickItem* root() const override { return document; }
    int switchAndTaskPanels() const override { return 6; }
    QSet<QString> otherReads() const override { return switchTabReads(); }
    void hide() override { Kv::instance()->showDevice(QString()); }
    void show() override { Kv::instance()->showDevice(key); }

private:
    QString key;
    QPointer<QQuickItem> document;
};

// The PLC page's monitor page, fronting a PLC-Plus driver on its own link,
// shown and hidden as the monitor handler does.
class PlcPageMonitor : public Host
{
public:
    ~PlcPageMonitor() override
    {
        if (monitor) {
            monitor->setVisible(false);
            QObject* front = monitor->property("dv").value<QObject*>();
            monitor->setProperty("dv", QVariant::fromValue<QObject*>(nullptr));
            delete front;
        }
        if (!driver)
            return;
        O_ODevicePLCPlus* d = driver;
        inThreadOf(d, [&] {
            d->setComAdminPlus(nullptr);
            if (link)
                link->clear();
            delete link;
            delete port;
        });
        O_OBlockingCall::run(d, [d] { delete d; });
    }

    bool open() override
    {
        O_OPLC* plc = O_OPLC::instance();
        monitor = plc->monitorPage;
        if (!end.open() || !monitor)
            return false;
        driver = new O_ODevicePLCPlus;
        driver->moveToThread(O_OThread::i(0));
        bool linked = false;
        inThreadOf(driver, [&] {
            port = new QSerialPort;
            port->setPortName(end.pty.pathA());
            linked = port->open(QIODevice::ReadWrite) && port->setBaudRate(panelRigBaud);
            link = new O_OComAdminPlus;
            QSerialPort* io = port;
            O_OComAdminPlus* l = link;
            QObject::connect(l, &O_OComAdminPlus::write, io, [io](const QByteArray& b) { io->write(b); });
            QObject::connect(io, &QIODevice::readyRead, l, [io, l] { l->receive(io->readAll()); });
            driver->setComAdminPlus(link);
        });
        // The PLC tab with its work row, where the monitor page sits.
        mainTabs()->setCurrentIndex(plcTab);
        plc->contentView->setCurrentIndex(1);
        monitor->setProperty("swipeViewCurrentIndex", 1);
        show();
        return linked;
    }

    QQuickItem* page() const override { return monitor; }
    O_ODevice* device() const override { return driver; }
    QQuickItem* root() const override { return monitor; }
    int switchAndTaskPanels() const override { return 3; }
    QSet<QString> otherReads() const override { return {}; }
    void hide() override { monitor->setVisible(false); }

    void show() override
    {
        O_OPLCMonitor::showDriver(monitor, driver);
        monitor->setVisible(true);
    }

    static int plcTab;

private:
    QPointer<QQuickItem> monitor;
    O_ODevicePLCPlus* driver = nullptr;
    O_OComAdminPlus* link = nullptr;
    QSerialPort* port = nullptr;
};

int PlcPageMonitor::plcTab = -1;

enum HostKind { SerialDevicePageHost, PlcPageMonitorHost };

std::unique_ptr<Host> makeHost(HostKind kind)
{
    if (kind == SerialDevicePageHost)
        return std::make_unique<SerialDevicePage>();
    return std::make_unique<PlcPageMonitor>();
}

} // namespace

Q_DECLARE_METATYPE(HostKind)

class tst_MonitorHosts : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void taskTabThroughTheHost_data();
    void taskTabThroughTheHost();
};

void tst_MonitorHosts::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // The serial creator works in worker thread 0, as the program starts it,
    // and its scans see only the test's pseudo-terminals.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    offerPorts({});
    inWorker0([creator] { creator->init(); });
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    {
        QFile list(Kv::filePath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("{}\n");
    }
    QSignalSpy loaded(Kv::instance(), &Kv::deviceInfosChanged);
    // The list is loaded at the first turn of the event loop, not seconds
    // after start.
    Application::setDeviceListDelay(0);
    O_OPLCRegisterPanel::setPollIntervalMs(panelPollMs);
    // The settings view slides in before it pauses its panel: the case
    // waits for the pause, not for the slide.
    TestSupport::speedUpAnimations();
    new Application(nullptr);
    QVERIFY(app && app->mainItem && mainTabs());
    // The window starts on the PLC tab.
    PlcPageMonitor::plcTab = mainTabs()->currentIndex();
    WAIT_VERIFY_WITHIN(O_OPLC::instance()->monitorPage, TestSupport::hangLimitMs);
    WAIT_COMPARE_WITHIN(loaded.count(), 1, Application::deviceListDelayMs + 2000);
}

void tst_MonitorHosts::cleanupTestCase()
{
    Kv* kv = Kv::instance();
    while (!kv->deviceInfos.isEmpty())
        kv->removeDevice(0);
}

void tst_MonitorHosts::taskTabThroughTheHost_data()
{
    QTest::addColumn<HostKind>("kind");
    QTest::addColumn<int>("mainTab");
    QTest::newRow("serial device page") << SerialDevicePageHost << 0;
    QTest::newRow("PLC page monitor") << PlcPageMonitorHost << -1;
}

// A page opened on the task tab polls the task block and both mapping
// halves and nothing else; the Cval tab ends them and starts Cval; its
// settings view pauses Cval; hiding the page ends all its polling and
// destroys its content, showing it builds it again on the task tab.
void tst_MonitorHosts::taskTabThroughTheHost()
{
    QFETCH(HostKind, kind);
    QFETCH(int, mainTab);
    if (mainTab >= 0)
        mainTabs()->setCurrentIndex(mainTab);
    std::unique_ptr<Host> host = makeHost(kind);
    QVERIFY(host->open());
    PlcMonitorSim& sim = host->end.sim;
    QByteArray why;

    QQuickItem* page = nullptr;
    WAIT_VERIFY_WITHIN((page = host->page()) && swipeOf(page), linkTimeout);
    QVERIFY(page->isVisible());
    WAIT_COMPARE_WITHIN(quickenPanels(host->root()), host->switchAndTaskPanels(), linkTimeout);
    O_ODevice* device = host->device();
    QVERIFY(device);
    WAIT_COMPARE_WITHIN(polledNotesOf(device), taskTabNotes(), linkTimeout);
    QVERIFY2(readsExactly(sim, taskTabReads() + host->otherReads(), &why), why.constData());

    // To Cval. A task poll already on the line may still arrive: count from
    // after Cval's first poll.
    QPointer<QQuickSwipeView> swipe = swipeOf(page);
    swipe->setCurrentIndex(7);
    WAIT_COMPARE_WITHIN(polledNotesOf(device), QStringList{"Cval"}, linkTimeout);
    sim.clearFrames();
    WAIT_VERIFY_WITHIN(readsIn(sim).contains(cvalRead()), linkTimeout);
    QVERIFY2(readsExactly(sim, host->otherReads() + QSet<QString>{cvalRead()}, &why), why.constData());

    // Its settings view pauses the Cval panel until the user goes back.
    QObject* header = tabFrame(page, 7)->property("header").value<QObject*>();
    QVERIFY(header);
    QVERIFY(QMetaObject::invokeMethod(header, "settingOpen"));
    WAIT_COMPARE_WITHIN(polledNotesOf(device), QStringList(), linkTimeout);
    QVERIFY(QMetaObject::invokeMethod(header, "returnPop"));
    WAIT_COMPARE_WITHIN(polledNotesOf(device), QStringList{"Cval"}, linkTimeout);

    // Hidden: the content goes and nothing is polled any more.
    host->hide();
    WAIT_VERIFY(!swipe);
    WAIT_COMPARE_WITHIN(polledNotesOf(device), QStringList(), linkTimeout);
    // A read already on the line may still arrive; then nothing. Polls
    // come only from the link's groups: with what this thread and worker
    // thread 0 still hold run, the link holds none of the device's.
    QVERIFY(lineDrained(device, sim));
    sim.clearFrames();
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(polledNotesOf(device), QStringList());
    QCOMPARE(readsIn(sim), QSet<QString>());

    // Shown again: built anew on the task tab.
    host->show();
    WAIT_VERIFY_WITHIN((swipe = swipeOf(page)), linkTimeout);
    QCOMPARE(swipe->currentIndex(), 1);
    WAIT_COMPARE_WITHIN(quickenPanels(host->root()), host->switchAndTaskPanels(), linkTimeout);
    WAIT_COMPARE_WITHIN(polledNotesOf(device), taskTabNotes(), linkTimeout);
    WAIT_VERIFY_WITHIN(readsIn(sim).contains(taskTabReads()), linkTimeout);
    QVERIFY2(readsExactly(sim, taskTabReads() + host->otherReads(), &why), why.constData());
}

QTEST_MAIN(tst_MonitorHosts)
#include "tst_monitorhosts.moc"
