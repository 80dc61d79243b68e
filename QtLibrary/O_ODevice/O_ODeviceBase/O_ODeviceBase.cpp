#include "O_ODeviceBase.h"

#include "O_OComCreator.h"
#include "O_OGlobal.h"
#include "O_OSerialPort.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Senders.h"

#include <QTimer>

O_ODeviceBase::O_ODeviceBase(QObject* parent)
    : QObject(parent)
{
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
        priorityGroup->deleteDevice(this, -1);
        if (inFlight)
            priorityGroup->overtimeTimer->stop();
        priorityGroup->devices.removeAll(this);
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

void O_ODeviceBase::receiveDatas(Senders* sender, QByteArray datas)
{
    if (!sender) {
        buffer.clear();
        return;
    }
    currentSenders = sender;
    currentName = sender->name;
    buffer.append(datas);
    currentFinished = sender->finished;
    if (pretreatment())
        return;
    ensureData();
    if (frame.isEmpty())
        return;
    dealWithDatas();
    writeNext();
    currentSenders = nullptr;
}

namespace {

enum class Cond { Open, Longer, Rejected, Matched };

int occurrences(const QByteArray& text, const QByteArray& part)
{
    int n = 0;
    for (int from = text.indexOf(part); from >= 0; from = text.indexOf(part, from + 1))
        ++n;
    return n;
}

} // namespace

void O_ODeviceBase::ensureData()
{
    minSize = 1;
    sizeFromCount = false;
    heads.clear();
    sizes.clear();
    tails.clear();
    counts.clear();
    frame.clear();
    createCondition();
    if (heads.isEmpty() || sizes.size() != heads.size() || buffer.isEmpty() || minSize > buffer.size())
        return;

    QList<Cond> states;
    for (int i = 0; i < heads.size(); ++i)
        states.append(Cond::Open);
    int len = minSize;
    while (!heads.isEmpty() && !buffer.isEmpty() && len <= buffer.size()) {
        int next = len;
        bool longer = false;
        for (int i = 0; i < heads.size(); ++i) {
            if (states.at(i) != Cond::Open && states.at(i) != Cond::Longer)
                continue;
            if (heads.at(i).isEmpty()) {
                heads.removeAt(i);
                states.removeAt(i);
                sizes.removeAt(i);
                if (i < tails.size())
                    tails.removeAt(i);
                --i;
                continue;
            }
            const QByteArray candidate = buffer.left(len);
            if (!candidate.startsWith(heads.at(i).left(len))) {
                states[i] = Cond::Rejected;
                continue;
            }
            Cond state = sizes.at(i) > len ? Cond::Longer : Cond::Matched;
            if (state == Cond::Matched && !tails.isEmpty() && !candidate.endsWith(tails.value(i)))
                state = Cond::Longer;
            if (state == Cond::Matched && !counts.isEmpty()) {
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    if (occurrences(candidate, it.key()) != it.value())
                        state = Cond::Longer;
                }
            }
            if (state == Cond::Matched && sizeFromCount && sizes.at(i) == -1) {
                if (len == 2) {
                    state = Cond::Longer;
                } else if (len == 3) {
                    sizes[i] = quint8(candidate.at(2)) + 3;
                    sizeFromCount = false;
                    minSize = sizes.at(i);
                    state = Cond::Longer;
                    next = sizes.at(i) - 1;
                }
            }
            states[i] = state;
            if (state == Cond::Matched) {
                frame = candidate;
                buffer.remove(0, len);
                return;
            }
            if (state == Cond::Longer)
                longer = true;
        }
        if (longer) {
            len = next + 1;
        } else {
            buffer.remove(0, 1);
            len = minSize;
            // A new start position: every condition gets its chance again.
            for (Cond& state : states)
                state = Cond::Open;
        }
    }
}

QString O_ODeviceBase::mergeInformation() const
{
    return type + QLatin1Char('-') + versionText + QLatin1Char('(') + model + QLatin1Char(')');
}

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
            serialPort->pointStatus = 1;
            emit serialPort->pointChanged();
        }
        break;
    case Mqtt4G:
    case Mqtt4GPLC:
    case Mqtt4GModbus:
        // The older 4G channel is not part of this build: the device gets no link.
        O_ODEBUG << "no older 4G channel for mode" << mode;
        break;
    default:
        break;
    }
    communicationMode = mode;
}
