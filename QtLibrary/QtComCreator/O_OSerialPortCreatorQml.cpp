#include "O_OSerialPortCreatorQml.h"

#include "O_OTcpThreadCall.h"
#include "O_ODevice.h"
#include "O_ODeviceQml.h"
#include "O_OSerialPortCreator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace {

// QML holds devices through their fronts; a bare object goes through as it is
// and the creator tells whether it is a device.
QObject* deviceBehind(QObject* object)
{
    if (auto* front = qobject_cast<O_ODeviceQml*>(object))
        return front->device.data();
    return object;
}

} // namespace

O_OSerialPortCreatorQml* O_OSerialPortCreatorQml::instance()
{
    static O_OSerialPortCreatorQml* face = new O_OSerialPortCreatorQml(O_OSerialPortCreator::i());
    return face;
}

O_OSerialPortCreatorQml::O_OSerialPortCreatorQml(O_OSerialPortCreator* creator, QObject* parent)
    : QObject(parent)
    , serialPortCreator(creator)
{
    connect(creator, &O_OSerialPortCreator::serialPortFlagChanged, this,
            [this](const QString& com, const QString& serialPortFlag) { m_portFlags.insert(com, serialPortFlag); });
    connect(creator, &O_OSerialPortCreator::portOpenFailed, this, &O_OSerialPortCreatorQml::portOpenFailed);
    connect(creator, &O_OSerialPortCreator::portOpened, this, &O_OSerialPortCreatorQml::portOpened);
    // Ports made before this face existed; counted as a change of this face,
    // so queries wait for it rather than answer from an empty copy.
    post([](O_OSerialPortCreator* c) { c->announceSerialPortFlags(); });
}

// Each posted change is counted when it has run; the copy's updates it
// caused were queued to this face before that count.
template<typename Call>
void O_OSerialPortCreatorQml::post(Call call)
{
    O_OSerialPortCreator* creator = serialPortCreator;
    ++m_posted;
    std::shared_ptr<std::atomic<quint64>> finished = m_finished;
    QMetaObject::invokeMethod(creator, [creator, call, finished] {
        call(creator);
        finished->fetch_add(1, std::memory_order_release);
    }, Qt::QueuedConnection);
}

// The creator's tables belong to its thread: read them there. Calls already
// queued to the creator run first, so an answer reflects the calls posted
// before it. Once that thread has ended (at exit) nothing else touches them,
// and they are read here.
template<typename Result, typename Call>
Result O_OSerialPortCreatorQml::ask(Call call)
{
    O_OSerialPortCreator* creator = serialPortCreator;
    return O_OTcpThreadCall::call(creator, [creator, call]() -> Result { return call(creator); });
}

bool O_OSerialPortCreatorQml::copyIsCurrent()
{
    if (m_finished->load(std::memory_order_acquire) != m_posted)
        return false;
    // Take in the updates already queued here; nothing else is run.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return true;
}

void O_OSerialPortCreatorQml::setSerialPort(QString com, QString baudRate, QString dataBits, QString parity,
                                            QString stopBits)
{
    post([=](O_OSerialPortCreator* c) { c->setSerialPort(com, baudRate, dataBits, parity, stopBits); });
}

void O_OSerialPortCreatorQml::addSerialPortSearch(QString com, QString baudRate, QString dataBits, QString parity,
                                                  QString stopBits)
{
    post([=](O_OSerialPortCreator* c) { c->addSerialPortSearch(com, baudRate, dataBits, parity, stopBits); });
}

void O_OSerialPortCreatorQml::setSerialPortSearchDv(QString com, QObject* searchDv)
{
    if (!searchDv)
        return;
    QObject* device = deviceBehind(searchDv);
    post([=](O_OSerialPortCreator* c) { c->setSerialPortSearchDv(com, device); });
}

void O_OSerialPortCreatorQml::addDevice(QString com, QObject* device)
{
    if (!device)
        return;
    QObject* behind = deviceBehind(device);
    post([=](O_OSerialPortCreator* c) { c->addDevice(com, behind); });
}

void O_OSerialPortCreatorQml::setSerialPortB(QString serialPortFlag, QString baudRate, QString dataBits,
                                             QString parity, QString stopBits)
{
    post([=](O_OSerialPortCreator* c) { c->setSerialPortB(serialPortFlag, baudRate, dataBits, parity, stopBits); });
}

void O_OSerialPortCreatorQml::addSerialPortSearchB(QString serialPortFlag, QString baudRate, QString dataBits,
                                                   QString parity, QString stopBits)
{
    post([=](O_OSerialPortCreator* c) {
        c->addSerialPortSearchB(serialPortFlag, baudRate, dataBits, parity, stopBits);
    });
}

void O_OSerialPortCreatorQml::setSerialPortSearchDvB(QString serialPortFlag, QObject* searchDv)
{
    if (!searchDv)
        return;
    QObject* device = deviceBehind(searchDv);
    post([=](O_OSerialPortCreator* c) { c->setSerialPortSearchDvB(serialPortFlag, device); });
}

void O_OSerialPortCreatorQml::addDeviceB(QString serialPortFlag, QObject* device)
{
    if (!device)
        return;
    QObject* behind = deviceBehind(device);
    post([=](O_OSerialPortCreator* c) { c->addDeviceB(serialPortFlag, behind); });
}

void O_OSerialPortCreatorQml::switchSerialPortFlag(QString com, QString serialPortFlag, int times)
{
    post([=](O_OSerialPortCreator* c) { c->switchSerialPortFlag(com, serialPortFlag, times); });
}

void O_OSerialPortCreatorQml::switchSerialPortFlag(QString com, QString serialPortFlag)
{
    switchSerialPortFlag(com, serialPortFlag, 1);
}

QString O_OSerialPortCreatorQml::getSerialPortFlag(QString com)
{
    if (serialPortCreator->thread() != QThread::currentThread() && copyIsCurrent())
        return m_portFlags.value(com);
    return ask<QString>([com](O_OSerialPortCreator* c) { return c->getSerialPortFlag(com); });
}

bool O_OSerialPortCreatorQml::compareSerialPortFlag(QString com, QString serialPortFlag)
{
    if (serialPortCreator->thread() != QThread::currentThread() && copyIsCurrent()) {
        const auto port = m_portFlags.constFind(com);
        return port != m_portFlags.cend() && *port == serialPortFlag;
    }
    return ask<bool>([com, serialPortFlag](O_OSerialPortCreator* c) {
        return c->compareSerialPortFlag(com, serialPortFlag);
    });
}

void O_OSerialPortCreatorQml::clearDevice(QObject* device)
{
    if (!device)
        return;
    QObject* behind = deviceBehind(device);
    post([=](O_OSerialPortCreator* c) { c->clearDevice(behind); });
}

void O_OSerialPortCreatorQml::zombieDevice(QObject* device)
{
    if (!device)
        return;
    QObject* behind = deviceBehind(device);
    post([=](O_OSerialPortCreator* c) { c->zombieDevice(behind); });
}

void O_OSerialPortCreatorQml::startSearch()
{
    post([](O_OSerialPortCreator* c) { c->startSearch(); });
}

void O_OSerialPortCreatorQml::stopSearch(QString com, QString serialPortFlag)
{
    post([=](O_OSerialPortCreator* c) { c->stopSearch(com, serialPortFlag); });
}
