// The QML face of a device in a worker thread, the device factory "DV" and the
// device info record, also as a QML document uses them.

#include "FakeTransport.h"
#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceInfo.h"
#include "O_ODeviceQml.h"
#include "O_OSender.h"
#include "WaitLimit.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QVersionNumber>

#include <atomic>

namespace {

// A device bound to a link on a fake transport, all three living in a worker
// thread, and the device's face in the test's thread.
struct WorkerDevice {
    // Not owned by the rig. Its event loop must be running for as long as the rig lives, because
    // inWorker waits for it, in the destructor too.
    QThread* worker;
    O_OComAdminPlus* link = new O_OComAdminPlus;
    FakeTransport* transport = new FakeTransport;
    // A QPointer, because the face may delete the device first; it then reads null and the
    // destructor's delete does nothing.
    QPointer<O_ODevice> device = new O_ODevice;
    QObject owner; // stands for the QML item that owns the face
    O_ODeviceQml* face = nullptr;
    QList<QByteArray> written;
    // Set in the thread that emits writeBefore and read in the test's thread, hence atomic.
    std::atomic<QThread*> sendingThread{nullptr};

    // The objects are wired up while they still live in the constructing thread, then moved, and
    // the face is made last, so it meets a device that is already in the worker.
    explicit WorkerDevice(QThread* worker)
        : worker(worker)
    {
        transport->attach(link);
        device->setComAdminPlus(link);
        // owner stays in the test's thread, so a signal emitted in the worker is queued to it. The
        // list is thus changed and read in one thread and needs no lock.
        QObject::connect(transport, &FakeTransport::written, &owner,
                         [this](const QByteArray& bytes) { written.append(bytes); });
        // A direct connection runs the lambda in the emitting thread, which is the very thing to
        // be recorded.
        QObject::connect(link, &O_OComAdminPlus::writeBefore, link,
                         [this] { sendingThread = QThread::currentThread(); }, Qt::DirectConnection);
        // moveToThread has to be called from the thread an object lives in and refuses an object
        // with a parent; these three have none. From here on they are reached through inWorker or
        // queued calls.
        for (QObject* object : {static_cast<QObject*>(link), static_cast<QObject*>(transport),
                                static_cast<QObject*>(device.data())})
            object->moveToThread(worker);
        face = new O_ODeviceQml(device, &owner);
        O_ODeviceQml::relayDeviceSignals(face);
    }
    ~WorkerDevice()
    {
        // The objects live in the worker, so they are deleted there. The link goes last because
        // the device and the transport were both attached to it.
        inWorker([this] {
            delete device.data();
            delete transport;
            delete link;
        });
    }
    // Runs fn in the worker thread and waits for it.
    template<typename Fn>
    void inWorker(Fn fn)
    {
        // The link serves as the target object because it lives in the worker. As the caller
        // waits, fn may capture the caller's locals by reference.
        O_OBlockingCall::run(link, fn);
    }
    O_OSender headRecord()
    {
        // Copied inside the worker, so that the test can look at the record while the link goes on
        // using its queue. With an empty queue the default record comes back.
        O_OSender copy;
        inWorker([&] {
            if (!link->queue().isEmpty())
                copy = *link->queue().first();
        });
        return copy;
    }
};

} // namespace

class tst_O_ODeviceQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void faceWriteFormsReachTheDevice_data();
    void faceWriteFormsReachTheDevice();
    void faceConditionFormsReachTheDevice();
    void deviceSignalsComeBackInTheGuiThread();
    void destroyingTheFaceDeletesTheDeviceInItsThread();
    void faceOfADeletedDeviceDoesNothing();
    void faceIsOnlineChangesOnlyOnChange();
    void factoryCreatesPlainDevices();
    void qmlDocumentUsesFactoryAndFace();
    void deviceInfo();

private:
    // Shared by the tests that build a WorkerDevice; each of them makes and deletes its own
    // objects in it.
    QThread worker;
};

void tst_O_ODeviceQml::initTestCase()
{
    O_ODeviceCreator::registerQmlTypes();
    worker.start();
}

