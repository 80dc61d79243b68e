// The request paths of the data object: which handler serves a device name,
// and how requests and operations reach the handlers.
#include "O_ODataAdmin.h"

#include "O_OGlobal.h"
#include "QtComAdministrator.h"

#include <QMetaObject>

QtComAdministrator* O_ODataAdmin::getComNameAdministrator(const QString& name) const
{
    Q_UNUSED(name)
    return nullptr;
}

QtComAdministrator* O_ODataAdmin::getComNameAdministrator() const
{
    return pointedDevices.isEmpty() ? nullptr : getComNameAdministrator(pointedDevices.first());
}

QList<QtComAdministrator*> O_ODataAdmin::pointPlcAdministrators() const
{
    QList<QtComAdministrator*> administrators;
    for (const QString& name : pointedDevices) {
        if (QtComAdministrator* administrator = getComNameAdministrator(name))
            administrators.append(administrator);
    }
    return administrators;
}

void O_ODataAdmin::comNameWriteSender(Sender* sender)
{
    comNameWriteSender(pointedDevices.value(0), sender);
}

void O_ODataAdmin::comNameWriteSender(const QString& name, Sender* sender)
{
    QtComAdministrator* administrator = getComNameAdministrator(name);
    if (!administrator) {
        delete sender;
        return;
    }
    QMetaObject::invokeMethod(administrator, [administrator, sender] { administrator->writeSender(sender); },
                              Qt::QueuedConnection);
}

void O_ODataAdmin::emitSender(QtComAdministrator* administrator, const QList<Sender*>& senders)
{
    if (!administrator) {
        qDeleteAll(senders);
        return;
    }
    QPointer<QtComAdministrator> target(administrator);
    // One posted call keeps the records in order behind what is queued.
    QMetaObject::invokeMethod(administrator, [target, senders] {
        for (Sender* sender : senders)
            target->writeSender(sender);
    }, Qt::QueuedConnection);
}

void O_ODataAdmin::emitCurrentSender(const QList<Sender*>& senders)
{
    if (!currentAdministrator) {
        // A click with no link must not vanish: the records go and the user
        // learns why nothing happened.
        qDeleteAll(senders);
        popUpMsg(tr("no device connected", "没有连接设备"));
        return;
    }
    QMetaObject::invokeMethod(currentAdministrator, [this, senders] { writeSenders(senders); },
                              Qt::AutoConnection);
}

void O_ODataAdmin::writeSenders(const QList<Sender*>& senders)
{
    // The administrator current when the call runs, which may have changed
    // since it was posted.
    if (!currentAdministrator) {
        qDeleteAll(senders);
        return;
    }
    for (Sender* sender : senders)
        currentAdministrator->writeSender(sender);
}

void O_ODataAdmin::emitCurrentSender(Sender* sender)
{
    emitCurrentSender(QList<Sender*>{sender});
}

void O_ODataAdmin::writeSenderCurrentIndex(Sender* sender)
{
    if (!currentAdministrator) {
        delete sender;
        return;
    }
    currentAdministrator->writeSender(sender);
}

void O_ODataAdmin::senderClear(int i)
{
    if (!currentAdministrator)
        return;
    QPointer<QtComAdministrator> target(currentAdministrator);
    QMetaObject::invokeMethod(currentAdministrator, [target, i] {
        if (target)
            target->sendersClear(i);
    }, Qt::QueuedConnection);
}

void O_ODataAdmin::senderClear()
{
    senderClear(-1);
}

void O_ODataAdmin::createPLCWifiDirect()
{
    isWifiDirectShow = 1;
    emit isWifiDirectShowChanged(1);
}

void O_ODataAdmin::closeSerialPortDevices()
{
}

QString O_ODataAdmin::operationOfPLC(QString operation)
{
    Q_UNUSED(operation)
    return QString();
}

void O_ODataAdmin::addToSqlData()
{
}
