/*
 * Gives QML its device objects and makes their types known to the engine. A plain device is one
 * object in the caller's thread, while a Modbus device is a pair: a worker living in another
 * thread and a front that QML holds, joined by relayed signals.
 */
#include "O_ODeviceCreator.h"

#include "O_ODevice.h"
#include "O_ODeviceInfo.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceModbusPlusQml.h"
#include "O_ODeviceQml.h"
#include "O_OThread.h"

#include <QQmlEngine>

O_ODeviceCreator* O_ODeviceCreator::instance()
{
    // Never deleted, so it stays valid for whatever still uses it while the program shuts down.
    static O_ODeviceCreator* const factory = new O_ODeviceCreator;
    return factory;
}

void O_ODeviceCreator::registerQmlTypes()
{
    // Documents receive these objects from the factory; they never create them.
    const QString madeByFactory = QStringLiteral("made by the device factory \"DV\"");
    qmlRegisterUncreatableType<O_ODevice>("O_ODevice", 1, 0, "O_ODevice", madeByFactory);
    qmlRegisterUncreatableType<O_ODeviceQml>("O_ODeviceQml", 1, 0, "O_ODeviceQml", madeByFactory);
    qmlRegisterUncreatableType<O_ODeviceModbusPlus>("O_ODeviceModbusPlus", 1, 0, "O_ODeviceModbusPlus",
                                                    madeByFactory);
    qmlRegisterUncreatableType<O_ODeviceModbusPlusQml>("O_ODeviceModbusPlusQml", 1, 0,
                                                       "O_ODeviceModbusPlusQml", madeByFactory);
    qmlRegisterUncreatableType<O_ODeviceInfo>("O_ODeviceInfo", 1, 0, "O_ODeviceInfo",
                                              QStringLiteral("kept by a controller driver"));
    qmlRegisterUncreatableType<O_ODeviceCreator>("O_ODeviceCreator", 1, 0, "O_ODeviceCreator",
                                                 QStringLiteral("published as \"DV\""));
}

QObject* O_ODeviceCreator::create(QObject* parent)
{
    return new O_ODevice(parent);
}

// Without a parent, Qt's default lets the QML engine own the returned object and collect it once
// no script refers to it.
QObject* O_ODeviceCreator::create()
{
    return create(nullptr);
}

QObject* O_ODeviceCreator::createModbus(QObject* parent)
{
    // Made without a parent on purpose: moveToThread refuses an object that has one.
    auto* device = new O_ODeviceModbusPlus;
    device->moveToThread(O_OThread::i(0));
    auto* front = new O_ODeviceModbusPlusQml(device, parent);
    // connected, receiveHex, receiveUtf8, then the Modbus replies.
    O_ODeviceQml::relayDeviceSignals(front);
    O_ODeviceModbusPlusQml::relayModbusSignals(front);
    return front;
}

QObject* O_ODeviceCreator::createModbus()
{
    return createModbus(nullptr);
}
