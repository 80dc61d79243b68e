#include "O_ODevicePLCPlus.h"

#include "O_OTaskTableModel.h"

#include <QJsonObject>
#include <QPointer>

O_ODevicePLCPlus::O_ODevicePLCPlus(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
}

O_ODevicePLCPlus::~O_ODevicePLCPlus() = default;

void O_ODevicePLCPlus::annotationsToTables(const QMap<int, O_OTaskTableModel*>& tables) const
{
    const QJsonObject annotations = annotationDocument.object();
    if (annotations.isEmpty())
        return;
    for (O_OTaskTableModel* table : tables) {
        if (!table)
            continue;
        QPointer<O_OTaskTableModel> target(table);
        QMetaObject::invokeMethod(
                table,
                [target, annotations] {
                    if (target)
                        target->stm32ANTToCentral(annotations);
                },
                Qt::QueuedConnection);
    }
}
