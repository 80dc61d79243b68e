/*
 * Checks that the page controller builds its parts once and in the right threads, and that the
 * device controller keeps the last cloud module id that was not empty. Both cases use the one
 * O_OAir724 instance, so the second finds it already initialised.
 */
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBar.h"
#include "O_OThread.h"
#include "ThreadCall.h"

#include <QThread>
#include <QTest>

namespace {

using TestSupport::inThreadOf;

} // namespace

// The page controller makes its device controller in worker thread 0, and
// the device-selection page points the controller at cloud modules.
class tst_O_OAir724 : public QObject
{
    Q_OBJECT

private slots:
    void initMakesTheControllerInWorkerThread0();
    void pointDeviceKeepsTheId_data();
    void pointDeviceKeepsTheId();
};

// Has to run first, as it expects no device before init. The second init must keep the same
// device, or pointers held elsewhere would be left behind.
void tst_O_OAir724::initMakesTheControllerInWorkerThread0()
{
    O_OAir724* page = O_OAir724::instance();
    QCOMPARE(page->device, nullptr);
    page->init();
    QVERIFY(page->device);
    QVERIFY(page->toolBar);
    QCOMPARE(page->device->thread(), O_OThread::i(0));
    // The tool bar stays in the thread that called init, since it belongs to the user interface.
    QCOMPARE(page->toolBar->thread(), QThread::currentThread());
    O_OAir724Device* first = page->device;
    page->init();
    QCOMPARE(page->device, first);
}

void tst_O_OAir724::pointDeviceKeepsTheId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("kept");
    QTest::newRow("one id") << QStringList{QStringLiteral("861234567890123")} << QStringLiteral("861234567890123");
    QTest::newRow("empty id changes nothing")
        << QStringList{QStringLiteral("861234567890123"), QString()} << QStringLiteral("861234567890123");
    QTest::newRow("another id replaces it")
        << QStringList{QStringLiteral("861234567890123"), QStringLiteral("869999999999999")}
        << QStringLiteral("869999999999999");
}

// Sends the ids in turn and looks at the last state only: an id followed by an empty one must
// leave the first in place.
void tst_O_OAir724::pointDeviceKeepsTheId()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, kept);
    O_OAir724* page = O_OAir724::instance();
    page->init();
    O_OAir724Device* device = page->device;
    for (const QString& id : ids)
        QMetaObject::invokeMethod(device, [device, id] { device->pointDevice(id); }, Qt::QueuedConnection);
    QCOMPARE(inThreadOf(device, [device] { return device->cloudId; }), kept);
}

QTEST_MAIN(tst_O_OAir724)
#include "tst_o_oair724.moc"