void tst_O_ODeviceQml::cleanupTestCase()
{
    // quit ends the event loop and wait blocks until the thread has finished; destroying a QThread
    // that is still running aborts the program.
    worker.quit();
    worker.wait();
}

void tst_O_ODeviceQml::faceWriteFormsReachTheDevice_data()
{
    QTest::addColumn<int>("arguments");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("timeout");

    // The same text gives different bytes: as Utf8 "0103" is the four characters 30 31 30 33, as
    // Hex it is the two bytes 01 03.
    QTest::newRow("note and data: Utf8, 3000 ms") << 2 << QByteArray("0103") << 3000;
    QTest::newRow("with type Hex: 3000 ms") << 3 << QByteArray::fromHex("0103") << 3000;
    QTest::newRow("with type Hex and time-out") << 4 << QByteArray::fromHex("0103") << 250;
}

void tst_O_ODeviceQml::faceWriteFormsReachTheDevice()
{
    QFETCH(int, arguments);
    QFETCH(QByteArray, sent);
    QFETCH(int, timeout);

    WorkerDevice rig(&worker);
    if (arguments == 2)
        rig.face->write("r", "0103");
    else if (arguments == 3)
        rig.face->write("r", "0103", "Hex");
    else
        rig.face->write("r", "0103", "Hex", 250);

    // The write travels to the worker and its report travels back, so the result has to be waited
    // for. No answer is delivered, and the record is then read from the head of the queue.
    KTRY_COMPARE_WITH_TIMEOUT(rig.written, QList<QByteArray>{sent}, TestSupport::hangLimitMs);
    QCOMPARE(rig.sendingThread.load(), &worker);
    const O_OSender head = rig.headRecord();
    QCOMPARE(head.name, int(O_ODevice::Qml));
    QCOMPARE(head.timeout, timeout);
    // The record keeps the note and the data as the caller's text: "0103" also in the Hex rows,
    // where the bytes sent are 01 03.
    QCOMPARE(head.variant.toStringList(), (QStringList{"r", "0103"}));
}

void tst_O_ODeviceQml::faceConditionFormsReachTheDevice()
{
    WorkerDevice rig(&worker);
    rig.face->addConditionHead("c", "AA", "Hex");
    rig.face->addConditionHead("c", "AA");
    rig.face->addConditionBack("c", "0D0A", "H");
    rig.face->addConditionBack("c", "!");
    rig.face->addConditionExpectCounts("c", "0D", 2, "Hex");
    rig.face->addConditionExpectCounts("c", "x", 1);
    rig.face->addConditionExpectSizes("c", -1);
    // Set last on purpose: the wait below takes a minimum size of 3 as the sign that the calls
    // before it have arrived too.
    rig.face->setConditionMinSize("c", 3);

    O_ODevice::ConditionData condition;
    KTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The condition is copied in the worker at each poll, so the map is not read while the
            // device's thread changes it.
            rig.inWorker([&] { condition = rig.device->conditionDatas.value("c"); });
            return condition.minSize == 3;
        }(),
        2000);
    // "Hex" and "H" both decode the text, so "AA" becomes the one byte AA; without a type the same
    // text stays the two letters.
    QCOMPARE(condition.headBytes, (QList<QByteArray>{QByteArray::fromHex("aa"), "AA"}));
    QCOMPARE(condition.backBytes, (QList<QByteArray>{QByteArray::fromHex("0d0a"), "!"}));
    QCOMPARE(condition.expectCounts, (QMap<QByteArray, int>{{QByteArray::fromHex("0d"), 2}, {"x", 1}}));
    QCOMPARE(condition.expectSizes, QList<int>{-1});
}

