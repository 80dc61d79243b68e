#include "O_ODataAdmin.h"

#include "O_O.h"
#include "O_OComAdminBase.h"
#include "O_OFirmwarePackets.h"
#include "QtComAdministrator.h"
#include "Sender.h"
#include "Tr.h"

#include <QPointer>
#include <QRandomGenerator>

void O_ODataAdmin::firmwareShowMessage(const QString& text)
{
    emit firmwareTextAppend(O_O::addTimeStr(text, QStringLiteral("    ")));
}

void O_ODataAdmin::firmwareOpenFile(QString filePath)
{
    QByteArray data;
    QString failure;
    if (!O_OFirmwarePackets::readFile(filePath, &data, &failure)) {
        firmwareShowMessage(failure);
        return;
    }
    firmwarePackets = O_OFirmwarePackets::cut(data, QRandomGenerator::global());
    set_firmwareFileSize(quint64(data.size()));
}

void O_ODataAdmin::firmwareWrite()
{
    const QList<QtComAdministrator*> handlers = pointPlcAdministrators();
    if (handlers.isEmpty()) {
        firmwareShowMessage(Tr::instance()->notHaveDeviceCanUpgrade);
        return;
    }
    // The packets as they are now: a file opened before the posted call runs
    // must not change what this update sends.
    const QList<QByteArray> packets = firmwarePackets;
    for (QtComAdministrator* handler : handlers) {
        QPointer<QtComAdministrator> target(handler);
        QMetaObject::invokeMethod(
                handler,
                [this, target, packets] {
                    if (!target)
                        return;
                    target->sendersClear(-1);
                    const Tr* words = Tr::instance();
                    firmwareShowMessage(words->total + QLatin1Char(' ') + QString::number(packets.size())
                                        + QLatin1Char(' ') + words->package);
                    for (const QByteArray& packet : packets)
                        target->writeSender(new Sender(O_OComAdminBase::Upgrade, QString::fromLatin1(packet.toHex()),
                                                       1, 1, 0));
                },
                Qt::QueuedConnection);
    }
}
