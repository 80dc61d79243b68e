/*
 * Queues a device's requests in its priority group and turns the bytes that come back into
 * replies. receiveDatas gathers chunks in buffer and offers them to pretreatment; ensureData then
 * has createCondition set the framing rules and takes one frame by them. A complete frame goes to
 * dealWithDatas, after which writeNext lets the group carry on. The current request, the buffer
 * and the conditions are members shared by these steps, so they depend on that order. The rest
 * keeps the online state and picks the link object for each link kind.
 */
#include "O_ODeviceBase.h"

#include "O_OComCreator.h"
#include "O_ODeviceFramer.h"
#include "O_OMqtt24G.h"
#include "O_OGlobal.h"
#include "O_OSerialPort.h"
#include "O_OTcpSocket2.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Senders.h"

#include <QTimer>

O_ODeviceBase::O_ODeviceBase(QObject* parent)
    : QObject(parent)
{
    // Created but not started here. As a child it moves with the device to another thread, and the
    // direct connection runs each tick there.
    watchdogTimer = new QTimer(this);
    watchdogTimer->setInterval(watchdogInterval);
    connect(watchdogTimer, &QTimer::timeout, this, &O_ODeviceBase::watchdog, Qt::DirectConnection);
}

// A request left behind in a queue would be written for, or hand its reply
// to, a device that is gone.
O_ODeviceBase::~O_ODeviceBase()
{
    if (priorityGroup) {
        // Its request in flight goes too: the next one is written now rather
        // than being charged with the time-out of a request never sent.
        const bool inFlight = !priorityGroup->sendersList.isEmpty() && priorityGroup->sendersList.first()
                              && priorityGroup->sendersList.first()->device == this;
        // inFlight has to be worked out before this call, which may change the head of the list.
        priorityGroup->deleteDevice(this, -1);
        if (inFlight)
            priorityGroup->overtimeTimer->stop();
        priorityGroup->devices.removeAll(this);
        // Runs from the end so that taking a record out does not shift the ones still to be looked
        // at.
        for (int i = priorityGroup->receivers.size() - 1; i >= 0; --i) {
            if (priorityGroup->receivers.at(i) && priorityGroup->receivers.at(i)->device == this)
                delete priorityGroup->receivers.takeAt(i);
        }
        priorityGroup->tryWriteNow();
    }
}

void O_ODeviceBase::setIsOnline(bool online)
{
    isOnline = online;
    if (online)
        emit deviceOnline();
    else
        emit deviceOffline();
}

// Takes over the sender: with no group it is deleted, so the caller must not touch it afterwards.
void O_ODeviceBase::writeSender(Senders* sender, bool emergency)
{
    if (!priorityGroup) {
        delete sender;
        return;
    }
    priorityGroup->writeSender(sender, emergency);
    priorityGroup->tryWriteNow();
}

PriorityGroup* O_ODeviceBase::writeSender(int index, Senders* sender, bool emergency)
{
    if (!qtComAdmin) {
        delete sender;
        return nullptr;
    }
    return qtComAdmin->addDevices(index, sender, emergency);
}

// The whole batch is queued before the one attempt to write.
void O_ODeviceBase::writeSender(const QList<Senders*>& senders)
{
    if (!priorityGroup) {
        qDeleteAll(senders);
        return;
    }
    for (Senders* sender : senders)
        priorityGroup->writeSender(sender, false);
    priorityGroup->tryWriteNow();
}

void O_ODeviceBase::writeNext()
{
    if (currentSenders && !currentSenders->pureReceive && currentSenders->priorityGroup)
        currentSenders->priorityGroup->writeNext(currentFinished);
}

// Bytes are added only while the buffer is not held. If it is held at 40 bytes, further chunks for
// the same record are discarded and the size stays 40; another record, or a cleared buffer, ends
// the hold. A null sender means: forget what has been collected.
void O_ODeviceBase::receiveDatas(Senders* sender, QByteArray datas)
{
    if (!sender) {
        buffer.clear();
        return;
    }
    if (sender == blockedSender && buffer.size() == blockedSize)
        return;
    blockedSize = -1;
    currentSenders = sender;
    currentName = sender->name;
    buffer.append(datas);
    currentFinished = sender->finished;
    // True ends the work here: no frame is cut and writeNext is not called, so the subclass has to
    // move the queue on itself.
    if (pretreatment())
        return;
    ensureData();
    if (frame.isEmpty())
        return;
    dealWithDatas();
    writeNext();
    currentSenders = nullptr;
}

