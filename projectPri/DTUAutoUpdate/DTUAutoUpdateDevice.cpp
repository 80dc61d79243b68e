#include "DTUAutoUpdateDevice.h"

#include "DtuCalls.h"
#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OMqtt2AttachedData.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <limits>

namespace {

void logDocument(const QJsonDocument& document)
{
    O_ODEBUG << "DTU message" << document << document.object();
}

QString topicOf(const O_OSender* sender)
{
    const auto* attached = sender ? qobject_cast<O_OMqtt2AttachedData*>(sender->receiver) : nullptr;
    return attached ? attached->topicName.name() : QString();
}

} // namespace

QString DTUAutoUpdateDevice::notJsonText()
{
    return tr("(not JSON)", "(不是JSON)");
}

DTUAutoUpdateDevice::DTUAutoUpdateDevice(QObject* parent)
    : O_ODevice(parent)
{
    // A message is one document from its first byte, or plain text.
    jsonScanner.strict = true;
    record = O_OSenderCreator::instance()->createSender();
    record->name = DtuCalls::ExpandY1On;
    record->timeout = DtuCalls::timeout(DtuCalls::ExpandY1On);
    record->device = this;
    record->finished = O_OSender::Keep;
    record->data = DtuCalls::body(DtuCalls::Bodies::AutoUpdate, DtuCalls::ExpandY1On);
    // Every link it gets, it listens on; the link it loses has already
    // dropped it from its listeners.
    connect(this, &O_ODevice::connected, this, [this] {
        if (comAdminPlus)
            comAdminPlus->addPureSender(record);
    });
}

DTUAutoUpdateDevice::~DTUAutoUpdateDevice()
{
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, false);
    O_OSenderCreator::instance()->recycle(record);
}

bool DTUAutoUpdateDevice::canBecomeDocument(const QByteArray& bytes)
{
    O_OJsonScanner scanner;
    scanner.strict = true;
    QByteArray text = bytes;
    return scanner.scan(text, std::numeric_limits<int>::max()) != O_OJsonScanner::Refused;
}

bool DTUAutoUpdateDevice::pretreatment()
{
    // The device's scanner reads each message's bytes once: a message that
    // can never parse is refused (refuseJson) as soon as it shows.
    isJson = true;
    return false;
}

void DTUAutoUpdateDevice::refuseJson()
{
    // Nothing is ever sent on this pair, so nothing empties the buffer: a
    // message that can never parse would hold up every later one. Said as
    // received: a DTU that answers in plain text is seen too.
    emit message(topicOf(currentSender) + QStringLiteral(": ") + QString::fromUtf8(receiveData.trimmed())
                 + QLatin1Char(' ') + notJsonText());
    O_ODevice::refuseJson();
}

void DTUAutoUpdateDevice::createCondition()
{
    if (currentName == DtuCalls::ExpandY1On)
        isJson = true;
}

void DTUAutoUpdateDevice::dealWithDatas()
{
    if (currentName != DtuCalls::ExpandY1On)
        return;
    logDocument(jsonDocument);
    emit message(topicOf(currentSender) + QStringLiteral(": ")
                 + QString::fromUtf8(jsonDocument.toJson(QJsonDocument::Compact)));
}

DTUAutoUpdateDeviceKv::DTUAutoUpdateDeviceKv(QObject* parent)
    : O_ODevice(parent)
{
    connect(this, &O_ODevice::connected, this,
            [](bool isConnected) { O_ODEBUG << "DTUAutoUpdateDeviceKv connected" << isConnected; });
}

bool DTUAutoUpdateDeviceKv::pretreatment()
{
    if (currentName == DtuCalls::ExpandY1On)
        isJson = true;
    return false;
}

void DTUAutoUpdateDeviceKv::createCondition()
{
    if (currentName == DtuCalls::ExpandY1On)
        isJson = true;
}

void DTUAutoUpdateDeviceKv::dealWithDatas()
{
    if (currentName == DtuCalls::ExpandY1On)
        logDocument(jsonDocument);
}
