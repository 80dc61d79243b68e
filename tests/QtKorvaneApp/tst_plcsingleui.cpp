// The register monitor page through the real QML engine with the shell's
// context properties, a device front of the device factory on a pty and the
// controller simulator: which tab polls what, the switch and task buttons'
// writes, and the page's content going with its visibility.
#include "../O_OPLC/O_OPLCControlMonitor/PanelRig.h"
#include "O_ODevicePLCPlus.h"
#include "O_OMySql2.h"
#include "O_OPLCMonitor.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtGui/qtestsupport_gui.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtTest>

namespace {

QString hexFrame(const char* hexPdu)
{
    const QByteArray pdu = QByteArray::fromHex(hexPdu);
    return QString::fromLatin1((pdu + PlcSim::crc16(pdu)).toHex(' ').toUpper());
}

// The distinct Modbus reads in the log.
QSet<QString> readsIn(const PlcMonitorSim& sim)
{
    QSet<QString> reads;
    for (const QString& f : sim.modbusHex()) {
        if (f.startsWith(QLatin1String("01 03")))
            reads.insert(f);
    }
    return reads;
}

// Every item below root, by the item tree (a Repeater's items have no
// QObject parent to find them by).
QList<QQuickItem*> allItems(QQuickItem* root)
{
    QList<QQuickItem*> items;
    for (QQuickItem* child : root->childItems())
        items << child << allItems(child);
    return items;
}

QQuickItem* findByText(QQuickItem* root, const QString& type, const QString& name)
{
    const QList<QQuickItem*> items = allItems(root);
    for (QQuickItem* item : items) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(type)
            && item->property("name").toString() == name)
            return item;
    }
    return nullptr;
}

} // namespace

class tst_PLCSingleUi : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void taskTabPollsTasksAndMappingOnly();
    void switchButtonsWrite();
    void taskButtonStartsATask();
    void hiddenPageStopsPolling();
    void plcPageMonitorsItsDriver();

private:
    QQuickItem* openPage(int tab);
    QQuickItem* button(const QString& panelType, const QString& name);
    void click(QQuickItem* item);

    QQmlEngine* engine = nullptr;
    std::unique_ptr<SimEnd> sim;
    std::unique_ptr<WorkerDevice> dev;
    std::unique_ptr<QQuickWindow> window;
    QPointer<QQuickItem> page;
};

void tst_PLCSingleUi::initTestCase()
{
    QVERIFY(home.isValid());
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    installTranslator(false);
    myQmlRegisterType();
    engine = new QQmlEngine(this);
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->rootContext()->setContextProperty(QStringLiteral("DV"), O_ODeviceCreator::instance());
    engine->rootContext()->setContextProperty(QStringLiteral("SQL"), O_OMySql2::instance());
    engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    sim = std::make_unique<SimEnd>();
    QVERIFY(sim->open());
    dev = std::make_unique<WorkerDevice>();
    QVERIFY(dev->openSerial(sim->pty.pathA()));
}

void tst_PLCSingleUi::init()
{
    sim->sim.loadRegisterImage();
    sim->sim.clearFrames();
    window = std::make_unique<QQuickWindow>();
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_PLCSingleUi::cleanup()
{
    delete page;
    window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(dev->polledNotes().isEmpty(), 3000);
    sim->sim.setSilent(0);
}

void tst_PLCSingleUi::cleanupTestCase()
{
    dev.reset();
    O_OThread::quitAll();
}

QQuickItem* tst_PLCSingleUi::openPage(int tab)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/PLC_SingleUi.qml")));
    QObject* object = component.beginCreate(engine->rootContext());
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    page = qobject_cast<QQuickItem*>(object);
    page->setProperty("swipeViewCurrentIndex", tab);
    page->setProperty("serialNumber", QStringLiteral("123"));
    page->setProperty("dv", QVariant::fromValue<QObject*>(dev->front));
    page->setParentItem(window->contentItem());
    page->setSize(QSizeF(1280, 800));
    component.completeCreate();
    return page;
}

QQuickItem* tst_PLCSingleUi::button(const QString& panelType, const QString& name)
{
    Q_UNUSED(panelType);
    return findByText(page, QStringLiteral("Button"), name);
}

