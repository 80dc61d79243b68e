/*
 * Collects the controller's Modbus replies and turns its user data into notes for the task tables.
 * Replies are sorted by currentName, and those not known here go to the base class. The page-count
 * reply starts a chain: each page reply appends to userDataBlock and asks for the next, the last
 * one parses the block, and annotationsDone then either starts the waiting upload or hands the
 * notes to the tables.
 */
#include "O_ODevicePLCPlus.h"
#include "O_OPlcProtocol.h"
#include "O_ODevicePLCPlusInternal.h"

#include "O_OGlobal.h"
#include "O_OPLCDevice.h"
#include "O_OTaskTableModel.h"

#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

// ---------------------------------------------------------------- Modbus replies

void O_ODevicePLCPlus::dealWithModbus03()
{
    switch (currentName) {
    case GetTaskControl: {
        // A full answer is 65 registers of two bytes, high byte first: 0x01 0x02 becomes 258.
        // Another length leaves the earlier values in place.
        if (eligibleData.size() != 130)
            return;
        taskDefault.clear();
        for (int i = 0; i + 1 < eligibleData.size(); i += 2)
            taskDefault.append(quint16(quint8(eligibleData.at(i)) << 8 | quint8(eligibleData.at(i + 1))));
        emit taskDefaultChanged();
        return;
    }
    case GetMyDataVersion:
        if (eligibleData.size() == 4)
            userDataVersion = quint32(quint8(eligibleData.at(0))) << 24 | quint32(quint8(eligibleData.at(1))) << 16
                    | quint32(quint8(eligibleData.at(2))) << 8 | quint32(quint8(eligibleData.at(3)));
        return;
    case GetMyDataSize:
        if (eligibleData.size() != 2)
            return;
        userDataPages = quint16(quint8(eligibleData.at(0)) << 8 | quint8(eligibleData.at(1)));
        userDataPagesRead = 0;
        userDataBlock.clear();
        // A count of 0 or above 16 reads no page, yet still goes through annotationsDone, so an
        // upload that waits for the notes is started all the same.
        if (userDataPages >= 1 && userDataPages <= 16)
            doing(GetMyData);
        else
            annotationsDone();
        return;
    case GetMyData_ANT_MD5:
        if (eligibleData.size() == 16)
            controllerDigest = eligibleData;
        return;
    case GetMyData:
        // Each page comes from register 1128 in turn, as it was written.
        userDataBlock.append(eligibleData);
        // With three pages, the first two replies ask again and the third falls through to the
        // parsing.
        if (++userDataPagesRead < userDataPages) {
            doing(GetMyData);
            return;
        }
        parseAnnotations();
        annotationsDone();
        return;
    default:
        O_ODeviceModbusPlus::dealWithModbus03();
        return;
    }
}

void O_ODevicePLCPlus::dealWithModbus06()
{
    if (currentName == SetMyDataSize) {
        O_ODEBUG << "user-data page count written";
        return;
    }
    O_ODeviceModbusPlus::dealWithModbus06();
}

void O_ODevicePLCPlus::dealWithModbus10()
{
    if (currentName == SetMyDataVersion || currentName == SetMyData_ANT_MD5 || currentName == SetMyData) {
        O_ODEBUG << "user data written:" << plcKindName(currentName);
        return;
    }
    O_ODeviceModbusPlus::dealWithModbus10();
}

void O_ODevicePLCPlus::parseAnnotations()
{
    // What an earlier read left must not be applied in place of this one:
    // notes that cannot be read leave the notes the program holds.
    if (!O_OPlcProtocol::readAnnotations(userDataBlock, &annotationDocument)) {
        // Notes the program cannot read back would vanish without a word.
        report(tr("The program annotations read from the controller cannot be read"));
    }
}

void O_ODevicePLCPlus::annotationsDone()
{
    if (uploadAfterRead) {
        // The upload that waited for the annotations; its menu image starts
        // no second read.
        const quint64 generation = bindGeneration;
        // The generation is copied now and compared when the timer fires; if it has changed in
        // between, the upload is dropped.
        QTimer::singleShot(waits.afterUserData, this, [this, generation] {
            if (generation == bindGeneration)
                doing(PLCUpload);
        });
        return;
    }
    if (!versionAtLeast(5, 7))
        return;
    const O_OPLCDevice* doc = document();
    if (!doc)
        return;
    annotationsToTables(doc->tables);
}

void O_ODevicePLCPlus::setTaskControl(int task, bool enable)
{
    // Task 3 is written at address 103, with 1 for on and 0 for off.
    set06(QStringLiteral("SetTaskControl"), ushort(100 + task), enable ? 1 : 0, 1000, 20);
}

// ---------------------------------------------------------------- annotations

void O_ODevicePLCPlus::annotationsToTables(const QMap<int, O_OTaskTableModel*>& tables) const
{
    const QJsonObject annotations = annotationDocument.object();
    // An empty document posts nothing, so the tables keep the notes they have.
    if (annotations.isEmpty())
        return;
    for (O_OTaskTableModel* table : tables) {
        if (!table)
            continue;
        // The call runs later in the table's own thread, and the table may be deleted before that,
        // so the lambda holds a guarded pointer and its own copy of the notes.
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
