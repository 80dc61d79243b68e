#include "DTUAutoUpdateDevice.h"

#include "DtuCalls.h"
#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OMqtt2AttachedData.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <QJsonParseError>

namespace {

void logDocument(const QJsonDocument& document)
{
    O_ODEBUG << "DTU message" << document << document.object();
}

} // namespace

DTUAutoUpdateDevice::DTUAutoUpdateDevice(QObject* parent)
    : O_ODevice(parent)
{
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
    const QByteArray text = bytes.trimmed();
    if (text.isEmpty())
        return true;
    if (!text.startsWith('{') && !text.startsWith('['))
        return false;
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    switch (error.error) {
    case QJsonParseError::NoError:
    case QJsonParseError::GarbageAtEnd: // a whole document already in front
        return true;
    default:
        // A document cut short fails only at its end; a fault before the end
        // stays in every longer text.
        return error.offset >= text.size();
    }
}

bool DTUAutoUpdateDevice::pretreatment()
{
    // Nothing is ever sent on this pair, so nothing empties the buffer: a
    // message that can never parse would hold up every later one.
    if (!canBecomeDocument(receiveData)) {
        O_ODEBUG << "DTU message dropped, not JSON:" << receiveData;
        receiveData.clear();
        return true;
    }
    isJson = true;
    return false;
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
    const auto* attached = currentSender ? qobject_cast<O_OMqtt2AttachedData*>(currentSender->receiver) : nullptr;
    const QString topic = attached ? attached->topicName.name() : QString();
    emit message(topic + QStringLiteral(": ") + QString::fromUtf8(jsonDocument.toJson(QJsonDocument::Compact)));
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
