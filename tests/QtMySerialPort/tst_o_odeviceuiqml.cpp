/*
 * Drives the Modbus bindings from a small QML document instead of C++ slots. The device is exposed
 * as a context property; QML functions queue the requests, replies are fed in through
 * admin.receive, and the outcome is read back from properties that the signal handlers set.
 * Replies are matched to the request in flight, so the order in which they are fed decides which
 * control hears them.
 */
#include <QTest>

#include "O_ODeviceUi.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

// The QML side of the Modbus bindings: a control binds itself, knows its own
// replies by the object they carry, and shows the device's messages.
class tst_O_ODeviceUiQml : public QObject
{
    Q_OBJECT

private slots:
    void controlsBindAndReceiveFromQml();
};

void tst_O_ODeviceUiQml::controlsBindAndReceiveFromQml()
{
    QtComAdmin admin;
    admin.setCurrentIndex(0);
    O_ODeviceUi device;
    device.priorityGroup = admin.addDevices(0, &device);
    QList<QByteArray> written;
    connect(&admin, &QtComAdmin::write, this, [&written](const QByteArray& bytes) { written.append(bytes); });

    QQmlEngine engine;
    // Has to be set before create(), because the document's Connections target looks up the name
    // device then.
    engine.rootContext()->setContextProperty(QStringLiteral("device"), &device);
    QQmlComponent component(&engine);
    // Handlers compare the object with ===, so each control reacts to its own replies alone.
    // copy() turns the C++ list into a JavaScript array that the test can read with toList(), and
    // acknowledged starts at -1, a value no reply gives.
    component.setData(R"(
        import QtQml 2.15
        QtObject {
            id: root
            property var lampBits: []
            property var pumpBits: []
            property int acknowledged: -1
            property string said: ""
            property QtObject lamp: QtObject {}
            property QtObject pump: QtObject {}
            property Connections watch: Connections {
                target: device
                function onReceived03Bit(object, registerAddress, num, data) {
                    if (object === root.lamp) root.lampBits = copy(data)
                    if (object === root.pump) root.pumpBits = copy(data)
                }
                function onReceived05(object, registerAddress, num) {
                    if (object === root.lamp) root.acknowledged = num
                }
                function onMessage(message) { root.said = message }
            }
            function copy(list) {
                var values = []
                for (var i = 0; i < list.length; ++i)
                    values.push(list[i])
                return values
            }
            function start() {
                device.bind03Bit(lamp, 10, 1)
                device.bind03Bit(pump, 20, 1)
            }
            function switchOn() { device.set05(lamp, 3, true) }
        }
    )", QUrl());
    // create() returns null on a QML error. Declared after the engine and the device, root is
    // destroyed before both.
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));

    QMetaObject::invokeMethod(root.data(), "start");
    QCOMPARE(device.priorityGroup->sendersList.size(), 2);
    admin.receive(O_ODeviceModbusBase::checkSumModbus(QByteArray::fromHex("0103020001"), O_ODeviceBase::ModbusRTU));
    admin.receive(O_ODeviceModbusBase::checkSumModbus(QByteArray::fromHex("0103020000"), O_ODeviceBase::ModbusRTU));
    QCOMPARE(root->property("lampBits").toList().value(0).toBool(), true);
    // One bit was bound, but the reply delivers the whole register, so 16 arrive; the bound one is
    // at index 0.
    QCOMPARE(root->property("pumpBits").toList().size(), 16);
    QCOMPARE(root->property("pumpBits").toList().value(0).toBool(), false);

    // Empties the queue of circulating reads, so the switch command is written at once.
    device.priorityGroup->clear();
    QMetaObject::invokeMethod(root.data(), "switchOn");
    QCOMPARE(written.last().left(6).toHex(), QByteArray("01050003ff00"));
    // A reply with a broken CRC is said, and the control hears nothing.
    admin.receive(QByteArray::fromHex("01050003ff000000"));
    QCOMPARE(root->property("said").toString(), QStringLiteral("Modbus reply with a wrong CRC dropped"));
    // Still the starting value, so the rejected reply did not reach onReceived05.
    QCOMPARE(root->property("acknowledged").toInt(), -1);
    // The rejected reply left the first command in flight, so it is cleared before the same
    // command is queued again.
    device.priorityGroup->clear();
    QMetaObject::invokeMethod(root.data(), "switchOn");
    admin.receive(O_ODeviceModbusBase::checkSumModbus(QByteArray::fromHex("01050003ff00"), O_ODeviceBase::ModbusRTU));
    QCOMPARE(root->property("acknowledged").toInt(), 1);
}

QTEST_MAIN(tst_O_ODeviceUiQml)
#include "tst_o_odeviceuiqml.moc"