void tst_O_ODeviceQml::deviceSignalsComeBackInTheGuiThread()
{
    WorkerDevice rig(&worker);
    QSignalSpy hex(rig.face, &O_ODeviceQml::receiveHex);
    QSignalSpy utf8(rig.face, &O_ODeviceQml::receiveUtf8);
    QSignalSpy connected(rig.face, &O_ODeviceQml::connected);
    QThread* emittedIn = nullptr;
    connect(rig.face, &O_ODeviceQml::receiveHex, this, [&] { emittedIn = QThread::currentThread(); });

    rig.face->write("r", "AT");
    KTRY_COMPARE_WITH_TIMEOUT(rig.written.size(), 1, TestSupport::hangLimitMs);
    // The transport lives in the worker, so deliver is posted to that thread instead of being
    // called from here.
    QMetaObject::invokeMethod(rig.transport, [&rig] { rig.transport->deliver("OK"); });

    KTRY_COMPARE_WITH_TIMEOUT(hex.count(), 1, TestSupport::hangLimitMs);
    // The arguments are the note, the data written and the answer: "OK" is 4F 4B, shown in
    // lower-case hex.
    QCOMPARE(hex.at(0), (QVariantList{"r", "AT", "4f4b"}));
    KTRY_COMPARE(utf8.count(), 1);
    QCOMPARE(utf8.at(0), (QVariantList{"r", "AT", "OK"}));
    QCOMPARE(emittedIn, QThread::currentThread());

    rig.inWorker([&rig] { rig.device->setComAdminPlus(nullptr); });
    KTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(connected.at(0).at(0).toBool(), false);
}

void tst_O_ODeviceQml::destroyingTheFaceDeletesTheDeviceInItsThread()
{
    WorkerDevice rig(&worker);
    std::atomic<QThread*> deletedIn{nullptr};
    // destroyed is emitted from within the destructor, so a direct connection notes the thread
    // that runs the delete.
    connect(rig.device, &QObject::destroyed, rig.device,
            [&deletedIn] { deletedIn = QThread::currentThread(); }, Qt::DirectConnection);
    // The long time-out keeps the unanswered record from expiring during the test, so that an
    // empty queue at the end comes from the device's deletion.
    rig.face->write("r", "AT", "Utf8", 60000);
    KTRY_COMPARE_WITH_TIMEOUT(rig.written.size(), 1, TestSupport::hangLimitMs);

    // Deleting the face also takes it off owner's children, so it is not deleted twice. The device
    // goes later, in the worker, hence the wait.
    delete rig.face;
    KTRY_VERIFY_WITH_TIMEOUT(rig.device.isNull(), TestSupport::hangLimitMs);
    QCOMPARE(deletedIn.load(), &worker);
    int queued = -1;
    rig.inWorker([&] { queued = rig.link->queue().size(); });
    QCOMPARE(queued, 0);
}

void tst_O_ODeviceQml::faceOfADeletedDeviceDoesNothing()
{
    auto* device = new O_ODevice;
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    {
        O_ODeviceQml face(device, nullptr);
        // The device has no link, so the write is answered with one message, which serves as the
        // baseline for the calls after the deletion.
        face.write("r", "x");
        QCOMPARE(message.count(), 1); // same thread: the call runs at once
        delete device;
        face.write("r", "x");
        face.writeNext();
        face.addConditionHead("r", "x");
    }
    // Compared after the scope has closed, so the face's destructor has also run with its device
    // already gone.
    QCOMPARE(message.count(), 1);
}