// The same engine frames the replies of the current stack: the conditions
// go in, and come back as it changed them (sizes read from a byte count).
void O_ODeviceBase::ensureData()
{
    // Everything is reset first because createCondition may append to the lists; leftovers from
    // the last attempt would otherwise still match.
    minSize = 1;
    sizeFromCount = false;
    heads.clear();
    sizes.clear();
    tails.clear();
    counts.clear();
    frame.clear();
    trailerSize = 0;
    trailerCheck = nullptr;
    trailerError.clear();
    createCondition();
    O_ODeviceFramer::Condition condition;
    condition.headBytes = heads;
    condition.backBytes = tails;
    condition.expectCounts = counts;
    condition.expectSizes = sizes;
    condition.minSize = minSize;
    condition.isModbus = sizeFromCount;
    condition.trailerSize = trailerSize;
    condition.trailerCheck = trailerCheck;
    frame = O_ODeviceFramer::takeFrame(buffer, condition);
    heads = condition.headBytes;
    tails = condition.backBytes;
    sizes = condition.expectSizes;
    minSize = condition.minSize;
    sizeFromCount = condition.isModbus;
    if (condition.trailerFailed)
        emit message(trailerError);
    if (condition.blocked) {
        blockedSender = currentSenders;
        blockedSize = buffer.size();
        if (condition.overLongest)
            emit message(tr("a reply longer than %1 bytes was not taken", "长于%1字节的回复未被接收")
                             .arg(O_ODeviceFramer::longestFrame));
    }
}

QString O_ODeviceBase::mergeInformation() const
{
    return type + QLatin1Char('-') + versionText + QLatin1Char('(') + model + QLatin1Char(')');
}

// A tick comes every 10 seconds. Unless missCount is set back in between, an online device is
// asked at ticks one and two and declared offline at the third, after about 30 seconds. A device
// already offline goes on being asked.
void O_ODeviceBase::watchdog()
{
    if (!priorityGroup) {
        missCount = 0;
        isOnline = false;
        emit deviceOffline();
        watchdogTimer->stop();
        return;
    }
    ++missCount;
    if (isOnline && missCount > 2) {
        missCount = 0;
        watchdogTimer->stop();
        isOnline = false;
        emit deviceOffline();
        return;
    }
    checkOnline();
}

// Link objects are made on first use and kept, so returning to an earlier kind finds the same
// object. Kinds without a case are just recorded.
void O_ODeviceBase::setCommunicationMode(CommunicationMode mode)
{
    switch (mode) {
    case SerialPortPoint:
        if (!serialPort)
            serialPort = new O_OSerialPort(this);
        if (serialPort->pointStatus != 1) {
            O_OComCreator* creator = O_OComCreator::instance();
            connect(creator, &O_OComCreator::getPointInfo, serialPort, &O_OSerialPort::getPointInfo,
                    Qt::UniqueConnection);
            disconnect(creator, &O_OComCreator::getSearchInfo, serialPort, &O_OSerialPort::getSearchInfo);
            // An unplugged port takes its devices offline.
            connect(creator, &O_OComCreator::missCom, serialPort, &O_OSerialPort::missCom, Qt::UniqueConnection);
            serialPort->pointStatus = 1;
            emit serialPort->pointChanged();
        }
        break;
    case Mqtt4G:
    case Mqtt4GPLC:
    case Mqtt4GModbus:
        if (!mqtt4G)
            mqtt4G = new O_OMqtt24G(this);
        mqtt4G->setDevice(this);
        break;
    default:
        break;
    }
    communicationMode = mode;
}

// The mode goes first, since choosing a 4G mode is what creates the channel that receives the
// texts.
void O_ODeviceBase::newMqtt4G(CommunicationMode mode, const QString& imei, const QString& password,
                              const QString& third)
{
    setCommunicationMode(mode);
    if (mqtt4G)
        mqtt4G->setMqttInfo(imei, password, third);
}

void O_ODeviceBase::setWifi(O_OTcpSocket2* socket)
{
    tcpSocket = socket;
    if (socket)
        socket->setDevice(this);
    // WiFi is not TCP to O_ODeviceModbus::autoNameType, so bound requests on this link carry a
    // CRC.
    setCommunicationMode(WiFi);
}