void tst_PLCSingleUi::click(QQuickItem* item)
{
    // The layouts settle at the next frame; the button may still move.
    QTest::qWait(100);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void tst_PLCSingleUi::taskTabPollsTasksAndMappingOnly()
{
    QVERIFY(openPage(1));
    const QSet<QString> expected{QStringLiteral("01 03 00 64 00 41 C4 25"), QStringLiteral("01 03 0F A0 00 64 47 17"),
                                 QStringLiteral("01 03 10 04 00 64 01 20")};
    QTRY_COMPARE_WITH_TIMEOUT(readsIn(sim->sim), expected, 5000);
    // The task binding's own group: 350 ms.
    const QList<PlcSim::Frame> taskPolls = sim->sim.modbusFrames(QByteArray::fromHex("010300640041"));
    QTRY_VERIFY_WITH_TIMEOUT(sim->sim.modbusFrames(QByteArray::fromHex("010300640041")).size() >= 4, 5000);
    const QList<PlcSim::Frame> polls = sim->sim.modbusFrames(QByteArray::fromHex("010300640041"));
    const qint64 gap = polls.at(3).atMs - polls.at(2).atMs;
    QVERIFY2(gap > 250 && gap < 500, qPrintable(QString::number(gap)));
    Q_UNUSED(taskPolls);

    // To Cval: the task and mapping bindings end, Cval's begins.
    QQuickSwipeView* swipe = nullptr;
    for (QQuickItem* item : allItems(page)) {
        if (!swipe)
            swipe = qobject_cast<QQuickSwipeView*>(item);
    }
    QVERIFY(swipe);
    swipe->setCurrentIndex(7);
    QTRY_COMPARE(dev->polledNotes(), QStringList{"Cval"});
    // A task poll already on the line when the tab changed may still arrive:
    // count from after Cval's first poll (the link answers one at a time).
    sim->sim.clearFrames();
    QTRY_VERIFY_WITH_TIMEOUT(readsIn(sim->sim).contains(hexFrame("010302580064")), 3000);
    sim->sim.clearFrames();
    QTRY_VERIFY_WITH_TIMEOUT(!readsIn(sim->sim).isEmpty(), 3000);
    QCOMPARE(readsIn(sim->sim), QSet<QString>{hexFrame("010302580064")});
    // No swipe on the analog tab.
    swipe->setCurrentIndex(2);
    QVERIFY(!swipe->isInteractive());
    swipe->setCurrentIndex(3);
    QVERIFY(swipe->isInteractive());
}

void tst_PLCSingleUi::switchButtonsWrite()
{
    // Replies come late: the click lands before any.
    sim->sim.setReplyDelay(1500, -1);
    QVERIFY(openPage(0));
    QQuickItem* y05 = nullptr;
    QTRY_VERIFY((y05 = button("PLC_SwitchOutput", "Y05")) && y05->width() > 0);
    QCOMPARE(y05->property("status").toInt(), -1);
    QSignalSpy clicked(y05, SIGNAL(clicked()));
    click(y05);
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(sim->sim.modbusHex().contains(QStringLiteral("01 05 00 05 00 00 DD CB")), 10000);
    sim->sim.setReplyDelay(0, 0);

    // A bit of 0x0010 turns Y16 green.
    sim->sim.setHoldingRegister(0x0010, 0x8000);
    QQuickItem* y16 = button("PLC_SwitchOutput", "Y16");
    QTRY_COMPARE_WITH_TIMEOUT(y16->property("status").toInt(), 1, 8000);

    // X03 on by its set register at 1, not at 2.
    sim->sim.setHoldingRegister(0x0035, 1);
    QQuickItem* x03 = button("PLC_SwitchInput", "X03");
    QTRY_VERIFY_WITH_TIMEOUT(x03->property("shownOn").toBool(), 3000);
    sim->sim.setHoldingRegister(0x0035, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!x03->property("shownOn").toBool(), 3000);

    // A full click on X10 shown off writes 0, then 1.
    QQuickItem* x10 = button("PLC_SwitchInput", "X10");
    QTRY_VERIFY(x10->property("read").toBool() && !x10->property("shownOn").toBool());
    sim->sim.clearFrames();
    click(x10);
    QTRY_COMPARE_WITH_TIMEOUT(sim->sim.modbusFrames(QByteArray::fromHex("0106003C")).size(), 2, 3000);
    const QList<PlcSim::Frame> writes = sim->sim.modbusFrames(QByteArray::fromHex("0106003C"));
    QCOMPARE(QString::fromLatin1(writes.at(0).bytes.toHex(' ').toUpper()), QStringLiteral("01 06 00 3C 00 00 49 C6"));
    QCOMPARE(QString::fromLatin1(writes.at(1).bytes.toHex(' ').toUpper()), QStringLiteral("01 06 00 3C 00 01 88 06"));
}

void tst_PLCSingleUi::taskButtonStartsATask()
{
    QVERIFY(openPage(1));
    const auto taskButton = [this](int n) -> QQuickItem* {
        for (QQuickItem* item : allItems(page)) {
            if (item->property("task").isValid() && item->property("task").toInt() == n)
                return item;
        }
        return nullptr;
    };
    QQuickItem* task5 = nullptr;
    QTRY_VERIFY((task5 = taskButton(5)));
    // Task 63 has no button.
    QVERIFY(!taskButton(63));
    QVERIFY(taskButton(64));
    QTRY_COMPARE_WITH_TIMEOUT(task5->property("status").toInt(), 0, 5000);
    click(task5);
    QTRY_VERIFY_WITH_TIMEOUT(sim->sim.modbusHex().contains(QStringLiteral("01 06 00 69 00 01 98 16")), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(task5->property("status").toInt(), 1, 3000);
}

void tst_PLCSingleUi::hiddenPageStopsPolling()
{
    QVERIFY(openPage(7));
    QTRY_COMPARE_WITH_TIMEOUT(dev->polledNotes(), QStringList{"Cval"}, 3000);
    page->setVisible(false);
    QTRY_VERIFY(dev->polledNotes().isEmpty());
    page->setVisible(true);
    QTRY_COMPARE_WITH_TIMEOUT(dev->polledNotes(), QStringList{"Cval"}, 3000);
}

// The PLC page's path: the page watches the PLC-Plus driver through a front
// of the monitor handler; switching the monitor on again keeps that front,
// and the driver outlives the fronts.
void tst_PLCSingleUi::plcPageMonitorsItsDriver()
{
    auto* driver = new O_ODevicePLCPlus;
    driver->moveToThread(O_OThread::i(0));
    QPointer<O_ODevicePLCPlus> alive(driver);
    O_OComAdminPlus* link = nullptr;
    QSerialPort* port = nullptr;
    // A controller of its own on the driver's link.
    SimEnd controller;
    QVERIFY(controller.open());
    inThreadOf(driver, [&] {
        port = new QSerialPort;
        port->setPortName(controller.pty.pathA());
        port->open(QIODevice::ReadWrite);
        port->setBaudRate(panelRigBaud);
        link = new O_OComAdminPlus;
        QObject::connect(link, &O_OComAdminPlus::write, port, [port](const QByteArray& b) { port->write(b); });
        QObject::connect(port, &QIODevice::readyRead, link, [port, link] { link->receive(port->readAll()); });
        driver->setComAdminPlus(link);
    });
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/PLC_SingleUi.qml")));
    page = qobject_cast<QQuickItem*>(component.beginCreate(engine->rootContext()));
    QVERIFY(page);
    page->setProperty("swipeViewCurrentIndex", 1);
    page->setVisible(false);
    page->setParentItem(window->contentItem());
    page->setSize(QSizeF(1280, 800));
    component.completeCreate();
    QObject* front = O_OPLCMonitor::showDriver(page, driver);
    QCOMPARE(O_OPLCMonitor::showDriver(page, driver), front);
    page->setVisible(true);
    const QSet<QString> expected{QStringLiteral("01 03 00 64 00 41 C4 25"), QStringLiteral("01 03 0F A0 00 64 47 17"),
                                 QStringLiteral("01 03 10 04 00 64 01 20")};
    QTRY_COMPARE_WITH_TIMEOUT(readsIn(controller.sim), expected, 5000);
    page->setVisible(false);
    delete page;
    QTest::qWait(50);
    QVERIFY(alive);
    inThreadOf(driver, [&] {
        driver->setComAdminPlus(nullptr);
        link->clear();
        delete link;
        delete port;
    });
    QMetaObject::invokeMethod(driver, [driver] { delete driver; }, Qt::BlockingQueuedConnection);
}

QTEST_MAIN(tst_PLCSingleUi)
#include "tst_plcsingleui.moc"