void tst_O_ODeviceQml::faceIsOnlineChangesOnlyOnChange()
{
    O_ODevice device;
    O_ODeviceQml face(&device, nullptr);
    // A face deletes its device when it is destroyed, which must not happen to an object on the
    // stack.
    face.device = nullptr; // the device is this test's
    QSignalSpy changed(&face, &O_ODeviceQml::isOnlineChanged);

    // The property starts as false, so this is no change and emits nothing. Of the two settings to
    // true that follow, one through the property and one through the setter, the first alone
    // counts.
    face.set_isOnline(false);
    QCOMPARE(changed.count(), 0);
    QVERIFY(face.setProperty("isOnline", true));
    face.set_isOnline(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(face.property("isOnline").toBool(), true);
    QCOMPARE(device.isOnline, false);
}

void tst_O_ODeviceQml::factoryCreatesPlainDevices()
{
    QObject parent;
    QObject* made = O_ODeviceCreator::instance()->create(&parent);
    QVERIFY(qobject_cast<O_ODevice*>(made));
    QCOMPARE(made->parent(), &parent);
    QCOMPARE(made->thread(), QThread::currentThread());

    // Without a parent nobody else deletes the device, so the scoped pointer does.
    QScopedPointer<QObject> orphan(O_ODeviceCreator::instance()->create());
    QVERIFY(qobject_cast<O_ODevice*>(orphan.data()));
    QCOMPARE(orphan->parent(), nullptr);
    QCOMPARE(O_ODeviceCreator::instance(), O_ODeviceCreator::instance());
}

void tst_O_ODeviceQml::qmlDocumentUsesFactoryAndFace()
{
    O_OComAdminPlus link;
    FakeTransport transport;
    transport.attach(&link);
    auto* device = new O_ODevice;
    device->setComAdminPlus(&link);
    QObject owner;
    auto* face = new O_ODeviceQml(device, &owner);
    O_ODeviceQml::relayDeviceSignals(face);
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);

    QQmlEngine engine;
    // Both names must be in the context before the component is created, since its bindings and
    // its onCompleted handler use them.
    engine.rootContext()->setContextProperty("DV", O_ODeviceCreator::instance());
    engine.rootContext()->setContextProperty("face", face);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.15
        import O_ODevice 1.0
        import O_ODeviceInfo 1.0
        QtObject {
            id: root
            property var plain: DV.create(root)
            property string got: ""
            property int qmlCode: O_ODevice.Qml
            property int plcType: O_ODeviceInfo.PLC
            property Connections relay: Connections {
                target: face
                function onReceiveUtf8(note, writeData, receiveData) {
                    root.got = note + ":" + writeData + ":" + receiveData
                    face.writeNext()
                }
            }
            Component.onCompleted: {
                plain.addConditionHead("r", "AA", "Hex")
                plain.write("r", "0102", "Hex")
                face.isOnline = true
                face.write("q", "hello")
            }
        }
    )", QUrl("qrc:/tst_device.qml"));
    // create runs Component.onCompleted before it returns, so the effects of the handler can be
    // checked straight away. It returns null if the document has errors.
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));

    QCOMPARE(root->property("qmlCode").toInt(), 103);
    QCOMPARE(root->property("plcType").toInt(), 1);
    auto* plain = qobject_cast<O_ODevice*>(root->property("plain").value<QObject*>());
    QVERIFY(plain);
    QCOMPARE(plain->parent(), root.data());
    QCOMPARE(plain->conditionDatas.value("r").headBytes, QList<QByteArray>{QByteArray::fromHex("aa")});
    // The device made by DV has no link, so its write in the document ends in this one message;
    // the write through the face has a link and adds none.
    QCOMPARE(message.count(), 1);
    QCOMPARE(message.at(0).at(0).toString(), QStringLiteral("No link connected yet: the data cannot be sent (r)[0102]"));

    QVERIFY(face->isOnline);
    QCOMPARE(transport.writtenBytes(), QList<QByteArray>{"hello"});
    // The answer reaches the document's handler, which joins note, data and answer into
    // "q:hello:hi" and calls writeNext; the queue is then expected to run empty.
    transport.deliver("hi");
    KTRY_COMPARE(root->property("got").toString(), QString("q:hello:hi"));
    KTRY_VERIFY(link.queue().isEmpty());
    delete face;
    KTRY_VERIFY(link.queue().isEmpty());
}

void tst_O_ODeviceQml::deviceInfo()
{
    O_ODeviceInfo info;
    QCOMPARE(info.deviceType, O_ODeviceInfo::Unknow);
    QCOMPARE(info.version, QVersionNumber(3, 2));
    // The text is type, "-", versionText and the model in brackets, so empty fields leave "-()".
    // The default version 3.2 does not show up in it.
    QCOMPARE(info.mergeInformation(), QString("-()"));

    info.type = "KV";
    info.versionText = "3.4";
    info.model = "PLC";
    QCOMPARE(info.mergeInformation(), QString("KV-3.4(PLC)"));
    // The two enums are declared separately, yet the values they share by name must stay equal.
    QCOMPARE(int(O_ODeviceInfo::MqttLanPLC), int(O_ODevice::MqttLanPLC));
    QCOMPARE(int(O_ODeviceInfo::SerialPortSearch), int(O_ODevice::SerialPortSearch));
}

// Supplies main with an application object, which the queued calls and the QML engine need.
QTEST_MAIN(tst_O_ODeviceQml)
#include "tst_o_odeviceqml.moc"
