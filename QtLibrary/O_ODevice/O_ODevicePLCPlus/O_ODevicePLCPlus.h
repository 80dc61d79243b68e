#pragma once

#include "O_ODeviceInfo.h"
#include "O_ODeviceModbusPlus.h"

#include <QJsonDocument>
#include <QMap>

class O_OTaskTableModel;

// The driver of one PLC-Plus controller on one link. So far it holds the
// controller's identity and numbering and the program annotations read back
// from it, and hands those annotations to the task tables.
class O_ODevicePLCPlus : public O_ODeviceModbusPlus
{
    Q_OBJECT
public:
    explicit O_ODevicePLCPlus(QObject* parent = nullptr);
    ~O_ODevicePLCPlus() override;

    // Gives every table a copy of the annotation document on the table's own
    // thread: the tables belong to the GUI thread, this driver to the worker.
    void annotationsToTables(const QMap<int, O_OTaskTableModel*>& tables) const;

    O_ODeviceInfo deviceInfo;
    int taskType = 67;
    QJsonDocument annotationDocument;
};
