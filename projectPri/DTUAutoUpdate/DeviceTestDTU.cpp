/*
 * Runs a port test as a chain of requests: doing() queues a port's "on" request, the passing reply
 * makes handleReply() queue the "off" request, and its passing reply reports the port as good. A
 * failed status or a time-out ends the chain with a message. The constructor makes one sender
 * record per code and keeps it in a hash; each press queues the same record again, and the
 * destructor hands them all back. A subclass passes its own bodies and codes and overrides the two
 * handlers.
 */
#include "DeviceTestDTU.h"

#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

namespace {

// Relies on the four codes being consecutive, 110 to 113. A code put between them would also break
// portName() and the step from "on" to "off" in handleReply().
bool isRs485Code(int code)
{
    return code >= DtuCalls::ExpandY1On && code <= DtuCalls::ExpandY2Off;
}

// Meant for RS485 codes only: 110 and 111 give 485-1, 112 and 113 give 485-2.
QString portName(int code)
{
    return code >= DtuCalls::ExpandY2On ? QStringLiteral("485-2") : QStringLiteral("485-1");
}

} // namespace

QString DeviceTestDTU::notConnectedText()
{
    return tr("Test server not connected: nothing was sent!", "测试服务器未连接,没有发送!");
}

DeviceTestDTU::DeviceTestDTU(QObject* parent)
    : DeviceTestDTU(DtuCalls::Bodies::Rs485,
                    {DtuCalls::ExpandY1On, DtuCalls::ExpandY1Off, DtuCalls::ExpandY2On, DtuCalls::ExpandY2Off}, parent)
{
}

DeviceTestDTU::DeviceTestDTU(DtuCalls::Bodies bodies, const QList<int>& codes, QObject* parent)
    : O_ODevice(parent)
{
    // The codes must differ: a repeated one would replace the earlier record in the hash, and the
    // destructor would no longer reach it.
    for (int code : codes) {
        O_OSender* sender = O_OSenderCreator::instance()->createSender();
        sender->device = this;
        // The code doubles as the record's name, which is how a time-out finds its way back to
        // handleTimeout().
        sender->name = code;
        sender->data = DtuCalls::body(bodies, code);
        sender->timeout = DtuCalls::timeout(code);
        sender->finished = O_OSender::OnlyRemove;
        sender->retryLimit = 0;
        sender->intervalTime = 0;
        records.insert(code, sender);
    }
    watchTimeouts();
}

DeviceTestDTU::~DeviceTestDTU()
{
    // Off the link first: a record given back while still queued would be
    // sent for nobody.
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, false);
    for (O_OSender* sender : qAsConst(records))
        O_OSenderCreator::instance()->recycle(sender);
}

void DeviceTestDTU::watchTimeouts()
{
    // The link can arrive after construction, so the time-out signal is hooked up when
    // comAdminPlus changes.
    connect(this, &O_ODevice::comAdminPlusChanged, this, [this] {
        if (!comAdminPlus)
            return;
        connect(
            comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this,
            [this](O_OSender* sender) {
                // The signal may carry another device's sender; only this device's own records are
                // handled.
                if (sender && sender->device == this)
                    handleTimeout(sender->name);
            },
            Qt::UniqueConnection);
    });
}

void DeviceTestDTU::doing(int code)
{
    if (code == DtuCalls::ExpandY1On || code == DtuCalls::ExpandY2On)
        queue(code);
}

void DeviceTestDTU::queue(int code, bool quiet)
{
    // A code without a record is dropped without a message, whatever quiet says.
    O_OSender* sender = records.value(code);
    if (!sender)
        return;
    if (!comAdminPlus) {
        if (!quiet)
            emit message(notConnectedText());
        return;
    }
    writeSender(sender, false);
}

bool DeviceTestDTU::pretreatment()
{
    if (isRs485Code(currentName))
        isJson = true;
    return false;
}

void DeviceTestDTU::createCondition()
{
    if (isRs485Code(currentName))
        isJson = true;
}

void DeviceTestDTU::dealWithDatas()
{
    O_ODEBUG << "DTU reply" << currentName << jsonDocument.toJson(QJsonDocument::Compact);
    handleReply(currentName, jsonDocument);
}

void DeviceTestDTU::handleReply(int code, const QJsonDocument& reply)
{
    if (!isRs485Code(code))
        return;
    if (!DtuCalls::passes(reply)) {
        emit message(tr("%1 test failed!", "%1测试失败!").arg(portName(code)));
        return;
    }
    switch (code) {
    case DtuCalls::ExpandY1On:
    case DtuCalls::ExpandY2On:
        // Each "off" code is its "on" code plus one: 110 leads to 111, and 112 to 113.
        queue(code + 1);
        break;
    default:
        emit message(tr("%1 is OK!", "%1没问题!").arg(portName(code)));
        break;
    }
}

void DeviceTestDTU::handleTimeout(int code)
{
    // Nothing is queued here, so a time-out of 110 means that 111 is not sent.
    if (isRs485Code(code))
        emit message(tr("%1 test timed out: the DTU did not answer!", "%1测试超时,DTU没有回复!").arg(portName(code)));
}
