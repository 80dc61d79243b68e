#include "O_ODataAdmin.h"

#include "O_O.h"
#include "O_OComAdmin.h"
#include "O_OFirmwarePackets.h"
#include "QtComAdministrator.h"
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
    // Without a file the handlers would be cleared for an update of no
    // packet; the user learns why nothing is sent.
    if (firmwarePackets.isEmpty()) {
        firmwareShowMessage(Tr::instance()->fileNotOpen);
        return;
    }
    // The packets as they are now: a file opened before the posted call runs
    // must not change what this update sends.
    const QList<QByteArray> packets = firmwarePackets;
    for (QtComAdministrator* handler : handlers) {
        QPointer<O_OComAdmin> target(qobject_cast<O_OComAdmin*>(handler));
        if (!target)
            continue;
        QMetaObject::invokeMethod(
                target, [target, packets] {
                    if (target)
                        target->writeFirmware(packets);
                },
                Qt::QueuedConnection);
    }
}
