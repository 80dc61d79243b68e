/*
 * Gives out and takes back this family's attached-data records through one pool for the whole
 * process, whose lock lets clients in different threads share it.
 */
#include "O_OMqtt2AttachedData.h"

#include "O_OMqttRecordPool.h"

namespace {
O_OMqttRecordPool<O_OMqtt2AttachedData>& mqttAttachedDatas()
{
    static O_OMqttRecordPool<O_OMqtt2AttachedData> pool;
    return pool;
}
}

O_OMqtt2AttachedData::~O_OMqtt2AttachedData() = default;

O_OMqtt2AttachedData* O_OMqtt2AttachedData::getAttachedData()
{
    return mqttAttachedDatas().take();
}

void O_OMqtt2AttachedData::recoveryAttachedData(O_OMqtt2AttachedData* data)
{
    mqttAttachedDatas().give(data);
}

int O_OMqtt2AttachedData::pooledCount()
{
    return mqttAttachedDatas().size();
}
